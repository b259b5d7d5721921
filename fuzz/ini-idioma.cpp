// Arbitrary bytes as an ini file and as a language file. Every section and
// key it holds is looked up, as text, number and display form; every value is
// checked as a format against built-in texts and formatted with arguments of
// its own placeholders; then keys are written and removed. Writing one key
// must leave every other value reading as before.
#include "fuzz/Carpeta.h"
#include "model/Idioma.h"
#include "platform/Ini.h"
#include "platform/Win1252.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace modelo;

namespace {

using fuzz::Comprueba;

using Valores = std::map<std::pair<std::string, std::string>, std::string>;

// Section and key names as lookups compare them (letter case ignored).
std::string Pliega(const std::string& s)
{
    return plat::MayusculasCp1252(s);
}

// What every (section, key) reads as: the first occurrence wins.
Valores Lee(const plat::ArchivoIni& ini)
{
    Valores r;
    for (const std::string& s : ini.Secciones())
        for (const std::string& k : ini.Claves(s))
            r.emplace(std::make_pair(Pliega(s), Pliega(k)), ini.LeeCadena(s, k, "\x01"));
    return r;
}

// Arguments that match a format's placeholders.
std::vector<ArgFormato> Argumentos(const std::string& firma)
{
    std::vector<ArgFormato> a;
    for (char c : firma)
        a.push_back(c == 'i' ? ArgFormato(-1234567LL) : c == 'f' ? ArgFormato(-2.5e-3) : ArgFormato("texto"));
    return a;
}

const char* const kDefectos[] = {"", "%s", "%d", "Archivo %s: %d de %d", "%5.2f %%", "%-10s|%c"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto ruta = fuzz::Carpeta() / "Prueba.IDI";
    fuzz::EscribeCrudo(ruta, data, size);

    // As a language file.
    AbreIdioma(ruta);
    plat::ArchivoIni* idioma = IniIdioma();
    Comprueba(idioma != nullptr);
    std::vector<std::string> secciones = idioma->Secciones();
    if (secciones.size() > 16) secciones.resize(16);
    char buffer[LongTextoMensaje];
    for (const std::string& s : secciones) {
        (void)SeccionFormulario(s);
        int n = 0;
        for (const auto& [k, v] : idioma->Valores(s)) {
            if (++n > 32) break;
            std::string crudo;
            TraduceTextoSeccion(crudo, s, k, "defecto", buffer);
            (void)TextoParaMostrar(crudo);
            (void)idioma->LeeEntero(s, k, -1);
            (void)idioma->LeeBooleano(s, k, false);
            const std::string firma = FirmaFormato(v);
            std::string salida;
            if (firma != "!") Comprueba(FormateaSeguro(v, Argumentos(firma), salida));
            for (const char* d : kDefectos)
                (void)FormateaTraduccionSeccion(s, k, d, Argumentos(FirmaFormato(d)));
        }
    }
    TraduceTitulosYDias();
    TraduceTextosImpresion();
    (void)TraduceFormato("SArchivActModif", "Archivo actual (%s) ha sido modificado. \xBFSalvar?", "A.DAT");
    CierraIdioma();

    // As an ini file that is written.
    plat::ArchivoIni ini(ruta);
    const Valores antes = Lee(ini);
    const std::string seccion = secciones.empty() ? "Nueva" : secciones.back();
    Comprueba(ini.EscribeCadena(seccion, "ClaveFuzz", "valor = con ; y [x]"));
    Comprueba(ini.LeeCadena(seccion, "ClaveFuzz", "") == "valor = con ; y [x]");
    Valores despues = Lee(ini);
    despues.erase({Pliega(seccion), "CLAVEFUZZ"});
    Valores esperado = antes;
    esperado.erase({Pliega(seccion), "CLAVEFUZZ"});
    Comprueba(despues == esperado);
    Comprueba(ini.EscribeEntero(seccion, "ClaveFuzz", -7));
    Comprueba(ini.LeeEntero(seccion, "ClaveFuzz", 0) == -7);
    Comprueba(ini.BorraClave(seccion, "ClaveFuzz"));
    Comprueba(!ini.ExisteClave(seccion, "ClaveFuzz") || antes.count({Pliega(seccion), "CLAVEFUZZ"}));
    if (!secciones.empty()) Comprueba(ini.BorraSeccion(secciones.front()));
    return 0;
}
