#include "model/Numerar.h"

#include "model/AuxAsig.h"
#include "model/CachesBusqueda.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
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

namespace {

constexpr int16_t kSin = static_cast<int16_t>(VACIO);

int Unidad()
{
    return 2 - MediasHoras;
}

template <class T> void Libera(T*& p)
{
    delete[] p;
    p = nullptr;
}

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

void LiberaCargas()
{
    Libera(CargaGrupo);
    Libera(CargaProf);
    Libera(CargaAula);
    Libera(CargaConexion);
}

void LiberaPesos()
{
    Libera(PesosLineas);
    NumPesosLineas = 0;
}

void LiberaBusqueda()
{
    LiberaArraysBusqueda();
    Libera(HorasClaseProf);
    Libera(HorasClaseGrupo);
    Libera(HorasClaseAula);
    Libera(PonderacionGrupo);
    NumHorasClaseProf = NumHorasClaseGrupo = NumHorasClaseAula = NumPonderacionGrupo = 0;
}

std::string TextoOrganizando(const char* paso)
{
    return TraduceTexto("SOrganizando", "-Un momento... organizando") + paso;
}

bool Usado(const TEntidad* e, int32_t id, int max)
{
    return id < INDETERMINADO && id < max && e[id].Id < VACIO;
}

// ---- building the sessions ----

// The record as clearing the solution leaves it.
void LimpiaSesion(TSesion& s)
{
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
void DeLinea(TSesion& s, int linea)
{
    const TLineaAsig& l = LineasAsig[linea];
    s.Linea = linea;
    s.IdNomAsig = l.IdNomAsig;
    s.IdGrupo = l.IdGrupo;
    s.IdProf = l.IdProf;
    s.IdAula = l.IdAula;
    s.FilaAsigProf = AuxAsig ? AuxAsig[linea].FilaAsigProf : VACIO;
    s.Marcas = 0;
    s.Posicion = -1;
    s.NALUM = l.NALUM;
    s.TIPO = l.TIPO;
    s.EDIFICIO = l.EDIFICIO;
    if (s.EDIFICIO == 0 && l.IdAula >= 0 && l.IdAula < INDETERMINADO && l.IdAula < MaxAulas)
        s.EDIFICIO = Aulas[l.IdAula].EDIFICIO()[0];
    s.Disgregada = 0;
}

} // namespace

void RegistroDeLinea(TSesion& s, int linea)
{
    LimpiaSesion(s);
    DeLinea(s, linea);
}

void EnlazaAnillo(int primero, int ultimo)
{
    Sesiones[primero].Siguiente = ultimo;
    for (int i = primero + 1; i <= ultimo; ++i)
        Sesiones[i].Siguiente = i - 1;
}

namespace {

struct Constructor
{
    bool escribe; // false: only count the records
    int siguiente = 0;
    bool construida[MaxConexiones] = {};

    int ConexionDe(const TLineaAsig& l) const
    {
        if (ConexionValida(l.NCONFLEX)) return l.NCONFLEX;
        if (ConexionValida(l.NCON)) return l.NCON;
        return 0;
    }

    void Conexion(int n, const TLineaAsig& turno)
    {
        const TConexion& c = Conexiones[n];
        if (!c.Celdas || c.Filas <= 0 || c.Columnas <= 0) return;
        auto celda = [&c](int f, int col) -> const TCeldaConexion& { return c.Celdas[f * c.Columnas + col]; };
        auto tieneLinea = [&](int col) {
            for (int f = 0; f < c.Filas; ++f)
                if (LineaReal(celda(f, col).Linea)) return true;
            return false;
        };
        int col = 0;
        while (col < c.Columnas) {
            if (!tieneLinea(col)) {
                ++col;
                continue;
            }
            const uint8_t numero = celda(c.Filas, col).Duracion;
            int fin = col + 1;
            while (fin < c.Columnas && celda(c.Filas, fin).Duracion == numero)
                ++fin;
            const int primero = siguiente;
            for (int k = col; k < fin; ++k)
                for (int f = 0; f < c.Filas; ++f) {
                    if (escribe) Escribe(celda(f, k), f, k, turno);
                    ++siguiente;
                }
            if (escribe) EnlazaAnillo(primero, siguiente - 1);
            col = fin;
        }
    }

    void Escribe(const TCeldaConexion& x, int f, int col, const TLineaAsig& turno)
    {
        TSesion& s = Sesiones[siguiente];
        LimpiaSesion(s);
        s.Posicion = -1;
        s.Fila = static_cast<uint8_t>(f);
        s.Columna = static_cast<uint8_t>(col);
        if (!LineaReal(x.Linea)) {
            s.NCON = turno.NCON;
            s.NCONFLEX = turno.NCONFLEX;
            return;
        }
        const TLineaAsig& l = LineasAsig[x.Linea];
        DeLinea(s, x.Linea);
        s.Duracion = static_cast<int8_t>(x.Duracion);
        s.NCON = l.NCON;
        s.NCONFLEX = l.NCONFLEX;
        s.NIVELCON = l.NIVELCON;
        s.Desplazamiento = x.Desplazamiento;
        s.Pieza = x.Pieza;
        s.NumPiezas = x.NumPiezas;
        s.IdAnillo = x.IdAnillo;
    }

    void Propias(int linea)
    {
        TAuxAsig& aux = AuxAsig[linea];
        char sesi[MaxElementosSesion + 1];
        char sesicon[MaxElementosSesion + 1];
        char* ls = escribe ? aux.DuracionesSesi : sesi;
        char* lc = escribe ? aux.DuracionesSesicon : sesicon;
        if (!escribe) {
            std::memcpy(sesi, aux.DuracionesSesi, sizeof sesi);
            std::memcpy(sesicon, aux.DuracionesSesicon, sizeof sesicon);
        }
        for (int i = 0; i < MaxElementosSesion; ++i) {
            if (ls[i] == 0 || ls[i] == ElemTachado) continue;
            for (int j = 0; j < MaxElementosSesion; ++j)
                if (lc[j] == ls[i]) {
                    ls[i] = lc[j] = ElemTachado;
                    break;
                }
        }
        const int u = Unidad();
        int columna = 0;
        for (int i = 0; i < MaxElementosSesion; ++i) {
            const char c = ls[i];
            // Structure marks are not sessions.
            if (c == 0 || c == ElemTachado || EsMarcaSesion(c)) continue;
            if (escribe && c > u) ++ContadorAnillos;
            const int primero = siguiente;
            int pieza = 0;
            for (int paso = 0; paso < c; paso += u, ++pieza) {
                if (escribe) {
                    TSesion& s = Sesiones[siguiente];
                    RegistroDeLinea(s, linea);
                    s.Duracion = static_cast<int8_t>(u);
                    s.Desplazamiento = 0;
                    s.Pieza = static_cast<int16_t>(pieza);
                    s.NumPiezas = static_cast<int16_t>(c / u);
                    s.IdAnillo = c > u ? static_cast<int16_t>(ContadorAnillos) : kSin;
                    s.Fila = 0;
                    s.Columna = static_cast<uint8_t>(columna);
                }
                ++columna;
                ++siguiente;
            }
            if (escribe) EnlazaAnillo(primero, siguiente - 1);
        }
    }

    void Corre()
    {
        for (int k = 0; k < NumPesosLineas && k < LineasEnUso(); ++k) {
            const int linea = PesosLineas[k].Linea;
            if (linea < 0 || linea >= LineasEnUso()) continue;
            const TLineaAsig& l = LineasAsig[linea];
            const int n = ConexionDe(l);
            if (n && !construida[n]) {
                construida[n] = true;
                Conexion(n, l);
            }
            Propias(linea);
        }
    }
};

} // namespace

int ComparaPesos(int a, int b)
{
    const float d = PesosLineas[b].Peso - PesosLineas[a].Peso;
    if (d == 0) return 0;
    return d > 0 ? -1 : 1;
}

void CambiaPesos(int a, int b)
{
    const TPesoLinea t = PesosLineas[a];
    PesosLineas[a] = PesosLineas[b];
    PesosLineas[b] = t;
}

void LiberaArraysNumerar()
{
    LiberaBusqueda();
    LiberaCargas();
    LiberaPesos();
}

int Numerar()
{
    SuspendeCachesBusqueda sinCaches;
    if (!AsignaClaves()) return 0;
    EstadoOcupado estado(TextoOrganizando(" 1"));

    LiberaBusqueda();
    const struct
    {
        bool ok;
        const char* etiqueta;
    } busqueda[] = {
        {ReservaArraysBusqueda(NumAulas, NumProfes) != 0, "EN NUMERAR 6"},
        {Reserva_(HorasClaseProf, NumProfes, NumHorasClaseProf), "EN NUMERAR 8"},
        {Reserva_(HorasClaseGrupo, NumGrupos, NumHorasClaseGrupo), "EN NUMERAR 9"},
        {Reserva_(HorasClaseAula, NumAulas, NumHorasClaseAula), "EN NUMERAR 10"},
        {Reserva_(PonderacionGrupo, NumGrupos, NumPonderacionGrupo), "EN NUMERAR 11"},
    };
    for (const auto& b : busqueda)
        if (!b.ok) {
            MensajeMemoria(b.etiqueta);
            return 0;
        }

    LiberaPesos();
    const struct
    {
        bool ok;
        const char* etiqueta;
    } cargas[] = {
        {Reserva_(CargaGrupo, NumGrupos + Reserva), "EN NUMERAR 1"},
        {Reserva_(CargaProf, NumProfes + Reserva), "EN NUMERAR 2"},
        {Reserva_(CargaAula, NumAulas + Reserva), "EN NUMERAR 3"},
        {Reserva_(CargaConexion, MaxConexiones), "EN NUMERAR 4"},
        {Reserva_(PesosLineas, LineasEnUso() + Reserva, NumPesosLineas), "EN NUMERAR 5"},
    };
    for (const auto& c : cargas)
        if (!c.ok) {
            MensajeMemoria(c.etiqueta);
            LiberaCargas();
            LiberaPesos();
            return 0;
        }
    for (int r = 0; r < NumAsigProf && r < MaxAsigProf; ++r)
        std::memset(AsigProf[r].Usos, 0, sizeof AsigProf[r].Usos);

    if (!Pruebas()) {
        LiberaArraysNumerar();
        return 0;
    }
    estado.Texto(TextoOrganizando(" 2"));

    for (int g = 0; g < NumGrupos && g < NumPonderacionGrupo; ++g)
        PonderacionGrupo[g] = static_cast<uint8_t>(CuentaHorasPonderadas(g, HorasClaseGrupo[g]));

    const int lineas = LineasEnUso();
    for (int i = 0; i < lineas; ++i) {
        const TLineaAsig& l = LineasAsig[i];
        float g = 0, p = 0, a = 0;
        if (l.GRUP[0] && Usado(Grupos, l.IdGrupo, MaxGrupos) && l.IdGrupo < NumGrupos + Reserva)
            g = CargaGrupo[l.IdGrupo];
        if (l.PROF[0] && l.PROF[0] != '*' && Usado(Profes, l.IdProf, MaxProfes) &&
            l.IdProf < NumProfes + Reserva)
            p = CargaProf[l.IdProf];
        if (l.IdProf == INDETERMINADO) p = 0.5f;
        if (l.AULA[0] && !std::memchr(l.AULA, '*', strnlen(l.AULA, sizeof l.AULA)) &&
            Usado(Aulas, l.IdAula, MaxAulas) && l.IdAula < NumAulas + Reserva)
            a = CargaAula[l.IdAula];
        if (l.IdAula == INDETERMINADO) a = 0.5f;

        float n = static_cast<float>(PesosLineas[i].CeldasPermitidas);
        if (n == 0) n = 1;
        char nh[sizeof l.NHORAS];
        std::memcpy(nh, l.NHORAS, sizeof nh);
        nh[sizeof nh - 1] = 0;
        const float r = static_cast<float>(LeeHoras(nh)) / n;
        float peso = r >= 1 ? r * 20 : r >= 0.5f ? r * 10 : r * 2;
        if (ConexionValida(l.NCON)) peso += CargaConexion[l.NCON];
        if (ConexionValida(l.NCONFLEX)) peso += 2 * CargaConexion[l.NCONFLEX];
        peso += PesoLinea(i) + g + p + a;
        PesosLineas[i].Peso = peso;
    }
    OrdenaShell(lineas, ComparaPesos, CambiaPesos);
    LiberaCargas();
    return 1;
}

int Apila()
{
    SuspendeCachesBusqueda sinCaches;
    if (!Sesiones || !PesosLineas || !AuxAsig) return 0;
    EstadoOcupado estado(TextoOrganizando(" 3"));

    int estimadas = 0;
    for (int i = 0; i < LineasEnUso(); ++i)
        for (int k = 0; k < NumDias && k < MaxElementosSesion; ++k)
            if (AuxAsig[i].DuracionesSesi[k] != 0) ++estimadas;
    // Connection runs and split sessions give more records than the estimate
    // counts: the real number is counted before anything is written.
    auto cuenta = std::make_unique<Constructor>();
    cuenta->escribe = false;
    if (estimadas <= MaxSesiones) cuenta->Corre();
    if (estimadas > MaxSesiones || cuenta->siguiente > MaxSesiones) {
        MensajeMemoria("EN APILA");
        return 0;
    }

    auto construye = std::make_unique<Constructor>();
    construye->escribe = true;
    construye->Corre();
    UltimaSesion = construye->siguiente - 1;

    LiberaPesos();
    BorraOcupacion();
    HaySolucion = 1;
    return 1;
}
