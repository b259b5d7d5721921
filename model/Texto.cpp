/*
 * Compares and edits short Windows-1252 texts and finds model records by abbreviation. The entity
 * and subject-name lookups scan the records in use for an exact abbreviation, and the entity
 * lookup then tries the text as a pattern. Line lookups share one scan that compares three
 * references of each line, optionally narrowed by connection. Abbreviation fields are read with a
 * length limit throughout, because a full field may have no terminator.
 */
#include "model/Texto.h"
#include "model/Escuela.h"

#include "platform/Win1252.h"

#include <cstring>
#include <string>

namespace modelo {

namespace {

constexpr size_t kMaxPatron = 127;

std::string Prepara(const char* t, bool mayusculas)
{
    // Null becomes the empty string, and strnlen stops at the limit without needing a terminator
    // before it. Windows-1252 has one byte per character, so the cut cannot split one.
    std::string s(t ? t : "", t ? strnlen(t, kMaxPatron) : 0);
    if (mayusculas) s = plat::MayusculasCp1252(s);
    return s;
}

// Abbreviation fields are char[5]; a stored one may lack its terminator.
bool IgualAbrev(const char* campo, size_t ancho, const char* texto)
{
    const size_t n = strnlen(campo, ancho);
    return std::strlen(texto) == n && std::memcmp(campo, texto, n) == 0;
}

// The same with the text's length known: the lookups compare one text with
// every record, so its length is taken once and most records fail on their
// first character.
inline bool IgualAbrev(const char* campo, size_t ancho, const char* texto, size_t largo)
{
    // A text longer than the field can't match, and this also keeps the memcmp below inside the
    // field.
    if (largo > ancho) return false;
    if (largo == 0) return campo[0] == '\0';
    // Equal leading bytes are not enough: "MAT" against a field holding "MATE" fails because the
    // byte after the third is not the terminator. A text that fills the whole field needs no
    // terminator.
    return campo[0] == texto[0] && std::memcmp(campo, texto, largo) == 0 &&
           (largo == ancho || campo[largo] == '\0');
}

int CapacidadEntidades(TEscuela& esc, const TEntidad* e)
{
    // The array is recognised by its address, so callers must pass the start of one of the
    // school's arrays, not a pointer into it.
    if (e == esc.Grupos) return MaxGrupos;
    if (e == esc.Profes) return MaxProfes;
    if (e == esc.Aulas) return MaxAulas;
    return MaxGrupos; // the three arrays have one capacity
}

// Whether the reference `id` of a line matches `texto`: none matches only the
// empty text, an index its record's ABREV, anything else (undetermined) every text.
bool CoincideReferencia(TEscuela& esc, int id, const char* texto, const char* (*abrev)(TEscuela&, int),
                        int capacidad)
{
    if (id == VACIO) return texto[0] == '\0';
    if (IndiceValido(id, capacidad)) return IgualAbrev(abrev(esc, id), sizeof(TEntidad::ABREV), texto);
    return true;
}

const char* AbrevNomAsig(TEscuela& esc, int i)
{
    return esc.NomAsig[i].ABREV;
}
const char* AbrevGrupo(TEscuela& esc, int i)
{
    return esc.Grupos[i].ABREV;
}
const char* AbrevProf(TEscuela& esc, int i)
{
    return esc.Profes[i].ABREV;
}

// Returns the ID of the first matching line in array order, so among duplicates the lowest
// position wins. Null texts count as empty, which matches references that are VACIO or
// undetermined.
int BuscaLinea(TEscuela& esc, const char* asig, const char* grup, const char* prof, bool conConexion,
               int16_t conexion)
{
    if (!esc.LineasAsig || !esc.NomAsig || !esc.Grupos || !esc.Profes) return VACIO;
    asig = asig ? asig : "";
    grup = grup ? grup : "";
    prof = prof ? prof : "";
    const int n = LineasEnUso(esc);
    for (int i = 0; i < n; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        // Checked first because it is one integer comparison against up to three text ones.
        if (conConexion && l.NCON != conexion) continue;
        if (CoincideReferencia(esc, l.IdNomAsig, asig, AbrevNomAsig, MaxNomAsig) &&
            CoincideReferencia(esc, l.IdGrupo, grup, AbrevGrupo, MaxGrupos) &&
            CoincideReferencia(esc, l.IdProf, prof, AbrevProf, MaxProfes))
            return l.ID;
    }
    return VACIO;
}

} // namespace

char* QuitaEspaciosDcha(char* texto)
{
    if (!texto) return texto;
    texto[plat::SinBlancosFinales(texto).size()] = '\0';
    return texto;
}

void EscribeEnColumna(char* buffer, const char* texto, int columna)
{
    if (!buffer || !texto || columna < 0) return;
    // No terminator is written, so text already in the buffer after the copied part stays. The
    // caller must guarantee room for columna plus the text's length.
    std::memcpy(buffer + columna, texto, std::strlen(texto));
}

void EscribeEnColumna(char* buffer, const char* texto, int columna, int capacidad)
{
    if (!buffer || !texto || columna < 0 || columna >= capacidad) return;
    size_t n = std::strlen(texto);
    const size_t sitio = static_cast<size_t>(capacidad - columna);
    // With capacity 10 and column 7, a text of 5 characters is cut to 3.
    if (n > sitio) n = sitio;
    std::memcpy(buffer + columna, texto, n);
}

int CoincidePatron(const char* patron, const char* texto, bool mayusculas)
{
    const std::string p = Prepara(patron, mayusculas);
    const std::string t = Prepara(texto, mayusculas);
    // Equality is tried before any star is interpreted, so a text that itself contains a star
    // matches itself.
    if (p == t) return 1;
    if (p == "*") return 1;
    const size_t ultima = p.rfind('*');
    if (ultima == std::string::npos) return 0;
    // For "AB*" the star is at 2, and the first two bytes must agree: "AB" and "ABC" match, "A"
    // does not.
    if (ultima == p.size() - 1) return t.compare(0, ultima, p, 0, ultima) == 0 && t.size() >= ultima ? 1 : 0;
    if (ultima == 0 && p.size() > 1) return t.find(p.substr(1)) != std::string::npos ? 1 : 0;
    return 0;
}

int BuscaEntidad(TEscuela& esc, const TEntidad* entidades, const char* abrev, int salta)
{
    if (!entidades || !abrev || abrev[0] == '\0') return VACIO;
    const int capacidad = CapacidadEntidades(esc, entidades);
    // The count comes through a pointer the caller sets for this array; null means no records, and
    // a count above the array's capacity is capped.
    int n = esc.NumEntidadesBusqueda ? *esc.NumEntidadesBusqueda : 0;
    if (n > capacidad) n = capacidad;
    const size_t largo = std::strlen(abrev);
    // The exact pass runs over all records before the pattern pass, so an exact abbreviation gives
    // its own Id even if an earlier record would match it as a pattern.
    for (int i = 0; i < n; ++i)
        if (i != salta && IgualAbrev(entidades[i].ABREV, sizeof entidades[i].ABREV, abrev, largo))
            return entidades[i].Id;
    for (int i = 0; i < n; ++i) {
        // The copy supplies the terminator that the field may lack and that CoincidePatron
        // expects.
        const std::string a(entidades[i].ABREV, strnlen(entidades[i].ABREV, sizeof entidades[i].ABREV));
        if (CoincidePatron(abrev, a.c_str(), false)) return INDETERMINADO;
    }
    return VACIO;
}

int BuscaNomAsig(TEscuela& esc, const char* abrev, int salta)
{
    if (!esc.NomAsig || !abrev || abrev[0] == '\0') return VACIO;
    // Unlike BuscaEntidad, the count comes from the school itself and there is no pattern pass.
    const int n = esc.NumNomAsig < MaxNomAsig ? esc.NumNomAsig : MaxNomAsig;
    const size_t largo = std::strlen(abrev);
    for (int i = 0; i < n; ++i)
        if (i != salta && IgualAbrev(esc.NomAsig[i].ABREV, sizeof esc.NomAsig[i].ABREV, abrev, largo))
            return esc.NomAsig[i].Id;
    return VACIO;
}

int BuscaLineaAsig(TEscuela& esc, const char* asig, const char* grup, const char* prof)
{
    return BuscaLinea(esc, asig, grup, prof, false, 0);
}

int BuscaLineaAsigConex(TEscuela& esc, const char* asig, const char* grup, const char* prof, int16_t conexion)
{
    const int r = BuscaLinea(esc, asig, grup, prof, true, conexion);
    // The connection is a preference: if no line has it together with the three texts, a second
    // scan ignores it.
    return r != VACIO ? r : BuscaLinea(esc, asig, grup, prof, false, 0);
}

} // namespace modelo
