#pragma once
// The session panel docked beside the solution windows: the selected (or
// edited) session with its connection's distribution grid, its reassignment,
// copy, cut, put and split; the free text of the current cell; the summary of
// the teacher, group or room shown. Its work on the timetable is plain code
// (solution/InfoSesion.h); this only gathers texts and shows results.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "solution/InfoSesion.h"
#include "solution/ui/ControlesSesion.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class LadoPanelSesion;

// The distribution grid of the shown session's connection, drawn from its
// display list; a click selects a cell, a double click copies.
class TMiniRejillaConex : public QWidget
{
    Q_OBJECT

  public:
    TMiniRejillaConex(bool editor, QWidget* padre);
    void Muestra(int mostrada);
    const solucion::MiniRejilla& Tamano() const { return tamano_; }
    void AlSeleccionar(std::function<void(int fila, int columna)> f) { alSeleccionar_ = std::move(f); }
    void AlDobleClic(std::function<void()> f) { alDobleClic_ = std::move(f); }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    bool editor_;
    int mostrada_ = -1;
    solucion::MiniRejilla tamano_;
    std::function<void(int fila, int columna)> alSeleccionar_;
    std::function<void()> alDobleClic_;
};

class TFormInfoSesion : public QWidget, private EstadoVentanaSesion
{
    Q_OBJECT

  public:
    explicit TFormInfoSesion(QWidget* owner = nullptr);
    ~TFormInfoSesion() override;

    // The solution window whose cell the commands work on (its door,
    // LadoPanelSesion, is found on it).
    void FijaMarco(QWidget* marco) { marco_ = marco; }
    // What it shows and the cell it stands on, to look at; the window it
    // was opened from sets the view's kind of entity and the cell.
    const EstadoVentanaSesion& Estado() const { return *this; }
    using EstadoVentanaSesion::FijaCelda;
    using EstadoVentanaSesion::FijaEntidades;

    void TraduceListas();
    void MuestraInfo();
    void MuestraSesionActual();
    void MuestraTextoActual();

    void BLimpiarClick();
    void BBuscaSesionClick();
    void BDisgregarClick();
    void BCopiarClick();
    void BQuitarClick();
    void BPonerClick();
    void BEditarClick();
    void DGConexSelectCell(int fila, int columna);
    void BCopiarTextoClick();
    void BQuitarTextoClick();
    void BPonerTextoClick();
    void BLimpiarTextoClick();

    // The solution's summary (labHoras) and the stored session's description
    // (LSesEditada) as the program's other windows give them.
    void MuestraResumen(const QString& texto);
    void MuestraSesionAlmacenada(const QString& texto);

    QTabWidget* PageControl() const { return pagina_; }
    TMiniRejillaConex* Rejilla() const { return rejilla_; }
    // Runs the search dialog modally; tests install their own. True on OK,
    // with TextosEditados filled from it.
    static std::function<bool(QWidget* dueno)>& DialogoBusqueda();
    // Translates the dialogs these windows open (installed by the program).
    static std::function<void(QWidget*)>& Traductor();

  private:
    void CreaTabSesion();
    void CreaTabTexto();
    void CreaSesionAlmacenada(QBoxLayout* raiz);
    bool PaginaHorario() const;
    // The door of the window in marco_; null when it is gone.
    LadoPanelSesion* Lado() const;
    void Refresca();
    // "&Quitar" on either tab: the session (or only the free text) at the
    // window's current cell is cut.
    void QuitaEnCelda(bool texto);

    QPointer<QWidget> marco_;
    QLabel* labHoras_ = nullptr;
    QLabel* lSesEditada_ = nullptr;
    QTabWidget* pagina_ = nullptr;
    PestanaSesion sesion_;
    QLabel *labConex_ = nullptr, *labConexFlex_ = nullptr; // the panel's own values
    QPushButton *bLimpiar_, *bBuscar_, *bDisgregar_, *bCopiar_, *bQuitar_, *bPoner_, *bEditar_;
    TMiniRejillaConex* rejilla_ = nullptr;
    PestanaTexto texto_;
    QPushButton *bCopiarTexto_, *bQuitarTexto_, *bPonerTexto_, *bLimpiarTexto_;
};
