/*
 * Names, titles and columns of a solution's session lists and of its two teacher reports. Session
 * lists are found by name and share one set of columns. For a teacher report, InformeProfDeLista
 * picks the kind, CamposInformeProf gives titles and widths, and PlanInformeProf matches the
 * fields of the actual table against such a view to decide what prints and how wide. Availability
 * fields are named by a day letter and an hour, as in "L1", and both the building and the
 * filtering rely on that form.
 */
#include "printing/ListadosSolucion.h"

#include "platform/Win1252.h"

#include "model/Idioma.h"

#include <algorithm>
#include <cctype>

using namespace modelo;

namespace impresion {

namespace {

// Each row is translation key, built-in title and list name. BuscaListaSolucion hands out pointers
// into this array, which lasts as long as the program, so callers must not free them.
const ListaSolucionImpresa listas[] = {
    {"SSesSinColoc", "Sesiones sin colocar", "sincolocar"},
    {"SSesColocadas", "Sesiones colocadas", "colocadas"},
    {"SSesReasig", "Sesiones reasignadas", "libres"},
    {"SSesMarcadas", "Sesiones marcadas", "marcadas"},
    {"SSesFijadas", "Sesiones fijadas", "fijas"},
    {"SSesNoPref", "Sesiones que no cumplen preferencias", "nopref"},
    {"SSesNoProhib", "Sesiones que no cumplen prohibiciones", "noprohib"},
    {"SSesNoAlter", "Sesiones que no cumplen alternancia", "noalter"},
};

// The first match wins, letter case ignored. The pointer leads into `v` and holds only while that
// vector is unchanged.
const ColumnaListado* Busca(const std::vector<ColumnaListado>& v, const std::string& campo)
{
    for (const ColumnaListado& c : v)
        if (plat::IgualesSinCaso(c.campo, campo)) return &c;
    return nullptr;
}

// The hour of a day-and-hour field: the number its second and third
// characters form; 0 when they form none.
int HoraDeCampo(const std::string& nombre)
{
    int h = 0;
    // "L5" gives 5 and "L12" gives 12; "L123" also gives 12, as nothing past the third character
    // is read. "PROF" gives 0.
    for (size_t i = 1; i < std::min<size_t>(nombre.size(), 3); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(nombre[i]))) return i == 1 ? 0 : h;
        h = h * 10 + (nombre[i] - '0');
    }
    return h;
}

bool DiaEnUso(char dia, int numDias)
{
    static const char letras[] = "LMXJVSD";
    // The days in use are the first numDias letters: with 5, "V" (index 4) counts and "S" (index
    // 5) does not. Monday counts even when numDias is 0.
    for (int d = 0; d < 7; ++d)
        if (std::toupper(static_cast<unsigned char>(dia)) == letras[d]) return d < numDias || d == 0;
    return false;
}

} // namespace

// Null for an unknown name. That includes "infoprof" and "profdisp", which belong to
// InformeProfDeLista.
const ListaSolucionImpresa* BuscaListaSolucion(const std::string& nombre)
{
    for (const ListaSolucionImpresa& l : listas)
        if (nombre == l.nombre) return &l;
    return nullptr;
}

std::string TituloListaSolucion(const ListaSolucionImpresa& lista)
{
    return TraduceTexto(lista.clave, lista.defecto);
}

// Titles are kept in pieces so that each word is translated on its own while punctuation, without
// a key, stays as written: with the built-in texts the last one reads "Dia (Hora)". Only keys are
// stored here, so no translation is frozen in the static table.
const std::vector<ColumnaSolucion>& ColumnasListaSolucion()
{
    static const std::vector<ColumnaSolucion> c = {
        {"NUM", 0, {{"SNum", "N\xBA"}}, 0, 41},
        {"ASIG", 44, {{"SAsig", "Asig."}}, 45, 41},
        {"PROF", 92, {{"SProf", "Prof."}}, 93, 41},
        {"PROFR", 140, {{"SProf", "Prof."}, {nullptr, "~"}, {"SReasig", "Reasig"}}, 141, 41},
        {"GRUP", 188, {{"SGrup", "Grup."}}, 189, 41},
        {"GRUPR", 236, {{"SGrup", "Grup."}, {nullptr, "~"}, {"SReasig", "Reasig"}}, 237, 41},
        {"AULA", 284, {{"SAula", "Aula"}}, 285, 41},
        {"AULAR", 332, {{"SAula", "Aula"}, {nullptr, "~"}, {"SReasig", "Reasig"}}, 333, 41},
        {"SESION", 380, {{"SSesiones", "Sesiones"}}, 381, 41},
        {"TIPO", 428, {{"STipo", "Tipo"}}, 429, 41},
        {"CON", 476, {{"SConexion", "Conexi\xF3n"}}, 477, 41},
        {"CONFLEX", 524, {{"SCon", "Con"}, {"SFlex", "Flex"}}, 525, 41},
        {"NIVELCON", 572, {{"SNivel", "Nivel"}}, 573, 28},
        {"DIAHORA", 610, {{"SDia", "Dia"}, {nullptr, " ("}, {"SHora", "Hora"}, {nullptr, ")"}}, 609, 104},
    };
    return c;
}

// On false `informe` keeps its earlier value, so the result must be checked before it is used.
bool InformeProfDeLista(const std::string& lista, InformeProf& informe)
{
    if (lista == "infoprof") {
        informe = InformeProf::Horarios;
        return true;
    }
    if (lista == "profdisp") {
        informe = InformeProf::Disponibilidad;
        return true;
    }
    return false;
}

std::string TituloInformeProf(InformeProf informe)
{
    if (informe == InformeProf::Horarios)
        return TraduceTexto("SInfoProf", "Informe de horarios de profesores");
    return TraduceTexto("SProfDisp", "Disponibilidad de horas de profesores");
}

CamposListado CamposInformeProf(InformeProf informe)
{
    const std::string num = TraduceTexto("SNum", "N\xBA"), prof = TraduceTexto("SProf", "Prof."),
                      nombre = TraduceTexto("SNombre", "Nombre");
    if (informe == InformeProf::Disponibilidad) {
        CamposListado c{{{"NUM", 4, num}, {"PROF", 6, prof}, {"NOMPROF", 29, nombre}}, false};
        static const char letras[] = "LMXJVSD";
        // Seven days of 20 hours add 140 columns after the three fixed ones, whatever the
        // timetable's real size; PlanInformeProf drops those outside it.
        for (int d = 0; d < 7; ++d)
            for (int h = 1; h <= 20; ++h) {
                std::string n = letras[d] + std::to_string(h);
                // Thursday's columns are one character narrower.
                c.columnas.push_back({n, (h < 10 ? 2 : 3) - (letras[d] == 'J' ? 1 : 0), n});
            }
        return c;
    }
    return {{{"NUM", 5, num},
             {"PROF", 6, prof},
             {"NOMPROF", 40, nombre},
             {"PUESTAS", 8, TraduceTexto("SPuestas", "Puestas")},
             {"SINPONER", 9, TraduceTexto("SSinPoner", "Sin poner")},
             {"HUECOS", 8, TraduceTexto("SHuecos", "Huecos")},
             {"PERMANEN", 13, TraduceTexto("SPermanencia", "Permanencia")},
             {"HDISPEXT", 10, TraduceTexto("SHDispExt", "H.Disp.Exteriores")},
             {"MAXMIN", 14, TraduceTexto("SMinSesProf", "Cumple Max/Min.Ses.Prof")}},
            false};
}

// The order of `campos` is the printed order; `vista` only supplies titles and widths. The first
// three fields are taken to be the teacher's number, abbreviation and name: they skip the
// day-and-hour filter and keep their own widths, so the table must begin with them.
std::vector<ColumnaPlan> PlanInformeProf(InformeProf informe, const std::vector<plat::CampoDbf>& campos,
                                         const CamposListado& vista, int numDias, int numHoras)
{
    std::vector<ColumnaPlan> r;
    for (size_t i = 0; i < campos.size(); ++i) {
        const plat::CampoDbf& f = campos[i];
        const ColumnaListado* c = Busca(vista.columnas, f.nombre);
        // A field the view lacks, or gives no title, goes by its own name.
        const std::string nombreVisible = c && !c->titulo.empty() ? c->titulo : f.nombre;
        if (informe == InformeProf::Disponibilidad && i >= 3) {
            // The filter reads the visible title, not the field's name, so a view's titles must
            // keep the letter-and-hour form or their columns vanish. With 5 days and 10 hours,
            // "S3" drops out by its day and "L12" by its hour.
            const int hora = HoraDeCampo(nombreVisible);
            if (nombreVisible.empty() || hora < 1 || hora > numHoras || !DiaEnUso(nombreVisible[0], numDias))
                continue;
        }
        int ancho = c && c->ancho > 0 ? c->ancho : AnchoPorDefecto(f);
        // From the fourth field on, the view's width gives way to a fixed one for the report.
        if (i >= 3) ancho = informe == InformeProf::Horarios ? 7 : 2;
        // The cap comes last and in practice affects the first three: a name column of 40 or 29
        // prints at 20.
        ancho = std::min(ancho, 20);
        std::string titulo = plat::IgualesSinCaso(f.nombre, "NOMPROF") ? TraduceTexto("SNombre", "Nombre")
                                                                       : SinPrimeraTilde(nombreVisible);
        r.push_back({f.nombre, std::move(titulo), ancho});
    }
    return r;
}

} // namespace impresion
