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

// Runs `orden`: true when it ran to its end. False when it stopped on an
// error, which a box titled `titulo` shows as TextoExcepcion gives it (any
// other exception as the program's unexpected error), or on a silent abort
// (AbortoSilencioso), whose rule has already said why.
bool EjecutaOrden(const std::function<void()>& orden, const std::string& titulo = "Error");

// The title of the box that tells error `e`, which its caller would title
// `titulo`: a table another program keeps is one situation, told under one
// title ("Atención") wherever it is met (a command of the menus, a grid's
// edit, a value typed), so every such box takes its title from here.
std::string TituloDeError(const std::exception& e, const std::string& titulo);

} // namespace plat
