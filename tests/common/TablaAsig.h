#pragma once
// The subject-line work table of the timetable generator, the biggest of the
// work tables: the shape the table layer is tested and measured on.
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <string>
#include <vector>

namespace tvtest {

// The values of one field, row by row in the table's present order.
inline std::vector<std::string> Columna(plat::Tabla& t, const char* campo)
{
    std::vector<std::string> r;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        r.push_back(t(campo).ComoTexto());
    return r;
}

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

// Renumbering as the data frame does it: N2 in the present order, then N from
// N2 in N2 order (the key of the index being walked changes). Leaves the table
// on the N2 index.
inline void RenumeraAsig(plat::Tabla& t)
{
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        t.Edita();
        t("N2").FijaEntero(++n);
    }
    t.FijaIndice("N2");
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        t.Edita();
        t("N").FijaEntero(t("N2").ComoEntero());
    }
}

} // namespace tvtest
