/*
 * Creates a school's editor state on first use, and searches the school in use for a free text to
 * reuse or one at a given place.
 */
#include "model/ServiciosSolucion.h"

#include "model/Escuela.h"
#include "model/Estado.h"

#include <cstring>

namespace modelo {

TEstadoEditor::TEstadoEditor()
{
    // Empty is -1 because 0 can be a real index.
    for (TEntradaPermutacion& e : ListaPermutacion)
        e = {-1, -1};
    for (int& f : FilasVista)
        f = -1;
}

namespace {
void BorraEstado(TEstadoEditor* e)
{
    delete e;
}
} // namespace

TEstadoEditor& EstadoEditor(TEscuela& esc)
{
    if (!esc.Editor) esc.Editor = {new TEstadoEditor, BorradoDeQuienLoHizo<TEstadoEditor>{BorraEstado}};
    return *esc.Editor;
}

int NuevoTextoLibre()
{
    if (!Escuela().TextosLibres) return -1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TTextoLibre& t = Escuela().TextosLibres[i];
        bool vacio = true;
        for (const auto& linea : t.Lineas)
            if (linea[0] != 0) vacio = false;
        if (t.Posicion == -1 || vacio) {
            VaciaTextoLibre(t);
            return i;
        }
    }
    return -1;
}

int BuscaTextoLibre(int dia, int celda, const TEntidad* entidades, int indice)
{
    if (!Escuela().TextosLibres || !entidades) return -1;
    // Positions count cells across the days: with 10 cells a day, day 2 and cell 3 give 23.
    const int pos = dia * CeldasDia(Escuela()) + celda;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        const TTextoLibre& t = Escuela().TextosLibres[i];
        if (t.Posicion == -1 || t.Posicion != pos) continue;
        // The table is recognised by its address, so `entidades` must be the school's own array
        // pointer; another pointer gives VACIO and matches nothing.
        const int id = entidades == Escuela().Profes   ? t.IdProf
                       : entidades == Escuela().Grupos ? t.IdGrupo
                       : entidades == Escuela().Aulas  ? t.IdAula
                                                       : VACIO;
        if (id != VACIO && id == indice) return i;
    }
    return -1;
}

} // namespace modelo
