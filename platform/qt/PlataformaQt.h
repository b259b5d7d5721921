#pragma once
// Connects the platform services to Qt: message boxes become QMessageBox with
// Spanish buttons, the pump processes pending events. Programs call
// InstalaPlataformaQt() once their QApplication exists.
class QWidget;

namespace plat {

// Message boxes, pump, Qt's own texts in Spanish and the menu style below.
void InstalaPlataformaQt();

// Qt's own dialogs and buttons (file chooser, standard buttons) in Spanish,
// like the rest of the program. False when the system has no Spanish Qt
// catalogue; the texts then stay in English.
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

} // namespace plat
