#include "model/SesionesBusqueda.h"

#include "model/Anillos.h"
#include "model/CachesBusqueda.h"
#include "model/Escuela.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

int ReservaArraysBusqueda(int numAulas, int numProfes)
{
    LiberaArraysBusqueda();
    const int na = (numAulas < 0 ? 0 : numAulas) + Reserva;
    const int np = (numProfes < 0 ? 0 : numProfes) + Reserva;
    Escuela().AulasBusqueda = new (std::nothrow) TAulaBusqueda[na];
    Escuela().ProfesBusqueda = new (std::nothrow) int32_t[np];
    if (!Escuela().AulasBusqueda || !Escuela().ProfesBusqueda) {
        LiberaArraysBusqueda();
        return 0;
    }
    for (int i = 0; i < na; ++i)
        Escuela().AulasBusqueda[i] = {VACIO, AulaSinPuntuar, AulaSinPuntuar};
    for (int i = 0; i < np; ++i)
        Escuela().ProfesBusqueda[i] = 0;
    Escuela().NumAulasBusqueda = na;
    Escuela().NumProfesBusqueda = np;
    return 1;
}

void LiberaArraysBusqueda()
{
    delete[] Escuela().AulasBusqueda;
    delete[] Escuela().ProfesBusqueda;
    Escuela().AulasBusqueda = nullptr;
    Escuela().ProfesBusqueda = nullptr;
    Escuela().NumAulasBusqueda = Escuela().NumProfesBusqueda = 0;
}

// ---- sessions by subject line ----
namespace {

struct IndiceLineas
{
    bool valido = false;
    const TSesion* sesiones = nullptr;
    int ultima = -2;
    uint32_t epoca = 0;          // during a run: the epoch it was built in
    std::vector<int32_t> inicio; // per line: first position in `lista`; size MaxLineasAsig + 1
    std::vector<int32_t> lista;

    void Construye()
    {
        sesiones = Escuela().Sesiones;
        ultima = Escuela().UltimaSesion;
        epoca = EpocaCachesBusqueda();
        inicio.assign(MaxLineasAsig + 1, 0);
        lista.clear();
        const int fin = Escuela().UltimaSesion < MaxSesiones ? Escuela().UltimaSesion : MaxSesiones - 1;
        if (Escuela().Sesiones)
            for (int i = 0; i <= fin; ++i)
                if (IndiceValido(Escuela().Sesiones[i].Linea, MaxLineasAsig))
                    ++inicio[Escuela().Sesiones[i].Linea + 1];
        for (int l = 0; l < MaxLineasAsig; ++l)
            inicio[l + 1] += inicio[l];
        lista.assign(inicio[MaxLineasAsig], 0);
        std::vector<int32_t> pos(inicio.begin(), inicio.end() - 1);
        if (Escuela().Sesiones)
            for (int i = 0; i <= fin; ++i)
                if (IndiceValido(Escuela().Sesiones[i].Linea, MaxLineasAsig))
                    lista[pos[Escuela().Sesiones[i].Linea]++] = i;
        valido = true;
    }
};

IndiceLineas indiceLineas;

} // namespace

void InvalidaIndiceSesionesLinea()
{
    indiceLineas.valido = false;
}

const int32_t* SesionesDeLinea(int linea, int& n)
{
    n = 0;
    if (!IndiceValido(linea, MaxLineasAsig) || !Escuela().Sesiones) return nullptr;
    IndiceLineas& ix = indiceLineas;
    if (!ix.valido || ix.sesiones != Escuela().Sesiones || ix.ultima != Escuela().UltimaSesion ||
        (CachesBusquedaActivas() && ix.epoca != EpocaCachesBusqueda()))
        ix.Construye();
    for (int intento = 0; intento < 2; ++intento) {
        const int32_t* p = ix.lista.data() + ix.inicio[linea];
        const int k = ix.inicio[linea + 1] - ix.inicio[linea];
        bool bien = true;
        for (int i = 0; i < k && bien; ++i)
            bien = Escuela().Sesiones[p[i]].Linea == linea;
        if (bien) {
            n = k;
            return p;
        }
        ix.Construye(); // the sessions were rebuilt behind our back
    }
    return nullptr;
}

// ---- ring steps and descriptions ----

namespace {

bool SesionValida(int i)
{
    return i >= 0 && i < MaxSesiones;
}

// Copies a text into the buffer at a column, without its terminator.
void EscribeEn(char* buffer, int columna, const char* texto, int ancho)
{
    for (int i = 0; i < ancho && texto[i]; ++i)
        buffer[columna + i] = texto[i];
}

const char* AbrevEntidad(const TEntidad* e, int capacidad, int id)
{
    if (!e || id < 0 || id >= capacidad || id >= INDETERMINADO) return nullptr;
    return e[id].ABREV;
}

} // namespace

int AnillosEquivalentes(int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    if (!SesionValida(a) || !SesionValida(b)) return 0;
    if (const int r = AnillosEquivalentesGuardado(a, b); r >= 0) return r;
    int x = a;
    for (int pasos = 0; pasos < MaxPasosAnillo; ++pasos) {
        const TSesion& sx = Escuela().Sesiones[x];
        bool pareja = false;
        int y = b;
        for (int p2 = 0; p2 < MaxPasosAnillo; ++p2) {
            const TSesion& sy = Escuela().Sesiones[y];
            if (sy.Linea == sx.Linea && sy.Duracion == sx.Duracion) {
                pareja = true;
                break;
            }
            y = sy.Siguiente;
            if (y == b || !SesionValida(y)) break;
        }
        if (!pareja) return 0;
        x = sx.Siguiente;
        if (x == a || !SesionValida(x)) break;
    }
    return 1;
}

int AnilloAnterior(int n)
{
    if (n < 0) return n;
    if (n >= MaxSesiones) n = MaxSesiones - 1;
    while (n > 0 && Escuela().Sesiones[n].Siguiente < n)
        --n;
    return n - 1;
}

int AnilloSiguiente(int n)
{
    if (n < 0) return n;
    while (n < MaxSesiones - 1 && Escuela().Sesiones[n].Siguiente == n - 1)
        ++n;
    return n + 1;
}

int CuentaSinColocar(int desde)
{
    if (const int k = SinColocarDesde(desde); k >= 0) return k; // kept during a run
    int n = 0;
    for (int i = desde < 0 ? 0 : desde; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (LineaReal(Escuela().Sesiones[i]) && Escuela().Sesiones[i].Posicion == -1) ++n;
    return n;
}

char* DescribeSesion(const TSesion* s, char* buffer)
{
    buffer[0] = 0;
    if (!s || s->Linea == VACIO) return buffer;
    std::memset(buffer, ' ', 40);
    for (int i = 31; i <= 35; ++i)
        buffer[i] = 0;

    if (s->IdNomAsig >= 0 && s->IdNomAsig < MaxNomAsig)
        EscribeEn(buffer, 0, Escuela().NomAsig[s->IdNomAsig].ABREV, 4);

    const char* g = AbrevEntidad(Escuela().Grupos, MaxGrupos, s->IdGrupoR);
    if (!g) g = AbrevEntidad(Escuela().Grupos, MaxGrupos, s->IdGrupo);
    if (g) EscribeEn(buffer, 5, g, 4);

    const char* p = AbrevEntidad(Escuela().Profes, MaxProfes, s->IdProfR);
    if (!p) p = AbrevEntidad(Escuela().Profes, MaxProfes, s->IdProf);
    if (!p) p = AbrevEntidad(Escuela().Profes, MaxProfes, s->IdProfElegido);
    if (p) EscribeEn(buffer, 10, p, 4);

    const char* a = AbrevEntidad(Escuela().Aulas, MaxAulas, s->IdAulaR);
    if (!a) a = AbrevEntidad(Escuela().Aulas, MaxAulas, s->IdAula);
    if (!a) a = AbrevEntidad(Escuela().Aulas, MaxAulas, s->IdAulaElegida);
    if (a) EscribeEn(buffer, 15, a, 4);

    const int u = Paso();
    const int longitud = s->Duracion > u ? s->Duracion : (s->NumPiezas - s->Pieza) * u;
    if (longitud > 0) {
        char num[32];
        std::snprintf(num, sizeof num, "%1.1f", static_cast<double>(longitud) / u);
        EscribeEn(buffer, 20, num, 5);
    }
    if (s->TIPO) buffer[25] = s->TIPO;
    const int con = s->NCONFLEX != VACIO ? s->NCONFLEX : s->NCON;
    if (con != VACIO) {
        char num[16];
        std::snprintf(num, sizeof num, "%d", static_cast<int>(con));
        EscribeEn(buffer, 28, num, 3);
    }
    return buffer;
}
