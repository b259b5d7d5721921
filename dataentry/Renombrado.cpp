#include "dataentry/Renombrado.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

using namespace modelo;

namespace entrada {

namespace {

// Copies `n` bytes of an abbreviation over a text; true when it changed it.
template <size_t N> bool Copia(char (&destino)[N], const char* abrev, size_t n)
{
    static_assert(N >= 5);
    if (std::memcmp(destino, abrev, n) == 0) return false;
    std::memcpy(destino, abrev, n);
    return true;
}

bool PuedeCorrer(const TDataMod& m)
{
    return !m.SinEventos && !m.Comprobando && m.IdNuevo < 0;
}

void Marca()
{
    Escuela().DatosModificados = 1;
    TablasModificadas = 1;
}

void Reescribe(TDataMod& m, const Renombrado& r)
{
    if (!r.lineas.empty()) EscribeTextosLineas(m, r.lineas);
    if (r.asigProf) EscribeAsigProf(m);
}

TEntidad* EntidadesDe(ClaseEntidad c, int& capacidad)
{
    capacidad = c == ClaseEntidad::Profe ? MaxProfes : c == ClaseEntidad::Grupo ? MaxGrupos : MaxAulas;
    return c == ClaseEntidad::Profe   ? Escuela().Profes
           : c == ClaseEntidad::Grupo ? Escuela().Grupos
                                      : Escuela().Aulas;
}

int32_t TLineaAsig::*ReferenciaDe(ClaseEntidad c)
{
    return c == ClaseEntidad::Profe   ? &TLineaAsig::IdProf
           : c == ClaseEntidad::Grupo ? &TLineaAsig::IdGrupo
                                      : &TLineaAsig::IdAula;
}

std::string Texto(const char* c, size_t n)
{
    return std::string(c, strnlen(c, n));
}

} // namespace

Renombrado RenombraNomAsigModelo(int id)
{
    Renombrado r;
    if (!Escuela().NomAsig || id < 0 || id >= MaxNomAsig || Escuela().NomAsig[id].Id == VACIO) return r;
    const char* abrev = Escuela().NomAsig[id].ABREV;
    for (int i = 0; Escuela().LineasAsig && i < Escuela().NumLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        bool cambio = l.IdNomAsig == id && Copia(l.ASIG, abrev, 5);
        // The activity names the subject name by the same abbreviation; left
        // behind it would be an unknown activity at the next check.
        if (l.IdActiv == id) {
            char activ[sizeof l.ACTIV] = {};
            std::memcpy(activ, abrev, 5);
            cambio |= Copia(l.ACTIV, activ, sizeof l.ACTIV);
        }
        if (cambio) r.lineas.push_back(i);
    }
    for (int i = 0; Escuela().AsigProf && i < Escuela().NumAsigProf; ++i)
        if (Escuela().AsigProf[i].ID != VACIO && Escuela().AsigProf[i].IdNomAsig == id)
            r.asigProf |= Copia(Escuela().AsigProf[i].ASIG, abrev, 5);
    return r;
}

Renombrado RenombraEntidadModelo(ClaseEntidad c, int id)
{
    Renombrado r;
    int capacidad = 0;
    TEntidad* e = EntidadesDe(c, capacidad);
    if (!e || id < 0 || id >= capacidad || e[id].Id == VACIO) return r;
    const char* abrev = e[id].ABREV;
    int32_t TLineaAsig::*ref = ReferenciaDe(c);
    char(TLineaAsig::*texto)[5] = c == ClaseEntidad::Profe   ? &TLineaAsig::PROF
                                  : c == ClaseEntidad::Grupo ? &TLineaAsig::GRUP
                                                             : &TLineaAsig::AULA;
    for (int i = 0; Escuela().LineasAsig && i < Escuela().NumLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID != VACIO && l.*ref == id && Copia(l.*texto, abrev, 5)) r.lineas.push_back(i);
    }
    if (c == ClaseEntidad::Profe)
        for (int i = 0; Escuela().AsigProf && i < Escuela().NumAsigProf; ++i) {
            TAsigProf& a = Escuela().AsigProf[i];
            if (a.ID == VACIO) continue;
            for (int j = 0; j < 10; ++j)
                if (a.IdProfes[j] == id) r.asigProf |= Copia(a.PR[j], abrev, 5);
        }
    return r;
}

int EscribeTextosLineas(TDataMod& m, const std::vector<int>& lineas)
{
    if (lineas.empty() || !Escuela().LineasAsig) return 0;
    // An object of our own on the file: the module's objects may be filtered
    // or in the middle of an edit; they see the rows at once.
    plat::Tabla t(m.TablaAsig.BaseDatos(), m.TablaAsig.NombreTabla());
    t.Abre();
    TDataMod::SinEventosAmbito sinEventos(m);
    std::vector<char> pendiente(MaxLineasAsig, 0);
    for (int i : lineas)
        if (i >= 0 && i < MaxLineasAsig) pendiente[static_cast<size_t>(i)] = 1;
    plat::Campo& id = t("ID");
    plat::Campo &asig = t("ASIG"), &grup = t("GRUP"), &prof = t("PROF"), &aula = t("AULA"),
                &activ = t("ACTIV");
    int escritas = 0;
    // One write of the table for every line, however many: where the disk
    // keeps no locks a write is the whole table.
    plat::LoteTabla lote(t);
    for (int f = 0, n = t.FilasVisibles(); f < n; ++f) {
        const std::string texto = t.TextoEnFila(f, id.Indice());
        const int i = std::atoi(texto.c_str());
        if (texto.empty() || i < 0 || i >= MaxLineasAsig || !pendiente[static_cast<size_t>(i)]) continue;
        if (!t.IrAFilaVisible(f)) continue;
        const TLineaAsig& l = Escuela().LineasAsig[i];
        // A row that holds the texts already is not written again.
        if (asig.ComoTexto() == Texto(l.ASIG, sizeof l.ASIG) &&
            grup.ComoTexto() == Texto(l.GRUP, sizeof l.GRUP) &&
            prof.ComoTexto() == Texto(l.PROF, sizeof l.PROF) &&
            aula.ComoTexto() == Texto(l.AULA, sizeof l.AULA) &&
            activ.ComoTexto() == Texto(l.ACTIV, sizeof l.ACTIV))
            continue;
        t.Edita();
        asig.FijaTexto(Texto(l.ASIG, sizeof l.ASIG));
        grup.FijaTexto(Texto(l.GRUP, sizeof l.GRUP));
        prof.FijaTexto(Texto(l.PROF, sizeof l.PROF));
        aula.FijaTexto(Texto(l.AULA, sizeof l.AULA));
        activ.FijaTexto(Texto(l.ACTIV, sizeof l.ACTIV));
        t.Publica();
        ++escritas;
    }
    lote.Termina();
    return escritas;
}

bool RegistroNomAsigEditado(TDataMod& m)
{
    plat::Tabla& t = m.TablaNomAsg;
    // The row being inserted into an empty table is a row too: the first
    // subject name of a data set is read as it is typed.
    if (!PuedeCorrer(m) || !t.Activa() ||
        (t.NumRegistros() == 0 && t.Estado() != plat::EstadoTabla::Insertando))
        return false;
    Marca();
    const int id = t("ID").ComoEntero();
    LeeRegistroNomAsig(m, id);
    const Renombrado r = RenombraNomAsigModelo(id);
    if (t.Estado() == plat::EstadoTabla::Navegando) {
        // The row as its file holds it again: the lines go back in memory,
        // and the tables, which never took the carry, stay as they are.
        m.LineasRenombradas.clear();
        m.AsigProfRenombrada = false;
    } else {
        for (int i : r.lineas)
            if (std::find(m.LineasRenombradas.begin(), m.LineasRenombradas.end(), i) ==
                m.LineasRenombradas.end())
                m.LineasRenombradas.push_back(i);
        m.AsigProfRenombrada |= r.asigProf;
    }
    if (r.asigProf) AsignaClaves(Escuela());
    return true;
}

bool RegistroLineaEditado(TDataMod& m, plat::Tabla& t)
{
    if (m.SinEventos || m.Comprobando || !Escuela().EventosActivos || !t.Activa() ||
        t.Estado() == plat::EstadoTabla::Navegando || !t.Modificado())
        return false;
    Marca();
    CambiosPendientes = 1;
    const int id = t("ID").ComoEntero();
    // Reading may put a connection number into its three-digit form: that
    // write is the program's, not another edit.
    TDataMod::SinEventosAmbito sinEventos(m);
    if (&t == &m.TablaAsigProf)
        LeeRegistroAsigProf(m, id);
    else
        LeeRegistroAsig(t, id);
    return true;
}

bool RegistroEntidadEditado(TDataMod& m, ClaseEntidad c)
{
    plat::Tabla& t = TablaDeClase(m, c);
    if (!PuedeCorrer(m) || !t.Activa() || t.NumRegistros() == 0) return false;
    Marca();
    const int id = t("ID").ComoEntero();
    if (c == ClaseEntidad::Profe)
        LeeRegistroProf(m, id);
    else if (c == ClaseEntidad::Grupo)
        LeeRegistroGrupo(m, id);
    else
        LeeRegistroAula(m, id);
    const Renombrado r = RenombraEntidadModelo(c, id);
    Reescribe(m, r);
    if (r.Algo()) AsignaClaves(Escuela());
    return true;
}

void InstalaReglasRenombrado(TDataMod& m)
{
    TDataMod* p = &m;
    // The holds taken here stay with the row's write to its end (Tabla::Publica
    // is one command), over the carry written after it.
    m.TablaNomAsg.AntesDePublicar = [p](plat::Tabla& t) {
        if (p->SinEventos || (p->LineasRenombradas.empty() && !p->AsigProfRenombrada)) return;
        plat::ReservaTablas reserva;
        reserva.Reserva(t.Ruta());
        if (!p->LineasRenombradas.empty()) reserva.Reserva(p->TablaAsig.Ruta());
        if (p->AsigProfRenombrada) reserva.Reserva(p->TablaAsigProf.Ruta());
    };
    m.TablaNomAsg.DespuesDePublicar = [p](plat::Tabla&) {
        if (p->SinEventos) return;
        Renombrado r;
        r.lineas = std::exchange(p->LineasRenombradas, {});
        r.asigProf = std::exchange(p->AsigProfRenombrada, false);
        Reescribe(*p, r);
    };
    for (const ClaseEntidad c : kClasesEntidad) {
        // Whether the row being written carries a new abbreviation.
        auto renombra = std::make_shared<bool>(false);
        TablaDeClase(m, c).AntesDePublicar = [p, c, renombra](plat::Tabla& t) {
            *renombra = false;
            if (!PuedeCorrer(*p) || t.Estado() != plat::EstadoTabla::Editando) return;
            int capacidad = 0;
            const TEntidad* e = EntidadesDe(c, capacidad);
            const int id = t("ID").ComoEntero();
            if (!e || id < 0 || id >= capacidad || e[id].Id == VACIO ||
                t("ABREV").ComoTexto() == Texto(e[id].ABREV, sizeof e[id].ABREV))
                return;
            // A new abbreviation goes on to the lines and teacher-subject
            // rows that name the record: held with the row's table.
            const int32_t TLineaAsig::*ref = ReferenciaDe(c);
            bool lineas = false, asigProf = false;
            for (int i = 0; Escuela().LineasAsig && i < Escuela().NumLineasAsig && !lineas; ++i)
                lineas = Escuela().LineasAsig[i].ID != VACIO && Escuela().LineasAsig[i].*ref == id;
            for (int i = 0; c == ClaseEntidad::Profe && Escuela().AsigProf && i < Escuela().NumAsigProf; ++i)
                for (int32_t prof : Escuela().AsigProf[i].IdProfes)
                    asigProf |= Escuela().AsigProf[i].ID != VACIO && prof == id;
            if (!lineas && !asigProf) return;
            plat::ReservaTablas reserva;
            reserva.Reserva(t.Ruta());
            if (lineas) reserva.Reserva(p->TablaAsig.Ruta());
            if (asigProf) reserva.Reserva(p->TablaAsigProf.Ruta());
            *renombra = true;
        };
        // The carry, under that hold; the frame's own handler, told of the
        // row afterwards, finds nothing more to carry.
        TablaDeClase(m, c).DespuesDePublicar = [p, c, renombra](plat::Tabla&) {
            if (std::exchange(*renombra, false)) RegistroEntidadEditado(*p, c);
        };
    }
}

} // namespace entrada
