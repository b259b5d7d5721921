/*
 * Derives the rows of `conex` from the placed types in `tipgrup`. RehaceConex fills a new table by
 * calling AnadeConexDeTipo for each row, and that function writes one row per subject slot in use,
 * naming subject and division through AsigDiv.
 */
#include "organiser/RehaceConex.h"

#include "organiser/Sustitucion.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <string>

namespace organizador {

constexpr int kAsigs = 20; // subjects of a placed type

// "MAT" with division "A" gives "MAT .A". A code longer than four characters is kept whole.
std::string AsigDiv(const std::string& asig, const std::string& div)
{
    std::string s = asig;
    if (s.size() < 4) s.resize(4, ' ');
    return s + "." + div;
}

bool AnadeConexDeTipo(plat::Tabla& tipgrup, plat::Tabla& conex)
{
    const std::string tnc = tipgrup("TNC").ComoTexto(), grupo = tipgrup("GRUPO").ComoTexto();
    const int nalum = tipgrup("NALUM").ComoEntero();
    bool recorta = false;
    for (int i = 1; i <= kAsigs; ++i) {
        const std::string n = std::to_string(i);
        const std::string asig = plat::RecortaDerecha(tipgrup("ASIG" + n).ComoTexto());
        if (asig.empty()) continue;
        const std::string leida = tipgrup("CON" + n).ComoTexto();
        const std::string con = plat::Recorta(leida), div = plat::Recorta(tipgrup("DIV" + n).ComoTexto());
        // Noted before the skip below, so a label made only of blanks is reported even when it
        // adds no row.
        recorta |= con != leida;
        if (con.empty() && div.empty()) continue;
        conex.Anade();
        conex("TNC").FijaTexto(tnc);
        // Uses the trimmed label, so the key does not depend on blanks stored in `tipgrup`.
        conex("TNCCON").FijaTexto(tnc + con);
        conex("GRUPO").FijaTexto(grupo);
        conex("ASIGDIV").FijaTexto(AsigDiv(asig, div));
        conex("CON").FijaTexto(con);
        conex("NALUM1").FijaEntero(nalum);
        conex("NALUM2").FijaEntero(nalum);
        conex.Publica();
    }
    return recorta;
}

void RehaceConex(std::string_view baseDatos)
{
    const std::string bd(baseDatos);
    // Built beside the old table, which it replaces only when whole: a
    // failure or a kill halfway leaves the connections as they were.
    SustituyeTablas(bd, {"conex"}, [&](const std::string&, const std::string& nueva) {
        plat::Tabla c(bd, nueva);
        c.DefCampos() = BuscaTablaEsquema("conex")->Campos;
        c.CreaTabla();
        c.Abre();
        plat::Tabla t(bd, "tipgrup");
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente())
            AnadeConexDeTipo(t, c);
    });
}

} // namespace organizador
