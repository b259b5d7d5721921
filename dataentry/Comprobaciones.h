#pragma once
// The data checks of the data frame and of the preparation for generation:
// subject names, teacher subjects, subject lines and teachers, groups and
// rooms. Each one reads the in-memory model and the row each slot has in its
// work table, writes its rows (a header, then its findings in order) into a
// sink and makes the repairs it owns in the model (trimmed texts, repaired
// availability cells, MediasHoras). They touch no table and no window, so
// the same model gives the same rows with or without the data frame.
//
// Row numbers (1-based, per slot) come from the data module's row maps
// (dataentry/FilasError.h), and for subject lines from the N of their AuxAsig
// record; a slot never numbered is reported as its slot + 1.
// Numbering them in a table's order is the caller's step (NumeraFilas).
#include <cstdint>

namespace plat {
class Tabla;
}

namespace entrada {

// Where the checks' rows go. The texts are already translated, formatted and
// cut to the error table's TEXTO width.
class SumideroErrores
{
  public:
    virtual ~SumideroErrores() = default;
    virtual void AnadeError(const char* texto, const char* tabla, int linea, int item) = 0;
};

// The program's sink: every row through AnadeError (the error table and
// HayErrores), and ErroresEnAsig (EstadoMarco.h) for a row about a subject
// line.
SumideroErrores& SumideroTablaErrores();

// Subject names: "NOMASG".
void CompruebaNomAsig(SumideroErrores& s);
// Teacher subjects: "ASIGPROF", with the cross pass against the subject
// lines whose teacher is still to be chosen.
void CompruebaAsigProf(SumideroErrores& s);
// Subject lines: "ASIG". Recounts NumLineasAsig, clears ErroresEnAsig first
// and sets MediasHoras when a line uses the half sign.
void CompruebaAsig(SumideroErrores& s);
// Teachers ("Prof"), groups ("Grup") or rooms ("Aula"), case ignored; slot -1
// for all of them. Clears HayErrores after its header. 1 when it reported
// something, 0 otherwise and when the kind has no record (then it writes
// nothing at all).
int CompruebaEntidades(const char* tipo, int slot, SumideroErrores& s);

// Numbers the rows of `t` 1, 2, ... in its current order (within its filter
// and range) into filas[ID] for every ID below `capacidad`, and leaves the
// table on the row it was on, its views held meanwhile.
void NumeraFilas(plat::Tabla& t, int32_t* filas, int capacidad);
// The same into the N of the subject lines' AuxAsig records (when they exist).
void NumeraFilasAsig(plat::Tabla& t);

} // namespace entrada
