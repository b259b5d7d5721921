#pragma once
// Group, division and connection indexes are stored in the organiser's tables
// as one character of a 62-character alphabet. Which alphabet each kind uses
// is the user's choice in the organisation dialog; it lasts while the program
// runs and is never stored with the data.
#include <cstdint>
#include <string>
#include <string_view>

namespace organizador {

inline constexpr int kNumEtiquetas = 62;
inline constexpr uint8_t kNinguna = 255; // no group, division or label

inline constexpr char AlfabetoMayus[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
inline constexpr char AlfabetoMinus[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
inline constexpr char AlfabetoNum[] = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The three choices. The program keeps one of these for its whole life (the
// wizard's state holds it); the engine reads and writes labels through it.
struct AlfabetosEtiquetas
{
    const char* Grupos = AlfabetoMayus;
    const char* Divisiones = AlfabetoMinus;
    const char* Conexiones = AlfabetoMinus;
};

// The one-character text of index `i`; empty for none (255) and for an index
// the alphabet cannot write.
std::string EscribeEtiqueta(const char* alfabeto, uint8_t i);
// The index of a stored text: only its first character counts. Empty, or a
// character the alphabet lacks (a folder written under another numbering),
// reads as none.
uint8_t LeeEtiqueta(const char* alfabeto, std::string_view texto);

} // namespace organizador
