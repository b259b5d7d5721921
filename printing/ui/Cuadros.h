#pragma once
// TFormListasc, the cross table of the data frame's "Pr/Gr/As" page, and
// TFormListasb, its preference summary: reports not bound to a table that
// ask for their rows one by one while they print, from the readers of
// printing/Cuadros.h. Both use the list frame (interface font, captions at
// the bottom of the header). The cross table's columns past the page are cut
// with a mark; the summary, a table of the week's days, is shrunk to the
// sheet instead. The file exports keep every column.
#include "printing/Cuadros.h"
#include "printing/informe/Informe.h"
#include "printing/ui/Listas.h"

#include <memory>

namespace entrada {
class CuadroPGA;
}
class QTableWidget;

class TFormListasc
{
  public:
    TFormListasc(std::unique_ptr<impresion::LectorCuadroPGA> lector, const TOpcionesListado& opciones);
    TFormListasc(const TFormListasc&) = delete;
    TFormListasc& operator=(const TFormListasc&) = delete;

    inf::Informe QR;
    int Tag = 1;
    const impresion::ColocacionColumnas& Columnas() const { return columnas_; }

  private:
    impresion::FilasCuadroPGA filas_;
    int fila_ = -1; // the row being printed
    impresion::ColocacionColumnas columnas_;
};

class TFormListasb
{
  public:
    TFormListasb(std::unique_ptr<impresion::LectorRejilla> rejilla, const TOpcionesListado& opciones);
    TFormListasb(const TFormListasb&) = delete;
    TFormListasb& operator=(const TFormListasb&) = delete;

    inf::Informe QR;
    int Tag = 1;

  private:
    std::unique_ptr<impresion::LectorRejilla> rejilla_;
    int ultima_ = -1;
    int fila_ = 0; // the row being printed
};

// The readers over the data frame's own objects: its cross table and its
// summary grid (texts as shown, hidden columns 0 wide). The grid is watched:
// once it is gone it reads as empty.
std::unique_ptr<impresion::LectorCuadroPGA> LectorDeCuadro(const entrada::CuadroPGA& cuadro);
std::unique_ptr<impresion::LectorRejilla> LectorDeRejilla(const QTableWidget& rejilla);
