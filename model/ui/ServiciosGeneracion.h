#pragma once
// What the generation dialog and the change-combination browser need of the
// program: the run's services of the main window and the translation of the
// windows they open.
#include "model/ServiciosRun.h"

#include <functional>
#include <utility>

class QWidget;

struct ServiciosGeneracion : modelo::ServiciosRun
{
    ServiciosGeneracion() = default;
    ServiciosGeneracion(modelo::ServiciosRun run, std::function<void(QWidget*)> traduce)
        : modelo::ServiciosRun(std::move(run)), Traduce(std::move(traduce))
    {
    }
    // Translates a window through the language file.
    std::function<void(QWidget*)> Traduce;
};
