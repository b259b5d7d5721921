#pragma once
// What the session panel and the session editor build alike: their tabs
// "Sesión" and "Texto libre" with the values, lookups and line boxes on
// them, their value labels and buttons, the captions of their lists and
// what they show of a free text. Each window lays them out its own way.
#include "model/FormatoCelda.h"
#include "model/Modelo.h"
#include "solution/ui/ComboBusqueda.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

class QLabel;
class QPushButton;
class QTabWidget;
namespace plat {
class Tabla;
}

// What both session windows know: the session they show, the search's last
// result and the cell of a solution window they were opened on. Each window
// keeps it to itself; the window it was opened from sets the cell.
struct EstadoVentanaSesion
{
    int SesionMostrada = -1;
    int ResultadoBusqueda = -1;
    modelo::TTipoEntidades Entidades = modelo::TTipoEntidades::Ninguna;
    int EntidadActual = 0, DiaActual = 0, HuecoActual = 0;

    // The kind of entity of the view, and the cell of it.
    void FijaEntidades(modelo::TTipoEntidades tipo) { Entidades = tipo; }
    void FijaCelda(int entidad, int dia, int hueco)
    {
        EntidadActual = entidad;
        DiaActual = dia;
        HuecoActual = hueco;
    }
};

// A command of a session window's control (a button, a box left, a list
// opened, a cell chosen), run through plat::EjecutaOrden: what it throws (a
// table another program keeps, a full disk) is said and the window goes on.
std::function<void()> OrdenSesion(std::function<void()> orden);

// Closes a table as a window goes, from its destructor, as
// plat::CierraTablaDiciendo does, under the windows' "Atención".
void CierraTablaDiciendo(plat::Tabla& t);

// A label that shows data, and a button with its hint.
QLabel* ValorSesion(const char* nombre, QWidget* padre);
QPushButton* BotonSesion(const char* nombre, const char* texto, const char* pista, QWidget* padre);

// A line box of a free text over the free-text table: at most a line's
// characters; AlAbrir runs when its list opens.
class TCajaTextoLibre : public TComboBusqueda
{
  public:
    TCajaTextoLibre(const QString& nombre, QWidget* padre);
    void AlAbrir(std::function<void()> f) { alAbrir_ = std::move(f); }
    void showPopup() override;

  private:
    std::function<void()> alAbrir_;
};

using CombosEntidades = std::array<TComboBusqueda*, 3>; // teacher, group, room
using CajasTextoLibre = std::array<TCajaTextoLibre*, 5>;

// The lists' captions from the language file (and the boxes' "Texto").
void TraduceListasSesion(const CombosEntidades& a, const CombosEntidades& b, const CajasTextoLibre& cajas);
// The data module's lists the lookups read, opened when closed (the lines
// table too with `conLineas`), and the lookups filled once.
void AbreListasSesion(bool conLineas, std::initializer_list<TComboBusqueda*> combos);

std::array<std::string, 3> TextosDe(const CombosEntidades& c);
std::array<std::string, 5> TextosDe(const CajasTextoLibre& c);
// A free text's lines and its teacher, group and room into the controls.
void MuestraTextoLibre(const CajasTextoLibre& cajas, const CombosEntidades& entidades,
                       const modelo::TTextoLibre& t);
// The entity of the cell a window stands on, in the lookup of its kind.
void ProponEntidad(const CombosEntidades& entidades, modelo::TTipoEntidades tipo, int entidad);

// The controls of the "Sesión" tab that both windows show: the session's
// values with their captions (subject, teacher, group, room and two of the
// window's own), the teacher and room patterns, the reassignment lookups,
// the duration and the day and hour. The window adds its own buttons and
// lays them out.
struct PestanaSesion
{
    QWidget* Tab = nullptr;
    QLabel *NomAsg = nullptr, *Prof = nullptr, *ProfVar = nullptr, *Grup = nullptr, *Aula = nullptr,
           *AulaVar = nullptr;
    std::array<QLabel*, 2> Propios{};
    // The captions of Valores(), in its order.
    std::array<QLabel*, 6> Rotulos{};
    QLabel* RotuloReasignar = nullptr;
    CombosEntidades Reasignados{};
    QLabel *Ses = nullptr, *DiaHora = nullptr;

    std::array<QLabel*, 6> Valores() const { return {NomAsg, Prof, Grup, Aula, Propios[0], Propios[1]}; }
    // The teacher, group and room shown: what a reassignment replaces.
    std::array<std::string, 3> TextosPropios() const;
};

// A value of the window's own on the "Sesión" tab: its label's name, its
// caption's name and text.
struct ValorPropio
{
    const char* nombre;
    const char* rotulo;
    const char* texto;
};

// The tab "Sesión" added to `pagina`, with its controls created in the order
// the focus runs through them.
PestanaSesion CreaPestanaSesion(QTabWidget* pagina, const std::array<ValorPropio, 2>& propios);

// The controls of the "Texto libre" tab that both windows show: the five
// line boxes (named `prefijo` 1 to 5) with their numbers, and the teacher,
// group and room the text goes to.
struct PestanaTexto
{
    QWidget* Tab = nullptr;
    CajasTextoLibre Cajas{};
    std::array<QLabel*, 5> Numeros{};
    QLabel* RotuloDestino = nullptr;
    CombosEntidades Entidades{};
    std::array<QLabel*, 3> Rotulos{};

    // The boxes lose the focus while their window goes: `receptor`'s
    // handlers must not run then.
    void Desconecta(QObject* receptor) const;
};

PestanaTexto CreaPestanaTexto(QTabWidget* pagina, const char* prefijo);
