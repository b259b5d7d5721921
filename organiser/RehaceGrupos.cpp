/*
 * Rebuilds `grupos` in three stages: the courses are read into a map, the distinct groups are
 * collected from `tipgrup` with a pointer to their course, and the rows are then written to a
 * replacement table. All reading of the two source tables is finished before the replacement
 * starts.
 */
#include "organiser/RehaceGrupos.h"

#include "organiser/Sustitucion.h"
#include "platform/tablas/Tabla.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace organizador {

void RehaceGrupos(std::string_view baseDatos)
{
    const std::string bd(baseDatos);
    struct Curso
    {
        std::string abrev, turno, nivel, curso;
    };
    std::map<std::string, Curso> cursos; // by TNC; the first row of a TNC counts
    {
        plat::Tabla t(bd, "cursos");
        t.Abre();
        t.FijaIndice("TNC");
        // emplace leaves an existing key alone, which is what makes the first row of a TNC count.
        for (t.Primero(); !t.Eof(); t.Siguiente())
            cursos.emplace(t("TNC").ComoTexto(), Curso{t("ABREV").ComoTexto(), t("TURNO").ComoTexto(),
                                                       t("NIVEL").ComoTexto(), t("CURSO").ComoTexto()});
    }

    struct Grupo
    {
        // Points into the map `cursos`, whose elements do not move; the map must outlive `grupos`
        // and lose no entry.
        const Curso* curso;
        std::string grupo, tnc, tncg;
    };
    std::vector<Grupo> grupos;
    {
        std::set<std::string> vistos;
        plat::Tabla t(bd, "tipgrup");
        t.Abre();
        // The order of this index becomes the order of the groups and so decides their number N.
        t.FijaIndice("TNCG");
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const std::string tncg = t("TNCG").ComoTexto();
            if (vistos.count(tncg)) continue;
            auto c = cursos.find(t("TNC").ComoTexto());
            if (c == cursos.end()) continue;
            // Marked as seen only once its course is found, so a row without a course does not
            // block a later row with the same TNCG.
            vistos.insert(tncg);
            grupos.push_back({&c->second, t("GRUPO").ComoTexto(), t("TNC").ComoTexto(), tncg});
        }
    }

    // The groups are written into a new table that then takes the old one's
    // place: a failure or a kill halfway leaves the groups as they were.
    SustituyeTablas(bd, {"grupos"}, [&](const std::string& raiz, const std::string& nueva) {
        plat::Tabla t(bd, nueva);
        // The field layout is taken from the present `grupos` table, which must therefore exist
        // and be readable.
        for (const plat::CampoDbf& c : plat::CamposDeTabla(bd, raiz))
            t.DefCampos().push_back(plat::DefinicionDe(c));
        t.CreaTabla();
        t.Abre();
        int n = 0;
        for (const Grupo& g : grupos) {
            t.Anade();
            t("N").FijaEntero(++n);
            t("ABREV").FijaTexto(g.curso->abrev + g.grupo);
            t("TURNO").FijaTexto(g.curso->turno);
            t("NIVEL").FijaTexto(g.curso->nivel);
            t("CURSO").FijaTexto(g.curso->curso);
            t("GRUPO").FijaTexto(g.grupo);
            t("TNC").FijaTexto(g.tnc);
            t("TNCG").FijaTexto(g.tncg);
            t.Publica();
        }
    });
}

} // namespace organizador
