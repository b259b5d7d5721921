/*
 * Moves the school's data between the model in memory and the work tables, in both directions. A
 * write empties its table and refills it from the used slots in one batch, mostly under Escritura;
 * a read walks the rows and puts them into the slots their ID names, mostly under Lectura, and
 * then has the result checked or completed. The subject lines have their own frames because two
 * grids show them and filters may hide rows. Names, teachers, groups and rooms have to be read
 * before the lines, whose abbreviations are resolved to slot indexes against them. Both directions
 * share the model behind Escuela(), where VACIO marks a free slot or an unresolved reference.
 */
#include "dataentry/Transferencia.h"

#include "dataentry/FilasError.h"
#include "dataentry/InterfazMarco.h"
#include "dataentry/Modulo.h"
#include "model/AuxAsig.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/CampoFijo.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace modelo;

namespace entrada {

using plat::Campo;
using plat::Tabla;

namespace {

// ---- small helpers ----

std::string Txt(const char* p, size_t n)
{
    // The search for the end stops at n, so an area filled to its last byte without a terminator
    // is still read within its bounds.
    return std::string(p, strnlen(p, n));
}
template <size_t N> std::string Txt(const char (&p)[N])
{
    return Txt(p, N);
}

// Copies `s` into an area of `n` bytes: at most n-1 characters, the rest 0.
void Copia(char* destino, size_t n, const std::string& s)
{
    plat::CopiaCampoFijo(destino, n, s);
}
template <size_t N> void Copia(char (&destino)[N], const std::string& s)
{
    Copia(destino, N, s);
}

// A whole number from a field: numbers as they are; a text must be a number
// as a whole (blanks around it allowed), else it reads as 0.
int Entero(const Campo& c)
{
    if (c.Tipo() != plat::TipoCampo::Caracter) return c.ComoEntero();
    const std::string texto = c.ComoTexto();
    std::string_view t = plat::SinBlancos(texto);
    if (t.empty()) return 0;
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped by hand: "+5"
    // reads as 5.
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    // Parsed as a floating number and then rounded, so "12.6" gives 13 and "1e2" gives 100. For
    // "12a" the parse stops before the end of the text, and the result is 0.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return 0;
    v = std::nearbyint(v);
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int>(v);
}

// The width is a minimum padded with zeros: 7 gives "007", while 1234 would keep its four digits.
std::string TresCifras(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

// A range test rather than a comparison with VACIO: it turns away the free mark, which lies
// outside the slots, and also a negative or too large id.
bool Usada(int32_t id, int capacidad)
{
    return id >= 0 && id < capacidad;
}

// A guard that undoes on every exit, also an exception from the table layer.
class CursorEspera
{
  public:
    CursorEspera() { ServDatos().CursorEspera(true); }
    ~CursorEspera() { ServDatos().CursorEspera(false); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

void AbreSiCerrada(Tabla& t)
{
    if (!t.Activa()) t.Abre();
}

// Ends an edit under way before the table is read or rewritten: a typed row is written, and a new
// row nothing was typed into goes.
void PublicaPendiente(Tabla& t)
{
    if (t.Activa()) t.SalDeEdicion();
}

// ---- the common frame of a write ----

// Closes the table, its list twin and the solution windows' objects of the
// kind, empties the table and opens it with its controls held and the
// module's events off; the destructor gives everything back (first row,
// controls, twin and solution objects open again as they were).
class Escritura
{
  public:
    // `gemela` may be null and `tipoSolucion` 0, for tables that have no list twin or no solution
    // windows to close.
    Escritura(TDataMod& m, Tabla& t, Tabla* gemela, char tipoSolucion) : m_(m), t_(t), gemela_(gemela)
    {
        // Events go off before anything is closed, so the module's handlers stay silent while the
        // table is emptied and filled.
        sinEventos_.emplace(m);
        if (gemela_ && gemela_->Activa()) {
            gemelaActiva_ = true;
            gemela_->Cierra();
        }
        if (tipoSolucion)
            for (Tabla* s : m.Marco().TablasSolucion(tipoSolucion))
                if (s && s->Activa()) {
                    // Only objects found open are closed and noted, so one that was closed before
                    // the write stays closed after it.
                    s->Cierra();
                    solucion_.push_back(s);
                }
        t_.DesactivaControles();
        // Emptied within the batch: the table reaches the disk once, emptied
        // and filled again, or stays as it was.
        try {
            t_.Cierra();
            t_.Abre();
            lote_.emplace(t_);
            t_.VaciaTabla();
        } catch (...) {
            // The write stops here (the engine's error reaches the caller);
            // what it closed comes back.
            lote_.reset();
            // A constructor that throws never gets its destructor run, so the controls and the
            // closed tables have to be given back here. The members already built, such as the
            // events guard, are destroyed by the language.
            t_.ActivaControles();
            Reabre();
            throw;
        }
    }
    ~Escritura()
    {
        // Every write ends with Termina, which posts its last row: a row still
        // in edit here is one of a write that has thrown, whose error goes on
        // to its caller, so it is dropped, never written half made.
        if (t_.Activa() && t_.Estado() != plat::EstadoTabla::Navegando)
            plat::EjecutaOrden([this] { t_.Cancela(); });
        lote_.reset();
        // Events back on before the first row and the controls: the frame
        // hears the rewritten table as it would any change.
        sinEventos_.reset();
        if (t_.Activa()) plat::EjecutaOrden([this] { t_.Primero(); });
        t_.ActivaControles();
        Reabre();
    }
    Escritura(const Escritura&) = delete;
    Escritura& operator=(const Escritura&) = delete;
    // The rows written reach the disk; ErrorTabla when they cannot.
    void Termina()
    {
        // Comes before the batch ends, so a last row still in edit goes to disk with the others.
        PublicaPendiente(t_);
        if (lote_) lote_->Termina();
    }

  private:
    // A table that cannot be opened again is said: its grid would show no
    // rows as if it had none.
    void Reabre() noexcept
    {
        // Called from a destructor and from a catch block, where a second exception would end the
        // program; hence noexcept, with a separate command for each table to open.
        if (gemelaActiva_) plat::EjecutaOrden([this] { gemela_->Abre(); });
        for (Tabla* s : solucion_)
            plat::EjecutaOrden([s] { s->Abre(); });
    }

    TDataMod& m_;
    Tabla& t_;
    Tabla* gemela_;
    // Optional so that the destructor can end it early, before it moves to the first row.
    std::optional<TDataMod::SinEventosAmbito> sinEventos_;
    std::optional<plat::LoteTabla> lote_; // the rows go to disk together
    bool gemelaActiva_ = false;
    std::vector<Tabla*> solucion_;
};

// ---- the common frame of a read ----

// Flushes the table, refreshes its twin, remembers the row and holds the
// controls; the destructor returns to the row and releases the controls.
class Lectura
{
  public:
    Lectura(Tabla& t, Tabla* gemela) : t_(t)
    {
        AbreSiCerrada(t_);
        PublicaPendiente(t_);
        t_.VaciaBuffers();
        // The twin is refreshed after the flush above, so it can see the rows just posted.
        if (gemela && gemela->Activa()) gemela->Refresca();
        marcador_ = t_.ObtenMarcador();
        t_.DesactivaControles();
    }
    ~Lectura()
    {
        // An exception leaving a destructor ends the program, so a failed return to the row is
        // swallowed; the cursor stays elsewhere, and the controls are released all the same.
        try {
            if (t_.MarcadorValido(marcador_)) t_.IrAMarcador(marcador_);
        } catch (...) {
        }
        t_.ActivaControles();
    }
    Lectura(const Lectura&) = delete;
    Lectura& operator=(const Lectura&) = delete;

  private:
    Tabla& t_;
    plat::Marcador marcador_;
};

// ---- teachers, groups and rooms ----

enum class Tipo { Prof, Grup, Aula };

// What tells the three kinds apart, so that one writer and one reader serve them all. `cuenta`
// points at the model's own counter, which the readers change through it; `filas` holds the table
// position of a slot's record, counted from 1.
struct DescEntidad
{
    TEntidad* arr;
    int capacidad;
    int* cuenta;
    int32_t* filas;
    Tabla* tabla;
    Tabla* gemela;
    char tipoSolucion;
    const char* tipoCheck;
};

// The pointers are copied out of the model at the call, so a description is good only while the
// model keeps its arrays; the callers take a new one each time.
DescEntidad Desc(TDataMod& m, Tipo tipo)
{
    switch (tipo) {
    case Tipo::Prof:
        return {Escuela().Profes,
                MaxProfes,
                &Escuela().NumProfes,
                FilasDelModulo().Prof,
                &m.TablaProf,
                &m.TablaProfList,
                'P',
                "Prof"};
    case Tipo::Grup:
        return {Escuela().Grupos,
                MaxGrupos,
                &Escuela().NumGrupos,
                FilasDelModulo().Grupo,
                &m.TablaGrup,
                &m.TablaGrupList,
                'G',
                "Grup"};
    case Tipo::Aula:
    default:
        return {Escuela().Aulas,
                MaxAulas,
                &Escuela().NumAulas,
                FilasDelModulo().Aula,
                &m.TablaAula,
                &m.TablaAulaList,
                'A',
                "Aula"};
    }
}

// The writer and the reader both take the week's size from here, so they split and join a grid at
// the same cell.
int CeldasCuadro()
{
    return std::clamp(CeldasSemana(Escuela()), 0, MaxCeldasSemana);
}

// A row keeps the record's own N and Id instead of a fresh number, so a later read puts the record
// back into the slot with that Id.
void EscribeEntidades(TDataMod& m, Tipo tipo)
{
    const DescEntidad d = Desc(m, tipo);
    if (!d.arr) return;
    Tabla& t = *d.tabla;
    Escritura escritura(m, t, d.gemela, d.tipoSolucion);
    Campo &cN = t("N"), &cId = t("ID"), &cAbrev = t("ABREV"), &cPref = t("PREF"), &cCuad1 = t("CUAD1"),
          &cCuad2 = t("CUAD2");
    const int celdas = CeldasCuadro();
    std::string cuad1, cuad2;
    // The count is one past the highest used slot, not a number of records, so free slots can lie
    // below it and are skipped in the loop.
    const int n = std::min(*d.cuenta, d.capacidad);
    for (int s = 0; s < n; ++s) {
        TEntidad& e = d.arr[s];
        if (!Usada(e.Id, d.capacidad)) continue;
        t.Anade();
        cN.FijaEntero(e.N);
        cId.FijaEntero(e.Id);
        cAbrev.FijaTexto(Txt(e.ABREV));
        // The kinds share the fields of TEntidad under different column names: MAXHDIA goes to
        // MAXALUM for groups and rooms, and Texto2 is DEPART for a teacher but EDIFICIO for a
        // room. LeeRegistroEntidad has to mirror this mapping.
        switch (tipo) {
        case Tipo::Prof:
            t("NOMBRE").FijaTexto(Txt(e.Nombre));
            t("MAXHDIA").FijaEntero(e.MAXHDIA);
            t("MINHDIA").FijaEntero(e.MINHDIA);
            t("DEPART").FijaTexto(Txt(e.Texto2));
            break;
        case Tipo::Grup:
            t("TURNO").FijaTexto(Txt(e.TURNO(), 2));
            t("NIVEL").FijaTexto(Txt(e.NIVEL(), 6));
            t("CURSO").FijaTexto(Txt(e.CURSO(), 4));
            t("GRUPO").FijaTexto(Txt(e.GRUPO(), 2));
            t("MAXALUM").FijaEntero(e.MAXHDIA);
            break;
        case Tipo::Aula:
            t("NOMBRE").FijaTexto(Txt(e.Nombre));
            t("MAXALUM").FijaEntero(e.MAXHDIA);
            t("EDIFICIO").FijaTexto(Txt(e.Texto2, 2));
            break;
        }
        // The model holds PREF in encoded form and the table in decoded form; the read encodes it
        // again.
        cPref.FijaTexto(DecodificaMacros(e.PREF));
        DivideCuadro(e.Cuadro, celdas, cuad1, cuad2);
        cCuad1.FijaTexto(cuad1);
        cCuad2.FijaTexto(cuad2);
        t.Publica();
        d.filas[s] = s + 1;
    }
    escritura.Termina();
}

// A slot whose row is gone: free, keeping its occupancy grid.
void LiberaEntidad(TEntidad& e)
{
    int32_t* ocupacion = e.Ocupacion;
    // Clearing the whole record would lose the pointer to its grid, so that is set aside and put
    // back. Id must be set afterwards, because the 0 left by the clearing is a valid slot.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.Id = VACIO;
    e.Ocupacion = ocupacion;
    std::memset(e.Cuadro, '.', sizeof e.Cuadro);
}

// Reads the row the table stands on; the caller has to place the cursor and pass that row's ID,
// which is not compared with the row here. It serves both the full read and the handlers of a
// single edited row.
void LeeRegistroEntidad(TDataMod& m, Tipo tipo, int id)
{
    const DescEntidad d = Desc(m, tipo);
    if (!d.arr || id < 0 || id >= d.capacidad) return;
    Tabla& t = *d.tabla;
    TEntidad& e = d.arr[id];
    Copia(e.ABREV, t("ABREV").ComoTexto());
    e.N = Entero(t("N"));
    e.Id = id;
    switch (tipo) {
    case Tipo::Prof:
        Copia(e.Nombre, t("NOMBRE").ComoTexto());
        Copia(e.Texto2, t("DEPART").ComoTexto());
        break;
    case Tipo::Grup:
        std::memset(e.Nombre, 0, sizeof e.Nombre);
        // The accessors give plain pointers, so the widths are passed by hand. Copia keeps one
        // byte for the terminator: TURNO and GRUPO take one character, NIVEL five and CURSO three.
        Copia(e.TURNO(), 2, t("TURNO").ComoTexto());
        Copia(e.NIVEL(), 6, t("NIVEL").ComoTexto());
        Copia(e.CURSO(), 4, t("CURSO").ComoTexto());
        Copia(e.GRUPO(), 2, t("GRUPO").ComoTexto());
        break;
    case Tipo::Aula:
        std::memset(e.Nombre, 0, sizeof e.Nombre);
        Copia(e.Nombre, t("NOMBRE").ComoTexto());
        Copia(e.Texto2, 2, t("EDIFICIO").ComoTexto());
        break;
    }
    // A preference text longer than MaxTextoPref characters is cut here, before it is encoded.
    char pref[MaxTextoPref + 1];
    Copia(pref, t("PREF").ComoTexto());
    CodificaMacros(e.PREF, pref);
    if (tipo == Tipo::Prof) {
        e.MAXHDIA = Entero(t("MAXHDIA"));
        e.MINHDIA = Entero(t("MINHDIA"));
    } else {
        // MINHDIA is not touched for groups and rooms, so it keeps what the slot held.
        e.MAXHDIA = Entero(t("MAXALUM"));
    }
    UneCuadro(e.Cuadro, CeldasCuadro(), t("CUAD1").ComoTexto(), t("CUAD2").ComoTexto());
    if (!e.Ocupacion) {
        // The model allocates every grid with its arrays; a record without one
        // only comes from a model built elsewhere.
        static std::vector<std::vector<int32_t>> extra;
        // The grids live until the program ends. When the outer vector grows, the inner ones are
        // moved and their buffers stay in place, so the pointers handed out before remain valid.
        extra.emplace_back(MaxCeldasSemana, -1);
        e.Ocupacion = extra.back().data();
    }
    // The counter only grows here: reading slot 7 when it is 5 makes it 8, and slot 3 leaves it
    // alone. A full read sets it to 0 first.
    if (id >= *d.cuenta) *d.cuenta = id + 1;
}

void LeeEntidades(TDataMod& m, Tipo tipo)
{
    const DescEntidad d = Desc(m, tipo);
    if (!d.arr) return;
    Tabla& t = *d.tabla;
    {
        // The inner block ends this guard before the checks below, so they run with the cursor
        // back on its row and the controls released.
        Lectura lectura(t, d.gemela);
        // Only a walk over every row may free the slots it did not see.
        const bool completa = !t.Filtrada() && !t.HayRango();
        std::vector<char> vista(static_cast<size_t>(d.capacidad), 0);
        *d.cuenta = 0;
        Campo& cId = t("ID");
        int posicion = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int id = Entero(cId);
            if (id < 0 || id >= d.capacidad) continue;
            // When two rows carry the same ID, the later one overwrites the slot.
            LeeRegistroEntidad(m, tipo, id);
            vista[static_cast<size_t>(id)] = 1;
            // Only accepted rows take a position: IDs 4, -1 and 2 give filas[4] = 1 and filas[2] =
            // 2.
            d.filas[id] = ++posicion;
        }
        if (completa)
            for (int i = 0; i < d.capacidad; ++i)
                if (!vista[static_cast<size_t>(i)] && d.arr[i].Id != VACIO) LiberaEntidad(d.arr[i]);
    }
    ServDatos().CompruebaEntidades(d.tipoCheck, -1);
    ServDatos().AjustarPanelSol();
}

// ---- subject lines ----

// Lookups of one read: the model does not change while the table is walked,
// so each abbreviation is looked up once.
struct CacheBusquedas
{
    // One map per kind, since the same abbreviation may name a teacher and a room. Subject and
    // activity share `nomAsig` because both are looked up among the subject names.
    std::unordered_map<std::string, int> nomAsig, grupos, profes, aulas;
};

// Without a cache, as for a single edited row, the model is searched at the call. With one, a
// failed search is remembered too, so an unknown name costs one search in the whole walk.
int BuscaNom(const std::string& abrev, CacheBusquedas* cache)
{
    if (cache) {
        auto it = cache->nomAsig.find(abrev);
        if (it != cache->nomAsig.end()) return it->second;
    }
    const int r = BuscaNomAsig(abrev.c_str(), -1);
    if (cache) cache->nomAsig.emplace(abrev, r);
    return r;
}

int BuscaEnt(TEntidad* arr, int* cuenta, const std::string& abrev, CacheBusquedas* cache,
             std::unordered_map<std::string, int> CacheBusquedas::*mapa)
{
    if (cache) {
        auto& m = cache->*mapa;
        auto it = m.find(abrev);
        if (it != m.end()) return it->second;
    }
    // The array's count goes to the search through this model field, not as an argument, so it is
    // set right before the call; a count left from another kind would not match the array.
    Escuela().NumEntidadesBusqueda = cuenta;
    int r = BuscaEntidad(arr, abrev.c_str(), -1);
    // Any result from INDETERMINADO upwards becomes VACIO, so the caller gets a slot or "none";
    // INDETERMINADO itself is set only by LeeLinea, for patterns.
    r = r < INDETERMINADO ? r : VACIO;
    if (cache) (cache->*mapa).emplace(abrev, r);
    return r;
}

void LimpiaLinea(TLineaAsig& l)
{
    std::memset(static_cast<void*>(&l), 0, sizeof l);
    // 0 is a valid slot index, so clearing the bytes is not enough: a line left at 0 would refer
    // to the first subject, group, teacher and room.
    l.ID = l.IdNomAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = VACIO;
    l.NCON = l.NCONFLEX = l.NIVELCON = static_cast<int16_t>(VACIO);
}

// A rewrite of a connection number into three digits, left for after a walk.
struct Reescritura
{
    int64_t registro;
    // Points to a string literal, so nothing has to be kept alive or freed.
    const char* campo;
    std::string texto;
};

// The subject-line fields of a table object, looked up once.
struct CamposAsig
{
    // The references belong to the table object, which must outlive this one. PROFN, GRUPN and
    // AULAN are left out because only EscribeAsig uses them.
    Campo &N, &ID, &ASIG, &GRUP, &PROF, &AULA, &ACTIV, &EDIFICIO, &NALUM, &NHORAS, &SESI, &TIPO, &NCON,
        &NCONFLEX, &NIVELCON, &SESICON, &PREF;
    explicit CamposAsig(Tabla& t)
        : N(t("N")), ID(t("ID")), ASIG(t("ASIG")), GRUP(t("GRUP")), PROF(t("PROF")), AULA(t("AULA")),
          ACTIV(t("ACTIV")), EDIFICIO(t("EDIFICIO")), NALUM(t("NALUM")), NHORAS(t("NHORAS")), SESI(t("SESI")),
          TIPO(t("TIPO")), NCON(t("NCON")), NCONFLEX(t("NCONFLEX")), NIVELCON(t("NIVELCON")),
          SESICON(t("SESICON")), PREF(t("PREF"))
    {
    }
};

// A connection number of the row: 29999 outside 1..999; a valid number whose
// three-digit form differs from the text is rewritten.
int16_t NumeroConexion(Tabla& t, Campo& c, std::vector<Reescritura>* diferidas)
{
    const std::string texto = c.ComoTexto();
    const int n = Entero(c);
    // "7" returns 7 and its text becomes "007"; an empty text, "0" or "1000" returns VACIO and the
    // text stays as typed.
    if (n < 1 || n > 999) return static_cast<int16_t>(VACIO);
    const std::string tres = TresCifras(n);
    if (tres != texto) {
        if (diferidas) {
            // Editing here would change the table in the middle of the walk, so the new text is
            // queued. The record is kept as one less than NumRegistro, the form in which LeeAsig
            // hands it to Marcador.
            diferidas->push_back({t.NumRegistro() - 1, c.Nombre() == "NCON" ? "NCON" : "NCONFLEX", tres});
        } else {
            // The row is left in edit: posting it is up to whoever is editing it.
            t.Edita();
            c.FijaTexto(tres);
        }
    }
    return static_cast<int16_t>(n);
}

void LeeLinea(Tabla& t, const CamposAsig& c, int id, CacheBusquedas* cache,
              std::vector<Reescritura>* diferidas)
{
    if (id < 0 || id >= MaxLineasAsig) return;
    TLineaAsig* p = ObtenLineaAsig(id);
    if (!p) return;
    TLineaAsig& l = *p;
    // N is no part of the line itself; it goes to the parallel AuxAsig array, which may be absent.
    if (Escuela().AuxAsig) Escuela().AuxAsig[id].N = Entero(c.N);
    LimpiaLinea(l);
    // Here and below the text is copied first and the lookup uses the copy, so what is searched is
    // what the model keeps. AULA has 5 bytes: "LAB12" is stored and looked up as "LAB1".
    Copia(l.ASIG, c.ASIG.ComoTexto());
    l.ID = id;
    l.IdNomAsig = BuscaNom(Txt(l.ASIG), cache);
    Copia(l.GRUP, c.GRUP.ComoTexto());
    l.IdGrupo = BuscaEnt(Escuela().Grupos, &Escuela().NumGrupos, Txt(l.GRUP), cache, &CacheBusquedas::grupos);
    Copia(l.PROF, c.PROF.ComoTexto());
    l.IdProf = BuscaEnt(Escuela().Profes, &Escuela().NumProfes, Txt(l.PROF), cache, &CacheBusquedas::profes);
    // A pattern overrides the lookup. For a teacher the '*' has to come first, while for a room it
    // may stand anywhere; EscribeAsig applies the same two tests, and CompletaAsigProf the
    // teacher's.
    if (l.PROF[0] == '*') l.IdProf = INDETERMINADO;
    Copia(l.AULA, c.AULA.ComoTexto());
    l.IdAula = BuscaEnt(Escuela().Aulas, &Escuela().NumAulas, Txt(l.AULA), cache, &CacheBusquedas::aulas);
    if (std::strchr(l.AULA, '*')) l.IdAula = INDETERMINADO;
    Copia(l.ACTIV, c.ACTIV.ComoTexto());
    l.IdActiv = BuscaNom(Txt(l.ACTIV), cache);
    const std::string edificio = c.EDIFICIO.ComoTexto();
    // A single character, with 0 for an empty field; EscribeAsig turns the 0 back into an empty
    // text.
    l.EDIFICIO = edificio.empty() ? 0 : edificio[0];
    l.NALUM = static_cast<int16_t>(Entero(c.NALUM));
    Copia(l.NHORAS, c.NHORAS.ComoTexto());
    Copia(l.SESI, c.SESI.ComoTexto());
    const std::string tipo = c.TIPO.ComoTexto();
    l.TIPO = tipo.empty() ? 0 : tipo[0];
    l.NCON = NumeroConexion(t, c.NCON, diferidas);
    l.NCONFLEX = NumeroConexion(t, c.NCONFLEX, diferidas);
    const int nivel = Entero(c.NIVELCON);
    l.NIVELCON = static_cast<int16_t>(nivel >= 1 && nivel <= 9 ? nivel : VACIO);
    Copia(l.SESICON, c.SESICON.ComoTexto());
    char pref[MaxTextoPref + 1];
    Copia(pref, c.PREF.ComoTexto());
    CodificaMacros(l.PREF, pref);
    if (id >= Escuela().NumLineasAsig) Escuela().NumLineasAsig = id + 1;
}

// N of the entity a line names, for PROFN, GRUPN and AULAN.
int NDe(const TEntidad* arr, int capacidad, int32_t id)
{
    // INDETERMINADO and VACIO are marks, not slots, so they are turned away before the array is
    // indexed and VACIO is returned as the number.
    if (!arr || id < 0 || id >= INDETERMINADO || id >= capacidad) return VACIO;
    return arr[id].N;
}

// ---- subject names ----

void LeeRegistroNomAsigCon(TDataMod& m, int id, const std::vector<char>* activas)
{
    if (!Escuela().NomAsig || id < 0 || id >= MaxNomAsig) return;
    Tabla& t = m.TablaNomAsg;
    TNombreAsig& r = Escuela().NomAsig[id];
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.Id = VACIO;
    Copia(r.ABREV, t("ABREV").ComoTexto());
    r.Id = id;
    FilasDelModulo().NomAsig[id] = Entero(t("N"));
    Copia(r.NOMBRE, t("NOMBRE").ComoTexto());
    Copia(r.ABREV8, t("ABREV8").ComoTexto());
    r.POND = static_cast<uint8_t>(Entero(t("POND")));
    r.ACTIV = Entero(t("ACTIV"));
    bool activa = false;
    // A full read passes flags gathered in one pass over the lines; a lone row has none and scans
    // the lines itself. Scanning for each name of a full read would multiply names by lines.
    if (activas) {
        activa = (*activas)[static_cast<size_t>(id)] != 0;
    } else if (Escuela().LineasAsig) {
        const int n = std::min(Escuela().NumLineasAsig, MaxLineasAsig);
        for (int i = 0; i < n && !activa; ++i)
            activa = Escuela().LineasAsig[i].IdActiv == id;
    }
    // Being used as an activity sets ACTIV whatever the row says. The reverse is not done: a 1 in
    // the table stays even if no line uses the name.
    if (activa) r.ACTIV = 1;
    r.COLORFONDO = Entero(t("COLORFONDO"));
    r.ESTILOFOND = Entero(t("ESTILOFOND"));
    r.COLORFUENT = Entero(t("COLORFUENT"));
    if (id >= Escuela().NumNomAsig) Escuela().NumNomAsig = id + 1;
}

// ---- teacher-subject rows ----

void LimpiaAsigProf(TAsigProf& a)
{
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    a.ID = VACIO;
    a.IdNomAsig = VACIO;
    // A position without a teacher is VACIO with NGR 0, which is also what remains when
    // LeeRegistroAsigProf cannot find the teacher.
    for (int32_t& p : a.IdProfes)
        p = VACIO;
}

} // namespace

// ---- availability grids ----

void DivideCuadro(const char* cuadro, int celdas, std::string& cuad1, std::string& cuad2)
{
    celdas = std::clamp(celdas, 0, MaxCeldasSemana);
    // The first text takes up to 200 cells and the second the rest: 230 cells split into 200 and
    // 30, while 150 give 150 and an empty second text.
    const int primera = std::min(celdas, 200);
    cuad1.assign(cuadro, static_cast<size_t>(primera));
    cuad2.assign(celdas > 200 ? cuadro + 200 : cuadro, static_cast<size_t>(celdas > 200 ? celdas - 200 : 0));
    // A cell never holds a terminator in a file.
    for (std::string* s : {&cuad1, &cuad2})
        std::replace(s->begin(), s->end(), '\0', '.');
}

void UneCuadro(char* cuadro, int celdas, const std::string& cuad1, const std::string& cuad2)
{
    celdas = std::clamp(celdas, 0, MaxCeldasSemana);
    // Filling with '.' first covers texts shorter than their part: with 230 cells and 180
    // characters in `cuad1`, cells 180 to 199 stay '.', and `cuad2` still starts at cell 200.
    // Cells past `celdas` are not touched.
    std::memset(cuadro, '.', static_cast<size_t>(celdas));
    const int primera = std::min(celdas, 200);
    std::memcpy(cuadro, cuad1.data(), std::min(cuad1.size(), static_cast<size_t>(primera)));
    if (celdas > 200)
        std::memcpy(cuadro + 200, cuad2.data(), std::min(cuad2.size(), static_cast<size_t>(celdas - 200)));
}

// ---- writes ----

void EscribeNomAsig(TDataMod& m)
{
    // Has to come before Escritura, whose constructor empties the table: without the model's array
    // the rows stay as they are.
    if (!Escuela().NomAsig) return;
    Tabla& t = m.TablaNomAsg;
    Escritura escritura(m, t, &m.TablaNomAsgList, 0);
    Campo &cN = t("N"), &cId = t("ID"), &cNombre = t("NOMBRE"), &cAbrev = t("ABREV"), &cAbrev8 = t("ABREV8"),
          &cPond = t("POND"), &cActiv = t("ACTIV"), &cFondo = t("COLORFONDO"), &cEstilo = t("ESTILOFOND"),
          &cFuente = t("COLORFUENT");
    const int n = std::min(Escuela().NumNomAsig, MaxNomAsig);
    int numero = 0;
    for (int s = 0; s < n; ++s) {
        TNombreAsig& r = Escuela().NomAsig[s];
        if (!Usada(r.Id, MaxNomAsig)) continue;
        // Colours from 0xFFFFFF upwards, white included, and styles from 8 upwards are replaced in
        // the model as well as in the row, so both hold the same values afterwards.
        if (r.COLORFONDO >= 0xFFFFFF) r.COLORFONDO = ColorConexion(s);
        if (r.ESTILOFOND >= 8) r.ESTILOFOND = 0;
        if (r.COLORFUENT >= 0xFFFFFF) r.COLORFUENT = 0;
        t.Anade();
        // Numbered without gaps, unlike teachers, groups and rooms, which keep their N: used slots
        // 0, 2 and 5 get N 1, 2 and 3 with IDs 0, 2 and 5.
        cN.FijaEntero(++numero);
        cId.FijaEntero(r.Id);
        cNombre.FijaTexto(Txt(r.NOMBRE));
        cAbrev.FijaTexto(Txt(r.ABREV));
        cAbrev8.FijaTexto(Txt(r.ABREV8));
        cPond.FijaEntero(r.POND);
        cActiv.FijaEntero(r.ACTIV);
        // The colour columns are given decimal text: 0x00FF00 is written as "65280".
        cFondo.FijaTexto(std::to_string(r.COLORFONDO));
        cEstilo.FijaEntero(r.ESTILOFOND);
        cFuente.FijaTexto(std::to_string(r.COLORFUENT));
        t.Publica();
        FilasDelModulo().NomAsig[s] = s + 1;
    }
    escritura.Termina();
}

void EscribeProfes(TDataMod& m)
{
    EscribeEntidades(m, Tipo::Prof);
}
void EscribeGrupos(TDataMod& m)
{
    EscribeEntidades(m, Tipo::Grup);
}
void EscribeAulas(TDataMod& m)
{
    EscribeEntidades(m, Tipo::Aula);
}

// Does not use Escritura, because the lower grids' object on the same lines has to be closed and
// opened as well, and the table is held before anything closes.
void EscribeAsig(TDataMod& m)
{
    if (!Escuela().LineasAsig) return;
    Tabla& t = m.TablaAsig;
    // Held before the grids' tables close: one another program keeps stops
    // the write with the lines still shown.
    plat::ReservaTablas reserva;
    reserva.Reserva(t.Ruta());
    // Done while the table is still open and before events go off, so a row being typed is
    // finished as an ordinary edit.
    PublicaPendiente(t);
    {
        plat::ControlesRetenidos controles(t);
        std::optional<TDataMod::SinEventosAmbito> sinEventos(std::in_place, m);
        t.Cierra();
        // The lower grids' object closes before the emptying, so it holds no rows that are about
        // to go.
        m.TablaAsigEstruct.Cierra();
        t.VaciaTabla();
        t.Abre();
        plat::LoteTabla lote(t);
        const CamposAsig c(t);
        Campo &cProfN = t("PROFN"), &cGrupN = t("GRUPN"), &cAulaN = t("AULAN");
        const int n = std::min(Escuela().NumLineasAsig, MaxLineasAsig);
        int numero = 0;
        for (int i = 0; i < n; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            if (!Usada(l.ID, MaxLineasAsig)) continue;
            ++numero;
            // Indexed by the line's ID, as LeeLinea does; the model then has the number its row
            // gets, with no need to read the table back.
            if (Escuela().AuxAsig) Escuela().AuxAsig[l.ID].N = numero;
            t.Anade();
            c.N.FijaEntero(numero);
            c.ID.FijaEntero(l.ID);
            c.ASIG.FijaTexto(Txt(l.ASIG));
            c.GRUP.FijaTexto(Txt(l.GRUP));
            c.PROF.FijaTexto(Txt(l.PROF));
            c.AULA.FijaTexto(Txt(l.AULA));
            c.ACTIV.FijaTexto(Txt(l.ACTIV));
            // A string made of the 0 itself would put a terminator character into the field, so 0
            // is written as an empty text. NALUM and TIPO treat 0 in the same way.
            c.EDIFICIO.FijaTexto(l.EDIFICIO ? std::string(1, l.EDIFICIO) : std::string());
            c.NALUM.FijaTexto(l.NALUM ? std::to_string(l.NALUM) : std::string());
            c.NHORAS.FijaTexto(Txt(l.NHORAS));
            c.SESI.FijaTexto(Txt(l.SESI));
            c.TIPO.FijaTexto(l.TIPO ? std::string(1, l.TIPO) : std::string());
            // Written in the three-digit form NumeroConexion expects, so the next read finds
            // nothing to rewrite. VACIO is out of range and gives an empty field.
            c.NCON.FijaTexto(l.NCON >= 1 && l.NCON <= 999 ? TresCifras(l.NCON) : std::string());
            c.NCONFLEX.FijaTexto(l.NCONFLEX >= 1 && l.NCONFLEX <= 999 ? TresCifras(l.NCONFLEX)
                                                                      : std::string());
            c.NIVELCON.FijaTexto(l.NIVELCON >= 1 && l.NIVELCON <= 9 ? std::to_string(l.NIVELCON)
                                                                    : std::string());
            c.SESICON.FijaTexto(Txt(l.SESICON));
            c.PREF.FijaTexto(DecodificaMacros(l.PREF));
            // PROFN, GRUPN and AULAN copy the N the named record has at this moment. A pattern
            // gives INDETERMINADO and an unresolved name VACIO; groups have no pattern case.
            cProfN.FijaEntero(l.PROF[0] == '*' ? INDETERMINADO : NDe(Escuela().Profes, MaxProfes, l.IdProf));
            cGrupN.FijaEntero(NDe(Escuela().Grupos, MaxGrupos, l.IdGrupo));
            cAulaN.FijaEntero(std::strchr(l.AULA, '*') ? INDETERMINADO
                                                       : NDe(Escuela().Aulas, MaxAulas, l.IdAula));
            t.Publica();
        }
        lote.Termina();
        // Events back on, then the first row, then the controls.
        sinEventos.reset();
        t.Primero();
    }
    // Opened only after the block has ended the batch and released the controls, so the lower
    // grids load the finished rows; the frame is told last.
    m.TablaAsigEstruct.Abre();
    m.Marco().TablaReescrita(t);
}

void EscribeAsigProf(TDataMod& m)
{
    if (!Escuela().AsigProf) return;
    Tabla& t = m.TablaAsigProf;
    Escritura escritura(m, t, nullptr, 0);
    Campo &cN = t("N"), &cId = t("ID"), &cAsig = t("ASIG"), &cNivel = t("NIVEL"), &cCurso = t("CURSO");
    // The twenty numbered columns are looked up once, before the rows. Element j belongs to column
    // j + 1, so PR[0] of the model is PR1 in the table.
    std::vector<Campo*> pr, ngr;
    for (int j = 1; j <= 10; ++j) {
        pr.push_back(&t("PR" + std::to_string(j)));
        ngr.push_back(&t("NGR" + std::to_string(j)));
    }
    const int n = std::min(Escuela().NumAsigProf, MaxAsigProf);
    int numero = 0;
    for (int s = 0; s < n; ++s) {
        const TAsigProf& a = Escuela().AsigProf[s];
        if (!Usada(a.ID, MaxAsigProf)) continue;
        FilasDelModulo().AsigProf[a.ID] = s + 1;
        t.Anade();
        cN.FijaEntero(++numero);
        cId.FijaEntero(a.ID);
        cAsig.FijaTexto(Txt(a.ASIG));
        cNivel.FijaTexto(Txt(a.NIVEL));
        cCurso.FijaTexto(Txt(a.CURSO));
        for (int j = 0; j < 10; ++j) {
            pr[static_cast<size_t>(j)]->FijaTexto(Txt(a.PR[j], sizeof a.PR[j]));
            ngr[static_cast<size_t>(j)]->FijaTexto(a.NGR[j] ? std::to_string(a.NGR[j]) : std::string());
        }
        t.Publica();
    }
    escritura.Termina();
}

void EscribeConex(TDataMod& m)
{
    if (!Escuela().Conexiones) return;
    Tabla& t = m.TablaConex;
    {
        // The inner block lets the destructor give the table back before the frame hears of the
        // rewrite below.
        Escritura escritura(m, t, nullptr, 0);
        Campo &cAbrev = t("ABREV"), &cFondo = t("COLORFONDO"), &cEstilo = t("ESTILOFOND"),
              &cFuente = t("COLORFUENT");
        for (int n = 0; n < MaxConexiones; ++n) {
            TConexion& c = Escuela().Conexiones[n];
            // The whole array is walked, but only connections with lines get a row. They have no
            // ID column: the array index, as three digits in ABREV, is their key.
            if (!c.Lineas) continue;
            if (c.COLORFONDO >= 0xFFFFFF) c.COLORFONDO = ColorConexion(n);
            if (c.ESTILOFOND >= 8) c.ESTILOFOND = 0;
            if (c.COLORFUENT >= 0xFFFFFF) c.COLORFUENT = 0;
            t.Anade();
            cAbrev.FijaTexto(TresCifras(n));
            cFondo.FijaTexto(std::to_string(c.COLORFONDO));
            cEstilo.FijaEntero(c.ESTILOFOND);
            cFuente.FijaTexto(std::to_string(c.COLORFUENT));
            t.Publica();
        }
        escritura.Termina();
    }
    m.Marco().TablaReescrita(t);
}

// ---- reads ----

void LeeRegistroNomAsig(TDataMod& m, int id)
{
    LeeRegistroNomAsigCon(m, id, nullptr);
}

void LeeRegistroProf(TDataMod& m, int id)
{
    LeeRegistroEntidad(m, Tipo::Prof, id);
}
void LeeRegistroGrupo(TDataMod& m, int id)
{
    LeeRegistroEntidad(m, Tipo::Grup, id);
}
void LeeRegistroAula(TDataMod& m, int id)
{
    LeeRegistroEntidad(m, Tipo::Aula, id);
}

void LeeRegistroAsig(Tabla& tabla, int id)
{
    if (id < 0 || id >= MaxLineasAsig || !tabla.Activa()) return;
    const CamposAsig c(tabla);
    // With no cache the current model is searched, and with no queue a connection number is
    // rewritten on the spot, which leaves the row in edit.
    LeeLinea(tabla, c, id, nullptr, nullptr);
}

void LeeRegistroAsigProf(TDataMod& m, int id)
{
    if (!Escuela().AsigProf || id < 0 || id >= MaxAsigProf) return;
    Tabla& t = m.TablaAsigProf;
    const std::string asig = t("ASIG").ComoTexto();
    // A row without a subject, or with one of these placeholders, returns before the slot is
    // cleared, so an edit of such a row leaves the slot as it was.
    if (asig == "-" || asig.empty() || asig == ".") return;
    TAsigProf& a = Escuela().AsigProf[id];
    LimpiaAsigProf(a);
    a.ID = id;
    FilasDelModulo().AsigProf[id] = Entero(t("N"));
    Copia(a.ASIG, asig);
    a.IdNomAsig = BuscaNomAsig(a.ASIG, -1);
    Copia(a.NIVEL, t("NIVEL").ComoTexto());
    Copia(a.CURSO, t("CURSO").ComoTexto());
    for (int j = 0; j < 10; ++j) {
        Copia(a.PR[j], sizeof a.PR[j], t("PR" + std::to_string(j + 1)).ComoTexto());
        Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
        const int p = BuscaEntidad(Escuela().Profes, a.PR[j], -1);
        // An unknown teacher keeps the typed text in PR, but the index stays VACIO and NGR is not
        // read, so its count remains 0.
        if (p < INDETERMINADO) {
            a.IdProfes[j] = p;
            a.NGR[j] = static_cast<uint8_t>(Entero(t("NGR" + std::to_string(j + 1))));
        }
    }
    if (id >= Escuela().NumAsigProf) Escuela().NumAsigProf = id + 1;
}

void LeeNomAsig(TDataMod& m)
{
    if (!Escuela().NomAsig) return;
    Tabla& t = m.TablaNomAsg;
    {
        Lectura lectura(t, &m.TablaNomAsgList);
        for (int i = 0; i < MaxNomAsig; ++i) {
            std::memset(static_cast<void*>(&Escuela().NomAsig[i]), 0, sizeof(TNombreAsig));
            Escuela().NomAsig[i].Id = VACIO;
        }
        // The names some line uses as its activity, as last resolved.
        std::vector<char> activas(static_cast<size_t>(MaxNomAsig), 0);
        // These indexes come from the last time the lines were resolved. The range test drops
        // VACIO, which is no position in `activas`.
        if (Escuela().LineasAsig)
            for (int i = 0; i < std::min(Escuela().NumLineasAsig, MaxLineasAsig); ++i)
                if (Escuela().LineasAsig[i].IdActiv >= 0 && Escuela().LineasAsig[i].IdActiv < MaxNomAsig)
                    activas[static_cast<size_t>(Escuela().LineasAsig[i].IdActiv)] = 1;
        Escuela().NumNomAsig = 0;
        Campo& cId = t("ID");
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int id = Entero(cId);
            if (id >= 0 && id < MaxNomAsig) LeeRegistroNomAsigCon(m, id, &activas);
        }
    }
    ServDatos().CompruebaNomAsig();
    ServDatos().AjustarPanelSol();
}

void LeeProfes(TDataMod& m)
{
    LeeEntidades(m, Tipo::Prof);
}
void LeeGrupos(TDataMod& m)
{
    LeeEntidades(m, Tipo::Grup);
}
void LeeAulas(TDataMod& m)
{
    LeeEntidades(m, Tipo::Aula);
}

void LeeAsigProf(TDataMod& m)
{
    if (!Escuela().AsigProf) return;
    Tabla& t = m.TablaAsigProf;
    {
        Lectura lectura(t, nullptr);
        // Cleared before the walk because LeeRegistroAsigProf passes over rows without a subject,
        // and their slots must read as free instead of keeping old data.
        for (int i = 0; i < MaxAsigProf; ++i)
            LimpiaAsigProf(Escuela().AsigProf[i]);
        Escuela().NumAsigProf = 0;
        Campo& cId = t("ID");
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int id = Entero(cId);
            if (id >= 0 && id < MaxAsigProf) LeeRegistroAsigProf(m, id);
        }
    }
    ServDatos().CompruebaAsigProf();
    ServDatos().AjustarPanelSol();
}

void LeeAsig(TDataMod& m)
{
    if (!Escuela().LineasAsig) return;
    Tabla& t = m.TablaAsig;
    InterfazMarco& marco = m.Marco();
    AbreSiCerrada(t);
    PublicaPendiente(t);
    t.VaciaBuffers();
    if (m.TablaAsigEstruct.Activa()) m.TablaAsigEstruct.Refresca();
    // Taken before the filter is lifted, so it is the row the user was on.
    const plat::Marcador marcador = t.ObtenMarcador();
    for (int i = 0; i < MaxLineasAsig; ++i)
        if (TLineaAsig* l = ObtenLineaAsig(i)) LimpiaLinea(*l);
    {
        plat::ControlesRetenidos controles(t);
        // Every line is read whatever the filters show; they come back after.
        marco.SuspendeFiltroDialogo();
        const bool filtrada = t.Filtrada();
        t.FijaFiltrada(false);
        m.TablaAsigEstruct.Cierra();

        Escuela().NumLineasAsig = 0;
        marco.FijaTablaActual(&t);
        std::vector<Reescritura> diferidas;
        {
            const CamposAsig c(t);
            // Lives only for this walk: after a later change to a name, teacher, group or room its
            // answers would be stale.
            CacheBusquedas cache;
            for (t.Primero(); !t.Eof(); t.Siguiente()) {
                const int id = Entero(c.ID);
                if (id >= 0 && id < MaxLineasAsig) LeeLinea(t, c, id, &cache, &diferidas);
            }
        }
        if (!diferidas.empty()) {
            // Program-written: the module's events stay off for the rewrite.
            TDataMod::SinEventosAmbito sinEventos(m);
            // A row with both NCON and NCONFLEX to rewrite appears twice and is edited and posted
            // twice. A record that can no longer be reached is passed over.
            for (const Reescritura& r : diferidas) {
                if (!t.MarcadorValido(plat::Marcador{r.registro})) continue;
                t.IrAMarcador(plat::Marcador{r.registro});
                t.Edita();
                t(r.campo).FijaTexto(r.texto);
                t.Publica();
            }
        }
        // Once for the whole set of lines, after the last one is in the model.
        AsignaClaves(Escuela());
        t.FijaFiltrada(filtrada);
        marco.RestauraFiltroDialogo();
        marco.AplicaBarraFiltro();
        // Tried with the filters back in force; when the old row cannot be reached any more, the
        // first one is taken.
        if (t.MarcadorValido(marcador))
            t.IrAMarcador(marcador);
        else
            t.Primero();
    }
    // Needs the groups of the lines already resolved, so it follows the walk.
    CompletaAsigProf();
    ServDatos().AjustarPanelSol();
    m.TablaAsigEstruct.Abre();
}

void LeeTablas(TDataMod& m)
{
    CursorEspera espera;
    // Names come before the lines, so the activity marks set here rest on the lines as they stood
    // before this read.
    LeeNomAsig(m);
    LeeProfes(m);
    LeeGrupos(m);
    LeeAulas(m);
    LeeAsig(m);
    LeeAsigProf(m);
    std::string comentario;
    if (Escuela().ComentarioDatos && m.Marco().TextoComentario(comentario)) {
        // Clearing the area first leaves no tail of a longer old comment. Text beyond 1190 bytes
        // is cut, and when the frame supplies none the old comment stays.
        std::memset(Escuela().ComentarioDatos, 0, LongComentario);
        std::memcpy(Escuela().ComentarioDatos, comentario.data(), std::min<size_t>(comentario.size(), 1190));
    }
}

// ---- teacher-subject rows for undetermined teachers ----

void CompletaAsigProf()
{
    // For a line whose teacher is a '*' pattern and whose group is known, makes sure a row exists
    // for its subject and the group's NIVEL and CURSO. A row added for one line is found by the
    // next with the same three values, so running this again adds nothing.
    if (!Escuela().LineasAsig || !Escuela().AsigProf || !Escuela().Grupos) return;
    const int lineas = std::min(Escuela().NumLineasAsig, MaxLineasAsig);
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.PROF[0] != '*' || l.IdGrupo == VACIO) continue;
        if (l.IdGrupo < 0 || l.IdGrupo >= MaxGrupos) continue;
        const TEntidad& g = Escuela().Grupos[l.IdGrupo];
        // Cut to the five and three characters that the reads store, so that the comparison below
        // is between texts of equal limits.
        const std::string nivel = Txt(g.NIVEL(), 5 + 1).substr(0, 5);
        const std::string curso = Txt(g.CURSO(), 3 + 1).substr(0, 3);
        bool hay = false;
        for (int k = 0; k < std::min(Escuela().NumAsigProf, MaxAsigProf) && !hay; ++k) {
            const TAsigProf& a = Escuela().AsigProf[k];
            hay =
                a.ID != VACIO && a.IdNomAsig == l.IdNomAsig && Txt(a.NIVEL) == nivel && Txt(a.CURSO) == curso;
        }
        if (hay) continue;
        // The lowest free slot is taken, so a hole left by a deleted row is filled before the
        // array grows.
        int j = 0;
        while (j < MaxAsigProf && Escuela().AsigProf[j].ID != VACIO)
            ++j;
        // With the array full no later line could get a row either, so the search ends here and
        // the recount still runs.
        if (j >= MaxAsigProf) break;
        TAsigProf& a = Escuela().AsigProf[j];
        // The new row lists no teacher: the ten positions stay VACIO and their texts empty.
        LimpiaAsigProf(a);
        a.IdNomAsig = l.IdNomAsig;
        Copia(a.ASIG, Txt(l.ASIG));
        Copia(a.NIVEL, nivel);
        Copia(a.CURSO, curso);
        a.ID = j;
        // Keeps the new slot inside the range searched for the next line. It may count too far
        // when a hole was filled: with slots 0, 1 and 3 used, filling 2 raises the count from 4 to
        // 5.
        ++Escuela().NumAsigProf;
    }
    // The recount sets the number to one past the last used slot, 4 in that example, and to 0 when
    // none is used.
    int ultimo = -1;
    for (int k = 0; k < MaxAsigProf; ++k)
        if (Escuela().AsigProf[k].ID != VACIO) ultimo = k;
    Escuela().NumAsigProf = ultimo + 1;
}

} // namespace entrada
