/*
 * Carries a row's deletion from the table handler through to the model. InstalaReglasBorrado hooks
 * each table's AntesDeBorrar to a rule; the rule may ask the user, then holds the tables it will
 * write, changes the model in memory and, where references were cleared, rewrites the dependent
 * tables from it. The hold has to come before the model change, since it is the step that may
 * throw. Rules reach tables and change flags only through EfectosBorrado, while the model
 * functions work directly on Escuela(). Slots are freed in place and never shifted, so the other
 * ids stay good.
 */
#include "dataentry/Borrado.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Deposito.h"
#include "platform/tablas/ReservaTablas.h"

#include <algorithm>
#include <cstring>

using namespace modelo;

namespace entrada {

namespace {

// The highest slot below `desde` still in use, plus one.
template <class R, class F> int Recuenta(const R* r, int desde, F enUso)
{
    // Free slots below the highest used one are still counted: with slots 0, 1 and 4 in use the
    // result is 5, so loops up to the count must expect gaps. An array with nothing in use gives
    // 0.
    for (int i = desde - 1; i >= 0; --i)
        if (enUso(r[i])) return i + 1;
    return 0;
}

int UltimaSesionValida()
{
    // UltimaSesion is the index of the last session, not a count, so callers loop with <=; a
    // negative value makes them visit nothing. The cap keeps the index inside the array.
    return std::min(Escuela().UltimaSesion, MaxSesiones - 1);
}

template <size_t N> void PonTexto(char (&campo)[N], const char* texto)
{
    // Clearing the whole field first leaves no remains of a longer old text behind the new one,
    // and copying at most N - 1 characters keeps the final zero.
    std::memset(campo, 0, N);
    std::strncpy(campo, texto, N - 1);
}

// Where one class of entity lives and which fields refer to it, so that a single loop serves
// teachers, groups and rooms. arr and num are references into Escuela(): assigning k.num changes
// the model's own count, even through a const Clase.
struct Clase
{
    TEntidad*& arr;
    int& num;
    int capacidad;
    int32_t TLineaAsig::*enLinea;
    char (TLineaAsig::*texto)[5];
    int32_t TSesion::*enSesion[4];
};

Clase DeClase(ClaseEntidad c)
{
    switch (c) {
    case ClaseEntidad::Profe:
        return {Escuela().Profes,
                Escuela().NumProfes,
                MaxProfes,
                &TLineaAsig::IdProf,
                &TLineaAsig::PROF,
                {&TSesion::IdProf, &TSesion::IdProfElegido, &TSesion::IdProfGuardado, &TSesion::IdProfR}};
    case ClaseEntidad::Grupo:
        // Groups have only two session fields; the null entries fill the array, and every loop
        // over enSesion must skip them.
        return {Escuela().Grupos,  Escuela().NumGrupos,
                MaxGrupos,         &TLineaAsig::IdGrupo,
                &TLineaAsig::GRUP, {&TSesion::IdGrupo, &TSesion::IdGrupoR, nullptr, nullptr}};
    case ClaseEntidad::Aula:
    default:
        return {Escuela().Aulas,
                Escuela().NumAulas,
                MaxAulas,
                &TLineaAsig::IdAula,
                &TLineaAsig::AULA,
                {&TSesion::IdAula, &TSesion::IdAulaElegida, &TSesion::IdAulaGuardada, &TSesion::IdAulaR}};
    }
}

int NumFilasAsigProf()
{
    // The stored count bounds loops over a fixed array, so it is forced into 0..MaxAsigProf before
    // use.
    return std::clamp(Escuela().NumAsigProf, 0, MaxAsigProf);
}

// The number of BorradoConfirmado objects alive. A count and not a flag, so that when an inner one
// ends, an outer one still silences the question.
int Confirmados = 0;

} // namespace

plat::Tabla& TablaDeClase(TDataMod& m, ClaseEntidad c)
{
    return c == ClaseEntidad::Profe ? m.TablaProf : c == ClaseEntidad::Grupo ? m.TablaGrup : m.TablaAula;
}

bool ConfirmaBorrarUsado()
{
    if (Confirmados > 0) return true;
    const std::string texto = TraduceTexto("SAsigUsada", "Hay asignaturas que usan este nombre. Si lo borra, "
                                                         "ser\xE1 eliminado de ellas. Puede cambiar la "
                                                         "abreviatura. \xBF"
                                                         "Borrar?");
    return plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, "Atenci\xF3n", texto, plat::Botones::SiNo) ==
           plat::Respuesta::Si;
}

bool NomAsigEnUso(int id)
{
    if (!Escuela().NomAsig || !IndiceValido(id, MaxNomAsig)) return false;
    for (int i = 0; i < LineasEnUso(Escuela()); ++i)
        if (Escuela().LineasAsig[i].IdNomAsig == id || Escuela().LineasAsig[i].IdActiv == id) return true;
    for (int j = 0; j < NumFilasAsigProf(); ++j)
        if (Escuela().AsigProf[j].IdNomAsig == id) return true;
    for (int s = 0; s <= UltimaSesionValida(); ++s)
        if (Escuela().Sesiones[s].IdNomAsig == id) return true;
    return false;
}

bool BorraNomAsigModelo(int id)
{
    if (!Escuela().NomAsig || !IndiceValido(id, MaxNomAsig)) return false;
    VaciaNomAsig(Escuela().NomAsig[id]);
    // The recount starts at the full capacity and not at the old count, so a used slot above a
    // stale count is found again.
    Escuela().NumNomAsig =
        Recuenta(Escuela().NomAsig, MaxNomAsig, [](const TNombreAsig& n) { return n.Id != VACIO; });
    for (int i = 0; i < LineasEnUso(Escuela()); ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.IdNomAsig == id) {
            PonTexto(l.ASIG, "-");
            l.IdNomAsig = VACIO;
        }
        if (l.IdActiv == id) {
            PonTexto(l.ACTIV, "-");
            l.IdActiv = VACIO;
        }
    }
    for (int j = 0; j < NumFilasAsigProf(); ++j)
        if (Escuela().AsigProf[j].IdNomAsig == id) {
            PonTexto(Escuela().AsigProf[j].ASIG, "-");
            Escuela().AsigProf[j].IdNomAsig = VACIO;
        }
    for (int s = 0; s <= UltimaSesionValida(); ++s)
        if (Escuela().Sesiones[s].IdNomAsig == id) Escuela().Sesiones[s].IdNomAsig = VACIO;
    return true;
}

bool EntidadEnUso(ClaseEntidad c, int id)
{
    const Clase k = DeClase(c);
    if (!k.arr || !IndiceValido(id, k.capacidad)) return false;
    // Stops at the first reference found. The fields looked at here must match those
    // BorraEntidadModelo clears: one missing here would let the rule take the unused path and
    // leave that reference pointing at a freed slot.
    for (int s = 0; s <= UltimaSesionValida(); ++s)
        for (auto campo : k.enSesion)
            if (campo && Escuela().Sesiones[s].*campo == id) return true;
    for (int i = 0; i < LineasEnUso(Escuela()); ++i)
        if (Escuela().LineasAsig[i].*k.enLinea == id) return true;
    if (c == ClaseEntidad::Profe)
        for (int j = 0; j < NumFilasAsigProf(); ++j)
            for (int32_t p : Escuela().AsigProf[j].IdProfes)
                if (p == id) return true;
    return false;
}

bool BorraEntidadModelo(ClaseEntidad c, int id, bool quitaReferencias)
{
    const Clase k = DeClase(c);
    if (!k.arr || !IndiceValido(id, k.capacidad)) return false;
    VaciaEntidad(k.arr[id]);
    // Only slots below the old count are looked at, so the count can fall but not rise: with 12 in
    // use, freeing slot 11 while slot 10 is already free gives 10. The min keeps a count beyond
    // the capacity from reading past the array.
    k.num = Recuenta(k.arr, std::min(k.num, k.capacidad), [](const TEntidad& e) { return e.Id != VACIO; });
    if (!quitaReferencias) return true;
    for (int i = 0; i < LineasEnUso(Escuela()); ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.*k.enLinea != id) continue;
        PonTexto(l.*k.texto, "");
        l.*k.enLinea = VACIO;
    }
    if (c == ClaseEntidad::Profe)
        for (int j = 0; j < NumFilasAsigProf(); ++j)
            for (int col = 0; col < 10; ++col)
                if (Escuela().AsigProf[j].IdProfes[col] == id) {
                    // PR and IdProfes run in parallel, ten columns each, so text and reference are
                    // cleared together. The loop goes on after a match because a teacher may stand
                    // in more than one column.
                    PonTexto(Escuela().AsigProf[j].PR[col], "");
                    Escuela().AsigProf[j].IdProfes[col] = VACIO;
                }
    for (int s = 0; s <= UltimaSesionValida(); ++s)
        for (auto campo : k.enSesion)
            if (campo && Escuela().Sesiones[s].*campo == id) Escuela().Sesiones[s].*campo = VACIO;
    return true;
}

bool BorraLineaAsigModelo(int id)
{
    if (!Escuela().LineasAsig || !IndiceValido(id, MaxLineasAsig)) return false;
    VaciaLineaAsig(Escuela().LineasAsig[id]);
    Escuela().NumLineasAsig =
        Recuenta(Escuela().LineasAsig, MaxLineasAsig, [](const TLineaAsig& l) { return l.ID != VACIO; });
    return true;
}

bool BorraAsigProfModelo(int id)
{
    if (!Escuela().AsigProf || !IndiceValido(id, MaxAsigProf)) return false;
    VaciaAsigProf(Escuela().AsigProf[id]);
    Escuela().NumAsigProf =
        Recuenta(Escuela().AsigProf, MaxAsigProf, [](const TAsigProf& a) { return a.ID != VACIO; });
    return true;
}

BorradoConfirmado::BorradoConfirmado()
{
    ++Confirmados;
}

BorradoConfirmado::~BorradoConfirmado()
{
    --Confirmados;
}

bool ReglaBorrarNomAsig(int id, EfectosBorrado& e)
{
    if (Escuela().ImpedirCambiarNombres) return false;
    if (NomAsigEnUso(id) && !ConfirmaBorrarUsado()) return false;
    // Comes after the question, so a No takes no hold, and before the first model change, so a
    // throw leaves memory as it was.
    e.Reserva();
    // With an id that is no slot the model has nothing to change, yet the answer is still true and
    // the table row goes.
    if (!BorraNomAsigModelo(id)) return true;
    // Flagged before the tables are rewritten: the model has already changed, and the flags stand
    // even if a write throws.
    e.MarcaCambios(false);
    e.EscribeAsig();
    e.EscribeAsigProf();
    return true;
}

bool ReglaBorrarEntidad(ClaseEntidad c, int id, EfectosBorrado& e)
{
    if (Escuela().ImpedirCambiarNombres) return false;
    if (!EntidadEnUso(c, id)) {
        e.Reserva();
        // Nothing refers to the slot, so there are no references to clear and neither dependent
        // table needs rewriting.
        if (BorraEntidadModelo(c, id, false)) e.MarcaCambios(true);
        return true;
    }
    if (!ConfirmaBorrarUsado()) return false;
    e.Reserva();
    // The result needs no check: EntidadEnUso has just answered true, which it does only for a
    // valid slot of an existing array.
    BorraEntidadModelo(c, id, true);
    e.MarcaCambios(true);
    e.EscribeAsig();
    if (c == ClaseEntidad::Profe) e.EscribeAsigProf();
    return true;
}

void ReglaBorrarLineaAsig(int id, EfectosBorrado& e)
{
    e.Reserva();
    if (BorraLineaAsigModelo(id)) e.MarcaCambios(true);
}

void ReglaBorrarAsigProf(int id, EfectosBorrado& e)
{
    e.Reserva();
    if (BorraAsigProfModelo(id)) e.MarcaCambios(true);
}

namespace {

// The rules' effects on the data module: tables rewritten from memory and
// the data frame's change flags.
class EfectosModulo : public EfectosBorrado
{
  public:
    EfectosModulo(TDataMod& m, const plat::Tabla& t) : m_(m), t_(t) {}
    // Already held by the command that deletes, when one did: a second hold
    // of a file this process holds goes through at once.
    void Reserva() override { ReservaBorrado(m_, t_, reserva_); }
    // The entrada:: prefix is needed because the member of the same name hides the free function
    // that takes the module.
    void EscribeAsig() override { entrada::EscribeAsig(m_); }
    void EscribeAsigProf() override { entrada::EscribeAsigProf(m_); }
    void MarcaCambios(bool tablas) override
    {
        Escuela().DatosModificados = 1;
        CambiosPendientes = 1;
        EstructuraModificada = 1;
        if (tablas) TablasModificadas = 1;
    }

  private:
    TDataMod& m_;
    const plat::Tabla& t_;
    plat::ReservaTablas reserva_;
};

int IdFila(plat::Tabla& t)
{
    plat::Campo* c = t.BuscaCampo("ID");
    return c ? c->ComoEntero() : VACIO;
}

} // namespace

void ReservaBorrado(TDataMod& m, const plat::Tabla& t, plat::ReservaTablas& r, bool deposito)
{
    r.Reserva(t.Ruta());
    if (deposito) r.Reserva(plat::RutaTabla(t.BaseDatos(), plat::kTablaDeposito));
    // Compares table objects, not files: another cursor on the same file counts as an ordinary
    // table and holds only its own path.
    const bool reescribe =
        &t == &m.TablaNomAsg || &t == &m.TablaProf || &t == &m.TablaGrup || &t == &m.TablaAula;
    if (!reescribe) return;
    r.Reserva(m.TablaAsig.Ruta());
    r.Reserva(m.TablaAsigProf.Ruta());
}

void InstalaReglasBorrado(TDataMod& m)
{
    // The handlers keep this pointer, so the module must outlive any delete made through its
    // tables.
    TDataMod* p = &m;
    m.TablaNomAsg.AntesDeBorrar = [p](plat::Tabla& t) {
        EfectosModulo e(*p, t);
        if (!ReglaBorrarNomAsig(IdFila(t), e)) plat::Aborta();
    };
    for (const ClaseEntidad c : kClasesEntidad)
        TablaDeClase(m, c).AntesDeBorrar = [p, c](plat::Tabla& t) {
            EfectosModulo e(*p, t);
            if (!ReglaBorrarEntidad(c, IdFila(t), e)) plat::Aborta();
        };
    for (plat::Tabla* t : {&m.TablaAsig, &m.TablaAsigEstruct})
        t->AntesDeBorrar = [p](plat::Tabla& t) {
            EfectosModulo e(*p, t);
            ReglaBorrarLineaAsig(IdFila(t), e);
        };
    m.TablaAsigProf.AntesDeBorrar = [p](plat::Tabla& t) {
        EfectosModulo e(*p, t);
        ReglaBorrarAsigProf(IdFila(t), e);
    };
    // Deleting through the group list runs no rule, so the model keeps the group's slot and
    // references.
    m.TablaGrupList.AntesDeBorrar = [](plat::Tabla&) {};
}

} // namespace entrada
