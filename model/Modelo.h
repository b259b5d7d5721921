#pragma once
// The in-memory timetable model: fixed-capacity arrays of plain records,
// allocated once (CreaModelo), reset in place (BorraModelo, BorraSolucion)
// and freed at exit (LiberaModelo).
//
// Records keep the field order and widths of the data file's images; char[n]
// holds at most n-1 Windows-1252 characters and a terminator. The data file is
// written field by field from these records, never as raw memory.
#include "model/Capacidades.h"
#include "model/Escuela.h"
#include "platform/Constantes.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace modelo {

inline constexpr int32_t VACIO = tv::Vacio;                 // 29999
inline constexpr int32_t INDETERMINADO = tv::Indeterminado; // 29998

// ---- records ----

// A group, teacher or room.
struct TEntidad
{
    int32_t Id;
    int32_t N;
    // Teachers and rooms: NOMBRE. Groups: TURNO[2] NIVEL[6] CURSO[4] GRUPO[2] at the start.
    char Nombre[41];
    char ABREV[5];
    int32_t MAXHDIA; // teachers: MAXHDIA; groups and rooms: MAXALUM
    int32_t MINHDIA;
    // Teachers: DEPART; rooms: EDIFICIO[2] at the start; groups: empty.
    char Texto2[41];
    char PREF[41];
    char Cuadro[280];
    int32_t* Ocupacion; // 280 cells; allocated with the array, survives resets
    int32_t Reservado1;
    int32_t Reservado2;

    // Group name area, as laid out in Nombre.
    char* TURNO() { return Nombre; }
    char* NIVEL() { return Nombre + 2; }
    char* CURSO() { return Nombre + 8; }
    char* GRUPO() { return Nombre + 12; }
    const char* TURNO() const { return Nombre; }
    const char* NIVEL() const { return Nombre + 2; }
    const char* CURSO() const { return Nombre + 8; }
    const char* GRUPO() const { return Nombre + 12; }
    int32_t& MAXALUM() { return MAXHDIA; }
    char* DEPART() { return Texto2; }
    char* EDIFICIO() { return Texto2; }
};

struct TNombreAsig
{
    int32_t Id;
    char NOMBRE[41];
    char ABREV[5];
    char ABREV8[9];
    uint8_t POND;
    int32_t COLORFONDO;
    int32_t ESTILOFOND;
    int32_t COLORFUENT;
    int32_t ACTIV;
};

struct TLineaAsig
{
    int32_t ID;
    char ASIG[5];
    char GRUP[5];
    char PROF[5];
    char AULA[5];
    char ACTIV[8];
    int32_t IdNomAsig;
    int32_t IdGrupo;
    int32_t IdProf;
    int32_t IdAula;
    int32_t IdActiv;
    char EDIFICIO;
    char NHORAS[4];
    char SESI[29];
    int16_t NALUM;
    char TIPO;
    int16_t NCON;
    int16_t NCONFLEX;
    char TipoConexion;
    int16_t NIVELCON;
    char SESICON[29];
    char PREF[41];
};

// Marcas bits.
inline constexpr uint8_t MarcaFija = 1;
inline constexpr uint8_t MarcaMarcada = 2;
inline constexpr uint8_t MarcaBusqueda = 4;

struct TSesion
{
    int32_t Linea;
    int32_t IdNomAsig;
    int32_t IdGrupo;
    int32_t IdProf;
    int32_t IdProfElegido;
    int32_t IdProfGuardado;
    int32_t IdAula;
    int32_t IdAulaElegida;
    int32_t IdAulaGuardada;
    int32_t IdGrupoR;
    int32_t IdProfR;
    int32_t IdAulaR;
    int32_t FilaAsigProf;
    int32_t Siguiente;
    uint8_t Marcas;
    int32_t Posicion;
    int8_t Duracion;
    int32_t NALUM;
    char TIPO;
    int16_t Desplazamiento;
    int16_t Pieza;
    int16_t NumPiezas;
    int16_t IdAnillo;
    char EDIFICIO;
    int16_t NCON;
    int16_t NCONFLEX;
    int16_t NIVELCON;
    uint8_t Disgregada;
    uint8_t Fila;
    uint8_t Columna;
    int32_t Emparejada;
};

struct TTextoLibre
{
    int16_t Posicion;
    int32_t IdProf;
    int32_t IdGrupo;
    int32_t IdAula;
    char Lineas[5][26];
};

struct TAsigProf
{
    int32_t ID;
    int32_t IdNomAsig;
    char ASIG[5];
    char NIVEL[6];
    char CURSO[4];
    int32_t IdProfes[10];
    char PR[10][5];  // PR1..PR10
    uint8_t NGR[10]; // NGR1..NGR10
    uint8_t Usos[10];
};

struct TCeldaConexion
{
    int32_t Linea;
    uint8_t Duracion;
    int16_t Pieza;
    int16_t NumPiezas;
    int16_t Desplazamiento;
    int16_t Conexion;
    int16_t IdAnillo;
    int32_t Posicion;
    int32_t Sesion;
};

struct TConexion
{
    int32_t* Lineas; // member lines ascending, ended by -1; null when unused
    int32_t COLORFONDO;
    int32_t ESTILOFOND;
    int32_t COLORFUENT;
    int32_t Reparto;        // 0 plain, 1 flexible, 2 flexible arranged by the user
    TCeldaConexion* Celdas; // (Filas + 1) x Columnas, row by row; last row = header
    int32_t Filas;
    int32_t Columnas;
};

struct TComentario
{
    char Tipo; // 'G', 'P', 'A'
    int32_t IdEntidad;
    char Texto[300];
};

struct TAuxAsig; // working record of a subject line during preparation (Claves)

// ---- grid, day and option parameters ----
// The counts bounded by the arrays they index: a count read from a file is
// only trusted after this.
int DiasEnUso(const TEscuela& esc);
int CeldasDiaEnUso(const TEscuela& esc);
int LineasEnUso(const TEscuela& esc);

// ---- operations ----
int CreaModelo();
void LiberaModelo();
void BorraModelo();
void BorraSolucion(TEscuela& esc, int conTextosLibres);
inline void BorraSolucion(int conTextosLibres)
{
    return BorraSolucion(Escuela(), conTextosLibres);
}

// The pieces kept beside the model that its resets and release reach, each
// defined with its piece: the lines' working records (model/AuxAsig.h), the
// search's kept facts (model/CachesBusqueda.h), the solution editor's
// selection and free texts (model/ServiciosSolucion.h).
void BorraAuxAsig(TEscuela& esc);
void LiberaAuxAsig(TEscuela& esc);
// The data or the layout of the sessions changed: every kept fact goes.
void InvalidaCachesBusqueda(TEscuela& esc);
// Clears free texts outside the week or over a cell holding a session.
void DepuraTextosLibres();
// Empties a free-text record: every byte zero, no entity, no cell.
void VaciaTextoLibre(TTextoLibre& t);

// One record back to the empty record of a reset (29999 in its identity and
// references; a group, teacher or room keeps its occupancy grid, all free).
void VaciaNomAsig(TNombreAsig& n);
void VaciaEntidad(TEntidad& e);
void VaciaLineaAsig(TLineaAsig& l);
void VaciaAsigProf(TAsigProf& a);

TLineaAsig* ObtenLineaAsig(TEscuela& esc, int i);
inline TLineaAsig* ObtenLineaAsig(int i)
{
    return ObtenLineaAsig(Escuela(), i);
}
TSesion* ObtenSesion(TEscuela& esc, int i);
inline TSesion* ObtenSesion(int i)
{
    return ObtenSesion(Escuela(), i);
}
TAuxAsig* ObtenAuxAsig(TEscuela& esc, int i);
inline TAuxAsig* ObtenAuxAsig(int i)
{
    return ObtenAuxAsig(Escuela(), i);
}
TTextoLibre* ObtenTextoLibre(int i);
TCeldaConexion* ObtenCeldaConexion(TEscuela& esc, int conexion, int fila, int columna);
inline TCeldaConexion* ObtenCeldaConexion(int conexion, int fila, int columna)
{
    return ObtenCeldaConexion(Escuela(), conexion, fila, columna);
}

// Defined with the rings' kept facts (model/Anillos.cpp), which it asks first.
int BuscaCabezaAnillo(TEscuela& esc, int sesion);
inline int BuscaCabezaAnillo(int sesion)
{
    return BuscaCabezaAnillo(Escuela(), sesion);
}
// The sessions of the ring of `sesion` in ring order from it (none for an
// index outside the sessions); the walk is bounded so a corrupt cycle cannot
// hang it.
std::vector<int> SesionesDelAnillo(TEscuela& esc, int sesion);
inline std::vector<int> SesionesDelAnillo(int sesion)
{
    return SesionesDelAnillo(Escuela(), sesion);
}
int UsaMediasHoras();
// Whether the hours texts of a subject line (NHORAS, SESI, SESICON) hold a
// half hour.
bool LineaConMedio(const TLineaAsig& l);

// Rebuilds NumBloquesDia and LimitesBloquesDia from Corte1..Corte6 and NumHoras.
void ReconstruyeBloquesDia();

// Half-hour cells of one hour step: 2, or 1 when sessions may last half hours.
inline int Paso(const TEscuela& esc)
{
    return 2 - esc.MediasHoras;
}

// Cells of one day and of the week under the school's parameters.
inline int CeldasDia(const TEscuela& esc)
{
    return esc.NumHoras * 2;
}
inline int CeldasSemana(const TEscuela& esc)
{
    return esc.NumDias * esc.NumHoras * 2;
}

// true when `i` can index an array holding `n` records (a reference read from
// outside is only trusted after this).
inline bool IndiceValido(int i, int n)
{
    return i >= 0 && i < n;
}

// Ring walks are bounded by this many steps, so a corrupt cycle cannot hang.
inline constexpr int MaxPasosAnillo = MaxSesiones + Reserva;

// A subject-line reference usable as an index (neither a sentinel nor garbage).
inline bool LineaReal(int32_t l)
{
    return l >= 0 && l < MaxLineasAsig;
}
inline bool LineaReal(const TSesion& s)
{
    return LineaReal(s.Linea);
}
// A connection number usable as an index (1..999; slot 0 is not used).
inline bool ConexionValida(int n)
{
    return n >= 1 && n < MaxConexiones;
}

// Calls f(index, record) for every member of the ring of `s`, from `s` on in
// ring order, bounded so a corrupt cycle cannot hang. When f answers a bool,
// false ends the walk.
template <class F> void RecorreAnillo(TEscuela& esc, int s, F&& f)
{
    if (!esc.Sesiones || !IndiceValido(s, MaxSesiones)) return;
    int m = s;
    for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, int, TSesion&>, bool>) {
            if (!f(m, esc.Sesiones[m])) return;
        } else {
            f(m, esc.Sesiones[m]);
        }
        m = esc.Sesiones[m].Siguiente;
        if (m == s || !IndiceValido(m, MaxSesiones)) return;
    }
}
template <class F> void RecorreAnillo(int s, F&& f)
{
    RecorreAnillo(Escuela(), s, std::forward<F>(f));
}

} // namespace modelo
