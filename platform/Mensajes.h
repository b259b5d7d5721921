#pragma once
// The system's modal message boxes. Engine code asks through MuestraMensaje;
// the windows layer installs a real box, tests install a Contestador that
// records every box and answers from a script, so nothing ever blocks.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Simple: a plain box without an icon.
enum class TipoMensaje { Informacion, Advertencia, Error, Confirmacion, Simple };

// Which buttons a box offers.
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar };

enum class Respuesta { Aceptar, Cancelar, Si, No };

struct CajaMensaje
{
    TipoMensaje tipo = TipoMensaje::Informacion;
    Botones botones = Botones::Aceptar;
    std::string titulo; // Windows-1252
    std::string texto;  // Windows-1252
};

using ManejadorMensajes = std::function<Respuesta(const CajaMensaje&)>;

// Installs the handler; returns the previous one. An empty handler restores
// the default, which prints the box to stderr and answers with its first button.
ManejadorMensajes InstalaManejadorMensajes(ManejadorMensajes m);

Respuesta MuestraMensaje(TipoMensaje tipo, const std::string& titulo, const std::string& texto,
                         Botones botones = Botones::Aceptar);

// Scripted answers for tests: installs itself for its lifetime, records every
// box, and answers with the queued answers in order (then with `porDefecto`).
class Contestador
{
  public:
    explicit Contestador(Respuesta porDefecto = Respuesta::Aceptar);
    ~Contestador();
    Contestador(const Contestador&) = delete;
    Contestador& operator=(const Contestador&) = delete;

    void Encola(Respuesta r) { guion_.push_back(r); }
    const std::vector<CajaMensaje>& Cajas() const { return cajas_; }
    void Limpia() { cajas_.clear(); }

  private:
    Respuesta porDefecto_;
    std::deque<Respuesta> guion_;
    std::vector<CajaMensaje> cajas_;
    ManejadorMensajes anterior_;
};

} // namespace plat
