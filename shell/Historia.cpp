/*
 * Keeps recently used file paths in a fixed array of character slots, with the newest in slot 4.
 * MueveAHistoria rebuilds the array around the path just used, and EntradasHistoria reads it
 * backwards so the newest comes first. Replacing a path can create duplicates, so
 * SustituyeEnHistoria ends by clearing them.
 */
#include "shell/Historia.h"

#include "model/FormatoCelda.h"

#include <algorithm>
#include <cstring>

using namespace modelo;

namespace entorno {

char Historia[NumSlotsHistoria][LongSlotHistoria] = {};

namespace {

std::string Slot(int i)
{
    return std::string(Historia[i], strnlen(Historia[i], LongSlotHistoria));
}

} // namespace

void VaciaHistoria()
{
    std::memset(Historia, 0, sizeof Historia);
}

void DepuraHistoria()
{
    for (int i = 0; i < NumSlotsHistoria; ++i) {
        // Without a terminator in the slot, strcmp below could read past its end.
        Historia[i][LongSlotHistoria - 1] = '\0';
        if (Historia[i][0] == '\0') continue;
        for (int j = 0; j < i; ++j) {
            if (std::strcmp(Historia[i], Historia[j]) == 0) {
                // The higher slot is the one emptied; the gap stays, and EntradasHistoria skips
                // it.
                std::memset(Historia[i], 0, LongSlotHistoria);
                break;
            }
        }
    }
}

void SustituyeEnHistoria(const std::string& antigua, const std::string& nueva)
{
    for (int i = 0; i < NumSlotsHistoria; ++i)
        if (Slot(i) == antigua) CopiaCampo(Historia[i], nueva.c_str());
    DepuraHistoria();
}

void MueveAHistoria(const std::string& ruta)
{
    // This file system tells letter case apart: an entry is the path exactly as
    // it is on disk, and two entries are one file only when they are equal.
    if (ruta.empty() || ruta == Slot(4)) return;
    std::vector<std::string> tomadas;
    for (int i = 0; i < 5; ++i) {
        std::string s = Slot(i);
        if (s.empty() || s == ruta) continue;
        if (std::find(tomadas.begin(), tomadas.end(), s) == tomadas.end()) tomadas.push_back(s);
    }
    tomadas.push_back(ruta);
    if (tomadas.size() > 5) tomadas.erase(tomadas.begin(), tomadas.end() - 5);
    VaciaHistoria();
    // Right-aligned so the newest lands in slot 4: with a, b, c stored, moving a leaves b, c, a in
    // slots 2 to 4.
    const int primero = 5 - static_cast<int>(tomadas.size());
    for (std::size_t k = 0; k < tomadas.size(); ++k)
        CopiaCampo(Historia[primero + k], tomadas[k].c_str());
}

// A bare file name gives an empty string; "/d/a" gives "/d".
std::string CarpetaDeRuta(const std::string& ruta)
{
    std::size_t p = ruta.find_last_of("/\\");
    if (p == std::string::npos) return {};
    if (p == 0) return ruta.substr(0, 1); // the root keeps its separator
    return ruta.substr(0, p);
}

std::vector<std::string> EntradasHistoria()
{
    std::vector<std::string> r;
    for (int i = 4; i >= 0; --i)
        if (Historia[i][0] != '\0') r.push_back(Slot(i));
    return r;
}

} // namespace entorno
