#include "dataentry/ComandosLineas.h"

#include "dataentry/Borrado.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/tablas/Deposito.h"
#include "platform/tablas/ReservaTablas.h"

#include <algorithm>

using namespace modelo;

namespace entrada {

namespace {

// Every field of the table: the scratch table has them all, in order.
const std::vector<std::string> TodosLosCampos;

void Publica(plat::Tabla& t)
{
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
}

// Appends the current row of `t` to the scratch table, field by position.
void AlDeposito(plat::Tabla& t, plat::Tabla& d)
{
    d.Anade();
    for (int i = 0; i < t.NumCampos() && i < d.NumCampos(); ++i)
        d.Campos(i).Asigna(t.Campos(i));
    d.Publica();
}

// Inserts a copy of the current scratch row before the current row of `t`,
// with N := `n` and the given slot, and reads it into that slot. The module's
// new-record rules stay out: the row brings its own values.
void InsertaDesdeDeposito(TDataMod& m, plat::Tabla& t, plat::Tabla& d, const std::string& n, int slot)
{
    TDataMod::SinEventosAmbito sinEventos(m);
    t.Inserta();
    try {
        for (int i = 0; i < t.NumCampos() && i < d.NumCampos(); ++i)
            t.Campos(i).Asigna(d.Campos(i));
        t("N").FijaTexto(n);
        t("ID").FijaEntero(slot);
        if (&t == &m.TablaNomAsg)
            LeeRegistroNomAsig(m, slot);
        else if (&t == &m.TablaAsigProf)
            LeeRegistroAsigProf(m, slot);
        else
            LeeRegistroAsig(t, slot);
        t.Publica();
    } catch (...) {
        if (t.Estado() == plat::EstadoTabla::Insertando) t.Cancela();
        throw;
    }
}

void MarcaCambios()
{
    Escuela().DatosModificados = 1;
    TablasModificadas = 1;
    CambiosPendientes = 1;
    EstructuraModificada = 1;
}

bool DepositoUtil(plat::Tabla& t, plat::Tabla* d)
{
    return d && d->Activa() && t.Activa() && !plat::DepositoDiferente(t, TodosLosCampos, *d);
}

// Back to `fila` when it is still shown, else to the first row.
void Vuelve(plat::Tabla& t, const plat::Marcador& fila)
{
    if (!fila.Vacio() && t.MarcadorValido(fila))
        t.IrAMarcador(fila);
    else
        t.Primero();
}

std::string NActual(plat::Tabla& t)
{
    return t.NumRegistros() > 0 ? t("N").ComoTexto() : std::string();
}

// The one step that deletes a row, for cut, delete and suppress alike: the
// current row goes under the table's delete rules, which free its model slot
// and clear the references to it; the frame's own handlers stay out, as for
// every row the program writes. false when a rule kept the row.
bool BorraFilaActual(TDataMod& m, plat::Tabla& t)
{
    TDataMod::SinEventosAmbito sinEventos(m);
    return plat::SinAborto([&] { t.Borra(); });
}

// Names may not change: no subject name comes or goes.
bool Bloqueada(TDataMod& m, const plat::Tabla& t)
{
    return Escuela().ImpedirCambiarNombres && &t == &m.TablaNomAsg;
}

} // namespace

int SlotLibreDeTabla(TDataMod& m, const plat::Tabla& t, const std::vector<int>& dados)
{
    auto libre = [&dados](int i) { return std::find(dados.begin(), dados.end(), i) == dados.end(); };
    if (&t == &m.TablaNomAsg) {
        for (int i = 0; Escuela().NomAsig && i < MaxNomAsig; ++i)
            if (Escuela().NomAsig[i].Id == VACIO && libre(i)) return i;
    } else if (&t == &m.TablaAsigProf) {
        for (int i = 0; Escuela().AsigProf && i < MaxAsigProf; ++i)
            if (Escuela().AsigProf[i].ID == VACIO && libre(i)) return i;
    } else if (&t == &m.TablaAsig || &t == &m.TablaAsigEstruct) {
        for (int i = 0; Escuela().LineasAsig && i < MaxLineasAsig; ++i)
            if (Escuela().LineasAsig[i].ID == VACIO && libre(i)) return i;
    }
    return -1;
}

bool CopiaFilas(TDataMod& /*m*/, plat::Tabla& t, const std::vector<plat::Marcador>& seleccion,
                std::unique_ptr<plat::Tabla>& deposito)
{
    if (!t.Activa() || t.NumRegistros() == 0 || seleccion.empty()) return false;
    Publica(t);
    plat::PreparaDeposito(t, TodosLosCampos, deposito);
    const plat::Marcador actual = t.ObtenMarcador();
    ControlesRetenidos retenidos(t);
    for (const plat::Marcador& f : seleccion)
        if (t.MarcadorValido(f)) {
            t.IrAMarcador(f);
            AlDeposito(t, *deposito);
        }
    Vuelve(t, actual);
    return true;
}

bool CortaFilas(TDataMod& m, plat::Tabla& t, std::vector<plat::Marcador>& seleccion,
                std::unique_ptr<plat::Tabla>& deposito)
{
    if (!t.Activa() || t.NumRegistros() == 0 || seleccion.empty() || Bloqueada(m, t)) return false;
    plat::ReservaTablas reserva;
    ReservaBorrado(m, t, reserva, true);
    Publica(t);
    plat::PreparaDeposito(t, TodosLosCampos, deposito);
    const plat::Marcador actual = t.ObtenMarcador();
    {
        ControlesRetenidos retenidos(t);
        for (const plat::Marcador& f : seleccion) {
            if (!t.MarcadorValido(f)) continue;
            t.IrAMarcador(f);
            AlDeposito(t, *deposito);
            // A refused delete (a name in use the user keeps) keeps its row
            // out of the scratch table too.
            if (!BorraFilaActual(m, t)) {
                deposito->Ultimo();
                deposito->Borra();
            }
        }
        seleccion.clear();
        Vuelve(t, actual);
    }
    Escuela().DatosModificados = 1;
    return true;
}

int PegaFilas(TDataMod& m, plat::Tabla& t, plat::Tabla* deposito)
{
    if (!DepositoUtil(t, deposito) || Bloqueada(m, t)) return 0;
    // Each row pasted fills its model slot before it is written: the table
    // is held first, so that one another program keeps changes nothing.
    plat::ReservaTablas reserva;
    reserva.Reserva(t.Ruta());
    Publica(t);
    const std::string n = NActual(t);
    std::vector<int> dados;
    {
        ControlesRetenidos retenidos(t);
        for (deposito->Primero(); !deposito->Eof(); deposito->Siguiente()) {
            const int slot = SlotLibreDeTabla(m, t, dados);
            if (slot < 0) break;
            // Before the current row, as Ins puts a new one: the current row
            // is the place the user chose.
            InsertaDesdeDeposito(m, t, *deposito, n, slot);
            dados.push_back(slot);
        }
    }
    if (!dados.empty()) MarcaCambios();
    Escuela().DatosModificados = 1;
    return static_cast<int>(dados.size());
}

bool BorraFilas(TDataMod& m, plat::Tabla& t, std::vector<plat::Marcador>& seleccion)
{
    if (!t.Activa() || t.NumRegistros() == 0 || seleccion.empty()) return false;
    plat::ReservaTablas reserva;
    ReservaBorrado(m, t, reserva);
    Publica(t);
    const plat::Marcador volver = seleccion.back();
    bool alguna = false;
    {
        ControlesRetenidos retenidos(t);
        for (const plat::Marcador& f : seleccion) {
            if (!t.MarcadorValido(f)) continue;
            t.IrAMarcador(f);
            alguna |= BorraFilaActual(m, t);
        }
        seleccion.clear();
        Vuelve(t, volver);
    }
    if (alguna) Escuela().DatosModificados = 1;
    return alguna;
}

bool SuprimeFila(TDataMod& m, plat::Tabla& t, std::unique_ptr<plat::Tabla>& deposito)
{
    if (!t.Activa() || Bloqueada(m, t)) return false;
    // A new row not yet written is no row to keep.
    if (t.Estado() == plat::EstadoTabla::Insertando && !t.Modificado()) t.Cancela();
    if (t.NumRegistros() == 0) return false;
    // Every table the suppress writes is held before anything changes: one
    // another program keeps stops it here, before the question.
    plat::ReservaTablas reserva;
    ReservaBorrado(m, t, reserva, true);
    Publica(t);
    if (&t == &m.TablaNomAsg && NomAsigEnUso(t("ID").ComoEntero()) && !ConfirmaBorrarUsado()) return false;
    plat::PreparaDeposito(t, TodosLosCampos, deposito);
    bool borrada = false;
    {
        ControlesRetenidos retenidos(t);
        AlDeposito(t, *deposito);
        BorradoConfirmado confirmado;
        borrada = BorraFilaActual(m, t);
    }
    if (!borrada) {
        deposito->VaciaTabla();
        return false;
    }
    Escuela().DatosModificados = 1;
    TablasModificadas = 1;
    return true;
}

void InsertaFila(plat::Tabla& t)
{
    // In number order, with the current row's number and written after it,
    // the new row stands right below the row the user was on; the page's
    // numbering gives it the number between its neighbours' when left.
    t.FijaIndice("N");
    // An empty table keeps the number the new-record rules give.
    const bool conFilas = t.NumRegistros() > 0;
    const std::string n = NActual(t);
    t.InsertaEnSuSitio([conFilas, &n](plat::Tabla& nueva) {
        if (conFilas) nueva("N").FijaTexto(n);
    });
}

bool RecuperaFila(TDataMod& m, plat::Tabla& t, plat::Tabla* deposito)
{
    if (!DepositoUtil(t, deposito) || Bloqueada(m, t)) return false;
    deposito->Primero();
    if (deposito->Eof()) return false;
    const int slot = SlotLibreDeTabla(m, t);
    if (slot < 0) return false;
    plat::ReservaTablas reserva;
    reserva.Reserva(t.Ruta());
    Publica(t);
    InsertaDesdeDeposito(m, t, *deposito, NActual(t), slot);
    MarcaCambios();
    return true;
}

} // namespace entrada
