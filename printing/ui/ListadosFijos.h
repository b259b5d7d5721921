#pragma once
// TFormEstructPr, the subject lists of teachers, groups and rooms, and
// TFormConexPrint, the connection list: reports of a fixed layout
// (printing/ListadosFijos.h) over cursors of their own on the work tables,
// so the data frame's grids never move while they print. Report objects,
// not windows: the print command builds one after the paper dialog, hands
// its report QR to the runner and destroys it.
//
// Both keep the design font (Arial 8) and A4 portrait unless the paper
// dialog chose otherwise; their header prints the date and the time as two
// fields and the school's name, set when printing starts.
#include "printing/ListadosFijos.h"
#include "printing/informe/Informe.h"
#include "printing/ui/Listas.h"

#include <memory>
#include <string>

class TFormEstructPr
{
  public:
    // For every teacher, group or room (`lista` Prof, Grup or Aulas) of the
    // work tables in `baseDatos`, a block on a new page with its subject
    // entries. ErrorTabla when a table cannot be opened; std::invalid_argument
    // for another list.
    TFormEstructPr(impresion::ListaDatos lista, const std::string& baseDatos,
                   const TOpcionesListado& opciones);
    TFormEstructPr(const TFormEstructPr&) = delete;
    TFormEstructPr& operator=(const TFormEstructPr&) = delete;

    inf::Informe QR;
    int Tag = 1;

  private:
    inf::FuenteTabla* FuenteMaestra = nullptr;          // the teachers, groups or rooms, as stored
    inf::FuenteTabla* FuenteDetalle = nullptr;          // the subject entries of the current one
    std::unique_ptr<inf::FuenteDatos> FuenteNombreAsig; // the subject's name of the current entry
};

class TFormConexPrint
{
  public:
    // Every row of the connection table in `baseDatos`: a heading per kind
    // the number is used as (printing/ListadosFijos.h, BloquesConexion) with
    // the subject entries that carry it that way. The kind comes from the
    // model's connections.
    TFormConexPrint(const std::string& baseDatos, const TOpcionesListado& opciones);
    TFormConexPrint(const TFormConexPrint&) = delete;
    TFormConexPrint& operator=(const TFormConexPrint&) = delete;

    inf::Informe QR;
    int Tag = 1;

  private:
    bool QRBand1BeforePrint(inf::Banda& b);

    class FuenteConexiones;
    FuenteConexiones* FuenteMaestra = nullptr;
    inf::FuenteTabla* FuenteDetalle = nullptr;
    size_t TituloConexion = 0; // the heading on the connection's band
};
