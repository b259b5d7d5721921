#pragma once
// What the exchange's import, export and journal share (Intercambio.h is
// what the program sees): an exchange table read whole, what stands at a
// table's or folder's name, a folder's tables opened for one operation, and
// the one way a step's failure becomes its message. Only the exchange's own
// units (shell/*Intercambio.cpp) include it.
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace entorno {

namespace intercambio {

namespace fs = std::filesystem;

// Thrown while an import is read: the message names what is wrong.
struct Fallo
{
    std::string mensaje;
};

// A reason that ends a message: with one full stop, whether or not its own
// text (a whole sentence of the platform's) brought it.
inline std::string ConPunto(const std::string& causa)
{
    return causa.ends_with('.') ? causa : causa + ".";
}

// An exchange table loaded whole, its rows (the deleted ones left out) read
// as texts the way the table engine returns them.
class Fuente
{
  public:
    // `requeridos` must exist in the table.
    Fuente(const fs::path& archivo, std::string nombre, const std::vector<std::string>& requeridos)
        : nombre_(std::move(nombre))
    {
        try {
            // Another program's table: read as it stands, never written.
            dbf_.Abre(archivo, plat::Apertura::Ajena);
        } catch (const plat::ErrorTabla& e) {
            throw Fallo{std::string("No se puede leer la tabla ") + nombre_ + " (" +
                        plat::RutaMostrable(archivo) + "): " + e.what()};
        }
        for (const std::string& c : requeridos)
            if (dbf_.IndiceCampo(c) < 0)
                throw Fallo{std::string("A la tabla ") + nombre_ + " (" + plat::RutaMostrable(archivo) +
                            ") le falta el campo " + c + "."};
        for (uint32_t i = 0; i < dbf_.NumRegistros(); ++i)
            if (!dbf_.Borrado(i)) filas_.push_back(i);
    }

    size_t Filas() const { return filas_.size(); }
    unsigned Registro(size_t fila) const { return filas_[fila]; }
    bool Tiene(const std::string& campo) const { return dbf_.IndiceCampo(campo) >= 0; }

    std::string Texto(size_t fila, const std::string& campo) const
    {
        const int i = dbf_.IndiceCampo(campo);
        if (i < 0) return {};
        return plat::TextoDeCampo(dbf_.Campos()[i], dbf_.BytesCampo(filas_[fila], i));
    }
    bool Logico(size_t fila, const std::string& campo) const
    {
        const std::string t = Texto(fila, campo);
        return t == "T" || t == "t" || t == "Y" || t == "y";
    }
    // A number field: blank reads as 0; anything else that is no number, or
    // lies outside `minimo`..`maximo`, stops the import naming the table, the
    // row (from 1), the field and the value.
    double Numero(size_t fila, const std::string& campo, double minimo, double maximo) const
    {
        const int i = dbf_.IndiceCampo(campo);
        const std::string_view bytes = dbf_.BytesCampo(filas_[fila], i);
        if (bytes.find_first_not_of(' ') == std::string_view::npos) return 0;
        double v = 0;
        const std::string t(bytes);
        const std::string donde = std::string("La tabla ") + nombre_ + ", fila " + std::to_string(fila + 1) +
                                  ", campo " + campo + ": '";
        if (!plat::LeeNumero(t, v) || !std::isfinite(v))
            throw Fallo{donde + plat::Recorta(t) + "' no es un n\xFAmero."};
        if (v < minimo || v > maximo)
            throw Fallo{donde + plat::Recorta(t) + "' est\xE1 fuera de rango (de " +
                        plat::FormateaNumero(minimo) + " a " + plat::FormateaNumero(maximo) + ")."};
        return v;
    }
    // A whole number (the nearest one) within `minimo`..`maximo`.
    int Entero(size_t fila, const std::string& campo, int minimo, int maximo) const
    {
        return static_cast<int>(std::lround(Numero(fila, campo, minimo, maximo)));
    }

  private:
    std::string nombre_;
    plat::ArchivoDbf dbf_;
    std::vector<uint32_t> filas_;
};

// Whether the file `p` of the table `nombre` is there: false when nothing
// stands at its name; Fallo, naming it, when something else does.
bool HayTabla(const fs::path& p, const std::string& nombre);
// What stands at `carpeta` in place of a folder: "" when a folder does or
// nothing does.
std::string NoEsCarpeta(const fs::path& carpeta);
// "No existe la carpeta <clase> ...", or what stands at its name instead.
std::string SinCarpeta(const std::string& clase, const fs::path& carpeta, const std::string& donde = "");
// The exchange table `nombre` in `carpeta`, letter case ignored; empty when
// there is none.
fs::path Buscar(const fs::path& carpeta, const std::string& nombre);
std::optional<long> EnteroDeTexto(const std::string& t);

// A database of its own naming a folder, for the time one operation runs,
// whose tables open as `apertura` says: the program folder's work tables
// under their lock, the temporaries this unit writes as its own files.
class Carpeta
{
  public:
    Carpeta(const fs::path& dir, plat::Apertura apertura);
    fs::path Ruta(const std::string& nombre) const { return plat::RutaTabla(db_.Nombre(), nombre); }
    std::unique_ptr<plat::Tabla> Tabla(const std::string& nombre) const;

  private:
    plat::BaseDatos db_;
    plat::Apertura apertura_;
};

// Runs `paso`; a failure (the exchange's own or the table layer's) ends in
// false with its message in `error`.
template <class F> bool SinFallo(std::string* error, F&& paso)
{
    try {
        paso();
        return true;
    } catch (const Fallo& f) {
        if (error) *error = f.mensaje;
    } catch (const std::exception& e) {
        if (error) *error = plat::TextoExcepcion(e);
    }
    return false;
}

} // namespace intercambio

} // namespace entorno
