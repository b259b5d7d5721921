/*
 * Weighs the subject lines and turns them into the session array in two calls. Numerar resolves
 * references, reserves zeroed arrays, runs Pruebas and leaves PesosLineas sorted from lightest to
 * heaviest; Apila builds in that order and then frees it, so each Apila needs a fresh successful
 * Numerar. Constructor does the building and is run twice, first to count the records and then to
 * write them, both passes following the same path. The state shared between the two calls lives in
 * the TEscuela handed in, and a failed step returns 0.
 */
#include "model/Numerar.h"

#include "model/AuxAsig.h"
#include "model/CachesBusqueda.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Pruebas.h"
#include "model/ServiciosDatos.h"
#include "model/SesionesBusqueda.h"
#include "platform/OrdenaShell.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace modelo {

namespace {

constexpr int16_t kSin = static_cast<int16_t>(VACIO);

int Unidad(TEscuela& esc)
{
    return 2 - esc.MediasHoras;
}

template <class T> void Libera(T*& p)
{
    delete[] p;
    p = nullptr;
}

// Frees the old array first, then reserves n + 1 value-initialised elements without throwing.
// `num` receives n, not n + 1, and 0 when memory runs out, so a loop bounded by it does not touch
// a null array; a negative n counts as 0.
template <class T> bool Reserva_(T*& p, int n, int& num)
{
    Libera(p);
    if (n < 0) n = 0;
    p = new (std::nothrow) T[static_cast<size_t>(n) + 1]();
    num = p ? n : 0;
    return p != nullptr;
}

template <class T> bool Reserva_(T*& p, int n)
{
    int num = 0;
    return Reserva_(p, n, num);
}

void LiberaCargas(TEscuela& esc)
{
    Libera(esc.CargaGrupo);
    Libera(esc.CargaProf);
    Libera(esc.CargaAula);
    Libera(esc.CargaConexion);
}

void LiberaPesos(TEscuela& esc)
{
    Libera(esc.PesosLineas);
    esc.NumPesosLineas = 0;
}

void LiberaBusqueda(TEscuela& esc)
{
    LiberaArraysBusqueda(esc);
    Libera(esc.HorasClaseProf);
    Libera(esc.HorasClaseGrupo);
    Libera(esc.HorasClaseAula);
    Libera(esc.PonderacionGrupo);
    esc.NumHorasClaseProf = esc.NumHorasClaseGrupo = esc.NumHorasClaseAula = esc.NumPonderacionGrupo = 0;
}

std::string TextoOrganizando(const char* paso)
{
    return TraduceTexto("SOrganizando", "-Un momento... organizando") + paso;
}

bool Usado(const TEntidad* e, int32_t id, int max)
{
    // Both sentinels, 29998 and 29999, fail the first test, so neither is used as an index into
    // `e`.
    return id < INDETERMINADO && id < max && e[id].Id < VACIO;
}

// ---- building the sessions ----

// The record as clearing the solution leaves it.
void LimpiaSesion(TSesion& s)
{
    // Zero is a valid index, so the references listed below get the empty value after the wipe.
    // Siguiente stays 0 until EnlazaAnillo sets it, so a cleared record is not yet a ring.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.Linea = s.IdNomAsig = s.IdGrupo = s.IdProf = s.IdProfElegido = s.IdProfGuardado = VACIO;
    s.IdAula = s.IdAulaElegida = s.IdAulaGuardada = s.IdGrupoR = s.IdProfR = s.IdAulaR = VACIO;
    s.FilaAsigProf = VACIO;
    s.Siguiente = 0;
    s.NCON = s.NCONFLEX = s.NIVELCON = kSin;
    s.Fila = s.Columna = 255;
    s.Pieza = 0;
    s.NumPiezas = 1;
    s.IdAnillo = kSin;
}

// A record of a real subject line: references and line data.
void DeLinea(TEscuela& esc, TSesion& s, int linea)
{
    const TLineaAsig& l = esc.LineasAsig[linea];
    s.Linea = linea;
    s.IdNomAsig = l.IdNomAsig;
    s.IdGrupo = l.IdGrupo;
    s.IdProf = l.IdProf;
    s.IdAula = l.IdAula;
    s.FilaAsigProf = esc.AuxAsig ? esc.AuxAsig[linea].FilaAsigProf : VACIO;
    s.Marcas = 0;
    s.Posicion = -1;
    s.NALUM = l.NALUM;
    s.TIPO = l.TIPO;
    s.EDIFICIO = l.EDIFICIO;
    // A line with no building of its own takes the first letter of its room's building, provided
    // the room is a real index and not a sentinel.
    if (s.EDIFICIO == 0 && l.IdAula >= 0 && l.IdAula < INDETERMINADO && l.IdAula < MaxAulas)
        s.EDIFICIO = esc.Aulas[l.IdAula].EDIFICIO()[0];
    s.Disgregada = 0;
}

} // namespace

void RegistroDeLinea(TEscuela& esc, TSesion& s, int linea)
{
    LimpiaSesion(s);
    DeLinea(esc, s, linea);
}

void EnlazaAnillo(TEscuela& esc, int primero, int ultimo)
{
    // The first record points to the last and each other one to the record before it: 5..8 gives
    // 5, 8, 7, 6 and back to 5. When both ends are equal the loop does nothing and the record
    // points to itself, a ring of one.
    esc.Sesiones[primero].Siguiente = ultimo;
    for (int i = primero + 1; i <= ultimo; ++i)
        esc.Sesiones[i].Siguiente = i - 1;
}

namespace {

struct Constructor
{
    bool escribe; // false: only count the records
    int siguiente = 0;
    // One flag per connection number: several lines can name the same connection, but its matrix
    // must give its rings only once.
    bool construida[MaxConexiones] = {};

    int ConexionDe(const TLineaAsig& l) const
    {
        // The flexible connection wins when a line has both numbers; 0 can mean none because slot
        // 0 is not used.
        if (ConexionValida(l.NCONFLEX)) return l.NCONFLEX;
        if (ConexionValida(l.NCON)) return l.NCON;
        return 0;
    }

    void Conexion(TEscuela& esc, int n, const TLineaAsig& turno)
    {
        const TConexion& c = esc.Conexiones[n];
        if (!c.Celdas || c.Filas <= 0 || c.Columnas <= 0) return;
        auto celda = [&c](int f, int col) -> const TCeldaConexion& { return c.Celdas[f * c.Columnas + col]; };
        auto tieneLinea = [&](int col) {
            for (int f = 0; f < c.Filas; ++f)
                if (LineaReal(celda(f, col).Linea)) return true;
            return false;
        };
        int col = 0;
        while (col < c.Columnas) {
            // A column with no real line cannot start a run, but inside one it is kept, since the
            // header number alone extends the run.
            if (!tieneLinea(col)) {
                ++col;
                continue;
            }
            // Neighbouring columns with the same number in the header row form one ring. With 3
            // rows, header numbers 1, 1, 2 and a line in every column, the first two columns give
            // a ring of 6 records and the third a ring of 3.
            const uint8_t numero = celda(c.Filas, col).Duracion;
            int fin = col + 1;
            while (fin < c.Columnas && celda(c.Filas, fin).Duracion == numero)
                ++fin;
            const int primero = siguiente;
            for (int k = col; k < fin; ++k)
                for (int f = 0; f < c.Filas; ++f) {
                    if (escribe) Escribe(esc, celda(f, k), f, k, turno);
                    ++siguiente;
                }
            if (escribe) EnlazaAnillo(esc, primero, siguiente - 1);
            col = fin;
        }
    }

    void Escribe(TEscuela& esc, const TCeldaConexion& x, int f, int col, const TLineaAsig& turno)
    {
        TSesion& s = esc.Sesiones[siguiente];
        LimpiaSesion(s);
        s.Posicion = -1;
        s.Fila = static_cast<uint8_t>(f);
        s.Columna = static_cast<uint8_t>(col);
        // A cell without a line still takes a record, with duration 0, so the ring keeps the
        // matrix's shape; it borrows the connection numbers of the line that brought the
        // connection in, having none of its own.
        if (!LineaReal(x.Linea)) {
            s.NCON = turno.NCON;
            s.NCONFLEX = turno.NCONFLEX;
            return;
        }
        const TLineaAsig& l = esc.LineasAsig[x.Linea];
        DeLinea(esc, s, x.Linea);
        s.Duracion = static_cast<int8_t>(x.Duracion);
        s.NCON = l.NCON;
        s.NCONFLEX = l.NCONFLEX;
        s.NIVELCON = l.NIVELCON;
        s.Desplazamiento = x.Desplazamiento;
        s.Pieza = x.Pieza;
        s.NumPiezas = x.NumPiezas;
        s.IdAnillo = x.IdAnillo;
    }

    void Propias(TEscuela& esc, int linea)
    {
        TAuxAsig& aux = esc.AuxAsig[linea];
        char sesi[MaxElementosSesion + 1];
        char sesicon[MaxElementosSesion + 1];
        // The counting pass strikes elements out in local copies, so AuxAsig is unchanged if Apila
        // gives up after counting; the writing pass strikes them in the working records
        // themselves.
        char* ls = escribe ? aux.DuracionesSesi : sesi;
        char* lc = escribe ? aux.DuracionesSesicon : sesicon;
        if (!escribe) {
            std::memcpy(sesi, aux.DuracionesSesi, sizeof sesi);
            std::memcpy(sesicon, aux.DuracionesSesicon, sizeof sesicon);
        }
        // Equal elements of the two lists are paired off one to one, and what remains in the first
        // is built here: 2, 2, 4 against a single 2 leaves 2 and 4.
        for (int i = 0; i < MaxElementosSesion; ++i) {
            if (ls[i] == 0 || ls[i] == ElemTachado) continue;
            for (int j = 0; j < MaxElementosSesion; ++j)
                if (lc[j] == ls[i]) {
                    ls[i] = lc[j] = ElemTachado;
                    break;
                }
        }
        const int u = Unidad(esc);
        int columna = 0;
        for (int i = 0; i < MaxElementosSesion; ++i) {
            const char c = ls[i];
            // Structure marks are not sessions.
            if (c == 0 || c == ElemTachado || EsMarcaSesion(c)) continue;
            if (escribe && c > u) ++esc.ContadorAnillos;
            const int primero = siguiente;
            int pieza = 0;
            // Splits a session of c cells into pieces of u cells. With c = 4 and u = 2 it writes
            // two records, pieces 0 and 1 of 2, under one ring number; when half hours are in use
            // u is 1 and the same session gives four.
            for (int paso = 0; paso < c; paso += u, ++pieza) {
                if (escribe) {
                    TSesion& s = esc.Sesiones[siguiente];
                    RegistroDeLinea(esc, s, linea);
                    s.Duracion = static_cast<int8_t>(u);
                    s.Desplazamiento = 0;
                    s.Pieza = static_cast<int16_t>(pieza);
                    s.NumPiezas = static_cast<int16_t>(c / u);
                    s.IdAnillo = c > u ? static_cast<int16_t>(esc.ContadorAnillos) : kSin;
                    s.Fila = 0;
                    s.Columna = static_cast<uint8_t>(columna);
                }
                ++columna;
                ++siguiente;
            }
            if (escribe) EnlazaAnillo(esc, primero, siguiente - 1);
        }
    }

    void Corre(TEscuela& esc)
    {
        // The order of PesosLineas becomes the order of the array. A connection is placed where
        // the first line naming it comes up, ahead of that line's own sessions.
        for (int k = 0; k < esc.NumPesosLineas && k < LineasEnUso(esc); ++k) {
            const int linea = esc.PesosLineas[k].Linea;
            if (linea < 0 || linea >= LineasEnUso(esc)) continue;
            const TLineaAsig& l = esc.LineasAsig[linea];
            const int n = ConexionDe(l);
            if (n && !construida[n]) {
                construida[n] = true;
                Conexion(esc, n, l);
            }
            Propias(esc, linea);
        }
    }
};

} // namespace

int ComparaPesos(TEscuela& esc, int a, int b)
{
    // Negative when a weighs less than b, which puts lighter lines first: weights 3 and 5 give d =
    // 2 and the result -1.
    const float d = esc.PesosLineas[b].Peso - esc.PesosLineas[a].Peso;
    if (d == 0) return 0;
    return d > 0 ? -1 : 1;
}

void CambiaPesos(TEscuela& esc, int a, int b)
{
    const TPesoLinea t = esc.PesosLineas[a];
    esc.PesosLineas[a] = esc.PesosLineas[b];
    esc.PesosLineas[b] = t;
}

void LiberaArraysNumerar(TEscuela& esc)
{
    LiberaBusqueda(esc);
    LiberaCargas(esc);
    LiberaPesos(esc);
}

int Numerar(TEscuela& esc)
{
    SuspendeCachesBusqueda sinCaches(esc);
    if (!AsignaClaves(esc)) return 0;
    EstadoOcupado estado(TextoOrganizando(" 1"));

    LiberaBusqueda(esc);
    const struct
    {
        bool ok;
        const char* etiqueta;
    } busqueda[] = {
        {ReservaArraysBusqueda(esc, esc.NumAulas, esc.NumProfes) != 0, "EN NUMERAR 6"},
        {Reserva_(esc.HorasClaseProf, esc.NumProfes, esc.NumHorasClaseProf), "EN NUMERAR 8"},
        {Reserva_(esc.HorasClaseGrupo, esc.NumGrupos, esc.NumHorasClaseGrupo), "EN NUMERAR 9"},
        {Reserva_(esc.HorasClaseAula, esc.NumAulas, esc.NumHorasClaseAula), "EN NUMERAR 10"},
        {Reserva_(esc.PonderacionGrupo, esc.NumGrupos, esc.NumPonderacionGrupo), "EN NUMERAR 11"},
    };
    for (const auto& b : busqueda)
        if (!b.ok) {
            MensajeMemoria(b.etiqueta);
            return 0;
        }

    LiberaPesos(esc);
    const struct
    {
        bool ok;
        const char* etiqueta;
    } cargas[] = {
        {Reserva_(esc.CargaGrupo, esc.NumGrupos + Reserva), "EN NUMERAR 1"},
        {Reserva_(esc.CargaProf, esc.NumProfes + Reserva), "EN NUMERAR 2"},
        {Reserva_(esc.CargaAula, esc.NumAulas + Reserva), "EN NUMERAR 3"},
        {Reserva_(esc.CargaConexion, MaxConexiones), "EN NUMERAR 4"},
        {Reserva_(esc.PesosLineas, LineasEnUso(esc) + Reserva, esc.NumPesosLineas), "EN NUMERAR 5"},
    };
    for (const auto& c : cargas)
        if (!c.ok) {
            MensajeMemoria(c.etiqueta);
            LiberaCargas(esc);
            LiberaPesos(esc);
            return 0;
        }
    for (int r = 0; r < esc.NumAsigProf && r < MaxAsigProf; ++r)
        std::memset(esc.AsigProf[r].Usos, 0, sizeof esc.AsigProf[r].Usos);

    // The loads and CeldasPermitidas were reserved as zeros above and no statement of this
    // function fills them, so the weighing below depends on this call having run first.
    if (!Pruebas(esc)) {
        LiberaArraysNumerar(esc);
        return 0;
    }
    estado.Texto(TextoOrganizando(" 2"));

    for (int g = 0; g < esc.NumGrupos && g < esc.NumPonderacionGrupo; ++g)
        esc.PonderacionGrupo[g] = static_cast<uint8_t>(CuentaHorasPonderadas(esc, g, esc.HorasClaseGrupo[g]));

    const int lineas = LineasEnUso(esc);
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = esc.LineasAsig[i];
        float g = 0, p = 0, a = 0;
        if (l.GRUP[0] && Usado(esc.Grupos, l.IdGrupo, MaxGrupos) && l.IdGrupo < esc.NumGrupos + Reserva)
            g = esc.CargaGrupo[l.IdGrupo];
        if (l.PROF[0] && l.PROF[0] != '*' && Usado(esc.Profes, l.IdProf, MaxProfes) &&
            l.IdProf < esc.NumProfes + Reserva)
            p = esc.CargaProf[l.IdProf];
        if (l.IdProf == INDETERMINADO) p = 0.5f;
        if (l.AULA[0] && !std::memchr(l.AULA, '*', strnlen(l.AULA, sizeof l.AULA)) &&
            Usado(esc.Aulas, l.IdAula, MaxAulas) && l.IdAula < esc.NumAulas + Reserva)
            a = esc.CargaAula[l.IdAula];
        if (l.IdAula == INDETERMINADO) a = 0.5f;

        float n = static_cast<float>(esc.PesosLineas[i].CeldasPermitidas);
        // With no allowed cells the division would be by zero, so 1 stands in and the ratio
        // becomes the line's full hours.
        if (n == 0) n = 1;
        char nh[sizeof l.NHORAS];
        std::memcpy(nh, l.NHORAS, sizeof nh);
        nh[sizeof nh - 1] = 0;
        const float r = static_cast<float>(LeeHoras(nh)) / n;
        // The tighter the fit, the steeper the factor: a reading of 4 over 4 cells gives 1 and
        // weighs 20, 4 over 8 gives 0.5 and weighs 5, 4 over 40 gives 0.1 and weighs 0.2.
        float peso = r >= 1 ? r * 20 : r >= 0.5f ? r * 10 : r * 2;
        if (ConexionValida(l.NCON)) peso += esc.CargaConexion[l.NCON];
        if (ConexionValida(l.NCONFLEX)) peso += 2 * esc.CargaConexion[l.NCONFLEX];
        peso += PesoLinea(esc, i) + g + p + a;
        esc.PesosLineas[i].Peso = peso;
    }
    OrdenaShell(
        lineas, [&](int a, int b) { return ComparaPesos(esc, a, b); },
        [&](int a, int b) { CambiaPesos(esc, a, b); });
    // The loads served only the weights, while PesosLineas is kept for Apila.
    LiberaCargas(esc);
    return 1;
}

int Apila(TEscuela& esc)
{
    SuspendeCachesBusqueda sinCaches(esc);
    if (!esc.Sesiones || !esc.PesosLineas || !esc.AuxAsig) return 0;
    EstadoOcupado estado(TextoOrganizando(" 3"));

    int estimadas = 0;
    for (int i = 0; i < LineasEnUso(esc); ++i)
        for (int k = 0; k < esc.NumDias && k < MaxElementosSesion; ++k)
            if (esc.AuxAsig[i].DuracionesSesi[k] != 0) ++estimadas;
    // Connection runs and split sessions give more records than the estimate
    // counts: the real number is counted before anything is written.
    auto cuenta = std::make_unique<Constructor>();
    cuenta->escribe = false;
    if (estimadas <= MaxSesiones) cuenta->Corre(esc);
    if (estimadas > MaxSesiones || cuenta->siguiente > MaxSesiones) {
        MensajeMemoria("EN APILA");
        return 0;
    }

    auto construye = std::make_unique<Constructor>();
    construye->escribe = true;
    construye->Corre(esc);
    esc.UltimaSesion = construye->siguiente - 1;

    LiberaPesos(esc);
    BorraOcupacion(esc);
    // A solution exists from here on although its sessions are still unplaced, each at Posicion
    // -1.
    esc.HaySolucion = 1;
    return 1;
}

} // namespace modelo
