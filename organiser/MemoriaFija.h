#pragma once
// The automatic organisation's memory: one course of the data folder held in
// plain records (the fixed memory) and the working records a placement run
// reads and updates, with the index of working students by type and group
// and ColocaAlumno/QuitaAlumno, which keep every count in step. The labels
// (organiser/Conexiones.h) and the course's loading and writing
// (organiser/Motor.h) are built over it; it knows neither.
//
// Everything is sized from the course's data. The formats bound two counts:
// a course holds at most 30 groups (its 30 own group limits) and a subject at
// most 62 divisions (one character of an alphabet each); CompruebaLimites
// refuses more. Texts are Windows-1252 bytes as stored.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace organizador {

inline constexpr int kAsigsTipo = 20;      // subject slots of a type or student
inline constexpr int kMaxGruposCurso = 30; // places of NMAXAL
inline constexpr int kSinLimitePropio = 1000;
inline constexpr int kNumLetrasOpcion = 10; // option letters A to J
inline constexpr int kActualSinMemoria = -111;

struct TNombreAsigOrg
{
    char NOMBRE[31];
    char ABREV[5];
};

struct TCursoOrg
{
    char ABREV[4]; // these 4 bytes are the course's code wherever a record names it
    int32_t NGRUP;
    int32_t MAXALUM;
    int32_t NMAXAL[kMaxGruposCurso];
};

struct TAsigCursoOrg
{
    char CURSO[4];
    char ASIG[8];
    int32_t NDIV;
    int32_t MAXALUM;
    int32_t NPROF;
    int32_t BLOPT;
    int32_t NASALUM;
    int32_t NMAXAL[kMaxGruposCurso];
};

struct TAsigTipoOrg
{
    char ASIG[5]; // empty = free slot
    uint8_t DIV;
    uint8_t CON;
};

// A type record, or a student record (NALUM 1).
struct TTipoOrg
{
    int32_t Origen;
    int32_t Numero;
    int32_t NALUM; // a type record with 0 is not in use
    char CURSO[4];
    uint8_t GRUPO; // 255 = not placed
    char OPCION;
    uint8_t REPITE;
    uint8_t SELEC;
    TAsigTipoOrg Asigs[kAsigsTipo];
};

// A rows x columns matrix; m[fila][columna].
template <class T> class Matriz
{
  public:
    void Crea(int filas, int columnas, T valor)
    {
        filas_ = filas;
        columnas_ = columnas;
        datos_.assign(size_t(filas) * size_t(columnas), valor);
    }
    void Libera()
    {
        filas_ = columnas_ = 0;
        datos_.clear();
        datos_.shrink_to_fit();
    }
    void Llena(T valor) { std::fill(datos_.begin(), datos_.end(), valor); }
    T* operator[](int fila) { return datos_.data() + size_t(fila) * size_t(columnas_); }
    const T* operator[](int fila) const { return datos_.data() + size_t(fila) * size_t(columnas_); }
    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    bool Vacia() const { return datos_.empty() && filas_ == 0; }
    std::vector<T>& Datos() { return datos_; }

  private:
    int filas_ = 0, columnas_ = 0;
    std::vector<T> datos_;
};

// Working record of a course subject. The matrices have rows 0..NumDiv
// (row NumDiv: students placed without a division) and one column per group
// of the subject's course; a subject without divisions has none.
struct TClaveAsig
{
    int32_t Curso = -1;
    int32_t NumDiv = 0;
    int32_t DivUtiles = 0;
    Matriz<int32_t> Alumnos;
    std::vector<int32_t> AlumnosDiv;
    int32_t Total = 0;
    int32_t OptimoDiv = 0;
    int32_t SigBloque = -1;
    int32_t Profesores = 0;
    Matriz<uint8_t> Conexion;
    Matriz<uint8_t> ConexionPrevia;
    // Scratch of the label flood fill. A cell counts as marked only when its
    // epoch is the engine's current one, so clearing every mark is one step.
    Matriz<uint8_t> Marca;
    Matriz<uint32_t> EpocaMarca;

    bool TieneMatrices() const { return Alumnos.Filas() > 0; }
};

struct TClaveCurso
{
    int32_t NumGrupos = 0;
    std::vector<int32_t> AlumnosGrupo;
    Matriz<int32_t> AlumnosOpcion; // [group][letter - 'A']
    int32_t NumAsig = 0;
    int32_t Total = 0;
    int32_t OptimoGrupo = 0;
};

struct TAsigClave
{
    int32_t Asig = -1;
    uint8_t Div = 255;
    uint8_t Con = 255;
};

struct TClaveAlumno
{
    int32_t Tipo = -1;
    int32_t Origen = 0;
    int32_t Cuenta = 0;
    uint8_t Hecho = 0;
    uint8_t Curso = 255;
    uint8_t Grupo = 255;
    char Opcion = 0;
    uint8_t Repite = 0;
    uint8_t Selec = 0;
    std::array<TAsigClave, kAsigsTipo + 1> Asigs; // only the counted subjects, packed
};

class MemoriaOrganizador
{
  public:
    // The step-5 classification's subject lists: the subjects that count for
    // types, and the optional ones (those not every student takes).
    std::vector<std::string> ListaAsigCuenta;
    std::vector<std::string> ListaAsigOptativas;

    // --- fixed memory
    std::vector<TNombreAsigOrg> NomAsgOrg;
    std::vector<TCursoOrg> CursosOrg;
    std::vector<TAsigCursoOrg> AsigCurOrg;
    std::vector<TTipoOrg> TiposOrg;
    std::vector<TTipoOrg> AlumnosOrg;
    int NumNomAsgOrg = 0;
    int NumCursosOrg = 0;
    int NumAsigCurOrg = 0;
    int NumTiposOrg = 0;
    int NumAlumnosOrg = 0;
    int NumAsigsOrg = 0; // subject slots in use: the loops over slots stop here
    int TotalAlumnosOrg = 0;

    // --- working records of a run
    std::vector<TClaveAsig> ClavesAsig;
    std::vector<TClaveCurso> ClavesCurso;
    std::vector<TClaveAlumno> ClavesAlumno;
    int NumClavesAlumno = 0;
    // The run's current student; kActualSinMemoria after an exhausted memory.
    int AlumnoActual = -1;

    // For tests: the allocation with this tag ("EN MEMOFIJA 3", ...) fails.
    std::string SimulaFalloMemoria;

    // Reserves the fixed arrays for that many records each and resets them.
    // On a failed allocation: the memory box with its tag, everything freed,
    // false.
    bool ReservaMemoFija(int nombres, int cursos, int asignaturas, int alumnos);
    void LiberaMemoFija();
    void IniciaMemoFija();
    void IniciaNombreAsigOrg(int i);
    void IniciaCursoOrg(int i);
    void IniciaAsigCursoOrg(int i);
    void IniciaTipoOrg(int i);
    void IniciaAlumnoOrg(int i);
    // Resets any type or student record (course: the first course record's).
    void IniciaRegistro(TTipoOrg& r) const;

    // The first course (other than `salta`) whose 4 code bytes are `codigo`; -1.
    int BuscaCurso(const char* codigo, int salta = -1) const;
    // The first course subject (other than `salta`) of that course and subject.
    int BuscaAsigCurso(const char* curso, const char* asig, int salta = -1) const;
    int CuentaAlumnosCurso(int curso) const;
    // NumTiposOrg / NumAlumnosOrg from the last record in use.
    int CuentaTipos();
    int CuentaAlumnos();

    // Empty when the loaded course can be held and written; otherwise the
    // message that refuses the run (more than 30 groups, more than 62
    // divisions in a subject).
    std::string CompruebaLimites() const;

    // Builds the working records; false after a failed allocation (memory box
    // shown, records freed, AlumnoActual = -111) or when CompruebaLimites refuses.
    bool AsignaClavesOrg();
    void LiberaClaves();
    static void IniciaClaveAlumno(TClaveAlumno& a);
    int ComparaAlumnos(int i, int j) const;
    void CambiaAlumnos(int i, int j);

    // --- index of the working students (valid from AsignaClavesOrg on)
    // The working students of type `tipo`: ClavesAlumno[desde, hasta).
    struct Rango
    {
        int desde = 0, hasta = 0;
    };
    Rango AlumnosDelTipo(int tipo) const;
    // The working students in group `grupo` (255: those without a group), in
    // ascending index order. Kept by ColocaAlumno and QuitaAlumno.
    const std::vector<int>& AlumnosDelGrupo(uint8_t grupo) const;
    // Whether some working student of s's course takes both subjects.
    bool SeTomanJuntas(int s, int s2) const;

    // Places working student `i` in `grupo` with, for each of its entries j,
    // division div[j] and label con[j] (divisions not below NDIV count
    // nothing), keeping every count of the working records in step. A
    // placed student leaves its old group first; a group the course lacks
    // changes nothing.
    void ColocaAlumno(int i, uint8_t grupo, std::span<const uint8_t> div, std::span<const uint8_t> con);
    // The inverse: the student leaves its group; a label cell left without
    // students returns to none.
    void QuitaAlumno(int i);

    // The type a working student belongs to: its TiposOrg record or -1
    // (EsDelTipo: -1 when not of that type).
    int EsDelTipo(const TTipoOrg& tipo, const TClaveAlumno& alumno) const;
    int BuscaTipo(const TClaveAlumno& alumno) const;
    // The teachers each subject needs: the most rows one label of the
    // previous labels occurs in.
    void CuentaProfesores();

    // Position of a subject in ListaAsigCuenta; -1 when it does not count.
    int PosicionCuenta(const char* asig) const;

  protected:
    bool ClavesListas() const { return clavesListas_; }

  private:
    // The steps of AsignaClavesOrg, in order: the records reserved; the
    // working students with their subjects, types and order; each subject's
    // counts, matrices and optional-block ring; the courses; the subjects
    // taken together; the students placed before the run and the divisions
    // left to choose; the index.
    void ReservaClaves();
    void ClavesDeAlumnos();
    void ClavesDeAsignaturas();
    void ClavesDeCursos();
    void AnotaAsignaturasJuntas();
    void CuentaAlumnosPrevios();
    void ConstruyeIndice();
    bool clavesListas_ = false; // AsignaClavesOrg built every working record
    std::vector<Rango> rangosTipo_;
    std::vector<std::vector<int>> porGrupo_; // [NGRUP] = without a group
    std::vector<uint8_t> juntas_;            // NumAsigCurOrg x NumAsigCurOrg
};

// Copies `texto`, cut to `n` characters, into a fixed field of `n` characters
// and the terminator after them (n + 1 bytes), zero-filled.
void CopiaCampo(char* destino, size_t n, std::string_view texto);
// A fixed field's text, up to its first zero.
std::string TextoCampo(const char* campo, size_t n);

} // namespace organizador
