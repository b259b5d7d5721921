/*
 * Reads the students of one course into plain records and holds the rules for printing them.
 * AlumnosListado narrows by group in the by-group report alone and never by subject or division,
 * so FilaListada has to be applied to the records of either report.
 */
#include "organiser/Listados.h"

#include "platform/ComparaTexto.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <tuple>

namespace organizador {

// A division without a subject is left out of the title, just as FilaListada ignores it then.
std::string TituloListado(const std::string& tnc, const OpcionesListado& o)
{
    std::string t = "Listado de alumnos de ";
    t += tnc;
    if (!o.GrupoListado.empty()) t += " del grupo " + o.GrupoListado;
    if (!o.AsignaturaListado.empty()) t += " con la asignatura " + o.AsignaturaListado;
    if (!o.AsignaturaListado.empty() && !o.DivisionListado.empty()) t += " divisi\xF3n " + o.DivisionListado;
    return t;
}

// An empty ASIG1 followed by MAT gives ", MAT". The cut counts bytes and may fall in the middle of
// a subject.
std::string AsignaturasListado(const AlumnoListado& a, bool mostrar)
{
    if (!mostrar) return {};
    std::string s = a.Asig[0];
    for (size_t i = 1; i < a.Asig.size(); ++i)
        if (!a.Asig[i].empty()) {
            s += ", ";
            s += a.Asig[i];
        }
    if (s.size() > kLongitudAsignaturas) s.resize(kLongitudAsignaturas);
    return s;
}

bool FilaListada(const AlumnoListado& a, const OpcionesListado& o)
{
    if (!o.GrupoListado.empty() && a.Grupo != o.GrupoListado) return false;
    if (o.AsignaturaListado.empty()) return true;
    // Subject and division must match in the same slot: MAT in slot 2 is tested against the
    // division of slot 2, not against that of another subject.
    for (size_t i = 0; i < a.Asig.size(); ++i)
        if (a.Asig[i] == o.AsignaturaListado && (o.DivisionListado.empty() || a.Div[i] == o.DivisionListado))
            return true;
    return false;
}

std::vector<AlumnoListado> AlumnosListado(const std::string& baseDatos, const std::string& tnc,
                                          const OpcionesListado& o, bool porGrupos)
{
    plat::Tabla t(baseDatos, "alum");
    t.Abre();
    plat::Filtro f("TNC", tnc);
    if (porGrupos && !o.GrupoListado.empty()) f.Y("GRUPO", o.GrupoListado);
    t.FijaFiltro(f);
    t.FijaFiltrada(true);
    // The single list takes its order from this index; the by-group list is sorted below instead.
    if (!porGrupos) t.FijaIndice("NOMBRE");
    std::vector<AlumnoListado> v;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        AlumnoListado a;
        a.N = t("N").ComoEntero();
        a.Exped = t("EXPED").ComoTexto();
        a.Nombre = t("NOMBRE").ComoTexto();
        a.Grupo = t("GRUPO").ComoTexto();
        a.Tnc = t("TNC").ComoTexto();
        a.Opcion = t("OPCION").ComoTexto();
        a.Repite = t("REPITE").ComoLogico();
        a.Anular = t("ANULAR").ComoLogico();
        for (size_t i = 0; i < 20; ++i) {
            // Slot 0 of the arrays holds field ASIG1 and slot 19 holds ASIG20.
            a.Asig[i] = t("ASIG" + std::to_string(i + 1)).ComoTexto();
            a.Div[i] = t("DIV" + std::to_string(i + 1)).ComoTexto();
        }
        v.push_back(std::move(a));
    }
    if (porGrupos)
        // As the NOMBRE index lists them in one list: "Ángela" before "Begoña".
        std::stable_sort(v.begin(), v.end(), [](const AlumnoListado& x, const AlumnoListado& y) {
            // A difference decides at once and a zero falls through to the next key. Students
            // equal in all three keep the order in which the table gave them.
            if (const int c = plat::ComparaTexto(x.Tnc, y.Tnc)) return c < 0;
            if (const int c = plat::ComparaTexto(x.Grupo, y.Grupo)) return c < 0;
            return plat::ComparaTexto(x.Nombre, y.Nombre) < 0;
        });
    return v;
}

} // namespace organizador
