#pragma once
// TFormListasd, one of the eight session lists of the solution window, and
// TFormListasE, one of its two teacher tables. Both read the list's table
// through a cursor of their own in the order the window gave it, and switch
// the table's linked controls off while they exist.
#include "printing/ListadosSolucion.h"
#include "printing/informe/Informe.h"
#include "printing/ui/Listas.h"

class TFormListasd
{
  public:
    // `tabla`: the data module's table of that list, filled by the window.
    TFormListasd(const impresion::ListaSolucionImpresa& lista, plat::Tabla& tabla,
                 const TOpcionesListado& opciones);
    ~TFormListasd(); // FormDestroy
    TFormListasd(const TFormListasd&) = delete;
    TFormListasd& operator=(const TFormListasd&) = delete;

    inf::Informe QR;
    int Tag = 1;

  private:
    plat::Tabla& tabla_;
};

class TFormListasE : public TFormListas
{
  public:
    // `vista`: the titles and widths the window's grid gives the fields;
    // `numDias` x `numHoras` the week in use.
    TFormListasE(impresion::InformeProf informe, plat::Tabla& tabla, const impresion::CamposListado& vista,
                 int numDias, int numHoras, const TOpcionesListado& opciones);
};
