#include "shell/ui/ComandosArchivo.h"

#include "dataentry/Esquema.h"
#include "dataentry/InterfazMarcoDatos.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/Configuracion.h"
#include "shell/DatosNuevos.h"
#include "shell/Historia.h"
#include "shell/LecturaDatos.h"
#include "shell/ui/ComandosSolucion.h"
#include "shell/ui/LadoPrincipal.h"
#include "shell/ui/PreguntaSalvar.h"
#include "shell/ui/RutasDatos.h"

#include <QAction>
#include <QFileDialog>
#include <QString>

#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

plat::ArchivoIni IniVelmora()
{
    return plat::ArchivoIni(plat::BuscaEnCarpeta(DirPrograma, "Velmora.ini"));
}

std::string SinSeparadorFinal(std::string s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

} // namespace

bool ComandosArchivo::Nuevo()
{
    if (!PreguntaAntesDeSustituir()) return false;
    // A work table another program keeps stops it before anything changes;
    // held until the new data set's frames have written them.
    const plat::ReservaTablas trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    lado_.VaciaParaDatosNuevos();
    PonParametrosCentroNuevo();
    lado_.PideParametrosGenerales();
    EstadoDatosNuevos(true);
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloInformacion,
                         TraduceTexto("SHabilDatos",
                                      "Se ha habilitado espacio para un nuevo conjunto de datos. Su "
                                      "nombre es 'ANONIMO.DAT'"));
    lado_.AbrirMarcoDatos(0);
    lado_.AbrirMarcoSoluc();
    lado_.ActualizarTitulo();
    lado_.LayoutClick(QStringLiteral("SBLayout1"));
    return true;
}

void ComandosArchivo::Abre()
{
    if (!PreguntaAntesDeSustituir()) return;
    // The open data set stays as it is, in its frames, until a file is
    // chosen and can take its place.
    UltimoDirDatos = SinSeparadorFinal(IniVelmora().LeeCadena("Path", "Path", DirPrograma));
    const std::string filtro = TraduceTexto("SArchiDatos", "Archivos de datos de Tarvel") + "|*.dat";
    const std::string elegido = lado_.DialogoAbrir(UltimoDirDatos, filtro);
    if (elegido.empty()) return;
    std::string u, c, n, e;
    PartesRuta(elegido, u, c, n, e);
    if (plat::MayusculasAscii(e) != ".DAT") {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             TraduceTexto("SExtension", "La extensi\xF3n debe ser ") + " 'DAT'");
        return;
    }
    // The path keeps its letters as chosen: this file system tells case apart.
    if (!Lee(elegido)) return;
    UltimoDirDatos = SinSeparadorFinal(u + c);
    IniVelmora().EscribeCadena("Path", "Path", UltimoDirDatos);
    AbreTrasLectura();
}

bool ComandosArchivo::Lee(const std::string& ruta)
{
    // A work table another program keeps stops it before anything changes;
    // held until they are made afresh and the file read.
    const plat::ReservaTablas trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    const bool habiaDatos = Escuela().HayDatos != 0;
    // What the frame holds and the model has not seen yet must come back
    // should the file not be read.
    if (habiaDatos) lado_.PuertaDatos().LeeTablas();
    Escuela().EventosActivos = 0;
    lado_.CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    lado_.CreaTablasTrabajo();
    const std::string anterior = RutaArchivoDatos;
    RutaArchivoDatos = ruta;
    if (LeerArchivoDatos(ruta)) return true;
    RutaArchivoDatos = anterior;
    lado_.VuelveDatosAbiertos(habiaDatos);
    return false;
}

// After a data file is read: the data frame, then the solution it brought, or
// the one of its separate file, or an empty one.
void ComandosArchivo::AbreTrasLectura()
{
    // The data set read is the open one from here on, even should its frames
    // not be made (a work table another program took meanwhile): the title
    // names it, and "Datos" shows them once they can be.
    lado_.Item(ItemMenu::MReorganizarAutomat).setChecked(Escuela().ReorganizacionAutomatica != 0);
    lado_.ActualizarTitulo();
    lado_.AbrirMarcoDatos(0);
    const char letra = LetraFormato(Escuela().MarcaArchivoLeido);
    // Files before 'H' keep their solution in a separate file; a data file
    // that brought no solution gets an empty one.
    if (letra >= 'H')
        lado_.AbrirMarcoSoluc();
    else
        comandos::MAbrirSolClick(ServiciosDe(lado_));
    if (!Escuela().HaySolucion) comandos::NuevaSolucClick(ServiciosDe(lado_));
    if (QWidget* datos = lado_.VentanaDatos()) datos->setFocus();
}

void ComandosArchivo::AbreReciente(int indice)
{
    const std::vector<std::string> entradas = EntradasHistoria();
    if (indice < 0 || indice >= static_cast<int>(entradas.size()) || entradas[indice].empty()) return;
    std::string ruta = entradas[indice];
    // Entries an older version stored in lower case name the file on disk
    // only without regard to case: it opens under its real name.
    if (!plat::ExisteArchivo(ruta)) {
        const std::string resuelta = plat::ResuelveRuta(ruta, "/").string();
        if (plat::ExisteArchivo(resuelta)) {
            SustituyeEnHistoria(ruta, resuelta);
            ruta = resuelta;
        }
    }
    if (!PreguntaAntesDeSustituir()) return;
    if (Lee(ruta)) AbreTrasLectura();
}

void ComandosArchivo::Salva()
{
    if (plat::MayusculasAscii(NombreArchivoDatos) == "ANONIMO") {
        SalvaComo();
        return;
    }
    Escribe();
}

void ComandosArchivo::SalvaComo()
{
    const std::string filtro = TraduceTexto("SArchiDatos", "Archivos de datos de Tarvel ") + " (" +
                               plat::RutaMostrable(NombreArchivoDatos) + ".dat)|*.dat";
    const std::string elegido = lado_.DialogoSalvar(UltimoDirDatos, RutaArchivoDatos, filtro);
    if (elegido.empty()) return;
    std::string u, c, n, e;
    PartesRuta(elegido, u, c, n, e);
    const std::string ruta = u + c + n + ".DAT";
    const std::string anterior = RutaArchivoDatos;
    RutaArchivoDatos = ruta;
    UltimoDirDatos = SinSeparadorFinal(u + c);
    IniVelmora().EscribeCadena("Path", "Path", UltimoDirDatos);
    if (!Escribe()) {
        // The data set keeps the name it had: nothing was written under the new one.
        RutaArchivoDatos = anterior;
        return;
    }
    lado_.ActualizarTitulo();
}

int ComandosArchivo::Escribe(const std::string& ruta)
{
    // What is typed in the frames and not yet left belongs in the file.
    lado_.TerminaEdiciones();
    return SalvarArchivoDatos(ruta.empty() ? RutaArchivoDatos : ruta, TipoEscritura::Datos);
}

bool ComandosArchivo::PreguntaAntesDeSustituir()
{
    return comandos::SigueAntesDeSustituir([this] { return lado_.CambiosSinSalvar(); },
                                           [this] { return Escribe(); });
}

bool ComandosArchivo::PreguntaAlCerrar()
{
    // Whenever a data file is named: a save writes more than the data and
    // the timetable (the data file's settings, the hour rows' texts), and
    // asking once too often loses nothing.
    return NombreArchivoDatos.empty() || comandos::SigueTrasPreguntarSalvar([this] { return Escribe(); });
}

void ComandosArchivo::ActualizaHistoria()
{
    UltimoDirDatos = ActualizarHistoria(RutaArchivoDatos);
    RotulaHistoria();
}

void ComandosArchivo::RotulaHistoria()
{
    // The items show the recent files' paths, whatever a translation put there.
    const std::vector<std::string> entradas = EntradasHistoria();
    for (int i = 0; i < 5; ++i) {
        QAction* a0 = &lado_.Item(static_cast<ItemMenu>(static_cast<int>(ItemMenu::MHist01) + i));
        QAction* a1 = &lado_.Item(static_cast<ItemMenu>(static_cast<int>(ItemMenu::MHist1) + i));
        const bool hay = i < static_cast<int>(entradas.size()) && !entradas[i].empty();
        for (QAction* a : {a0, a1}) {
            a->setVisible(hay);
            // A literal '&' in a path must not become an accelerator.
            if (hay)
                a->setText(plat::AQString(plat::RutaMostrable(entradas[i]))
                               .replace(QLatin1Char('&'), QStringLiteral("&&")));
        }
    }
}

std::string DialogoSalvarDatosQt(QWidget* dueno, const std::string& carpeta, const std::string& archivo,
                                 const std::string& filtro)
{
    const QString f = plat::AQString(filtro.substr(0, filtro.find('|'))) + QStringLiteral(" (*.dat *.DAT)");
    QFileDialog d(dueno, QString(), QString::fromStdString(carpeta), f);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("dat"));
    d.selectFile(QString::fromStdString(archivo));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first().toStdString();
}
