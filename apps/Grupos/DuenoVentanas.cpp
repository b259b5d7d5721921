/*
 * Swaps itself in as the windows' door and makes the wizard on demand, holding it through a
 * pointer that turns null if the wizard is deleted elsewhere.
 */
#include "apps/Grupos/DuenoVentanas.h"

#include "organiser/ui/ControlaForm.h"

TDuenoGrupos::TDuenoGrupos() : anterior_(InstalaVentanasGrupos(this)) {}

TDuenoGrupos::~TDuenoGrupos()
{
    TControlaForm* asistente = asistente_.data();
    // The raw copy above is what gets deleted; with the member cleared first, Asistente() answers
    // null while the wizard is being destroyed.
    asistente_.clear();
    InstalaVentanasGrupos(anterior_);
    delete asistente;
}

TControlaForm& TDuenoGrupos::AbreAsistente()
{
    if (!asistente_) asistente_ = new TControlaForm;
    return *asistente_;
}
