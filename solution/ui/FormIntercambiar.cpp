/*
 * Builds a two-page dialog that gathers what to swap and leaves the swap itself to the caller. The
 * result of exec says which page was confirmed: 1 for days and hours, 6 for teachers, 2 for either
 * cancel button. The caller then reads DiasHoras and Texto while the dialog still exists. One
 * table, Lookups, describes the nine search combos, and its order is shared by the layout, the
 * initial texts, Texto and TraduceListas.
 */
#include "solution/ui/FormIntercambiar.h"

#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/TextoItem.h"
#include "platform/qt/TextoQt.h"
#include "solution/EdicionCeldas.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/ControlesDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

using namespace entrada;
using namespace modelo;
using solucion::TIntercambioDiaHora;

namespace {

struct Lookup
{
    const char* nombre;
    // A pointer to member lets this constant table name the lists without needing a live TDataMod.
    plat::Tabla TDataMod::*tabla;
    int clase; // 0 subject, 1 group, 2 teacher, 3 room
};

// The position is the index into textos_ and the argument of Texto: 0 to 2 are the filters of the
// first page, 3 to 5 side 1 and 6 to 8 side 2 of the second. Reordering the rows changes what
// callers read.
const Lookup Lookups[9] = {
    {"wwDBLookupComboProf", &TDataMod::TablaProfList, 2},
    {"wwDBLookupComboGrupo", &TDataMod::TablaGrupList, 1},
    {"wwDBLookupComboAula", &TDataMod::TablaAulaList, 3},
    {"wwDBLookupComboAsig1", &TDataMod::TablaNomAsgList, 0},
    {"wwDBLookupComboGrupo1", &TDataMod::TablaGrupList, 1},
    {"wwDBLookupComboProf1", &TDataMod::TablaProfList, 2},
    {"wwDBLookupComboAsig2", &TDataMod::TablaNomAsgList, 0},
    {"wwDBLookupComboGrupo2", &TDataMod::TablaGrupList, 1},
    {"wwDBLookupComboProf2", &TDataMod::TablaProfList, 2},
};

// Indexed by Lookup::clase; each row holds the language key and the caption passed along with it.
const char* const Claves[4][2] = {{"SListaNomAsig", "Lista de nombres de asignaturas"},
                                  {"SListaGrup", "Lista de grupos"},
                                  {"SListaProf", "Lista de profesores"},
                                  {"SListaAulas", "Lista de aulas"}};

QSpinBox* Numero(const char* nombre, int maximo, QWidget* padre)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(0, maximo);
    return s;
}

} // namespace

TFormIntercambiar::TFormIntercambiar(TTipoEntidades tipo, int entidad, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormIntercambiar"));
    setWindowTitle(QStringLiteral("Intercambiar"));
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(paginas_);

    for (int i = 0; i < 9; ++i) {
        const Lookup& l = Lookups[i];
        // Groups are listed by NIVEL, the other classes by NOMBRE. The combos start as children of
        // the dialog and move to their page when its layout takes them.
        textos_[i] = ComboBusquedaDialogo(l.nombre, l.tabla, {{l.clase == 1 ? "NIVEL" : "NOMBRE", 30}},
                                          Claves[l.clase][0], Claves[l.clase][1], this);
    }

    // Days and hours.
    auto* dh = new QWidget;
    dh->setObjectName(QStringLiteral("TabDiasHoras"));
    // The literal is split after \xED because a hex escape takes every hex digit that follows:
    // unsplit, the "a" of "as" would become part of the character code.
    paginas_->addTab(dh, plat::AQString("D\xED"
                                        "as y horas"));
    auto* g = new QGridLayout(dh);
    // Keeps the spin boxes usable whatever the school holds: 0 days gives a maximum of 1, and 12
    // gives 9.
    const int dias = std::clamp(Escuela().NumDias, 1, 9);
    edDia1_ = Numero("EdDia1", dias, dh);
    edHora1_ = Numero("EdHora1", 20, dh);
    edDia2_ = Numero("EdDia2", dias, dh);
    edHora2_ = Numero("EdHora2", 20, dh);
    g->addWidget(EtiquetaDialogo("LDia1",
                                 "D\xED"
                                 "a:",
                                 dh),
                 0, 0);
    g->addWidget(edDia1_, 0, 1);
    g->addWidget(EtiquetaDialogo("LHora1", "Hora:", dh), 0, 2);
    g->addWidget(edHora1_, 0, 3);
    g->addWidget(EtiquetaDialogo("LCon1", "con", dh), 0, 4);
    g->addWidget(EtiquetaDialogo("LDia2",
                                 "D\xED"
                                 "a:",
                                 dh),
                 0, 5);
    g->addWidget(edDia2_, 0, 6);
    g->addWidget(EtiquetaDialogo("LHora2", "Hora:", dh), 0, 7);
    g->addWidget(edHora2_, 0, 8);
    g->addWidget(EtiquetaDialogo("LNota",
                                 "Poner 0 en d\xED"
                                 "as o en horas para que el cambio afecte a toda la banda",
                                 dh),
                 1, 0, 1, 9);
    g->addWidget(EtiquetaDialogo("LPara", "para:", dh), 2, 0);
    const char* para[3][2] = {{"LProf", "Prof:"}, {"LGrupo", "Grupo:"}, {"LAula", "Aula:"}};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(EtiquetaDialogo(para[i][0], para[i][1], dh), 3 + i, 0);
        g->addWidget(textos_[i], 3 + i, 1, 1, 3);
    }
    auto boton = [this](QWidget* pagina, QBoxLayout* l, const char* nombre, const char* texto, int r) {
        auto* b = new QPushButton(plat::AQString(texto), pagina);
        b->setObjectName(QString::fromLatin1(nombre));
        l->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, r] { done(r); });
    };
    auto* b1 = new QHBoxLayout;
    b1->addStretch();
    boton(dh, b1, "BitBtnOK", "&OK", 1);
    boton(dh, b1, "BitBtnCancelar", "&Cancelar", 2);
    g->addLayout(b1, 6, 0, 1, 9);

    // Teachers.
    auto* pr = new QWidget;
    pr->setObjectName(QStringLiteral("TabProfesores"));
    paginas_->addTab(pr, QStringLiteral("Profesores"));
    auto* gp = new QGridLayout(pr);
    // Side 0 fills rows 0 to 2, row 3 holds "con", and side 1 fills rows 4 to 6. The combo index
    // follows the same step: side 1, k = 2 gives 3 + 3 + 2 = 8, the teacher of side 2.
    for (int lado = 0; lado < 2; ++lado) {
        const int f = lado * 4;
        const char* et[3][2] = {{"LAsig", "Asignatura:"}, {"LGrupoP", "Grupo:"}, {"LDeProf", "de profesor:"}};
        for (int k = 0; k < 3; ++k) {
            gp->addWidget(EtiquetaDialogo(et[k][0], et[k][1], pr), f + k, 0);
            gp->addWidget(textos_[3 + 3 * lado + k], f + k, 1);
        }
        if (lado == 0) gp->addWidget(EtiquetaDialogo("LCon", "con", pr), 3, 0);
    }
    auto* b2 = new QHBoxLayout;
    b2->addStretch();
    boton(pr, b2, "BitBtnOK2", "&OK", 6);
    boton(pr, b2, "BitBtnCancelar2", "&Cancelar", 2);
    gp->addLayout(b2, 8, 0, 1, 2);

    for (auto* c : textos_)
        c->setEditText(QString());
    for (int i = 0; i < 3; ++i)
        textos_[i]->setEditText(QStringLiteral("*"));
    const TEntidad* arr = ArrayEntidades(tipo);
    // Picks the filter that matches the kind of entity: 0 teacher, 1 group, and 2 room for any
    // other kind. With no array or an index out of range, that filter keeps its "*".
    const int filtro = tipo == TTipoEntidades::Profes ? 0 : tipo == TTipoEntidades::Grupos ? 1 : 2;
    // ABREV may fill its whole array with no terminating zero, so the length is bounded by the
    // array's size.
    if (arr && IndiceValido(entidad, NumEntidades(tipo)))
        textos_[filtro]->setEditText(plat::AQString(
            std::string(arr[entidad].ABREV, strnlen(arr[entidad].ABREV, sizeof arr[entidad].ABREV))));
    // Connected last, so adding the pages above does not trigger it.
    connect(paginas_, &QTabWidget::currentChanged, this, [this] { TraduceListas(); });
}

TIntercambioDiaHora TFormIntercambiar::DiasHoras() const
{
    // The boxes count from 1 and the result from 0: day 3 becomes 2, and the 0 that stands for the
    // whole band becomes -1.
    return {edDia1_->value() - 1, edHora1_->value() - 1, edDia2_->value() - 1, edHora2_->value() - 1};
}

std::string TFormIntercambiar::Texto(int i) const
{
    if (i < 0 || i >= 9) return {};
    // Trimmed on both sides of the cut, since the cut can leave a trailing space: "ABC DE" becomes
    // "ABC " and then "ABC". An index outside 0 to 8 gives an empty string.
    return plat::DeQString(textos_[i]->Texto().trimmed().left(4).trimmed());
}

void TFormIntercambiar::TraduceListas()
{
    for (int i = 0; i < 9; ++i) {
        const int c = Lookups[i].clase;
        textos_[i]->FijaTituloLista(plat::AQString(TraduceTexto(Claves[c][0], Claves[c][1])));
    }
}
