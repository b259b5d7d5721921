#pragma once
// Copying a solution window's timetables to the clipboard: the selection
// dialog, then the text of solution/Portapapeles.h. Confirming clears the
// clipboard first; Cancel leaves it as it was.
class TMarcoSoluc;

// The single views (Prof., Grupo, Aula): one timetable after another.
void CopiaHorariosPortapapeles(TMarcoSoluc& marco);
// The all-entity views (Profes., Grupos, Aulas): one line block per row.
void CopiaCuadroPortapapeles(TMarcoSoluc& marco);
