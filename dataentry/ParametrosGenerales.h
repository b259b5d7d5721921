#pragma once
// The general parameters of a data set (the shape of the week, the day's cuts,
// a teacher's hour limits per day and the option flags) and the resizing of the
// model when the week changes shape. Plain code: the dialog only gathers the
// values and shows what these routines answer.

namespace entrada {

// What the dialog holds, one field per control.
struct ValoresParaGen
{
    int Dias = 5;
    int Horas = 6;
    int Cortes[6] = {};
    int MaxHoras = 0;
    int MinHoras = 0;
    int MediasHoras = 0;
    int VistaPrGrAs = 0;
    int ProfIndeterminado = 0;
    int AulaIndeterminada = 0;
    int ConexionesFlexibles = 0;
    int MacrosPref = 0;
    int ImpedirCambiarNombres = 0;

    bool operator==(const ValoresParaGen&) const = default;
};

// The model's present values.
ValoresParaGen ValoresParaGenActuales();

// How the dialog ends: applied, refused or cancelled, shown again.
enum ResultadoParaGen { ParaGenAceptado = 1, ParaGenCancelado = 2, ParaGenRepetir = 3 };

// Whether the cuts are packed to the left (no cut after a 0).
bool CortesAcumulados(const int cortes[6]);

// Placed sessions that would not fit a week of `dias` x `horas`: those
// starting on a later day, or whose cells run past the new end of the day.
int SesionesFueraDeSemana(int dias, int horas);

// The dialog's OK: checks everything first (cuts packed left, half hours not
// switched off while in use, consent to unplacing sessions), and only then
// stores the values, resizes the week, resets the hour range of the cell
// layouts and marks the data modified when the week changed. A refusal
// stores nothing (except putting MediasHoras back on when half hours are in use).
int AplicaParametrosGenerales(const ValoresParaGen& v);

// Moves the model from NumDias x NumHoras to `dias` x `horas`, keeping every
// day and every half hour of the day at its place: availability grids get
// '.' in new cells, occupancy grids -1; free texts and placed sessions that
// no longer fit become unplaced (a session together with its whole ring, from
// every grid). Nothing happens outside 1..7 days and 1..20 hours. NumDias and
// NumHoras are left for the caller to set.
void Redimensiona(int dias, int horas);

} // namespace entrada
