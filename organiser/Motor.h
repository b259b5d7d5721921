#pragma once
// The automatic organisation's engine: the memory of one course
// (organiser/MemoriaFija.h) and its connection labels (organiser/Conexiones.h),
// loaded from the data folder's tables and written back with a run's result
// (CargaCurso.cpp).
//
//   fixed memory      NomAsgOrg, CursosOrg, AsigCurOrg, TiposOrg, AlumnosOrg
//                     (MemoriaFija.cpp: reserve, reset, look-ups)
//   working records   ClavesAsig, ClavesCurso, ClavesAlumno (MemoriaFija.cpp:
//                     AsignaClavesOrg, the student index, ColocaAlumno/QuitaAlumno)
//   labels            PropagaConexion, AsignaConexion, HayConflictoConexion,
//                     RehaceConexiones, NumeraConexiones (Conexiones.cpp)
//   course            CargaCurso, AgrupaTipos, CompactaColocados,
//                     GuardaResultados (CargaCurso.cpp)
//
// Each layer calls only the ones below it.
#include "organiser/Conexiones.h"
#include "organiser/Esquema.h"
#include "organiser/Etiquetas.h"

#include <string>
#include <string_view>

namespace organizador {

class MotorOrganizador : public ConexionesOrganizador
{
  public:
    explicit MotorOrganizador(AlfabetosEtiquetas& alfabetos) : Alfabetos(alfabetos) {}

    // The program's label alphabets, read when loading and writing.
    AlfabetosEtiquetas& Alfabetos;

    // --- the course
    // Loads course `tnc` of database `baseDatos`; false after a memory failure
    // (already reported). Table errors throw plat::ErrorTabla.
    bool CargaCurso(const std::string& tnc, std::string_view baseDatos = kBaseDatos);
    void AgrupaTipos();
    bool MismoTipo(const TTipoOrg& alumno, const TTipoOrg& tipo) const;
    void CompactaColocados();
    // Writes the run's result as course `tnc`'s rows of `tipos` and `tipgrup`
    // and frees the working records. Either both tables get the new rows or
    // both keep the old ones: false (with a message) when the labels cannot
    // be written, and false without a word when no working records were
    // built (a run that never started writes nothing); table errors throw
    // plat::ErrorTabla after the old tables are back.
    bool GuardaResultados(const std::string& tnc, std::string_view baseDatos = kBaseDatos);
};

} // namespace organizador
