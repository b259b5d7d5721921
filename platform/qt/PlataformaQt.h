#pragma once
// Connects the platform services to Qt: message boxes become QMessageBox with
// Spanish buttons, the pump processes pending events. Programs call
// InstalaPlataformaQt() once their QApplication exists.
class QWidget;

namespace plat {

void InstalaPlataformaQt();

// Programs started with TV_CIERRE_AUTOMATICO_MS set close `ventana` after that
// many milliseconds (used by the start-up smoke tests).
void CierreAutomatico(QWidget* ventana);

} // namespace plat
