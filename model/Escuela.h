#pragma once
// The school the engine works on, in one object: its records and counts, its
// week, the generation's parameters and weights, the state flags, and the
// working data of the preparation and the search (loads, rings, caches).
// Escuela() is the school in use: the program's own, made at start, unless a
// scope holds another (EscuelaEnUso), as a test does with a school of its own.
//
// Only what the school and its search own lives here. Language texts, the
// interface's fonts and cell formats, the hour-row texts of the presentation,
// the windows' row maps and selections, the clipboard copies and the run's
// driver stay with their windows and settings.
//
// This header includes no other header of the model: every one of them
// reaches the school through it.
#include "model/Capacidades.h"
#include "platform/Memoria.h"

#include <cstdint>
#include <memory>
#include <string>

namespace modelo {

struct TNombreAsig;
struct TEntidad;
struct TAsigProf;
struct TLineaAsig;
struct TSesion;
struct TTextoLibre;
struct TConexion;
struct TComentario;
struct TAuxAsig;
struct TPesoLinea;
struct TAulaBusqueda;
struct FichaAnillo;
struct TTrabajoClaves;
struct TEstadoEditor;
// Frees what a unit above the school hangs on it with the function that unit
// gave when it made it: the school does not link against the units that fill
// it.
template <class T> struct BorradoDeQuienLoHizo
{
    void (*borra)(T*) = nullptr;
    void operator()(T* t) const { borra(t); }
};
// The key assignment's working buffers (model/Claves.cpp).
using BorraTrabajoClaves = BorradoDeQuienLoHizo<TTrabajoClaves>;
// What a unit of the preparation or the search keeps for one school between
// two calls (the facts a run keeps, scratch of its own), hung on the school by
// that unit: made on its first use by the unit, which alone knows its type.
template <class T> using TrabajoDeUnidad = std::unique_ptr<T, BorradoDeQuienLoHizo<T>>;
template <class T> [[gnu::noinline, gnu::cold]] void CreaTrabajo(TrabajoDeUnidad<T>& trabajo)
{
    trabajo = TrabajoDeUnidad<T>(new T(), {[](T* t) { delete t; }});
}
// (The search reaches its stores on every step: made once, they cost a test.)
template <class T> T& TrabajoDe(TrabajoDeUnidad<T>& trabajo)
{
    if (!trabajo) [[unlikely]]
        CreaTrabajo(trabajo);
    return *trabajo;
}
struct TTrabajoAnillos;
struct TTrabajoSinColocar;
struct TTrabajoColocacion;
struct TTrabajoCondiciones;
struct TTrabajoPreferencias;
struct TTrabajoPruebaCelda;
struct TTrabajoSesiones;
struct TTrabajoIncidencias;
struct TTrabajoEdicionManual;
namespace fichas_anillo {
struct PorSesion;
}

// Levels are small signed numbers; level 0 means "not applied".
struct TParamGen
{
    double HoraFallo = 0;        // elapsed run time (days) at the last failure; 0 none
    int32_t Parar = 0;           // no automatic restart / stop the review pass
    int8_t PrefDesde = 0;        // preferences: start level
    int8_t ContigDesde = 0;      // contiguity: start level
    int8_t AlterDesde = 0;       // alternation: start level
    int8_t Prohib = 1;           // prohibitions observed (0/1)
    int8_t PondDesde = 0;        // weighting: start level
    int8_t PrefHasta = 0;        // preferences: end level
    int8_t ContigHasta = 0;      // contiguity: end level
    int8_t AlterHasta = 0;       // alternation: end level
    int8_t PondHasta = 0;        // weighting: end level
    char AsigPondAlta = '?';     // heavy subjects: '?' anywhere, 'P' first, 'F' last, 'A' alternate
    int8_t MostrarCambios = 0;   // the user picks among change combinations (0/1)
    int8_t EdificioEnCortes = 1; // change of building only at the cuts (0/1)
    int8_t MinimoSesiones = 0;   // minimum sessions per teacher and day (start level; relaxed to 0)
    int32_t MinutosSesion = 0;   // time limit per session, 0 = none
    int32_t Avanzada = 0;        // advanced search (0/1)
    int32_t Poniendo = 0;        // 1 in placing modes, 0 in moving modes
    int32_t Regenerando = 0;     // the run follows a rebuild of the sessions
    int32_t Repaso = 0;          // 1 during the review pass
};

inline constexpr uint8_t PotenciaInicial = 2;
inline constexpr int32_t PesoHuecosInicial = 50, PesoProhibInicial = 20, PesoPreferInicial = 10,
                         PesoPonderInicial = 5, PesoAlterInicial = 50;

struct TMovimiento
{
    int32_t Sesion;  // head of the ring moved; -1 empty
    int32_t Destino; // cell the ring goes to; -1 none
    int32_t Origen;  // cell the ring leaves; -1 when it was not placed
};

inline constexpr int MaxMovimientos = 200;
inline constexpr int NumRegistrosCombinacion = 205;
inline constexpr int CombinacionEnCurso = 200;
// Combinations a single search records at most (records 0..199).
inline constexpr int MaxCombinacionesBusqueda = 200;
// The browser and the sort rely on the records of one search being exactly
// the ones below the list being built.
static_assert(MaxCombinacionesBusqueda == CombinacionEnCurso);
static_assert(CombinacionEnCurso < NumRegistrosCombinacion);

struct TCombinacion
{
    TMovimiento Movimientos[MaxMovimientos];
    int32_t NumMovimientos;
    float Huecos;
    float NoPreferidas;
    float Prohibidas;
    float Macros;
    float MinimoSesiones;
    float Ponderacion;
    float Alternancia;
    float Valor;
    float Reservado; // always 0
};

// One value per teacher slot, -1 (not computed yet) until the search fills it.
struct TPorProfesorSinCalcular
{
    int32_t v[MaxProfes];
    constexpr TPorProfesorSinCalcular() : v{}
    {
        for (int32_t& x : v)
            x = -1;
    }
    int32_t& operator[](int i) { return v[i]; }
    const int32_t& operator[](int i) const { return v[i]; }
};

struct TEscuela
{
    TEscuela() = default;
    TEscuela(const TEscuela&) = delete; // NumEntidadesBusqueda points into the school itself
    TEscuela& operator=(const TEscuela&) = delete;

    // ---- the records and their counts (model/Modelo.h) ----
    TNombreAsig* NomAsig = nullptr;
    TEntidad* Grupos = nullptr;
    TEntidad* Profes = nullptr;
    TEntidad* Aulas = nullptr;
    TAsigProf* AsigProf = nullptr;
    TLineaAsig* LineasAsig = nullptr;
    TSesion* Sesiones = nullptr;
    TTextoLibre* TextosLibres = nullptr;
    TConexion* Conexiones = nullptr;
    TConexion* CopiaConexiones = nullptr;
    TComentario* ComentariosEntidades = nullptr;
    TAuxAsig* AuxAsig = nullptr; // owned by the preparation; null until it allocates it

    int NumNomAsig = 0, NumLineasAsig = 0, NumGrupos = 0, NumProfes = 0, NumAulas = 0, NumAsigProf = 0;
    int NumTextosLibres = 0;
    int UltimaSesion = 0;
    int* NumEntidadesBusqueda = &NumGrupos;

    // ---- the week and the options ----
    int NumDias = tv::DefDias, NumHoras = tv::DefHoras;
    int MaxHorasProfDia = 5, MinHorasProfDia = 2;
    int Corte1 = 0, Corte2 = 0, Corte3 = 0, Corte4 = 0, Corte5 = 0, Corte6 = 0;
    int NumBloquesDia = 1;
    int LimitesBloquesDia[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int MediasHoras = 0, SesionesMitadHora = 0;
    int ProfIndeterminado = 0, AulaIndeterminada = 0;
    int ConexionesFlexibles = 0;
    int MacrosPref = 0;
    int VistaPrGrAs = 0, ImpedirCambiarNombres = 0;

    // ---- comments and palette ----
    char* ComentarioDatos = nullptr;    // 1200
    char* ComentarioSolucion = nullptr; // 1200
    char* ComentarioEntidad = nullptr;  // 300
    int32_t PaletaColores[24] = {};

    // ---- where the records live (model/Modelo.cpp): the arrays whose empty
    // record repeats, each in a block a reset puts back at the cost of the
    // pages written since, and one block for every occupancy grid ----
    plat::BloquePatron BloqueNomAsig, BloqueAsigProf, BloqueLineasAsig, BloqueSesiones, BloqueTextosLibres,
        BloqueComentarios, BloqueOcupacion;
    // A group, teacher or room record holds its own grid's address, so its
    // empty records do not repeat: each array's template is the whole array.
    plat::BloquePatron BloqueGrupos, BloqueProfes, BloqueAulas;
    // The preparation's working records (AuxAsig): zeros that cost only the
    // pages written; a reset gives those back.
    plat::BloquePatron BloqueAuxAsig;
    int32_t* OcupacionBloque = nullptr;

    // ---- state flags (model/Estado.h) ----
    uint8_t HayDatos = 0;
    uint8_t HaySolucion = 0;
    uint8_t SolucionModificada = 0;
    uint8_t DatosModificados = 0;
    int32_t HayErrores = 0;
    uint8_t EventosActivos = 0;
    uint8_t RecalcularClaves = 0;
    int32_t SistemaReorganizado = 0;
    uint8_t ReorganizacionAutomatica = 1;
    uint8_t SincronizarDatos = 1;
    uint8_t PreguntarComprobaciones = 1;
    std::string MarcaArchivoLeido; // of the last data file read; character 8 is its format letter

    // ---- generation conditions (model/ParamGen.h) ----
    TParamGen ParamGen;
    uint8_t Potencia = PotenciaInicial; // search depth, 1..6
    // Weights of the advanced search's valuation, 0..100 each.
    int32_t PesoHuecos = PesoHuecosInicial, PesoProhib = PesoProhibInicial, PesoPrefer = PesoPreferInicial,
            PesoPonder = PesoPonderInicial, PesoAlter = PesoAlterInicial;

    // ---- loads (model/Cargas.h) ----
    TPesoLinea* PesosLineas = nullptr;
    int NumPesosLineas = 0;
    int32_t* HorasClaseProf = nullptr;
    int32_t* HorasClaseGrupo = nullptr;
    int32_t* HorasClaseAula = nullptr;
    uint8_t* PonderacionGrupo = nullptr;
    float* CargaGrupo = nullptr;
    float* CargaProf = nullptr;
    float* CargaAula = nullptr;
    float* CargaConexion = nullptr;
    int NumHorasClaseProf = 0, NumHorasClaseGrupo = 0, NumHorasClaseAula = 0, NumPonderacionGrupo = 0;

    // ---- connections and rings (model/Claves.h, model/Conexiones.h, model/Anillos.h) ----
    int8_t CuentaMiembrosConexion[MaxConexiones] = {};
    int ConexionRedistribuida = tv::Vacio;
    int ContadorAnillos = -1;
    int EstadoDistribucion[10] = {};
    int ColumnaMovil[MaxCeldasSemana] = {};
    struct TFichasAnillo
    {
        fichas_anillo::PorSesion* Sesiones = nullptr;
        FichaAnillo* Anillos = nullptr;
        uint32_t Epoca = 0;
    } fichas_anillo;
    // The key assignment's working buffers, kept from one assignment to the
    // next so that, once grown to the school's size, one writes no fresh
    // memory; null until the first assignment.
    std::unique_ptr<TTrabajoClaves, BorraTrabajoClaves> TrabajoClaves;

    // The solution editor's state for this school (model/ServiciosSolucion.h),
    // made on first use.
    std::unique_ptr<TEstadoEditor, BorradoDeQuienLoHizo<TEstadoEditor>> Editor;

    // ---- the search's kept facts (model/CachesBusqueda.h) ----
    uint32_t EpocaCachesBusquedaActiva = 0;
    bool CachesBusquedaDesactivadas = false;
    int AmbitosCaches = 0, SuspensionesCaches = 0; // AmbitoCachesBusqueda / SuspendeCachesBusqueda open on it
    uint32_t EpocaSinColocar = 0;
    // The last epoch given (never 0: a fact stamped 0 was never computed).
    uint32_t UltimaEpocaCaches = 1;
    // Each unit's kept facts, stamped with this school's epochs: the rings'
    // (model/Anillos.cpp), the unplaced sessions' count
    // (model/CachesBusqueda.cpp), what a removal cleaned (model/Colocacion.cpp),
    // the painted grids and the preference answers (model/Condiciones.cpp),
    // the candidate grids (model/Preferencias.cpp), the entries a cell test
    // wrote (model/PruebaCelda.cpp) and the sessions by line
    // (model/SesionesBusqueda.cpp).
    TrabajoDeUnidad<TTrabajoAnillos> TrabajoAnillos;
    TrabajoDeUnidad<TTrabajoSinColocar> TrabajoSinColocar;
    TrabajoDeUnidad<TTrabajoColocacion> TrabajoColocacion;
    TrabajoDeUnidad<TTrabajoCondiciones> TrabajoCondiciones;
    TrabajoDeUnidad<TTrabajoPreferencias> TrabajoPreferencias;
    TrabajoDeUnidad<TTrabajoPruebaCelda> TrabajoPruebaCelda;
    TrabajoDeUnidad<TTrabajoSesiones> TrabajoSesiones;
    // The generation's incidents (model/Incidencias.h) and the rooms chosen
    // in the hand edit under way (model/PruebaCeldaManual.cpp).
    TrabajoDeUnidad<TTrabajoIncidencias> TrabajoIncidencias;
    TrabajoDeUnidad<TTrabajoEdicionManual> TrabajoEdicionManual;

    // ---- the search's work arrays ----
    TAulaBusqueda* AulasBusqueda = nullptr;
    int32_t* ProfesBusqueda = nullptr;
    int NumAulasBusqueda = 0, NumProfesBusqueda = 0;
    TPorProfesorSinCalcular HorasSemanaProf;
    TPorProfesorSinCalcular DiasSinMinimoProf;
    uint8_t LineasContadasResumen[MaxLineasAsig] = {};
    TCombinacion Combinaciones[NumRegistrosCombinacion] = {};
    int32_t NumCombinaciones = 0;
    int32_t CombinacionActual = 0;
    int MovimientosDesbordados = 0; // a move did not fit the list being built
};

namespace escuela_detalle {
extern TEscuela* EnUso;
}

// The school in use.
inline TEscuela& Escuela()
{
    return *escuela_detalle::EnUso;
}

// Puts `escuela` in use for its lifetime; the school in use before comes back
// at its end. Nests.
class EscuelaEnUso
{
  public:
    explicit EscuelaEnUso(TEscuela& escuela) : anterior_(escuela_detalle::EnUso)
    {
        escuela_detalle::EnUso = &escuela;
    }
    ~EscuelaEnUso() { escuela_detalle::EnUso = anterior_; }
    EscuelaEnUso(const EscuelaEnUso&) = delete;
    EscuelaEnUso& operator=(const EscuelaEnUso&) = delete;

  private:
    TEscuela* anterior_;
};

} // namespace modelo
