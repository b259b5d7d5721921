#pragma once
// The data frame's record controls over a table object: an edit of one field
// of the current row, a lookup box over a list table for one field, and the
// record navigator. They follow the table's cursor through Suscribe and write
// through Edita, the field and Publica, so the table's own rules run as for
// any program write; a silent abort cancels the change quietly, a table error
// is shown.
#include "platform/tablas/Tabla.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QToolButton;

// Runs a table operation of a window as every command runs (EjecutaOrden),
// under the windows' "Atención": a refusal (a silent abort) keeps the row
// without a word, any error is shown. true when it ran through.
bool OperacionTabla(const std::function<void()>& f);

// Posts a row left in edit or insert state.
void PublicaPendiente(plat::Tabla& t);

// Writes `texto` into `campo` of the current row of `t` (a blank into a
// numeric field empties it) and posts it. False when nothing was written
// (same value, closed table, abort, error). With `insertaEnVacia`, text typed into an empty table starts its
// first row, as the navigator's insert does; otherwise it is not written. A
// value the field cannot take is said naming it `titulo`, the name the user
// sees it by (its label), when there is one.
bool EscribeCampoActual(plat::Tabla& t, const std::string& campo, const std::string& texto,
                        bool insertaEnVacia = false, const std::string& titulo = {});

// The text of a label as a message names what it labels.
std::string TituloDeEtiqueta(const QLabel* etiqueta);

// How a record control writes what the user typed.
struct EscrituraCampo
{
    // Text typed while the table has no row starts one (see EscribeCampoActual).
    bool insertaEnVacia = false;
    // The label the user knows the field by: a value refused names it.
    QPointer<QLabel> etiqueta;
    // Runs once a change the user typed is written.
    std::function<void()> despues;
};

class EditCampo : public QLineEdit
{
    Q_OBJECT

  public:
    EditCampo(plat::Tabla& tabla, std::string campo, QWidget* padre = nullptr);
    ~EditCampo() override;
    const std::string& Campo() const { return campo_; }
    void FijaEscritura(EscrituraCampo e) { escritura_ = std::move(e); }
    // Shows the current row's value again.
    void Muestra();
    // Writes what the user typed; false when nothing was written.
    bool Confirma();

  private:
    plat::Tabla& tabla_;
    std::string campo_;
    EscrituraCampo escritura_;
    int suscripcion_ = 0;
};

// An editable lookup box: the values of `campoLista` in the list table, the
// typed text written into `campo` of the edited table.
class BusquedaCampo : public QComboBox
{
    Q_OBJECT

  public:
    BusquedaCampo(plat::Tabla& tabla, std::string campo, plat::Tabla& lista, std::string campoLista,
                  QWidget* padre = nullptr);
    ~BusquedaCampo() override;
    void FijaEscritura(EscrituraCampo e) { escritura_ = std::move(e); }
    void Muestra();
    bool Confirma();
    void showPopup() override;

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void Rellena();

    plat::Tabla& tabla_;
    std::string campo_;
    plat::Tabla& lista_;
    std::string campoLista_;
    EscrituraCampo escritura_;
    int suscripcion_ = 0;
};

// The record navigator: first, 10 back, previous, next, 10 forward, last,
// insert, delete (after "¿Borrar registro actual?") and, when asked for, a
// search button whose work the owner does.
class NavegadorTabla : public QWidget
{
    Q_OBJECT

  public:
    enum Boton { Primero, Atras10, Anterior, Siguiente, Adelante10, Ultimo, Insertar, Borrar, Buscar };
    NavegadorTabla(plat::Tabla& tabla, const QString& nombre, const QString& textoInsertar, bool conBusqueda,
                   QWidget* padre = nullptr);
    plat::Tabla& TablaBase() const { return tabla_; }
    QToolButton* BotonDe(Boton b) const { return botones_[static_cast<size_t>(b)]; }
    // Insert and delete withdrawn (names may not change).
    void FijaEdicion(bool si);
    // The confirmation text of a delete.
    void FijaTextoBorrar(std::string texto) { textoBorrar_ = std::move(texto); }
    // Runs the button's work as a click does.
    void Pulsa(Boton b);
    // After every button's work (the owner moves the focus).
    void AlPulsar(std::function<void(Boton)> f) { alPulsar_ = std::move(f); }
    // The search button's work.
    void AlBuscar(std::function<void()> f) { alBuscar_ = std::move(f); }

  private:
    plat::Tabla& tabla_;
    std::function<void(Boton)> alPulsar_;
    std::function<void()> alBuscar_;
    std::vector<QToolButton*> botones_;
    std::string textoBorrar_ = "\xBF"
                               "Borrar registro actual?";
};
