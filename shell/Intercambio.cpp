#include "shell/Intercambio.h"

#include "model/Capacidades.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/Diario.h"
#include "platform/ErrorSistema.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/OrdenTexto.h"
#include "platform/TemporalRetenido.h"
#include "platform/TemporalesHuerfanos.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"
#include "shell/AvisoEscritura.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace modelo;
using plat::RutaMostrable;

namespace entorno {

namespace intercambio {

namespace {

const std::string Libre(200, '.');

// Thrown while an import is read: the message names what is wrong.
struct Fallo
{
    std::string mensaje;
};

// A reason that ends a message: with one full stop, whether or not its own
// text (a whole sentence of the platform's) brought it.
std::string ConPunto(const std::string& causa)
{
    return causa.ends_with('.') ? causa : causa + ".";
}

// An exchange table loaded whole, its rows (the deleted ones left out) read
// as texts the way the table engine returns them.
class Fuente
{
  public:
    // `requeridos` must exist in the table.
    Fuente(const fs::path& archivo, std::string nombre, const std::vector<std::string>& requeridos)
        : nombre_(std::move(nombre))
    {
        try {
            // Another program's table: read as it stands, never written.
            dbf_.Abre(archivo, plat::Apertura::Ajena);
        } catch (const plat::ErrorTabla& e) {
            throw Fallo{std::string("No se puede leer la tabla ") + nombre_ + " (" + RutaMostrable(archivo) +
                        "): " + e.what()};
        }
        for (const std::string& c : requeridos)
            if (dbf_.IndiceCampo(c) < 0)
                throw Fallo{std::string("A la tabla ") + nombre_ + " (" + RutaMostrable(archivo) +
                            ") le falta el campo " + c + "."};
        for (uint32_t i = 0; i < dbf_.NumRegistros(); ++i)
            if (!dbf_.Borrado(i)) filas_.push_back(i);
    }

    size_t Filas() const { return filas_.size(); }
    unsigned Registro(size_t fila) const { return filas_[fila]; }
    bool Tiene(const std::string& campo) const { return dbf_.IndiceCampo(campo) >= 0; }

    std::string Texto(size_t fila, const std::string& campo) const
    {
        const int i = dbf_.IndiceCampo(campo);
        if (i < 0) return {};
        return plat::TextoDeCampo(dbf_.Campos()[i], dbf_.BytesCampo(filas_[fila], i));
    }
    bool Logico(size_t fila, const std::string& campo) const
    {
        const std::string t = Texto(fila, campo);
        return t == "T" || t == "t" || t == "Y" || t == "y";
    }
    // A number field: blank reads as 0; anything else that is no number, or
    // lies outside `minimo`..`maximo`, stops the import naming the table, the
    // row (from 1), the field and the value.
    double Numero(size_t fila, const std::string& campo, double minimo, double maximo) const
    {
        const int i = dbf_.IndiceCampo(campo);
        const std::string_view bytes = dbf_.BytesCampo(filas_[fila], i);
        if (bytes.find_first_not_of(' ') == std::string_view::npos) return 0;
        double v = 0;
        const std::string t(bytes);
        const std::string donde = std::string("La tabla ") + nombre_ + ", fila " + std::to_string(fila + 1) +
                                  ", campo " + campo + ": '";
        if (!plat::LeeNumero(t, v) || !std::isfinite(v))
            throw Fallo{donde + plat::Recorta(t) + "' no es un n\xFAmero."};
        if (v < minimo || v > maximo)
            throw Fallo{donde + plat::Recorta(t) + "' est\xE1 fuera de rango (de " +
                        plat::FormateaNumero(minimo) + " a " + plat::FormateaNumero(maximo) + ")."};
        return v;
    }
    // A whole number (the nearest one) within `minimo`..`maximo`.
    int Entero(size_t fila, const std::string& campo, int minimo, int maximo) const
    {
        return static_cast<int>(std::lround(Numero(fila, campo, minimo, maximo)));
    }

  private:
    std::string nombre_;
    plat::ArchivoDbf dbf_;
    std::vector<uint32_t> filas_;
};

// Whether the file `p` of the table `nombre` is there: false when nothing
// stands at its name. A folder, a pipe or a device there is no missing
// table: the import or export stops, naming it, before it changes anything.
bool HayTabla(const fs::path& p, const std::string& nombre)
{
    switch (plat::PresenciaEn(p)) {
    case plat::Presencia::Nada:
        return false;
    case plat::Presencia::Archivo:
        return true;
    case plat::Presencia::NoArchivo:
        break;
    }
    throw Fallo{"La tabla " + nombre + " (" + RutaMostrable(p) + ") " + plat::TextoNoEsArchivo(p) + "."};
}

// What stands at `carpeta` in place of a folder: "" when a folder does or
// nothing does, else what it is instead ("no es una carpeta, sino un
// archivo"). Read from the name's status: a pipe there is never opened.
std::string NoEsCarpeta(const fs::path& carpeta)
{
    std::error_code ec;
    const fs::file_status st = fs::status(carpeta, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "no se puede examinar (" + plat::TextoErrorSistema(ec.value()) + ")";
    switch (st.type()) {
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::directory:
        return "";
    case fs::file_type::regular:
        return "no es una carpeta, sino un archivo";
    case fs::file_type::fifo:
        return "no es una carpeta, sino una tuber\xED"
               "a";
    case fs::file_type::block:
    case fs::file_type::character:
        return "no es una carpeta, sino un dispositivo";
    case fs::file_type::socket:
        return "no es una carpeta, sino un socket";
    default:
        return "no es una carpeta";
    }
}

// The folder `clase` ("de intercambio") at `carpeta` is not there to be read
// or written: it does not exist, or something else stands at its name.
// `donde` follows its name in the text (", donde ...").
std::string SinCarpeta(const std::string& clase, const fs::path& carpeta, const std::string& donde = "")
{
    const std::string otro = NoEsCarpeta(carpeta);
    if (otro.empty()) return "No existe la carpeta " + clase + " " + RutaMostrable(carpeta) + donde;
    return "La carpeta " + clase + " " + RutaMostrable(carpeta) + donde + (donde.empty() ? " " : ", ") + otro;
}

// The exchange table `nombre` in `carpeta` found without regard to case;
// empty when there is none.
fs::path Buscar(const fs::path& carpeta, const std::string& nombre)
{
    const fs::path p = plat::BuscaEnCarpeta(carpeta, nombre + ".DBF");
    return HayTabla(p, nombre) ? p : fs::path();
}

// The folder a routine reads and the tables of it that bring something on
// their own (one read only beside another, as CONEX beside TIPGRUP, is not
// among them). A folder that does not exist, holds none of them or only
// empty ones would import nothing but an empty data set in place of the open
// one: the read refuses it, naming the folder.
class Origen
{
  public:
    // `clase` names the folder in messages ("de intercambio").
    Origen(fs::path carpeta, std::string clase, std::vector<std::string> tablas)
        : carpeta_(std::move(carpeta)), clase_(std::move(clase)), tablas_(std::move(tablas))
    {
    }

    const fs::path& Carpeta() const { return carpeta_; }

    // Before any table is read: the folder exists and holds one of the tables.
    void CompruebaCarpeta()
    {
        std::error_code ec;
        if (!fs::is_directory(carpeta_, ec))
            throw Fallo{SinCarpeta(clase_, carpeta_,
                                   ", donde se buscan las tablas que se importan (" + Lista(tablas_) + ")") +
                        "."};
        for (const std::string& t : tablas_)
            if (!Buscar(carpeta_, t).empty()) halladas_.push_back(t);
        if (halladas_.empty())
            throw Fallo{"La carpeta " + Nombre() + " no contiene ninguna de las tablas que se importan (" +
                        Lista(tablas_) + ")."};
    }
    // One of the tables was read with `filas` rows.
    void Leida(size_t filas) { conFilas_ = conFilas_ || filas > 0; }
    // After the read: one of the tables held a row.
    void CompruebaFilas() const
    {
        if (!conFilas_)
            throw Fallo{"Las tablas que se importan de la carpeta " + Nombre() + " (" + Lista(halladas_) +
                        ") est\xE1n vac\xED"
                        "as: no hay nada que importar."};
    }

  private:
    std::string Nombre() const { return clase_ + " " + RutaMostrable(carpeta_); }
    static std::string Lista(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& t : v)
            s += (s.empty() ? "" : ", ") + t;
        return s;
    }
    fs::path carpeta_;
    std::string clase_;
    std::vector<std::string> tablas_, halladas_;
    bool conFilas_ = false;
};

// A whole number written in a text field ("3", " 12 "); nullopt otherwise.
std::optional<long> EnteroDeTexto(const std::string& t)
{
    std::string s = plat::Recorta(t);
    if (s.empty()) return std::nullopt;
    bool negativo = false;
    if (s[0] == '-' || s[0] == '+') {
        negativo = s[0] == '-';
        s.erase(0, 1);
    }
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long v = std::stol(s);
    return negativo ? -v : v;
}

using Fila = std::vector<std::pair<std::string, std::string>>;

// What the numbers of the exchange tables may hold. Hours: a week has no more
// than a few hundred (the work table keeps three characters); a line's hours
// below 1 count as 1, a course subject's cannot be negative. Counts go into
// small integer fields of the work tables.
constexpr double MinHorasLinea = -999, MaxHoras = 999;
constexpr int MaxCuenta = 32767;

// NHORAS of an imported line: the whole hours, at least one.
std::string HorasDeLinea(double horas)
{
    return std::to_string(std::max(1L, static_cast<long>(std::clamp(std::trunc(horas), -1e6, 1e6))));
}

// How many rows of a work table the program holds, and what they are: a
// table with more is refused before its rows are decoded, rather than read
// whole into memory (a large table many times over) to have its rows past
// the model's room left out without a word.
struct Cabida
{
    int maximo;
    const char* que;
};
Cabida CabidaDe(const std::string& destino)
{
    if (destino == "NomAsg.dbf") return {MaxNomAsig, "nombres de asignatura"};
    if (destino == "Grup") return {MaxGrupos, "grupos"};
    if (destino == "Prof") return {MaxProfes, "profesores"};
    if (destino == "Aula") return {MaxAulas, "aulas"};
    return {MaxLineasAsig, "l\xEDneas de asignatura"};
}
std::string TextoCabida(const Cabida& c)
{
    return "Tarvel admite como mucho " + std::to_string(c.maximo) + " " + c.que;
}

void ListaSimple(Importacion& imp, Origen& o, const char* origen, const char* destino,
                 const std::vector<std::string>& campos,
                 const std::function<void(const Fuente&, size_t, Fila&)>& f)
{
    const fs::path p = Buscar(o.Carpeta(), origen);
    if (p.empty()) return;
    Fuente t(p, origen, campos);
    if (const Cabida c = CabidaDe(destino); t.Filas() > static_cast<size_t>(c.maximo))
        throw Fallo{std::string("La tabla ") + origen + " (" + RutaMostrable(p) + ") tiene " +
                    std::to_string(t.Filas()) + " filas: " + TextoCabida(c) + "."};
    o.Leida(t.Filas());
    TablaImportada ti{destino, {}};
    for (size_t j = 0; j < t.Filas(); ++j) {
        Fila fila;
        f(t, j, fila);
        ti.Filas.push_back(std::move(fila));
    }
    imp.Tablas.push_back(std::move(ti));
}

void Listas(Importacion& imp, Origen& o)
{
    ListaSimple(imp, o, "AsigNomt", "NomAsg.dbf", {"NOMBRE", "COD", "CODLARGO"},
                [](const Fuente& t, size_t j, Fila& f) {
                    const bool tarea = t.Tiene("ESTAREA") && t.Logico(j, "ESTAREA");
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"ABREV", t.Texto(j, "COD")},
                         {"ABREV8", t.Texto(j, "CODLARGO")},
                         {"COLORFONDO", std::to_string(ColorConexion(static_cast<int>(j)))},
                         {"COLORFUENT", "0"},
                         {"ESTILOFOND", "5"},
                         {"POND", "1"},
                         {"ACTIV", tarea ? "1" : "0"}};
                });
    const std::vector<std::string> camposGrupo = {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"};
    ListaSimple(imp, o, "GRUPOST", "Grup", camposGrupo, [&](const Fuente& t, size_t j, Fila& f) {
        f = {{"N", std::to_string(10 * (j + 1))}, {"ID", std::to_string(j)}};
        for (const std::string& c : camposGrupo)
            f.push_back({c, t.Texto(j, c)});
        f.insert(f.end(), {{"MAXALUM", "0"}, {"CUAD1", Libre}, {"CUAD2", Libre}});
    });
    ListaSimple(imp, o, "proft", "Prof", {"ABREV", "NOMBRE", "DEPART"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"DEPART", t.Texto(j, "DEPART")},
                         {"MAXHDIA", "5"},
                         {"MINHDIA", "2"},
                         {"CUAD1", Libre},
                         {"CUAD2", Libre}};
                });
    ListaSimple(imp, o, "AULAT", "Aula", {"ABREV", "NOMBRE", "EDIFICIO"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                         {"MAXALUM", "0"},
                         {"CUAD1", Libre},
                         {"CUAD2", Libre}};
                });
}

void Gestion(Importacion& imp, Origen& o, const Semana& semana)
{
    Listas(imp, o);
    ListaSimple(imp, o, "ASIGT", "Asig", {"CASIG", "CPROF", "CGRUP", "CAULA", "HORAS", "SESIONES"},
                [](const Fuente& t, size_t j, Fila& f) {
                    const std::string horas = HorasDeLinea(t.Numero(j, "HORAS", MinHorasLinea, MaxHoras));
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"ASIG", t.Texto(j, "CASIG")},
                         {"PROF", t.Texto(j, "CPROF")},
                         {"GRUP", t.Texto(j, "CGRUP")},
                         {"AULA", t.Texto(j, "CAULA")},
                         {"ACTIV", t.Tiene("CTAREA") ? t.Texto(j, "CTAREA") : std::string()},
                         {"NALUM", "0"},
                         {"NHORAS", horas},
                         {"SESI", t.Texto(j, "SESIONES").substr(0, 14)}};
                });

    const fs::path p = Buscar(o.Carpeta(), "DIASHORAST");
    if (p.empty()) return;
    Fuente t(p, "DIASHORAST", {"DIA", "TEXTODIA", "HORA", "HORADESDE", "MINUTOS"});
    o.Leida(t.Filas());
    const int paso = semana.MediasHoras ? 1 : 2;
    const bool conTextoHora = t.Tiene("TEXTOHOR");
    for (size_t j = 0; j < t.Filas(); ++j) {
        const std::string dia = t.Texto(j, "DIA");
        if (dia.find_first_not_of(' ') != std::string::npos) {
            const auto d = EnteroDeTexto(dia);
            // A row whose day is no number is not trusted for its hours either.
            if (!d || *d < 0) continue;
            const std::string texto = t.Texto(j, "TEXTODIA");
            if (*d >= 1 && *d <= 7 && !texto.empty()) {
                // One entry a day, the last row's text, as applying them in
                // order would leave it: a table of many rows keeps seven.
                const int dia = static_cast<int>(*d - 1);
                const auto hay = std::find_if(imp.Dias.begin(), imp.Dias.end(),
                                              [&](const auto& e) { return e.first == dia; });
                if (hay == imp.Dias.end())
                    imp.Dias.push_back({dia, texto});
                else
                    hay->second = texto;
            }
        }
        const auto hora = EnteroDeTexto(t.Texto(j, "HORA"));
        if (!hora || *hora <= 0) continue;
        const long r = (*hora - 1) * paso;
        if (r >= 2L * semana.NumHoras || r >= NumTextosHoras) continue;
        TextoHoraImportado h;
        h.Fila = static_cast<int>(r);
        if (conTextoHora) {
            h.Texto = t.Texto(j, "TEXTOHOR");
            h.ConTexto = !h.Texto.empty();
        }
        h.Inicio = t.Texto(j, "HORADESDE");
        h.ConInicio = !h.Inicio.empty();
        h.Minutos = t.Texto(j, "MINUTOS");
        h.ConMinutos = !h.Minutos.empty();
        if (!h.ConTexto && !h.ConInicio && !h.ConMinutos) continue;
        // One entry an hour row, each text the last row's that brings one.
        const auto hay = std::find_if(imp.Horas.begin(), imp.Horas.end(),
                                      [&](const TextoHoraImportado& e) { return e.Fila == h.Fila; });
        if (hay == imp.Horas.end()) {
            imp.Horas.push_back(std::move(h));
            continue;
        }
        if (h.ConTexto) hay->Texto = h.Texto, hay->ConTexto = true;
        if (h.ConInicio) hay->Inicio = h.Inicio, hay->ConInicio = true;
        if (h.ConMinutos) hay->Minutos = h.Minutos, hay->ConMinutos = true;
    }
}

void Grupos(Importacion& imp, Origen& o, const Semana& semana)
{
    const fs::path& qtemp = o.Carpeta();
    Listas(imp, o);
    const fs::path pTipos = Buscar(qtemp, "TIPGRUP");
    if (pTipos.empty()) return;
    std::vector<std::string> camposTipo = {"TNCG", "TNC"};
    for (const char* raiz : {"ASIG", "CON", "DIV"})
        for (int n = 1; n <= 20; ++n)
            camposTipo.push_back(std::string(raiz) + std::to_string(n));
    Fuente tipos(pTipos, "TIPGRUP", camposTipo);
    o.Leida(tipos.Filas());
    auto requerida = [&](const char* nombre) {
        const fs::path p = Buscar(qtemp, nombre);
        if (p.empty())
            throw Fallo{std::string("Falta la tabla ") + nombre + " en la carpeta de intercambio (" +
                        RutaMostrable(qtemp) + ")."};
        return p;
    };
    const fs::path pConex = requerida("CONEX");
    Fuente conex(pConex, "CONEX", {"TNCCON", "NCON"});
    Fuente grupos(requerida("GRUPOST"), "GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
    Fuente asigcur(requerida("ASIGCURT"), "ASIGCURT", {"NIVEL", "CURSO", "ASIG", "HORAS"});

    // Connection numbers in the order of TNCCON: equal texts share one.
    std::vector<size_t> orden(conex.Filas());
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    std::vector<std::string> claves(conex.Filas());
    for (size_t i = 0; i < claves.size(); ++i)
        claves[i] = conex.Texto(i, "TNCCON");
    std::stable_sort(orden.begin(), orden.end(),
                     [&](size_t a, size_t b) { return plat::ComparaTexto(claves[a], claves[b]) < 0; });
    std::unordered_map<std::string, int> numero; // TNCCON -> NCON of its first row in order
    int siguiente = 0;
    std::optional<std::string> anterior;
    imp.Conex = pConex;
    for (size_t i : orden) {
        int n = 0;
        if (!anterior || *anterior != claves[i]) {
            if (siguiente + 1 >= 1000) {
                // At most 999 connections: the rows after keep what they had.
                for (auto it = std::find(orden.begin(), orden.end(), i); it != orden.end(); ++it)
                    numero.emplace(claves[*it], conex.Entero(*it, "NCON", INT32_MIN, INT32_MAX));
                break;
            }
            ++siguiente;
            anterior = claves[i];
        }
        n = siguiente;
        numero.emplace(claves[i], n);
        imp.NconConex.push_back({conex.Registro(i), n});
    }

    // Each table read once into what the lines are looked up by: the groups
    // of each type's key (in table order) and the first course subject of
    // each level, course and subject.
    std::unordered_map<std::string, std::vector<size_t>> gruposDe;
    for (size_t g = 0; g < grupos.Filas(); ++g)
        gruposDe[grupos.Texto(g, "TURNO") + grupos.Texto(g, "NIVEL") + grupos.Texto(g, "CURSO") +
                 grupos.Texto(g, "GRUPO")]
            .push_back(g);
    std::map<std::array<std::string, 3>, size_t> asignaturaDe;
    for (size_t r = 0; r < asigcur.Filas(); ++r)
        asignaturaDe.emplace(std::array<std::string, 3>{asigcur.Texto(r, "NIVEL"), asigcur.Texto(r, "CURSO"),
                                                        asigcur.Texto(r, "ASIG")},
                             r);

    TablaImportada lineas{"Asig", {}};
    std::unordered_set<std::string> hechas;
    for (size_t k = 0; k < tipos.Filas(); ++k) {
        const std::string tncg = tipos.Texto(k, "TNCG");
        const std::string tnc = tipos.Texto(k, "TNC");
        const auto deTipo = gruposDe.find(tncg);
        if (deTipo == gruposDe.end()) continue;
        for (size_t g : deTipo->second) {
            const std::string nivel = grupos.Texto(g, "NIVEL"), curso = grupos.Texto(g, "CURSO");
            for (int n = 1; n <= 20; ++n) {
                const std::string s = std::to_string(n);
                const std::string a = tipos.Texto(k, std::string("ASIG") + s),
                                  c = tipos.Texto(k, std::string("CON") + s),
                                  d = tipos.Texto(k, std::string("DIV") + s);
                if (a.empty()) continue;
                if (!hechas.insert(plat::MayusculasAscii(tncg + a + d)).second) continue;
                const size_t l = lineas.Filas.size();
                if (const Cabida cabe = CabidaDe("Asig"); l >= static_cast<size_t>(cabe.maximo))
                    throw Fallo{"Los tipos de grupo de la tabla TIPGRUP (" + RutaMostrable(pTipos) +
                                ") dan m\xE1s de " + std::to_string(cabe.maximo) + " " + cabe.que + ": " +
                                TextoCabida(cabe) + "."};
                Fila f = {{"N", std::to_string(l + 1)},
                          {"ID", std::to_string(l)},
                          {"ASIG", a},
                          {"PROF", ""},
                          {"AULA", ""},
                          {"GRUP", grupos.Texto(g, "ABREV")},
                          {"NALUM", "0"}};
                if (const auto deAsig = asignaturaDe.find({nivel, curso, a}); deAsig != asignaturaDe.end()) {
                    const size_t r = deAsig->second;
                    const double h = asigcur.Numero(r, "HORAS", 0, MaxHoras);
                    const std::string sesi = SesionesCurso(h, semana.NumDias);
                    f.push_back({"NHORAS", TextoHoras(h)});
                    f.push_back({"SESI", sesi});
                    if (!c.empty())
                        if (auto it = numero.find(tnc + c); it != numero.end()) {
                            f.push_back({"NCON", std::to_string(it->second)});
                            f.push_back({"SESICON", sesi});
                        }
                }
                lineas.Filas.push_back(std::move(f));
            }
        }
    }
    imp.Tablas.push_back(std::move(lineas));
}

// The older Import layout: availability copied, empty cells become free.
void GestionV10(Importacion& imp, Origen& o)
{
    auto cuadros = [](const Fuente& t, size_t j, Fila& f) {
        f.push_back({"PREF", t.Texto(j, "PREF")});
        for (const char* c : {"CUAD1", "CUAD2"}) {
            const std::string v = t.Texto(j, c);
            f.push_back({c, v.empty() ? Libre : v});
        }
    };
    ListaSimple(
        imp, o, "ASIG", "Asig",
        {"ASIG", "PROF", "GRUP", "AULA", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "EDIFICIO", "PREF"},
        [](const Fuente& t, size_t j, Fila& f) {
            const std::string horas = HorasDeLinea(t.Numero(j, "NHORAS", MinHorasLinea, MaxHoras));
            f = {{"N", std::to_string(j + 1)},
                 {"ID", std::to_string(j)},
                 {"ASIG", t.Texto(j, "ASIG")},
                 {"PROF", t.Texto(j, "PROF")},
                 {"GRUP", t.Texto(j, "GRUP")},
                 {"AULA", t.Texto(j, "AULA")},
                 {"NALUM", "0"},
                 {"NHORAS", horas},
                 {"SESI", t.Texto(j, "SESI").substr(0, 14)},
                 {"TIPO", t.Texto(j, "TIPO")},
                 {"NCON", t.Texto(j, "NCON")},
                 {"SESICON", t.Texto(j, "SESICON").substr(0, 14)},
                 {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                 {"PREF", t.Texto(j, "PREF")}};
            if (t.Tiene("NCONFLEX")) f.push_back({"NCONFLEX", t.Texto(j, "NCONFLEX")});
        });
    ListaSimple(imp, o, "NOMASG", "NomAsg.dbf", {"NOMBRE", "ABREV", "ABREV8"},
                [](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(j + 1)},
                         {"ID", std::to_string(j)},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"ABREV8", t.Texto(j, "ABREV8")},
                         {"COLORFONDO", std::to_string(ColorConexion(static_cast<int>(j)))},
                         {"COLORFUENT", "0"},
                         {"ESTILOFOND", "5"},
                         {"POND", "1"}};
                });
    ListaSimple(imp, o, "GRUP", "Grup",
                {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "MAXALUM", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))}, {"ID", std::to_string(j)}};
                    for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})
                        f.push_back({c, t.Texto(j, c)});
                    f.push_back({"MAXALUM", std::to_string(t.Entero(j, "MAXALUM", 0, MaxCuenta))});
                    cuadros(t, j, f);
                });
    ListaSimple(imp, o, "PROF", "Prof",
                {"ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    const int maxh = t.Entero(j, "MAXHDIA", 0, MaxCuenta),
                              minh = t.Entero(j, "MINHDIA", 0, MaxCuenta);
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"DEPART", t.Texto(j, "DEPART")},
                         {"MAXHDIA", std::to_string(maxh == 0 ? 5 : maxh)},
                         {"MINHDIA", std::to_string(minh == 0 ? 2 : minh)}};
                    cuadros(t, j, f);
                });
    ListaSimple(imp, o, "aula", "Aula", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD1", "CUAD2"},
                [&](const Fuente& t, size_t j, Fila& f) {
                    f = {{"N", std::to_string(10 * (j + 1))},
                         {"ID", std::to_string(j)},
                         {"ABREV", t.Texto(j, "ABREV")},
                         {"NOMBRE", t.Texto(j, "NOMBRE")},
                         {"EDIFICIO", t.Texto(j, "EDIFICIO")},
                         {"MAXALUM", std::to_string(t.Entero(j, "MAXALUM", 0, MaxCuenta))}};
                    cuadros(t, j, f);
                });
}

// Where `rutina` reads and the tables there that bring something on their own.
Origen OrigenDe(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma)
{
    if (rutina == Rutina::GestionV10)
        return Origen(plat::BuscaEnCarpeta(dirPrograma, "Import"), "de importaci\xF3n",
                      {"ASIG", "NOMASG", "GRUP", "PROF", "aula"});
    std::vector<std::string> tablas = {"AsigNomt", "GRUPOST", "proft", "AULAT"};
    if (rutina == Rutina::Gestion)
        tablas.insert(tablas.end(), {"ASIGT", "DIASHORAST"});
    else
        tablas.push_back("TIPGRUP");
    return Origen(qtemp, "de intercambio", std::move(tablas));
}

// A database of its own naming a folder, for the time one operation runs,
// whose tables open as `apertura` says: the program folder's work tables
// under their lock, the temporaries this unit writes as its own files.
class Carpeta
{
  public:
    Carpeta(const fs::path& dir, plat::Apertura apertura) : apertura_(apertura)
    {
        static std::atomic<unsigned> contador{0};
        db_.FijaNombre(std::string("TARVEL_INTERCAMBIO_") + std::to_string(contador++));
        db_.FijaCarpeta(dir);
        db_.Abre();
    }
    fs::path Ruta(const std::string& nombre) const { return plat::RutaTabla(db_.Nombre(), nombre); }
    std::unique_ptr<plat::Tabla> Tabla(const std::string& nombre) const
    {
        auto t = std::make_unique<plat::Tabla>(db_.Nombre(), nombre);
        t->FijaApertura(apertura_);
        t->Abre();
        return t;
    }

  private:
    plat::BaseDatos db_;
    plat::Apertura apertura_;
};

// The journal of a set of files being put in place, in the program folder:
// what a kill in the middle leaves is put back at the next start.
constexpr const char* kDiarioReemplazos = ".cambio-intercambio";

// What the import and the exports write, by folder: the import's work tables
// in the program folder, the copies in Export, the exchange tables. Stems,
// found without regard to case as the writers find them. The import's tables
// and the exchange tables but the solution are only ever rewritten, never
// made: their old file is always linked aside first.
const char* const TablasImportadas[] = {"NomAsg", "Grup", "Prof", "Aula", "Asig"};
const char* const TablasDeExport[] = {"NomAsg", "Prof", "Grup", "Aula", "Asig", "Soluc"};
const char* const TablasEditadasDeIntercambio[] = {"AsigNomt", "GRUPOST",    "proft",
                                                   "AULAT",    "DiasHorast", "CONEX"};
const char* const SolucionDeIntercambio[] = {"SOLUC"};

template <size_t N> bool TablaDe(const char* const (&raices)[N], const fs::path& archivo)
{
    const std::string ext = plat::MinusculasAscii(archivo.extension().string());
    if (ext != ".dbf" && ext != ".mdx" && ext != ".dbt") return false;
    return std::any_of(std::begin(raices), std::end(raices),
                       [&](const char* r) { return plat::IgualesSinCasoAscii(archivo.stem().string(), r); });
}

// A temporary of `destino` as the writers name them beside it:
// "<name>.velmora-tmp<pid>_<n>".
bool TemporalDe(const plat::LugarDiario& l, const fs::path& t, const fs::path& destino)
{
    const std::string n = t.filename().string(),
                      base = destino.filename().string() + std::string(plat::kMarcaTemporal);
    if (l.CarpetaDe(t) != l.CarpetaDe(destino) || n.size() <= base.size() ||
        n.compare(0, base.size(), base) != 0)
        return false;
    const std::string resto = n.substr(base.size());
    const size_t guion = resto.find('_');
    auto digitos = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return guion != std::string::npos && digitos(resto.substr(0, guion)) && digitos(resto.substr(guion + 1));
}

// Only what the import and the exports write: each entry a table of its own
// folder by its own name, its temporary and its copy aside beside it.
// Anything else (a user's file, the data file, an ini file, another folder)
// is no journal of ours.
bool FormaIntercambio(const plat::Diario& d, const plat::LugarDiario& l)
{
    if (d.fase != plat::FaseDiario::Cambio || !d.obra.empty() || !d.salen.empty() || !d.entran.empty())
        return false;
    const fs::path& programa = l.Raices()[0];
    for (const plat::Reemplazo& r : d.reemplazos) {
        const std::optional<fs::path> c = l.CarpetaDe(r.destino);
        if (!c) return false;
        const fs::path nombre = r.destino.filename();
        const bool aparte = !r.respaldo.empty();
        const bool intercambio = l.Raices().size() > 1 && *c == l.Raices()[1];
        const bool propia =
            (*c == programa && aparte && TablaDe(TablasImportadas, nombre)) ||
            (c->parent_path() == programa && plat::IgualesSinCasoAscii(c->filename().string(), "Export") &&
             TablaDe(TablasDeExport, nombre)) ||
            (intercambio && aparte && TablaDe(TablasEditadasDeIntercambio, nombre)) ||
            (intercambio && TablaDe(SolucionDeIntercambio, nombre));
        if (!propia || !TemporalDe(l, r.temporal, r.destino) ||
            (!r.respaldo.empty() && !TemporalDe(l, r.respaldo, r.destino)))
            return false;
    }
    return true;
}

// The journal of the program folder `dirPrograma`, whose entries may also
// lie in the exchange folder `qtemp`. A write that reaches no exchange folder
// (the export to Export) gives the program's own: a journal an exchange
// export left there (an undo the disk refused) is then followed in it, not
// set aside as a folder gone.
plat::LugarDiario LugarIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    std::vector<fs::path> otras{qtemp.empty() ? plat::CarpetaIntercambio() : qtemp};
    return plat::LugarDiario(dirPrograma, kDiarioReemplazos, FormaIntercambio, "las tablas de intercambio",
                             otras);
}

// Files rewritten aside: each new version is built in a temporary beside its
// target, and all of them take their targets' places together once every one
// is written, under a journal in the program folder: a failure puts the old
// files back at once, a kill at the program's next start (RecuperaIntercambio).
// Removing the journal is what makes the new set the one that stays.
class Reemplazos
{
  public:
    // The tables lie in the program folder, its Export or the exchange folder
    // `qtemp` (when not empty); `obra` says what a user does again to
    // secure them when the disk does not confirm them.
    Reemplazos(const fs::path& dirPrograma, const fs::path& qtemp, ObraTablas obra)
        : lugar_(LugarIntercambio(dirPrograma, qtemp)), obra_(obra)
    {
    }
    Reemplazos(const Reemplazos&) = delete;
    Reemplazos& operator=(const Reemplazos&) = delete;
    ~Reemplazos()
    {
        for (const Pendiente& p : pendientes_)
            plat::BorraArchivo(p.temporal);
    }

    // A temporary for `destino` holding a copy of the index file `origen`:
    // no table's rows (the table layer ignores it), copied as it stands
    // under the lock of its table, never beside a half-written one.
    fs::path CopiaIndice(const fs::path& destino, const fs::path& origen, const std::string& nombre)
    {
        return Aparta(destino, nombre, false, [&](const fs::path& t) {
            try {
                plat::CopiaArchivoDeTabla(origen, t);
            } catch (const plat::ErrorTabla& e) {
                return std::string(e.what());
            }
            return std::string();
        });
    }

    // A temporary for `destino` holding a copy of the table `origen`
    // (`destino` itself when it is to be changed), made by the table layer
    // as a reader opened `de` reads it: a work table of the program folder
    // (Trabajo) as its rows stand, a batch of its own left half-written (a
    // write that went on failing) read as it was before, and one another
    // program writes waited for, never copied half-way; another program's
    // table (Ajena) under the lock its readers take. A table with memos
    // brings its memo file, put in place with it. `nombre` names it in
    // messages.
    // What stops such a copy is mostly the table read (another program
    // holding it, a read that fails): the message names it where it is.
    fs::path CopiaDeTabla(const fs::path& destino, const fs::path& origen, const std::string& nombre,
                          plat::Apertura de)
    {
        std::string causa;
        const auto noSeCopia = [&] {
            if (de == plat::Apertura::Ajena)
                return Fallo{"No se puede leer la tabla " + nombre + " (" + RutaMostrable(origen) +
                             "): " + ConPunto(causa)};
            return Fallo{"No se puede copiar la tabla " + nombre + " (" + RutaMostrable(origen) +
                         ") en la carpeta " + RutaMostrable(destino.parent_path()) + ": " + ConPunto(causa)};
        };
        Reserva(destino, nombre);
        bool conMemo = false;
        try {
            conMemo = plat::LeeEstructuraDbf(origen).tieneMemo;
        } catch (const plat::ErrorTabla& e) {
            causa = e.what();
            throw noSeCopia();
        }
        try {
            return Aparta(destino, nombre, conMemo, [&](const fs::path& t) {
                try {
                    plat::CopiaDbf(origen, t, de);
                } catch (const plat::ErrorTabla& e) {
                    causa = e.what();
                }
                return causa;
            });
        } catch (const Fallo&) {
            if (causa.empty()) throw;
            throw noSeCopia();
        }
    }

  private:
    static Fallo NoSeEscribe(const std::string& nombre, const fs::path& destino, const std::string& causa)
    {
        return Fallo{"No se puede escribir la tabla " + nombre + " (" + RutaMostrable(destino) +
                     "): " + ConPunto(causa)};
    }

    // `copia` writes the temporary and says why it could not ("" when it
    // did); with `conMemo`, the table's memo file beside it too, as the
    // table layer names it.
    template <class F>
    fs::path Aparta(const fs::path& destino, const std::string& nombre, bool conMemo, F&& copia)
    {
        Reserva(destino, nombre);
        std::vector<fs::path> destinos{destino};
        if (conMemo) destinos.push_back(plat::RutaMemo(destino));
        for (const fs::path& d : destinos) {
            // What stands at the name is replaced only when it is a table's file.
            if (plat::PresenciaEn(d) == plat::Presencia::NoArchivo)
                throw NoSeEscribe(nombre, d, plat::TextoNoEsArchivo(d));
            plat::BorraTemporalesHuerfanos(d, plat::Antiguos::Si);
        }
        const fs::path t = plat::NombreTemporalJunto(destino);
        std::vector<fs::path> temporales{t};
        if (conMemo) temporales.push_back(plat::RutaMemo(t));
        // Each made under its lock before a byte is written in it, and held
        // until it is put in place: no clean-up takes it meanwhile.
        std::vector<plat::TemporalRetenido> retenidos(temporales.size());
        size_t hechos = 0;
        const auto falla = [&](const fs::path& d, const std::string& causa) {
            for (size_t i = 0; i < hechos; ++i)
                plat::BorraArchivo(temporales[i]);
            return NoSeEscribe(nombre, d, causa);
        };
        for (; hechos < temporales.size(); ++hechos)
            if (const int err = retenidos[hechos].Crea(temporales[hechos]))
                throw falla(destinos[hechos], plat::TextoErrorSistema(err));
        if (const std::string error = copia(t); !error.empty()) throw falla(destino, error);
        // The writer put each file in place through a temporary of its own:
        // the file that moves in is the one held from now on.
        for (size_t i = 0; i < temporales.size(); ++i)
            if (const int err = retenidos[i].Renueva(temporales[i]))
                throw falla(destinos[i], plat::TextoErrorSistema(err));
        for (size_t i = 0; i < temporales.size(); ++i)
            pendientes_.push_back({destinos[i], temporales[i], nombre, std::move(retenidos[i])});
        return t;
    }

    // A table of the set held from before its old rows are read until the
    // set is in place or given up: another program neither writes it
    // meanwhile (its rows would be lost under the new file) nor takes it
    // once another table of the set has been written. Its index file goes
    // with it.
    void Reserva(const fs::path& destino, const std::string& nombre)
    {
        if (!plat::IgualesSinCasoAscii(destino.extension().string(), ".dbf")) return;
        try {
            reserva_.Reserva(destino);
        } catch (const plat::ErrorTabla& e) {
            // Said as a table of the set that cannot be replaced: the reason alone.
            std::string causa = e.what();
            const std::string suya = "Tabla " + RutaMostrable(destino.filename()) + ": ";
            if (causa.starts_with(suya)) causa.erase(0, suya.size());
            throw Fallo{"No se puede sustituir la tabla " + nombre + " (" + RutaMostrable(destino) +
                        "): " + ConPunto(causa)};
        }
    }

  public:
    // The temporary `t` held again once the table layer has written it: a
    // table emptied or packed is written anew through a temporary of its
    // own, so the file first held is no longer the one at `t`, and its lock
    // no longer keeps the clean-ups off the file to be put in place.
    // Its memo file, written anew when the table is emptied, too.
    void Retiene(const fs::path& t)
    {
        const fs::path memo = plat::RutaMemo(t);
        for (Pendiente& p : pendientes_)
            if (p.temporal == t || p.temporal == memo)
                if (const int err = p.retenido.Renueva(p.temporal))
                    throw NoSeEscribe(p.nombre, p.destino, plat::TextoErrorSistema(err));
    }

    // Every temporary takes its target's place; nothing changes when one
    // cannot.
    void Confirma()
    {
        std::vector<plat::PendienteReemplazo> v;
        for (const Pendiente& p : pendientes_)
            v.push_back({p.destino, p.temporal, p.retenido.Fd()});
        std::string apartado;
        const std::optional<plat::FalloReemplazo> f = plat::ConfirmaReemplazos(lugar_, v, &apartado);
        // An interrupted change of other folders, set aside: named whatever
        // becomes of this one.
        if (!apartado.empty())
            plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia, apartado);
        if (f) {
            std::vector<fs::path> destinos;
            for (const Pendiente& p : pendientes_)
                destinos.push_back(p.destino);
            // The old tables could not all come back: the folders of those
            // that had moved in are left part-changed until the next start
            // (or the next import or export) puts the old ones back.
            std::string aMedias;
            if (f->aMedias) {
                const std::vector<fs::path> movidas(
                    destinos.begin(),
                    destinos.begin() + static_cast<std::ptrdiff_t>(std::min(f->indice, destinos.size())));
                aMedias = " Las tablas de " + CarpetasDe(movidas.empty() ? destinos : movidas) +
                          " han quedado a medias (unas nuevas y otras anteriores): la pr\xF3xima vez que se "
                          "arranque el programa se pondr\xE1n de nuevo las anteriores.";
            }
            if (f->enSuSitio) {
                // The new tables are the ones in place: the work is done, and
                // said as the data file's save says it, with the remedy of an
                // import or an export.
                pendientes_.clear();
                plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia,
                                     TextoTablasSinConfirmar(destinos, obra_));
                return;
            }
            if (f->indice < pendientes_.size())
                throw Fallo{"No se puede sustituir la tabla " + pendientes_[f->indice].nombre + " (" +
                            RutaMostrable(pendientes_[f->indice].destino) + "): " + f->causa + "." + aMedias};
            // A step of the whole set (a folder's flush, the journal): its
            // folders are where the user looks.
            throw Fallo{"No se pueden sustituir las tablas de " + CarpetasDe(destinos) + ": " + f->causa +
                        "." + aMedias};
        }
        pendientes_.clear();
    }

  private:
    struct Pendiente
    {
        fs::path destino, temporal;
        std::string nombre;
        plat::TemporalRetenido retenido;
    };
    plat::LugarDiario lugar_;
    ObraTablas obra_;
    plat::ReservaTablas reserva_; // let go once the temporaries are gone
    std::vector<Pendiente> pendientes_;
};

// Runs `paso`; a failure (the exchange's own or the table layer's) ends in
// false with its message in `error`.
template <class F> bool SinFallo(std::string* error, F&& paso)
{
    try {
        paso();
        return true;
    } catch (const Fallo& f) {
        if (error) *error = f.mensaje;
    } catch (const std::exception& e) {
        if (error) *error = plat::TextoExcepcion(e);
    }
    return false;
}

// Runs `f` on the table file `archivo`; an error of the table layer becomes
// a message naming `nombre`.
template <class F> void EnTabla(const fs::path& archivo, const std::string& nombre, F&& f)
{
    try {
        // A temporary of this unit's own, whatever folder it lies in.
        Carpeta c(archivo.parent_path(), plat::Apertura::Propia);
        auto t = c.Tabla(archivo.filename().string());
        f(*t);
    } catch (const plat::ErrorTabla& e) {
        // Named where the user finds it, never by the temporary written.
        throw Fallo{"No se puede escribir la tabla " + nombre + " (" +
                    RutaMostrable(plat::DestinoDeTemporal(archivo)) + "): " + e.what()};
    }
}

// A temporary for `destino` holding a copy of `origen`, written by `f`
// through the table layer (`nombre` names it in messages), then held as the
// table layer left it, as `de` says how the table is read (CopiaDeTabla).
template <class F>
void Reescribe(Reemplazos& nuevas, const fs::path& destino, const fs::path& origen, const std::string& nombre,
               plat::Apertura de, F&& f)
{
    const fs::path t = nuevas.CopiaDeTabla(destino, origen, nombre, de);
    EnTabla(t, nombre, std::forward<F>(f));
    nuevas.Retiene(t);
}

} // namespace

std::string TextoHoras(double horas)
{
    // The readers refuse what lies outside the hours a week may have; here a
    // value past any sensible week is only kept from overflowing.
    if (!std::isfinite(horas)) horas = 0;
    const double medias = std::round(std::clamp(horas, -1e6, 1e6) * 2);
    const long enteras = static_cast<long>(medias) / 2;
    std::string t = std::to_string(enteras);
    if (static_cast<long>(medias) % 2 != 0) {
        if (enteras == 0) t.clear();
        t += tv::Medio;
    }
    return t;
}

std::string SesionesCurso(double horas, int numDias)
{
    if (!std::isfinite(horas)) horas = 0;
    const int w = static_cast<int>(std::clamp(std::trunc(horas), 0.0, 28.0));
    if (horas <= numDias) return std::string(std::min(w, 14), '1');
    std::string s(std::min(w / 2, 14), '2');
    if (w % 2) s += '1';
    return s;
}

bool LeeImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma, const Semana& semana,
                    Importacion& imp, std::string* error)
{
    imp = {};
    if (SinFallo(error, [&] {
            Origen o = OrigenDe(rutina, qtemp, dirPrograma);
            o.CompruebaCarpeta();
            switch (rutina) {
            case Rutina::Gestion:
                Gestion(imp, o, semana);
                break;
            case Rutina::Grupos:
                Grupos(imp, o, semana);
                break;
            case Rutina::GestionV10:
                GestionV10(imp, o);
                break;
            }
            o.CompruebaFilas();
        }))
        return true;
    imp = {};
    return false;
}

std::string TextoSinCarpetaIntercambio(const fs::path& qtemp)
{
    return SinCarpeta("de intercambio", qtemp);
}

std::string CompruebaEscrituraIntercambio(const fs::path& qtemp)
{
    std::string causa;
    if (plat::PuedeEscribirEn(qtemp, &causa)) return "";
    return "No se pueden escribir las tablas de la carpeta de intercambio " + RutaMostrable(qtemp) + ": " +
           causa + ".";
}

std::string CompruebaEscrituraImportacion(const Importacion& imp)
{
    if (imp.NconConex.empty()) return "";
    return CompruebaEscrituraIntercambio(imp.Conex.parent_path());
}

bool AplicaImportacion(const Importacion& imp, const fs::path& dirPrograma, std::string* error)
{
    if (const std::string m = CompruebaEscrituraImportacion(imp); !m.empty()) {
        if (error) *error = m;
        return false;
    }
    const bool hecho = SinFallo(error, [&] {
        // CONEX, renumbered, is the one exchange table an import writes.
        Reemplazos nuevas(dirPrograma, imp.Conex.empty() ? fs::path() : imp.Conex.parent_path(),
                          ObraTablas::Importacion);
        const Carpeta trabajo(dirPrograma, plat::Apertura::Trabajo);
        for (const TablaImportada& ti : imp.Tablas) {
            const fs::path destino = trabajo.Ruta(ti.Tabla);
            if (!HayTabla(destino, ti.Tabla))
                throw Fallo{"No se encuentra la tabla de trabajo " + ti.Tabla + " (" +
                            RutaMostrable(destino) + ")."};
            Reescribe(nuevas, destino, destino, ti.Tabla, plat::Apertura::Trabajo, [&](plat::Tabla& t) {
                t.VaciaTabla();
                for (const auto& fila : ti.Filas) {
                    t.Anade();
                    for (const auto& [campo, valor] : fila)
                        if (plat::Campo* c = t.BuscaCampo(campo)) c->FijaTexto(valor);
                    t.Publica();
                }
            });
        }
        if (!imp.NconConex.empty()) {
            const std::map<int64_t, int> porRegistro(imp.NconConex.begin(), imp.NconConex.end());
            Reescribe(nuevas, imp.Conex, imp.Conex, "CONEX", plat::Apertura::Ajena, [&](plat::Tabla& t) {
                plat::Campo& ncon = t("NCON");
                for (t.Primero(); !t.Eof(); t.Siguiente()) {
                    // RecNo counts from 1.
                    auto it = porRegistro.find(t.NumRegistro() - 1);
                    if (it == porRegistro.end()) continue;
                    t.Edita();
                    ncon.FijaEntero(it->second);
                    t.Publica();
                }
            });
        }
        nuevas.Confirma();
    });
    if (!hecho) return false;
    for (const auto& [d, texto] : imp.Dias)
        CopiaCampo(IdiomaActual().NombresDias[d], texto.c_str());
    for (const TextoHoraImportado& h : imp.Horas) {
        TTextoHora& t = PresentacionActual().TextosHoras[h.Fila];
        if (h.ConTexto) CopiaCampo(t.Texto, h.Texto.c_str());
        if (h.ConInicio) FijaInicioTextoHora(t, h.Inicio.substr(0, 10));
        if (h.ConMinutos) FijaMinutosTextoHora(t, h.Minutos.substr(0, 10));
    }
    return true;
}

bool ReleeYAplicaImportacion(Rutina rutina, const fs::path& qtemp, const fs::path& dirPrograma,
                             const Semana& semana, Importacion& imp, std::string* error)
{
    plat::ReservaTablas conex;
    const auto retiene = [&](const fs::path& p) {
        return p.empty() || SinFallo(error, [&] { conex.Reserva(p); });
    };
    if (!retiene(imp.Conex)) return false;
    const fs::path antes = imp.Conex;
    if (!LeeImportacion(rutina, qtemp, dirPrograma, semana, imp, error)) return false;
    // Found under another spelling since: that one is the table written.
    if (imp.Conex != antes && !retiene(imp.Conex)) return false;
    return AplicaImportacion(imp, dirPrograma, error);
}

// ---- export ----

namespace {

struct FilaSoluc
{
    std::string asig, prof, codgrupo, turno, nivel, curso, grupo, aula, tarea;
    int dia = 0;
    double hora = 0, sesiones = 0;
};

bool Valida(int32_t id, int max)
{
    return id >= 0 && id < INDETERMINADO && id < max;
}

std::vector<FilaSoluc> FilasSolucion()
{
    std::vector<FilaSoluc> v;
    if (!Escuela().Sesiones) return v;
    const int celdasDia = 2 * Escuela().NumHoras;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        const TSesion* s = ObtenSesion(i);
        if (!s || s->Linea == VACIO) continue;
        FilaSoluc f;
        if (Valida(s->IdNomAsig, MaxNomAsig)) f.asig = Escuela().NomAsig[s->IdNomAsig].ABREV;
        for (int32_t p : {s->IdProfR, s->IdProf, s->IdProfElegido})
            if (Valida(p, MaxProfes)) {
                f.prof = Escuela().Profes[p].ABREV;
                break;
            }
        const int32_t g = Valida(s->IdGrupoR, MaxGrupos) ? s->IdGrupoR : s->IdGrupo;
        if (Valida(g, MaxGrupos)) {
            const TEntidad& e = Escuela().Grupos[g];
            f.codgrupo = e.ABREV;
            f.turno = std::string(e.TURNO(), strnlen(e.TURNO(), 1));
            f.nivel = std::string(e.NIVEL(), strnlen(e.NIVEL(), 5));
            f.curso = std::string(e.CURSO(), strnlen(e.CURSO(), 3));
            f.grupo = std::string(e.GRUPO(), strnlen(e.GRUPO(), 1));
        }
        for (int32_t a : {s->IdAulaR, s->IdAula, s->IdAulaElegida})
            if (Valida(a, MaxAulas)) {
                f.aula = Escuela().Aulas[a].ABREV;
                break;
            }
        if (s->Linea >= 0 && s->Linea < MaxLineasAsig)
            if (const TLineaAsig* l = ObtenLineaAsig(s->Linea))
                f.tarea = std::string(l->ACTIV, strnlen(l->ACTIV, 7));
        if (s->Posicion != -1 && celdasDia > 0) {
            f.dia = s->Posicion / celdasDia + 1;
            f.hora = (s->Posicion % celdasDia + 2) * 0.5;
        }
        f.sesiones = s->Duracion * 0.5;
        v.push_back(std::move(f));
    }
    return v;
}

// The solution table `destino` (a copy of the empty work table of the
// program folder `dirPrograma`) filled with the sessions, written aside.
void EscribeSoluc(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& destino, bool conTarea)
{
    const fs::path origen = plat::BuscaEnCarpeta(dirPrograma, "Soluc.dbf");
    if (!HayTabla(origen, "Soluc.dbf"))
        throw Fallo{std::string("No se encuentra la tabla de soluciones ") + RutaMostrable(origen) + "."};
    const std::vector<FilaSoluc> filas = FilasSolucion();
    Reescribe(nuevas, destino, origen, "SOLUC", plat::Apertura::Trabajo, [&](plat::Tabla& t) {
        t.VaciaTabla();
        for (const FilaSoluc& f : filas) {
            t.Anade();
            t("ASIG").FijaTexto(f.asig);
            t("PROF").FijaTexto(f.prof);
            t("CODGRUPO").FijaTexto(f.codgrupo);
            t("TURNO").FijaTexto(f.turno);
            t("NIVEL").FijaTexto(f.nivel);
            t("CURSO").FijaTexto(f.curso);
            t("GRUPO").FijaTexto(f.grupo);
            t("AULA").FijaTexto(f.aula);
            if (conTarea) t("TAREA").FijaTexto(f.tarea);
            t("DIA").FijaEntero(f.dia);
            t("HORA").FijaFlotante(f.hora);
            t("SESIONES").FijaFlotante(f.sesiones);
            t.Publica();
        }
    });
}

// Copied as they stand; the solution table is written from the sessions.
const char* const TablasExportadas[] = {"nomasg", "prof", "grup", "aula", "asig"};

// Copies a table of the program folder (and its index file when one exists).
void CopiaTabla(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& destino,
                const std::string& raiz)
{
    for (const char* ext : {".dbf", ".mdx"}) {
        const fs::path origen = plat::BuscaEnCarpeta(dirPrograma, raiz + ext);
        if (!HayTabla(origen, origen.filename().string())) continue;
        const fs::path copia = plat::BuscaEnCarpeta(destino, origen.filename().string());
        if (std::string_view(ext) == ".dbf")
            nuevas.CopiaDeTabla(copia, origen, origen.filename().string(), plat::Apertura::Trabajo);
        else
            nuevas.CopiaIndice(copia, origen, origen.filename().string());
    }
}

int ComoMinutos(const std::string& hhmm, bool& ok)
{
    ok = false;
    const size_t dos = hhmm.find(':');
    if (dos == std::string::npos) return 0;
    const auto h = EnteroDeTexto(hhmm.substr(0, dos));
    const auto m = EnteroDeTexto(hhmm.substr(dos + 1));
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59) return 0;
    ok = true;
    return static_cast<int>(*h * 60 + *m);
}

std::string ConCero(std::string s)
{
    if (s.size() < 5) s.insert(s.begin(), '0');
    return s;
}

} // namespace

bool HoraHasta(const std::string& inicio, const std::string& minutos, std::string& hasta)
{
    hasta.clear();
    bool ok = false;
    const int desde = ComoMinutos(inicio, ok);
    if (!ok || desde == 0) return true;
    double m = 0;
    if (!plat::LeeNumero(minutos, m) || !std::isfinite(m) || std::fabs(m) > 1e6) return false;
    int fin = (desde + static_cast<int>(std::lround(m))) % (24 * 60);
    if (fin < 0) fin += 24 * 60;
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", fin / 60, fin % 60);
    hasta = b;
    return true;
}

namespace {

// The copies of the work tables and the solution of `<dirPrograma>/Export`,
// made aside for `nuevas`.
void ApartaCarpeta(Reemplazos& nuevas, const fs::path& dirPrograma)
{
    const fs::path destino = plat::BuscaEnCarpeta(dirPrograma, "Export");
    std::error_code ec;
    // Its tables are put in place under the journal, which never follows
    // a link: nothing is written through one either.
    if (fs::is_symlink(destino, ec))
        throw Fallo{"La carpeta " + RutaMostrable(destino) +
                    " es un enlace simb\xF3lico: no se exporta a trav\xE9s de \xE9l."};
    fs::create_directories(destino, ec);
    if (!fs::is_directory(destino)) {
        // Said as the system says it, or what stands at its name.
        std::string causa = NoEsCarpeta(destino);
        if (causa.empty()) causa = plat::TextoErrorSistema(ec ? ec.value() : ENOTDIR);
        throw Fallo{"No se puede crear la carpeta " + RutaMostrable(destino) + " (" + causa + ")."};
    }
    for (const char* raiz : TablasExportadas)
        CopiaTabla(nuevas, dirPrograma, destino, raiz);
    const fs::path mdx = plat::BuscaEnCarpeta(dirPrograma, "Soluc.mdx");
    if (HayTabla(mdx, mdx.filename().string()))
        nuevas.CopiaIndice(plat::BuscaEnCarpeta(destino, mdx.filename().string()), mdx,
                           mdx.filename().string());
    EscribeSoluc(nuevas, dirPrograma, plat::BuscaEnCarpeta(destino, "Soluc.dbf"), false);
}

} // namespace

std::string CompruebaExportacionIntercambio(const fs::path& qtemp)
{
    if (std::string m = CompruebaEscrituraIntercambio(qtemp); !m.empty()) return m;
    std::string error;
    SinFallo(&error, [&] {
        for (const char* t : {"AsigNomt.DBF", "GRUPOST.DBF", "proft.DBF", "AULAT.DBF", "SOLUC.DBF",
                              "SOLUC.MDX", "DiasHorast.DBF"})
            (void)HayTabla(plat::BuscaEnCarpeta(qtemp, t), fs::path(t).stem().string());
    });
    return error;
}

namespace {

// The exchange folder's tables, made aside for `nuevas`.
void ApartaIntercambio(Reemplazos& nuevas, const fs::path& dirPrograma, const fs::path& qtemp)
{
    // The hour texts are checked before any table is written.
    struct Hora
    {
        std::string d, h, inicio, minutos, hasta, texto;
        int dia;
    };
    std::vector<Hora> horas;
    const int paso = Escuela().MediasHoras ? 1 : 2;
    for (int d = 0; d < Escuela().NumDias && d < 7; ++d)
        for (int r = 0; r < 2 * Escuela().NumHoras && r < NumTextosHoras; r += paso) {
            Hora h{std::to_string(d + 1),
                   std::to_string(r / paso + 1),
                   InicioTextoHora(PresentacionActual().TextosHoras[r]),
                   MinutosTextoHora(PresentacionActual().TextosHoras[r]),
                   {},
                   PresentacionActual().TextosHoras[r].Texto,
                   d};
            if (!HoraHasta(h.inicio, h.minutos, h.hasta))
                throw plat::ErrorTabla(std::string("La duraci\xF3n de la hora ") + h.h + " ('" + h.minutos +
                                       "') no es un n\xFAmero de minutos.");
            horas.push_back(std::move(h));
        }

    // The work tables are read as another program's batch leaves them
    // whole: never half-way through one.
    Carpeta trabajo(dirPrograma, plat::Apertura::Trabajo);
    struct Lista
    {
        const char* nombre;
        const char* origen;
        const char* clave;
        std::vector<std::pair<const char*, const char*>> campos; // exchange <- work
    };
    const Lista listas[] = {
        {"AsigNomt", "NomAsg.dbf", "COD", {{"NOMBRE", "NOMBRE"}, {"COD", "ABREV"}, {"CODLARGO", "ABREV8"}}},
        {"GRUPOST",
         "Grup",
         "ABREV",
         {{"ABREV", "ABREV"},
          {"TURNO", "TURNO"},
          {"NIVEL", "NIVEL"},
          {"CURSO", "CURSO"},
          {"GRUPO", "GRUPO"}}},
        {"proft", "Prof", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}}},
        {"AULAT", "Aula", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}},
    };
    // Every list is checked for its fields before any is appended to.
    std::vector<std::pair<const Lista*, fs::path>> presentes;
    for (const Lista& l : listas) {
        const fs::path p = Buscar(qtemp, l.nombre);
        if (p.empty()) continue;
        std::vector<std::string> campos;
        for (const auto& c : l.campos)
            campos.push_back(c.first);
        Fuente comprueba(p, l.nombre, campos);
        presentes.push_back({&l, p});
    }
    for (const auto& presente : presentes) {
        const Lista* l = presente.first;
        const fs::path& p = presente.second;
        auto origen = trabajo.Tabla(l->origen);
        Reescribe(nuevas, p, p, l->nombre, plat::Apertura::Ajena, [&](plat::Tabla& destino) {
            std::vector<std::string> hay;
            for (destino.Primero(); !destino.Eof(); destino.Siguiente())
                hay.push_back(destino(l->clave).ComoTexto());
            for (origen->Primero(); !origen->Eof(); origen->Siguiente()) {
                const std::string abrev = (*origen)("ABREV").ComoTexto();
                if (std::find(hay.begin(), hay.end(), abrev) != hay.end()) continue;
                destino.Anade();
                for (const auto& [a, de] : l->campos)
                    destino(a).FijaTexto((*origen)(de).ComoTexto());
                destino.Publica();
                hay.push_back(abrev);
            }
        });
    }

    // The solution: the empty work table copied (with its index file when
    // there is one), then filled.
    const fs::path mdx = plat::BuscaEnCarpeta(dirPrograma, "SOLUC.MDX");
    if (HayTabla(mdx, mdx.filename().string()))
        nuevas.CopiaIndice(plat::BuscaEnCarpeta(qtemp, "SOLUC.MDX"), mdx, "SOLUC.MDX");
    EscribeSoluc(nuevas, dirPrograma, plat::BuscaEnCarpeta(qtemp, "SOLUC.DBF"), true);

    const fs::path pDias = Buscar(qtemp, "DiasHorast");
    if (!pDias.empty()) {
        Fuente comprueba(pDias, "DiasHorast",
                         {"DIA", "HORA", "DIHO", "TEXTODIA", "HORADESDE", "HORAHASTA", "MINUTOS"});
        Reescribe(nuevas, pDias, pDias, "DiasHorast", plat::Apertura::Ajena, [&](plat::Tabla& t) {
            plat::Campo* textohor = t.BuscaCampo("TEXTOHOR");
            for (const Hora& h : horas) {
                bool alguna = false;
                for (t.Primero(); !t.Eof(); t.Siguiente()) {
                    if (t("DIA").ComoTexto() != h.d || t("HORA").ComoTexto() != h.h) continue;
                    alguna = true;
                    t.Edita();
                    t("TEXTODIA").FijaTexto(IdiomaActual().NombresDias[h.dia]);
                    if (textohor) textohor->FijaTexto(h.texto);
                    t("HORADESDE").FijaTexto(ConCero(h.inicio));
                    if (!h.hasta.empty()) t("HORAHASTA").FijaTexto(ConCero(h.hasta));
                    t("MINUTOS").FijaTexto(h.minutos);
                    t.Publica();
                }
                if (alguna) continue;
                t.Anade();
                t("DIA").FijaTexto(h.d);
                t("HORA").FijaTexto(h.h);
                t("DIHO").FijaTexto(h.d + h.h);
                t("TEXTODIA").FijaTexto(IdiomaActual().NombresDias[h.dia]);
                t("HORADESDE").FijaTexto(h.inicio);
                if (!h.hasta.empty()) t("HORAHASTA").FijaTexto(h.hasta);
                t("MINUTOS").FijaTexto(h.minutos);
                t.Publica();
            }
        });
    }
}

// Export, the exchange folder (`qtemp`) or both, as one set of tables: a
// table either folder cannot take stops both before either changes.
bool ExportaEn(const fs::path& dirPrograma, bool aExport, const fs::path* qtemp, std::string* error)
{
    if (qtemp) {
        std::error_code ec;
        if (!fs::is_directory(*qtemp, ec)) {
            if (error) *error = TextoSinCarpetaIntercambio(*qtemp) + ".";
            return false;
        }
        if (const std::string m = CompruebaExportacionIntercambio(*qtemp); !m.empty()) {
            if (error) *error = m;
            return false;
        }
    }
    return SinFallo(error, [&] {
        Reemplazos nuevas(dirPrograma, qtemp ? *qtemp : fs::path(), ObraTablas::Exportacion);
        // The exchange folder first: Export is made only once its tables are held.
        if (qtemp) ApartaIntercambio(nuevas, dirPrograma, *qtemp);
        if (aExport) ApartaCarpeta(nuevas, dirPrograma);
        nuevas.Confirma();
    });
}

} // namespace

bool ExportaCarpeta(const fs::path& dirPrograma, std::string* error)
{
    return ExportaEn(dirPrograma, true, nullptr, error);
}

bool ExportaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error)
{
    return ExportaEn(dirPrograma, false, &qtemp, error);
}

bool Exporta(const fs::path& dirPrograma, const fs::path& qtemp, std::string* error)
{
    return ExportaEn(dirPrograma, true, &qtemp, error);
}

void BorraTemporalesIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    // The tables imports and exports write there; earlier versions' names of
    // temporaries are taken only beside them.
    std::vector<std::string> propios;
    for (const char* raiz : {"NomAsg", "Grup", "Prof", "Aula", "Asig", "Soluc", "Conex", "DiasHorast",
                             "AsigNomt", "GRUPOST", "proft", "AULAT"})
        for (const char* ext : {".dbf", ".mdx", ".dbt"})
            propios.push_back(std::string(raiz) + ext);
    std::vector<fs::path> carpetas{dirPrograma, qtemp};
    // An Export that cannot be looked for keeps whatever lies in it.
    try {
        carpetas.push_back(plat::BuscaEnCarpeta(dirPrograma, "Export"));
    } catch (const plat::ErrorTabla&) {
    }
    for (const fs::path& dir : carpetas)
        plat::BorraTemporalesDeCarpeta(dir, propios);
}

std::string RecuperaIntercambio(const fs::path& dirPrograma, const fs::path& qtemp)
{
    const plat::LugarDiario lugar = LugarIntercambio(dirPrograma, qtemp);
    std::string apartado;
    try {
        plat::RecuperaDiario(lugar, &apartado);
    } catch (const plat::DiarioIlegible& e) {
        // Its temporaries may hold the only copy of an old file: they stay
        // this time, for the user told of it to look into.
        return e.what();
    } catch (const std::exception& e) {
        // The program folder is the user's; the journal's own name is not.
        return "No se pueden devolver las tablas anteriores a una importaci\xF3n o exportaci\xF3n "
               "interrumpida en " +
               RutaMostrable(dirPrograma) + ". " + plat::TextoExcepcion(e);
    }
    // The copies aside of an old set are temporaries too: they go only once
    // the disk has confirmed that no journal that could name them is left.
    if (plat::ConfirmaCarpetaDiario(lugar)) BorraTemporalesIntercambio(dirPrograma, qtemp);
    return apartado;
}

// ---- converters ----

namespace {
const char* const Convertidores[] = {
    "TransTarvelDelphos.exe", "TransTarvelValencia.exe", "TarvelIES.exe",
    "TransTarvelSaga.exe",    "TransTarvelSauce.exe",    "TransTarvelSeneca.exe",
    "TransTarvelSice.exe",    "TransTarvelRayuela.exe",  "TransTarvelDAE.exe"};
} // namespace

std::string ConvertidorImportacion(int item)
{
    if (item < 4 || item > 12) return {};
    return Convertidores[item - 4];
}

std::string ConvertidorExportacion(int item)
{
    if (item < 3 || item > 11) return {};
    return Convertidores[item - 3];
}

bool BuscaConvertidor(const fs::path& dirPrograma, const std::string& programa, ComandoConvertidor& cmd,
                      std::string* error)
{
    std::string clave = programa;
    if (clave.size() > 4 && plat::MayusculasAscii(clave.substr(clave.size() - 4)) == ".EXE")
        clave.resize(clave.size() - 4);
    auto falla = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    fs::path rutaIni;
    try {
        rutaIni = plat::BuscaEnCarpeta(dirPrograma, "Velmora.ini");
    } catch (const plat::ErrorTabla& e) {
        return falla(e.what());
    }
    const plat::ArchivoIni ini(rutaIni);
    const std::string valor = ini.LeeCadena("Transformadores", clave, "");
    if (valor.empty())
        return falla(std::string("No est\xE1 configurado el programa de conversi\xF3n ") + clave +
                     " (clave " + clave + " de la secci\xF3n [Transformadores] de Velmora.ini).");
    fs::path p(valor);
    if (p.is_relative()) p = dirPrograma / p;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return falla(std::string("No se encuentra el programa de conversi\xF3n ") + RutaMostrable(p) + ".");
    cmd.Programa = p;
    const std::string carpeta = ini.LeeCadena("Transformadores", clave + "Carpeta", "");
    fs::path c(carpeta.empty() ? dirPrograma : fs::path(carpeta));
    if (c.is_relative()) c = dirPrograma / c;
    cmd.Carpeta = c;
    return true;
}

} // namespace intercambio

} // namespace entorno
