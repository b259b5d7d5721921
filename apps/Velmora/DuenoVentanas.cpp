/*
 * Keeps at most one launcher window, through a pointer that turns null once closing has freed it.
 */
#include "apps/Velmora/DuenoVentanas.h"

#include "launcher/ui/FormQInter.h"

TDuenoVelmora::~TDuenoVelmora()
{
    // Null after a close, and deleting null does nothing.
    delete ventana_.data();
}

TFormQInter& TDuenoVelmora::AbreVentana()
{
    if (!ventana_) {
        ventana_ = new TFormQInter;
        ventana_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *ventana_;
}
