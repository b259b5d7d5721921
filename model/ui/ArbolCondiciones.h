#pragma once
// The conditions tree of the generation dialog, the navigator over the weight
// presets and the preset editor.
//
// The tree is built from a tree file (or the built-in ten condition nodes),
// each node with its choices as check-box children that behave as radio items. A node is found by its
// Windows-1252 text (kept in the item's data, so a translated caption does not
// hide it) and shows the image of its checked choice.
#include "model/ParamGen.h"

#include <QDialog>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class Tabla;
}

// Item data: the node's own text (QByteArray, Windows-1252) and its image.
inline constexpr int RolTextoNodo = Qt::UserRole;
inline constexpr int RolImagenNodo = Qt::UserRole + 1;

// The images of the choices: 0 "No", 1 "Si", 2 "Obligatoria", 3..6 the four
// places of heavy subjects ("?", "Principio", "Final", "Alternas").
QIcon ImagenCondicion(int indice);
inline constexpr int NumImagenesCondicion = 7;

// Replaces the content of `arbol` with the nodes of `base` (by default the
// ten built-in ones, nothing checked), their children checked as `base` has
// them, and the captions of the language file.
void ConstruyeArbolCondiciones(QTreeWidget* arbol,
                               const modelo::TArbolCondiciones& base = modelo::ArbolCondicionesPorDefecto());

// The tree as the engine reads it (node texts, child captions, checked child).
modelo::TArbolCondiciones ArbolDeWidget(QTreeWidget* arbol);
// Checks, in every node whose Marcado is a valid child, that child.
void MarcaArbolEnWidget(QTreeWidget* arbol, const modelo::TArbolCondiciones& datos);

QTreeWidgetItem* BuscaNodoCondicion(QTreeWidget* arbol, const char* texto);
// Checks child `hijo` of `nodo` (the others unchecked) and gives the node the
// child's image. -1 unchecks all and leaves the image.
void MarcaHijoCondicion(QTreeWidgetItem* nodo, int hijo);
int HijoMarcado(QTreeWidgetItem* nodo);
void FijaImagenNodo(QTreeWidgetItem* item, int imagen);
int ImagenNodo(QTreeWidgetItem* item);

// Keeps the choices of a node exclusive: connects to the tree's item changes.
// A child the user checks unchecks its siblings and lends its image to the
// node; unchecking the checked child checks it again (a node always keeps the
// choice it has).
void ConectaRadioCondiciones(QTreeWidget* arbol);

// ---- the presets table "confgen.DBF" ----

// Opens the presets table of the program folder (created with the stock
// presets when missing, unless `crea` is false) and puts it on the first row
// with the current weights, else on the first row. Null when it is missing
// and not to be made, or could not be made; ErrorTabla, saying why, when it
// is there and cannot be read: never taken for a folder without presets.
std::unique_ptr<plat::Tabla> AbreTablaConfGen(bool crea = true);
// The preset on the current row; false on no row.
bool PresetActual(plat::Tabla& t, modelo::TPresetPesos& p);
// Moves to the 0-based row `fila` of the table's order.
void IrAFilaConfGen(plat::Tabla& t, int fila);

// A read-only description of the current preset and the four navigation
// buttons (first, prior, next, last).
class TNavegadorPresets : public QWidget
{
    Q_OBJECT
  public:
    explicit TNavegadorPresets(QWidget* padre = nullptr);
    void FijaTabla(plat::Tabla* t);
    plat::Tabla* Tabla() const { return tabla_; }
    // Shows the current row again (after the table moved elsewhere).
    void Refresca();

  signals:
    void Movido();

  private:
    void Mueve(const std::function<void(plat::Tabla&)>& f);

    QLineEdit* wwDBEditConfGen = nullptr;
    QWidget* wwDBNavigatorConfGen = nullptr;
    QPushButton* BPrimero = nullptr;
    QPushButton* BAnterior = nullptr;
    QPushButton* BSiguiente = nullptr;
    QPushButton* BUltimo = nullptr;
    plat::Tabla* tabla_ = nullptr;
};

// The preset editor "Configurar generación avanzada". Works on the table
// object it is given, so the row it is left on is the caller's current row.
class TFormConfGenAv2 : public QDialog
{
    Q_OBJECT
  public:
    TFormConfGenAv2(plat::Tabla& tabla, QWidget* dueno = nullptr);

    void BOKClick();
    // Navigator buttons; each posts pending edits first.
    void Primero();
    void Anterior();
    void Siguiente();
    void Ultimo();
    void Inserta();
    void Borra();

  private:
    void MuestraFila();
    // Writes the controls into the row when they differ from it (or when a
    // new row is pending). Errors of the table are shown, not thrown.
    bool PublicaSiCambia();

    QWidget* NavegadorPresets = nullptr;
    QLineEdit* DBEditDescrip = nullptr;
    QSpinBox* SEHuecos = nullptr;
    QSpinBox* SEProhib = nullptr;
    QSpinBox* SEPrefer = nullptr;
    QSpinBox* SEAlter = nullptr;
    QSpinBox* SEPonder = nullptr;
    QPushButton* BOK = nullptr;
    plat::Tabla& tabla_;
    bool nueva_ = false;
};
