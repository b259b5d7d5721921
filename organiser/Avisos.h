#pragma once
// The organiser's message boxes: all titled "Atención".
#include "platform/Mensajes.h"

#include <string>

namespace organizador {

inline constexpr const char* kAtencion = "Atenci\xF3n";
inline constexpr const char* kMensajeFaltaCarpeta =
    "Antes de continuar debe importar o seleccionar una carpeta de datos";
inline constexpr const char* kMensajeFaltaCurso = "Antes de continuar debe seleccionar un Curso";
inline constexpr const char* kMensajeFormatoDesconocido = "Formato de datos desconocido";
inline constexpr const char* kPreguntaTransformar = "Datos versi\xF3n V2 \xBFTransformar?";
inline constexpr const char* kPreguntaCarpetaExiste = "Esta carpeta ya existe \xBF"
                                                      "Continuar?";
inline constexpr const char* kMensajeSinNombreCarpeta = "Debe escribir un nombre para la carpeta.";
inline constexpr const char* kMensajeSinAyuda = "No hay ayuda instalada.";

// A plain box (OK only, no icon) titled "Atención".
void Aviso(const std::string& texto);
// An OK/Cancel question titled "Atención"; true when answered OK.
bool PreguntaAceptar(const std::string& texto);
// The engine's report of an allocation that failed: "MEMORIA INSUFICIENTE "
// and a tag naming the place, with the warning icon.
plat::Respuesta MemInsuf(const std::string& donde);

} // namespace organizador
