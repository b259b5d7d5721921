/*
 * Turns the fields of a table into the columns of a printed list. PlanColumnas settles order,
 * title and width, the width as a count that is multiplied by the unit W only afterwards. For each
 * field it looks first in the list's print-only columns, then in the view the caller passes, and
 * falls back on the field itself. ColocaColumnas then lays the finished plan out from left to
 * right and reports what does not fit. The column sets are constant tables built on first use and
 * handed out by reference, so nothing here changes between calls.
 */
#include "printing/ColumnasListado.h"

#include "platform/Win1252.h"

#include "model/Idioma.h"

#include <algorithm>
#include <cctype>
#include <utility>

using namespace modelo;

namespace impresion {

namespace {

// The first column for the field, letter case ignored, or null when there is none. The pointer
// leads into `v` and is good only while that vector stands unchanged.
const ColumnaListado* Busca(const std::vector<ColumnaListado>& v, const std::string& campo)
{
    for (const ColumnaListado& c : v)
        if (plat::IgualesSinCaso(c.campo, campo)) return &c;
    return nullptr;
}

bool EsEntidad(ListaDatos l)
{
    return l == ListaDatos::Prof || l == ListaDatos::Grup || l == ListaDatos::Aulas;
}

// Fields whose caption is a fixed word (or two or three joined) of the
// language file.
std::string CaptionFija(const std::string& campo, bool& hay)
{
    struct Palabra
    {
        const char* clave;
        const char* defecto;
    };
    struct Fija
    {
        const char* campo;
        std::vector<Palabra> palabras;
    };
    // Only keys and default words are kept here; TraduceTexto is asked again on every call, so no
    // translated text is stored in the table.
    static const std::vector<Fija> fijas = {
        {"N", {{"SNum", "N\xBA"}}},
        {"ABREV", {{"SAbrev", "Abrev"}}},
        {"ABREV8", {{"SAbrevLarga", "Abrev.larga"}}},
        {"NOMBRE", {{"SNombre", "Nombre"}}},
        {"POND", {{"SPond", "Pond."}}},
        {"ASIG", {{"SAsig", "Asig."}}},
        {"GRUP", {{"SGrupo", "Grupo"}}},
        {"PROF", {{"SProf", "Prof."}}},
        {"AULA", {{"SAula", "Aula"}}},
        {"ACTIV", {{"SActiv", "Activ"}}},
        {"NALUM", {{"SAlum", "Alum"}}},
        {"NHORAS", {{"SHoras", "Horas"}}},
        {"SESI", {{"SSesiones", "Sesiones"}}},
        {"TIPO", {{"STipo", "Tipo"}}},
        {"NCON", {{"SConex", "Conex"}}},
        {"SESICON", {{"SSesiones", "Sesiones"}, {"SCon", "Con"}}},
        {"NCONFLEX", {{"SConex", "Conex"}, {"SFlex", "Flex"}}},
        {"NIVEL", {{"SNivel", "Nivel"}}},
        {"NIVELCON", {{"SNivel", "Nivel"}, {"SCon", "Con"}, {"SFlex", "Flex"}}},
        {"EDIFICIO", {{"SEdif", "Edif"}}},
        {"CURSO", {{"SCurso", "Curso"}}},
    };
    for (const Fija& f : fijas)
        if (plat::IgualesSinCaso(f.campo, campo)) {
            hay = true;
            std::string r;
            // Joined with nothing between them: with the default words SESICON becomes
            // "SesionesCon" and NIVELCON "NivelConFlex".
            for (const Palabra& p : f.palabras)
                r += TraduceTexto(p.clave, p.defecto);
            return r;
        }
    hay = false;
    return {};
}

// Whether the list leaves the field out. The field's own name is compared without regard to letter
// case, but CUAD1 and CUAD2 are compared exactly and against the visible name, so a view that
// gives such a field another title keeps it in the list.
bool Omitido(ListaDatos lista, const std::string& campo, const std::string& nombreVisible)
{
    static const std::vector<std::string> nomAsig = {"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID"};
    static const std::vector<std::string> asig = {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN"};
    auto en = [&](const std::vector<std::string>& v) {
        return std::any_of(v.begin(), v.end(),
                           [&](const std::string& s) { return plat::IgualesSinCaso(s, campo); });
    };
    switch (lista) {
    case ListaDatos::Incidencias:
        return plat::IgualesSinCaso(campo, "NASIG");
    case ListaDatos::NomAsig:
        return en(nomAsig);
    case ListaDatos::Asig:
        return en(asig);
    case ListaDatos::Prof:
    case ListaDatos::Grup:
    case ListaDatos::Aulas:
        return plat::IgualesSinCaso(campo, "ID") || nombreVisible == "CUAD1" || nombreVisible == "CUAD2";
    case ListaDatos::Errores:
    case ListaDatos::AsigProf:
        return false;
    }
    return false;
}

} // namespace

std::string TituloListaDatos(ListaDatos lista)
{
    switch (lista) {
    case ListaDatos::Incidencias:
        return TraduceTexto("SListaInciden", "Lista de incidencias");
    case ListaDatos::Errores:
        return TraduceTexto("SListaErrores", "Errores");
    case ListaDatos::NomAsig:
        return TraduceTexto("SListaNomAsig", "Lista de nombres de asignaturas");
    case ListaDatos::Asig:
        return TraduceTexto("SListaAsig", "Lista de asignaturas");
    case ListaDatos::Prof:
        return TraduceTexto("SListaProf", "Lista de profesores");
    case ListaDatos::Grup:
        return TraduceTexto("SListaGrup", "Lista de grupos");
    case ListaDatos::Aulas:
        return TraduceTexto("SListaAulas", "Lista de aulas");
    case ListaDatos::AsigProf:
        return TraduceTexto("SListaAsigProf", "Lista de asignaturas de profesores");
    }
    return {};
}

// The columns that take precedence over the view's in PlanColumnas. A list with none of its own
// gets the empty set, so the search there goes on to the view.
const std::vector<ColumnaListado>& ColumnasSoloImpresion(ListaDatos lista)
{
    // The 80 of PREF does not reach the page: PlanColumnas narrows the column to 30, knowing it by
    // the title "Preferencias". Another title here would bring the 80 back.
    static const std::vector<ColumnaListado> profes = {{"ABREV", 4, "Abrev."},
                                                       {"NOMBRE", 40, "Nombre"},
                                                       {"MAXHDIA", 10, "MaxHDia"},
                                                       {"MINHDIA", 10, "MinHDia"},
                                                       {"PREF", 80, "Preferencias"}};
    static const std::vector<ColumnaListado> grupos = {
        {"ABREV", 4, "Abrev"}, {"TURNO", 4, "Turno"},      {"NIVEL", 5, "Nivel"},       {"CURSO", 4, "Curso"},
        {"GRUPO", 4, "Grupo"}, {"MAXALUM", 10, "MaxAlum"}, {"PREF", 80, "Preferencias"}};
    static const std::vector<ColumnaListado> aulas = {{"ABREV", 4, "Abrev."},
                                                      {"NOMBRE", 40, "Nombre"},
                                                      {"MAXALUM", 10, "MaxAlum"},
                                                      {"PREF", 80, "Preferencias"}};
    static const std::vector<ColumnaListado> ninguna;
    switch (lista) {
    case ListaDatos::Prof:
        return profes;
    case ListaDatos::Grup:
        return grupos;
    case ListaDatos::Aulas:
        return aulas;
    default:
        return ninguna;
    }
}

// The order written here is the order printed, since the set fixes it. A width of 0 hides nothing,
// as PlanColumnas reads it as no width given; the six fields that have it stay out because Omitido
// names them for ListaDatos::Asig. The titles of the others give way to CaptionFija, which has a
// caption for each.
const CamposListado& CamposTablaAsig()
{
    static const CamposListado c{{{"N", 4, ""},
                                  {"ASIG", 6, "Asig."},
                                  {"GRUP", 6, "Grupo"},
                                  {"PROF", 6, "Prof."},
                                  {"AULA", 6, "Aula"},
                                  {"ACTIV", 4, "Activ."},
                                  {"EDIFICIO", 1, "Edif"},
                                  {"NALUM", 4,
                                   "N\xBA~"
                                   "Alum"},
                                  {"NHORAS", 3, "N\xBA~Hor"},
                                  {"SESI", 8, "Sesiones"},
                                  {"TIPO", 4, "Tipo~Hora"},
                                  {"NCON", 4,
                                   "N\xBA~"
                                   "Con"},
                                  {"SESICON", 8, "Sesiones~Con"},
                                  {"NCONFLEX", 3,
                                   "N\xBA~"
                                   "CFlex"},
                                  {"NIVELCON", 4, "Nivel~CFlex"},
                                  {"N2", 0, ""},
                                  {"ID", 0, ""},
                                  {"PREF", 0, ""},
                                  {"PROFN", 0, ""},
                                  {"GRUPN", 0, ""},
                                  {"AULAN", 0, ""}},
                                 true};
    return c;
}

const CamposListado& CamposIncidencias()
{
    static const CamposListado c{{{"TEXTO", 200, "Advertencias"}}, false};
    return c;
}

// Takes out the first tilde only and puts no space in its place: "Tipo~Hora" gives "TipoHora", and
// "a~b~c" gives "ab~c".
std::string SinPrimeraTilde(std::string texto)
{
    size_t p = texto.find('~');
    if (p != std::string::npos) texto.erase(p, 1);
    return texto;
}

// The width of a field for which no column gives one. Text takes the length the file declares; the
// other types named here take a fixed width whatever that length is.
int AnchoPorDefecto(const plat::CampoDbf& campo)
{
    switch (campo.tipo) {
    case plat::TipoCampo::Caracter:
        return campo.longitud;
    case plat::TipoCampo::EnteroCorto:
        return 6;
    case plat::TipoCampo::Entero:
        return 11;
    case plat::TipoCampo::Flotante:
        return 10;
    case plat::TipoCampo::Logico:
        return 5;
    case plat::TipoCampo::Fecha:
        return 10;
    case plat::TipoCampo::Memo:
        return 10;
    }
    return campo.longitud;
}

std::vector<ColumnaPlan> PlanColumnas(ListaDatos lista, const std::vector<plat::CampoDbf>& campos,
                                      const CamposListado& vista)
{
    // The order: the view's when it fixes one (the fields it does not name
    // follow in file order), else the file's.
    std::vector<const plat::CampoDbf*> orden;
    // A view should name each field once: this pass does not look for repeats, so a field named
    // twice would be printed twice.
    if (vista.fijaOrden)
        for (const ColumnaListado& c : vista.columnas)
            for (const plat::CampoDbf& f : campos)
                if (plat::IgualesSinCaso(f.nombre, c.campo)) orden.push_back(&f);
    // Compared by address, not by name, so two fields of the file with the same name both stay.
    for (const plat::CampoDbf& f : campos)
        if (std::find(orden.begin(), orden.end(), &f) == orden.end()) orden.push_back(&f);

    const std::vector<ColumnaListado>& soloImpresion = ColumnasSoloImpresion(lista);
    std::vector<ColumnaPlan> r;
    for (const plat::CampoDbf* f : orden) {
        // The column found is used whole: a print-only one without a title falls back on the
        // field's name, not on the view's title.
        const ColumnaListado* c = Busca(soloImpresion, f->nombre);
        if (!c) c = Busca(vista.columnas, f->nombre);
        std::string nombreVisible = c && !c->titulo.empty() ? c->titulo : f->nombre;
        if (Omitido(lista, f->nombre, nombreVisible)) continue;
        int ancho = c && c->ancho > 0 ? c->ancho : AnchoPorDefecto(*f);
        if (EsEntidad(lista) && nombreVisible == "Preferencias") ancho = 30;
        // After every other choice, so that no column is narrower than 3: EDIFICIO, 1 in the view
        // of subjects, comes out as 3.
        ancho = std::max(ancho, 3);
        bool fija = false;
        // Looked up last because Omitido and the "Preferencias" test above compare untranslated
        // words.
        std::string titulo = CaptionFija(f->nombre, fija);
        if (!fija) titulo = SinPrimeraTilde(nombreVisible);
        r.push_back({f->nombre, titulo, ancho});
    }
    return r;
}

// The minimum applies only to a column that has some width: with W 2 and a minimum of 10, a width
// of 4 gives 10 and not 8, while 0 stays 0.
double AnchoColumnaPlan(const ColumnaPlan& c, double W)
{
    const double ancho = c.ancho * W;
    return ancho > 0 ? std::max(ancho, c.anchoMinimo) : ancho;
}

// `anchoImprimible` is the position of the right edge, measured like `x0`, not the room left after
// it. With W 2, x0 10, an edge at 100, widths 30, 20 and 5 and no larger minimums, the first
// column stands at 10, 60 wide; the second at 70, cut from 40 to 30; the third is not placed, and
// `faltan` is set.
ColocacionColumnas ColocaColumnas(const std::vector<ColumnaPlan>& plan, double W, double anchoImprimible,
                                  double x0)
{
    ColocacionColumnas r;
    double x = x0;
    for (const ColumnaPlan& p : plan) {
        double ancho = AnchoColumnaPlan(p, W);
        if (x >= anchoImprimible) {
            r.faltan = true;
            break;
        }
        ColumnaColocada c{p, x, ancho, false};
        // A column that ends exactly at the edge is whole. A cut one sets `faltan` too, even when
        // it is the last of the plan.
        if (x + ancho > anchoImprimible) {
            c.ancho = anchoImprimible - x;
            c.cortada = true;
            r.faltan = true;
        }
        r.columnas.push_back(std::move(c));
        // By the full width, not the cut one: after a cut column `x` lies beyond the edge, and the
        // next turn ends the loop.
        x += ancho;
    }
    return r;
}

} // namespace impresion
