/*
 * Turns the user's answer about unsaved changes into go on or stop for the calling command. The
 * question names the data file without folder or extension, and nothing is asked when nothing
 * changed.
 */
#include "shell/ui/PreguntaSalvar.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Win1252.h"
#include "shell/ui/RutasDatos.h"

#include <string>

using namespace modelo;

namespace {

std::string TextoArchivoModificado()
{
    return TraduceFormato("SArchivActModif", "Archivo actual (%s) ha sido modificado. \xBFSalvar?",
                          plat::RutaMostrable(NombreArchivoDatos));
}

} // namespace

namespace comandos {

bool SigueTrasPreguntarSalvar(const std::function<int()>& salvar, plat::Botones botones)
{
    const plat::Respuesta r = plat::MuestraMensaje(
        plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAdvertencia, TextoArchivoModificado(), botones);
    if (r == plat::Respuesta::Cancelar) return false;
    // The failed save has said why; the changes stay in memory for another try.
    if (r == plat::Respuesta::Si) return salvar && salvar() != 0;
    // Any answer but Cancel and Yes ends here and counts as No: the changes are given up.
    return true;
}

bool SigueAntesDeSustituir(const std::function<bool()>& cambiosSinSalvar, const std::function<int()>& salvar)
{
    // The conditional binds more loosely than ||, so both flags together form the fallback.
    const bool cambios =
        cambiosSinSalvar ? cambiosSinSalvar() : Escuela().DatosModificados || Escuela().SolucionModificada;
    return !cambios || SigueTrasPreguntarSalvar(salvar);
}

} // namespace comandos
