#include "shell/DatosNuevos.h"

#include "model/Modelo.h"

#include <filesystem>
#include <system_error>

void PonParametrosCentroNuevo()
{
    NumDias = 5;
    NumHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MaxHorasProfDia = 5;
    MinHorasProfDia = 2;
    MediasHoras = VistaPrGrAs = ProfIndeterminado = AulaIndeterminada = ConexionesFlexibles = MacrosPref =
        ImpedirCambiarNombres = 0;
    ReconstruyeBloquesDia();
}

namespace {

bool EsSeparador(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

std::string CarpetaDatosNuevos(std::string carpeta)
{
    if (carpeta.empty()) {
        std::error_code ec;
        carpeta = std::filesystem::current_path(ec).string();
    }
    while (carpeta.size() > 1 && EsSeparador(carpeta.back()))
        carpeta.pop_back();
    return carpeta;
}

std::string RutaAnonima(const std::string& carpeta)
{
    const char sep = carpeta.find('\\') != std::string::npos ? '\\' : '/';
    if (carpeta.empty() || EsSeparador(carpeta.back())) return carpeta + "anonimo.dat";
    return carpeta + sep + "anonimo.dat";
}
