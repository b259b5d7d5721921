#pragma once
// The main window's two main menus and its tool bar, made from tables (one
// row per item: name, caption, shortcut, command) and owned by the window.
// Each item and button runs a command of the window (OrdenPrincipal) or of
// the frame in front, reached through LadoPrincipal. Items whose window
// comes with a later part of the program are present and disabled.
#include "dataentry/ComandosDatos.h"
#include "shell/ui/ItemsPrincipal.h"

class LadoPrincipal;
class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QKeySequence;
class QMainWindow;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QWidget;

// Shows a key sequence in an item's caption without claiming it: pop-up items
// that repeat a main-menu shortcut use this, so each key fires one action.
void MuestraAtajoSinReclamar(QAction* accion, const QKeySequence& atajo);

// The controls the menus and the tool bar are made of, which the main window
// holds (null until they are made).
struct ControlesMenus
{
    QStackedWidget* ContenedorMenus = nullptr;
    QMenuBar* MenuInicio = nullptr;
    QMenuBar* MenuDatos = nullptr;
    QToolBar* SpeedBarInicio = nullptr;
    QWidget* PanelSBAbrir = nullptr;
    QWidget* PanelSBGuardar = nullptr;
    QWidget* PanelSBDatos = nullptr;
    QWidget* PanelSBSoluc = nullptr;
    QCheckBox* CBSincro = nullptr;
    QFontComboBox* OvcFontComboBox = nullptr;
    QComboBox* OvcComboSizeFontBox = nullptr;
};

class MenusPrincipal
{
  public:
    // The controls it makes go to `controles`.
    MenusPrincipal(QMainWindow& ventana, LadoPrincipal& lado, ControlesMenus& controles);
    MenusPrincipal(const MenusPrincipal&) = delete;
    MenusPrincipal& operator=(const MenusPrincipal&) = delete;

    // Both main menus, the start menu shown; every ItemMenu bound (a name the
    // menus lack stops the window being built).
    void CreaMenus();
    // The tool bar with its four panels, the opening one alone shown; every
    // BotonBarra bound.
    void CreaBarra();
    QAction& Item(ItemMenu item) const;
    QToolButton& Boton(BotonBarra boton) const;
    void ActivaComando(entrada::ComandoDatos comando, entrada::ControlComando controles, bool activo);
    // Shows `menu` as the main menu (MenuInicio or MenuDatos).
    void MuestraMenu(QMenuBar* menu);

  private:
    QMainWindow& ventana_;
    LadoPrincipal& lado_;
    ControlesMenus& c_;
    QAction* items_[static_cast<int>(ItemMenu::Cuantos)] = {};
    QToolButton* botones_[static_cast<int>(BotonBarra::Cuantos)] = {};
};
