#pragma once
// Small dBase tables written and read back field by field through the
// platform's dBase layer, for tests of the exchange tables.
#include "platform/tablas/DbfArchivo.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tvtest {

using FilasDbf = std::vector<std::vector<std::string>>;

inline plat::DefCampo CampoC(const std::string& n, int ancho)
{
    return {n, plat::TipoCampo::Caracter, ancho};
}
inline plat::DefCampo CampoN(const std::string& n)
{
    return {n, plat::TipoCampo::Flotante, 0};
}
inline plat::DefCampo CampoL(const std::string& n)
{
    return {n, plat::TipoCampo::Logico, 0};
}

// A table of `campos` holding `filas` (texts in field order).
inline void EscribeTablaDbf(const std::filesystem::path& p, const std::vector<plat::DefCampo>& campos,
                            const FilasDbf& filas)
{
    plat::CreaArchivoDbf(p, campos);
    plat::ArchivoDbf f;
    f.Abre(p);
    for (const auto& fila : filas) {
        std::string r = f.RegistroVacio();
        for (size_t i = 0; i < fila.size() && i < f.Campos().size(); ++i) {
            const plat::CampoDbf& c = f.Campos()[i];
            const std::string b = plat::CodificaTexto(c, fila[i]);
            r.replace(static_cast<size_t>(c.desplazamiento), b.size(), b);
        }
        f.Anade(r);
    }
}

// Every row that is not deleted: field -> text as the table engine gives it.
inline std::vector<std::map<std::string, std::string>> LeeFilasDbf(const std::filesystem::path& p)
{
    plat::ArchivoDbf f;
    f.Abre(p);
    std::vector<std::map<std::string, std::string>> v;
    for (uint32_t i = 0; i < f.NumRegistros(); ++i) {
        if (f.Borrado(i)) continue;
        std::map<std::string, std::string> m;
        for (size_t c = 0; c < f.Campos().size(); ++c)
            m[f.Campos()[c].nombre] = plat::TextoDeCampo(f.Campos()[c], f.BytesCampo(i, static_cast<int>(c)));
        v.push_back(m);
    }
    return v;
}

// The master lists and one subject line (MAT of 1A, taught by P1 in A1) as
// a management system's converter leaves them, in `carpeta`.
inline void EscribeTablasDeGestion(const std::filesystem::path& carpeta)
{
    EscribeTablaDbf(carpeta / "ASIGNOMT.DBF", {CampoC("NOMBRE", 40), CampoC("COD", 4), CampoC("CODLARGO", 8)},
                    {{"Matem\xE1ticas", "MAT", "MATEM"}});
    EscribeTablaDbf(
        carpeta / "GRUPOST.DBF",
        {CampoC("ABREV", 4), CampoC("TURNO", 1), CampoC("NIVEL", 5), CampoC("CURSO", 3), CampoC("GRUPO", 1)},
        {{"1A", "D", "ESO", "1", "A"}});
    EscribeTablaDbf(carpeta / "PROFT.DBF", {CampoC("ABREV", 4), CampoC("NOMBRE", 40), CampoC("DEPART", 40)},
                    {{"P1", "Ana", "Ciencias"}});
    EscribeTablaDbf(carpeta / "AULAT.DBF", {CampoC("ABREV", 4), CampoC("NOMBRE", 40), CampoC("EDIFICIO", 1)},
                    {{"A1", "Aula 1", ""}});
    EscribeTablaDbf(carpeta / "ASIGT.DBF",
                    {CampoC("CASIG", 4), CampoC("CPROF", 4), CampoC("CGRUP", 4), CampoC("CAULA", 4),
                     CampoN("HORAS"), CampoC("SESIONES", 20)},
                    {{"MAT", "P1", "1A", "A1", "3", "111"}});
}

} // namespace tvtest
