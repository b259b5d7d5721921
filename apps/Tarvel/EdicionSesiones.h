#pragma once
// Installs the window side of the hand edits of a timetable: the placement
// report owned by the current solution window, the edited session's texts in
// the status bar and the session panel, the generation run, and what the
// report reaches of other windows (the change viewer, the saved states), and
// the choice of a room for a session whose room is still to be chosen.
void InstalaEdicionSesiones();
