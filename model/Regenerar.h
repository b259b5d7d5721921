#pragma once
// Regeneration after data changes: the sessions are rebuilt from the data as
// a generation would build them, and the old timetable is carried over ring
// by ring; duplicated and clashing rings are taken out and the sessions of
// flexible connections find their old cells by matrix position. Sessions that
// lose their counterpart stay unplaced, and the user is told when fewer
// sessions stand in the timetable than before.
#include "model/Modelo.h"

namespace modelo {

// 1 when the sessions were rebuilt and carried over; 0 when memory failed or
// the rebuild failed (after their messages). On 0 the timetable, the
// occupancy grids and the solution editor's indices are as they were; on 1
// the sessions the editor held (the stored one, the edited and selected one,
// those marked for a permutation) are the same sessions under their new
// indices, or none when a session no longer exists. When
// sessions were lost, the warning mentions the automatic reorganisation if
// `avisaAutomatica` and it is on. With `simulaFaltaMemoria` (a test seam)
// the copy of the old sessions cannot be allocated.
int Regenerar(TEscuela& esc, bool avisaAutomatica = true, bool simulaFaltaMemoria = false);

} // namespace modelo
