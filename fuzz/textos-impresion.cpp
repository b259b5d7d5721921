// The printing settings and the printed texts: arbitrary bytes as the
// configuration file that keeps the cell layouts, fonts, print words and hour
// rows, and as the language file whose "Otros" section gives the print words
// and day names. Then what printing and the print-texts dialog do with them:
// every hour row's start, length and end time read, the dialog's OK written
// to the language file and read back. The texts must stay within their
// fields; the words the dialog writes must read back as stored.
//
// Input: two bytes (little-endian) give the length of the configuration
// file; it follows, the rest is the language file.
#include "fuzz/Carpeta.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "shell/Configuracion.h"
#include "shell/Intercambio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace entorno;
using namespace modelo;

namespace {

// A broken invariant is a finding; the line tells which.
using fuzz::Comprueba;

template <size_t N> bool Terminado(const char (&s)[N])
{
    return std::memchr(s, 0, N) != nullptr;
}

const char* const ClavesPalabras[] = {"SProfe", "SGrupo", "SAula", "SHorario"};
const char* const ClavesDias[] = {"SLunes",   "SMartes", "SMiercoles", "SJueves",
                                  "SViernes", "SSabado", "SDomingo"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje&) { return plat::Respuesta::No; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto partes = fuzz::DivideEnDos(data, size);
    if (!partes) return 0;
    const auto cfg = fuzz::Carpeta() / "CENTRO.CFG";
    const auto idi = fuzz::Carpeta() / "Castellano.IDI";
    fuzz::EscribeCrudo(cfg, partes->primero, partes->largo1);
    fuzz::EscribeCrudo(idi, partes->segundo, partes->largo2);

    TEntornoConfiguracion e;
    e.DirPrograma = fuzz::Carpeta();
    e.RutaArchivoDatos = (fuzz::Carpeta() / "CENTRO.DAT").string();
    e.UltimoDirDatos = "/datos";
    (void)LeerConfiguracion(ModoArchivo, e);

    // Printing reads every hour row and the words.
    for (const TTextoHora& t : PresentacionActual().TextosHoras) {
        Comprueba(Terminado(t.Numero) && Terminado(t.Texto));
        const std::string inicio = InicioTextoHora(t), minutos = MinutosTextoHora(t);
        Comprueba(inicio.size() <= 10 && minutos.size() <= 10);
        std::string hasta;
        if (intercambio::HoraHasta(inicio, minutos, hasta)) Comprueba(hasta.size() <= 5);
    }

    // The print-texts dialog: opening reads the words and day names from the
    // language file; OK writes them back.
    AbreIdioma(idi);
    TraduceTextosImpresion();
    TraduceTitulosYDias();
    for (const auto& p : PresentacionActual().TextosImpresion)
        Comprueba(std::memchr(p, 0, LongTextoImpresion) != nullptr);
    for (const auto& d : IdiomaActual().NombresDias)
        Comprueba(std::memchr(d, 0, LongNombreDia) != nullptr);
    {
        plat::ArchivoIni ini(idi);
        for (int i = 0; i < 4; ++i)
            ini.EscribeCadena("Otros", ClavesPalabras[i], PresentacionActual().TextosImpresion[i]);
        for (int d = 0; d < 7; ++d)
            ini.EscribeCadena("Otros", ClavesDias[d], IdiomaActual().NombresDias[d]);
        const plat::ArchivoIni relee(idi);
        for (int i = 0; i < 4; ++i)
            Comprueba(relee.LeeCadena("Otros", ClavesPalabras[i], "\x01") ==
                      PresentacionActual().TextosImpresion[i]);
        for (int d = 0; d < 7; ++d)
            Comprueba(relee.LeeCadena("Otros", ClavesDias[d], "\x01") == IdiomaActual().NombresDias[d]);
    }
    CierraIdioma();
    return 0;
}
