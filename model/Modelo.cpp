#include "model/Modelo.h"

#include "model/Estado.h"
#include "platform/Memoria.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

constexpr int32_t kPaleta[24] = {0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00,
                                 0x00BF00, 0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF,
                                 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0, 0x00FFFF, 0x40FFFF,
                                 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF};

// Capacities as allocated (records of each array).
constexpr int RegNomAsig = MaxNomAsig + Reserva;
constexpr int RegAsigProf = MaxAsigProf + Reserva;
constexpr int RegLineasAsig = MaxLineasAsig + Reserva;
constexpr int RegSesiones = MaxSesiones + Reserva;
constexpr int RegConexiones = MaxConexiones + 2;
constexpr int CeldasOcupacion = (MaxGrupos + MaxProfes + MaxAulas) * MaxCeldasSemana;

TSesion SesionVacia()
{
    TSesion s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.Linea = s.IdNomAsig = s.IdGrupo = s.IdProf = s.IdProfElegido = s.IdProfGuardado = VACIO;
    s.IdAula = s.IdAulaElegida = s.IdAulaGuardada = s.IdGrupoR = s.IdProfR = s.IdAulaR = VACIO;
    s.NCON = s.NCONFLEX = s.NIVELCON = static_cast<int16_t>(VACIO);
    s.Fila = s.Columna = 255;
    s.Pieza = 0;
    s.NumPiezas = 1;
    s.IdAnillo = static_cast<int16_t>(VACIO);
    return s;
}

TTextoLibre TextoLibreVacio()
{
    TTextoLibre t;
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    t.IdProf = t.IdGrupo = t.IdAula = VACIO;
    t.Posicion = -1;
    return t;
}

TComentario ComentarioVacio()
{
    TComentario c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.IdEntidad = VACIO;
    return c;
}

template <class T> T* ReservaPatron(plat::BloquePatron& b, const T& vacio, int n)
{
    static_assert(std::is_trivial_v<T>);
    return b.Reserva(&vacio, sizeof(T), static_cast<size_t>(n)) ? static_cast<T*>(b.Datos()) : nullptr;
}

// Zeroed arrays, their pages untouched until written.
template <class T> T* Reserva_(int n)
{
    static_assert(std::is_trivial_v<T>);
    return static_cast<T*>(plat::ReservaCeros(sizeof(T) * static_cast<size_t>(n)));
}

template <class T> void Libera(T*& p, int n)
{
    plat::LiberaCeros(p, sizeof(T) * static_cast<size_t>(n));
    p = nullptr;
}

// The empty records of one entity array, each with its grid (the grids
// follow one another in `grids`), which stays untouched.
TEntidad* ReservaEntidades(plat::BloquePatron& b, int n, int32_t* grids)
{
    TEntidad vacio;
    vacio.Ocupacion = nullptr;
    VaciaEntidad(vacio);
    const bool bien = b.Reserva(sizeof(TEntidad), static_cast<size_t>(n), [&vacio, grids](size_t i, void* d) {
        TEntidad e = vacio;
        e.Ocupacion = grids + i * MaxCeldasSemana;
        std::memcpy(d, &e, sizeof e);
    });
    return bien ? static_cast<TEntidad*>(b.Datos()) : nullptr;
}

void LiberaConexion(TConexion& c)
{
    delete[] c.Lineas;
    delete[] c.Celdas;
    c.Lineas = nullptr;
    c.Celdas = nullptr;
}

} // namespace

int CreaModelo()
{
    if (NomAsig) LiberaModelo();
    {
        TNombreAsig n;
        VaciaNomAsig(n);
        NomAsig = ReservaPatron(BloqueNomAsig, n, RegNomAsig);
        TAsigProf a;
        VaciaAsigProf(a);
        AsigProf = ReservaPatron(BloqueAsigProf, a, RegAsigProf);
        TLineaAsig l;
        VaciaLineaAsig(l);
        LineasAsig = ReservaPatron(BloqueLineasAsig, l, RegLineasAsig);
    }
    Sesiones = ReservaPatron(BloqueSesiones, SesionVacia(), RegSesiones);
    TextosLibres = ReservaPatron(BloqueTextosLibres, TextoLibreVacio(), MaxTextosLibres);
    ComentariosEntidades = ReservaPatron(BloqueComentarios, ComentarioVacio(), MaxComentarios);
    OcupacionBloque = ReservaPatron(BloqueOcupacion, int32_t{-1}, CeldasOcupacion);
    if (OcupacionBloque) {
        int32_t* p = OcupacionBloque;
        Grupos = ReservaEntidades(BloqueGrupos, MaxGrupos, p);
        p += MaxGrupos * MaxCeldasSemana;
        Profes = ReservaEntidades(BloqueProfes, MaxProfes, p);
        p += MaxProfes * MaxCeldasSemana;
        Aulas = ReservaEntidades(BloqueAulas, MaxAulas, p);
    }
    Conexiones = Reserva_<TConexion>(RegConexiones);
    CopiaConexiones = Reserva_<TConexion>(RegConexiones);
    ComentarioDatos = Reserva_<char>(LongComentario);
    ComentarioSolucion = Reserva_<char>(LongComentario);
    ComentarioEntidad = Reserva_<char>(LongComentarioEntidad);
    if (!NomAsig || !Grupos || !Profes || !Aulas || !AsigProf || !LineasAsig || !Sesiones || !TextosLibres ||
        !Conexiones || !CopiaConexiones || !ComentariosEntidades || !ComentarioDatos || !ComentarioSolucion ||
        !ComentarioEntidad || !OcupacionBloque) {
        LiberaModelo();
        return 0;
    }
    NumDias = tv::DefDias;
    NumHoras = tv::DefHoras;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    MaxHorasProfDia = 5;
    MinHorasProfDia = 2;
    BorraModelo();
    return 1;
}

void LiberaModelo()
{
    if (Conexiones)
        for (int i = 0; i < MaxConexiones; ++i)
            LiberaConexion(Conexiones[i]);
    if (CopiaConexiones)
        for (int i = 0; i < MaxConexiones; ++i)
            LiberaConexion(CopiaConexiones[i]);
    for (plat::BloquePatron* b :
         {&BloqueNomAsig, &BloqueAsigProf, &BloqueLineasAsig, &BloqueSesiones, &BloqueTextosLibres,
          &BloqueComentarios, &BloqueOcupacion, &BloqueGrupos, &BloqueProfes, &BloqueAulas})
        b->Libera();
    NomAsig = nullptr;
    AsigProf = nullptr;
    LineasAsig = nullptr;
    Sesiones = nullptr;
    TextosLibres = nullptr;
    ComentariosEntidades = nullptr;
    OcupacionBloque = nullptr;
    Grupos = Profes = Aulas = nullptr;
    Libera(Conexiones, RegConexiones);
    Libera(CopiaConexiones, RegConexiones);
    Libera(ComentarioDatos, LongComentario);
    Libera(ComentarioSolucion, LongComentario);
    Libera(ComentarioEntidad, LongComentarioEntidad);
    LiberaAuxAsig();
    NumNomAsig = NumLineasAsig = NumGrupos = NumProfes = NumAulas = NumAsigProf = 0;
    NumTextosLibres = 0;
    UltimaSesion = 0;
}

void VaciaNomAsig(TNombreAsig& n)
{
    std::memset(static_cast<void*>(&n), 0, sizeof n);
    n.Id = VACIO;
}

void VaciaEntidad(TEntidad& e)
{
    int32_t* ocup = e.Ocupacion;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.Id = VACIO;
    e.Ocupacion = ocup;
    std::memset(e.Cuadro, '.', sizeof e.Cuadro);
    if (ocup)
        for (int c = 0; c < MaxCeldasSemana; ++c)
            ocup[c] = -1;
}

void VaciaLineaAsig(TLineaAsig& l)
{
    std::memset(static_cast<void*>(&l), 0, sizeof l);
    l.ID = l.IdNomAsig = l.IdActiv = l.IdProf = l.IdGrupo = l.IdAula = VACIO;
    l.NCON = l.NCONFLEX = l.NIVELCON = static_cast<int16_t>(VACIO);
}

void VaciaAsigProf(TAsigProf& a)
{
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    a.ID = VACIO;
    a.IdNomAsig = VACIO;
    for (int32_t& p : a.IdProfes)
        p = VACIO;
}

void BorraModelo()
{
    if (!NomAsig) return;
    InvalidaCachesBusqueda();
    BloqueNomAsig.Restaura();
    BloqueProfes.Restaura();
    BloqueGrupos.Restaura();
    BloqueAulas.Restaura();
    BloqueOcupacion.Restaura(); // every grid free
    BloqueAsigProf.Restaura();
    BloqueLineasAsig.Restaura();
    std::memset(ComentarioDatos, 0, LongComentario);
    std::memset(ComentarioSolucion, 0, LongComentario);
    BloqueComentarios.Restaura();
    std::memcpy(PaletaColores, kPaleta, sizeof kPaleta);
    for (int n = 0; n < MaxConexiones; ++n) {
        LiberaConexion(Conexiones[n]);
        LiberaConexion(CopiaConexiones[n]);
        std::memset(static_cast<void*>(&Conexiones[n]), 0, sizeof(TConexion));
        Conexiones[n].COLORFONDO = PaletaColores[n % 23];
        Conexiones[n].ESTILOFOND = 5;
        Conexiones[n].COLORFUENT = 0;
    }
    NumTextosLibres = NumAulas = NumProfes = NumGrupos = NumAsigProf = NumLineasAsig = NumNomAsig = 0;
}

void BorraSolucion(int conTextosLibres)
{
    if (!Sesiones) return;
    InvalidaCachesBusqueda();
    BloqueOcupacion.Restaura(); // every grid free
    BloqueSesiones.Restaura();
    UltimaSesion = 0;
    // Only counts in use are cleared: a page of the table written for nothing
    // costs more than reading it.
    for (int i = 0; i < MaxAsigProf; ++i) {
        uint8_t(&usos)[10] = AsigProf[i].Usos;
        if (std::any_of(std::begin(usos), std::end(usos), [](uint8_t u) { return u != 0; }))
            std::memset(usos, 0, sizeof usos);
    }
    if (conTextosLibres) BloqueTextosLibres.Restaura();
    BorraAuxAsig();
    SesionEditada = TextoLibreEditado = SesionSeleccionada = TextoLibreSeleccionado = -1;
}

TLineaAsig* ObtenLineaAsig(int i)
{
    return LineasAsig && IndiceValido(i, MaxLineasAsig) ? &LineasAsig[i] : nullptr;
}
TSesion* ObtenSesion(int i)
{
    return Sesiones && IndiceValido(i, MaxSesiones) ? &Sesiones[i] : nullptr;
}
TTextoLibre* ObtenTextoLibre(int i)
{
    return TextosLibres && IndiceValido(i, MaxTextosLibres) ? &TextosLibres[i] : nullptr;
}

TCeldaConexion* ObtenCeldaConexion(int conexion, int fila, int columna)
{
    if (!Conexiones || !IndiceValido(conexion, MaxConexiones)) return nullptr;
    TConexion& c = Conexiones[conexion];
    if (!c.Celdas || fila < 0 || columna < 0 || fila > c.Filas || columna >= c.Columnas) return nullptr;
    return &c.Celdas[fila * c.Columnas + columna];
}

std::vector<int> SesionesDelAnillo(int sesion)
{
    std::vector<int> r;
    RecorreAnillo(sesion, [&r](int i, TSesion&) { r.push_back(i); });
    return r;
}

bool LineaConMedio(const TLineaAsig& l)
{
    auto tieneMedio = [](const char* t, size_t n) {
        return std::memchr(t, tv::Medio, strnlen(t, n)) != nullptr;
    };
    return tieneMedio(l.NHORAS, sizeof l.NHORAS) || tieneMedio(l.SESI, sizeof l.SESI) ||
           tieneMedio(l.SESICON, sizeof l.SESICON);
}

int UsaMediasHoras()
{
    for (int i = 0; i < NumLineasAsig && i < MaxLineasAsig; ++i)
        if (LineaConMedio(LineasAsig[i])) return 1;
    if (!HaySolucion) return 0;
    const int dia = CeldasDia();
    if (dia <= 0) return 0;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
        if (Sesiones[i].Posicion != -1 && Sesiones[i].Posicion >= 0 && (Sesiones[i].Posicion % dia) % 2 == 1)
            return 2;
    DepuraTextosLibres();
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (TextosLibres[i].Posicion >= 0 && (TextosLibres[i].Posicion % dia) % 2 == 1) return 3;
    return 0;
}

void ReconstruyeBloquesDia()
{
    const int cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
    for (int& l : LimitesBloquesDia)
        l = -1;
    LimitesBloquesDia[0] = 0;
    // Breaks in use, in order: a zero between two breaks (old files can have
    // one) does not hide the breaks after it, and a break at or after the end
    // of the day divides nothing, so block limits always grow along the day.
    int j = 1;
    for (int c : cortes) {
        if (c <= 0 || c >= NumHoras) continue;
        LimitesBloquesDia[j++] = 2 * c;
    }
    if (j > 1) LimitesBloquesDia[j] = 2 * NumHoras;
    NumBloquesDia = j;
}

int DiasEnUso()
{
    return std::clamp(NumDias, 0, tv::MaxDias);
}
int CeldasDiaEnUso()
{
    return 2 * std::clamp(NumHoras, 0, tv::MaxHoras);
}
int LineasEnUso()
{
    return std::clamp(NumLineasAsig, 0, MaxLineasAsig);
}
