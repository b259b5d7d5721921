#pragma once
// One run of the automatic organisation: the walk over the students from the
// largest type down (the driver) and the placement search that puts each
// chunk of identical students into a group, divisions and connection labels.
// It works on the working records of a MotorOrganizador and keeps their sums
// in step through ColocaAlumno/QuitaAlumno only, so every abandoned attempt is
// undone exactly.
//
// The run shows itself through InterfazOrganizacion: the organisation dialog
// implements it, tests and the benchmark fake it. The dialog's buttons act
// only by changing the run state (PulsaParar) from inside the pump.
#include "organiser/Motor.h"

#include <array>
#include <cstdint>
#include <string>

namespace organizador {

class InterfazOrganizacion
{
  public:
    virtual ~InterfazOrganizacion() = default;
    // Called before every node and every candidate division, unthrottled:
    // the dialog shows the budget and pumps through plat::Bombea; fakes use
    // it to press "&Parar" at a chosen moment.
    virtual void MuestraMemoria(int /*presupuesto*/) {}
    // The progress of the run (texts in Windows-1252, "\n" line breaks).
    virtual void MuestraColocando(const std::string& /*texto*/, int /*actual*/, int /*sinColocar*/) {}
    virtual void MuestraNoPuedoColocar(const std::string& /*texto*/) {}
};

inline constexpr int kPresupuestoMemoria = 1048576;
inline constexpr int kNodosLista = 201; // the last one is the end marker
inline constexpr int kNodosSacados = 200;

// n! in 64 bits (1 below 2): blocks of up to the 20 subject slots.
uint64_t Factorial(int n);
// The order in which the n subjects of a block are tried for permutation
// `indice` (0 .. n! - 1): positions 0 .. n - 1 into `resultado`.
void Permutacion(int n, uint64_t indice, int* resultado);

// A search list is an array of at most 201 nodes made by CreaArbol, whose
// last node is the end marker (Tipo -2); a node's Hijos is such a list.
using ListaNodos = TNodoArbol;

class Organizacion
{
  public:
    Organizacion(MotorOrganizador& motor, InterfazOrganizacion& interfaz) : m(motor), ui(interfaz) {}
    ~Organizacion();

    MotorOrganizador& m;
    InterfazOrganizacion& ui;

    // --- run state
    std::string Modo;      // "todos", "nocol", "uno"; empty until a run starts
    int Parada = 0;        // 0 running, 1 stop, 2 memory exhausted
    int Trozo = 1000;      // students placed together by the last pass
    int Regenerando = 0;   // the progress heading
    int InicioOptimos = 0; // 0: the optimal counts are tried first
    bool SepararOpciones = false;
    int PasosProfundidad = 2;
    int Presupuesto = kPresupuestoMemoria;
    // Counters for the benchmark: nodes searched, candidate divisions tried.
    long long Nodos = 0;
    long long DivisionesProbadas = 0;
    // The run ended with a chunk it could not place (or was stopped): its
    // "NO PUEDO COLOCAR" text.
    bool NoPudo = false;
    std::string TextoFinal;

    // "&Parar" and "&Salir" during a run.
    void PulsaParar()
    {
        Parada = 1;
        m.AlumnoActual = -1;
    }

    // --- the driver
    // Mode 1 places every student, 2 those without a group, 3 those of the
    // selected types; false when the working records could not be prepared.
    bool Organiza(int modo);
    void ColocaAlumnos(const char* codigoCurso);
    int CuantosColocar(int actual, int previo) const;
    void BorraColocacion(const char* codigoCurso);
    bool PreparaRegenerar(const char* codigoCurso);
    int SinColocar() const;
    std::string TextoColocando(int actual, int trozo) const;
    std::string TextoNoPuedoColocar(int inicio) const;

    // --- the search
    int BuscaArbol(ListaNodos* lista, int a, int b, int c, int profundidad);
    int BuscaColocacion(TNodoArbol& nodo, int a, int b, int c, int profundidad, ListaNodos* sacados,
                        int fresco);
    int ColocaDirecto(TNodoArbol& nodo, int a, int b, int c);
    int SacaTipoDeGrupo(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco);
    int VaciaGrupo(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco);
    int SacaAsignatura(TNodoArbol& nodo, int a, int b, int c, ListaNodos* sacados, int fresco);
    int ColocaEnGrupo(TNodoArbol& nodo, ListaNodos* sacados, int grupo, int* reanudaDiv,
                      uint64_t* reanudaPerm, int* divElegidas, int* conElegidas, int a, int b, int c);
    int SacaAlumno(int alumno, ListaNodos* lista, int cuenta);

    // --- node primitives
    void ColocaAlumnoNodo(const TNodoArbol& nodo, int alumno);
    void QuitaAlumnoNodo(int alumno);
    void AplicaNodo(const TNodoArbol& nodo);
    void DeshaceNodo(const TNodoArbol& nodo);
    void SacaNodo(const TNodoArbol& nodo);
    void RestauraNodo(const TNodoArbol& nodo);
    int BuscaSinColocar(const TNodoArbol& nodo) const;
    int BuscaColocadoNodo(const TNodoArbol& nodo) const;
    int BuscaColocadoAntes(const TNodoArbol& nodo) const;
    void DeshaceArbol(ListaNodos* lista);
    void RestauraArbol(ListaNodos* lista);
    void DeshaceHijos(ListaNodos* lista);

    // --- lists; CreaArbol reports a failed allocation (stop state 2) and
    // gives null.
    ListaNodos* CreaArbol(int n);
    void LiberaArbol(ListaNodos* lista);
    void IniciaNodo(TNodoArbol& nodo) const;
    void CopiaNodo(TNodoArbol& destino, const TNodoArbol& origen) const;
    // For tests: the n-th list made from now on fails (1 = the next one).
    int SimulaFalloLista = 0;

    // --- checks
    bool CabeEnGrupo(int curso, int g, int c, int n) const;
    bool CabeEnDivision(int s, int d, int g, int c, int n) const;
    bool CompruebaDivisionGrupo(int s, int d, int g, int a) const;
    bool CompruebaUnaDivision(int s, int d, int g, int b) const;
    bool CompruebaOpcion(int curso, int g, char letra, bool separar, int c) const;
    bool CompruebaBloque(int s, int d, int g, int a, int b, int c) const;
    bool CompruebaConexiones(int s, int d, int g, int l, int a, int b, int c) const;

  private:
    // Chooses divisions and labels for the node's entries in group g.
    bool EligeEnGrupo(TNodoArbol& nodo, int g, int a, int b, int c, bool directo, const int* reanudaDiv,
                      uint64_t reanudaPermInicio, int* divElegidas, int* conElegidas, int& ultimaDiv,
                      uint64_t& ultimaPerm);
    void MuestraMemoria();

    // Repair strategy, kept from one call to the next within a pass.
    int nivel_ = 1;
    int nivelFresco_ = 1;
    int grupoReanuda_ = 0;
    int tipoReanuda_ = 0;
    int asigReanuda_ = 0;
    std::array<std::array<int, kAsigsTipo + 1>, 4> reanudaDiv_{};
    std::array<std::array<uint64_t, kAsigsTipo + 1>, 4> reanudaPerm_{};
    void ReiniciaReanuda(int nivel);
    // A repair's try of the node in group `grupo` with the students in
    // `sacados` out: placed, it takes the divisions and labels chosen; else
    // the level's resume point starts again. `reanudado`: the try is the one
    // the level succeeded with last, taken up again where it stopped.
    bool ReparaEnGrupo(TNodoArbol& nodo, ListaNodos* sacados, int grupo, int nivel, int a, int b, int c,
                       bool reanudado);
    int listasHechas_ = 0;
};

} // namespace organizador
