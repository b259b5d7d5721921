#pragma once
// A solution window: the timetable by teacher, group and room, one or all of
// each kind, plus the pages of the report lists and comments. Up to ten are
// open; the main window keeps them in ListaMarcoSoluc and reaches their
// operations through InterfazMarcoSoluc.
#include "platform/tablas/Tabla.h"
#include "solution/EdicionCeldas.h"
#include "solution/InterfazMarcoSoluc.h"
#include "solution/ListasSoluc.h"
#include "solution/VistaSoluc.h"
#include "solution/ui/ComentariosSoluc.h"
#include "solution/ui/LadoMarcoSoluc.h"
#include "solution/ui/LadoPanelSesion.h"
#include "solution/ui/ListasSoluc.h"
#include "solution/ui/MarcoSolucEdicion.h"
#include "solution/ui/ServiciosMarcoSoluc.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QTabWidget;
class QLabel;
class QMenu;
class QAction;
class TRejillaDibujo;
namespace impresion {
struct TOpcionesClip;
}
namespace plat {
class RejillaTabla;
}

// The window owns its editing (EdicionMarcoSoluc), its report lists
// (ListasMarcoSoluc) and its comments page (ComentariosMarcoSoluc), which
// reach it only as LadoMarcoSoluc; the session panel finds it as
// LadoPanelSesion.
class TMarcoSoluc : public QWidget,
                    public solucion::InterfazMarcoSoluc,
                    public LadoPanelSesion,
                    private LadoMarcoSoluc
{
    Q_OBJECT
  public:
    TMarcoSoluc(QWidget* padre, int slot, ServiciosMarcoSoluc servicios = {});
    ~TMarcoSoluc() override;

    int Slot() const override { return slot_; }
    const ServiciosMarcoSoluc& Servicios() const override { return servicios_; }
    int Vista() const override { return vista_; }
    int Entidad() const override { return entidad_; }
    std::string AbrevActual() const override;
    bool PaginaVista() const override;
    std::string NombrePagina() const override;
    std::string NombrePaginaOtros() const override;
    TRejillaDibujo* Rejilla() const override { return rejilla_; }
    TRejillaDibujo* RejillaDeVista(int vista) const override;
    // The state the grid of the shown view draws.
    solucion::TEstadoVista EstadoVista() const;

    // Shows the page of a view (1..6).
    void MuestraVista(int vista);
    // Lays the grid of the current view out again after its layout.
    void ConfiguraRejilla(TRejillaDibujo& rejilla, const modelo::TFormatoCelda& formato);
    // After a change of the timetable: every window's grid shows it.
    static void RepintaVentanas();
    // This window's grids show it.
    void RepintaVistas() override;
    // The window's own table of a kind (prof.dbf, grup.DBF, aula.DBF).
    plat::Tabla& TablaDe(modelo::TTipoEntidades tipo);
    // Orders the window's table of a kind on an index of it and shows the
    // new order in the all-entity view.
    void OrdenaTabla(modelo::TTipoEntidades tipo, const std::string& indice);
    // Moves the window's table of a kind to the row of an abbreviation (the
    // data frame's synchronisation); false when no row has it.
    bool PosicionaEn(modelo::TTipoEntidades tipo, const std::string& abrev) override;
    // The current row of the window's table of a kind changed.
    void CambioTabla(modelo::TTipoEntidades tipo);

  public slots:
    void ConfiguraCelda() override;
    void PageControlChange();
    void PageControlEnter();
    void FormActivate();
    // Refreshes the summary of the window it describes (the last active
    // floating one, else the docked one).
    void ActualizaResumen() override;
    // Selects a session and free text, shows them in the session panel (hidden
    // on the comments page and the two teacher lists) and refreshes the
    // summary; without arguments the selection stays.
    void MuestraPanelSesion();
    void MuestraPanelSesion(int sesion, int texto) override;
    // Captions and visible columns of every report list (after a language
    // or parameter change), and the timetables' headers with the day names,
    // in every solution window.
    void TraduceTextos() override
    {
        ListasMarcoSoluc::TraduceTextos();
        RepintaVentanas();
    }
    // The interface font reaches the session list grids only.
    void AplicaFuenteListas() override { listas_.AplicaFuenteListas(); }
    // Copies the timetables of the last view shown to the clipboard, after
    // the selection dialog (solution/ui/Portapapeles.h).
    void CopiaPortapapeles() override;

    // The commands of the timetable's popup menu, also run by the main
    // window's tool buttons and menu items on the current window
    // (MarcoSolucEdicion.h).
    void MCopiarClick() override { edicion_.MCopiarClick(); }
    void MQuitarClick() override { edicion_.MQuitarClick(); }
    void MPonerClick() override { edicion_.MPonerClick(); }
    void MEditarClick() override { edicion_.MEditarClick(); }
    void MFijarClick() override { edicion_.MFijarClick(); }
    void MFijartodoClick() override { edicion_.MFijartodoClick(); }
    void MFijarhorarioClick() override { edicion_.MFijarhorarioClick(); }
    void MMarcarClick() override { edicion_.MMarcarClick(); }
    void MMarcartodoClick() override { edicion_.MMarcartodoClick(); }
    void MPermutarClick() override { edicion_.MPermutarClick(); }
    void MIntercambiarClick() override { edicion_.MIntercambiarClick(); }
    void MMoverGenerarClick() override { edicion_.MMoverGenerarClick(); }
    // Enables the editing items after the state of the solution and the errors.
    void PopupMenuSolPopup() { edicion_.PopupMenuSolPopup(); }

    // ---- report lists and comments (ListasSoluc.h, ComentariosSoluc.h) ----
    ListasMarcoSoluc& Listas() { return listas_; }
    ComentariosMarcoSoluc& Comentarios() { return comentarios_; }
    // The row commands on the session of the current row of the list shown.
    void MEditar2Click() override { listas_.MEditar2Click(); }
    void MCopiar1Click() override { listas_.MCopiar1Click(); }
    void MPonerGenerarClick() override { listas_.MPonerGenerarClick(); }
    // Stores what the comments page holds when it was edited (before a save).
    void GuardaComentarios() override { comentarios_.TabComentExit(); }

  public:
    // The cell the commands act on: the grid's current cell of the view shown.
    bool CeldaActual(int& dia, int& hueco, int& entidad) const override;
    const modelo::TEntidad* Entidades() const override;
    QAction* AccionPopup(ItemPopupSol item) const { return edicion_.AccionPopup(item); }
    // The last summary text written by any window.
    static QString UltimoResumen();

    // The list last filled by this window ("" none).
    std::string ListaActualNombre() const override { return listas_.ListaActual(); }
    // The session of the current row of the session list shown; -1 none.
    int SesionDeFila() const override { return listas_.SesionDeFila(); }

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    struct PaginaEntidad
    {
        QWidget* pagina = nullptr;
        TRejillaDibujo* rejilla = nullptr;
        QLabel* abrev = nullptr;
        QLabel* nombre = nullptr; // teachers and rooms
        // Groups: TURNO, NIVEL, CURSO, GRUPO.
        std::array<QLabel*, 4> partesGrupo{};
    };
    QWidget* CreaPaginaVista(int vista);
    void AbreTablas();
    // A floating window opens large enough for the whole week of its view,
    // within the screen.
    void TamanoParaLaSemana();
    void RellenaFilas(modelo::TTipoEntidades tipo);
    void MuestraFila(modelo::TTipoEntidades tipo);
    void FijaBotones();
    // A teachers' report of "Otros informes" is shown: no session to edit,
    // no session panel.
    bool ListaDeProfesores() const;
    // The page of a kind that is shown (its single or all-entity view) takes
    // the focus: its grid.
    void EnfocaPagina(modelo::TTipoEntidades tipo);
    solucion::TEstadoVista EstadoDe(int vista) const override;
    // ---- LadoMarcoSoluc: what the editing reaches ----
    QWidget* Ventana() override { return this; }
    void FijaEntidadDeVista(int vista, int entidad) override;
    void RepintaSoluciones() override { RepintaVentanas(); }
    modelo::TTipoEntidades TipoEntidades() const override { return entidades_; }
    solucion::TListaSolucion ListaMostrada() const override { return listas_.ListaMostrada(); }

    int slot_;
    ServiciosMarcoSoluc servicios_;
    QTabWidget* pageControl_ = nullptr;
    int vista_ = 0;
    int entidad_ = 0;
    int periodosVista_ = 0;
    modelo::TTipoEntidades entidades_ = modelo::TTipoEntidades::Ninguna;
    // The single views' entity by kind (TTipoEntidades), and where the
    // navigators stand when the work tables are not there.
    std::array<int, 4> entidadTipo_{};
    std::array<int, 4> entidadSinTabla_{};
    TRejillaDibujo* rejilla_ = nullptr;
    std::array<PaginaEntidad, solucion::NumVistas + 1> vistas_{};
    QWidget* tabSinColocar_ = nullptr;
    QWidget* tabColocadas_ = nullptr;
    QWidget* tabOtros_ = nullptr;
    QWidget* tabComent_ = nullptr;
    QTabWidget* pageControlOtros_ = nullptr;
    plat::Tabla tablaProf_{"Tarvel", "prof.dbf"};
    plat::Tabla tablaGrup_{"Tarvel", "grup.DBF"};
    plat::Tabla tablaAula_{"Tarvel", "aula.DBF"};
    bool textosAbiertos_ = false;
    bool mostrada_ = false;
    int enCurso_ = 0; // handlers of this window running: activation does not re-enter
    EdicionMarcoSoluc edicion_{*this};
    ListasMarcoSoluc listas_{*this, edicion_};
    ComentariosMarcoSoluc comentarios_{*this};
};
