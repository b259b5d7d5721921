#pragma once
// The small dialog of a move between types and groups: how many students
// and, moving into a group, which group.
#include "organiser/Tipos.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TTrasladarForm : public QDialog
{
    Q_OBJECT
  public:
    // The uses the dialog's tag tells.
    static constexpr int kAGrupo = 1;
    static constexpr int kATipos = 2;

    explicit TTrasladarForm(QWidget* owner);
    ~TTrasladarForm() override;

    // Sets the dialog up for one move: its use, caption, number offered and
    // the text of what moves; the group is asked only moving into a group.
    void Prepara(int tag, const organizador::OfertaTraslado& oferta);
    int Tag() const { return tag_; }
    int Maximo() const { return maximo_; }
    // What was typed: the number (0 for a text that is no number) and,
    // moving into a group, the group.
    organizador::EleccionTraslado Eleccion() const;

    // "&OK": the checks; the dialog closes only when they pass.
    void BOKClick();

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QLabel* LabTipo = nullptr;
    QLabel* PreguntaCuantos = nullptr;
    QSpinBox* SENumero = nullptr;
    QLabel* LabGrupo = nullptr;
    QLineEdit* EdGrupo = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancelar = nullptr;
    int tag_ = kAGrupo;
    int maximo_ = 0;
};

// Asks through the dialog (modal over `owner`, freed afterwards): the
// question a move of the step-5 window puts to the user.
std::optional<organizador::EleccionTraslado> PreguntaTrasladar(QWidget* owner, int tag,
                                                               const organizador::OfertaTraslado& oferta);
