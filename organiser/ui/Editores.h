#pragma once
// The organiser's table editors: windows of one or more grids over tables of
// the data folder in use. Every editing grid looks alike (fixed first column,
// titles that order the table, Enter to the next cell, the wizard's line menu)
// and makes its table the line menu's target when it gets the focus.
//
// TFormEditor is their common frame; the subject names, teachers, groups and
// rooms are plain editors (one grid, renumbered by abbreviation when they
// open, the groups rebuilt from the placed types); the course editor chooses
// the working course.
#include "organiser/Avisos.h"
#include "organiser/Editores.h"
#include "organiser/Esquema.h"
#include "organiser/ui/FormPaso.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QSplitter;
class QTextEdit;
class TControlaForm;

class TFormEditor : public TFormPaso
{
    Q_OBJECT
  public:
    TFormEditor(TControlaForm* asistente, const char* nombre, const QString& titulo, QSize tamano);
    ~TFormEditor() override;

    // The organiser's state (the wizard's).
    organizador::EstadoOrganizador& Estado();
    TControlaForm* Asistente() const { return asistente_; }

  protected:
    // A table object of the data folder in use, owned by the window.
    plat::Tabla& NuevaTabla(const char* nombre);
    // An editing grid over `t`; `campos`: the fields the window presents of
    // the table (its layout for the line menu; empty = all).
    plat::RejillaTabla* CreaRejilla(QWidget* padre, const char* nombre, plat::Tabla& t,
                                    std::vector<plat::ColumnaRejilla> columnas,
                                    std::vector<std::string> campos = {}, bool filasAlternas = true);
    // Check boxes over these logical fields of a grid.
    void Casillas(plat::RejillaTabla* r, std::initializer_list<const char*> campos);
    // Runs a step of the window: a table error is shown, a silent abort is not.
    template <class F> bool Protegido(F&& f);

    void closeEvent(QCloseEvent* e) override;
    // The step is left: the window's last word before its tables close.
    virtual void FormClose() {}

    // The splitter whose left section holds the grid (the right one stays empty).
    QSplitter* SplitNomAsg = nullptr;
    // The grid's column of the splitter, where windows add panels.
    QWidget* Izquierda = nullptr;

  private:
    TControlaForm* asistente_;
    std::deque<std::unique_ptr<plat::Tabla>> tablas_; // outlive the models
    std::vector<std::unique_ptr<plat::ModeloTabla>> modelos_;
    std::vector<plat::RejillaTabla*> rejillas_;
    bool cerrada_ = false;
};

// A note panel with its read-only text under a window's grid.
QTextEdit* NotaInferior(QWidget* padre, const char* panel, int alto, const QString& texto);

// ---- the four plain editors ------------------------------------------------

class TEditorSimple : public TFormEditor
{
    Q_OBJECT
  public:
    plat::Tabla& TablaEditor() { return *tabla_; }
    plat::RejillaTabla* Rejilla() const { return rejilla_; }

  protected:
    struct Definicion
    {
        const char* form;
        const char* titulo; // Windows-1252
        QSize tamano;
        const char* tabla;
        const char* rejilla;
        std::vector<plat::ColumnaRejilla> columnas;
        bool editable;
        bool rehaceGrupos; // the groups list: rebuilt, not renumbered
    };
    TEditorSimple(TControlaForm* asistente, const Definicion& d);
    void FormClose() override;

  private:
    plat::Tabla* tabla_ = nullptr;
    plat::RejillaTabla* rejilla_ = nullptr;
};

class TNomAsgForm : public TEditorSimple
{
    Q_OBJECT
  public:
    explicit TNomAsgForm(TControlaForm* asistente);
};
class TProfesForm : public TEditorSimple
{
    Q_OBJECT
  public:
    explicit TProfesForm(TControlaForm* asistente);
};
class TGrupForm : public TEditorSimple
{
    Q_OBJECT
  public:
    explicit TGrupForm(TControlaForm* asistente);
};
class TAulasForm : public TEditorSimple
{
    Q_OBJECT
  public:
    explicit TAulasForm(TControlaForm* asistente);
};

// ---- courses -----------------------------------------------------------------

class TCursosForm : public TFormEditor
{
    Q_OBJECT
  public:
    explicit TCursosForm(TControlaForm* asistente);
    ~TCursosForm() override;

  protected:
    bool event(QEvent* e) override;
    void FormClose() override;

  private:
    void Titulo(const std::string& tnc);

    plat::Tabla& TCursos;
    plat::RejillaTabla* DBGridCursos = nullptr;
    QTextEdit* Explicacion = nullptr;
    std::unique_ptr<organizador::ReglasCursos> reglas_;
};

template <class F> bool TFormEditor::Protegido(F&& f)
{
    return plat::EjecutaOrden(std::forward<F>(f), organizador::kAtencion);
}
