// Opens and saves a data file holding the model at full capacity, and prints
// the figures (milliseconds, file size). Run from a Release build:
//   archivo-bench [repetitions]
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "shell/ArchivoDatos.h"
#include "shell/LecturaDatos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace entorno;
using namespace modelo;

namespace {

// Fills the model that CreaModelo has made, so that call comes first. Names and entities are
// written before the subject lines, which copy their abbreviations.
void Llena()
{
    Escuela().NumDias = 5;
    Escuela().NumHoras = 8;
    for (int i = 0; i < MaxNomAsig; ++i) {
        Escuela().NomAsig[i].Id = i;
        std::snprintf(Escuela().NomAsig[i].ABREV, sizeof Escuela().NomAsig[i].ABREV, "%04d", i);
        std::snprintf(Escuela().NomAsig[i].NOMBRE, sizeof Escuela().NomAsig[i].NOMBRE, "Asignatura %d", i);
    }
    Escuela().NumNomAsig = MaxNomAsig;
    // One bound serves the three arrays, so the counts set below match what is filled only while
    // MaxGrupos, MaxProfes and MaxAulas are equal.
    for (TEntidad* arr : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
        for (int i = 0; i < MaxGrupos; ++i) {
            arr[i].Id = i;
            arr[i].N = i + 1;
            std::snprintf(arr[i].ABREV, sizeof arr[i].ABREV, "E%03d", i);
        }
    Escuela().NumGrupos = MaxGrupos;
    Escuela().NumProfes = MaxProfes;
    Escuela().NumAulas = MaxAulas;
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.ID = i;
        // The indices wrap with the remainder, so each line points at an entry filled above
        // however many lines there are.
        l.IdNomAsig = i % MaxNomAsig;
        l.IdGrupo = i % MaxGrupos;
        l.IdProf = i % MaxProfes;
        l.IdAula = i % MaxAulas;
        std::strcpy(l.ASIG, Escuela().NomAsig[l.IdNomAsig].ABREV);
        std::strcpy(l.AULA, Escuela().Aulas[l.IdAula].ABREV);
        std::strcpy(l.NHORAS, "2");
        std::strcpy(l.SESI, "1 1");
        l.NCON = i < 1998 ? static_cast<int16_t>(1 + i / 2) : static_cast<int16_t>(VACIO);
    }
    Escuela().NumLineasAsig = MaxLineasAsig;
    for (int i = 0; i < MaxAsigProf; ++i)
        Escuela().AsigProf[i].ID = i;
    Escuela().NumAsigProf = MaxAsigProf;
    const int W = Escuela().NumDias * Escuela().NumHoras;
    // Connections count from 1, matching the numbers given to the lines above.
    for (int j = 1; j <= 999; ++j) {
        TConexion& c = Escuela().Conexiones[j];
        c.Filas = 2;
        c.Columnas = W;
        c.Celdas = new TCeldaConexion[static_cast<size_t>(3 * W + 1)];
        for (int k = 0; k < 3 * W + 1; ++k)
            IniciaCeldaConexion(&c.Celdas[k]);
        c.Celdas[0].Linea = c.Celdas[W + 1].Linea = 2 * (j - 1);
    }
    Escuela().UltimaSesion = MaxSesiones - 1;
    for (int k = 0; k <= Escuela().UltimaSesion; ++k) {
        TSesion& s = Escuela().Sesiones[k];
        s.Linea = k % MaxLineasAsig;
        s.IdGrupo = k % MaxGrupos;
        s.IdProf = k % MaxProfes;
        s.IdAula = k % MaxAulas;
        // Each session is its own successor, a chain of one.
        s.Siguiente = k;
        // The position moves on once every group has had a session, and wraps after 5 * 8 * 2 =
        // 80, so it stays within 0 to 79.
        s.Posicion = (k / MaxGrupos) % (Escuela().NumDias * Escuela().NumHoras * 2);
        s.Duracion = 2;
    }
    for (int i = 0; i < MaxTextosLibres; ++i) {
        Escuela().TextosLibres[i].Posicion =
            static_cast<int16_t>(i % (Escuela().NumDias * Escuela().NumHoras * 2));
        std::strcpy(Escuela().TextosLibres[i].Lineas[0], "Texto");
    }
    for (int i = 0; i < MaxGrupos + MaxProfes + MaxAulas; ++i) {
        Escuela().ComentariosEntidades[i].Tipo = 'G';
        Escuela().ComentariosEntidades[i].IdEntidad = i % MaxGrupos;
    }
    Escuela().HayDatos = Escuela().HaySolucion = 1;
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; raising it to 1 keeps the time lists from being
    // empty when front() and the median are read.
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!CreaModelo()) return 1;
    Llena();
    // Messages go to stderr and are answered at once, so none waits for a user during a timed
    // step.
    plat::InstalaManejadorMensajes([](const plat::CajaMensaje& c) {
        std::fprintf(stderr, "%s\n", c.texto.c_str());
        return plat::Respuesta::Aceptar;
    });
    const auto dir = std::filesystem::temp_directory_path() / "archivo-bench";
    std::filesystem::create_directories(dir);
    const std::string ruta = (dir / "LLENO.DAT").string();
    std::vector<double> salvar, abrir;
    for (int r = 0; r < reps; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        // Saving comes first in each round because the read opens the file just written. A failure
        // of either ends the run with code 1, before any figures.
        if (!SalvarArchivoDatos(ruta, TipoEscritura::Respaldo)) return 1;
        auto t1 = std::chrono::steady_clock::now();
        if (!LeerArchivoDatos(ruta)) return 1;
        auto t2 = std::chrono::steady_clock::now();
        salvar.push_back(Ms(t1 - t0));
        abrir.push_back(Ms(t2 - t1));
    }
    // Sorting puts the minimum in front and the median at size / 2: the third of five times, or
    // the upper middle one of an even count.
    std::sort(salvar.begin(), salvar.end());
    std::sort(abrir.begin(), abrir.end());
    // The size is read before the folder is removed, in megabytes of a million bytes.
    std::printf("data file at full capacity: %.1f MB\n", std::filesystem::file_size(ruta) / 1e6);
    std::printf("save: median %.1f ms (min %.1f)\n", salvar[salvar.size() / 2], salvar.front());
    std::printf("open: median %.1f ms (min %.1f)\n", abrir[abrir.size() / 2], abrir.front());
    std::filesystem::remove_all(dir);
    LiberaModelo();
    return 0;
}
