#pragma once
// A command the user gives a window (a menu item, a button, a key, a value
// typed and left) runs through here at the window's edge: whatever it
// throws (a table another program keeps, a disk that fails, a lack of
// memory) ends the command with its message, never the program. An
// exception left to an event handler unwinds through Qt's own frames, which
// are not written for it, and Qt ends the program after it.
#include <exception>
#include <functional>
#include <string>

namespace plat {

class Tabla;

// Runs `orden`: true when it ran to its end. False when it stopped on an
// error, which a box titled `titulo` shows as TextoExcepcion gives it (any
// other exception as the program's unexpected error), or on a silent abort
// (AbortoSilencioso), whose rule has already said why.
bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo = "Error");
// The same, and `enSuLugar` is given what the box will say, before the box
// is shown: a window puts it in place of what the command could not make, so
// that nothing stands there meanwhile as if it were made. Not called when
// the command runs to its end or stops silently.
bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo,
                  const std::function<void(const std::string& porQue)>& enSuLugar);

// The title of the box that tells error `e`, which its caller would title
// `titulo`: a table another program keeps is one situation, told under one
// title ("Atención") wherever it is met (a command of the menus, a grid's
// edit, a value typed), so every such box takes its title from here.
std::string TituloDeError(const std::exception& e, const std::string& titulo);

// Runs a program's body (what its `main` does once the application is made):
// what it returns, or 1 when it stopped on an error, which is shown as a
// command's is, so that the program's end says it failed.
int EjecutaOInforma(const std::function<int()>& cuerpo, const std::string& titulo);

// Closes `t` where nothing may be thrown any more (a window's or a data set's
// end): a row left in edit is posted; one that cannot be is dropped, the
// table closed all the same, and why it was dropped shown as a command's
// error is. Nothing of it leaves here.
void CierraTablaDiciendo(Tabla& t, const std::string& titulo);

} // namespace plat
