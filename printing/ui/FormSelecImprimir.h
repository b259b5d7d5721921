#pragma once
// TFormSelecImprimir: which timetables print (only the current one, a range
// of positions, a list of abbreviations, a department's teachers), the look
// (draft, colour, lines, comments, subject list, one per sheet) and the
// paper. It starts from the view's cell layout and, on OK, writes the six
// look flags back into it.
#include "printing/Horarios.h"
#include "printing/ui/DialogoSeleccion.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

class TFormSelecImprimir : public TDialogoSeleccion
{
    Q_OBJECT
  public:
    // `vista`: the solution window's view, 1 Prof. .. 6 Aulas.
    TFormSelecImprimir(int vista, modelo::TFormatoCelda& formato, QWidget* owner = nullptr);

    // The choices as the print keeps them (AbrevActual is the caller's).
    impresion::TOpcionesHorario Opciones() const;
    int Papel() const;
    int Orientacion() const;
    void FijaPapel(int item);
    void FijaOrientacion(int item);

    void BOKClick();
    // Names what prints after the caption (once, after the translation).
    void TituloVista();

  private:
    void FormCreate();

    QCheckBox* CBBorrador = nullptr;
    QCheckBox* CBColor = nullptr;
    QCheckBox* CBLineas = nullptr;
    QCheckBox* CBComentarios = nullptr;
    QCheckBox* CBListaProf = nullptr;
    QCheckBox* CBUnoSolo = nullptr;
    QGroupBox* RGPapel = nullptr;
    QGroupBox* RGOrienta = nullptr;

    int vista_;
    modelo::TFormatoCelda& formato_;
    QButtonGroup* papel_ = nullptr;
    QButtonGroup* orienta_ = nullptr;
};

// The dialog while it is shown, else null.
