/*
 * Turns the timetable held in Escuela() into report rows and writes those rows to work tables of
 * the data module. RellenaLista drives a fill: a Filas function scans sessions or teachers and
 * builds plain row structs, then the matching Escribe function copies them field by field into the
 * table. Which sessions belong to a list is decided in EnLista, and the static array Listas links
 * each list to its name and table. The row builders read Escuela() at the moment of the call and
 * keep nothing, so a list goes stale once the timetable changes and has to be filled again. Times
 * are counted in half-hour cells and halved when shown.
 */
#include "solution/ListasSoluc.h"

#include "dataentry/ComandosLineas.h"
#include "dataentry/Modulo.h"
#include "model/AuxAsig.h"
#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/PruebaCeldaManual.h"
#include "model/Reglas.h"
#include "platform/tablas/Tabla.h"
#include "solution/EdicionCeldas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace entrada;
using namespace modelo;

namespace solucion {

namespace {

// Ties a list to its names and its table. The table is a pointer to member, so the array can be
// constant and still serve whichever TDataMod the caller passes.
struct DefLista
{
    TListaSolucion lista;
    const char* nombre;
    const char* componente;
    plat::Tabla TDataMod::*tabla;
};

// Lookups compare the values, so the order of the rows is free, but their number must equal
// NumListasSolucion: a larger count would leave zeroed entries, whose null name ListaDeNombre
// would compare.
const DefLista Listas[NumListasSolucion] = {
    {TListaSolucion::SinColocar, "sincolocar", "TablaSinColocar", &TDataMod::TablaSinColocar},
    {TListaSolucion::Colocadas, "colocadas", "TablaColocadas", &TDataMod::TablaColocadas},
    {TListaSolucion::Fijas, "fijas", "TablaFijas", &TDataMod::TablaFijas},
    {TListaSolucion::Marcadas, "marcadas", "TablaMarcadas", &TDataMod::TablaMarcadas},
    {TListaSolucion::Libres, "libres", "TablaReasig", &TDataMod::TablaReasig},
    {TListaSolucion::NoProhib, "noprohib", "TablaNoProhib", &TDataMod::TablaNoProhib},
    {TListaSolucion::NoPref, "nopref", "TablaNoPref", &TDataMod::TablaNoPref},
    {TListaSolucion::NoAlter, "noalter", "TablaNoAlter", &TDataMod::TablaNoAlter},
    {TListaSolucion::InfoProf, "infoprof", "TablaInfoProf", &TDataMod::TablaInfoProf},
    {TListaSolucion::ProfDisp, "profdisp", "TablaProfDisp", &TDataMod::TablaProfDisp},
};

// Ninguna has no entry and gives nullptr, which the callers turn into an empty name or a null
// table.
const DefLista* Def(TListaSolucion l)
{
    for (const DefLista& d : Listas)
        if (d.lista == l) return &d;
    return nullptr;
}

// The position of a letter is the day number from 0. CampoDiaHora builds field names from it and
// DiaHoraDeCampo reads them back, so the letters must match the table's field names.
const char LetrasDias[] = "LMXJVSD";

// INDETERMINADO and anything above it stand for no definite entity and give an empty text, as does
// an array that is not allocated. strnlen stops at the field's size, so an abbreviation that fills
// it without a closing zero is still read within bounds.
std::string Abrev(const TEntidad* arr, int capacidad, int32_t i)
{
    if (!arr || i >= INDETERMINADO || !IndiceValido(i, capacidad)) return {};
    return std::string(arr[i].ABREV, strnlen(arr[i].ABREV, sizeof arr[i].ABREV));
}

std::string Nombre(const TEntidad& e)
{
    return std::string(e.Nombre, strnlen(e.Nombre, sizeof e.Nombre));
}

// VACIO is narrowed to 16 bits first, so that it compares equal to a 16-bit field holding that
// mark; an empty number then shows as a blank, not as a figure.
std::string Numero(int16_t n)
{
    return n == static_cast<int16_t>(VACIO) ? std::string() : std::to_string(n);
}

std::string Decimal(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%1.1f", v);
    return b;
}

// Slots below NumProfes may be unused, so the teacher lists test each one here before reading it.
bool ProfeEnUso(int t)
{
    return Escuela().Profes && IndiceValido(t, MaxProfes) && Escuela().Profes[t].Id != VACIO;
}

// Rings are placed with their head at the ring's cell: the member's own cells
// start its offset further on.
int CeldaDelAnillo(const TSesion& s)
{
    // With a step of 2, a member at cell 10 with offset 1 and piece 0 gives 10 - 2 * (1 + 0) = 8,
    // the cell the preference test in EnLista has to be asked about.
    return s.Posicion - Paso(Escuela()) * (s.Desplazamiento + s.Pieza);
}

// Expects a placed session with a valid index, which EnLista has checked before calling. A result
// of 0 from EvaluaAlternancia counts as a breach.
bool IncumpleAlternancia(int i)
{
    TSesion& s = Escuela().Sesiones[i];
    const TAuxAsig* aux = ObtenAuxAsig(s.Linea);
    if (!aux) return false;
    const int n = aux->SesionesSemana;
    // In a five-day week, 2 sessions are judged with mode 2 and 3 sessions with mode 1; a single
    // session, or 4 and more, cannot be listed.
    if (n <= 1 || n > Escuela().NumDias - 2) return false;
    const uint8_t modo = n == Escuela().NumDias - 2 ? 1 : 2;
    return EvaluaAlternancia(&s, s.Posicion, modo) == 0;
}

// The fields of a table by name, looked up once for a whole fill.
std::vector<plat::Campo*> CamposDe(plat::Tabla& t, std::initializer_list<const char*> nombres)
{
    std::vector<plat::Campo*> v;
    // The order of the names becomes the index the writers use, so a name moved in a caller's list
    // moves the column its values go to.
    for (const char* n : nombres)
        v.push_back(&t.CampoPorNombre(n));
    return v;
}

void EscribeSesiones(plat::Tabla& t, const std::vector<TFilaSesion>& filas)
{
    const std::vector<plat::Campo*> c =
        CamposDe(t, {"POSICION", "NUM", "ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR", "SESION",
                     "TIPO", "CON", "CONFLEX", "NIVELCON", "DIAHORA"});
    for (const TFilaSesion& f : filas) {
        t.Anade();
        c[0]->FijaEntero(f.POSICION);
        c[1]->FijaEntero(f.NUM);
        // These 13 texts follow the field names from the third one on, hence k + 2 below. Both
        // lists must change together: a swap would put texts under the wrong column without any
        // error.
        const std::string* textos[] = {&f.ASIG,    &f.PROF,     &f.PROFR,  &f.GRUP, &f.GRUPR,
                                       &f.AULA,    &f.AULAR,    &f.SESION, &f.TIPO, &f.CON,
                                       &f.CONFLEX, &f.NIVELCON, &f.DIAHORA};
        for (size_t k = 0; k < std::size(textos); ++k)
            c[k + 2]->FijaTexto(*textos[k]);
        t.Publica();
    }
}

void EscribeInfoProf(plat::Tabla& t, const std::vector<TFilaInfoProf>& filas)
{
    // The indices 0 to 8 below follow this order of names; figures go in as floating values, in
    // hours.
    const std::vector<plat::Campo*> c = CamposDe(
        t, {"NUM", "PROF", "NOMPROF", "PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"});
    for (const TFilaInfoProf& f : filas) {
        t.Anade();
        c[0]->FijaEntero(f.NUM);
        c[1]->FijaTexto(f.PROF);
        c[2]->FijaTexto(f.NOMPROF);
        c[3]->FijaFlotante(f.PUESTAS);
        c[4]->FijaFlotante(f.SINPONER);
        c[5]->FijaFlotante(f.HUECOS);
        c[6]->FijaFlotante(f.PERMANEN);
        c[7]->FijaFlotante(f.HDISPEXT);
        c[8]->FijaTexto(f.MAXMIN);
        t.Publica();
    }
}

void EscribeProfDisp(plat::Tabla& t, const std::vector<TFilaProfDisp>& filas)
{
    const std::vector<plat::Campo*> c = CamposDe(t, {"NUM", "PROF", "NOMPROF"});
    // Filled day by day with HorasProfDisp hours each, the same layout as Libre, so one index
    // serves both: day 1, hour 2 (from 0) is 1 * 20 + 2 = 22 in either.
    std::vector<plat::Campo*> horas;
    for (int d = 0; d < DiasProfDisp; ++d)
        for (int h = 0; h < HorasProfDisp; ++h)
            horas.push_back(&t.CampoPorNombre(CampoDiaHora(d, h)));
    for (const TFilaProfDisp& f : filas) {
        t.Anade();
        c[0]->FijaEntero(f.NUM);
        c[1]->FijaTexto(f.PROF);
        c[2]->FijaTexto(f.NOMPROF);
        // A new row is blank: only the free hours are written.
        for (size_t k = 0; k < horas.size(); ++k)
            if (f.Libre[k]) horas[k]->FijaTexto("D");
        t.Publica();
    }
}

} // namespace

const char* NombreLista(TListaSolucion l)
{
    const DefLista* d = Def(l);
    return d ? d->nombre : "";
}

TListaSolucion ListaDeNombre(const std::string& nombre)
{
    for (const DefLista& d : Listas)
        if (nombre == d.nombre) return d.lista;
    return TListaSolucion::Ninguna;
}

bool EsListaSesiones(TListaSolucion l)
{
    return l != TListaSolucion::InfoProf && l != TListaSolucion::ProfDisp && l != TListaSolucion::Ninguna;
}

plat::Tabla* TablaDeLista(TDataMod& m, TListaSolucion l)
{
    const DefLista* d = Def(l);
    return d ? &(m.*(d->tabla)) : nullptr;
}

const char* ComponenteDeLista(TListaSolucion l)
{
    const DefLista* d = Def(l);
    return d ? d->componente : "";
}

// ---- the session lists ----

bool CabezaDeBloque(int sesion)
{
    // The checks come before the record is touched, so any integer may be passed, including one
    // read from a table row. UltimaSesion is itself a valid index, not a count.
    if (!Escuela().Sesiones || !IndiceValido(sesion, MaxSesiones) || sesion > Escuela().UltimaSesion)
        return false;
    const TSesion& s = Escuela().Sesiones[sesion];
    return s.Linea != VACIO && s.Pieza <= 0;
}

bool EnLista(TListaSolucion l, int i)
{
    // Also guards the index for everything below: past this line the session record exists.
    if (!CabezaDeBloque(i)) return false;
    const TSesion& s = Escuela().Sesiones[i];
    const bool colocada = s.Posicion != -1;
    switch (l) {
    case TListaSolucion::SinColocar:
        return !colocada;
    case TListaSolucion::Colocadas:
        return colocada;
    case TListaSolucion::Fijas:
        return colocada && (s.Marcas & MarcaFija);
    case TListaSolucion::Marcadas:
        return colocada && (s.Marcas & MarcaMarcada);
    case TListaSolucion::Libres:
        // Placement does not matter here: an unplaced session is listed too, and one reassigned
        // entity of the three is enough.
        return s.IdProfR < INDETERMINADO || s.IdGrupoR < INDETERMINADO || s.IdAulaR < INDETERMINADO;
    case TListaSolucion::NoProhib:
    case TListaSolucion::NoPref: {
        if (!colocada || !LineaReal(s)) return false;
        // The result is a code, and the two lists take separate values of it: -1 to -3 and -7 go
        // to NoProhib, -4 to -6 and -8 to NoPref. A session thus stands in at most one of them,
        // and other results put it in neither.
        const int r = PruebaPreferenciasSesion(i, CeldaDelAnillo(s));
        return l == TListaSolucion::NoProhib ? (r >= -3 && r <= -1) || r == -7
                                             : (r >= -6 && r <= -4) || r == -8;
    }
    case TListaSolucion::NoAlter:
        return colocada && LineaReal(s) && IncumpleAlternancia(i);
    default:
        return false;
    }
}

std::string DiaHoraDeCelda(int posicion)
{
    // Tested before the week's size, so an unplaced session shows its dots even when the day has
    // no cells.
    if (posicion == -1) return ".......";
    const int W = CeldasDia(Escuela());
    if (W <= 0 || posicion < 0) return {};
    // With 12 cells a day, cell 15 is day 1 and c = 3, shown as (3 + 2) * 0.5 = 2.5 after the
    // second day's name. The 2 added makes the first cell of a day read 1.0.
    const int dia = posicion / W, c = posicion % W;
    const std::string nombre = dia < 7 ? std::string(IdiomaActual().NombresDias[dia],
                                                     strnlen(IdiomaActual().NombresDias[dia], LongNombreDia))
                                       : std::string();
    return nombre + " (" + Decimal((c + 2) * 0.5) + ")";
}

TFilaSesion FilaSesion(int i, int num)
{
    TFilaSesion f;
    if (!Escuela().Sesiones || !IndiceValido(i, MaxSesiones)) return f;
    const TSesion& s = Escuela().Sesiones[i];
    // POSICION carries the session's index, not its cell; SesionDePosicion takes it back from a
    // row. The cell goes to DIAHORA.
    f.POSICION = i;
    f.NUM = num;
    if (Escuela().NomAsig && IndiceValido(s.IdNomAsig, MaxNomAsig))
        f.ASIG.assign(Escuela().NomAsig[s.IdNomAsig].ABREV,
                      strnlen(Escuela().NomAsig[s.IdNomAsig].ABREV, sizeof Escuela().NomAsig[0].ABREV));
    // A session without a definite teacher shows the one chosen for it; if none is chosen either,
    // Abrev leaves the text empty. The room follows the same rule.
    f.PROF = Abrev(Escuela().Profes, MaxProfes, s.IdProf < INDETERMINADO ? s.IdProf : s.IdProfElegido);
    f.PROFR = Abrev(Escuela().Profes, MaxProfes, s.IdProfR);
    f.GRUP = Abrev(Escuela().Grupos, MaxGrupos, s.IdGrupo);
    f.GRUPR = Abrev(Escuela().Grupos, MaxGrupos, s.IdGrupoR);
    f.AULA = Abrev(Escuela().Aulas, MaxAulas, s.IdAula < INDETERMINADO ? s.IdAula : s.IdAulaElegida);
    f.AULAR = Abrev(Escuela().Aulas, MaxAulas, s.IdAulaR);
    const int u = Paso(Escuela());
    // A duration above one step is the whole length; otherwise the length is that of the pieces
    // from this one on. With a step of 2, duration 2 and 3 pieces, the head gives 3 * 2 = 6
    // half-hours, written as 3.0.
    const int longitud = s.Duracion > u ? s.Duracion : (s.NumPiezas - s.Pieza) * u;
    if (longitud > 0) f.SESION = Decimal(longitud * 0.5);
    // A zero type is left out because assigning it would make a text of one null character instead
    // of an empty one.
    if (s.TIPO != 0) f.TIPO.assign(1, s.TIPO);
    if (const TLineaAsig* l = ObtenLineaAsig(s.Linea)) {
        f.CON = Numero(l->NCON);
        f.CONFLEX = Numero(l->NCONFLEX);
        f.NIVELCON = Numero(l->NIVELCON);
    }
    f.DIAHORA = DiaHoraDeCelda(s.Posicion);
    return f;
}

std::vector<TFilaSesion> FilasLista(TListaSolucion l)
{
    std::vector<TFilaSesion> v;
    if (!EsListaSesiones(l)) return v;
    // Bounded by the array as well as by the last session; a last session of -1 leaves the loop
    // without a pass and the list empty.
    const int ultima = std::min(Escuela().UltimaSesion, MaxSesiones - 1);
    for (int i = 0; i <= ultima; ++i)
        if (EnLista(l, i)) v.push_back(FilaSesion(i, static_cast<int>(v.size()) + 1));
    return v;
}

// ---- the teacher lists ----

std::string MaxMinProfesor(int t)
{
    // Extremes of the daily load in half-hour cells, started so that the first day read replaces
    // them. A day without sessions counts as 0 and becomes the minimum. Sessions of type 'G' add
    // nothing to the load.
    int mayor = 0, menor = 100;
    const int W = CeldasDia(Escuela());
    const int32_t* o = ProfeEnUso(t) ? Escuela().Profes[t].Ocupacion : nullptr;
    for (int d = 0; o && d < Escuela().NumDias; ++d) {
        // Each occupied cell once: a long session counts its half-hours.
        int carga = 0;
        for (int c = d * W; c < (d + 1) * W && c < MaxCeldasSemana; ++c)
            if (o[c] >= 0 && o[c] <= Escuela().UltimaSesion && o[c] < MaxSesiones &&
                Escuela().Sesiones[o[c]].TIPO != 'G')
                ++carga;
        mayor = std::max(mayor, carga);
        menor = std::min(menor, carga);
    }
    const std::string si = TraduceTexto("SSi", "Si"), no = TraduceTexto("SNo", "No");
    // The limits are in hours and the loads in half-hours, hence the factor 2: a maximum of 6
    // hours allows 12 occupied cells.
    return (mayor <= 2 * Escuela().MaxHorasProfDia ? si : no) + " / " +
           (menor >= 2 * Escuela().MinHorasProfDia ? si : no);
}

std::vector<TFilaInfoProf> FilasInfoProf()
{
    std::vector<TFilaInfoProf> v;
    for (int t = 0; t < Escuela().NumProfes && t < MaxProfes; ++t) {
        int p = 0, g = 0, un = 0, pl = 0;
        // The four totals come back in half-hours; a teacher whose totals cannot be worked out is
        // left out of the list.
        if (!ProfeEnUso(t) || !CalculaHorasEntidad(Escuela().Profes, t, p, g, un, pl)) continue;
        TFilaInfoProf f;
        // The number is the teacher's slot plus one, so skipped slots leave gaps, unlike the
        // running number of the session lists.
        f.NUM = t + 1;
        f.PROF = Abrev(Escuela().Profes, MaxProfes, t);
        f.NOMPROF = Nombre(Escuela().Profes[t]);
        f.PUESTAS = pl * 0.5;
        f.SINPONER = un * 0.5;
        f.HUECOS = g * 0.5;
        f.PERMANEN = p * 0.5;
        // p / 2 is an integer division: with 5 days of 6 hours and p = 7, this gives 30 - 3 = 27
        // whole hours, while PERMANEN shows 3.5.
        f.HDISPEXT = Escuela().NumDias * Escuela().NumHoras - p / 2;
        f.MAXMIN = MaxMinProfesor(t);
        v.push_back(std::move(f));
    }
    return v;
}

std::vector<TFilaProfDisp> FilasProfDisp()
{
    std::vector<TFilaProfDisp> v;
    for (int t = 0; t < Escuela().NumProfes && t < MaxProfes; ++t) {
        if (!ProfeEnUso(t)) continue;
        TFilaProfDisp f;
        f.NUM = t + 1;
        f.PROF = Abrev(Escuela().Profes, MaxProfes, t);
        f.NOMPROF = Nombre(Escuela().Profes[t]);
        const int32_t* o = Escuela().Profes[t].Ocupacion;
        for (int d = 0; o && d < Escuela().NumDias && d < DiasProfDisp; ++d)
            for (int h = 0; h < Escuela().NumHoras && h < HorasProfDisp; ++h) {
                // An hour covers cells c and c + 1, and both must be empty for it to be free. With
                // 6 hours a day, day 1 and hour 2 look at cells 16 and 17, yet are stored at 22,
                // because Libre has room for 20 hours in each day.
                const int c = 2 * (d * Escuela().NumHoras + h);
                if (c + 1 < MaxCeldasSemana && o[c] < 0 && o[c + 1] < 0)
                    f.Libre[static_cast<size_t>(d * HorasProfDisp + h)] = true;
            }
        v.push_back(std::move(f));
    }
    return v;
}

std::string CampoDiaHora(int dia, int hora)
{
    // Day 2 and hour 9 give "X10". The day is clamped to the seven letters; the hour is used as
    // given, so callers keep it below HorasProfDisp.
    return std::string(1, LetrasDias[std::clamp(dia, 0, DiasProfDisp - 1)]).append(std::to_string(hora + 1));
}

namespace {

// Day and hour (from 0) of a day-hour field; false for any other field.
bool DiaHoraDeCampo(const std::string& campo, int& dia, int& hora)
{
    // The reverse of CampoDiaHora: "X10" gives day 2 and hour 9, while "L0", "L21" and "NUM" are
    // refused. On false the outputs keep their former values.
    if (campo.size() < 2 || campo.size() > 3) return false;
    const char* p = std::strchr(LetrasDias, campo[0]);
    // strchr also finds the closing zero of the string, so a leading null character has to be
    // refused separately.
    if (!p || campo[0] == 0) return false;
    int h = 0;
    for (size_t k = 1; k < campo.size(); ++k) {
        if (campo[k] < '0' || campo[k] > '9') return false;
        h = h * 10 + (campo[k] - '0');
    }
    if (h < 1 || h > HorasProfDisp) return false;
    dia = static_cast<int>(p - LetrasDias);
    hora = h - 1;
    return true;
}

} // namespace

bool CampoProfDispSinOrden(const std::string& campo)
{
    int d = 0, h = 0;
    // h counts from 0, so "L8" gives false, while "L9" and "S1" give true.
    return DiaHoraDeCampo(campo, d, h) && (d >= 5 || h >= 8);
}

// ---- captions and columns ----

std::string TituloCampoLista(const std::string& campo)
{
    // Joined to the title of the teacher, group or room for their reassigned columns, as in
    // "Prof.~Reasig", so both columns share one base text.
    const std::string reasig = std::string(1, '~').append(TraduceTexto("SReasig", "Reasig"));
    if (campo == "NUM") return TraduceTexto("SNum", "N\xBA");
    if (campo == "ASIG") return TraduceTexto("SAsig", "Asig.");
    if (campo == "PROF") return TraduceTexto("SProf", "Prof.");
    if (campo == "NOMPROF") return TraduceTexto("SNombre", "Nombre");
    if (campo == "PROFR") return TraduceTexto("SProf", "Prof.") + reasig;
    if (campo == "GRUP") return TraduceTexto("SGrup", "Grup.");
    if (campo == "GRUPR") return TraduceTexto("SGrup", "Grup.") + reasig;
    if (campo == "AULA") return TraduceTexto("SAula", "Aula");
    if (campo == "AULAR") return TraduceTexto("SAula", "Aula") + reasig;
    if (campo == "SESION") return TraduceTexto("SSesiones", "Sesiones");
    if (campo == "TIPO") return TraduceTexto("STipo", "Tipo");
    if (campo == "CON") return TraduceTexto("SConexion", "Conexi\xF3n");
    if (campo == "CONFLEX")
        return TraduceTexto("SConex", "Conex") + "~" + TraduceTexto("SFlexible", "Flexible");
    if (campo == "NIVELCON")
        return TraduceTexto("SNivel", "Nivel") + "~" + TraduceTexto("SConexion", "Conexion");
    if (campo == "DIAHORA") return TraduceTexto("SDia", "Dia") + " (" + TraduceTexto("SHora", "Hora") + ")";
    if (campo == "PUESTAS") return TraduceTexto("SPuestas", "Puestas");
    if (campo == "SINPONER") return TraduceTexto("SSinPoner", "Sin poner");
    if (campo == "HUECOS") return TraduceTexto("SHuecos", "Huecos");
    if (campo == "PERMANEN") return TraduceTexto("SPermanencia", "Permanencia");
    if (campo == "HDISPEXT") return TraduceTexto("SHDispExt", "H.Disp.Exteriores");
    if (campo == "MAXMIN") return TraduceTexto("SMinSesProf", "Cumple Max/Min.Ses.Prof");
    return {};
}

bool CampoListaVisible(TListaSolucion l, const std::string& campo)
{
    // Hidden in every list: the column is there for the program to find a row's session.
    if (campo == "POSICION") return false;
    if (EsListaSesiones(l) && (campo == "CONFLEX" || campo == "NIVELCON"))
        return Escuela().ConexionesFlexibles != 0;
    int d = 0, h = 0;
    // With 5 days of 6 hours, "V6" is shown while "V7" and "S1" are hidden. Fields that are not a
    // day and hour, such as PROF, fall through and stay visible.
    if (l == TListaSolucion::ProfDisp && DiaHoraDeCampo(campo, d, h))
        return d < Escuela().NumDias && h < Escuela().NumHoras;
    return true;
}

// ---- filling the tables ----

int RellenaLista(TDataMod& m, TListaSolucion l)
{
    plat::Tabla* t = TablaDeLista(m, l);
    if (!t) return -1;
    try {
        // The grids hear the fill once, at its end.
        ControlesRetenidos retenidos(*t);
        // An edit left open by earlier work is dropped first, so that it cannot be stored among
        // the new rows.
        if (t->Estado() == plat::EstadoTabla::Editando || t->Estado() == plat::EstadoTabla::Insertando)
            t->Cancela();
        // Opened first: emptied while closed, it would be read once to be
        // emptied and again to be opened.
        if (!t->Activa()) t->Abre();
        t->VaciaTabla();
        t->FijaIndice("NUM");
        // The rows reach the disk together: one lock of the table and one
        // write for the whole list, not one of each a row.
        plat::LoteTabla lote(*t);
        int n = 0;
        if (l == TListaSolucion::InfoProf) {
            const std::vector<TFilaInfoProf> filas = FilasInfoProf();
            EscribeInfoProf(*t, filas);
            n = static_cast<int>(filas.size());
        } else if (l == TListaSolucion::ProfDisp) {
            const std::vector<TFilaProfDisp> filas = FilasProfDisp();
            EscribeProfDisp(*t, filas);
            n = static_cast<int>(filas.size());
        } else {
            const std::vector<TFilaSesion> filas = FilasLista(l);
            EscribeSesiones(*t, filas);
            n = static_cast<int>(filas.size());
        }
        // Reached when all the rows were written; an exception above skips it. The batch is closed
        // before the cursor goes to the first row.
        lote.Termina();
        t->Primero();
        return n;
    } catch (const plat::ErrorTabla&) {
        // What the table holds now is no list: the caller says so, never
        // shows it as one.
        if (t->Activa() && t->Estado() != plat::EstadoTabla::Navegando) t->Cancela();
        // Passed on so that the caller learns of the failure instead of getting a row count.
        // Unwinding has already destroyed the batch and the hold on the controls when the handler
        // runs.
        throw;
    }
}

int SesionDePosicion(int posicion)
{
    // A row may be older than the timetable: if its session has since been emptied or no longer
    // heads a block, the answer is -1, not another session.
    return CabezaDeBloque(posicion) ? posicion : -1;
}

} // namespace solucion
