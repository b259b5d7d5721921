#include "shell/ui/ServiciosVentana.h"

#include "dataentry/ComprobacionesModulo.h"
#include "dataentry/FilasError.h"
#include "dataentry/InterfazMarcoDatos.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/LadoPrincipal.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

using namespace entrada;
using namespace modelo;

TServiciosVentana::TServiciosVentana(LadoPrincipal& ventana) : ventana_(ventana) {}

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

// ---- data entry: the data module's side ----

void TServiciosVentana::AnadeError(const std::string& texto, const std::string& tabla, int linea, int item)
{
    if (!DataMod) return;
    try {
        DataMod->AnadeError(texto, tabla, linea, item);
    } catch (const plat::ErrorTabla& e) {
        // The error table cannot be written (a locked or missing file): said
        // once per emptying, not once per finding.
        if (!errorTablaAvisado_)
            plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, e.what());
        errorTablaAvisado_ = true;
    }
}

void TServiciosVentana::VaciarErrores()
{
    errorTablaAvisado_ = false;
    ventana_.VaciarErrores();
}

void TServiciosVentana::PonComprobando(int valor)
{
    if (DataMod) DataMod->PonComprobando(valor);
}

void TServiciosVentana::ActivaVistasAsig(bool activas)
{
    if (DataMod) DataMod->ActivaVistasAsig(activas);
}

bool TServiciosVentana::RenumeraTablaAsig(std::vector<int>& idsEnOrden)
{
    if (!DataMod) return false;
    try {
        if (!DataMod->RenumeraTablaAsig(idsEnOrden)) return false;
        // The data frame may be showing one teacher's, group's, room's or
        // connection's lines, which it numbers from 1 in the same table: it
        // numbers them again once the regeneration asking for this is over,
        // not in the middle of its checks.
        if (QWidget* marco = ventana_.VentanaDatos())
            QMetaObject::invokeMethod(
                marco,
                [marco] {
                    if (auto* puerta = dynamic_cast<InterfazMarcoDatos*>(marco))
                        puerta->RenumeraLineasMostradas();
                },
                Qt::QueuedConnection);
        return true;
    } catch (const plat::ErrorTabla& e) {
        // The lines keep the numbers they have; the checks go on with them.
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, e.what());
        idsEnOrden.clear();
        return false;
    }
}

void TServiciosVentana::CompletaAsigProf()
{
    ::CompletaAsigProf();
}

void TServiciosVentana::CompruebaNomAsig()
{
    CompruebaNomAsigDatos(DataMod);
}

void TServiciosVentana::CompruebaAsig()
{
    CompruebaAsigDatos(DataMod);
}

void TServiciosVentana::CompruebaAsigProf()
{
    CompruebaAsigProfDatos(DataMod);
}

int TServiciosVentana::CompruebaEntidades(const std::string& tipo, int registro)
{
    return CompruebaEntidadesDatos(DataMod, tipo, registro);
}

int TServiciosVentana::FilaEntidad(TablaEntidades tabla, int slot)
{
    const FilasError& f = FilasDelModulo();
    const int32_t* filas = tabla == TablaEntidades::Grupos   ? f.Grupo
                           : tabla == TablaEntidades::Profes ? f.Prof
                                                             : f.Aula;
    return filas[slot] - 1;
}

// The engine works without returning to the event loop: what it reports is
// painted at once, or the user would see it only when the work is over.
void TServiciosVentana::TextoEstado(const std::string& texto)
{
    QLabel* panel = ventana_.PanelDeEstado(0);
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
    QProgressBar* medidor = ventana_.Medidor();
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
