/*
 * Takes the place of the installed data services while the object lives, and puts back the ones it
 * found when it ends. Calls that report something leave their arguments or a count in public
 * fields for the test to read. Calls that ask something answer from fields the test fills
 * beforehand.
 */
#pragma once
// A fake of the data-entry services for tests: records the error rows, the
// status texts and the calls, and lets a test make the checks find errors.
#include "model/ServiciosDatos.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

using modelo::InstalaServiciosDatos;
using modelo::ServiciosDatos;

struct FilaError
{
    std::string texto, tabla;
    int linea, item;
};

class DatosFalsos : public ServiciosDatos
{
  public:
    // The services found here go back in the destructor, so nested fakes must end in the reverse
    // order of their creation.
    DatosFalsos() { anterior_ = InstalaServiciosDatos(this); }
    ~DatosFalsos() override { InstalaServiciosDatos(anterior_); }
    DatosFalsos(const DatosFalsos&) = delete;
    DatosFalsos& operator=(const DatosFalsos&) = delete;

    void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item) override
    {
        filas.push_back({texto, tabla, linea, item});
    }
    void VaciarErrores() override
    {
        // The rows kept are those added since the last clearing; the count shows a clearing even
        // when there was nothing to clear.
        filas.clear();
        ++vaciados;
    }
    void CompruebaNomAsig() override
    {
        if (alComprobarNomAsig) alComprobarNomAsig();
    }
    void CompruebaAsig() override
    {
        if (alComprobarAsig) alComprobarAsig();
    }
    void PonComprobando(int v) override { comprobando = v; }
    void ActivaVistasAsig(bool a) override { vistasActivas = a; }
    bool RenumeraTablaAsig(std::vector<int>& ids) override
    {
        // Closed is the default: `ids` then stays as the caller passed it and nothing is counted.
        if (!tablaAbierta) return false;
        ids = ordenTabla;
        ++renumeraciones;
        return true;
    }
    void TextoEstado(const std::string& t) override
    {
        estado = t;
        textos.push_back(t);
    }
    void CursorEspera(bool e) override { espera = e; }
    int FilaEntidad(modelo::TablaEntidades tabla, int slot) override
    {
        // Looked up with find, so asking for an absent row does not add it to the map.
        auto it = filasEntidad.find({tabla, slot});
        return it == filasEntidad.end() ? -1 : it->second;
    }
    void MensajeMemoria(const std::string& donde) override { memoria.push_back(donde); }

    std::vector<FilaError> filas;
    // The error table's row (0-based) of a group, teacher or room; -1 when absent.
    std::map<std::pair<modelo::TablaEntidades, int>, int> filasEntidad;
    std::vector<std::string> textos, memoria;
    std::string estado;
    std::function<void()> alComprobarNomAsig, alComprobarAsig;
    bool tablaAbierta = false;
    std::vector<int> ordenTabla;
    int comprobando = 0, renumeraciones = 0, vaciados = 0;
    bool vistasActivas = true, espera = false;

  private:
    ServiciosDatos* anterior_ = nullptr;
};

} // namespace tvtest
