#pragma once
// A solution editor's selection for the engine's tests, installed as the
// engine's while it lives (the windows' own is above the engine).
#include "model/SeleccionEdicion.h"

namespace tvtest {

class SeleccionPrueba final : public modelo::InterfazSeleccion
{
  public:
    modelo::EstadoSeleccion estado;

    SeleccionPrueba() : anterior_(modelo::InstalaInterfazSeleccion(this)) {}
    ~SeleccionPrueba() override { modelo::InstalaInterfazSeleccion(anterior_); }
    SeleccionPrueba(const SeleccionPrueba&) = delete;
    SeleccionPrueba& operator=(const SeleccionPrueba&) = delete;

    modelo::EstadoSeleccion Lee() const override { return estado; }
    void Fija(const modelo::EstadoSeleccion& e) override { estado = e; }

  private:
    modelo::InterfazSeleccion* anterior_;
};

} // namespace tvtest
