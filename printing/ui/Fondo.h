#pragma once
// What the printing dialogs share: the gradient panel they lie on
// ("Draw3D1", filling `padre`), their radio groups and the page pictures of
// the orientation groups.
#include <QStringList>

#include <array>

class QButtonGroup;
class QGroupBox;
class QPixmap;
class QToolButton;
class QWidget;

QWidget* PanelDegradado(QWidget* padre);

// A titled group of radio buttons side by side, ids 0, 1, ...
QGroupBox* GrupoRadios(QWidget* padre, const char* nombre, const QString& titulo, QButtonGroup*& botones,
                       const QStringList& items);

// A sheet of paper with a few lines of print, upright or lying.
QPixmap HojaPapel(bool apaisada);

// Puts the two page pictures (objects `nombre1` and `nombre2`) beside the
// items of an orientation group; a click on one chooses its item. Returns
// the two pictures, upright first.
std::array<QToolButton*, 2> PonHojasOrientacion(QGroupBox* grupo, QButtonGroup* botones, const char* nombre1,
                                                const char* nombre2);
