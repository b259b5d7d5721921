#pragma once
// Message lookup through the language file. Every message carries its
// built-in Spanish text, used whenever the file, the section or the key is
// missing or empty, so the program works unchanged without any language file.
//
// Texts are Windows-1252 bytes. In a value read from the file the two
// characters backslash and 'n' stand for a line break (an ini value cannot hold
// one); the display form turns each pair into a blank and a line break.
#include "platform/Ini.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace modelo {

// ---- the language ----
// Path of a language's file (.IDI) or stock copy (.INI), found without regard
// to letter case in the program folder.
std::filesystem::path RutaArchivoIdioma(const std::string& nombre, const char* extension = ".IDI");

inline constexpr int LongTextoMensaje = 500;
inline constexpr int LongNombreDia = 21;

// A listener to the message lookups (InstalaOyenteConsultas).
using OyenteConsultas =
    std::function<void(const std::string& seccion, const std::string& clave, const std::string& defecto)>;

// The language as one object: its name, its open file and the texts refreshed
// from it. The program's wiring owns one for the whole run and puts it in use
// (IdiomaEnUso); the lookups below and every reader of the titles and day
// names (the engine's messages among them) reach the one in use through
// IdiomaActual().
struct TIdioma
{
    // Name of the language; its file is <program folder>/<NombreIdioma>.IDI.
    char NombreIdioma[41] = "Castellano";
    // The open language file (null when none is open: lookups then give defaults).
    std::unique_ptr<plat::ArchivoIni> Ini;
    // Buffers a message is composed in.
    char TextoMensaje[LongTextoMensaje] = "";
    char TextoMensaje2[LongTextoMensaje] = "";
    // Translated message-box titles.
    std::string TituloAtencion = "Atenci\xF3n";
    std::string TituloAdvertencia = "Advertencia";
    std::string TituloInformacion = "Informaci\xF3n";
    // Day names, Monday first (configuration defaults, then the language file's).
    char NombresDias[7][LongNombreDia] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                          "VIERNES", "SABADO", "DOMINGO"};
    // Who listens to the lookups (empty: nobody).
    OyenteConsultas Oyente;
};

// The language in use: the one a scope put in use, or, where none did (a tool
// or benchmark without a program around it), one of the process's own made on
// first use.
TIdioma& IdiomaActual();

// Puts `idioma` in use for its lifetime; the one in use before comes back at
// its end. Nests.
class IdiomaEnUso
{
  public:
    explicit IdiomaEnUso(TIdioma& idioma);
    ~IdiomaEnUso();
    IdiomaEnUso(const IdiomaEnUso&) = delete;
    IdiomaEnUso& operator=(const IdiomaEnUso&) = delete;

  private:
    TIdioma* anterior_;
};

// The open language file of the language in use (null when none is open).
plat::ArchivoIni* IniIdioma();
// Opens <program folder>/<NombreIdioma>.IDI (the file need not exist).
void AbreIdioma();
// Replaces the open file by the one at `ruta` (tests, the language editor).
void AbreIdioma(const std::filesystem::path& ruta);
void CierraIdioma();

// ---- lookups ----
// The display text of a message key of section "Otros" ("\n" pairs become a
// blank and a line break).
std::string TraduceTexto(const std::string& clave, const std::string& defecto);
// The same from another section.
std::string TraduceTextoSeccion(const std::string& seccion, const std::string& clave,
                                const std::string& defecto);

// The value as read (pairs untouched) and its display form in a caller's
// buffer of `tam` bytes (at most tam-1 characters and a terminator).
void TraduceTexto(std::string& resultado, const std::string& clave, const std::string& defecto, char* buffer,
                  std::size_t tam = LongTextoMensaje);
void TraduceTextoSeccion(std::string& resultado, const std::string& seccion, const std::string& clave,
                         const std::string& defecto, char* buffer, std::size_t tam = LongTextoMensaje);

// What a window shows in place of a list it could not read: "No se ha podido
// hacer la lista." and, on a line of its own, why.
std::string TextoListaNoHecha(const std::string& porQue);

// The raw value of a key (empty value or missing key gives the default).
std::string TextoCrudo(const std::string& seccion, const std::string& clave, const std::string& defecto);

// Sees every message lookup of the language in use with its built-in text
// (the tool that writes the stock language file listens while the windows are
// built). Returns the previous listener; an empty one stops listening.
OyenteConsultas InstalaOyenteConsultas(OyenteConsultas oyente);

// Each backslash-n pair becomes a blank and a line break (same length).
std::string TextoParaMostrar(std::string s);

// ---- formatting ----
// A translated text is never used as a format as it stands: its placeholders
// must match the built-in text's, one for one and of the same kind, or the
// built-in text is used. Arguments are checked against the placeholders too,
// so a wrong call prints the placeholder instead of reading past its arguments.
using ArgFormato = std::variant<long long, double, std::string>;

// Formats `formato` with `args`; false (and no output) when the format asks
// for something the arguments do not give, or uses '*', '$' or %n.
bool FormateaSeguro(const std::string& formato, const std::vector<ArgFormato>& args, std::string& salida);
// The kinds of the placeholders of a format ('i' integer, 'f' floating, 's'
// text), or "!" when the format is not acceptable.
std::string FirmaFormato(const std::string& formato);

// The display text of a key of "Otros", formatted with the arguments.
std::string FormateaTraduccion(const std::string& clave, const std::string& defecto,
                               const std::vector<ArgFormato>& args);
std::string FormateaTraduccionSeccion(const std::string& seccion, const std::string& clave,
                                      const std::string& defecto, const std::vector<ArgFormato>& args);

// Argument conversion for TraduceFormato.
template <class T> ArgFormato AArgFormato(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<long long>(v);
    else
        return std::string(v ? v : "");
}
inline ArgFormato AArgFormato(const std::string& v)
{
    return v;
}
inline ArgFormato AArgFormato(std::string& v)
{
    return v;
}
inline ArgFormato AArgFormato(std::string&& v)
{
    return std::move(v);
}

// TraduceFormato("SClave", "Texto %s con %d", nombre, n)
template <class... A>
std::string TraduceFormato(const std::string& clave, const std::string& defecto, A&&... a)
{
    std::vector<ArgFormato> args;
    (args.push_back(AArgFormato(std::forward<A>(a))), ...);
    return FormateaTraduccion(clave, defecto, args);
}

// ---- window sections ----
// The section of a window: its name cut before the first '_', without a
// leading "Form" or "Marco", at most 50 characters; "Soluc" reads "Soluciones"
// and the main window "MainForm" reads "Menu".
std::string SeccionFormulario(const std::string& nombreFormulario);

// ---- global texts refreshed from the language file ----
// The three titles and the seven day names (main window activation).
void TraduceTitulosYDias();
// The words printed on timetables ("SHorario", "SProfe", "SGrupo", "SAula").
void TraduceTextosImpresion();

} // namespace modelo
