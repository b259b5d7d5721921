#pragma once
// TFormSelecClip: which timetables of the current solution window go to the
// clipboard and how each is framed. Created for one showing; every showing
// starts from the defaults.
#include "printing/SeleccionClip.h"
#include "printing/ui/DialogoSeleccion.h"

class QCheckBox;
class QLabel;

class TFormSelecClip : public TDialogoSeleccion
{
    Q_OBJECT
  public:
    // `pagina`: the object name of the solution window's active page; it
    // names the timetables in the caption and offers the department box for
    // teachers.
    explicit TFormSelecClip(const QString& pagina, QWidget* owner = nullptr);

    // Whole views frame nothing: no markers, no identifier.
    void OcultaMarcas();
    impresion::TOpcionesClip Opciones() const;

  public slots:
    void CBMarcasClick(bool activa);

  private:
    QCheckBox* CBMarcas = nullptr;
    QCheckBox* CBIdent = nullptr;
    QCheckBox* CBDias = nullptr;
    QCheckBox* CBHoras = nullptr;
    QLabel* LTexto = nullptr;
};

// The dialog while it is shown, else null.

// The selection step of a copy: the dialog, translated and shown modally;
// true with the options when it was confirmed, false after Cancel or the
// close box.
bool SeleccionaClip(QWidget* owner, const QString& pagina, bool vistaEntera,
                    impresion::TOpcionesClip& opciones);
