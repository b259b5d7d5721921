/*
 * Merges two timetable data files into one data set and puts it in place of the current model.
 * FundeArchivos reads both files and hands their bytes to a TFusion. Prepara decodes and checks
 * them and builds the merged records in m_, leaving the model untouched; Coloca then clears the
 * model, copies m_ into it and places the sessions in the occupancy grids. The combined day has to
 * be worked out before any record is added, because cells, availability and preference codes are
 * moved into it. The first file is added before the second: it keeps its connection numbers, and
 * the second file's numbers and abbreviations are fitted around what is already there.
 */
#include "shell/Fusion.h"

#include "model/Anillos.h"
#include "model/Claves.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosDatos.h"
#include "model/SesionesBusqueda.h"
#include "model/Texto.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

using namespace modelo;

namespace entorno {

namespace fusion {

using datos_detalle::CabeceraDatos;
using datos_detalle::Carga;
using datos_detalle::Error;
using datos_detalle::Fallo;

namespace {

// Lowest format letter accepted for a merge; the letter of each file is compared with it as an
// unsigned character, so letters above 127 do not turn negative.
constexpr char MinimaLetraFusion = 'I';

// The length is bounded by the field, so a text that fills it to the last byte without a closing
// zero is still read correctly.
std::string Texto(const char* campo, size_t tam)
{
    return std::string(campo, strnlen(campo, tam));
}

// A reference of a file through its correspondence table: sentinels and -1
// stay; an index whose record did not come across becomes VACIO and says so.
int32_t Traduce(int32_t v, const std::vector<int>& mapa, bool& roto)
{
    // Negative values and everything from INDETERMINADO up pass through unchanged; only values
    // below that are treated as indices into the table.
    if (v < 0 || v >= INDETERMINADO) return v;
    if (v < static_cast<int>(mapa.size()) && mapa[v] >= 0) return mapa[v];
    roto = true;
    return VACIO;
}

// A preference code's hours move with its file: the bounds of mark, count
// and pair codes (not the count of a block code), kept inside the day.
void MuevePreferencias(char (&pref)[41], int desplazamiento, int celdasDia)
{
    // The field holds ten codes of four characters. In each, character 1 is the kind and
    // characters 2 and 3 are bounds stored as '0' plus a number of half-hour cells, which may run
    // past '9': with a shift of 4, '6' becomes ':' (10).
    if (desplazamiento == 0) return;
    for (int k = 0; k < 10; ++k) {
        char* c = pref + 4 * k;
        // The test for a zero kind has to come before strchr, which would otherwise find the
        // closing zero of its own list and accept an empty code.
        if (c[0] == 0 || c[1] == 0 || !std::strchr(".pxzoadIi", c[1])) continue;
        for (int j = 2; j < 4; ++j) {
            const int v = static_cast<unsigned char>(c[j]) - '0';
            if (v < 0) continue; // read as 0 by the rules: the start of the day
            c[j] = static_cast<char>('0' + std::min(v + desplazamiento, celdasDia));
        }
    }
}

// True when the file image holds a session record in use.
bool ConSesiones(const Carga& c)
{
    return std::any_of(c.sesiones.begin(), c.sesiones.end(),
                       [](const TSesion& s) { return s.Linea != VACIO; });
}

// Half hours: the file says so, or a session or free text sits on a half hour.
bool MediasDe(const Carga& c)
{
    // Positions count half-hour cells, so a day has twice NumHoras of them and an odd cell within
    // the day is a half hour. With 6 hours, position 15 is cell 3 of the second day and gives
    // true.
    if (c.medias) return true;
    const int dia = 2 * c.cab.NumHoras;
    for (const TSesion& s : c.sesiones)
        if (s.Duracion == 1 || (s.Posicion >= 0 && (s.Posicion % dia) % 2 == 1)) return true;
    for (const TTextoLibre& t : c.textos)
        if (t.Posicion >= 0 && (t.Posicion % dia) % 2 == 1) return true;
    return false;
}

void UneComentario(std::string& destino, const std::string& fuente)
{
    // Only the text before the first zero is taken, so the second file's comment follows the first
    // one's directly. The cut at LongComentario - 1 leaves room for a closing zero.
    destino.append(fuente.data(), strnlen(fuente.data(), fuente.size()));
    if (destino.size() > LongComentario - 1) destino.resize(LongComentario - 1);
}

// TrasladaMatriz uses this to tell which cells beyond the new width can be dropped without losing
// anything.
bool CeldaVacia(const TCeldaConexion& c)
{
    return c.Linea == VACIO && c.Duracion == 255;
}

} // namespace

// Both ends are hour numbers and `fin` is the last hour, included. Starts 1 and 5 with 6 hours
// each give comienzo 1 and fin max(7, 11) - 1 = 10. A second start of 0 or less leaves the second
// file out of the calculation.
DiaCombinado CalculaDiaCombinado(int comienzo1, int horas1, int comienzo2, int horas2)
{
    DiaCombinado d;
    d.comienzo = comienzo1;
    if (comienzo2 > 0 && comienzo2 < d.comienzo) d.comienzo = comienzo2;
    d.fin = comienzo1 + horas1;
    if (comienzo2 > 0) d.fin = std::max(d.fin, comienzo2 + horas2);
    d.fin -= 1;
    return d;
}

// Accepts one whole number with optional sign and surrounding blanks. " 8 " gives 8; "3x" or an
// empty text gives the previous value with `reponer` false; "0" or "-2" gives the previous value
// with `reponer` true.
int ComienzoEditado(const std::string& texto, int anterior, bool& reponer)
{
    reponer = false;
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ')
        ++i;
    size_t j = i;
    if (j < texto.size() && (texto[j] == '-' || texto[j] == '+')) ++j;
    const size_t cifras = j;
    long long v = 0;
    while (j < texto.size() && texto[j] >= '0' && texto[j] <= '9') {
        v = v * 10 + (texto[j++] - '0');
        if (v > 1000000) v = 1000000; // far past any day; no overflow
    }
    size_t k = j;
    while (k < texto.size() && texto[k] == ' ')
        ++k;
    // No digits after the sign, or something other than blanks after the number. Past this point
    // at least one digit exists, so texto[i] below is within the text.
    if (j == cifras || k != texto.size()) return anterior;
    if (texto[i] == '-') v = -v;
    if (v <= 0) {
        reponer = true;
        return anterior;
    }
    return static_cast<int>(v);
}

// Checks only the header, without decoding the records. `horas` is written on success only, so the
// caller's value survives a refusal.
Error CompruebaCabecera(std::string_view datos, int& horas)
{
    std::string magia;
    size_t pos = 0;
    int enteros[EnterosCabecera];
    if (!datos_detalle::LeeCabecera(datos, pos, magia, enteros, EnterosCabecera)) {
        // The full header could not be read. A second attempt asks for the magic alone, in at most
        // the first 80 bytes: if it is valid and of an accepted letter the file is reported as
        // damaged, otherwise as incompatible.
        size_t p2 = 0;
        int nada[1];
        if (datos_detalle::LeeCabecera(datos.substr(0, std::min<size_t>(datos.size(), 80)), p2, magia, nada,
                                       0) &&
            MagiaValida(magia) && static_cast<unsigned char>(LetraFormato(magia)) >= MinimaLetraFusion)
            return {Fallo::Danado, "cabecera"};
        return {Fallo::Incompatible, {}};
    }
    if (!MagiaValida(magia) || static_cast<unsigned char>(LetraFormato(magia)) < MinimaLetraFusion)
        return {Fallo::Incompatible, {}};
    // The first header integer is the number of days and the second the hours per day; both must
    // lie between 1 and the program's limits.
    if (enteros[0] < 1 || enteros[0] > tv::MaxDias || enteros[1] < 1 || enteros[1] > tv::MaxHoras)
        return {Fallo::Danado, "d\xED"
                               "as u horas"};
    horas = enteros[1];
    return {};
}

// ---------------------------------------------------------------- the merge

TFusion::TFusion(int comienzo1, int comienzo2)
    : comienzo_{std::max(1, comienzo1), std::max(1, comienzo2)}, ocupada_(MaxConexiones, -1),
      segundo_(MaxConexiones, -1), llevada_(MaxConexiones, false)
{
    // In this table and in ocupada_ and segundo_, -1 means free or not assigned. Starts are raised
    // to at least 1 above, which keeps every shift into the combined day from being negative.
    std::fill(std::begin(cortes_), std::end(cortes_), -1);
}

TFusion::~TFusion() = default;

// The merged number given to connection `c` of the second file; -1 when `c` is out of range or no
// record of that file has asked for a number.
int TFusion::ConexionSegundo(int c) const
{
    return c >= 0 && c < MaxConexiones ? segundo_[c] : -1;
}

Error TFusion::Comprueba(std::string_view datos, Carga& c, int n) const
{
    // Asking for zero integers reads just the magic, so a file of an unsupported letter is refused
    // before the decoder sees it.
    std::string magia;
    size_t pos = 0;
    int nada[1];
    if (!datos_detalle::LeeCabecera(datos, pos, magia, nada, 0) || !MagiaValida(magia) ||
        static_cast<unsigned char>(LetraFormato(magia)) < MinimaLetraFusion)
        return {Fallo::Incompatible, {}};
    if (Error e = datos_detalle::DecodificaActual(datos, c); e.fallo != Fallo::Ninguno) return e;
    // The first file gives the merged set its sessions: a file without any
    // session in use is no timetable to combine.
    if (n == 1 && !ConSesiones(c)) return {Fallo::Incompatible, {}};
    return {};
}

// Called after the first file has been added and before the second: `ya` is what m_ holds and
// `nuevos` what the second file brings. Records shared by abbreviation count twice, so the sum is
// an upper bound; two files with the same 60 teachers count as 120. Adding and copying the records
// later relies on this check.
Error TFusion::CompruebaCapacidad(const Carga& c) const
{
    const struct
    {
        size_t ya;
        int nuevos, capacidad;
    } cuentas[] = {
        {m_.nomAsig.size(), c.cab.NumNomAsig, MaxNomAsig},
        {m_.entidades[0].size(), c.cab.NumGrupos, MaxGrupos},
        {m_.entidades[1].size(), c.cab.NumProfes, MaxProfes},
        {m_.entidades[2].size(), c.cab.NumAulas, MaxAulas},
        {m_.lineas.size(), c.cab.NumLineasAsig, MaxLineasAsig},
        {m_.asigProf.size(), c.cab.NumAsigProf, MaxAsigProf},
        {m_.sesiones.size(), static_cast<int>(c.sesiones.size()), MaxSesiones},
        {m_.textos.size(), static_cast<int>(c.textos.size()), MaxTextosLibres},
    };
    for (const auto& k : cuentas)
        if (static_cast<long long>(k.ya) + k.nuevos > k.capacidad) return {Fallo::NoCabe, {}};
    return {};
}

void TFusion::Parametros(const Carga& c1, const Carga& c2)
{
    CabeceraDatos& h = m_.cab;
    h = CabeceraDatos{};
    const DiaCombinado dia =
        CalculaDiaCombinado(comienzo_[0], c1.cab.NumHoras, comienzo_[1], c2.cab.NumHoras);
    // The day runs from hour 1 to the last hour of either file, so hours before the earliest start
    // remain in it, empty. If the limit shortens it, cells past the end get -1 from
    // Destinos::Celda.
    h.NumHoras = std::clamp(dia.fin, 1, MaxHorasCombinadas);
    h.NumDias = std::min(std::max(c1.cab.NumDias, c2.cab.NumDias), tv::MaxDias);
    // The wider limit of the two files is taken on both sides, the larger maximum and the smaller
    // minimum, so neither file's timetable is held to a stricter rule than its own.
    h.MaxHorasProfDia = std::max(c1.cab.MaxHorasProfDia, c2.cab.MaxHorasProfDia);
    h.MinHorasProfDia = std::min(c1.cab.MinHorasProfDia, c2.cab.MinHorasProfDia);
    m_.medias = MediasDe(c1) || MediasDe(c2);
    h.MediasHoras = m_.medias ? 1 : 0;

    // The breaks of both files, each moved by its file's start, one after
    // another in the six places.
    const Carga* cs[2] = {&c1, &c2};
    // `p` is the place after the last one filled, so the second file's breaks follow the first's.
    // With breaks 3 and 5 from a start of 1, and a break 3 from a start of 7, the places hold 3, 5
    // and 3 + 7 - 1 = 9. A break that would need a seventh place is not taken.
    for (int n = 0; n < 2; ++n) {
        const CabeceraDatos& f = cs[n]->cab;
        int p = 0;
        for (int i = 0; i < 10; ++i)
            if (cortes_[i] >= 0) p = i + 1;
        const int suyos[6] = {f.Corte1, f.Corte2, f.Corte3, f.Corte4, f.Corte5, f.Corte6};
        for (int k = 0; k < 6; ++k)
            if (suyos[k] > 0 && p + k <= 5) cortes_[p + k] = suyos[k] + comienzo_[n] - 1;
    }
    // In order along the day and once each; a break past the combined day
    // divides nothing (and no data file may hold one past the longest day).
    std::vector<int> cortes;
    for (int i = 0; i < 6; ++i)
        if (cortes_[i] > 0 && cortes_[i] <= h.NumHoras) cortes.push_back(cortes_[i]);
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
    // Unused places are filled with 0; the list never has more than six entries here, so nothing
    // is cut off.
    cortes.resize(6, 0);
    h.Corte1 = cortes[0];
    h.Corte2 = cortes[1];
    h.Corte3 = cortes[2];
    h.Corte4 = cortes[3];
    h.Corte5 = cortes[4];
    h.Corte6 = cortes[5];

    // A positive value in either file switches the option on, and a zero never switches it off.
    // When both are positive, the second file's value stays.
    for (const Carga* c : cs) {
        const CabeceraDatos& f = c->cab;
        const std::pair<int CabeceraDatos::*, int> banderas[] = {
            {&CabeceraDatos::SesionesMitadHora, f.SesionesMitadHora},
            {&CabeceraDatos::VistaPrGrAs, f.VistaPrGrAs},
            {&CabeceraDatos::ProfIndeterminado, f.ProfIndeterminado},
            {&CabeceraDatos::AulaIndeterminada, f.AulaIndeterminada},
            {&CabeceraDatos::ConexionesFlexibles, f.ConexionesFlexibles},
            {&CabeceraDatos::MacrosPref, f.MacrosPref},
        };
        for (const auto& [campo, valor] : banderas)
            if (valor > 0) h.*campo = valor;
    }
}

int TFusion::DecideConexion(int c)
{
    // The choice is remembered in segundo_, so every later mention of the same connection gets the
    // same number. If the first file uses 1 and 2, the second file's 2 finds itself taken and gets
    // 3, which is marked at once; its own 3 then becomes 4.
    if (segundo_[c] < 0) {
        int d = c;
        if (ocupada_[c] != -1)
            for (int x = 1; x < MaxConexiones; ++x)
                if (ocupada_[x] == -1) {
                    d = x;
                    break;
                }
        segundo_[c] = d;
        ocupada_[d] = d;
    }
    return segundo_[c];
}

// Where one file's records go in the merged set: the numbers its subject
// names, entities, lines and subject-teacher rows received (-1: not taken),
// the merged number of its first session, and its cells moved into the
// combined day.
struct TFusion::Destinos
{
    // Tells the connection numbering whether numbers are kept (first file) or reassigned through
    // segundo_ (second file).
    bool segundo = false;
    // Hours and days of the file being added, not of the merged set; the two differ whenever the
    // combined day is longer.
    int horas = 0, dias = 0;
    int desp = 0;      // its start in the combined day, in half-hour cells
    int celdasDia = 0; // of the combined day
    // Each table is indexed by the number a record had in its file. `ent` holds groups, teachers
    // and rooms, in that order.
    std::vector<int> nom, ent[3], lin, ap;
    int base = 0;

    // A cell of the file's week in the combined week: the same day, moved by
    // the file's start; -1 outside either.
    int Celda(int p) const
    {
        // With 6 hours, a shift of 4 cells and a combined day of 20, cell 27 is day 2, cell 3, and
        // becomes 2 * 20 + 3 + 4 = 47. A cell past the end of the combined day must give -1, or it
        // would run into the next day.
        if (p < 0 || p >= dias * horas * 2) return -1;
        const int celda = p % (2 * horas) + desp;
        return celda < celdasDia ? (p / (2 * horas)) * celdasDia + celda : -1;
    }
};

namespace {

// The merged number of each of `leidos`: one already taken with the same
// abbreviation stands for it, else it is appended (at most `capacidad`
// numbers). `ajusta` prepares an appended record.
template <class R, class Id, class Ajusta>
std::vector<int> AnadePorAbrev(std::vector<R>& dest, const std::vector<R>& leidos, Id R::*id, int capacidad,
                               Ajusta ajusta)
{
    // Positions left at -1 are records not taken, and Traduce reports references to them as
    // broken. `leidos` may not hold more than `capacidad` records, since its index is used
    // directly.
    std::vector<int> mapa(static_cast<size_t>(capacidad), -1);
    std::unordered_map<std::string, int> previos;
    // Only records present before this file are listed, and the loop below does not extend the
    // list. Two records with the same abbreviation inside one file therefore stay separate;
    // matching is between files only.
    for (size_t i = 0; i < dest.size(); ++i)
        previos.emplace(Texto(dest[i].ABREV, sizeof dest[i].ABREV), static_cast<int>(i));
    for (size_t i = 0; i < leidos.size(); ++i) {
        const R& r = leidos[i];
        const std::string abrev = Texto(r.ABREV, sizeof r.ABREV);
        if (r.*id == VACIO || abrev.empty()) continue;
        // On a match the record already present is kept as it is: the availability and preference
        // codes of this file's copy are not combined with it.
        if (auto it = previos.find(abrev); it != previos.end()) {
            mapa[i] = it->second;
            continue;
        }
        mapa[i] = static_cast<int>(dest.size());
        dest.push_back(r);
        dest.back().*id = mapa[i];
        ajusta(dest.back(), r);
    }
    return mapa;
}

} // namespace

void TFusion::NumeraConexion(int16_t& campo, bool segundo)
{
    // The first file only reserves its number. All its lines and sessions must have passed here
    // before the second file starts, or DecideConexion could hand out a number the first file
    // still needs.
    if (!ConexionValida(campo)) return;
    if (segundo)
        campo = static_cast<int16_t>(DecideConexion(campo));
    else
        ocupada_[campo] = campo;
}

// Subject names, groups, teachers and rooms: one already taken from the other
// file with the same abbreviation stands for this file's too. An appended
// entity brings its availability and preference codes moved into the
// combined day.
void TFusion::AnadeNombresEntidades(const Carga& c, Destinos& d)
{
    d.nom = AnadePorAbrev(m_.nomAsig, c.nomAsig, &TNombreAsig::Id, MaxNomAsig,
                          [](TNombreAsig&, const TNombreAsig&) {});
    const int capacidades[3] = {MaxGrupos, MaxProfes, MaxAulas};
    for (int t = 0; t < 3; ++t)
        d.ent[t] = AnadePorAbrev(m_.entidades[t], c.entidades[t], &TEntidad::Id, capacidades[t],
                                 [&](TEntidad& e, const TEntidad& r) {
                                     // The copy must not keep the pointer of the decoded record.
                                     e.Ocupacion = nullptr;
                                     // Cells the file does not cover stay '.'. The rest change row
                                     // width as well as position: for a 6-hour file starting at
                                     // hour 3 of a 10-hour day, cell 12 (day 1, first cell) goes
                                     // to 1 * 20 + 0 + 4 = 24.
                                     std::memset(e.Cuadro, '.', sizeof e.Cuadro);
                                     for (int j = 0; j < d.dias && j < m_.cab.NumDias; ++j)
                                         for (int k = 0; k < 2 * d.horas && k + d.desp < d.celdasDia; ++k)
                                             e.Cuadro[j * d.celdasDia + k + d.desp] =
                                                 r.Cuadro[j * 2 * d.horas + k];
                                     MuevePreferencias(e.PREF, d.desp, d.celdasDia);
                                 });
}

// Subject lines: always appended; their references are resolved from their
// texts once the merged records are in place. Subject-teacher rows:
// appended, never matched.
void TFusion::AnadeLineasFilas(const Carga& c, Destinos& d)
{
    d.lin.assign(MaxLineasAsig, -1);
    for (size_t i = 0; i < c.lineas.size(); ++i) {
        TLineaAsig l = c.lineas[i];
        if (l.ID == VACIO || Texto(l.ASIG, sizeof l.ASIG).empty()) continue;
        NumeraConexion(l.NCON, d.segundo);
        NumeraConexion(l.NCONFLEX, d.segundo);
        // The flag is not used here: a line whose activity did not come across is still kept, with
        // VACIO in its place.
        bool roto = false;
        l.IdActiv = Traduce(l.IdActiv, d.nom, roto);
        d.lin[i] = static_cast<int>(m_.lineas.size());
        l.ID = d.lin[i];
        MuevePreferencias(l.PREF, d.desp, d.celdasDia);
        m_.lineas.push_back(l);
    }
    d.ap.assign(MaxAsigProf, -1);
    for (size_t i = 0; i < c.asigProf.size(); ++i) {
        const TAsigProf& a = c.asigProf[i];
        // A row counts as used only when its ID equals its own index and it names a subject; the
        // others keep -1 in the table.
        if (a.ID != static_cast<int>(i) || Texto(a.ASIG, sizeof a.ASIG).empty()) continue;
        d.ap[i] = static_cast<int>(m_.asigProf.size());
        m_.asigProf.push_back(a);
        m_.asigProf.back().ID = d.ap[i];
    }
}

// Sessions: appended after those taken so far, rings kept within the file.
void TFusion::AnadeSesiones(const Carga& c, Destinos& d)
{
    // Has to be read before the first session is appended. Every session is appended, even unused
    // ones, so session i becomes base + i and ring links need only the same addition: with base
    // 120, session 3 linked to 5 becomes 123 linked to 125.
    d.base = static_cast<int>(m_.sesiones.size());
    for (const TSesion& leida : c.sesiones) {
        TSesion s = leida;
        s.Posicion = d.Celda(s.Posicion);
        NumeraConexion(s.NCON, d.segundo);
        NumeraConexion(s.NCONFLEX, d.segundo);
        s.Siguiente += d.base;
        bool roto = false;
        s.Linea = Traduce(s.Linea, d.lin, roto);
        s.IdNomAsig = Traduce(s.IdNomAsig, d.nom, roto);
        for (int32_t* g : {&s.IdGrupo, &s.IdGrupoR})
            *g = Traduce(*g, d.ent[0], roto);
        for (int32_t* p : {&s.IdProf, &s.IdProfR, &s.IdProfElegido, &s.IdProfGuardado})
            *p = Traduce(*p, d.ent[1], roto);
        for (int32_t* a : {&s.IdAula, &s.IdAulaR, &s.IdAulaElegida, &s.IdAulaGuardada})
            *a = Traduce(*a, d.ent[2], roto);
        // A session that lost one of its records is not placed (its ring with it).
        if (roto) s.Posicion = -1;
        // A separate flag, because losing the subject-teacher row only empties that reference and
        // does not take the session out of the timetable.
        bool filaRota = false;
        s.FilaAsigProf = Traduce(s.FilaAsigProf, d.ap, filaRota);
        m_.sesiones.push_back(s);
    }
}

// The matrix of the file's connection `j` in the merged set's width
// `anchoNuevo`; null when a cell cannot be carried across (a record that did
// not come, a connection not numbered, a used cell past the new width).
std::unique_ptr<TCeldaConexion[]> TFusion::TrasladaMatriz(const Carga& c, int j, const Destinos& d,
                                                          int anchoNuevo) const
{
    const TConexion& cx = c.conexiones[j];
    const TCeldaConexion* celdas = j < static_cast<int>(c.matrices.size()) ? c.matrices[j].get() : nullptr;
    // A file in whole hours cannot give its matrix to a set in half hours, since the number of
    // columns per day differs.
    if (!celdas || cx.Filas <= 0 || c.medias != m_.medias || anchoNuevo <= 0) return nullptr;
    // Rows run from 0 to Filas, hence Filas + 1 of them, plus one extra cell at the end. All are
    // initialised first because the new rows may be wider than the old ones.
    const size_t total = static_cast<size_t>(cx.Filas + 1) * anchoNuevo + 1;
    std::unique_ptr<TCeldaConexion[]> nueva(new TCeldaConexion[total]);
    for (size_t q = 0; q < total; ++q)
        IniciaCeldaConexion(&nueva[q]);
    // A cell keeps its row and column and only the row length changes: from width 60 to 100, row 2
    // column 5 moves from index 125 to 205. The line, session, connection and position stored
    // inside the cell are translated to merged numbers.
    for (int f = 0; f <= cx.Filas; ++f)
        for (int l = 0; l < c.ancho; ++l) {
            TCeldaConexion celda = celdas[static_cast<size_t>(f) * c.ancho + l];
            if (l >= anchoNuevo) {
                if (!CeldaVacia(celda)) return nullptr;
                continue;
            }
            bool roto = false;
            if (celda.Linea != VACIO) celda.Linea = Traduce(celda.Linea, d.lin, roto);
            if (d.segundo && ConexionValida(celda.Conexion)) {
                if (segundo_[celda.Conexion] < 0)
                    roto = true;
                else
                    celda.Conexion = static_cast<int16_t>(segundo_[celda.Conexion]);
            }
            if (celda.Sesion >= 0 && celda.Sesion != VACIO) celda.Sesion += d.base;
            if (celda.Posicion >= 0 && celda.Posicion != VACIO) celda.Posicion = d.Celda(celda.Posicion);
            if (roto) return nullptr;
            nueva[static_cast<size_t>(f) * anchoNuevo + l] = celda;
        }
    return nueva;
}

// Connection headers and their matrices, at the numbers the connections
// received; a matrix is kept when every cell can be carried across.
void TFusion::AnadeConexiones(const Carga& c, const Destinos& d)
{
    // Columns for a whole week: days times hours, doubled when the merged set uses half hours.
    const int anchoNuevo = m_.cab.NumDias * m_.cab.NumHoras * (1 + (m_.medias ? 1 : 0));
    // The first file creates the full table, indexed by connection number; the second file finds
    // it and adds to it.
    if (m_.conexiones.empty()) {
        m_.conexiones.resize(MaxConexiones);
        for (TConexion& cx : m_.conexiones)
            std::memset(static_cast<void*>(&cx), 0, sizeof cx);
        m_.matrices.resize(MaxConexiones);
    }
    for (int j = 1; j < MaxConexiones && j < static_cast<int>(c.conexiones.size()); ++j) {
        // Only connections that some line or session of the file mentions have a number by now,
        // which is why the lines and sessions are added first. Headers of unmentioned connections
        // are passed over.
        const int m = d.segundo ? segundo_[j] : (ocupada_[j] == j ? j : -1);
        if (m < 0) continue;
        const TConexion& cx = c.conexiones[j];
        TConexion& dest = m_.conexiones[m];
        dest.Reparto = std::clamp<int32_t>(cx.Reparto, 0, 2);
        dest.Filas = dest.Columnas = 0;
        m_.matrices[m].reset();
        // Coloca copies just the connections marked here, including those whose matrix was not
        // kept.
        llevada_[m] = true;
        if (auto nueva = TrasladaMatriz(c, j, d, anchoNuevo)) {
            dest.Filas = cx.Filas;
            dest.Columnas = anchoNuevo;
            m_.matrices[m] = std::move(nueva);
        } else if (dest.Reparto == 2) {
            // The user's arrangement cannot come across: laid out afresh.
            dest.Reparto = 1;
        }
    }
}

void TFusion::Anade(const Carga& c, int n)
{
    Destinos d;
    d.segundo = n == 2;
    d.horas = c.cab.NumHoras;
    d.dias = c.cab.NumDias;
    // A start at hour 3 shifts everything by 4 half-hour cells; a start at 1 shifts nothing.
    d.desp = 2 * (comienzo_[n - 1] - 1);
    d.celdasDia = 2 * m_.cab.NumHoras;

    // The order matters: lines need the table of subject names, sessions need those of lines, rows
    // and entities, and matrices need the session base and the connection numbers settled by the
    // previous steps.
    AnadeNombresEntidades(c, d);
    AnadeLineasFilas(c, d);
    AnadeSesiones(c, d);
    AnadeConexiones(c, d);

    UneComentario(m_.comDatos, c.comDatos);
    UneComentario(m_.comSolucion, c.comSolucion);
    // Free texts are all kept; one whose cell falls outside the combined day gets position -1, and
    // a lost owner becomes VACIO.
    for (const TTextoLibre& leido : c.textos) {
        TTextoLibre t = leido;
        t.Posicion = static_cast<int16_t>(d.Celda(t.Posicion));
        bool roto = false;
        t.IdGrupo = Traduce(t.IdGrupo, d.ent[0], roto);
        t.IdProf = Traduce(t.IdProf, d.ent[1], roto);
        t.IdAula = Traduce(t.IdAula, d.ent[2], roto);
        m_.textos.push_back(t);
    }
    // Runs once per file, so the merged set ends up with the magic of the second one.
    m_.magia = c.magia;
}

// Returns one result per file; both are checked before giving up, so each can be reported. The
// tables and m_ are filled by appending and are not emptied here, so each merge needs a new
// TFusion.
std::array<Error, 2> TFusion::Prepara(std::string_view datos1, std::string_view datos2)
{
    std::array<Error, 2> e;
    preparada_ = false;
    auto c1 = std::make_unique<Carga>();
    auto c2 = std::make_unique<Carga>();
    e[0] = Comprueba(datos1, *c1, 1);
    e[1] = Comprueba(datos2, *c2, 2);
    if (e[0].fallo != Fallo::Ninguno || e[1].fallo != Fallo::Ninguno) return e;
    Parametros(*c1, *c2);
    Anade(*c1, 1);
    // Lack of room is reported against the second file, the one that would not fit.
    if (e[1] = CompruebaCapacidad(*c2); e[1].fallo != Fallo::Ninguno) return e;
    Anade(*c2, 2);
    CabeceraDatos& h = m_.cab;
    // The counts are taken from the merged lists at the end, once shared records have been
    // matched. UltimaSesion is an index, so it is one less than the number of sessions and -1
    // without any.
    h.NumNomAsig = static_cast<int>(m_.nomAsig.size());
    h.NumGrupos = static_cast<int>(m_.entidades[0].size());
    h.NumProfes = static_cast<int>(m_.entidades[1].size());
    h.NumAulas = static_cast<int>(m_.entidades[2].size());
    h.NumLineasAsig = static_cast<int>(m_.lineas.size());
    h.NumAsigProf = static_cast<int>(m_.asigProf.size());
    h.UltimaSesion = static_cast<int>(m_.sesiones.size()) - 1;
    h.NumTextosLibres = static_cast<int>(m_.textos.size());
    preparada_ = true;
    return e;
}

namespace {

// Every real member of the ring stands where the ring, laid out from its
// head, puts it.
bool AnilloCoherente(int cabeza, int celda)
{
    // `celda` is where the ring starts; each real member must stand at that cell plus its own
    // offset and piece number, in steps of Paso.
    bool bien = true;
    RecorreAnillo(cabeza, [&](int, TSesion& m) {
        if (LineaReal(m)) bien = m.Posicion == celda + Paso(Escuela()) * (m.Desplazamiento + m.Pieza);
        return bien;
    });
    return bien;
}

// The whole ring is unplaced at once, so no member is left holding a position without the others.
void DesColoca(int cabeza)
{
    RecorreAnillo(cabeza, [](int, TSesion& m) { m.Posicion = -1; });
}

} // namespace

void TFusion::Coloca()
{
    // Does nothing without a successful Prepara. The mark is cleared at once because the matrices
    // are handed over below and m_ can be placed only once.
    if (!preparada_ || !Escuela().NomAsig) return;
    preparada_ = false;
    plat::Ocupado ocupado;
    Escuela().HayErrores = 0;
    BorraModelo();
    BorraSolucion(1);

    const CabeceraDatos& h = m_.cab;
    Escuela().NumDias = h.NumDias;
    Escuela().NumHoras = h.NumHoras;
    Escuela().Corte1 = h.Corte1;
    Escuela().Corte2 = h.Corte2;
    Escuela().Corte3 = h.Corte3;
    Escuela().Corte4 = h.Corte4;
    Escuela().Corte5 = h.Corte5;
    Escuela().Corte6 = h.Corte6;
    Escuela().MaxHorasProfDia = h.MaxHorasProfDia;
    Escuela().MinHorasProfDia = h.MinHorasProfDia;
    Escuela().MediasHoras = h.MediasHoras;
    Escuela().SesionesMitadHora = h.SesionesMitadHora;
    Escuela().VistaPrGrAs = h.VistaPrGrAs;
    Escuela().ProfIndeterminado = h.ProfIndeterminado;
    Escuela().AulaIndeterminada = h.AulaIndeterminada;
    Escuela().ConexionesFlexibles = h.ConexionesFlexibles;
    Escuela().MacrosPref = h.MacrosPref;
    // The blocks of the day depend on the hours and breaks just set.
    ReconstruyeBloquesDia();

    std::copy(m_.nomAsig.begin(), m_.nomAsig.end(), Escuela().NomAsig);
    Escuela().NumNomAsig = h.NumNomAsig;
    TEntidad* arrs[3] = {Escuela().Grupos, Escuela().Profes, Escuela().Aulas};
    for (int t = 0; t < 3; ++t)
        datos_detalle::CopiaEntidades(m_.entidades[t], arrs[t]);
    Escuela().NumGrupos = h.NumGrupos;
    Escuela().NumProfes = h.NumProfes;
    Escuela().NumAulas = h.NumAulas;
    datos_detalle::ListaDepartamentos();
    for (int t = 0; t < 3; ++t)
        for (const TEntidad& e : m_.entidades[t])
            if (e.PREF[0]) Escuela().MacrosPref = 1;

    // BuscaEntidad receives the array but not its length, so the matching counter has to be set
    // before each search. An empty abbreviation gives VACIO without searching.
    auto entidad = [](TEntidad* arr, int* num, const char* abrev) {
        if (!abrev[0]) return VACIO;
        Escuela().NumEntidadesBusqueda = num;
        return BuscaEntidad(arr, abrev, -1);
    };
    std::copy(m_.lineas.begin(), m_.lineas.end(), Escuela().LineasAsig);
    Escuela().NumLineasAsig = h.NumLineasAsig;
    // References are looked up again by abbreviation, so lines of both files point to the one
    // merged record they share. The three options are switched on if a line needs them, whatever
    // the files' headers said.
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.IdNomAsig = BuscaNomAsig(l.ASIG, -1);
        l.IdGrupo = entidad(Escuela().Grupos, &Escuela().NumGrupos, l.GRUP);
        l.IdProf = entidad(Escuela().Profes, &Escuela().NumProfes, l.PROF);
        l.IdAula = entidad(Escuela().Aulas, &Escuela().NumAulas, l.AULA);
        if (l.IdAula == INDETERMINADO) Escuela().AulaIndeterminada = 1;
        if (l.IdProf == INDETERMINADO) Escuela().ProfIndeterminado = 1;
        if (ConexionValida(l.NCONFLEX)) Escuela().ConexionesFlexibles = 1;
    }

    std::copy(m_.asigProf.begin(), m_.asigProf.end(), Escuela().AsigProf);
    Escuela().NumAsigProf = h.NumAsigProf;
    for (int i = 0; i < Escuela().NumAsigProf; ++i) {
        TAsigProf& a = Escuela().AsigProf[i];
        a.ID = i;
        a.IdNomAsig = BuscaNomAsig(a.ASIG, -1);
        for (int k = 0; k < 10; ++k)
            a.IdProfes[k] = entidad(Escuela().Profes, &Escuela().NumProfes, a.PR[k]);
    }

    for (int m = 0; m < MaxConexiones; ++m) {
        if (!llevada_[m]) continue;
        TConexion& cx = Escuela().Conexiones[m];
        cx.Reparto = m_.conexiones[m].Reparto;
        cx.Filas = m_.conexiones[m].Filas;
        cx.Columnas = m_.conexiones[m].Columnas;
        // Ownership of the matrix passes to the model here; m_ no longer frees it.
        cx.Celdas = m_.matrices[m].release();
    }
    std::memcpy(Escuela().ComentarioDatos, m_.comDatos.data(), m_.comDatos.size());

    std::copy(m_.sesiones.begin(), m_.sesiones.end(), Escuela().Sesiones);
    Escuela().UltimaSesion = h.UltimaSesion;
    std::memcpy(Escuela().ComentarioSolucion, m_.comSolucion.data(), m_.comSolucion.size());
    std::copy(m_.textos.begin(), m_.textos.end(), Escuela().TextosLibres);
    Escuela().NumTextosLibres = h.NumTextosLibres;
    datos_detalle::ListaTextosCelda();
    Escuela().MarcaArchivoLeido = m_.magia;

    Escuela().RecalcularClaves = 1;
    // The keys are assigned once all records are in, and before the rings go into the grids.
    AsignaClaves(Escuela());
    ReconstruyeBloquesDia();

    // The placed rings into the occupancy grids, from the last down; a ring
    // that does not stand whole where its head says, or whose cells another
    // ring already holds, stays unplaced rather than overwrite anything.
    int s = Escuela().UltimaSesion;
    while (s >= 0) {
        // Sessions of the second file have the higher numbers and so claim their cells first;
        // where the two files clash, it is the first file's ring that stays unplaced.
        const TSesion& x = Escuela().Sesiones[s];
        if (!LineaReal(x) || x.Posicion < 0) {
            --s;
            continue;
        }
        const int cabeza = BuscaCabezaAnillo(s);
        const TSesion& hc = Escuela().Sesiones[cabeza];
        // The start of the ring, worked back from its head: with a step of 2, a head at 14 with
        // offset 1 and piece 0 gives 14 - 2 * 1 = 12.
        const int celda = hc.Posicion - Paso(Escuela()) * (hc.Desplazamiento + hc.Pieza);
        if (hc.Posicion >= 0 && AnilloCoherente(cabeza, celda) && AnilloCabe(cabeza, celda))
            ColocaAnillo(cabeza, celda);
        else
            DesColoca(cabeza);
        // Continues with the ring before this one, but only if that means going down; otherwise
        // one session back. `s` gets smaller on every turn, so the loop ends whatever the links
        // contain.
        const int antes = AnilloAnterior(cabeza);
        s = antes < s ? antes : s - 1;
    }

    Escuela().HayDatos = 1;
    Escuela().HaySolucion = 1;
    // The result exists only in memory, so both data and solution are marked as modified.
    Escuela().SolucionModificada = 1;
    Escuela().SistemaReorganizado = 0;
    Escuela().DatosModificados = 1;
    Escuela().RecalcularClaves = 1;
    ServDatos().Progreso(0);
}

// ---------------------------------------------------------------- the command

int FundeArchivos(const std::string& ruta1, int comienzo1, const std::string& ruta2, int comienzo2)
{
    if (!Escuela().NomAsig) return 0;
    std::string datos[2];
    bool leido[2];
    const std::string* rutas[2] = {&ruta1, &ruta2};
    for (int n = 0; n < 2; ++n) {
        // The loop does not stop at the first failure, so the user gets a message for each file
        // that cannot be opened.
        leido[n] =
            !rutas[n]->empty() && plat::ExisteArchivo(*rutas[n]) && plat::LeeArchivo(*rutas[n], datos[n]);
        if (!leido[n])
            plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                                 TraduceTexto("SImposibleAbrir", "Imposible abrir archivo.") + " (" +
                                     plat::RutaMostrable(*rutas[n]) + ")");
    }
    if (!leido[0] || !leido[1]) return 0;
    TFusion f(comienzo1, comienzo2);
    std::array<Error, 2> e;
    bool ok;
    {
        // The inner block ends the busy state before any failure message is shown.
        plat::Ocupado ocupado;
        EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " + ruta1 + ", " +
                             ruta2);
        e = f.Prepara(datos[0], datos[1]);
        ok = f.Preparada();
        // The current model is replaced only here, after both files have been accepted; any
        // earlier refusal leaves it as it was.
        if (ok) f.Coloca();
    }
    for (const Error& x : e)
        datos_detalle::InformaFallo(x);
    return ok ? 1 : 0;
}

} // namespace fusion

} // namespace entorno
