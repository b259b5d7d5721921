#pragma once
// The error of the table layer, apart from the layer itself: what finds a
// table's file in its folder (Archivos.h) fails with it too, and the layer
// reaches that finding, not the other way round.
#include "platform/ErrorSistema.h"

#include <string>

namespace plat {

// Errors of the table layer: files that cannot be read or written, malformed
// files, unknown fields, operations in the wrong state, a folder a table
// cannot be looked for in. The message is Spanish, Windows-1252, ready for a
// message box.
class ErrorTabla : public ErrorPrograma
{
  public:
    using ErrorPrograma::ErrorPrograma;
    // The error of the table shown as `nombre`: "Tabla NAME: " + `que`.
    static ErrorTabla DeTabla(const std::string& nombre, const std::string& que);
    // The table the message names first ("" when it names none that way),
    // and what it says of it: a caller that names the table in words of its
    // own retells the reason alone, without reading it out of the message.
    const std::string& Tabla() const { return tabla_; }
    std::string Causa() const { return tabla_.empty() ? std::string(what()) : causa_; }

  protected:
    ErrorTabla(const std::string& nombre, const std::string& que, int);

  private:
    std::string tabla_, causa_;
};

// A message about the table shown as `nombre`: "Tabla NAME: " + `que`.
std::string TextoDeTabla(const std::string& nombre, const std::string& que);

// Why a table was given up on after the bounded wait for its lock
// (EsperaMaximaCerrojo), for a message after its name.
std::string TextoCerrojoOcupado();

// A table another program keeps, given up on after the bounded wait: one
// situation wherever it is met, told under one title (TituloDeError), so
// that whoever tells it apart does so by this type, never by its words.
class ErrorTablaRetenida : public ErrorTabla
{
  public:
    // The refusal of the table shown as `nombre` ("Tabla NAME: " +
    // TextoCerrojoOcupado()): the one place it is written.
    static ErrorTablaRetenida De(const std::string& nombre);
    // The same refusal in a caller's words (what it was doing when it met
    // the table), still a held table.
    static ErrorTablaRetenida Dicha(const std::string& texto);

  private:
    explicit ErrorTablaRetenida(const std::string& texto) : ErrorTabla(texto) {}
    ErrorTablaRetenida(const std::string& nombre, const std::string& que) : ErrorTabla(nombre, que, 0) {}
};

// Throws `e` told as `texto`, a table's error: a held table stays one
// whatever words a caller puts round it.
[[noreturn]] void LanzaComo(const std::exception& e, const std::string& texto);

} // namespace plat
