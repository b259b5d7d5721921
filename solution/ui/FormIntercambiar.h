#pragma once
// The swap command's dialog: on "Días y horas" two day/hour pairs (0 the
// whole band) with teacher, group and room filters, "&OK" gives 1; on
// "Profesores" the subject, group and teacher of two sides, "&OK" gives 6.
#include "model/FormatoCelda.h"

#include <QDialog>

#include <string>

class QSpinBox;
class QTabWidget;
class QPushButton;
class TComboBusqueda;
namespace solucion {
struct TIntercambioDiaHora;
}

class TFormIntercambiar : public QDialog
{
    Q_OBJECT

  public:
    // The filter of the entity's kind starts with its ABREV, the others "*".
    TFormIntercambiar(modelo::TTipoEntidades tipo, int entidad, QWidget* owner = nullptr);

    // The two day and hour pairs of the days-and-hours page, counted from 0
    // (-1 the whole band).
    solucion::TIntercambioDiaHora DiasHoras() const;
    // The nine texts, each cut to four characters: the filters (teacher,
    // group, room), then side 1 and side 2 (subject, group, teacher).
    std::string Texto(int i) const;
    // Puts the lookups' list captions through the language file again.
    void TraduceListas();

  private:
    QSpinBox *edDia1_ = nullptr, *edHora1_ = nullptr, *edDia2_ = nullptr, *edHora2_ = nullptr;
    TComboBusqueda* textos_[9] = {};
    QTabWidget* paginas_ = nullptr;
};
