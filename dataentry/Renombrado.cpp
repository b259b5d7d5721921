#include "dataentry/Renombrado.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Tabla.h"

#include <cstdlib>
#include <cstring>
#include <string>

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
    TEntidad* e = c == ClaseEntidad::Profe   ? Escuela().Profes
                  : c == ClaseEntidad::Grupo ? Escuela().Grupos
                                             : Escuela().Aulas;
    const int capacidad = c == ClaseEntidad::Profe   ? MaxProfes
                          : c == ClaseEntidad::Grupo ? MaxGrupos
                                                     : MaxAulas;
    if (!e || id < 0 || id >= capacidad || e[id].Id == VACIO) return r;
    const char* abrev = e[id].ABREV;
    int32_t TLineaAsig::*ref = c == ClaseEntidad::Profe   ? &TLineaAsig::IdProf
                               : c == ClaseEntidad::Grupo ? &TLineaAsig::IdGrupo
                                                          : &TLineaAsig::IdAula;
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
    for (int f = 0, n = t.FilasVisibles(); f < n; ++f) {
        const std::string texto = t.TextoEnFila(f, id.Indice());
        const int i = std::atoi(texto.c_str());
        if (texto.empty() || i < 0 || i >= MaxLineasAsig || !pendiente[static_cast<size_t>(i)]) continue;
        if (!t.IrAFilaVisible(f)) continue;
        const TLineaAsig& l = Escuela().LineasAsig[i];
        t.Edita();
        asig.FijaTexto(Texto(l.ASIG, sizeof l.ASIG));
        grup.FijaTexto(Texto(l.GRUP, sizeof l.GRUP));
        prof.FijaTexto(Texto(l.PROF, sizeof l.PROF));
        aula.FijaTexto(Texto(l.AULA, sizeof l.AULA));
        activ.FijaTexto(Texto(l.ACTIV, sizeof l.ACTIV));
        t.Publica();
        ++escritas;
    }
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
    Reescribe(m, r);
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
    plat::Tabla& t = c == ClaseEntidad::Profe   ? m.TablaProf
                     : c == ClaseEntidad::Grupo ? m.TablaGrup
                                                : m.TablaAula;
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

} // namespace entrada
