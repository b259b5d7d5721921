#pragma once
// The subject-line work table of the timetable generator, the biggest of the
// work tables: the shape the table layer is tested and measured on.
#include "platform/DbfArchivo.h"

#include <vector>

namespace tvtest {

inline std::vector<plat::DefCampo> CamposAsig()
{
    using T = plat::TipoCampo;
    return {{"N", T::EnteroCorto},        {"N2", T::EnteroCorto},       {"ID", T::EnteroCorto},
            {"ASIG", T::Caracter, 4},     {"GRUP", T::Caracter, 4},     {"PROF", T::Caracter, 4},
            {"AULA", T::Caracter, 4},     {"ACTIV", T::Caracter, 4},    {"NALUM", T::Caracter, 4},
            {"NHORAS", T::Caracter, 3},   {"SESI", T::Caracter, 28},    {"TIPO", T::Caracter, 1},
            {"NCON", T::Caracter, 3},     {"SESICON", T::Caracter, 28}, {"NCONFLEX", T::Caracter, 3},
            {"NIVELCON", T::Caracter, 2}, {"EDIFICIO", T::Caracter, 1}, {"PREF", T::Caracter, 80},
            {"PROFN", T::EnteroCorto},    {"GRUPN", T::EnteroCorto},    {"AULAN", T::EnteroCorto}};
}

} // namespace tvtest
