#include "shell/ui/AsistentesIntercambio.h"

#include "dataentry/Esquema.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/Configuracion.h"
#include "shell/Intercambio.h"
#include "shell/LecturaDatos.h"
#include "shell/ui/LadoPrincipal.h"
#include "shell/ui/RutasDatos.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace entorno;
using namespace modelo;

namespace {

// The converter reports through this key of Velmora.ini in the program folder.
plat::ArchivoIni IniTransformadores()
{
    return plat::ArchivoIni(plat::BuscaEnCarpeta(plat::DirPrograma(), "Velmora.ini"));
}

int LeeTransformado()
{
    return IniTransformadores().LeeEntero("Transformadores", "Transformado", 0);
}

void PonTransformado(int v)
{
    IniTransformadores().EscribeEntero("Transformadores", "Transformado", v);
}

// How long a converter that reported may take to end before it is ended.
constexpr int IntervaloEspera = 250;
constexpr int TicksSalida = 40;

QStringList ItemsImportacion()
{
    return {QStringLiteral("Archivos de intercambio Velmora"),
            QStringLiteral("Archivos de intercambio Velmora (año 2001 y anteriores)"),
            QStringLiteral("Organizador de grupos Velmora"),
            QStringLiteral("Pelmor"),
            QStringLiteral("Delphos"),
            QStringLiteral("Gescen"),
            QStringLiteral("IES 2000"),
            QStringLiteral("Saga"),
            QStringLiteral("Sauce"),
            QStringLiteral("Séneca"),
            QStringLiteral("Sice"),
            QStringLiteral("Rayuela"),
            QStringLiteral("DAE")};
}

} // namespace

TAsistenteIntercambio::TAsistenteIntercambio(QWidget* owner, const char* nombre, const QString& titulo,
                                             const QString& texto, const QStringList& items, int inicial,
                                             const char* verbo, const QString& cerrar)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), verbo_(verbo)
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    setModal(true);
    setFixedSize(602, 390);
    setStyleSheet(QStringLiteral("QDialog { border: 1px solid palette(dark); }"));

    auto* l = new QVBoxLayout(this);
    LTitulo = new QLabel(titulo, this);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    QFont f = LTitulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    LTitulo->setFont(f);
    l->addWidget(LTitulo);

    GrupoProgramas = new QGroupBox(QStringLiteral("Seleccione su programa de gestión de centros"), this);
    GrupoProgramas->setObjectName(QStringLiteral("RadioGroup1"));
    auto* g = new QVBoxLayout(GrupoProgramas);
    g->setSpacing(1);
    botones_ = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], GrupoProgramas);
        r->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        botones_->addButton(r, i);
        g->addWidget(r);
        if (i == inicial) r->setChecked(true);
    }
    l->addWidget(GrupoProgramas, 1);

    LTexto11 = new QLabel(texto, this);
    LTexto11->setObjectName(QStringLiteral("LTexto11"));
    LTexto11->setWordWrap(true);
    l->addWidget(LTexto11);
    // Page 2 hides the choice: the title stays at the top, the buttons at the bottom.
    l->addStretch();

    auto* fila = new QHBoxLayout;
    fila->addStretch();
    BAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    BAnterior->setObjectName(QStringLiteral("BAnterior"));
    BSiguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
    BSiguiente->setObjectName(QStringLiteral("BSiguiente"));
    BAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BAyuda->setObjectName(QStringLiteral("BAyuda"));
    BCerrar = new QPushButton(cerrar, this);
    BCerrar->setObjectName(QStringLiteral("BCerrar"));
    for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) {
        b->setAutoDefault(false);
        fila->addWidget(b);
    }
    l->addLayout(fila);
    connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
    connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
    connect(BAyuda, &QPushButton::clicked, this, [this] { BAyudaClick(); });
    connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });

    reloj_ = new QTimer(this);
    reloj_->setInterval(IntervaloEspera);
    // Stopped while a tick runs: a key that cannot be read is said once, and
    // the wait ends as "Cerrar" ends it, rather than taken for no report.
    connect(reloj_, &QTimer::timeout, this, [this] {
        reloj_->stop();
        bool sigue = false;
        if (!plat::EjecutaOrden([&] { sigue = Espera(); }, IdiomaActual().TituloAtencion))
            BCerrarClick();
        else if (sigue)
            reloj_->start();
    });

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TAsistenteIntercambio::~TAsistenteIntercambio()
{
    TerminaConvertidor();
}

int TAsistenteIntercambio::Eleccion() const
{
    return botones_->checkedId();
}

void TAsistenteIntercambio::MostrarPagina()
{
    reloj_->stop();
    ticksSalida_ = -1;
    GrupoProgramas->hide();
    LTexto11->hide();
    BAnterior->setVisible(pagina_ != 1);
    BSiguiente->setVisible(pagina_ != 2);
    if (pagina_ == 1) {
        GrupoProgramas->show();
        LTexto11->show();
        BSiguiente->show();
        PonTransformado(0);
        return;
    }
    const int c = Eleccion();
    AlElegir(c);
    if (SinConvertidor(c)) {
        accept();
        return;
    }
    const std::string programa = Convertidor(c);
    if (!programa.empty()) ArrancarConvertidor(programa);
    // The wait runs whether or not the converter started: one run by hand
    // still ends it through the key, and "Cerrar" always does.
    reloj_->start();
}

int TAsistenteIntercambio::ArrancarConvertidor(const std::string& programa)
{
    TerminaConvertidor();
    intercambio::ComandoConvertidor cmd;
    std::string error;
    if (!intercambio::BuscaConvertidor(plat::DirPrograma(), programa, cmd, &error)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
        return 0;
    }
    char ventana[32] = "0";
    if (const WId id = winId()) std::snprintf(ventana, sizeof ventana, "%p", reinterpret_cast<void*>(id));
    // A group of its own: what a wrapper starts ends with it.
    ProcesoConvertidor = plat::IniciaProceso(cmd.Programa, {verbo_, ventana}, cmd.Carpeta, true);
    if (!ProcesoConvertidor.Valido()) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             std::string("No se puede ejecutar el programa de conversi\xF3n ") +
                                 plat::RutaMostrable(cmd.Programa) + ".");
        return 0;
    }
    return 1;
}

bool TAsistenteIntercambio::Espera()
{
    // A converter found ended takes what it left running with it (a writer
    // it forked), whether or not it reported.
    const bool vivo = plat::ProcesoVivo(ProcesoConvertidor);
    if (ticksSalida_ < 0) {
        if (LeeTransformado() == 0) return true;
        ticksSalida_ = 0;
    }
    // The converter has reported: its tables are read once it has ended.
    if (vivo && ++ticksSalida_ < TicksSalida) return true;
    TerminaConvertidor();
    accept();
    return false;
}

void TAsistenteIntercambio::TerminaConvertidor()
{
    plat::TerminaProceso(ProcesoConvertidor);
}

void TAsistenteIntercambio::BSiguienteClick()
{
    if (pagina_ >= 2) return;
    ++pagina_;
    MostrarPagina();
}

void TAsistenteIntercambio::BAnteriorClick()
{
    if (pagina_ <= 1) return;
    reloj_->stop();
    TerminaConvertidor();
    --pagina_;
    MostrarPagina();
}

void TAsistenteIntercambio::BCerrarClick()
{
    reloj_->stop();
    TerminaConvertidor();
    EsperaCancelada = true;
    QDialog::reject();
}

void TAsistenteIntercambio::BAyudaClick()
{
    plat::EjecutaOrden([] { VentanasTarvel().AbreAyuda(); }, IdiomaActual().TituloAtencion);
}

void TAsistenteIntercambio::reject()
{
    // Escape acts as "Cerrar".
    BCerrarClick();
}

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget* owner)
    : TAsistenteIntercambio(
          owner, "FormAsistenteImportarDatos", QStringLiteral("Asistente para importar datos"),
          QStringLiteral("Antes de efectuar este proceso, es necesario que exporte desde su "
                         "programa de gestión."),
          ItemsImportacion(), 0, "exportar", QStringLiteral("Cerrar"))
{
    BAyuda->setProperty("HelpContext", 10048);
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BCerrarClick()
{
    if (Tag != 6) Tag = -1;
    TAsistenteIntercambio::BCerrarClick();
}

std::string TFormAsistenteImportarDatos::Convertidor(int item) const
{
    return intercambio::ConvertidorImportacion(item);
}

TFormAsistenteExportar::TFormAsistenteExportar(QWidget* owner)
    : TAsistenteIntercambio(
          owner, "FormAsistenteExportar", QStringLiteral("Asistente para exportar"),
          QStringLiteral("Después de efectuar este proceso, es necesario que importe desde su "
                         "programa de gestión."),
          [] {
              QStringList l = ItemsImportacion();
              l.removeAt(2);
              return l;
          }(),
          -1, "importar", QStringLiteral("&Cerrar"))
{
    BAyuda->setProperty("HelpContext", 10050);
    MostrarPagina();
}

std::string TFormAsistenteExportar::Convertidor(int item) const
{
    return intercambio::ConvertidorExportacion(item);
}

// ---- the commands ----

namespace comandos {

namespace {

intercambio::Semana SemanaActual()
{
    return {Escuela().NumDias, Escuela().NumHoras, Escuela().MediasHoras != 0};
}

void Mensaje(const std::string& texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, texto);
}

// The data set open when an import begins, taken once its windows have put
// every edit into the model: an import that fails brings it back as it was.
struct DatosAbiertos
{
    bool hay = Escuela().HayDatos != 0;
    std::string imagen = hay ? ImagenArchivoDatos() : std::string();
    std::string ruta = RutaArchivoDatos, dir = UltimoDirDatos, marca = Escuela().MarcaArchivoLeido;
    uint8_t haySolucion = Escuela().HaySolucion, solucionModificada = Escuela().SolucionModificada,
            datosModificados = Escuela().DatosModificados, recalcular = Escuela().RecalcularClaves;
    int32_t errores = Escuela().HayErrores, reorganizado = Escuela().SistemaReorganizado;
    int impedir = Escuela().ImpedirCambiarNombres;

    void Vuelve(LadoPrincipal& w) const
    {
        w.VaciaParaDatosNuevos();
        RutaArchivoDatos = ruta;
        UltimoDirDatos = dir;
        if (hay) {
            // The configuration and the history are those of the data set
            // still: the reader must not take them from its file.
            ServiciosArchivo s = ServArchivo();
            s.LeerConfiguracion = nullptr;
            s.ActualizarHistoria = nullptr;
            const ServiciosArchivo antes = InstalaServiciosArchivo(s);
            const int leido = LeerImagenDatos(imagen);
            InstalaServiciosArchivo(antes);
            if (leido) {
                Escuela().MarcaArchivoLeido = marca;
                Escuela().HayDatos = 1;
                Escuela().HaySolucion = haySolucion;
                Escuela().SolucionModificada = solucionModificada;
                Escuela().DatosModificados = datosModificados;
                Escuela().RecalcularClaves = recalcular;
                Escuela().HayErrores = errores;
                Escuela().SistemaReorganizado = reorganizado;
                Escuela().ImpedirCambiarNombres = impedir;
                w.AbrirMarcoDatos(0);
                if (Escuela().HaySolucion) w.AbrirMarcoSoluc();
                w.ActualizarTitulo();
                return;
            }
        }
        // No data set was open: the start menu again.
        ReiniciaEstado();
        Escuela().EventosActivos = 1;
        w.MuestraInicio();
        w.ActualizarTitulo();
    }
};

} // namespace

void MImportardatosClick(LadoPrincipal& w)
{
    if (!w.PreguntaAntesDeSustituir()) return;

    int tag = -1;
    {
        TFormAsistenteImportarDatos asistente(&w.Ventana());
        TraduceFormulario(&asistente);
        asistente.exec();
        tag = asistente.Resultado();
    }
    if (tag < 0) return;
    intercambio::Rutina rutina = intercambio::Rutina::Gestion;
    if (tag == 1) rutina = intercambio::Rutina::GestionV10;
    if (tag == 2) rutina = intercambio::Rutina::Grupos;
    if (tag > 3 && tag != 6 && LeeTransformado() < 1) return;

    // Every table is checked before the open data set is given up.
    const std::filesystem::path qtemp = plat::CarpetaIntercambio();
    intercambio::Importacion imp;
    std::string error;
    if (!intercambio::LeeImportacion(rutina, qtemp, plat::DirPrograma(), SemanaActual(), imp, &error)) {
        Mensaje(error);
        return;
    }
    // A folder the import cannot write is said before any question is asked.
    if (const std::string m = intercambio::CompruebaEscrituraImportacion(imp); !m.empty()) {
        Mensaje(m + "\nNo se ha importado nada: los datos siguen como estaban.");
        return;
    }

    // The open data set is given up only once the import is in place, and
    // not at all while another program keeps a work table: they are held
    // until made afresh (the import's own swap holds what it replaces).
    std::optional<plat::ReservaTablas> trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    Escuela().EventosActivos = 0;
    w.CerrarVentanasHijas();
    Escuela().EventosActivos = 1;
    const DatosAbiertos anteriores;
    w.VaciaParaDatosNuevos();
    trabajo.reset();
    Escuela().MediasHoras = 0;
    w.PideParametrosGenerales();
    EstadoDatosNuevos(false);
    w.ActualizarTitulo();
    QLabel* estado = w.PanelDeEstado(0);
    estado->setText(plat::AQString(TraduceTexto("SImportando", "Importando")));
    estado->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The week the parameters now give shapes the hour rows and sessions.
    // Nothing is written unless all of it can be.
    const bool ok =
        intercambio::ReleeYAplicaImportacion(rutina, qtemp, plat::DirPrograma(), SemanaActual(), imp, &error);
    QApplication::restoreOverrideCursor();
    estado->clear();
    if (!ok) {
        anteriores.Vuelve(w);
        Mensaje(error + "\nNo se ha importado nada: los datos siguen como estaban.");
        return;
    }

    Escuela().ImpedirCambiarNombres = 1;
    BorraSolucion(1);
    EstadoDatosNuevos(true);
    w.AbrirMarcoDatos(1);
    Escuela().DatosModificados = 1;
    w.ActualizarTitulo();
    w.LayoutClick(QStringLiteral("SBLayout1"));
    if (QWidget* datos = w.VentanaDatos()) datos->setFocus();

    Escuela().PreguntarComprobaciones = 0;
    BorraSolucion(0);
    if (Numerar(Escuela()) && Apila(Escuela())) {
        Escuela().PreguntarComprobaciones = 1;
        w.AbrirMarcoSoluc();
    }
    Escuela().PreguntarComprobaciones = 1;
}

void MExportarClick(LadoPrincipal& w)
{
    std::string error;
    const std::filesystem::path qtemp = plat::CarpetaIntercambio();
    // An exchange folder that cannot be looked at is no missing one: the
    // export would write Export alone.
    const plat::Mirada mirada = plat::Mira(qtemp);
    const bool hayIntercambio = mirada.carpeta;
    bool ok = false;
    if (!mirada) {
        error = plat::TextoNoSeVe(qtemp, mirada.error);
    } else {
        // Both folders are written, or neither.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = hayIntercambio ? intercambio::Exporta(plat::DirPrograma(), qtemp, &error)
                            : intercambio::ExportaCarpeta(plat::DirPrograma(), &error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        Mensaje(error);
        return;
    }
    if (!hayIntercambio)
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia,
                             intercambio::TextoSinCarpetaIntercambio(qtemp) +
                                 ": los datos se han exportado a la carpeta Export, pero no las tablas de "
                                 "intercambio.");
    TFormAsistenteExportar asistente(&w.Ventana());
    TraduceFormulario(&asistente);
    asistente.exec();
}

} // namespace comandos
