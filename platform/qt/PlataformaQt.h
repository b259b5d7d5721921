#pragma once
// Connects the platform services to Qt: message boxes become QMessageBox with
// Spanish buttons, the pump processes pending events. Programs call
// InstalaPlataformaQt() once their QApplication exists.
#include "platform/EjecutaOrden.h"

#include <QApplication>

#include <string>

class QWidget;

namespace plat {

// The programs' application. Every command catches what it throws at its
// own edge (plat::EjecutaOrden), where the window it runs in is left as it
// should be; an error that still reaches the event loop (from a handler no
// command covers) would end the program with its data. Here, as the last
// resort, it is said in a box titled `titulo` as a command's is, and the
// program goes on, so that the user can still save.
class AplicacionQt : public QApplication
{
  public:
    AplicacionQt(int& argc, char** argv, std::string titulo);
    bool notify(QObject* receptor, QEvent* evento) override;

  private:
    std::string titulo_;
};

// What AplicacionQt's notify does with an event: `entrega` delivers it (Qt's
// own delivery there); whatever it throws, of any kind, is said in a box
// titled `titulo` as a command's error is, and false returned: nothing
// reaches Qt's event loop.
template <class Entrega> bool EntregaSinSalir(Entrega&& entrega, const std::string& titulo)
{
    try {
        return entrega();
    } catch (...) {
        // Said as a command's error is, by the one function that says them.
        EjecutaOrden([] { throw; }, titulo);
    }
    return false;
}

// Called before the QApplication exists: Qt takes the dates its own dialogs
// show (the file chooser's "modified" column) from the environment's time
// locale, read once at start. The programs' interface is Spanish whatever the
// desktop's language; an LC_ALL set by the user still wins.
void PreparaEntornoQt();

// Message boxes, pump, Qt's own texts in Spanish and the menu style below.
void InstalaPlataformaQt();

// Qt's own dialogs and buttons (file chooser, print dialog, standard buttons)
// in Spanish, like the rest of the program: Qt's catalogues of every module
// the programs use, the few texts those catalogues lack, and Spanish as the
// default locale for the dates and numbers Qt's widgets show. False when the
// system has no Spanish Qt catalogue; Qt's texts then stay in English.
bool CargaTextosQtEspanol();

// Greyed menu items can be highlighted, as on Windows: an accelerator that a
// greyed item shares with an enabled one ("&Imprimir" and "Sal&ir") still
// reaches the enabled one on its second press instead of sticking on the
// greyed one for ever.
void InstalaEstiloMenus();

// Maximises `ventana` and, for a bare X server without a window manager
// (where "maximised" means nothing), also gives it the screen's size first.
void MaximizaVentana(QWidget* ventana);

// Programs started with TV_CIERRE_AUTOMATICO_MS set close `ventana` after that
// many milliseconds (used by the start-up smoke tests).
void CierreAutomatico(QWidget* ventana);
// The same for a program that ends before its window, with a box saying why:
// with TV_CIERRE_AUTOMATICO_MS set, a box shown from now on is answered after
// that time as its escape would answer it, so a started program never waits
// for a user who is not there.
void CierreAutomaticoCajas();

} // namespace plat
