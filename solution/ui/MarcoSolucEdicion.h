#pragma once
// The editing of a solution window, owned by the window: the mouse and keys
// of its grids (selection, drag of a session), the popup menu and its
// commands on the current cell. What they do to the timetable is plain code
// (solution/EdicionCeldas.h); here events become calls.
#include "model/ModoGeneracion.h"
#include "solution/EdicionCeldas.h"

#include <QObject>
#include <QPoint>

#include <array>

class LadoMarcoSoluc;
class QAction;
class QMenu;

// The items of the timetable grids' popup menu, in the menu's order.
enum class ItemPopupSol {
    MCopiar,
    MQuitar,
    MPoner,
    MEditar,
    MFijar,
    MFijarTodo,
    MFijarHorario,
    MMarcar,
    MMarcarTodo,
    MPermutar,
    MIntercambiar,
    MConfigurarcelda,
    MMoverGenerar,
    MAsistenteMoverGenerar2,
};
inline constexpr int NumItemsPopupSol = static_cast<int>(ItemPopupSol::MAsistenteMoverGenerar2) + 1;

class EdicionMarcoSoluc : public QObject
{
  public:
    explicit EdicionMarcoSoluc(LadoMarcoSoluc& marco);

    // The popup menu of the timetable grids, made once with the window.
    QMenu* CreaPopup();
    // The item's action; nullptr before the menu is made.
    QAction* AccionPopup(ItemPopupSol item) const;
    // Enables the editing items after the state of the solution and the errors.
    void PopupMenuSolPopup();
    // The mouse, keys and popup menu of a view's grid.
    void InstalaRaton(int vista);

    // The commands of the popup menu, also run by the main window's tool
    // buttons and menu items on the current window.
    void MCopiarClick();
    void MQuitarClick();
    void MPonerClick();
    void MEditarClick();
    void MFijarClick();
    void MFijartodoClick();
    void MFijarhorarioClick();
    void MMarcarClick();
    void MMarcartodoClick();
    void MPermutarClick();
    void MIntercambiarClick();
    void MMoverGenerarClick();
    void MAsistenteMoverGenerarClick();
    void ConfiguraCelda();
    // "Poner (Generar)" and "Mover (Generar)": session `s` becomes the edited
    // one and the generation runs in `modo` (PonerEditada, MoverEditada).
    void GeneraConEditada(int s, modelo::TModoGeneracion modo);

  private:
    void DrawGridMouseDown(int vista, Qt::MouseButton boton, QPoint pos);
    void DrawGridMouseUp(int vista, QPoint pos);
    void DrawGridDblClick();
    void DrawGridKeyDown(int vista, int& tecla);
    // A key pressed on a view's grid: a popup command's key, or the grid's.
    void PulsaTecla(int vista, int& tecla, Qt::KeyboardModifiers m);
    void DrawGridKeyUp(int vista);
    // Selects the cell under a point of a view's grid (SeleccionaCelda).
    bool SeleccionaEn(int vista, QPoint pos);
    // Runs a cell command on the current cell, then refreshes.
    void ComandoCelda(void (*orden)(const modelo::TEntidad*, int, int, int));
    // After a command changed what the current cell holds: the session panel
    // and the summary describe the cell again.
    void PanelDeCelda();
    // What the moved code asks of the window, by the window's own names.
    void RepintaVentanas();
    void ActualizaResumen();
    bool CeldaActual(int& dia, int& hueco, int& entidad) const;
    const modelo::TEntidad* Entidades() const;
    void MuestraPanelSesion(int sesion, int texto);

    LadoMarcoSoluc& marco_;
    QMenu* PopupMenuSol = nullptr;
    std::array<QAction*, NumItemsPopupSol> accionesPopup_{};
    solucion::TArrastre arrastre_;
};
