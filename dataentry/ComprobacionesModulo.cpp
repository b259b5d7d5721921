/*
 * Runs the data checks on behalf of the data module. Each entry point leaves at once while events
 * are off, puts a guard around the run, renumbers the rows of its table and then calls the
 * matching check. The numbering comes last before the check because the findings take their row
 * numbers from it. With a null module the guard and the numbering do nothing and the check still
 * reads the model.
 */
#include "dataentry/ComprobacionesModulo.h"

#include "dataentry/Comprobaciones.h"
#include "dataentry/FilasError.h"
#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"

#include <strings.h>

using namespace modelo;

namespace entrada {

namespace {

// The module's checking mark and the error list's views for the length of a
// check, restored on every exit.
class Comprobando
{
  public:
    explicit Comprobando(TDataMod* m) : m_(m)
    {
        if (!m_) return;
        m_->Comprobando = 1;
        if (m_->TablaErrores.Activa()) m_->TablaErrores.DesactivaControles();
    }
    ~Comprobando()
    {
        if (!m_) return;
        // The table is asked again instead of trusting the constructor, so views are released only
        // when it is still open and still holding them.
        if (m_->TablaErrores.Activa() && m_->TablaErrores.ControlesDesactivados())
            m_->TablaErrores.ActivaControles();
        // The mark goes to 0, not to an earlier value, so two of these guards must not be nested.
        m_->Comprobando = 0;
    }
    Comprobando(const Comprobando&) = delete;
    Comprobando& operator=(const Comprobando&) = delete;

  private:
    TDataMod* m_;
};

// Posts a pending edit so the walk and the model see the same rows.
void Publica(plat::Tabla& t)
{
    if (!t.Activa()) return;
    // Only a row being edited or inserted has something to post; the buffers are flushed in either
    // case.
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    t.VaciaBuffers();
}

} // namespace

void CompruebaNomAsigDatos(TDataMod* m)
{
    if (!Escuela().EventosActivos) return;
    Comprobando c(m);
    if (m) NumeraFilas(m->TablaNomAsg, FilasDelModulo().NomAsig, MaxNomAsig);
    CompruebaNomAsig(SumideroTablaErrores());
}

void CompruebaAsigDatos(TDataMod* m)
{
    if (!Escuela().EventosActivos) return;
    Comprobando c(m);
    if (m) {
        // Posting goes before numbering, since a row posted afterwards could change its place in
        // the table's order.
        Publica(m->TablaAsigEstruct);
        Publica(m->TablaAsig);
        NumeraFilasAsig(m->TablaAsig);
    }
    CompruebaAsig(SumideroTablaErrores());
}

void CompruebaAsigProfDatos(TDataMod* m)
{
    if (!Escuela().EventosActivos) return;
    Comprobando c(m);
    if (m) NumeraFilas(m->TablaAsigProf, FilasDelModulo().AsigProf, MaxAsigProf);
    CompruebaAsigProf(SumideroTablaErrores());
}

int CompruebaEntidadesDatos(TDataMod* m, const std::string& tipo, int registro)
{
    if (!Escuela().EventosActivos) return 0;
    // A kind that matches none of the three leaves t null: nothing is numbered and the check gets
    // the text as it came.
    plat::Tabla* t = nullptr;
    int32_t* filas = nullptr;
    int capacidad = 0;
    if (m) {
        if (strcasecmp(tipo.c_str(), "Grup") == 0) {
            t = &m->TablaGrup;
            filas = FilasDelModulo().Grupo;
            capacidad = MaxGrupos;
        } else if (strcasecmp(tipo.c_str(), "Prof") == 0) {
            t = &m->TablaProf;
            filas = FilasDelModulo().Prof;
            capacidad = MaxProfes;
        } else if (strcasecmp(tipo.c_str(), "Aula") == 0) {
            t = &m->TablaAula;
            filas = FilasDelModulo().Aula;
            capacidad = MaxAulas;
        }
    }
    // This exit stands before the guard, so an empty table leaves the error list untouched. A
    // closed table is not taken as empty.
    if (t && t->Activa() && t->Vacia()) return 0;
    Comprobando c(m);
    if (t) NumeraFilas(*t, filas, capacidad);
    return CompruebaEntidades(tipo.c_str(), registro, SumideroTablaErrores());
}

} // namespace entrada
