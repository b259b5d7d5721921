/*
 * Allocates, resets and frees the arrays of the school model, and offers bounds-checked access to
 * them. CreaModelo must succeed before the rest is of use; it reserves blocks of empty records,
 * and BorraModelo and BorraSolucion later bring those blocks back to their templates instead of
 * allocating again. BorraModelo empties the data and BorraSolucion the timetable made from it.
 * Groups, teachers and rooms share one block of occupancy grids, where a value of 0 or more marks
 * a taken cell. The closing functions derive the day's blocks and clamped sizes from the model's
 * settings.
 */
#include "model/Modelo.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/SeleccionEdicion.h"
#include "platform/Memoria.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace modelo {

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
// One week grid for each group, teacher and room, all in a single block that CreaModelo shares
// out.
constexpr int CeldasOcupacion = (MaxGrupos + MaxProfes + MaxAulas) * MaxCeldasSemana;

// Template for the session block. The memset comes first so that padding is zero too, since
// records are copied as raw bytes; the fields whose empty value isn't zero are set after it.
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

// Posicion -1 is what marks a slot as empty: DepuraTextosLibres passes over such slots, and 0
// would be a real cell, the first of the week.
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

// Reserves n records that all start as `vacio`, or gives null when the block can't be had. T must
// be trivial because the block handles records as plain bytes and runs no constructors.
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

// For arrays that are about to be written in full. LiberaConexion deletes the pointers it finds in
// a connection before BorraModelo first writes it, so this memory must start with those pointers
// null.
template <class T> T* ReservaEscrita_(int n)
{
    static_assert(std::is_trivial_v<T>);
    return static_cast<T*>(plat::ReservaEscrita(sizeof(T) * static_cast<size_t>(n)));
}

// `n` must be the record count used for the reservation, because the byte size is worked out again
// from it. The caller's pointer is nulled through the reference.
template <class T> void Libera(T*& p, int n)
{
    plat::LiberaCeros(p, sizeof(T) * static_cast<size_t>(n));
    p = nullptr;
}

// The empty records of one entity array, each with its grid (the grids
// follow one another in `grids`), which stays untouched.
TEntidad* ReservaEntidades(plat::BloquePatron& b, int n, int32_t* grids)
{
    // VaciaEntidad reads Ocupacion before wiping the record, so it has to be set first; null also
    // keeps it from writing to a grid.
    TEntidad vacio;
    vacio.Ocupacion = nullptr;
    VaciaEntidad(vacio);
    // Entities can't share one fixed template, since record i needs its own grid address: record 2
    // starts 2 * MaxCeldasSemana cells into `grids`.
    const bool bien = b.Reserva(sizeof(TEntidad), static_cast<size_t>(n), [&vacio, grids](size_t i, void* d) {
        TEntidad e = vacio;
        e.Ocupacion = grids + i * MaxCeldasSemana;
        std::memcpy(d, &e, sizeof e);
    });
    return bien ? static_cast<TEntidad*>(b.Datos()) : nullptr;
}

// A connection owns both arrays. Nulling the pointers makes a second call on the same record
// harmless, as delete[] accepts null.
void LiberaConexion(TConexion& c)
{
    delete[] c.Lineas;
    delete[] c.Celdas;
    c.Lineas = nullptr;
    c.Celdas = nullptr;
}

} // namespace

// Builds an empty model with default days and hours and returns 1. If an array can't be reserved
// it frees what it got and returns 0, so no half-built model is left behind.
int CreaModelo()
{
    if (Escuela().NomAsig) LiberaModelo();
    {
        TNombreAsig n;
        VaciaNomAsig(n);
        Escuela().NomAsig = ReservaPatron(Escuela().BloqueNomAsig, n, RegNomAsig);
        TAsigProf a;
        VaciaAsigProf(a);
        Escuela().AsigProf = ReservaPatron(Escuela().BloqueAsigProf, a, RegAsigProf);
        TLineaAsig l;
        VaciaLineaAsig(l);
        Escuela().LineasAsig = ReservaPatron(Escuela().BloqueLineasAsig, l, RegLineasAsig);
    }
    Escuela().Sesiones = ReservaPatron(Escuela().BloqueSesiones, SesionVacia(), RegSesiones);
    Escuela().TextosLibres = ReservaPatron(Escuela().BloqueTextosLibres, TextoLibreVacio(), MaxTextosLibres);
    Escuela().ComentariosEntidades =
        ReservaPatron(Escuela().BloqueComentarios, ComentarioVacio(), MaxComentarios);
    // The grids come before the entities, whose records point into this block. If it fails, the
    // three entity arrays are not reserved either and the check below ends the call.
    Escuela().OcupacionBloque = ReservaPatron(Escuela().BloqueOcupacion, int32_t{-1}, CeldasOcupacion);
    if (Escuela().OcupacionBloque) {
        // `p` moves on by the full capacity of each kind, not by the number in use, so the grids
        // of groups, teachers and rooms never overlap.
        int32_t* p = Escuela().OcupacionBloque;
        Escuela().Grupos = ReservaEntidades(Escuela().BloqueGrupos, MaxGrupos, p);
        p += MaxGrupos * MaxCeldasSemana;
        Escuela().Profes = ReservaEntidades(Escuela().BloqueProfes, MaxProfes, p);
        p += MaxProfes * MaxCeldasSemana;
        Escuela().Aulas = ReservaEntidades(Escuela().BloqueAulas, MaxAulas, p);
    }
    // Every connection slot and both comments are written by the reset below.
    Escuela().Conexiones = ReservaEscrita_<TConexion>(RegConexiones);
    Escuela().CopiaConexiones = ReservaEscrita_<TConexion>(RegConexiones);
    Escuela().ComentarioDatos = ReservaEscrita_<char>(LongComentario);
    Escuela().ComentarioSolucion = ReservaEscrita_<char>(LongComentario);
    Escuela().ComentarioEntidad = Reserva_<char>(LongComentarioEntidad);
    if (!Escuela().NomAsig || !Escuela().Grupos || !Escuela().Profes || !Escuela().Aulas ||
        !Escuela().AsigProf || !Escuela().LineasAsig || !Escuela().Sesiones || !Escuela().TextosLibres ||
        !Escuela().Conexiones || !Escuela().CopiaConexiones || !Escuela().ComentariosEntidades ||
        !Escuela().ComentarioDatos || !Escuela().ComentarioSolucion || !Escuela().ComentarioEntidad ||
        !Escuela().OcupacionBloque) {
        LiberaModelo();
        return 0;
    }
    // BorraModelo leaves these settings alone, so they get their defaults here, and a later reset
    // of the data keeps whatever days, hours and breaks are then set.
    Escuela().NumDias = tv::DefDias;
    Escuela().NumHoras = tv::DefHoras;
    Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 =
        Escuela().Corte6 = 0;
    Escuela().MaxHorasProfDia = 5;
    Escuela().MinHorasProfDia = 2;
    BorraModelo();
    return 1;
}

// Also serves as the clean-up of a failed CreaModelo, so it has to cope with arrays that were
// never reserved.
void LiberaModelo()
{
    // The arrays owned by each connection go first: once the table itself is released, their
    // addresses are lost.
    if (Escuela().Conexiones)
        for (int i = 0; i < MaxConexiones; ++i)
            LiberaConexion(Escuela().Conexiones[i]);
    if (Escuela().CopiaConexiones)
        for (int i = 0; i < MaxConexiones; ++i)
            LiberaConexion(Escuela().CopiaConexiones[i]);
    for (plat::BloquePatron* b :
         {&Escuela().BloqueNomAsig, &Escuela().BloqueAsigProf, &Escuela().BloqueLineasAsig,
          &Escuela().BloqueSesiones, &Escuela().BloqueTextosLibres, &Escuela().BloqueComentarios,
          &Escuela().BloqueOcupacion, &Escuela().BloqueGrupos, &Escuela().BloqueProfes,
          &Escuela().BloqueAulas})
        b->Libera();
    // A null NomAsig is the sign that no model exists, which CreaModelo and BorraModelo test. The
    // other pointers are nulled because the blocks behind them are gone.
    Escuela().NomAsig = nullptr;
    Escuela().AsigProf = nullptr;
    Escuela().LineasAsig = nullptr;
    Escuela().Sesiones = nullptr;
    Escuela().TextosLibres = nullptr;
    Escuela().ComentariosEntidades = nullptr;
    Escuela().OcupacionBloque = nullptr;
    Escuela().Grupos = Escuela().Profes = Escuela().Aulas = nullptr;
    Libera(Escuela().Conexiones, RegConexiones);
    Libera(Escuela().CopiaConexiones, RegConexiones);
    Libera(Escuela().ComentarioDatos, LongComentario);
    Libera(Escuela().ComentarioSolucion, LongComentario);
    Libera(Escuela().ComentarioEntidad, LongComentarioEntidad);
    LiberaAuxAsig(Escuela());
    Escuela().NumNomAsig = Escuela().NumLineasAsig = Escuela().NumGrupos = Escuela().NumProfes =
        Escuela().NumAulas = Escuela().NumAsigProf = 0;
    Escuela().NumTextosLibres = 0;
    Escuela().UltimaSesion = 0;
}

void VaciaNomAsig(TNombreAsig& n)
{
    std::memset(static_cast<void*>(&n), 0, sizeof n);
    n.Id = VACIO;
}

// Empties a record but keeps it tied to its grid, whose cells are all set free. Ocupacion must
// already be null or point to MaxCeldasSemana cells, as it is read before the wipe.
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

// Each teacher slot needs VACIO, because the zero left by the memset is a valid index.
void VaciaAsigProf(TAsigProf& a)
{
    std::memset(static_cast<void*>(&a), 0, sizeof a);
    a.ID = VACIO;
    a.IdNomAsig = VACIO;
    for (int32_t& p : a.IdProfes)
        p = VACIO;
}

// Returns the data to an empty school without reallocating, and does nothing when there is no
// model. Sessions and free-text records are not reset here; that is the work of BorraSolucion.
void BorraModelo()
{
    if (!Escuela().NomAsig) return;
    InvalidaCachesBusqueda(Escuela());
    // Restaura brings the records back to the contents given at reservation, which for entities
    // includes the pointer to their grid.
    Escuela().BloqueNomAsig.Restaura();
    Escuela().BloqueProfes.Restaura();
    Escuela().BloqueGrupos.Restaura();
    Escuela().BloqueAulas.Restaura();
    Escuela().BloqueOcupacion.Restaura(); // every grid free
    Escuela().BloqueAsigProf.Restaura();
    Escuela().BloqueLineasAsig.Restaura();
    std::memset(Escuela().ComentarioDatos, 0, LongComentario);
    std::memset(Escuela().ComentarioSolucion, 0, LongComentario);
    Escuela().BloqueComentarios.Restaura();
    std::memcpy(Escuela().PaletaColores, kPaleta, sizeof kPaleta);
    for (int n = 0; n < MaxConexiones; ++n) {
        // Connections own heap arrays, so they can't be restored from a template: the arrays are
        // released first, as the memset below would otherwise wipe the only pointers to them.
        LiberaConexion(Escuela().Conexiones[n]);
        LiberaConexion(Escuela().CopiaConexiones[n]);
        std::memset(static_cast<void*>(&Escuela().Conexiones[n]), 0, sizeof(TConexion));
        Escuela().Conexiones[n].COLORFONDO = Escuela().PaletaColores[n % 23];
        Escuela().Conexiones[n].ESTILOFOND = 5;
        Escuela().Conexiones[n].COLORFUENT = 0;
    }
    Escuela().NumTextosLibres = Escuela().NumAulas = Escuela().NumProfes = Escuela().NumGrupos =
        Escuela().NumAsigProf = Escuela().NumLineasAsig = Escuela().NumNomAsig = 0;
}

// Removes the timetable and keeps the data it was made from: grids, sessions and the use counts of
// AsigProf are emptied. Free texts go only when conTextosLibres is not 0.
void BorraSolucion(TEscuela& esc, int conTextosLibres)
{
    if (!esc.Sesiones) return;
    InvalidaCachesBusqueda(esc);
    esc.BloqueOcupacion.Restaura(); // every grid free
    esc.BloqueSesiones.Restaura();
    esc.UltimaSesion = 0;
    // Only counts in use are cleared: a page of the table written for nothing
    // costs more than reading it, and a page never written since the table's
    // reset holds the template's zeros and is not even read.
    esc.BloqueAsigProf.RecorreEscritos([&esc](size_t primero, size_t fin) {
        // The written range may reach into the reserve records at the end of the table, so the
        // loop also stops at MaxAsigProf.
        for (size_t i = primero; i < fin && i < MaxAsigProf; ++i) {
            uint8_t(&usos)[10] = esc.AsigProf[i].Usos;
            if (std::any_of(std::begin(usos), std::end(usos), [](uint8_t u) { return u != 0; }))
                std::memset(usos, 0, sizeof usos);
        }
    });
    if (conTextosLibres) esc.BloqueTextosLibres.Restaura();
    BorraAuxAsig(esc);
    // The selection is emptied last, since it could still refer to sessions that have just been
    // wiped.
    SeleccionActual().Fija({});
}

namespace {
// A missing array, an id that names no record or a cell outside the week all count as not
// occupied, so a free text without a teacher, group or room isn't rejected on that account.
bool CeldaOcupada(const TEntidad* arr, int n, int id, int pos)
{
    return arr && IndiceValido(id, n) && arr[id].Ocupacion && IndiceValido(pos, MaxCeldasSemana) &&
           arr[id].Ocupacion[pos] >= 0;
}
} // namespace

// Removes free texts that lie outside the current week or share a cell with a session of their
// teacher, group or room. Slots are emptied in place, so the indices of the others stay valid.
void DepuraTextosLibres()
{
    if (!Escuela().TextosLibres) return;
    const int ultima = CeldasSemana(Escuela()) - 1;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TTextoLibre& t = Escuela().TextosLibres[i];
        if (t.Posicion == -1) continue;
        // With a week of 120 cells, positions 0 to 119 are kept and 120 is removed. This test
        // comes first, so the grids are looked up only for cells of the week.
        bool borrar = t.Posicion < -1 || t.Posicion > ultima;
        if (!borrar)
            borrar = CeldaOcupada(Escuela().Profes, MaxProfes, t.IdProf, t.Posicion) ||
                     CeldaOcupada(Escuela().Grupos, MaxGrupos, t.IdGrupo, t.Posicion) ||
                     CeldaOcupada(Escuela().Aulas, MaxAulas, t.IdAula, t.Posicion);
        if (borrar) {
            VaciaTextoLibre(t);
            // Set only when a text really goes, so a pass that finds nothing to remove doesn't
            // mark the solution as changed.
            Escuela().SolucionModificada = 1;
        }
    }
}

void VaciaTextoLibre(TTextoLibre& t)
{
    std::memset(&t, 0, sizeof t);
    t.IdProf = t.IdGrupo = t.IdAula = VACIO;
    t.Posicion = -1;
}

// Null when the table is missing or the index is out of range. The limit is the capacity, not the
// number of lines in use, so the record returned may be an empty one.
TLineaAsig* ObtenLineaAsig(TEscuela& esc, int i)
{
    return esc.LineasAsig && IndiceValido(i, MaxLineasAsig) ? &esc.LineasAsig[i] : nullptr;
}
TSesion* ObtenSesion(TEscuela& esc, int i)
{
    return esc.Sesiones && IndiceValido(i, MaxSesiones) ? &esc.Sesiones[i] : nullptr;
}
TTextoLibre* ObtenTextoLibre(int i)
{
    return Escuela().TextosLibres && IndiceValido(i, MaxTextosLibres) ? &Escuela().TextosLibres[i] : nullptr;
}

TCeldaConexion* ObtenCeldaConexion(TEscuela& esc, int conexion, int fila, int columna)
{
    if (!esc.Conexiones || !IndiceValido(conexion, MaxConexiones)) return nullptr;
    TConexion& c = esc.Conexiones[conexion];
    // Row Filas itself is accepted, so Celdas must hold Filas + 1 rows; columns stop at Columnas -
    // 1.
    if (!c.Celdas || fila < 0 || columna < 0 || fila > c.Filas || columna >= c.Columnas) return nullptr;
    // Cells are stored row by row: with 4 columns, row 2, column 1 is cell 9.
    return &c.Celdas[fila * c.Columnas + columna];
}

// Gives the ring's session indices as a separate list, in the order RecorreAnillo visits them, so
// the caller can go through it without walking the ring itself.
std::vector<int> SesionesDelAnillo(TEscuela& esc, int sesion)
{
    std::vector<int> r;
    RecorreAnillo(esc, sesion, [&r](int i, TSesion&) { r.push_back(i); });
    return r;
}

bool LineaConMedio(const TLineaAsig& l)
{
    auto tieneMedio = [](const char* t, size_t n) {
        // strnlen keeps the search inside the field even when the text fills it and leaves no
        // terminator.
        return std::memchr(t, tv::Medio, strnlen(t, n)) != nullptr;
    };
    return tieneMedio(l.NHORAS, sizeof l.NHORAS) || tieneMedio(l.SESI, sizeof l.SESI) ||
           tieneMedio(l.SESICON, sizeof l.SESICON);
}

// Tells where half-hours are in use: 1 in the subject lines, 2 in a placed session, 3 in a free
// text, 0 nowhere. The first source found decides, and sessions and free texts are looked at only
// when there is a solution.
int UsaMediasHoras()
{
    for (int i = 0; i < Escuela().NumLineasAsig && i < MaxLineasAsig; ++i)
        if (LineaConMedio(Escuela().LineasAsig[i])) return 1;
    if (!Escuela().HaySolucion) return 0;
    const int dia = CeldasDia(Escuela());
    if (dia <= 0) return 0;
    // UltimaSesion is an index, not a count, hence the <=. An odd cell within its day is the
    // second half of an hour: with 24 cells a day, cell 25 is cell 1 of the second day and returns
    // 2.
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (Escuela().Sesiones[i].Posicion != -1 && Escuela().Sesiones[i].Posicion >= 0 &&
            (Escuela().Sesiones[i].Posicion % dia) % 2 == 1)
            return 2;
    // Texts that no longer fit must not count as a use of half-hours. This makes the query change
    // data: it can delete free texts and mark the solution as modified.
    DepuraTextosLibres();
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (Escuela().TextosLibres[i].Posicion >= 0 && (Escuela().TextosLibres[i].Posicion % dia) % 2 == 1)
            return 3;
    return 0;
}

// Turns the breaks, given in hours, into block limits in half-hour cells. With 8 hours and breaks
// 3, 0 and 5, the limits are 0, 6, 10 and 16, and there are 3 blocks.
void ReconstruyeBloquesDia()
{
    const int cortes[6] = {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3,
                           Escuela().Corte4, Escuela().Corte5, Escuela().Corte6};
    for (int& l : Escuela().LimitesBloquesDia)
        l = -1;
    Escuela().LimitesBloquesDia[0] = 0;
    // Breaks in use, in order: a zero between two breaks (old files can have
    // one) does not hide the breaks after it, and a break at or after the end
    // of the day divides nothing, so block limits always grow along the day.
    int j = 1;
    for (int c : cortes) {
        if (c <= 0 || c >= Escuela().NumHoras) continue;
        Escuela().LimitesBloquesDia[j++] = 2 * c;
    }
    // The end of the day is written only when a break is in use; an undivided day keeps just the
    // limit 0, followed by -1, and counts as 1 block. Six breaks fill the entries up to index 7.
    if (j > 1) Escuela().LimitesBloquesDia[j] = 2 * Escuela().NumHoras;
    Escuela().NumBloquesDia = j;
}

// This and the two functions below clamp a stored size to its capacity, so that loops bounded by
// it stay inside the tables; a negative value gives 0.
int DiasEnUso(const TEscuela& esc)
{
    return std::clamp(esc.NumDias, 0, tv::MaxDias);
}
// The hours are clamped before doubling, so the result is always even and at most 2 * MaxHoras.
int CeldasDiaEnUso(const TEscuela& esc)
{
    return 2 * std::clamp(esc.NumHoras, 0, tv::MaxHoras);
}
int LineasEnUso(const TEscuela& esc)
{
    return std::clamp(esc.NumLineasAsig, 0, MaxLineasAsig);
}

} // namespace modelo
