#pragma once
// The box that asks for a data folder's name ("Alojar los datos en carpeta
// ..."), shared by "save as" and the import. Tests install an answer.
#include <QString>

#include <functional>

class QWidget;

// False when the user cancelled; otherwise `nombre` holds what was typed.
bool PideNombreCarpeta(QWidget* padre, const QString& porDefecto, QString& nombre);

// Replaces the box (empty: the real one); returns the previous replacement.
using RespuestaNombreCarpeta = std::function<bool(const QString& porDefecto, QString& nombre)>;
RespuestaNombreCarpeta InstalaRespuestaNombreCarpeta(RespuestaNombreCarpeta r);
