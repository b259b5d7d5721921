#include "dataentry/AnadirEntidades.h"

#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/EjecutaOrden.h"
#include "platform/tablas/Tabla.h"

#include <cstdio>
#include <vector>

using namespace modelo;

namespace entrada {

namespace {

constexpr int AnchoAbrev = 4;

struct Clase
{
    const char* tabla;
    const char* temporal;
    int capacidad;
    TEntidad* const* modelo;
    plat::Tabla TDataMod::*principal;
    plat::Tabla TDataMod::*copia;
    // Copied into the copy at opening (teachers also N) and merged back.
    std::vector<const char*> campos;
};

const Clase& DeClase(ClaseEntidad c)
{
    static const Clase profes{"PROF.DBF",
                              "PROFTEMP.DBF",
                              MaxProfes,
                              &Escuela().Profes,
                              &TDataMod::TablaProf,
                              &TDataMod::TablaProfTemp,
                              {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD1", "CUAD2"}};
    static const Clase aulas{"AULA.DBF",
                             "AULATEMP.DBF",
                             MaxAulas,
                             &Escuela().Aulas,
                             &TDataMod::TablaAula,
                             &TDataMod::TablaAulaTemp,
                             {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"}};
    return c == ClaseEntidad::Aula ? aulas : profes;
}

// A cursor of its own on a work table: the module's rules do not watch it.
struct Cursor
{
    plat::Tabla t;
    Cursor(const char* tabla, const char* indice) : t("Tarvel", tabla)
    {
        t.Abre();
        t.FijaIndice(indice);
    }
    bool Tiene(const std::string& abrev) { return t.BuscaClave({abrev}); }
};

// Opens a module table for the length of a scope when it was closed.
struct Abierta
{
    plat::Tabla& t;
    bool abrio;
    explicit Abierta(plat::Tabla& tabla) : t(tabla), abrio(!tabla.Activa())
    {
        if (abrio) t.Abre();
    }
    // A row the scope left pending is said, not let out of a destructor.
    ~Abierta()
    {
        if (abrio) plat::CierraTablaDiciendo(t, "Error");
    }
    Abierta(const Abierta&) = delete;
    Abierta& operator=(const Abierta&) = delete;
};

const std::string& CuadroLibre()
{
    static const std::string s(200, '.');
    return s;
}

} // namespace

std::string AbrevBloque(const std::string& prefijo, int h)
{
    char num[16];
    std::snprintf(num, sizeof num, "%02d", h);
    return prefijo + num;
}

bool BorraProvisional(TDataMod& m, ClaseEntidad c)
{
    plat::Tabla& t = c == ClaseEntidad::Profe   ? m.TablaProf
                     : c == ClaseEntidad::Grupo ? m.TablaGrup
                                                : m.TablaAula;
    Abierta a(t);
    t.Primero();
    if (t.NumRegistros() != 1) return false;
    const bool provisional =
        c == ClaseEntidad::Grupo ? t("ABREV").ComoTexto() == "10" : t("NOMBRE").ComoTexto().empty();
    if (!provisional) return false;
    // The deletion rule frees the slot; a refusal keeps the row.
    BorradoConfirmado confirmado;
    return plat::SinAborto([&] { t.Borra(); });
}

void PreparaCopiaAnadir(TDataMod& m, ClaseEntidad c)
{
    const Clase& k = DeClase(c);
    BorraProvisional(m, c);
    TDataMod::SinEventosAmbito sinEventos(m);
    Cursor origen(k.tabla, "");
    Cursor copia(k.temporal, "");
    copia.t.VaciaTabla();
    // One write and one lock of the table for the whole copy, not one a row.
    plat::LoteTabla lote(copia.t);
    for (origen.t.Primero(); !origen.t.Eof() && copia.t.NumRegistros() < k.capacidad; origen.t.Siguiente()) {
        copia.t.Anade();
        if (c == ClaseEntidad::Profe) copia.t("N").Asigna(origen.t("N"));
        for (const char* campo : k.campos)
            copia.t(campo).Asigna(origen.t(campo));
        copia.t.Publica();
    }
    lote.Termina();
}

int AnadeBloque(TDataMod& m, ClaseEntidad c, const BloqueAnadir& b, std::string* noCabe)
{
    if (b.numero < 1) return 0;
    const Clase& k = DeClase(c);
    TDataMod::SinEventosAmbito sinEventos(m);
    Cursor tabla(k.tabla, "ABREV");
    Cursor copia(k.temporal, "ABREV");
    // One write and one lock of the table for the whole block, not one a row.
    plat::LoteTabla lote(copia.t);
    int anadidas = 0;
    for (int i = 0; i < b.numero; ++i) {
        // Both tables are asked each time: a row removed from the copy must
        // not let its abbreviation be given again. An abbreviation longer
        // than the field would be looked up (and stored) cut down, as some
        // other row's, so the search ends at the first one that does not fit.
        int h = 1;
        std::string abrev = AbrevBloque(b.abrevEmpieza, h);
        while (abrev.size() <= AnchoAbrev && (tabla.Tiene(abrev) || copia.Tiene(abrev)))
            abrev = AbrevBloque(b.abrevEmpieza, ++h);
        if (abrev.size() > AnchoAbrev) {
            if (noCabe) *noCabe = abrev;
            break;
        }
        copia.t.Anade();
        copia.t("ABREV").FijaTexto(abrev);
        copia.t("NOMBRE").FijaTexto(b.nombreEmpieza + " " + std::to_string(h));
        if (c == ClaseEntidad::Profe) {
            copia.t("DEPART").FijaTexto(b.depart);
            copia.t("MAXHDIA").FijaEntero(Escuela().MaxHorasProfDia);
            copia.t("MINHDIA").FijaEntero(Escuela().MinHorasProfDia);
        } else {
            copia.t("EDIFICIO").FijaTexto(b.edificio.substr(0, 1));
            copia.t("MAXALUM").FijaEntero(b.maxAlum);
        }
        copia.t("CUAD1").FijaTexto(CuadroLibre());
        copia.t("CUAD2").FijaTexto(CuadroLibre());
        copia.t.Publica();
        ++anadidas;
    }
    lote.Termina();
    return anadidas;
}

void AnadeDepartamento(TDataMod& m, const std::string& dep)
{
    TDataMod::SinEventosAmbito sinEventos(m);
    Cursor depart("Depart.dbf", "DEP");
    if (depart.Tiene(dep)) return;
    depart.t.Anade();
    depart.t("DEP").FijaTexto(dep);
    depart.t.Publica();
}

ResultadoFusion FusionaCopia(TDataMod& m, ClaseEntidad c)
{
    const Clase& k = DeClase(c);
    TDataMod::SinEventosAmbito sinEventos(m);
    Cursor tabla(k.tabla, "ABREV");
    Cursor copia(k.temporal, "");
    // Slots given in this merge still look free in the model until the frame
    // reads the table again; the set covers the whole array, so a merge of
    // any size never gives a slot twice.
    std::vector<bool> reservado(static_cast<size_t>(k.capacidad), false);
    const TEntidad* modelo = *k.modelo;
    ResultadoFusion r;
    for (copia.t.Primero(); !copia.t.Eof(); copia.t.Siguiente()) {
        if (tabla.t.NumRegistros() >= k.capacidad) {
            r.completa = false;
            break;
        }
        if (tabla.Tiene(copia.t("ABREV").ComoTexto())) {
            tabla.t.Edita();
            ++r.actualizados;
        } else {
            int slot = -1;
            for (int i = 0; i < k.capacidad && slot < 0; ++i)
                if (modelo[i].Id == VACIO && !reservado[static_cast<size_t>(i)]) slot = i;
            if (slot < 0) {
                r.completa = false;
                break;
            }
            reservado[static_cast<size_t>(slot)] = true;
            const int filas = tabla.t.NumRegistros();
            tabla.t.Anade();
            tabla.t("N").FijaEntero(10 * (filas + 1));
            tabla.t("ID").FijaEntero(slot);
            ++r.anadidos;
        }
        for (const char* campo : k.campos)
            tabla.t(campo).Asigna(copia.t(campo));
        tabla.t.Publica();
    }
    return r;
}

} // namespace entrada
