// The curriculum templates: tables built from the input, or a stock template
// text, opened the way the templates window opens them and walked, filtered
// by each level and course, renumbered and ordered by each column. Anything
// the tables hold must be shown or refused with an ErrorTabla; nothing else
// may go wrong.
//
// Input: byte 0 even: the rest is a stock template text (written with
// EscribePlantillaDeTexto); odd: two lengths (two bytes each, little-endian)
// of NomAsgpl.dbf and NivCurPl.dbf, those files, and AsigCurPl.dbf as the rest.
#include "dataentry/Plantillas.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "fuzz/Carpeta.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

template <class F> void Intenta(F&& f)
{
    try {
        f();
    } catch (const plat::ErrorTabla&) {
    }
}

void Recorre(plat::Tabla& t)
{
    int n = 0;
    for (t.Primero(); !t.Eof() && n < 64; t.Siguiente(), ++n)
        for (int i = 0; i < t.NumCampos(); ++i)
            Intenta([&] { (void)t.Campos(i).ComoTexto(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!CreaModelo()) std::abort();
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje&) { return plat::Respuesta::No; });
    RegistraIndicesPlantillas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const fs::path prog = fuzz::Carpeta() / "programa";
    std::error_code ec;
    fs::remove_all(prog, ec);
    fs::create_directories(prog);
    std::string nombre = "general";
    if (data[0] % 2 == 0) {
        const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);
        std::string error;
        if (!EscribePlantillaDeTexto(prog, nombre, texto, &error)) return 0;
    } else {
        if (size < 5) return 0;
        std::string error;
        if (!CreaSemillaPlantillas(prog, &error)) std::abort();
        const fs::path dir = CarpetaPlantillas(prog) / nombre;
        fs::create_directories(dir);
        size_t pos = 5;
        const size_t largos[2] = {static_cast<size_t>(data[1] | (data[2] << 8)),
                                  static_cast<size_t>(data[3] | (data[4] << 8))};
        const char* archivos[3] = {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.dbf"};
        for (int i = 0; i < 3; ++i) {
            const size_t n = i < 2 ? std::min(largos[i], size - pos) : size - pos;
            fuzz::EscribeCrudo(dir / archivos[i], data + pos, n);
            pos += n;
        }
    }
    {
        TDataMod m(prog);
        InstalaReglasModulo(m);
        bool abierta = false;
        Intenta([&] {
            AbrePlantilla(m, prog, nombre);
            abierta = true;
        });
        if (abierta) {
            for (plat::Tabla* t :
                 {&m.TablaNomAsgPl, &m.TablaNomAsgPlList, &m.TablaNivCurPl, &m.TablaAsigCurPl})
                Intenta([&] { Recorre(*t); });
            int n = 0;
            Intenta([&] {
                for (m.TablaNivCurPl.Primero(); !m.TablaNivCurPl.Eof() && n < 16;
                     m.TablaNivCurPl.Siguiente(), ++n) {
                    FiltraCursoPlantilla(m);
                    Recorre(m.TablaAsigCurPl);
                }
            });
            for (plat::Tabla* t : {&m.TablaNomAsgPl, &m.TablaNivCurPl, &m.TablaAsigCurPl}) {
                Intenta([&] { RenumeraPlantilla(m, *t); });
                for (int i = 0; i < t->NumCampos() && i < 8; ++i) {
                    const std::string campo = t->Campos(i).Nombre();
                    Intenta([&] { (void)OrdenaPlantilla(m, *t, campo); });
                    Intenta([&] { Recorre(*t); });
                }
            }
        }
        Intenta([&] { CierraPlantilla(m); });
    }
    return 0;
}
