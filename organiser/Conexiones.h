#pragma once
// Connection labels over the organisation's memory: which divisions are
// taught at the same time, the flood fill of linked cells, the rules a new
// label must keep, and the final numbering into the type records.
#include "organiser/Etiquetas.h"
#include "organiser/MemoriaFija.h"
#include "organiser/Nodo.h"

#include <cstdint>
#include <span>

namespace organizador {

class ConexionesOrganizador : public MemoriaOrganizador
{
  public:
    // Marks (in Marca) the cells linked to (s, d, g) that hold label l in
    // ConexionPrevia; true when it marked any.
    bool PropagaConexion(int s, int d, int g, uint8_t l, uint8_t marca);
    bool ConexionUsadaEnBloque(const TNodoArbol& nodo, std::span<const int> divElegidas,
                               std::span<const int> conElegidas, int s, int l) const;
    // 1 accepted, -1 refused by a rule, -2 refused because the label is taken.
    int AsignaConexion(const TNodoArbol& nodo, std::span<const int> divElegidas,
                       std::span<const int> conElegidas, int s, int d, int g, int l);
    int HayConflictoConexion(int s, int d, int s2, int g, int m) const;
    void RehaceConexiones();
    // Final numbering of labels and divisions into the type records; false
    // when the course needs more labels than an alphabet can write.
    bool NumeraConexiones();
    // Clears every mark of every subject at once.
    void LimpiaMarcas();
    uint8_t LeeMarca(int s, int d, int g) const;
    void PonMarca(int s, int d, int g, uint8_t valor);
    // The first label of row d of s in ConexionPrevia; 255 when none.
    uint8_t PrimeraConexion(int s, int d) const;

  private:
    uint32_t epoca_ = 1;
};

} // namespace organizador
