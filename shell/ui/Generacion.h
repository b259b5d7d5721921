#pragma once
// The generation commands of the main window all come through here with the
// name of their mode ("PonerTodas", "PonerNoColocadas", "PonerEditada",
// "MoverNoCondic", "MoverMarcadas", "MoverEditada", and the two modes the
// solution window starts).
void GeneraHorario(const char* modo);
