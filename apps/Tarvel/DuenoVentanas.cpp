/*
 * Makes the main window on demand and reaches it through a guarded pointer, so once it is gone
 * Principal() answers null and the help request does nothing.
 */
#include "apps/Tarvel/DuenoVentanas.h"

#include "shell/ui/MainForm.h"

TDuenoTarvel::TDuenoTarvel() : anterior_(InstalaVentanasTarvel(this)) {}

TDuenoTarvel::~TDuenoTarvel()
{
    // If the window was already freed this is null, and deleting null does nothing.
    delete principal_.data();
    InstalaVentanasTarvel(anterior_);
}

TMainForm& TDuenoTarvel::AbrePrincipal()
{
    if (!principal_) principal_ = new TMainForm;
    return *principal_;
}

TMainForm* TDuenoTarvel::Principal()
{
    return principal_.data();
}

void TDuenoTarvel::AbreAyuda()
{
    if (principal_) principal_->HelpContents();
}
