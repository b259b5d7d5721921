#pragma once
// The two edit dialogs of step 5, over the step's working copies: the types
// not yet placed, one block (subtype string) at a time, and the divisions
// and connection labels of the placed types, one group at a time. Both are
// modal over the step-5 window and change only rows of the copies; the
// window recomputes everything when they close.
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/tablas/Tabla.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class TTiposForm;

// Common frame: the panel with the chooser and "&Cerrar edición", the grid.
class TEdicionCopia : public QDialog
{
    Q_OBJECT
  public:
    // The choice of the panel's chooser ("Todos" = every row).
    virtual void Elige(const QString& texto);
    plat::Tabla& Tabla() { return *tabla_; }

  protected:
    TEdicionCopia(TTiposForm& w, const char* nombre, const char* tabla, const QString& etiqueta);
    ~TEdicionCopia() override;
    // Fills the chooser with "Todos" and the distinct values of `campo` in
    // table order, shows `actual` and filters the rows to it.
    void Prepara(QComboBox* cb, const char* campo, const std::string& actual);
    // The grid over the table with these columns.
    void CreaRejilla(std::vector<plat::ColumnaRejilla> columnas);
    void done(int r) override;
    void showEvent(QShowEvent* e) override;
    // Where the dialog goes over the step-5 window (left, width fixed).
    virtual QRect Colocacion() const = 0;

    plat::RejillaTabla* wwDBGridTipGrup = nullptr;
    TTiposForm& w_;
    QComboBox* combo_ = nullptr;
    std::unique_ptr<plat::Tabla> tabla_;
    std::unique_ptr<plat::ModeloTabla> modelo_;
    const char* campoFiltro_ = "";

  private:
    QLabel* EtiquetaCombo = nullptr;
    QPushButton* BCerrar = nullptr;
};

class TEdiTiposForm2 : public TEdicionCopia
{
    Q_OBJECT
  public:
    explicit TEdiTiposForm2(TTiposForm& w);
    ~TEdiTiposForm2() override;

    void Elige(const QString& texto) override;
    // Appends a row to the block on show (the Insert key).
    void AnadeFila();
    // The block on show (the ASIGS of its rows): rows added here take it.
    const std::string& Bloque() const { return bloque_; }

  protected:
    QRect Colocacion() const override;

  private:
    QComboBox* CBBloques = nullptr;
    std::unique_ptr<plat::Tabla> asigcur_;
    // Set by the chooser, read by the table's new rows: the dialog's own, so
    // another types dialog never hands its block to these rows.
    std::string bloque_;
};

class TEdiTipGrupForm2 : public TEdicionCopia
{
    Q_OBJECT
  public:
    explicit TEdiTipGrupForm2(TTiposForm& w);
    ~TEdiTipGrupForm2() override;

  protected:
    QRect Colocacion() const override;

  private:
    QComboBox* CBGrupos = nullptr;
};
