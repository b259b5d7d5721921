#include "shell/LecturaDatos.h"

#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/ErrorTabla.h"
#include "platform/tablas/TemporalesHuerfanos.h"
#include "shell/ArchivoDatos.h"
#include "shell/FormatosAntiguos.h"

#include <memory>

using namespace modelo;

namespace entorno {

using namespace datos_detalle;

namespace {

int LeeImagen(std::string_view datos, const std::string& rutaDatos, const std::string& rutaMostrada)
{
    if (!Escuela().NomAsig) return 0;
    plat::Ocupado ocupado;
    // The older header (magic and 15 integers) decides which reader follows.
    std::string magia;
    size_t pos = 0;
    int quince[15];
    const bool antigua = datos_detalle::LeeCabecera(datos, pos, magia, quince, 0) && MagiaValida(magia) &&
                         LetraFormato(magia) < 'H';
    Error e;
    // A companion file beside it that cannot be looked for or read stops
    // the reading before the model changes: said, naming it.
    try {
        EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " +
                             plat::RutaMostrable(rutaMostrada));
        if (antigua) {
            e = LeeFormatoAntiguo(datos, rutaDatos);
        } else {
            auto c = std::make_unique<Carga>();
            e = DecodificaActual(datos, *c);
            if (e.fallo == Fallo::Ninguno) Coloca(*c, rutaDatos);
        }
    } catch (const plat::ErrorTabla& ex) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, ex.what());
        return 0;
    }
    InformaFallo(e);
    return e.fallo == Fallo::Ninguno ? 1 : 0;
}

} // namespace

int LeerImagenDatos(std::string_view datos, const std::string& rutaDatos)
{
    return LeeImagen(datos, rutaDatos, rutaDatos);
}

int LeerArchivoDatos(const std::string& ruta, const std::string& rutaDatos)
{
    std::string datos;
    // What a save of this file killed midway left beside it goes as the file
    // is opened, not only at its next save.
    if (!ruta.empty()) (void)plat::BorraTemporalesHuerfanos(ruta);
    // A file that cannot be looked for is said so, with the reason.
    const plat::Mirada m = ruta.empty() ? plat::Mirada{} : plat::Mira(ruta);
    if (!m) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             plat::TextoNoSeVe(ruta, m.error));
        return 0;
    }
    if (m.presencia != plat::Presencia::Archivo || !plat::LeeArchivo(ruta, datos)) {
        MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        return 0;
    }
    return LeeImagen(datos, rutaDatos.empty() ? ruta : rutaDatos, ruta);
}

} // namespace entorno
