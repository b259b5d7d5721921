/*
 * Edits the subjects of the working course through three tables on the same `asigcur`, each
 * filtered to one TIPO and shown in its own grid. Opening first derives the rows from the course's
 * data, then opens the three views, then fits the group-limit columns to the course's group count.
 * New rows in the three views draw their N from the shared counter UltimoN. A change of CUENTA or
 * NASALUM in the optional view is noted while the row is edited and spread after it is written.
 * Closing writes the defaults with the group count read at the last activation that found the
 * course.
 */
#include "organiser/ui/AsigCurForm.h"

#include "organiser/ui/ControlaForm.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

// Set from the derivation on opening and raised before use: if that returns 12, the next row added
// in any of the three grids gets 13 and the one after it 14.
int UltimoN = 0;
// Overwritten only when the course's row is found, so the value may belong to an earlier course;
// hayCurso_ tells whether it can be used.
int NumGruposCurso = 0;

using organizador::kComun;
using organizador::kNoUsada;
using organizador::kOptativa;

namespace {

// The title bar goes into the layout first, so what is added to it later sits underneath.
QWidget* Seccion(QWidget* padre, const char* panel, const QString& titulo)
{
    auto* w = new QWidget(padre);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* barra = new QLabel(titulo, w);
    barra->setObjectName(QString::fromLatin1(panel));
    barra->setAlignment(Qt::AlignCenter);
    barra->setAutoFillBackground(true);
    barra->setStyleSheet(QStringLiteral("QLabel { background: rgb(181, 211, 221); font-weight: bold; }"));
    l->addWidget(barra);
    return w;
}

// Course and kind together: either condition alone would mix in other courses' subjects or the
// rows of the other two grids.
plat::Filtro FiltroTipo(const std::string& tnc, int tipo)
{
    plat::Filtro f("TNC", tnc);
    f.Y("TIPO", std::to_string(tipo));
    return f;
}

} // namespace

const std::vector<std::string>& TAsigCurForm::CamposSinLimites()
{
    // Built at the first call and kept, so the reference returned stays valid for the rest of the
    // run.
    static const std::vector<std::string> campos = {"N",       "TNC",      "ASIG", "HORAS",   "CUENTA",
                                                    "MOSTRAR", "CONTADOR", "NDIV", "MAXALUM", "NPROF",
                                                    "BLOPT",   "NASALUM",  "TIPO"};
    return campos;
}

TAsigCurForm::TAsigCurForm(TControlaForm* a)
    : TFormEditor(a, "AsigCurForm", QStringLiteral("Asignaturas por curso"), QSize(1000, 500)),
      TAsigCurOpt(NuevaTabla("asigcur")), TAsigCurCom(NuevaTabla("asigcur")),
      TAsigCurNoUs(NuevaTabla("asigcur"))
{
    const std::string tnc = Estado().TncActual;
    setWindowTitle(QStringLiteral("Asignaturas de [") +
                   plat::AQString(plat::RutaMostrable(Estado().CarpetaActual)) + QStringLiteral("] ") +
                   plat::AQString(tnc));

    // Left: the optional subjects; right: common above, not used below.
    auto* split = new QSplitter(Qt::Horizontal, Izquierda);
    Izquierda->layout()->addWidget(split);
    QWidget* opt = Seccion(split, "Panel1", QStringLiteral("Asignaturas optativas"));
    SplitVert = new QSplitter(Qt::Vertical, split);
    SplitVert->setObjectName(QStringLiteral("SplitVert"));
    QWidget* com = Seccion(SplitVert, "Panel3", QStringLiteral("Asig. comunes"));
    QWidget* nous = Seccion(SplitVert, "Panel4", QStringLiteral("Asig. no usadas"));
    // Both are already children of the splitter; adding them explicitly settles that the optional
    // subjects stand on the left.
    split->addWidget(opt);
    split->addWidget(SplitVert);
    // Weighted four to one because the optional grid has nine columns plus the group limits, and
    // the other two grids have two each.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);

    std::vector<plat::ColumnaRejilla> columnas = {
        {"N", 3, "N\xBA", true, true},
        {"ASIG", 7, "Asig"},
        {"HORAS", 6, "Horas"},
        {"CUENTA", 11, "Tener en~ cuenta al~ calcular tipos "},
        {"NDIV", 8, "Num. de~divisiones"},
        {"MAXALUM", 8, "Max. alum.~por div."},
        {"NPROF", 8, "Num. de~profes."},
        {"BLOPT", 8, "Bloque~optativas"},
        {"NASALUM", 8, "Asig. cada~alumno"},
    };
    // The common heading below names NMAXAL30 as its last column, so kMaxGruposCurso and that name
    // must change together.
    for (int g = 1; g <= organizador::kMaxGruposCurso; ++g) {
        const std::string n = std::to_string(g);
        columnas.push_back({"NMAXAL" + n, 3, "G" + n});
    }
    DBGridAsigCurOpt = CreaRejilla(opt, "DBGridAsigCurOpt", TAsigCurOpt, std::move(columnas), {}, false);
    Casillas(DBGridAsigCurOpt, {"CUENTA"});
    DBGridAsigCurOpt->FijaTituloComun("NMAXAL1", "NMAXAL30", QStringLiteral("Número máximo de alumnos"));
    const std::vector<plat::ColumnaRejilla> dos = {{"ASIG", 7, "Asig"}, {"HORAS", 6, "Horas"}};
    DBGridAsigCurCom = CreaRejilla(com, "DBGridAsigCurCom", TAsigCurCom, dos, CamposSinLimites(), false);
    DBGridAsigCurNoUs = CreaRejilla(nous, "DBGridAsigCurNoUs", TAsigCurNoUs, dos, CamposSinLimites(), false);
    Explicacion = NotaInferior(
        Izquierda, "Panel2", 93,
        QStringLiteral("Asignaturas del curso con el que estamos trabajando.\n"
                       "En la segunda columna aparecen las horas semanales de cada una.\n"
                       "En la tercera se marcan las asig. que se usan en el cálculo de los TIPOS. Las no "
                       "marcadas, se muestran en los SUBTIPOS.\n"
                       "Si se va usar la organización automática, deben llenarse las columnas restantes\n"
                       "Continue pulsando \"Anterior\", \"Siguiente\" o \"Ir a ...\"."));

    // Each view stamps its own kind on a new row. With another TIPO the row would fall outside the
    // filter of the grid it was typed in.
    TAsigCurOpt.AlNuevoRegistro = [this](plat::Tabla& t) { NuevoRegistro(t, kOptativa); };
    TAsigCurCom.AlNuevoRegistro = [this](plat::Tabla& t) { NuevoRegistro(t, kComun); };
    TAsigCurNoUs.AlNuevoRegistro = [this](plat::Tabla& t) { NuevoRegistro(t, kNoUsada); };
    // A block's CUENTA and NASALUM spread once the changed row is written.
    TAsigCurOpt.AlCambiarDatos = [this](plat::Tabla& t, plat::Campo* c) {
        // Ignored: a notice without a field, the changes the spreading itself makes, and those
        // that arrive while the table is only being browsed.
        if (!c || propagando_ || t.Estado() == plat::EstadoTabla::Navegando) return;
        if (c->Nombre() == "CUENTA" || c->Nombre() == "NASALUM") pendiente_ = c->Nombre();
    };
    TAsigCurOpt.DespuesDePublicar = [this](plat::Tabla& t) {
        if (pendiente_.empty() || propagando_) return;
        // The name is taken and cleared before spreading, so a later write of an unrelated row
        // does not spread it again. A moved-from string has no guaranteed content, hence the
        // explicit clear.
        const std::string campo = std::move(pendiente_);
        pendiente_.clear();
        propagando_ = true;
        // Lowers the flag even when PropagaBloque throws; left raised, it would make both hooks
        // ignore every later change in this window.
        struct Fin
        {
            bool& b;
            ~Fin() { b = false; }
        } fin{propagando_};
        organizador::PropagaBloque(t, campo);
    };

    Protegido([&] {
        // Must come before the views open, so that they read the derived rows and UltimoN is ready
        // for the first new one.
        UltimoN = organizador::DerivaAsignaturasCurso(organizador::kBaseDatos, tnc);
        const std::pair<plat::Tabla*, int> vistas[] = {
            {&TAsigCurOpt, kOptativa}, {&TAsigCurCom, kComun}, {&TAsigCurNoUs, kNoUsada}};
        for (auto [t, tipo] : vistas) {
            t->Abre();
            t->FijaFiltro(FiltroTipo(tnc, tipo));
            t->FijaFiltrada(true);
            // Optional subjects are listed by number, the other two kinds by subject code.
            t->FijaIndice(tipo == kOptativa ? "N" : "ASIG");
            t->Primero();
        }
    });
    for (plat::RejillaTabla* r : {DBGridAsigCurOpt, DBGridAsigCurCom, DBGridAsigCurNoUs})
        r->Modelo()->Recarga();
    // Called directly so that the columns are fitted without waiting for the first activation.
    FormActivate();
}

void TAsigCurForm::NuevoRegistro(plat::Tabla& t, int tipo)
{
    t("TNC").FijaTexto(Estado().TncActual);
    t("N").FijaEntero(++UltimoN);
    t("TIPO").FijaEntero(tipo);
    t("MOSTRAR").FijaLogico(true);
}

void TAsigCurForm::FormActivate()
{
    int ngrup = 0;
    // Cleared before reading, so a read that fails counts as no course. Columns and NumGruposCurso
    // then stay as they were.
    hayCurso_ = false;
    Protegido(
        [&] { hayCurso_ = organizador::GruposDeCurso(organizador::kBaseDatos, Estado().TncActual, ngrup); });
    if (!hayCurso_) return;
    NumGruposCurso = ngrup;
    const int visibles = organizador::ColumnasGrupoVisibles(ngrup);
    plat::ModeloTabla* m = DBGridAsigCurOpt->Modelo();
    // A column is touched only when its state has to change. With four to be visible and six
    // showing, 5 and 6 are hidden and 1 to 4 are left alone; with two showing, 3 and 4 are brought
    // back.
    for (int g = 1; g <= organizador::kMaxGruposCurso; ++g)
        if (m->ColumnaDeCampo("NMAXAL" + std::to_string(g)) >= 0 ? g > visibles : g <= visibles)
            m->FijaVisible("NMAXAL" + std::to_string(g), g <= visibles);
}

bool TAsigCurForm::event(QEvent* e)
{
    // The group count is read again at each activation, so a change made in another window is
    // picked up on return.
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return TFormEditor::event(e);
}

void TAsigCurForm::FormClose()
{
    // Without a row for the course there is no group count of its own to write.
    if (hayCurso_) organizador::DefectosAlCerrar(organizador::kBaseDatos, Estado().TncActual, NumGruposCurso);
    // The hooks hold `this`; once they are dropped, nothing the tables do later calls back into a
    // closed window.
    for (plat::Tabla* t : {&TAsigCurOpt, &TAsigCurCom, &TAsigCurNoUs})
        t->AlNuevoRegistro = nullptr;
    TAsigCurOpt.AlCambiarDatos = nullptr;
    TAsigCurOpt.DespuesDePublicar = nullptr;
}
