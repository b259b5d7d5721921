#pragma once
// The question every command asks before what is in memory gives way: new
// data, another file opened (by the dialog or from the recent files), an
// import, a merge, a saved state restored, a new solution, the end of the
// program. "Archivo actual (%s) ha sido modificado. ¿Salvar?" with the data
// file's name; the answer says whether the command goes on.
//
// No goes on, Cancel stops, and Yes goes on only once the data set is
// written: when the save fails the user has just asked for the changes to be
// kept, and going on would throw away what could not be written.
//
// The commands hand over what the question needs (whether anything changed,
// how to save), so they ask the same wherever they live.
#include "platform/Mensajes.h"

#include <functional>

namespace comandos {

// Asks, and saves on Yes through `salvar` (1 on success; without it nothing
// can be saved, as for a failed save). true: the command goes on.
bool SigueTrasPreguntarSalvar(const std::function<int()>& salvar,
                              plat::Botones botones = plat::Botones::SiNoCancelar);

// Before the data set in memory is replaced: the question only when
// `cambiosSinSalvar` says the data or the timetable changed since the file
// was written (without it, when the school's change flags say so).
bool SigueAntesDeSustituir(const std::function<bool()>& cambiosSinSalvar, const std::function<int()>& salvar);

} // namespace comandos
