#pragma once
// What the session panel and the session editor build alike: their value
// labels and buttons, the teacher, group and room lookups, the five line
// boxes of a free text, the captions of their lists and what they show of a
// free text. Each window lays them out its own way.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "solution/ui/ComboBusqueda.h"

#include <array>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

// A label that shows data, and a button with its hint.
QLabel* ValorSesion(const char* nombre, QWidget* padre);
QPushButton* BotonSesion(const char* nombre, const char* texto, const char* pista, QWidget* padre);

// A line box of a free text over the free-text table: at most a line's
// characters; AlAbrir runs when its list opens.
class TCajaTextoLibre : public TComboBusqueda
{
  public:
    TCajaTextoLibre(const QString& nombre, QWidget* padre);
    std::function<void()> AlAbrir;
    void showPopup() override;
};

using CombosEntidades = std::array<TComboBusqueda*, 3>; // teacher, group, room
using CajasTextoLibre = std::array<TCajaTextoLibre*, 5>;

// The lookups of a teacher, group and room (ABREV of the data module's
// lists) named `nombres`.
CombosEntidades CreaCombosEntidades(const std::array<const char*, 3>& nombres, QWidget* padre);
// The five line boxes, named `prefijo` 1 to 5.
CajasTextoLibre CreaCajasTexto(const char* prefijo, QWidget* padre);
// The labels "1" to "5" of the boxes, and those of the free text's lookups.
std::array<QLabel*, 5> CreaNumerosTexto(QWidget* padre);
std::array<QLabel*, 3> CreaRotulosTexto(QWidget* padre);

// The lists' captions from the language file (and the boxes' "Texto").
void TraduceListasSesion(const CombosEntidades& a, const CombosEntidades& b, const CajasTextoLibre& cajas);
// The data module's lists the lookups read, opened when closed (the lines
// table too with `conLineas`), and the lookups filled once.
void AbreListasSesion(bool conLineas, std::initializer_list<TComboBusqueda*> combos);

std::array<std::string, 3> TextosDe(const CombosEntidades& c);
std::array<std::string, 5> TextosDe(const CajasTextoLibre& c);
// A free text's lines and its teacher, group and room into the controls.
void MuestraTextoLibre(const CajasTextoLibre& cajas, const CombosEntidades& entidades, const TTextoLibre& t);
// The entity of the cell a window stands on, in the lookup of its kind.
void ProponEntidad(const CombosEntidades& entidades, TTipoEntidades tipo, int entidad);
