#pragma once
// Copying a solution window's timetables to the clipboard: the selection
// dialog, then the text of solution/Portapapeles.h. Confirming clears the
// clipboard first; Cancel leaves it as it was.
#include "solution/VistaSoluc.h"

#include <functional>

class QString;
class QWidget;
struct ServiciosMarcoSoluc;

// The timetables of view `vista` (1..6) of the window `ventana`, whose page
// shown is `pagina`: the single views (Prof., Grupo, Aula) one timetable
// after another, the all-entity views (Profes., Grupos, Aulas) one line block
// per row; `estado` gives what the view draws once the dialog is confirmed.
void CopiaVistaPortapapeles(QWidget* ventana, const ServiciosMarcoSoluc& servicios, const QString& pagina,
                            int vista, const std::function<solucion::TEstadoVista()>& estado);
