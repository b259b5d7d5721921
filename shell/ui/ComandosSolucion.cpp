#include "shell/ui/ComandosSolucion.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/FormatosAntiguos.h"
#include "shell/ui/LadoPrincipal.h"
#include "shell/ui/PreguntaSalvar.h"
#include "shell/ui/RutasDatos.h"

#include <QAction>
#include <QFileDialog>
#include <QStringList>

using namespace entorno;
using namespace modelo;

namespace {

template <class F, class... A> void Llama(const F& f, A&&... a)
{
    if (f) f(std::forward<A>(a)...);
}

} // namespace

std::string DialogoAbrirFiltroQt(QWidget* dueno, const std::string& carpeta, const std::string& filtro)
{
    const size_t barra = filtro.find('|');
    const QString descripcion = plat::AQString(filtro.substr(0, barra));
    const QString patron = barra == std::string::npos ? QString() : plat::AQString(filtro.substr(barra + 1));
    // The last parenthesised group is what Qt matches; both letter cases, as the
    // files may come from a system that ignores case.
    QStringList patrones;
    for (const QString& p : {patron, patron.toLower(), patron.toUpper()})
        if (!patrones.contains(p)) patrones.append(p);
    const QString f = patron.isEmpty() ? descripcion
                                       : descripcion + QStringLiteral(" (") +
                                             patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
    return QFileDialog::getOpenFileName(dueno, QString(), QString::fromStdString(carpeta), f).toStdString();
}

VentanaPrincipal ServiciosDe(LadoPrincipal& w)
{
    VentanaPrincipal v;
    v.Dueno = &w.Ventana();
    v.CerrarMarcosSoluc = [&w] { w.CerrarMarcosSoluc(); };
    v.CerrarVentanasHijas = [&w] { w.CerrarVentanasHijas(); };
    v.AbrirMarcoDatos = [&w](int modo) { w.AbrirMarcoDatos(modo); };
    v.AbrirMarcoSoluc = [&w] { w.AbrirMarcoSoluc(); };
    v.ActualizarTitulo = [&w] { w.ActualizarTitulo(); };
    v.SalvarArchivoDatos = [&w] { return w.SalvarArchivoDatos({}); };
    v.CambiosSinSalvar = [&w] { return w.CambiosSinSalvar(); };
    v.DialogoAbrir = [&w](const std::string& carpeta, const std::string& filtro) {
        return w.DialogoAbrir(carpeta, filtro);
    };
    return v;
}

namespace comandos {

int MAbrirSolClick(const VentanaPrincipal& v)
{
    // The frames show the solution that is about to be replaced.
    Escuela().EventosActivos = 0;
    Llama(v.CerrarMarcosSoluc);
    Escuela().EventosActivos = 1;

    // The dialog matches the pattern against the names as a window shows them.
    const std::string patron = plat::RutaMostrable(NombreArchivoDatos) + ".R\?\?";
    const std::string filtro =
        TraduceTexto("SArchiSoluc", "Archivos de soluciones de Tarvel") + " (" + patron + ")|" + patron;
    const std::string elegido = v.DialogoAbrir ? v.DialogoAbrir(UltimoDirDatos, filtro) : std::string();
    if (elegido.empty()) return 0;
    // The path is kept with its letters as chosen: on a file system that tells
    // case apart an upper-cased path would name another file.
    if (!SolucionAntiguaAceptable(elegido, NombreArchivoDatos)) return 0;
    if (!LeerSolucionAntigua(elegido)) return 0;
    Llama(v.ActualizarTitulo);
    Llama(v.AbrirMarcoSoluc);
    return 1;
}

int NuevaSolucClick(const VentanaPrincipal& v)
{
    if ((Escuela().DatosModificados || Escuela().SolucionModificada) &&
        !SigueTrasPreguntarSalvar(v.SalvarArchivoDatos, plat::Botones::SiNo))
        return 0;
    const plat::Respuesta r =
        plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAdvertencia,
                             TraduceTexto("SSolucEliminada", "La soluci\xF3n actual ser\xE1 eliminada. \xBF"
                                                             "Continuar?"),
                             plat::Botones::SiNo);
    if (r != plat::Respuesta::Si) return 0;

    Escuela().EventosActivos = 0;
    Llama(v.CerrarMarcosSoluc);
    Escuela().EventosActivos = 1;

    int numerado = 0;
    int apilado = 0;
    {
        // No timed backup of a half-built solution.
        plat::Ocupado ocupado;
        BorraSolucion(1);
        Escuela().PreguntarComprobaciones = 0;
        numerado = Numerar(Escuela());
        if (numerado) apilado = Apila(Escuela());
    }
    if (!numerado) {
        // The data frame shows what the checks found.
        Llama(v.AbrirMarcoDatos, 0);
        return 0;
    }
    if (!apilado) return 0;
    Escuela().PreguntarComprobaciones = 1;
    Escuela().HaySolucion = 1;
    Escuela().SistemaReorganizado = 0;
    Escuela().SolucionModificada = 0;
    Escuela().RecalcularClaves = 1;
    Llama(v.ActualizarTitulo);
    Llama(v.AbrirMarcoSoluc);
    return 1;
}

} // namespace comandos
