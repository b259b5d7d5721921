#pragma once
// Step 24, the student listings: the options dialog "Configurar listado" and
// the two reports of the working course's students, by group (each group on
// its own page) or in one list by name, shown in the print preview.
#include "organiser/Listados.h"
#include "printing/informe/Informe.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TControlaForm;
class TListado;

class TSelecListadosForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TSelecListadosForm(QWidget* duenio);

    organizador::OpcionesListado Opciones() const;
    // After "OK": builds the report the options ask for (owned by the dialog)
    // for the working course of `estado` and shows it.
    void Listar(const std::string& tnc, const std::string& baseDatos);
    // The report of the last listing, while the dialog keeps it.
    TListado* Listado() const { return listado_.data(); }

  private:
    QLineEdit* EditGrup = nullptr;
    QLineEdit* EditAsig = nullptr;
    QLineEdit* EditDiv = nullptr;
    QCheckBox* CBMostrarAsig = nullptr;
    QCheckBox* CBSepararGrupos = nullptr;
    QPushButton* BotonAceptar = nullptr;
    QPointer<TListado> listado_;
};

// A listing report: the options taken at creation, its students and the
// report itself (`QR`).
class TListado : public QObject
{
    Q_OBJECT
  public:
    inf::Informe QR;
    organizador::OpcionesListado Opciones;
    std::string Titulo;

  protected:
    TListado(QObject* duenio, const organizador::OpcionesListado& o, const std::string& tnc,
             const std::string& baseDatos, bool porGrupos);
    // The detail band: the running number and the row filter, Arial 9.
    inf::Banda& Detalle();
    // The rows in the order of the report; the current one as the source walks.
    std::vector<organizador::AlumnoListado> alumnos_;
    long actual_ = -1;
};

// One list of the course's students by name, the group as a column.
class TListadosForm : public TListado
{
    Q_OBJECT
  public:
    TListadosForm(QObject* duenio, const organizador::OpcionesListado& o, const std::string& tnc,
                  const std::string& baseDatos = "GRUPOS");
};

// The students by group and name, every group after the first on a new page.
class TListadosbForm : public TListado
{
    Q_OBJECT
  public:
    TListadosbForm(QObject* duenio, const organizador::OpcionesListado& o, const std::string& tnc,
                   const std::string& baseDatos = "GRUPOS");
};
