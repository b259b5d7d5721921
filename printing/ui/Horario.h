#pragma once
// The printed timetables: TFormHorario, one timetable per teacher, group or
// room, drawn like the single views; TFormHorarios, a whole view as one
// table, cut into slices of columns when the week does not fit the paper.
// Report objects, not windows: the drivers build one after the selection
// dialog, hand its report QR to the runner (inf::MuestraInforme) and free it.
//
// The layout creates every element once per report; each band only changes
// their texts, colours, sizes and print flags (printing/Horarios.h gives the
// contents). Neither loses a day or an hour at the paper's edge: each states
// the area it needs whole, and a sheet that gives less draws the page shrunk
// (inf::PaginaInforme::anchoNecesario).
#include "printing/Horarios.h"
#include "printing/Impresion.h"
#include "printing/informe/Informe.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The records of the entities of a kind in the model's order, with the
// fields the timetable heading prints (ABREV, NOMBRE, DEPART, TURNO, NIVEL,
// CURSO, GRUPO): the report's rows when no work table is there.
std::unique_ptr<inf::FuenteDatos> RegistrosDelModelo(modelo::TTipoEntidades tipo);

// The elements of one text line of a cell: its background, the labels of
// the layout's items (-1: item not used) and the line-wide label.
struct TElementosLinea
{
    size_t fondo = 0, libre = 0;
    std::array<long, modelo::NumItemsCelda> items{};
};

class TFormHorario
{
  public:
    // `vista` 1 teachers, 2 groups, 3 rooms; `registros` the table's rows in
    // the order they print (they must hold ABREV, and DEPART for teachers).
    TFormHorario(int vista, const impresion::TOpcionesHorario& opciones, std::string nombreCentro,
                 std::unique_ptr<inf::FuenteDatos> registros);
    TFormHorario(const TFormHorario&) = delete;
    TFormHorario& operator=(const TFormHorario&) = delete;

    // Lays the report out for a cell layout once; clamps its hours to the day.
    void PreparaInforme(modelo::TFormatoCelda& formato);

    inf::Informe QR;
    int ContadorHorarios = 0;

  private:
    bool DetailBandBeforePrint(inf::Banda& b);
    void RellenaComentarioYLista(inf::Banda& b, int entidad);

    int vista_;
    modelo::TTipoEntidades tipo_;
    impresion::TOpcionesHorario op_;
    std::string centro_;
    inf::FuenteDatos* registros_ = nullptr;
    inf::Banda* detalle_ = nullptr;
    modelo::TFormatoCelda* formato_ = nullptr;
    std::unique_ptr<impresion::TContenidoHorario> contenido_;
    int numFilas_ = 0, lineas_ = 0;
    impresion::TMedidasHorario medidas_;
    std::vector<size_t> marcos_;            // [day][row][half]
    std::vector<TElementosLinea> lineasEl_; // [day][row][line]
    size_t memo_ = 0;
    std::vector<std::array<size_t, 4>> lista_;
};

class TFormHorarios
{
  public:
    // `vista` 4 teachers, 5 groups, 6 rooms; `filas` the entities of the
    // view's rows in the order the solution window shows them.
    TFormHorarios(int vista, const impresion::TOpcionesHorario& opciones, std::string nombreCentro,
                  std::vector<int> filas);
    TFormHorarios(const TFormHorarios&) = delete;
    TFormHorarios& operator=(const TFormHorarios&) = delete;

    void PreparaInforme(modelo::TFormatoCelda& formato);

    inf::Informe QR;
    const impresion::TCortesVista& Cortes() const { return cortes_; }

    int Posicion = -1;
    int Pagina = 0;
    int ContadorHorarios = 0;

  private:
    bool QRNeedData();
    bool HeaderBandBeforePrint(inf::Banda& b);
    bool DetailBandBeforePrint(inf::Banda& b);

    int vista_;
    modelo::TTipoEntidades tipo_;
    impresion::TOpcionesHorario op_;
    std::string centro_;
    std::vector<int> filas_;
    modelo::TFormatoCelda* formato_ = nullptr;
    std::unique_ptr<impresion::TContenidoHorario> contenido_;
    impresion::TCortesVista cortes_;
    int lineas_ = 0;
    double altoFila_ = 0, anchoColumna_ = 0, anchoNombres_ = 0, altoTexto_ = 0, altoCabecera_ = 0;
    size_t nombre_ = 0;
    std::vector<size_t> dias_, horas_;      // header labels per column
    std::vector<size_t> marcos_;            // [column][half]
    std::vector<TElementosLinea> lineasEl_; // [column][line]
};

// The drivers of the print command: the selection dialog, the report, its
// preview; the view's colour flag is put back afterwards.
void ImprimeHorarioEntidad(const impresion::InstantaneaImpresion& s);
void ImprimeHorariosVista(const impresion::InstantaneaImpresion& s);
