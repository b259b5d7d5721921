#include "shell/ui/ServiciosVentana.h"

#include "platform/qt/TextoQt.h"
#include "shell/ui/MainForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TServiciosVentana::TServiciosVentana(TMainForm& ventana) : ventana_(ventana) {}

TServiciosVentana::~TServiciosVentana()
{
    // A step cut short must not leave the hourglass behind.
    while (esperas_ > 0) {
        QApplication::restoreOverrideCursor();
        --esperas_;
    }
}

void TServiciosVentana::AjustarPanelSol()
{
    ventana_.AjustarPanelSol();
}

// The engine works without returning to the event loop: what it reports is
// painted at once, or the user would see it only when the work is over.
void TServiciosVentana::TextoEstado(const std::string& texto)
{
    QLabel* panel = ventana_.PanelEstado[0];
    if (!panel) return;
    panel->setText(plat::AQString(texto));
    panel->repaint();
}

void TServiciosVentana::CursorEspera(bool espera)
{
    if (espera) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++esperas_;
    } else if (esperas_ > 0) {
        QApplication::restoreOverrideCursor();
        --esperas_;
    }
}

void TServiciosVentana::Progreso(int porcentaje)
{
    QProgressBar* medidor = ventana_.OvcMeter1;
    if (!medidor) return;
    const int v = std::clamp(porcentaje, 0, 100);
    if (v == medidor->value()) return;
    medidor->setValue(v);
    medidor->repaint();
}

void TServiciosVentana::MensajeMemoria(const std::string& donde)
{
    // No hourglass over the box: the user has to answer it.
    const int esperas = esperas_;
    for (int i = 0; i < esperas; ++i)
        QApplication::restoreOverrideCursor();
    ServiciosDatos::MensajeMemoria(donde);
    for (int i = 0; i < esperas; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
