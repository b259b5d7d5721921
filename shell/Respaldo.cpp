#include "shell/Respaldo.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"

#include <chrono>

using namespace modelo;

namespace entorno {

char NombreRespaldo[256] = "RESPALDO";
double IntervaloRespaldo = 10.0;

namespace {

constinit plat::Reemplazable<EscritorRespaldo> Escritor;

} // namespace

EscritorRespaldo InstalaEscritorRespaldo(EscritorRespaldo e)
{
    return Escritor.Instala(std::move(e));
}

int32_t SegundoActual()
{
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<seconds>(plat::Ahora().time_since_epoch()).count());
}

void IniciarReloj(TRelojIdle& r)
{
    r.UltimoSegundo = r.UltimoRespaldo = SegundoActual();
}

std::string NombreRespaldoSeguro(const std::string& nombre)
{
    std::string s = nombre;
    std::size_t p = s.find_last_of("/\\:");
    if (p != std::string::npos) s.erase(0, p + 1);
    // Blanks around the name would make a file nobody finds again.
    s = plat::Recorta(plat::SinBlancosFinales(s, " ."));
    if (s.empty() || s == "." || s == "..") return NombreRespaldoPorDefecto;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return NombreRespaldoPorDefecto;
    if (s.size() > 255) s.resize(255);
    return s;
}

std::filesystem::path RutaRespaldo()
{
    return plat::BuscaEnCarpeta(plat::DirPrograma(), NombreRespaldoSeguro(NombreRespaldo) + ".DAT");
}

int RespaldoTemporizado(TRelojIdle& r)
{
    // Idle work never cuts into a generation or any other long operation.
    if (plat::EstaOcupado()) return 0;
    const int32_t ahora = SegundoActual();
    if (ahora == r.UltimoSegundo) return 0;
    r.UltimoSegundo = ahora;
    if (!Escuela().HayDatos) return 0;
    if (static_cast<double>(ahora - r.UltimoRespaldo) <= IntervaloRespaldo * 60.0) return 0;
    r.UltimoRespaldo = ahora;
    if (!Escritor) return 0;
    // A backup is not a save: the user's unsaved work must still be offered
    // for saving, whatever the writer does with the flags.
    const uint8_t datos = Escuela().DatosModificados, solucion = Escuela().SolucionModificada;
    {
        plat::Ocupado ocupado;
        Escritor(RutaRespaldo().string());
    }
    Escuela().DatosModificados = datos;
    Escuela().SolucionModificada = solucion;
    return 1;
}

} // namespace entorno
