/*
 * Fills in a row just added to one of the module's tables. Each handler leaves at once while
 * SinEventos is set; otherwise it picks the lowest ID free both in the model arrays and in the
 * table's file, writes N, ID and the defaults while IdNuevo is set, and then raises the change
 * flags. Teachers, groups and rooms share one routine, which also posts the row and reads it into
 * the model; the other handlers leave the row open for the user. When no ID is free the insert is
 * cancelled and no flag changes.
 */
#include "dataentry/ReglasNuevoRegistro.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/InterfazMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace modelo;

namespace entrada {

namespace {

// StrToInt: a whole decimal number (sign allowed, blanks around it), else the
// platform's conversion error, which cancels the insert.
int ConvierteEntero(const std::string& texto)
{
    const std::string t = RecortaBlancos(texto);
    char* fin = nullptr;
    errno = 0;
    // Empty text skips strtol, so fin stays null and the test below rejects it. For "12x" fin
    // stops at the "x", which is rejected too.
    const long v = t.empty() ? 0 : std::strtol(t.c_str(), &fin, 10);
    // ERANGE catches what overflows a long; the INT32 bounds are still needed where long has 64
    // bits, or 3000000000 would be cut by the cast.
    if (t.empty() || !fin || *fin != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw plat::ErrorTabla("'" + texto + "' no es un valor entero v\xE1lido");
    return static_cast<int>(v);
}

// RAII for IdNuevo: set while the rule runs, back to -1 on every exit.
class IdNuevoAmbito
{
  public:
    IdNuevoAmbito(TDataMod& m, int valor) : m_(m) { m_.IdNuevo = valor; }
    ~IdNuevoAmbito() { m_.IdNuevo = -1; }
    // Not copyable, since a copy's destructor would put IdNuevo back to -1 while the rule is still
    // running.
    IdNuevoAmbito(const IdNuevoAmbito&) = delete;
    IdNuevoAmbito& operator=(const IdNuevoAmbito&) = delete;

  private:
    TDataMod& m_;
};

// The IDs the rows of a table's file hold, whatever its filter, range or
// order shows: a row typed but not yet copied into the model keeps its slot.
std::vector<char> IdsEnArchivo(const plat::Tabla& t, int capacidad)
{
    // One flag per slot. A closed table, or one without an ID field, returns them all clear, so
    // that the model alone decides which slot is free.
    std::vector<char> usados(static_cast<size_t>(std::max(capacidad, 0)), 0);
    const plat::ArchivoDbf* a = t.Activa() ? t.Archivo() : nullptr;
    const int campo = a ? a->IndiceCampo("ID") : -1;
    if (campo < 0) return usados;
    const plat::CampoDbf& c = a->Campos()[static_cast<size_t>(campo)];
    double v = 0;
    for (uint32_t r = 0; r < a->NumRegistros(); ++r)
        if (!a->Borrado(r) && plat::LeeNumero(plat::TextoDeCampo(c, a->BytesCampo(r, campo)), v) && v >= 0 &&
            v < capacidad)
            usados[static_cast<size_t>(v)] = 1;
    return usados;
}

// The lowest slot below the capacity that is free in the model and named by
// no row of the table, or -1.
template <class F> int SlotLibre(const plat::Tabla& t, int capacidad, F libre)
{
    // Has exactly `capacidad` flags, so the loop's index stays in range; with capacity 0 or less
    // the loop does not run and the result is -1.
    const std::vector<char> enTabla = IdsEnArchivo(t, capacidad);
    for (int i = 0; i < capacidad; ++i)
        if (libre(i) && !enTabla[static_cast<size_t>(i)]) return i;
    return -1;
}

// A null model array counts as having no free slot, which makes HaySlot cancel the insert.
int SlotLibreEntidad(const plat::Tabla& t, const TEntidad* e, int capacidad)
{
    if (!e) return -1;
    return SlotLibre(t, capacidad, [&](int i) { return e[i].Id == VACIO; });
}

// The largest N of the slots in use, + 10 (10 when none is in use).
int SiguienteN(const TEntidad* e, int capacidad)
{
    bool alguno = false;
    int mayor = 0;
    for (int i = 0; i < capacidad; ++i)
        if (e[i].Id != VACIO) {
            // The first slot in use sets the maximum instead of being compared with 0, so negative
            // numbers count: a lone N of -5 gives 5, not 10.
            mayor = alguno ? std::max(mayor, static_cast<int>(e[i].N)) : e[i].N;
            alguno = true;
        }
    return alguno ? mayor + 10 : 10;
}

// Without a free slot the new row is dropped: moving to the first row
// cancels the unmodified insert.
bool HaySlot(plat::Tabla& t, int slot)
{
    if (slot >= 0) return true;
    t.Primero();
    return false;
}

// With `tablas` false TablasModificadas keeps its value; it is not cleared.
void Marca(bool tablas)
{
    CambiosPendientes = 1;
    EstructuraModificada = 1;
    if (tablas) TablasModificadas = 1;
}

// Selects the model array, its capacity, the limit fields written and the routine that reads the
// row back.
enum class TipoEntidad { Prof, Grup, Aula };

// Unlike the other handlers, this one posts the row itself, so the row must be complete, with its
// abbreviation, before Publica.
void NuevaEntidad(TDataMod& m, plat::Tabla& t, TipoEntidad tipo)
{
    if (m.SinEventos) return;
    if (Escuela().ImpedirCambiarNombres) plat::Aborta();
    TEntidad* e = tipo == TipoEntidad::Prof   ? Escuela().Profes
                  : tipo == TipoEntidad::Grup ? Escuela().Grupos
                                              : Escuela().Aulas;
    const int capacidad = tipo == TipoEntidad::Prof   ? MaxProfes
                          : tipo == TipoEntidad::Grup ? MaxGrupos
                                                      : MaxAulas;
    const int i = SlotLibreEntidad(t, e, capacidad);
    if (!HaySlot(t, i)) return;
    // A second limit beside the slot search: rows whose ID is blank or out of range occupy no slot
    // there but still count as rows.
    if (t.NumRegistros() >= capacidad) {
        t.Primero();
        return;
    }
    {
        IdNuevoAmbito id(m, i);
        // N comes from the model, not from the row count: with 10, 20 and 40 in use the new row
        // gets N 50 and the abbreviation "50".
        const int n = SiguienteN(e, capacidad);
        t("N").FijaEntero(n);
        t("ID").FijaEntero(i);
        t("ABREV").FijaTexto(AbrevDeNumero(n));
        if (tipo == TipoEntidad::Prof) {
            t("MAXHDIA").FijaEntero(Escuela().MaxHorasProfDia);
            t("MINHDIA").FijaEntero(Escuela().MinHorasProfDia);
        } else {
            t("MAXALUM").FijaEntero(0);
        }
        // Both CUAD fields start as 200 dots each.
        const std::string puntos(200, '.');
        t("CUAD1").FijaTexto(puntos);
        t("CUAD2").FijaTexto(puntos);
        m.Marco().RefrescaPanelPref();
        t.Publica();
    }
    // Posted at once: a new teacher, group or room is a change to save.
    Escuela().DatosModificados = 1;
    Marca(true);
    // Runs after the post, with IdNuevo already back at -1, and brings the stored row into model
    // slot i, which then no longer depends on the table to be seen as taken.
    switch (tipo) {
    case TipoEntidad::Prof:
        LeeRegistroProf(m, i);
        break;
    case TipoEntidad::Grup:
        LeeRegistroGrupo(m, i);
        break;
    case TipoEntidad::Aula:
        LeeRegistroAula(m, i);
        break;
    }
}

// A line for which ObtenLineaAsig gives null is treated as taken, never as free.
int SlotLibreLinea(const plat::Tabla& t)
{
    if (!Escuela().LineasAsig) return -1;
    return SlotLibre(t, MaxLineasAsig, [](int i) {
        const TLineaAsig* l = ObtenLineaAsig(i);
        return l && l->ID == VACIO;
    });
}

} // namespace

// Trims control characters as well as spaces. The unsigned cast matters: accented Windows-1252
// bytes are negative as signed char and would be trimmed too. Text of blanks alone gives "".
std::string RecortaBlancos(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

// At most four characters: 9999 gives "9999", while 10000 gives an empty abbreviation rather than
// a cut one that could match another.
std::string AbrevDeNumero(int n)
{
    std::string s = std::to_string(n);
    return s.size() <= 4 ? s : std::string();
}

// Cycles through 23 palette entries, so 1 and 24 share a colour. The second modulo keeps the index
// valid for negative n: -1 gives 22.
std::string ColorFondoNuevo(int n)
{
    return std::to_string(Escuela().PaletaColores[((n % 23) + 23) % 23]);
}

// The row stays open after the defaults, and TablasModificadas is not raised here, which is why
// Marca is not used.
void NuevoRegistroNomAsg(TDataMod& m, plat::Tabla& t)
{
    if (m.SinEventos) return;
    if (Escuela().ImpedirCambiarNombres) plat::Aborta();
    const int i = Escuela().NomAsig
                      ? SlotLibre(t, MaxNomAsig, [](int k) { return Escuela().NomAsig[k].Id == VACIO; })
                      : -1;
    if (!HaySlot(t, i)) return;
    {
        IdNuevoAmbito id(m, 1);
        m.NNuevo = t.NumRegistros() + 1;
        t("N").FijaEntero(m.NNuevo);
        t("ID").FijaEntero(i);
        t("POND").FijaEntero(1);
        t("COLORFONDO").FijaTexto(ColorFondoNuevo(m.NNuevo));
        t("ESTILOFOND").FijaEntero(4);
        t("COLORFUENT").FijaTexto("0");
    }
    CambiosPendientes = 1;
    EstructuraModificada = 1;
}

void NuevoRegistroProf(TDataMod& m, plat::Tabla& t)
{
    NuevaEntidad(m, t, TipoEntidad::Prof);
}

void NuevoRegistroGrup(TDataMod& m, plat::Tabla& t)
{
    NuevaEntidad(m, t, TipoEntidad::Grup);
}

void NuevoRegistroAula(TDataMod& m, plat::Tabla& t)
{
    NuevaEntidad(m, t, TipoEntidad::Aula);
}

void NuevoRegistroAsig(TDataMod& m, plat::Tabla& t)
{
    if (m.SinEventos) return;
    const int i = SlotLibreLinea(t);
    if (!HaySlot(t, i)) return;
    {
        IdNuevoAmbito id(m, i);
        m.NNuevo = t.NumRegistros() + 1;
        t("N").FijaEntero(m.NNuevo);
        t("ID").FijaEntero(i);
        // Placeholder subject, replaced below when the subject filter box holds text.
        t("ASIG").FijaTexto(".");
        InterfazMarco& marco = m.Marco();
        const struct
        {
            CajaFiltro caja;
            const char* campo;
        } cajas[] = {{CajaFiltro::Asig, "ASIG"},
                     {CajaFiltro::Prof, "PROF"},
                     {CajaFiltro::Grup, "GRUP"},
                     {CajaFiltro::Aula, "AULA"}};
        // A new line takes over the filters in use. Trimming serves only to test for blank text;
        // the field receives the text as typed.
        for (const auto& c : cajas) {
            const std::string texto = marco.TextoFiltro(c.caja);
            if (!RecortaBlancos(texto).empty()) t(c.campo).FijaTexto(texto);
        }
        const std::string conex = marco.TextoFiltro(CajaFiltro::Conex);
        if (!RecortaBlancos(conex).empty()) {
            // Text that is not a number throws here: IdNuevo is reset on the way out and the
            // change flags are not reached. A number outside 1 to 999 is just ignored.
            const int n = ConvierteEntero(conex);
            if (n >= 1 && n <= 999) {
                // The connection's own Reparto decides the field: for "12", a nonzero Reparto in
                // entry 12 writes NCONFLEX, otherwise NCON. Without a connections array it is
                // NCON.
                const bool flexible = Escuela().Conexiones && Escuela().Conexiones[n].Reparto != 0;
                t(flexible ? "NCONFLEX" : "NCON").FijaTexto(conex);
            }
        }
        if (m.NNuevo > 1) t.FijaIndice("N");
    }
    Marca(true);
}

void NuevoRegistroAsigEstruct(TDataMod& m, plat::Tabla& t)
{
    if (m.SinEventos) return;
    const int i = SlotLibreLinea(t);
    if (!HaySlot(t, i)) return;
    {
        IdNuevoAmbito id(m, i);
        // NNuevo is used as it stands, not worked out from the row count as in NuevoRegistroAsig,
        // so it must be set before the row is added.
        t("N").FijaEntero(m.NNuevo);
        t("ID").FijaEntero(i);
        t("ASIG").FijaTexto(".");
        InterfazMarco& marco = m.Marco();
        // The line is tied to the current master row of the active page; on other pages it gets no
        // such link.
        const PaginaMarco pagina = marco.PaginaActiva();
        switch (pagina) {
        case PaginaMarco::Profes:
            t("PROF").FijaTexto(marco.AbrevMaestraActual(pagina));
            break;
        case PaginaMarco::Grupos:
            t("GRUP").FijaTexto(marco.AbrevMaestraActual(pagina));
            break;
        case PaginaMarco::Aulas:
            t("AULA").FijaTexto(marco.AbrevMaestraActual(pagina));
            break;
        case PaginaMarco::Conex: {
            // Compared in lower case, so the capitals of the text do not matter.
            const std::string lflex = plat::MinusculasAscii(marco.TextoLFlex());
            t(lflex == "flexible" ? "NCONFLEX" : "NCON").FijaTexto(marco.AbrevMaestraActual(pagina));
            break;
        }
        default:
            break;
        }
        t.FijaIndice("N");
    }
    Marca(true);
}

void NuevoRegistroAsigProf(TDataMod& m, plat::Tabla& t)
{
    if (m.SinEventos) return;
    const int i = Escuela().AsigProf
                      ? SlotLibre(t, MaxAsigProf, [](int k) { return Escuela().AsigProf[k].ID == VACIO; })
                      : -1;
    if (!HaySlot(t, i)) return;
    {
        IdNuevoAmbito id(m, i);
        m.NNuevo = t.NumRegistros() + 1;
        t("N").FijaEntero(m.NNuevo);
        // Moves the subject list to its first row, if that table is open.
        if (m.TablaNomAsgList.Activa()) m.TablaNomAsgList.Primero();
        t("ID").FijaEntero(i);
        t("ASIG").FijaTexto(".");
    }
    Marca(true);
}

// The handlers keep a pointer to the module, so it must stay at the same address while its tables
// can raise them. Installing again just assigns the same handlers.
void InstalaReglasNuevoRegistro(TDataMod& m)
{
    TDataMod* p = &m;
    m.TablaNomAsg.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroNomAsg(*p, t); };
    m.TablaProf.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroProf(*p, t); };
    m.TablaGrup.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroGrup(*p, t); };
    m.TablaAula.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroAula(*p, t); };
    m.TablaAsig.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroAsig(*p, t); };
    m.TablaAsigEstruct.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroAsigEstruct(*p, t); };
    m.TablaAsigProf.AlNuevoRegistro = [p](plat::Tabla& t) { NuevoRegistroAsigProf(*p, t); };
}

} // namespace entrada
