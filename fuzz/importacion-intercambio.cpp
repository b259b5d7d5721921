// The import of exchange tables, all three kinds, on tables built from the
// input. Reading must accept the tables or refuse them with a message, never
// touch memory it does not own nor change a file; what it accepts must apply
// to the work tables, which then hold exactly the imported rows.
//
// Input: byte 0 the kind (Gestion, GestionV10, Grupos), byte 1 the days,
// byte 2 the hours (bit 7: half hours); then the tables the kind reads, in a
// fixed order, separated by 0x1E. A table's first line names its fields
// ('|' between them; an empty line: the fields the import needs, one left
// out when the line is "-N"); every further line ('\n') is a row of texts.
// A missing part leaves its table out.
#include "dataentry/Esquema.h"
#include "fuzz/Carpeta.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"
#include "shell/Intercambio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// A broken invariant is a finding; the line tells which.
using fuzz::Comprueba;

struct Esquema
{
    const char* nombre;
    std::vector<std::string> campos;
};

std::vector<std::string> Tipgrup()
{
    std::vector<std::string> v = {"TNCG", "TNC"};
    for (int n = 1; n <= 20; ++n)
        for (const char* c : {"ASIG", "CON", "DIV"})
            v.push_back(c + std::to_string(n));
    return v;
}

const std::vector<Esquema>& Tablas(int tipo)
{
    static const std::vector<Esquema> listas = {
        {"ASIGNOMT", {"NOMBRE", "COD", "CODLARGO", "ESTAREA"}},
        {"GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}},
        {"PROFT", {"ABREV", "NOMBRE", "DEPART"}},
        {"AULAT", {"ABREV", "NOMBRE", "EDIFICIO"}},
    };
    static const std::vector<Esquema> gestion = [] {
        auto v = listas;
        v.push_back({"ASIGT", {"CASIG", "CPROF", "CGRUP", "CAULA", "CTAREA", "HORAS", "SESIONES"}});
        v.push_back({"DIASHORAST", {"DIA", "TEXTODIA", "HORA", "TEXTOHOR", "HORADESDE", "MINUTOS"}});
        return v;
    }();
    static const std::vector<Esquema> grupos = [] {
        auto v = listas;
        v.push_back({"TIPGRUP", Tipgrup()});
        v.push_back({"CONEX", {"TNCCON", "NCON"}});
        v.push_back({"ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"}});
        return v;
    }();
    static const std::vector<Esquema> antiguas = {
        {"ASIG",
         {"ASIG", "PROF", "GRUP", "AULA", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF",
          "NCONFLEX"}},
        {"NOMASG", {"NOMBRE", "ABREV", "ABREV8"}},
        {"GRUP", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF", "CUAD1", "CUAD2"}},
        {"PROF", {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD1", "CUAD2"}},
        {"AULA", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"}},
    };
    return tipo == 0 ? gestion : tipo == 1 ? antiguas : grupos;
}

std::vector<std::string_view> Parte(std::string_view s, char sep)
{
    std::vector<std::string_view> v;
    size_t a = 0;
    for (;;) {
        const size_t b = s.find(sep, a);
        v.push_back(s.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
        if (b == std::string_view::npos) return v;
        a = b + 1;
    }
}

bool NombreValido(std::string_view n)
{
    return !n.empty() && n.size() <= 10 && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Writes the table `e` from its part of the input.
void EscribeTabla(const fs::path& ruta, const Esquema& e, std::string_view texto)
{
    const std::vector<std::string_view> lineas = Parte(texto, '\n');
    std::vector<plat::DefCampo> defs;
    const std::string_view cabecera = lineas[0];
    if (cabecera.empty() || cabecera[0] == '-') {
        const size_t quita =
            cabecera.empty()
                ? SIZE_MAX
                : static_cast<unsigned char>(cabecera.size() > 1 ? cabecera[1] : 0) % e.campos.size();
        for (size_t i = 0; i < e.campos.size(); ++i)
            if (i != quita) defs.push_back({e.campos[i], plat::TipoCampo::Caracter, 24});
    } else {
        for (std::string_view n : Parte(cabecera, '|')) {
            if (!NombreValido(n) || defs.size() >= 64) continue;
            if (std::any_of(defs.begin(), defs.end(), [&](const plat::DefCampo& d) {
                    return plat::IgualesSinCaso(d.nombre, std::string(n));
                }))
                continue;
            defs.push_back({std::string(n), plat::TipoCampo::Caracter, 24});
        }
        if (defs.empty()) return;
    }
    plat::CreaArchivoDbf(ruta, defs);
    plat::ArchivoDbf f;
    f.Abre(ruta);
    for (size_t l = 1; l < lineas.size() && l <= 200; ++l) {
        std::string r = f.RegistroVacio();
        const auto celdas = Parte(lineas[l], '|');
        for (size_t i = 0; i < celdas.size() && i < f.Campos().size(); ++i) {
            const plat::CampoDbf& c = f.Campos()[i];
            const std::string b = plat::CodificaTexto(c, celdas[i]);
            r.replace(static_cast<size_t>(c.desplazamiento), b.size(), b);
        }
        f.Anade(r);
    }
}

// Every file of `dir` and its bytes.
std::vector<std::pair<std::string, std::string>> Foto(const fs::path& dir)
{
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string d;
        if (e.is_regular_file()) Comprueba(plat::LeeArchivo(e.path(), d));
        v.push_back({e.path().filename().string(), d});
    }
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    fs::create_directories(fuzz::Carpeta() / "programa");
    static plat::BaseDatos db("FUZZ_PROG", fuzz::Carpeta() / "programa");
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje&) { return plat::Respuesta::No; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const int tipo = data[0] % 3;
    intercambio::Semana semana{1 + data[1] % 7, 1 + (data[2] & 0x7F) % 20, (data[2] & 0x80) != 0};
    const std::string_view resto(reinterpret_cast<const char*>(data + 3), size - 3);

    const fs::path prog = fuzz::Carpeta() / "programa", qtemp = fuzz::Carpeta() / "QTEMP";
    std::error_code ec;
    fs::remove_all(prog, ec);
    fs::remove_all(qtemp, ec);
    fs::create_directories(qtemp);
    fs::create_directories(prog);
    static const std::vector<TablaTrabajo> trabajo = [] {
        std::vector<TablaTrabajo> v;
        for (const char* n : {"NomAsg.dbf", "Grup", "Prof", "Aula", "Asig"})
            v.push_back(*BuscaTablaTrabajo(n));
        return v;
    }();
    for (const TablaTrabajo& t : trabajo)
        CreaTablaVacia(prog, t, RaizTablaTrabajo(t));
    const fs::path destino = tipo == 1 ? prog / "Import" : qtemp;
    fs::create_directories(destino);

    const auto partes = Parte(resto, '\x1E');
    const auto& esquemas = Tablas(tipo);
    for (size_t i = 0; i < esquemas.size() && i < partes.size(); ++i)
        EscribeTabla(destino / (std::string(esquemas[i].nombre) + ".DBF"), esquemas[i], partes[i]);

    const auto antesQ = Foto(qtemp), antesP = Foto(prog);
    intercambio::Importacion imp;
    std::string error;
    const intercambio::Rutina rutina = tipo == 0   ? intercambio::Rutina::Gestion
                                       : tipo == 1 ? intercambio::Rutina::GestionV10
                                                   : intercambio::Rutina::Grupos;
    const bool leido = intercambio::LeeImportacion(rutina, qtemp, prog, semana, imp, &error);
    // Reading changes nothing; a refusal says why and keeps nothing.
    Comprueba(Foto(qtemp) == antesQ && Foto(prog) == antesP);
    if (!leido) {
        Comprueba(!error.empty() && imp.Tablas.empty());
        return 0;
    }
    for (const auto& h : imp.Horas)
        Comprueba(h.Fila >= 0 && h.Fila < 40);
    for (const auto& [d, t] : imp.Dias)
        Comprueba(d >= 0 && d < 7);
    Comprueba(intercambio::AplicaImportacion(imp, prog, &error));
    for (const intercambio::TablaImportada& ti : imp.Tablas) {
        plat::ArchivoDbf f;
        f.Abre(plat::RutaTabla("FUZZ_PROG", ti.Tabla));
        Comprueba(f.NumRegistros() == ti.Filas.size());
    }
    // Nothing left beside the tables.
    for (const fs::path& d : {prog, qtemp})
        for (const auto& e : fs::directory_iterator(d))
            Comprueba(e.path().filename().string().find("tmp") == std::string::npos);
    return 0;
}
