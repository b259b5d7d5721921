/*
 * Builds the windows that edit the organiser's lists of subjects, teachers, groups, rooms and
 * courses on one shared frame. The frame owns the tables and models, and a window's constructor
 * registers a table, puts a grid over it, opens it under Protegido and reloads the model. From
 * then on a grid that takes the focus tells the wizard which table, fields and grid are active.
 * Closing runs the window's FormClose first and closes the tables after it, because FormClose may
 * still write through them. The destructor repeats the closing for a window freed without a close
 * event.
 */
#include "organiser/ui/Editores.h"

#include "organiser/Avisos.h"
#include "organiser/RehaceGrupos.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DialogosRejilla.h"
#include "organiser/ui/Fondo.h"
#include "platform/Win1252.h"
#include "platform/qt/DelegadosTabla.h"
#include "platform/qt/TextoQt.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

using organizador::kBaseDatos;
using plat::ColumnaRejilla;

namespace {

const QColor kCeldas(255, 255, 164);
// The same colour is written out as rgb(181, 211, 221) in the header style sheet of CreaRejilla,
// so the two must change together.
const QColor kTitulos(181, 211, 221);
const QColor kAlternas(255, 255, 193);

QString Carpeta(const organizador::EstadoOrganizador& e)
{
    return plat::AQString(plat::RutaMostrable(e.CarpetaActual));
}

} // namespace

// ---- the frame ---------------------------------------------------------------

TFormEditor::TFormEditor(TControlaForm* asistente, const char* nombre, const QString& titulo, QSize tamano)
    : TFormPaso(asistente), asistente_(asistente)
{
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    resize(tamano);
    ColocaBajoBarra(this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    SplitNomAsg = new QSplitter(Qt::Horizontal, this);
    SplitNomAsg->setObjectName(QStringLiteral("SplitNomAsg"));
    capa->addWidget(SplitNomAsg);
    Izquierda = new QWidget(SplitNomAsg);
    auto* l = new QVBoxLayout(Izquierda);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* derecha = new QWidget(SplitNomAsg);
    FondoDeColor(*derecha, kTitulos);
    SplitNomAsg->addWidget(Izquierda);
    SplitNomAsg->addWidget(derecha);
    SplitNomAsg->setStretchFactor(0, 1);
    // All but 8 pixels go to the left pane: a window 587 wide starts with 579 and 8. The stretch
    // factor above gives the left pane the extra width when the window grows.
    SplitNomAsg->setSizes({tamano.width() - 8, 8});
}

// The grids are child widgets, which Qt frees only after this body and the members are gone.
// Without the detaching they would still point at freed models. The models go before the tables
// they were built on. FormClose is not called from here, as the derived part of the window no
// longer exists.
TFormEditor::~TFormEditor()
{
    // The grids let go of their models before the models and tables go.
    for (plat::RejillaTabla* r : rejillas_)
        r->FijaModelo(nullptr);
    modelos_.clear();
    // closeEvent has closed them when the window closed; a window freed
    // without closing says what its tables could not write.
    for (auto& t : tablas_)
        plat::CierraTablaDiciendo(*t, organizador::kAtencion);
}

organizador::EstadoOrganizador& TFormEditor::Estado()
{
    return asistente_->Estado();
}

// The table is held by pointer, so the reference returned stays valid when later calls make the
// vector grow. Callers and the focus handler of CreaRejilla keep such references for the life of
// the window.
plat::Tabla& TFormEditor::NuevaTabla(const char* nombre)
{
    tablas_.push_back(std::make_unique<plat::Tabla>(kBaseDatos, nombre));
    return *tablas_.back();
}

// Makes the model over `t` and the grid over the model; `t` may still be closed, and then the
// caller reloads the model once it has opened it. `t` must outlive the grid, as the tables of
// NuevaTabla do. The grid lands below whatever the layout of `padre` already holds, so the order
// of the calls is the order on screen.
plat::RejillaTabla* TFormEditor::CreaRejilla(QWidget* padre, const char* nombre, plat::Tabla& t,
                                             std::vector<ColumnaRejilla> columnas,
                                             std::vector<std::string> campos, bool filasAlternas)
{
    modelos_.push_back(std::make_unique<plat::ModeloTabla>(t, std::move(columnas)));
    auto* r = new plat::RejillaTabla(padre);
    r->setObjectName(QString::fromLatin1(nombre));
    QPalette p = r->palette();
    p.setColor(QPalette::Base, kCeldas);
    p.setColor(QPalette::AlternateBase, kAlternas);
    r->setPalette(p);
    r->setAlternatingRowColors(filasAlternas);
    r->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(181, 211, 221); border: 1px solid gray; }"));
    r->FijaModelo(modelos_.back().get());
    r->FijaOrdenPorTitulo(true);
    r->FijaPrimeraColumnaFija(true);
    r->FijaEnterSiguiente(true);
    r->FijaBorrarConTecla(true);
    asistente_->PonMenuLineas(*r);
    // `campos` is copied into the handler because the argument is gone by the time the focus
    // arrives; `t` is held by reference.
    connect(r, &plat::RejillaTabla::recibeFoco, this, [this, &t, campos, r] {
        asistente_->FijaTablaActiva(&t, this, campos);
        asistente_->FijaRejillaActiva(r);
    });
    if (padre->layout()) padre->layout()->addWidget(r);
    rejillas_.push_back(r);
    return r;
}

// Shows the given fields as check boxes that stand for "T" and "F". A field without a column in
// the grid is skipped. The grid is the parent of each delegate and frees it.
void TFormEditor::Casillas(plat::RejillaTabla* r, std::initializer_list<const char*> campos)
{
    for (const char* c : campos) {
        const int columna = r->Modelo()->ColumnaDeCampo(c);
        if (columna >= 0)
            r->setItemDelegateForColumn(
                columna, new plat::DelegadoCasilla(QStringLiteral("T"), QStringLiteral("F"), r));
    }
}

void TFormEditor::closeEvent(QCloseEvent* e)
{
    // A window can receive more than one close event; the flag lets FormClose and the closing of
    // the tables run just once.
    if (!cerrada_) {
        cerrada_ = true;
        Protegido([this] { FormClose(); });
        // A row that cannot be written is said and dropped here, not
        // tried and said again when the window is freed.
        for (auto& t : tablas_)
            plat::CierraTablaDiciendo(*t, organizador::kAtencion);
    }
    e->accept();
}

// Adds a panel of fixed height with an explanatory text below what `padre` already holds, and
// returns the text, which the panel owns. The margins of 4 leave the text 8 less than the panel:
// 114 for a panel of 122.
QTextEdit* NotaInferior(QWidget* padre, const char* panel, int alto, const QString& texto)
{
    auto* p = new PanelDegradado(padre);
    p->setObjectName(QString::fromLatin1(panel));
    p->setFixedHeight(alto);
    QTextEdit* t = TextoExplicativo(p, QRect(4, 4, 700, alto - 8), texto);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(t);
    if (padre->layout()) padre->layout()->addWidget(p);
    return t;
}

// ---- the four plain editors ------------------------------------------------

TEditorSimple::TEditorSimple(TControlaForm* asistente, const Definicion& d)
    : TFormEditor(asistente, d.form, plat::AQString(d.titulo), d.tamano)
{
    tabla_ = &NuevaTabla(d.tabla);
    rejilla_ = CreaRejilla(Izquierda, d.rejilla, *tabla_, d.columnas);
    rejilla_->Modelo()->FijaSoloLectura(!d.editable);
    // The number is read from the state when the row is created, not now. The handler holds this
    // window, so FormClose takes it away again.
    if (d.editable) tabla_->AlNuevoRegistro = [this](plat::Tabla& t) { t("N").FijaEntero(Estado().NActual); };
    Protegido([&] {
        // The groups are rebuilt before the table is opened here, so the grid shows the result.
        // The other lists are opened first, since RenumeraPor works on the open table.
        if (d.rehaceGrupos) {
            organizador::RehaceGrupos();
            tabla_->Abre();
            tabla_->FijaIndice("N");
            tabla_->Primero();
        } else {
            tabla_->Abre();
            organizador::RenumeraPor(*tabla_, "ABREV");
        }
    });
    // The model was attached while the table was still closed, so it has to read the rows now.
    rejilla_->Modelo()->Recarga();
}

void TEditorSimple::FormClose()
{
    tabla_->AlNuevoRegistro = nullptr;
}

namespace {

ColumnaRejilla Col(const char* campo, int ancho, const char* titulo, bool soloLectura = false)
{
    return {campo, ancho, titulo, true, soloLectura};
}

} // namespace

TNomAsgForm::TNomAsgForm(TControlaForm* a)
    : TEditorSimple(a, {"NomAsgForm",
                        "Nombres de asignaturas",
                        QSize(500, 501),
                        "NomAsg",
                        "DBGridNomAsg",
                        {Col("N", 3, "N\xBA"), Col("ABREV", 5, "Abrev."), Col("ABREV8", 10, "Abrev. larga"),
                         Col("NOMBRE", 39, "Nombre")},
                        true,
                        false})
{
}

TProfesForm::TProfesForm(TControlaForm* a)
    : TEditorSimple(a, {"ProfesForm",
                        "Profesores",
                        QSize(617, 345),
                        "prof",
                        "DBGridProfes",
                        {Col("N", 3, "N\xBA"), Col("ABREV", 5, "Abrev."), Col("NOMBRE", 39, "Nombre"),
                         Col("DEPART", 32, "DEPART")},
                        true,
                        false})
{
}

// Unlike the other plain lists, this one is read-only and is rebuilt each time the window is
// created.
TGrupForm::TGrupForm(TControlaForm* a)
    : TEditorSimple(a, {"GrupForm",
                        "Grupos",
                        QSize(400, 480),
                        "grupos",
                        "DBGridGrupos",
                        {Col("N", 3, "N\xBA"), Col("ABREV", 5, "Abrev"), Col("TURNO", 5, "Turno"),
                         Col("NIVEL", 5, "Nivel"), Col("CURSO", 5, "Curso"), Col("GRUPO", 4, "Grupo")},
                        false,
                        true})
{
}

TAulasForm::TAulasForm(TControlaForm* a)
    : TEditorSimple(a, {"AulasForm",
                        "Aulas",
                        QSize(400, 480),
                        "aulas",
                        "DBGridNomAsg",
                        {Col("N", 3, "N\xBA"), Col("ABREV", 4, "Abrev"), Col("NOMBRE", 39, "Nombre"),
                         Col("EDIFICIO", 6, "Edificio")},
                        true,
                        false})
{
}

// ---- courses -----------------------------------------------------------------

TCursosForm::TCursosForm(TControlaForm* a)
    : TFormEditor(a, "CursosForm", QStringLiteral("Cursos"), QSize(587, 429)), TCursos(NuevaTabla("cursos"))
{
    std::vector<ColumnaRejilla> columnas = {
        Col("N", 3, "N\xBA", true),
        Col("ABREV", 7, "Abrev."),
        Col("TURNO", 5, "Turno"),
        Col("NIVEL", 7, "Nivel"),
        Col("CURSO", 6, "Curso"),
        Col("NGRUP", 6, "Num. de~grupos"),
        Col("MAXALUM", 10, "Max. Alum~por grupo"),
    };
    // One narrow column per possible group: NMAXAL1 under "G1", NMAXAL2 under "G2" and so on. The
    // common title below names its last column literally, so it has to follow any change of
    // kMaxGruposCurso.
    for (int g = 1; g <= organizador::kMaxGruposCurso; ++g) {
        const std::string n = std::to_string(g);
        columnas.push_back({"NMAXAL" + n, 3, "G" + n, true, false});
    }
    DBGridCursos = CreaRejilla(Izquierda, "DBGridCursos", TCursos, std::move(columnas));
    DBGridCursos->FijaTituloComun("NMAXAL1", "NMAXAL30",
                                  QStringLiteral("Número máximo de alumnos en cada grupo"));
    Explicacion =
        NotaInferior(Izquierda, "Panel1", 122,
                     QStringLiteral("Seleccione el curso en el que quiere organizar los grupos.\n"
                                    "Si alguna de la abreviaturas está repetida, debe cambiarla.\n\n"
                                    "En esta pantalla y en todas las listas análogas, dispone de \n"
                                    "un menú contextual que permite borrar e insertar líneas.\n\n"
                                    "Continue pulsando \"Anterior\", \"Siguiente\" o \"Ir a ...\"."));
    // The rules are made before the table opens because AbreCursos needs both. They refer to the
    // table and are released before it closes.
    reglas_ = std::make_unique<organizador::ReglasCursos>(TCursos, Estado());
    Protegido([this] { organizador::AbreCursos(TCursos, *reglas_); });
    DBGridCursos->Modelo()->Recarga();
    Titulo(Estado().TncActual);
    // Connected after the loading, so that the title starts with the working course and follows
    // the cursor only from then on. The checks keep TNC from being read when there is no current
    // row.
    connect(DBGridCursos->Modelo(), &plat::ModeloTabla::filaActualCambiada, this, [this](int fila) {
        if (fila >= 0 && TCursos.Activa() && !TCursos.Vacia()) Titulo(TCursos("TNC").ComoTexto());
    });
}

TCursosForm::~TCursosForm() = default;

void TCursosForm::Titulo(const std::string& tnc)
{
    setWindowTitle(QStringLiteral("Cursos [") + Carpeta(Estado()) + QStringLiteral("] ") +
                   plat::AQString(tnc));
}

// Coming back to the window puts the working course of the state in the title again, even if the
// cursor is on another row; the next change of row replaces it.
bool TCursosForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Titulo(Estado().TncActual);
    return TFormEditor::event(e);
}

void TCursosForm::FormClose()
{
    // A row started and left blank is dropped, and so is a value the rules
    // refuse: the working course is the row under the cursor as written.
    if (TCursos.Activa() && TCursos.Estado() != plat::EstadoTabla::Navegando) {
        // An untouched row is cancelled without trying to write it; a changed one is cancelled
        // only if Protegido returns false for the writing. Either way no edit is pending when the
        // working course is chosen below.
        if (!TCursos.Modificado() || !Protegido([this] { TCursos.Publica(); })) TCursos.Cancela();
    }
    organizador::EligeCursoActual(TCursos, Estado());
    reglas_.reset();
}
