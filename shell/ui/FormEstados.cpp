#include "shell/ui/FormEstados.h"

#include "dataentry/Esquema.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/Estados.h"
#include "shell/ui/Asistentes.h"
#include "shell/ui/PreguntaSalvar.h"
#include "shell/ui/RutasDatos.h"
#include "shell/ui/Traduccion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

using namespace entorno;
using namespace modelo;

namespace {

// The data file the states belong to: the current one, always as a .DAT (the
// letters of its name and extension kept as they are on disk).
std::string RutaDatosEstados()
{
    std::string unidad, carpeta, nombre, extension;
    PartesRuta(RutaArchivoDatos, unidad, carpeta, nombre, extension);
    if (!plat::IgualesSinCaso(extension, ".DAT")) extension = ".DAT";
    return unidad + carpeta + nombre + extension;
}

bool HayArchivoDatos()
{
    return Escuela().HayDatos && !NombreArchivoDatos.empty() && !RutaArchivoDatos.empty();
}

} // namespace

TFormEstados::TFormEstados(QWidget* owner, VentanaPrincipal ventana)
    : QDialog(owner), ventana_(std::move(ventana))
{
    setObjectName(QStringLiteral("FormEstados"));
    setWindowTitle(QStringLiteral("Estados anteriores"));
    setProperty("HelpContext", 1014);
    setFixedSize(358, 348);

    auto* marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    Panel = PanelAsistente(this, "Panel1");
    marco->addWidget(Panel);

    auto* columna = new QVBoxLayout(Panel);
    LFechayhora = new QLabel(QStringLiteral("Fecha y hora de los archivos conservados"), Panel);
    LFechayhora->setObjectName(QStringLiteral("LFechayhora"));
    ListBoxEstados = new QListWidget(Panel);
    ListBoxEstados->setObjectName(QStringLiteral("ListBoxEstados"));
    // Two columns: the lines flow down the first column, then the second.
    ListBoxEstados->setFlow(QListView::TopToBottom);
    ListBoxEstados->setWrapping(true);
    ListBoxEstados->setResizeMode(QListView::Adjust);
    ListBoxEstados->setUniformItemSizes(true);
    ListBoxEstados->setSelectionMode(QAbstractItemView::SingleSelection);
    LFechayhora->setBuddy(ListBoxEstados);
    columna->addWidget(LFechayhora);
    columna->addWidget(ListBoxEstados, 1);

    BRecuperar = new QPushButton(QStringLiteral("Recuperar"), Panel);
    BRecuperar->setObjectName(QStringLiteral("BRecuperar"));
    BRecuperar->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), Panel);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BBorrar = new QPushButton(QStringLiteral("Borrar"), Panel);
    BBorrar->setObjectName(QStringLiteral("BBorrar"));
    BBorrartodos = new QPushButton(QStringLiteral("Borrar todos"), Panel);
    BBorrartodos->setObjectName(QStringLiteral("BBorrartodos"));
    auto* fila = new QHBoxLayout;
    for (QPushButton* b : {BRecuperar, BCancelar, BBorrar, BBorrartodos})
        fila->addWidget(b);
    columna->addLayout(fila);

    // Recuperar closes the dialog after its work, whatever the outcome.
    connect(BRecuperar, &QPushButton::clicked, this, [this] {
        // Run inside the dialog's own loop: what it throws is said here.
        plat::EjecutaOrden([this] { BRecuperarClick(); }, IdiomaActual().TituloAtencion);
        accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(BBorrartodos, &QPushButton::clicked, this, [this] { BBorrartodosClick(); });

    FormCreate();
}

void TFormEstados::FormCreate()
{
    ListBoxEstados->clear();
    if (!HayArchivoDatos()) return;
    // A folder that cannot be read is said so, never shown as one without states.
    plat::EjecutaOrden(
        [this] {
            for (const EstadoGuardado& e : EstadosDe(RutaDatosEstados()))
                ListBoxEstados->addItem(plat::AQString(LineaEstado(e)));
        },
        IdiomaActual().TituloAtencion);
}

int TFormEstados::NumeroSeleccionado() const
{
    const QList<QListWidgetItem*> sel = ListBoxEstados->selectedItems();
    if (sel.isEmpty()) return -1;
    const QString t = sel.first()->text();
    bool ok = false;
    const int n = t.left(2).toInt(&ok);
    return ok ? n : -1;
}

int TFormEstados::BRecuperarClick()
{
    const int n = NumeroSeleccionado();
    if (n < 0 || !HayArchivoDatos()) return 0;
    if (!comandos::SigueAntesDeSustituir(ventana_.CambiosSinSalvar, ventana_.SalvarArchivoDatos)) return 0;
    // A work table another program keeps stops it before anything changes;
    // held until the restored data set's frames have written them.
    const plat::ReservaTablas trabajo =
        entrada::ReservaTablasTrabajo(plat::DirPrograma(), plat::CarpetaIntercambio());
    // The frames show the data set that is about to be replaced.
    Escuela().EventosActivos = 0;
    if (ventana_.CerrarVentanasHijas) ventana_.CerrarVentanasHijas();
    Escuela().EventosActivos = 1;

    const std::string rutaDatos = RutaDatosEstados();
    // A state deleted meanwhile (by hand, or by another copy of the program):
    // nothing more to do; the open data set stays in the model.
    const std::filesystem::path pedido(RutaEstado(rutaDatos, n));
    if (!plat::ExisteArchivo(plat::BuscaEnCarpeta(pedido.parent_path(), pedido.filename().string())))
        return 0;

    if (!RecuperarEstado(rutaDatos, n)) {
        // The reader refused the file and kept the open data set: its windows
        // come back.
        if (Escuela().HayDatos && ventana_.AbrirMarcoDatos) ventana_.AbrirMarcoDatos(0);
        if (Escuela().HayDatos && Escuela().HaySolucion && ventana_.AbrirMarcoSoluc)
            ventana_.AbrirMarcoSoluc();
        return 0;
    }
    // The restored data set is the data file again: a later save writes the .DAT.
    RutaArchivoDatos = rutaDatos;
    if (ventana_.ActualizarTitulo) ventana_.ActualizarTitulo();
    Escuela().HaySolucion = 1;
    if (ventana_.AbrirMarcoDatos) ventana_.AbrirMarcoDatos(0);
    if (ventana_.AbrirMarcoSoluc) ventana_.AbrirMarcoSoluc();
    return 1;
}

void TFormEstados::BBorrarClick()
{
    const int n = NumeroSeleccionado();
    if (n < 0) return;
    // A state whose file stays (it could not be removed) stays listed, and
    // the message names it.
    if (plat::EjecutaOrden([this, n] { BorraEstados(n); }, IdiomaActual().TituloAtencion))
        delete ListBoxEstados->takeItem(ListBoxEstados->row(ListBoxEstados->selectedItems().first()));
}

void TFormEstados::BBorrartodosClick()
{
    // What could not be removed is said, and listed again as it is on disk.
    if (plat::EjecutaOrden([this] { BorraEstados(-1); }, IdiomaActual().TituloAtencion))
        ListBoxEstados->clear();
    else
        FormCreate();
}

void TFormEstados::BorraEstados(int n)
{
    if (!HayArchivoDatos()) return;
    ::BorraEstados(RutaDatosEstados(), n);
}

namespace comandos {

int MSalvarestadoactualClick()
{
    // Without a data file there is no folder and no name to number states by.
    if (!HayArchivoDatos()) return 0;
    return SalvarEstadoActual(RutaDatosEstados());
}

void MRecuperarEstadosAnterioresClick(const VentanaPrincipal& v, const EjecutaEstados& ejecuta)
{
    TFormEstados dialogo(v.Dueno, v);
    TraduceFormulario(&dialogo);
    if (ejecuta)
        ejecuta(dialogo);
    else
        dialogo.exec();
}

} // namespace comandos
