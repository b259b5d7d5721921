/*
 * Supplies the headings, counts and cell texts of two reports copied from the data frame.
 * FilasCuadroPGA asks its reader for the two kinds and their lists once, in the constructor, and
 * answers counts and headings from those copies. Celda goes back to the reader at each call for an
 * entry number, then takes the text from the model's lines. Abbreviations come from the global
 * model arrays, whose presence and range are checked before indexing. UltimaFilaConTexto works on
 * a grid reader alone and needs no model.
 */
#include "printing/Cuadros.h"

#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"

#include <algorithm>
#include <cstring>

using namespace modelo;

namespace impresion {

namespace {

// A field may fill its whole array with no terminating null, so the length is bounded by N.
template <size_t N> std::string Texto(const char (&campo)[N])
{
    return std::string(campo, strnlen(campo, N));
}

} // namespace

// Two kinds rule out at most two of the three letters, so the loop finds one: 'P' and 'A' give
// 'G'.
char TerceroPGA(char filas, char columnas)
{
    for (char t : {'P', 'G', 'A'})
        if (t != filas && t != columnas) return t;
    return 'A';
}

std::string TituloCuadroPGA(char filas, char columnas)
{
    struct Titulo
    {
        char filas, columnas;
        const char* clave;
        const char* defecto;
    };
    static const Titulo titulos[] = {
        {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
        {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
        {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
        {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
        {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
        {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
    };
    for (const Titulo& t : titulos)
        if (t.filas == filas && t.columnas == columnas) return TraduceTexto(t.clave, t.defecto);
    return {};
}

std::string AbrevPGA(char tipo, int numero)
{
    if (numero < 0) return {};
    if (tipo == 'A')
        return Escuela().NomAsig && numero < MaxNomAsig ? Texto(Escuela().NomAsig[numero].ABREV)
                                                        : std::string();
    if (tipo == 'P')
        return Escuela().Profes && numero < MaxProfes ? Texto(Escuela().Profes[numero].ABREV) : std::string();
    if (tipo == 'G')
        return Escuela().Grupos && numero < MaxGrupos ? Texto(Escuela().Grupos[numero].ABREV) : std::string();
    return {};
}

FilasCuadroPGA::FilasCuadroPGA(std::unique_ptr<LectorCuadroPGA> lector) : lector_(std::move(lector))
{
    if (!lector_) return;
    // The kinds must be read before the lists, which are requested by kind.
    filas_ = lector_->FilasPGA();
    columnas_ = lector_->ColumnasPGA();
    listaFilas_ = lector_->ListaPGA(filas_);
    listaColumnas_ = lector_->ListaPGA(columnas_);
    // Cutting the list here also bounds NumColumnas, and with it the index checks of TituloColumna
    // and Celda.
    if (listaColumnas_.size() > static_cast<size_t>(MaxColumnasCuadro))
        listaColumnas_.resize(static_cast<size_t>(MaxColumnasCuadro));
}

std::string FilasCuadroPGA::TituloColumna(int i) const
{
    if (i < 0 || i >= NumColumnas()) return {};
    return AbrevPGA(columnas_, listaColumnas_[static_cast<size_t>(i)]);
}

std::string FilasCuadroPGA::TituloFila(int r) const
{
    if (r < 0 || r >= NumFilas()) return {};
    return AbrevPGA(filas_, listaFilas_[static_cast<size_t>(r)]);
}

std::string FilasCuadroPGA::Celda(int r, int i) const
{
    // Whatever the data frame keeps, only crossings of the two lists are asked.
    if (!lector_ || r < 0 || i < 0 || r >= NumFilas() || i >= NumColumnas()) return {};
    // The reader counts from 1, so row 0, column 2 here is asked as (1, 3).
    const int linea = lector_->LeeCeldaPGA(r + 1, i + 1);
    if (!Escuela().LineasAsig || linea < 0 || linea >= MaxLineasAsig) return {};
    const TLineaAsig& l = Escuela().LineasAsig[linea];
    switch (TerceroPGA(filas_, columnas_)) {
    case 'P':
        return Texto(l.PROF);
    case 'G':
        return Texto(l.GRUP);
    default:
        return Texto(l.ASIG);
    }
}

int UltimaFilaConTexto(const LectorRejilla& rejilla)
{
    int ultima = -1;
    if (rejilla.NumColumnas() < 1) return ultima;
    // The scan does not stop at a blank row: with text in rows 0 and 3 of five, the result is 3.
    for (int f = 0; f < rejilla.NumFilas(); ++f)
        if (!rejilla.Texto(f, 0).empty()) ultima = f;
    return ultima;
}

} // namespace impresion
