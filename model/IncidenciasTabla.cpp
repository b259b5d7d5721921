// The incidents table "Inciden.dbf": emptied before a run, written once
// after it, read by the incidents window.
#include "model/Incidencias.h"

#include "platform/Archivos.h"
#include "platform/tablas/Tabla.h"

namespace modelo {

namespace {

std::string Carpeta(const std::string& carpeta)
{
    return carpeta.empty() ? plat::DirPrograma().string() : carpeta;
}

// Each function that uses the table calls this before creating or opening it, so the layout stays
// the same in all of them. The NASIG index serves both the search and the ordered reading.
void DefineTabla(plat::Tabla& t)
{
    t.DefCampos() = {{"NASIG", plat::TipoCampo::Entero, 0},
                     {"TEXTO", plat::TipoCampo::Caracter, AnchoTextoIncidencia}};
    t.DefIndices() = {{"NASIG", "NASIG", plat::IxNinguna}};
}

} // namespace

int VaciaIncidencias(TEscuela& esc, const std::string& carpeta)
{
    // Memory is emptied first, so it ends up clean even when the table fails and 0 is returned.
    OlvidaIncidencias(esc);
    try {
        plat::Tabla t(Carpeta(carpeta), TablaIncidenciasNombre);
        DefineTabla(t);
        if (!t.Existe()) {
            t.CreaTabla();
            return 1;
        }
        t.Abre();
        t.VaciaTabla();
        t.Cierra();
        return 1;
    } catch (const plat::ErrorTabla&) {
        return 0;
    }
}

int GuardaIncidencias(TEscuela& esc, const std::string& carpeta)
{
    try {
        plat::Tabla t(Carpeta(carpeta), TablaIncidenciasNombre);
        DefineTabla(t);
        if (!t.Existe()) t.CreaTabla();
        t.Abre();
        // The search below looks up the line number through this index, so it has to be chosen
        // first.
        t.FijaCamposIndice("NASIG");
        // One write for the whole list.
        plat::LoteTabla lote(t);
        for (const TIncidencia& inc : ListaIncidencias(esc)) {
            if (t.BuscaClave({plat::ValorClave(static_cast<int>(inc.NASIG))})) continue;
            t.Anade();
            t("NASIG").FijaEntero(inc.NASIG);
            t("TEXTO").FijaTexto(inc.TEXTO);
            t.Publica();
        }
        lote.Termina();
        t.Cierra();
        return 1;
    } catch (const plat::ErrorTabla&) {
        return 0;
    }
}

bool LeeTablaIncidencias(std::vector<TIncidencia>& filas, const std::string& carpeta)
{
    filas.clear();
    try {
        plat::Tabla t(Carpeta(carpeta), TablaIncidenciasNombre);
        DefineTabla(t);
        // A missing table means no incidents, which is a success with no rows. After an error,
        // `filas` may hold the rows read so far.
        if (!t.Existe()) return true;
        t.Abre();
        t.FijaCamposIndice("NASIG");
        for (t.Primero(); !t.Eof(); t.Siguiente())
            filas.push_back({t("NASIG").ComoEntero(), t("TEXTO").ComoTexto()});
        t.Cierra();
        return true;
    } catch (const plat::ErrorTabla&) {
        return false;
    }
}

} // namespace modelo
