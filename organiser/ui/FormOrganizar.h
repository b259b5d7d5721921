#pragma once
// The automatic organisation: the checks before it, the modal dialog in which
// the user chooses the options and starts one run, and the writing of the
// result when the dialog has closed.
#include "organiser/Esquema.h"
#include "organiser/Estado.h"
#include "organiser/Organizacion.h"

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// Loads the working course of `estado` from database `baseDatos`, checks it,
// runs the dialog and, after a run, replaces the course's rows of `tipos` and
// `tipgrup`. The step-5 window passes its subject lists (the subjects that
// count for types, the optional ones) and holds no table open on `tipos` or
// `tipgrup` while this runs; afterwards it reloads its copies from them.
void OrganizaAutomatico(organizador::EstadoOrganizador& estado,
                        const std::vector<std::string>& listaAsigCuenta,
                        const std::vector<std::string>& listaAsigOptativas,
                        std::string_view baseDatos = organizador::kBaseDatos, QWidget* duenio = nullptr);

class TFormOrganizar : public QDialog, public organizador::InterfazOrganizacion
{
    Q_OBJECT
  public:
    // `hayColocados`: the course already has placed types ("&Todos" is not offered).
    TFormOrganizar(organizador::MotorOrganizador& motor, organizador::EstadoOrganizador& estado,
                   bool hayColocados, QWidget* duenio = nullptr);
    ~TFormOrganizar() override;

    // The mode of this opening's run: empty until one starts.
    const std::string& ModoOrganizado() const { return Run.Modo; }

    void BOrganizarTodosClick(int tag);
    void BPararClick();
    void BSalirClick();
    void LeeOpciones();
    void OrganizarTodos();
    void OrganizarNoColocados();
    void OrganizarSeleccion();
    void Organiza(int modo);
    void FinOrganizar();
    void MuestraMemoria();

    // InterfazOrganizacion
    void MuestraMemoria(int presupuesto) override;
    void MuestraColocando(const std::string& texto, int actual, int sinColocar) override;
    void MuestraNoPuedoColocar(const std::string& texto) override;

    bool EnMarcha() const { return enMarcha_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void done(int r) override;

  private:
    QGroupBox* GrupoRadio(const char* nombre, const QString& titulo, const char* alfabeto,
                          QButtonGroup*& grupo, const QRect& r);
    void MuestraReloj();

    QLabel* LabMemDisp = nullptr;
    QLabel* LabTotAlum = nullptr;
    QLabel* LabActAlum = nullptr;
    QLabel* LabSinColAlum = nullptr;
    QLabel* LabTextoGen = nullptr;
    QCheckBox* CBOptimos = nullptr;
    QCheckBox* CBOpciones = nullptr;
    QGroupBox* RGGru = nullptr;
    QGroupBox* RGDiv = nullptr;
    QGroupBox* RGCon = nullptr;
    QPushButton* BOrganizarTodos = nullptr;
    QPushButton* BOrganizarNoCol = nullptr;
    QPushButton* BOrganizarActual = nullptr;
    QPushButton* BParar = nullptr;
    QPushButton* BSalir = nullptr;
    QLabel* OvcClockTotal = nullptr;

    // The run of this opening: its mode text stays empty until one starts.
    organizador::Organizacion Run;

    organizador::MotorOrganizador& m_;
    organizador::EstadoOrganizador& estado_;
    QButtonGroup* grupoGru_ = nullptr;
    QButtonGroup* grupoDiv_ = nullptr;
    QButtonGroup* grupoCon_ = nullptr;
    QTimer* reloj_ = nullptr;
    qint64 inicioMs_ = 0;
    qint64 paradoMs_ = -1;
    int presupuestoVisto_ = -1;
    bool enMarcha_ = false;
};

// The dialog while it is open.
