/*
 * Puts the school model into the state of a new data set and works out the path its unnamed file
 * gets. The two path functions chain: the folder CarpetaDatosNuevos returns can go straight into
 * RutaAnonima.
 */
#include "shell/DatosNuevos.h"

#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Modelo.h"

#include <filesystem>
#include <system_error>

using namespace modelo;

namespace entorno {

void PonParametrosCentroNuevo()
{
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 =
        Escuela().Corte6 = 0;
    Escuela().MaxHorasProfDia = 5;
    Escuela().MinHorasProfDia = 2;
    Escuela().MediasHoras = Escuela().VistaPrGrAs = Escuela().ProfIndeterminado =
        Escuela().AulaIndeterminada = Escuela().ConexionesFlexibles = Escuela().MacrosPref =
            Escuela().ImpedirCambiarNombres = 0;
    // Runs after the days, hours and breaks above are set, because the blocks are rebuilt from
    // them.
    ReconstruyeBloquesDia();
    // The views show the new day whole, whatever the school before narrowed.
    for (TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        f.HoraDesde = 1;
        f.HoraHasta = Escuela().NumHoras;
    }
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
    // "/datos//" becomes "/datos"; the size check keeps a lone "/" from ending up empty.
    while (carpeta.size() > 1 && EsSeparador(carpeta.back()))
        carpeta.pop_back();
    return carpeta;
}

std::string RutaAnonima(const std::string& carpeta)
{
    const char sep = carpeta.find('\\') != std::string::npos ? '\\' : '/';
    // An empty folder gives the bare file name, relative to the current folder.
    if (carpeta.empty() || EsSeparador(carpeta.back())) return carpeta + "anonimo.dat";
    return carpeta + sep + "anonimo.dat";
}

} // namespace entorno
