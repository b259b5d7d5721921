/*
 * Builds the subject-line filter in a local object and hands it to the caller only once the
 * connection text has been accepted, so an error leaves the caller's filter untouched.
 */
#include "dataentry/BarraFiltro.h"

#include "dataentry/ReglasNuevoRegistro.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <cerrno>
#include <cstdlib>

using namespace modelo;

namespace entrada {

bool FiltroDeBarra(const TextosBarraFiltro& textos, plat::Filtro& filtro, std::string& error)
{
    plat::Filtro f;
    const std::pair<const char*, const std::string*> cajas[] = {
        {"ASIG", &textos.asig}, {"PROF", &textos.prof}, {"GRUP", &textos.grup}, {"AULA", &textos.aula}};
    for (const auto& [campo, texto] : cajas) {
        const std::string t = RecortaBlancos(*texto);
        if (!t.empty()) f.Y(campo, t);
    }
    const std::string conex = RecortaBlancos(textos.conex);
    if (!conex.empty()) {
        char* fin = nullptr;
        errno = 0;
        const long n = std::strtol(conex.c_str(), &fin, 10);
        // Trailing characters ("12a") and numbers too big for long are both refused.
        if (!fin || *fin != '\0' || errno == ERANGE) {
            error.assign(1, '\'');
            error += conex;
            error += "' no es un valor entero v\xE1lido";
            return false;
        }
        if (n >= 1 && n <= 999) {
            // 999 is the bar's limit, not the array's, so n is also checked against MaxConexiones
            // before it indexes; without a record to look at, the condition goes to NCON.
            const bool flexible =
                Escuela().Conexiones && n < MaxConexiones && Escuela().Conexiones[n].Reparto != 0;
            f.Y(flexible ? "NCONFLEX" : "NCON", conex);
        }
    }
    filtro = std::move(f);
    return true;
}

} // namespace entrada
