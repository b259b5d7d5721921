/*
 * Runs a three-page dialog that picks two data files, lets the user set where each one starts in
 * the combined day, and merges them. pagina_ holds the current page and MostrarPagina does the
 * work of entering it: page 2 reads both headers, and page 3 performs the merge and closes the
 * dialog. The paths chosen on page 1 and the start hours from page 2 are kept in members until the
 * merge takes them. Cierra stores the outcome in Tag, which EjecutaAsistenteFundir returns once
 * the dialog has ended.
 */
#include "shell/ui/AsistenteFundir.h"

#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/Fusion.h"
#include "shell/ui/Asistentes.h"
#include "shell/ui/Traduccion.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

using namespace entorno;
using namespace modelo;

namespace {

// `dato` marks a label whose text the code fills in at run time, such as a file name or an hour,
// as opposed to a fixed caption.
QLabel* Rotulo(QWidget* padre, const char* nombre, const char* texto, bool dato = false)
{
    auto* l = new QLabel(plat::AQString(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    if (dato) l->setProperty(plat::PropiedadDato, true);
    return l;
}

QLabel* Titulo(QWidget* padre, const char* nombre, const char* texto)
{
    QLabel* l = Rotulo(padre, nombre, texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAsistenteFundirHorarios"));
    setWindowTitle(QStringLiteral("Asistente para combinar horarios"));
    setProperty("HelpContext", 10004);
    setFixedSize(507, 244);
    // The default chooser, which AlElegirArchivo can replace. An empty string stands for a
    // cancelled choice, and BHorario1Click relies on that.
    EligeArchivo = [this](const std::string& carpeta) {
        QFileDialog d(this, plat::AQString("Seleccionar archivo"), QString::fromStdString(carpeta),
                      plat::AQString("Archivos Tarvel (*.dat *.DAT)"));
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(QStringLiteral("dat"));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::string();
        return d.selectedFiles().first().toStdString();
    };

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);

    // Page 1: the two files.
    Draw3D1 = PanelAsistente(this, "Draw3D1");
    auto* l1 = new QVBoxLayout(Draw3D1);
    l1->setContentsMargins(14, 10, 14, 8);
    l1->addWidget(Titulo(Draw3D1, "Label1", "Seleccione los horarios que quiere combinar"));
    QLabel* nota =
        Rotulo(Draw3D1, "Label2",
               "Los horarios deben haber sido confeccionados con Velmora V6 o versiones posteriores. "
               "Si han sido realizados con alguna versi\xF3n anterior,  pueden ser cargados y "
               "salvados de  nuevo con esta vesi\xF3n.");
    nota->setWordWrap(true);
    l1->addWidget(nota);
    auto* r1 = new QGridLayout;
    BHorario1 = BotonAsistente(Draw3D1, "BHorario1", "&Horario &1");
    BHorario2 = BotonAsistente(Draw3D1, "BHorario2", "&Horario &2");
    for (QPushButton* b : {BHorario1, BHorario2})
        b->setFixedWidth(90);
    LHorario11 = Rotulo(Draw3D1, "LHorario11", "", true);
    LHorario12 = Rotulo(Draw3D1, "LHorario12", "", true);
    for (QLabel* l : {LHorario11, LHorario12}) {
        l->setMinimumWidth(360);
        // File names are shown literally, even if they contain something that looks like markup.
        l->setTextFormat(Qt::PlainText);
    }
    r1->addWidget(BHorario1, 0, 0);
    r1->addWidget(LHorario11, 0, 1);
    r1->addWidget(BHorario2, 1, 0);
    r1->addWidget(LHorario12, 1, 1);
    r1->setColumnStretch(1, 1);
    l1->addLayout(r1);
    l1->addStretch(1);

    // Page 2: hours and start hours.
    Draw3D2 = PanelAsistente(this, "Draw3D2");
    auto* l2 = new QVBoxLayout(Draw3D2);
    l2->setContentsMargins(14, 8, 14, 6);
    l2->setSpacing(4);
    QLabel* n1 =
        Rotulo(Draw3D2, "Label3",
               "Compruebe o modifique las horas de comienzo. Tenga en cuenta que se perder\xE1n  las "
               "horas por encima de la n\xBA 20.");
    QLabel* n2 =
        Rotulo(Draw3D2, "Label4",
               "Si coinciden conexiones en los dos horarios, se cambiar\xE1n los n\xFAmeros de las del "
               "segundo .");
    for (QLabel* l : {n1, n2}) {
        l->setWordWrap(true);
        l2->addWidget(l);
    }
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    g->addWidget(Titulo(Draw3D2, "Label5", "Horario"), 0, 0);
    g->addWidget(Titulo(Draw3D2, "Label6", "Horas"), 0, 1);
    g->addWidget(Titulo(Draw3D2, "Label7", "Comienzo"), 0, 2);
    LHorario21 = Rotulo(Draw3D2, "LHorario21", "", true);
    LHorario22 = Rotulo(Draw3D2, "LHorario22", "", true);
    LnHoras1 = Rotulo(Draw3D2, "LnHoras1", "", true);
    LnHoras2 = Rotulo(Draw3D2, "LnHoras2", "", true);
    EdCom1 = new QLineEdit(Draw3D2);
    EdCom1->setObjectName(QStringLiteral("EdCom1"));
    EdCom2 = new QLineEdit(Draw3D2);
    EdCom2->setObjectName(QStringLiteral("EdCom2"));
    for (QLineEdit* e : {EdCom1, EdCom2}) {
        e->setFixedWidth(50);
        e->setMaxLength(6);
    }
    g->addWidget(LHorario21, 1, 0);
    g->addWidget(LnHoras1, 1, 1);
    g->addWidget(EdCom1, 1, 2);
    g->addWidget(LHorario22, 2, 0);
    g->addWidget(LnHoras2, 2, 1);
    g->addWidget(EdCom2, 2, 2);
    g->addWidget(Titulo(Draw3D2, "Label8", "Horario combinado"), 3, 0);
    auto* comb = new QHBoxLayout;
    comb->setSpacing(6);
    comb->addWidget(Rotulo(Draw3D2, "Label9", "Comienzo"));
    LComHor = Rotulo(Draw3D2, "LComHor", "", true);
    comb->addWidget(LComHor);
    comb->addSpacing(18);
    comb->addWidget(Rotulo(Draw3D2, "Label10", "Final"));
    LFinHor = Rotulo(Draw3D2, "LFinHor", "", true);
    comb->addWidget(LFinHor);
    comb->addStretch(1);
    // Spans columns 1 to 3, so the start and end of the combined day are not squeezed into the
    // narrow column of hours.
    g->addLayout(comb, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    l2->addLayout(g);
    l2->addStretch(1);

    // Page 3: the merge itself.
    Draw3D3 = PanelAsistente(this, "Draw3D3");
    auto* l3 = new QVBoxLayout(Draw3D3);
    QLabel* trabajando = Titulo(Draw3D3, "Label11", "Combinando horarios");
    trabajando->setAlignment(Qt::AlignCenter);
    l3->addWidget(trabajando);

    BotonesAsistente b;
    // BarraAsistente hands its buttons back through `b`. The members below have no value until
    // they are copied from it.
    Draw3Dbajo = BarraAsistente(this, "Asistente para combinar horarios", b);
    LTitulo = b.LTitulo;
    BAnterior = b.BAnterior;
    BSiguiente = b.BSiguiente;
    BAyuda = b.BAyuda;
    BAyuda->setProperty("HelpContext", 10004);
    BCerrar = b.BCerrar;

    // The three pages share one layout. A hidden widget takes no room in it, so the page on show
    // fills the space above the button bar.
    for (QWidget* p : {Draw3D1, Draw3D2, Draw3D3})
        caja->addWidget(p, 1);
    caja->addWidget(Draw3Dbajo);

    ConectaPaso(BAnterior, this, [this] { BAnteriorClick(); });
    ConectaPaso(BSiguiente, this, [this] { BSiguienteClick(); });
    ConectaPaso(BCerrar, this, [this] { BCerrarClick(); });
    connect(BHorario1, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario1); });
    connect(BHorario2, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario2); });
    // textEdited fires for the user's typing but not for setText, so the values written by
    // MostrarPagina and EdComChange do not come back here.
    connect(EdCom1, &QLineEdit::textEdited, this, [this] { EdComChange(); });
    connect(EdCom2, &QLineEdit::textEdited, this, [this] { EdComChange(); });

    pagina_ = 1;
    // Has to come last: it ends in ActualizaBotones, which uses the buttons made above.
    MostrarPagina();
}

// On page 3 both buttons are off, because the merge is running and the dialog closes after it.
void TFormAsistenteFundirHorarios::ActualizaBotones()
{
    BAnterior->setEnabled(pagina_ > 1 && pagina_ < 3);
    // The next page needs both files.
    BSiguiente->setEnabled(pagina_ == 2 || (pagina_ == 1 && !Ruta1.empty() && !Ruta2.empty()));
}

// Tag is set before done() ends the dialog, so Resultado() is ready when exec() returns. It starts
// at 0, so leaving with Escape also counts as no merge.
void TFormAsistenteFundirHorarios::Cierra(int tag)
{
    Tag = tag;
    done(tag ? QDialog::Accepted : QDialog::Rejected);
}

// Enters the page in pagina_. Page 2 reads the headers afresh each time, so start hours edited
// earlier are lost after going back to page 1 and forward again. Page 3 does not wait for the
// user.
void TFormAsistenteFundirHorarios::MostrarPagina()
{
    for (QWidget* p : {Draw3D1, Draw3D2, Draw3D3})
        p->hide();
    if (pagina_ == 1) {
        Draw3D1->show();
    } else if (pagina_ == 2) {
        LHorario21->setText(plat::AQString(plat::RutaMostrable(std::filesystem::path(Ruta1).filename())));
        LHorario22->setText(plat::AQString(plat::RutaMostrable(std::filesystem::path(Ruta2).filename())));
        // Cleared first, so no values from an earlier visit to this page survive a failed check.
        Comienzo2 = Comienzo1 = Horas2 = Horas1 = 0;
        const int bien1 = CompruebaCabecera(Ruta1);
        if (bien1) {
            // CompruebaCabecera returns the hours through HorasLeidas, which the check of the
            // second file overwrites, so they are copied at once.
            Horas1 = HorasLeidas;
            Comienzo1 = 1;
        }
        const int bien2 = CompruebaCabecera(Ruta2);
        if (bien2) {
            Horas2 = HorasLeidas;
            // By default the second timetable follows the first: with 6 hours in the first, it
            // starts at hour 7.
            Comienzo2 = Horas1 + 1;
        }
        // Tested after both checks, so the user gets a message for each bad file. One bad file is
        // enough to end the wizard with result 0.
        if (!bien1 || !bien2) {
            Cierra(0);
            return;
        }
        LnHoras1->setText(QString::number(Horas1));
        LnHoras2->setText(QString::number(Horas2));
        EdCom1->setText(QString::number(Comienzo1));
        EdCom2->setText(QString::number(Comienzo2));
        MuestraDiaCombinado();
        Draw3D2->show();
    } else {
        Draw3D3->show();
        ActualizaBotones();
        // Paints the page immediately. The merge below holds up the event loop, so an ordinary
        // update would not appear until it had finished.
        repaint();
        const int ok = fusion::FundeArchivos(Ruta1, Comienzo1, Ruta2, Comienzo2);
        // The result of the merge becomes the dialog's result; on 0 the dialog closes as rejected.
        Cierra(ok);
        return;
    }
    ActualizaBotones();
}

// Recomputes the combined day from the current starts and lengths. It needs Horas1 and Horas2, so
// it is called once page 2 has read both headers.
void TFormAsistenteFundirHorarios::MuestraDiaCombinado()
{
    const fusion::DiaCombinado d = fusion::CalculaDiaCombinado(Comienzo1, Horas1, Comienzo2, Horas2);
    ComienzoCombinado = d.comienzo;
    FinCombinado = d.fin;
    LComHor->setText(QString::number(ComienzoCombinado));
    LFinHor->setText(QString::number(FinCombinado));
}

// Fails in two ways, each with its own message: the file is missing or unreadable, or its content
// is refused by the header check in fusion. HorasLeidas changes only on success.
int TFormAsistenteFundirHorarios::CompruebaCabecera(const std::string& ruta)
{
    std::string datos;
    if (ruta.empty() || !plat::ExisteArchivo(ruta) || !plat::LeeArchivo(ruta, datos)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             TraduceTexto("SImposibleAbrir", "Imposible abrir archivo.") + " (" +
                                 plat::RutaMostrable(ruta) + ")");
        return 0;
    }
    int horas = 0;
    const datos_detalle::Error e = fusion::CompruebaCabecera(datos, horas);
    if (e.fallo != datos_detalle::Fallo::Ninguno) {
        datos_detalle::InformaFallo(e);
        return 0;
    }
    HorasLeidas = horas;
    return 1;
}

// Handles both fields whichever one was edited. ComienzoEditado gets the typed text and the
// previous start and returns the start to keep; when it sets `reponer`, the field is rewritten
// with that number.
void TFormAsistenteFundirHorarios::EdComChange()
{
    int* comienzos[2] = {&Comienzo1, &Comienzo2};
    QLineEdit* eds[2] = {EdCom1, EdCom2};
    for (int i = 0; i < 2; ++i) {
        bool reponer = false;
        *comienzos[i] = fusion::ComienzoEditado(eds[i]->text().toStdString(), *comienzos[i], reponer);
        if (reponer) eds[i]->setText(QString::number(*comienzos[i]));
    }
    // While the first start is not positive, the labels go on showing the last day computed.
    if (Comienzo1 > 0) MuestraDiaCombinado();
}

// Serves both file buttons; `emisor` tells which path and label to fill.
void TFormAsistenteFundirHorarios::BHorario1Click(QPushButton* emisor)
{
    const std::string elegido = EligeArchivo ? EligeArchivo(Carpeta) : std::string();
    // A cancelled choice keeps the file picked before.
    if (elegido.empty()) return;
    if (emisor == BHorario1) {
        Ruta1 = elegido;
        LHorario11->setText(plat::AQString(plat::RutaMostrable(elegido)));
    } else if (emisor == BHorario2) {
        Ruta2 = elegido;
        LHorario12->setText(plat::AQString(plat::RutaMostrable(elegido)));
    }
    // Siguiente becomes available here once the second of the two paths is set.
    ActualizaBotones();
}

void TFormAsistenteFundirHorarios::BAnteriorClick()
{
    // There is no way back from page 3, nor anything before page 1.
    if (pagina_ <= 1 || pagina_ >= 3) return;
    --pagina_;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BSiguienteClick()
{
    if (pagina_ >= 3) return;
    // Repeats the condition of ActualizaBotones, since this method is public and can be called
    // without the button.
    if (pagina_ == 1 && (Ruta1.empty() || Ruta2.empty())) return;
    ++pagina_;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BCerrarClick()
{
    Cierra(0);
}

// ---- run from the main window ----

int EjecutaAsistenteFundir(QWidget* owner, const std::string& carpeta, const EjecutaDialogo& ejecuta)
{
    TFormAsistenteFundirHorarios f(owner);
    f.FijaCarpeta(carpeta);
    // Translated after construction, when all the captions exist, and before the dialog is shown.
    TraduceFormulario(&f);
    // A caller's `ejecuta` takes the place of exec(), so the wizard can be driven without its own
    // modal loop.
    if (ejecuta)
        ejecuta(f);
    else
        f.exec();
    // Read from Tag and not from the return code of exec(), so the answer is the same whichever
    // way the dialog was run.
    return f.Resultado();
}
