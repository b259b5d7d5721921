#include "dataentry/Modulo.h"

#include "dataentry/EstadoMarco.h"
#include "dataentry/InterfazMarco.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/EjecutaOrden.h"

#include <string>
#include <string_view>

using namespace modelo;

namespace entrada {

TDataMod* DataMod = nullptr;

namespace {

struct Def
{
    plat::Tabla TDataMod::*miembro;
    const char* base;
    const char* tabla;
};

// Template tables belong to the templates window, which names them itself.
const Def Definiciones[] = {
    {&TDataMod::TablaNomAsg, "Tarvel", "Nomasg.dbf"},
    {&TDataMod::TablaNomAsgList, "Tarvel", "Nomasg.dbf"},
    {&TDataMod::TablaProf, "Tarvel", "prof.dbf"},
    {&TDataMod::TablaProfList, "Tarvel", "prof.dbf"},
    {&TDataMod::TablaGrup, "Tarvel", "grup.DBF"},
    {&TDataMod::TablaGrupList, "Tarvel", "grup.DBF"},
    {&TDataMod::TablaAula, "Tarvel", "aula.DBF"},
    {&TDataMod::TablaAulaList, "Tarvel", "aula.DBF"},
    {&TDataMod::TablaAsig, "Tarvel", "asig.dbf"},
    {&TDataMod::TablaAsigEstruct, "Tarvel", "asig.dbf"},
    {&TDataMod::TablaAsigProf, "Tarvel", "AsigProf.DBF"},
    {&TDataMod::TablaConex, "Tarvel", "conex.dbf"},
    {&TDataMod::TablaErrores, "Tarvel", "errores.dbf"},
    {&TDataMod::TablaTextosCelda, "Tarvel", "textocel.dbf"},
    {&TDataMod::TablaDepart, "Tarvel", "Depart.dbf"},
    {&TDataMod::TablaProfTemp, "Tarvel", "proftemp.dbf"},
    {&TDataMod::TablaGrupTemp, "Tarvel", "gruptemp.dbf"},
    {&TDataMod::TablaAulaTemp, "Tarvel", "aulatemp.dbf"},
    {&TDataMod::TablaAsigTemp, "Tarvel", "asigtemp.dbf"},
    {&TDataMod::TablaNomAsgPl, "TarvelPl", ""},
    {&TDataMod::TablaNivCurPl, "TarvelPl", ""},
    {&TDataMod::TablaNivCurPlList, "TarvelPl", ""},
    {&TDataMod::TablaAsigCurPl, "TarvelPl", ""},
    {&TDataMod::TablaNomAsgPlList, "TarvelPl", ""},
    {&TDataMod::TablaAsigEditSes, "Tarvel", "asig.dbf"},
    {&TDataMod::TablaSoluc, "Tarvel", "soluc.DBF"},
    {&TDataMod::TablaSinColocar, "Tarvel", "SinColoc.dbf"},
    {&TDataMod::TablaFijas, "Tarvel", "Fijas.dbf"},
    {&TDataMod::TablaMarcadas, "Tarvel", "Marcadas.dbf"},
    {&TDataMod::TablaReasig, "Tarvel", "Reasig.dbf"},
    {&TDataMod::TablaColocadas, "Tarvel", "Coloc.dbf"},
    {&TDataMod::TablaNoPref, "Tarvel", "noprefer.dbf"},
    {&TDataMod::TablaNoProhib, "Tarvel", "noprohib.dbf"},
    {&TDataMod::TablaNoAlter, "Tarvel", "noalter.dbf"},
    {&TDataMod::TablaConfGen, "Tarvel", "confgen.dbf"},
    {&TDataMod::TablaInfoProf, "Tarvel", "infoprof.dbf"},
    {&TDataMod::TablaProfDisp, "Tarvel", "profdisp.dbf"},
};

} // namespace

TDataMod::TDataMod(const std::filesystem::path& dirPrograma)
{
    const std::filesystem::path dir = dirPrograma.empty() ? plat::DirPrograma() : dirPrograma;
    Database.FijaNombre("Tarvel");
    Database.FijaCarpeta(dir);
    // Every table of the program folder is a work table, made again at every
    // start: so is it for every reader, whatever names its folder.
    Database.FijaApertura(plat::Apertura::Trabajo);
    DatabasePlanti.FijaNombre("TarvelPl");
    DatabasePlanti.FijaCarpeta(plat::ResuelveRuta("plantillas/general", dir));
    // A database opens only on an existing folder; the templates' folder may
    // be missing until a template is made, and its tables are never opened then.
    // One that cannot be looked at now is left closed too: the templates are
    // opened again when one is chosen, and that open says why it cannot.
    try {
        Database.Abre();
        if (plat::Mira(DatabasePlanti.Carpeta()).carpeta) DatabasePlanti.Abre();
    } catch (const plat::ErrorTabla&) {
    }
    for (const Def& d : Definiciones) {
        plat::Tabla& t = this->*d.miembro;
        t.FijaBaseDatos(d.base);
        t.FijaNombreTabla(d.tabla);
        // The data module's tables present numeric fields as floating point.
        t.FijaNumericosFlotantes(true);
        tablas_.push_back(&t);
    }
    DataMod = this;
    for (plat::Tabla* t : tablas_)
        t->FijaIndice(IndiceInicial(*t));
}

TDataMod::~TDataMod()
{
    CierraTablas();
    plat::EjecutaOrden([this] { DatabasePlanti.Cierra(); });
    plat::EjecutaOrden([this] { Database.Cierra(); });
    if (DataMod == this) DataMod = nullptr;
}

const char* TDataMod::IndiceInicial(const plat::Tabla& t)
{
    const TDataMod* m = DataMod;
    if (!m) return "";
    if (&t == &m->TablaNomAsg || &t == &m->TablaProf || &t == &m->TablaGrup || &t == &m->TablaAula ||
        &t == &m->TablaAsigProf)
        return "N";
    if (&t == &m->TablaNomAsgList || &t == &m->TablaProfList || &t == &m->TablaGrupList ||
        &t == &m->TablaAulaList || &t == &m->TablaConex)
        return "ABREV";
    if (&t == &m->TablaAsig) return "ASIG";
    if (&t == &m->TablaAsigEstruct) return "PROF";
    return "";
}

void TDataMod::CierraTablas()
{
    // A row that cannot be posted any more goes with its table, but not in
    // silence; and nothing of it leaves here, which runs from the
    // destructor too.
    for (plat::Tabla* t : tablas_)
        plat::CierraTablaDiciendo(*t, "Error");
}

void TDataMod::VaciaErrores()
{
    TablaErrores.Cierra();
    TablaErrores.VaciaTabla();
    TablaErrores.Abre();
    TablaErrores.Anade();
}

// ---- the data frame as the rules and transfers see it ----

std::string InterfazMarco::AbrevMaestraActual(PaginaMarco pagina) const
{
    if (!DataMod) return {};
    plat::Tabla* t = nullptr;
    switch (pagina) {
    case PaginaMarco::Profes:
        t = &DataMod->TablaProf;
        break;
    case PaginaMarco::Grupos:
        t = &DataMod->TablaGrup;
        break;
    case PaginaMarco::Aulas:
        t = &DataMod->TablaAula;
        break;
    case PaginaMarco::Conex:
        t = &DataMod->TablaConex;
        break;
    default:
        return {};
    }
    if (!t->Activa() || t->FilasVisibles() == 0) return {};
    plat::Campo* c = t->BuscaCampo("ABREV");
    return c ? c->ComoTexto() : std::string();
}

namespace {
InterfazMarco MarcoSinVentanas;
} // namespace

void TDataMod::FijaMarco(InterfazMarco* marco)
{
    marco_ = marco;
}

InterfazMarco& TDataMod::Marco()
{
    return marco_ ? *marco_ : MarcoSinVentanas;
}

// ---- the data module's side of the data services ----

void TDataMod::AnadeError(const std::string& texto, const std::string& tabla, int linea, int item)
{
    plat::Tabla& t = TablaErrores;
    if (!t.Activa()) t.Abre();
    t.Anade();
    t("TABLA").FijaTexto(tabla);
    t("LINEA").FijaEntero(linea);
    t("ITEM").FijaEntero(item);
    t("TEXTO").FijaTexto(texto);
    t.Publica();
    if (linea >= 0) {
        Escuela().HayErrores = 1;
        if (tabla == "ASIG") ErroresEnAsig = 1;
    }
}

void TDataMod::ActivaVistasAsig(bool activas)
{
    for (plat::Tabla* t : {&TablaAsig, &TablaAsigEstruct}) {
        if (activas)
            t->ActivaControles();
        else
            t->DesactivaControles();
    }
}

} // namespace entrada
