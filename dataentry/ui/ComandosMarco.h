#pragma once
// The data frame's row commands (cut, copy, paste, delete, suppress,
// recover) on the grid with the focus, owned by the frame. The work on the
// tables and the model is in dataentry/ComandosLineas; here the grid, its
// selection and which commands stay enabled afterwards.
#include <functional>
#include <memory>

class LadoComandosMarco;
class PanelesMarco;
class TablaCruzada;
namespace entrada {
class TDataMod;
}
namespace plat {
class Tabla;
}

class ComandosMarco
{
  public:
    // The commands reach their frame only as `marco`; the preference and
    // connection panels they refresh are the frame's `paneles`.
    ComandosMarco(entrada::TDataMod& modulo, LadoComandosMarco& marco, PanelesMarco& paneles);
    ~ComandosMarco();
    ComandosMarco(const ComandosMarco&) = delete;
    ComandosMarco& operator=(const ComandosMarco&) = delete;

    void CortaLineas();
    void CopiaLineas();
    void PegaLineas();
    void BorraLineas();
    void SuprimeLinea();
    void RecuperaLinea();

  private:
    // Cut, copy, paste and delete: what differs between them.
    struct ComandoFilas
    {
        void (TablaCruzada::*celda)(); // the same command on the cross table's current cell
        bool exigeFilas;               // an empty table disables editing instead
        std::function<void(plat::Tabla&)> filas;
        int pegar, cortarCopiar, recuperar; // as FinComandoLineas takes them
    };
    // Their one flow; true when the command acted on the grid's rows.
    bool Ejecuta(const ComandoFilas& c);
    // The commands' common end: the grid shows the table again and the
    // commands are enabled (1), disabled (0) or left (-1) as the command says.
    void FinComandoLineas(int pegar, int cortarCopiar, int recuperar);
    bool EnTablaCruzada() const;

    entrada::TDataMod& m_;
    LadoComandosMarco& marco_;
    PanelesMarco& paneles_;
    // The scratch table of the row commands (Deposito.dbf), made on first use.
    std::unique_ptr<plat::Tabla> tablaDeposito_;
};
