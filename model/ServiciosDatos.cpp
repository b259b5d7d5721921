/*
 * Routes the engine's calls to the installed services or to the defaults. The free functions
 * AnadeError and VaciarErrores forward the call first and then update HayErrores in the school
 * themselves. EstadoOcupado objects share one stack of texts and each pops the last entry, so they
 * must end in reverse order of creation.
 */
#include "model/ServiciosDatos.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Mensajes.h"

namespace modelo {

namespace {
ServiciosDatos PorDefecto;
ServiciosDatos* Instalados = &PorDefecto;
} // namespace

void ServiciosDatos::AnadeError(const std::string&, const std::string&, int, int) {}
int ServiciosDatos::CompruebaEntidades(const std::string&, int)
{
    return 0;
}
int ServiciosDatos::FilaEntidad(TablaEntidades, int)
{
    return -1;
}
void ServiciosDatos::PonComprobando(int) {}
void ServiciosDatos::ActivaVistasAsig(bool) {}
bool ServiciosDatos::RenumeraTablaAsig(std::vector<int>&)
{
    return false;
}
void ServiciosDatos::TextoEstado(const std::string&) {}
void ServiciosDatos::CursorEspera(bool) {}
void ServiciosDatos::Progreso(int) {}

void ServiciosDatos::MensajeMemoria(const std::string& donde)
{
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                         TraduceTexto("SMemoriaInsuf", "MEMORIA INSUFICIENTE ") + donde);
}

ServiciosDatos* InstalaServiciosDatos(ServiciosDatos* s)
{
    // The defaults are reported as nullptr, so handing the result back to this function restores
    // them as well.
    ServiciosDatos* anterior = Instalados == &PorDefecto ? nullptr : Instalados;
    Instalados = s ? s : &PorDefecto;
    return anterior;
}

ServiciosDatos& ServDatos()
{
    return *Instalados;
}

void AnadeError(TEscuela& esc, const std::string& texto, const std::string& tabla, int linea, int item)
{
    ServDatos().AnadeError(texto, tabla, linea, item);
    if (linea >= 0) esc.HayErrores = 1;
}

void VaciarErrores(TEscuela& esc)
{
    ServDatos().VaciarErrores();
    esc.HayErrores = 0;
}

void MensajeMemoria(const std::string& donde)
{
    ServDatos().MensajeMemoria(donde);
}

namespace {
// Texts of the steps in progress, innermost last: a nested step puts the outer
// step's text back when it ends.
std::vector<std::string> PilaEstado;
} // namespace

EstadoOcupado::EstadoOcupado(const std::string& texto)
{
    PilaEstado.push_back(texto);
    ServDatos().TextoEstado(texto);
    // Only the outermost step switches the cursor: with two nested steps the stack size goes 1, 2,
    // 1, 0, and the cursor changes on the first 1 and on 0.
    if (PilaEstado.size() == 1) ServDatos().CursorEspera(true);
}

EstadoOcupado::~EstadoOcupado()
{
    if (!PilaEstado.empty()) PilaEstado.pop_back();
    ServDatos().TextoEstado(PilaEstado.empty() ? std::string() : PilaEstado.back());
    if (PilaEstado.empty()) ServDatos().CursorEspera(false);
}

void EstadoOcupado::Texto(const std::string& texto)
{
    // The stack entry changes too, so a nested step that ends later brings back this text and not
    // the constructor's.
    if (!PilaEstado.empty()) PilaEstado.back() = texto;
    ServDatos().TextoEstado(texto);
}

} // namespace modelo
