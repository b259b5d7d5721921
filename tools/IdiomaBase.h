#pragma once
// The stock language file (resources/Castellano.IDI and its copy .INI): every
// section and key the programs look up, with the programs' built-in texts.
// Made from the program itself, so it never falls behind: the captions of
// every window as the translation walk sees them, the messages the windows
// look up while they are built, and the messages written in the sources as a
// key followed by its built-in text ("SClave", "texto").
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace idioma_base {

struct Entrada
{
    std::string seccion;
    std::string clave;
    std::string texto; // Windows-1252, as shown
};

// The messages of the sources under `raiz` (platform, model, shell and the
// other subsystems, apps), in section "Otros": a literal key in the form of
// one ("S" and a capital) followed by a literal text, as the first of a
// call's or an initialiser's items or after a non-literal one (a run of
// literals is a list of words, not a key and its text). Keys that are the
// names of components (`componentes`) are not messages.
std::vector<Entrada> MensajesEnFuentes(const std::filesystem::path& raiz,
                                       const std::set<std::string>& componentes = {});

// The captions of every window of the timetable generator and the messages
// they look up while being built; `componentes` gets the names of all their
// parts. Needs a QApplication; works in a temporary program folder of its own.
std::vector<Entrada> TextosDeVentanas(std::set<std::string>* componentes = nullptr);

// The file: windows' sections in the order met, then "Otros" sorted by key;
// Windows-1252 with CRLF, values that the ini reader would trim quoted. A
// key met twice keeps its first text, but a message key met with different
// texts is written with an empty value (each place then shows its own).
std::string ArchivoIdioma(const std::vector<Entrada>& entradas);

// The whole stock file for the sources under `raiz`.
std::string ArchivoIdiomaDeSerie(const std::filesystem::path& raiz);

} // namespace idioma_base
