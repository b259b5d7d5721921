#pragma once
// The cell-layout dialog of a view: which items a cell line shows, where and
// in which font (placed on the blue band that stands for one cell line), the
// line count, the hours shown and the drawing options.
#include "model/FormatoCelda.h"

#include <QDialog>

#include <array>
#include <functional>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TControlTamano;

// The items a cell may show: tag (1..19), code, button and the captions.
struct TItemCelda
{
    int Tag;
    const char* Codigo;
    const char* Boton;
    const char* Titulo;
    const char* Etiqueta;
};
inline constexpr int NumTiposItem = 19;
extern const TItemCelda ItemsCelda[NumTiposItem];
// The tag of an item code; 0 when it names none.
int TagDeCodigo(const char* codigo);

class TFormConfCelda : public QDialog
{
    Q_OBJECT
  public:
    // `vista`: the solution window's view (1..6); the record edited is `f`.
    TFormConfCelda(modelo::TFormatoCelda& f, int vista, QWidget* dueno = nullptr);

    // What runs a font dialog on a font, false when cancelled, in place of
    // the standard one. Tests install their own.
    void FijaDialogoFuente(std::function<bool(QFont&)> elige) { eligeFuente_ = std::move(elige); }

    void CargaElementos(bool crea);
    // The caption with the view's noun (done when the dialog shows).
    void TituloVista();
    void FormClick();
    void PanelCeldaMouseDown(QPoint p);
    void BotonItem(int tag);
    void BOKClick();
    void BDefectoClick();
    void BBorrarClick();

    // The slot of the item a button added and the band's next press places
    // (-1 none), and the tag of the item last selected (0 none).
    int ElementoPendiente() const { return elementoPendiente_; }
    int TagSeleccionado() const { return tagSeleccionado_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The dialog's parts, built in order by the constructor.
    void CreaAreaCelda(QHBoxLayout* arriba);
    void CreaFuentes(QHBoxLayout* arriba);
    void CreaOpciones(QVBoxLayout* raiz);
    void CreaPie(QVBoxLayout* raiz);
    void Inicia();

    void Objetivo(QWidget* w);
    // The check boxes from the record's flags.
    void MuestraOpciones();
    void AplicaFuente(const QFont& f);

    modelo::TFormatoCelda& f_;
    int vista_;
    std::function<bool(QFont&)> eligeFuente_;
    QFrame* panelCelda_ = nullptr;
    TControlTamano* sizeControl_ = nullptr;
    std::array<QLabel*, modelo::NumItemsCelda> elementos_{};
    int elementoPendiente_ = -1;
    int tagSeleccionado_ = 0;
    std::array<QPushButton*, NumTiposItem + 1> botones_{};
    QPushButton* bFuente_ = nullptr;
    QPushButton* bFuenteTextos_ = nullptr;
    QPushButton* bBorrar_ = nullptr;
    QLabel* explicacion_ = nullptr;
    QFontComboBox* fontCombo_ = nullptr;
    QComboBox* fontSizeCombo_ = nullptr;
    QSpinBox* spinNLin_ = nullptr;
    QSpinBox* spinDesde_ = nullptr;
    QSpinBox* spinHasta_ = nullptr;
    QCheckBox* cbLineas_ = nullptr;
    QCheckBox* cbBorrador_ = nullptr;
    QCheckBox* cbColor_ = nullptr;
    QCheckBox* cbComentarios_ = nullptr;
    QCheckBox* cbListaProf_ = nullptr;
    QCheckBox* cbUnoSolo_ = nullptr;
    QCheckBox* cbAcumularGrupos_ = nullptr;
    QCheckBox* cbRepEnCadaCelda_ = nullptr;
    QFont fuenteTextos_;
};

// The layout font of a Qt font, keeping `base`'s colour.
modelo::TFuente DeQFont(const QFont& q, const modelo::TFuente& base);
