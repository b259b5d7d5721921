#pragma once
// The data frame's commands on whole rows of a work table: cut, copy, paste,
// delete, suppress and recover, with the scratch table "Deposito.dbf" beside
// the table (platform/tablas/Deposito.h) holding the rows cut, copied or suppressed.
// Rows put back get the first free slot of the model array behind their
// table and are read into it; when the array has no free slot the row is
// refused (two rows on one ID would share one record). The delete rules of
// the data module run for every row deleted.
//
// Tables with a model array: TablaNomAsg (subject names), TablaAsig and
// TablaAsigEstruct (subject lines), TablaAsigProf (teacher-subject rows).
#include "platform/tablas/Tabla.h"

#include <memory>
#include <vector>

namespace entrada {

class TDataMod;

using plat::ControlesRetenidos;

// The first free slot (ID 29999) of the array behind `t`, skipping the ones
// in `dados`; -1 when there is none or `t` has no array.
int SlotLibreDeTabla(TDataMod& m, const plat::Tabla& t, const std::vector<int>& dados = {});

// Cut: the selected rows (in selection order) into the scratch table, then
// deleted; the selection is emptied and the cursor goes back to the row it was
// on when still there, else to the first. false when there was nothing to cut.
bool CortaFilas(TDataMod& m, plat::Tabla& t, std::vector<plat::Marcador>& seleccion,
                std::unique_ptr<plat::Tabla>& deposito);
// Copy: as cut without deleting; the selection stays.
bool CopiaFilas(TDataMod& m, plat::Tabla& t, const std::vector<plat::Marcador>& seleccion,
                std::unique_ptr<plat::Tabla>& deposito);
// Paste: every scratch row inserted into `t` with the N of the current row, so
// they stand beside it, each in a new slot. Nothing when the scratch table
// holds rows of another layout. Returns the rows inserted (it stops at the
// first row without a free slot).
int PegaFilas(TDataMod& m, plat::Tabla& t, plat::Tabla* deposito);
// Delete: the selected rows; nothing without a selection. The scratch table
// is not touched.
bool BorraFilas(TDataMod& m, plat::Tabla& t, std::vector<plat::Marcador>& seleccion);
// Suppress: the current row into the scratch table and deleted. A subject
// name in use is asked about first ("SAsigUsada"); No leaves everything.
bool SuprimeFila(TDataMod& m, plat::Tabla& t, std::unique_ptr<plat::Tabla>& deposito);
// Insert line: a new row shown right after the current one, with its N, the
// table put in N order; the new-record rules give it its slot and defaults.
// It is written once something is typed into it, else it goes when left.
void InsertaFila(plat::Tabla& t);
// Recover: the first scratch row inserted before the current row with its N,
// in a new slot; again and again as often as asked.
bool RecuperaFila(TDataMod& m, plat::Tabla& t, plat::Tabla* deposito);

} // namespace entrada
