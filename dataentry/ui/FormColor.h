#pragma once
// The colour dialog of subject names, connections and template subjects, the
// sample shape that shows a colour, style and letter colour, and the
// protocol that edits the three values of a table's current record.
#include "dataentry/Colores.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace plat {
class Tabla;
}

Qt::BrushStyle EstiloPincel(int estilo);

// A rectangle on the background colour with a brush style and the word
// "Texto" in the letter colour.
class MuestraColor : public QWidget
{
    Q_OBJECT

  public:
    explicit MuestraColor(QWidget* padre = nullptr);
    void FijaFondo(int32_t color);
    void FijaEstilo(int estilo);
    void FijaLetra(int32_t color);
    void Fija(int32_t fondo, int estilo, int32_t letra);
    QSize sizeHint() const override { return {120, 48}; }
    int32_t Fondo() const { return fondo_; }
    int Estilo() const { return estilo_; }
    int32_t Letra() const { return letra_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int32_t fondo_ = 0xFFFFFF;
    int estilo_ = 0;
    int32_t letra_ = 0;
};

// A caller's two samples: one patterned, one always solid.
struct MuestrasColor
{
    MuestraColor* Estilada = nullptr;
    MuestraColor* Solida = nullptr;
    void Pinta(const entrada::ValoresColor& v);
};

class TFormColor : public QDialog
{
    Q_OBJECT

  public:
    explicit TFormColor(QWidget* dueno);
    ~TFormColor() override;

    // The colours shown, and those chosen once the dialog is accepted.
    void FijaValores(const entrada::ValoresColor& v) { valores_ = v; }
    const entrada::ValoresColor& Valores() const { return valores_; }

    // What the shown values fill in (the activation).
    void FormActivate();
    // The background and letter lists' double click on entry `indice`.
    void ElegirFondo(int indice);
    void ElegirLetra(int indice);
    void ComboBoxEstiloChange(int indice);
    void BOtrosColoresClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void PintaMuestras();

    entrada::ValoresColor valores_;
    QListWidget* fondo_ = nullptr;
    QListWidget* letra_ = nullptr;
    QComboBox* estilo_ = nullptr;
    MuestraColor* muestra_ = nullptr;
    MuestraColor* solida_ = nullptr;
    bool activando_ = false;
};

// The dialog while a caller shows it.

// Edits the colours of the current record of `t` through the dialog, owned by
// `dueno` and captioned with the text of `clave` (built-in `defecto`). OK
// repaints `muestras` and writes the record. Nothing happens without a record;
// a colour text that is no number is reported and nothing is written.
// True when the record was written.
bool EditaColoresRegistro(QWidget* dueno, plat::Tabla& t, const char* clave, const char* defecto,
                          MuestrasColor muestras);
// The same for a caller whose samples are its own: `pinta` repaints them.
bool EditaColoresRegistro(QWidget* dueno, plat::Tabla& t, const char* clave, const char* defecto,
                          const std::function<void(const entrada::ValoresColor&)>& pinta);
