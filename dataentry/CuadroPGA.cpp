/*
 * Keeps a grid that crosses two of the three kinds 'A', 'P' and 'G', where each cell holds the
 * index of one subject line in the shared LineasAsig array, or VACIO. Calcula fills the grid from
 * the lists and axes; the editing methods then change the line in that array and update the cell
 * themselves. Several lines may belong to one cell, which shows one at a time while OtraAsigCelda
 * steps through them. Cells are numbered from 1 and list positions from 0. Text typed in an empty
 * cell waits in TextoCeldaPGA until Confirma turns it into a line.
 */
#include "dataentry/CuadroPGA.h"

#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Texto.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace modelo;

namespace entrada {

namespace {

// Positions of each slot in a list, -1 for slots not listed.
std::vector<int> Posiciones(const std::vector<int>& lista, int capacidad)
{
    // Inverts the list so that a slot's position is found without a search: {4, 2} gives pos[4] =
    // 0 and pos[2] = 1. Slots index the vector directly, so the list must have gone through Filtra
    // first. A repeated slot keeps its last position.
    std::vector<int> pos(static_cast<size_t>(capacidad), -1);
    for (size_t i = 0; i < lista.size(); ++i)
        pos[static_cast<size_t>(lista[i])] = static_cast<int>(i);
    return pos;
}

std::vector<int> Filtra(std::vector<int> lista, int capacidad)
{
    std::erase_if(lista, [&](int id) { return id < 0 || id >= capacidad; });
    return lista;
}

// Connection numbers as the editors show them: empty for "none".
std::string TextoConexion(int16_t v)
{
    return v > 29997 ? std::string() : std::to_string(v);
}

int16_t ValorConexion(const std::string& t)
{
    // atoi gives 0 for empty or non-numeric text, so both become VACIO, as does "-3"; "12" is
    // stored as 12.
    const int v = std::atoi(t.c_str());
    return static_cast<int16_t>(v < 1 || v > 29999 ? VACIO : v);
}

bool ConexionUsada(int16_t n)
{
    // ColoresCelda indexes Conexiones with the number only after this test, so the range also
    // bounds that access.
    return n >= 1 && n <= 999;
}

} // namespace

char* CampoPGA(TLineaAsig& l, char tipo)
{
    // The pointer leads into the line itself, so writing through it changes the line. Any letter
    // other than 'A' and 'P' selects the group.
    return tipo == 'A' ? l.ASIG : tipo == 'P' ? l.PROF : l.GRUP;
}

const char* CampoPGA(const TLineaAsig& l, char tipo)
{
    return tipo == 'A' ? l.ASIG : tipo == 'P' ? l.PROF : l.GRUP;
}

void LiberaLineaPGA(TLineaAsig& l)
{
    VaciaLineaAsig(l);
}

int ReservaLineaPGA()
{
    // Takes the lowest free slot but does not mark it: until the caller sets its ID, another call
    // returns the same one.
    for (int i = 0; i < MaxLineasAsig; ++i) {
        if (Escuela().LineasAsig[i].ID != VACIO) continue;
        // The walks stop at NumLineasAsig, so it must cover the new slot: taking slot 12 with a
        // count of 12 raises it to 13.
        if (i >= Escuela().NumLineasAsig) Escuela().NumLineasAsig = i + 1;
        return i;
    }
    return VACIO;
}

void ResuelveLineaPGA(TLineaAsig& l)
{
    // BuscaEntidad gets no count as an argument, so this shared pointer is set to the matching
    // count before each search and put back at the end. An empty abbreviation gives VACIO without
    // searching.
    int* const antes = Escuela().NumEntidadesBusqueda;
    l.IdNomAsig = l.ASIG[0] ? BuscaNomAsig(l.ASIG, -1) : VACIO;
    Escuela().NumEntidadesBusqueda = &Escuela().NumGrupos;
    l.IdGrupo = l.GRUP[0] ? BuscaEntidad(Escuela().Grupos, l.GRUP, -1) : VACIO;
    Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
    l.IdProf = l.PROF[0] ? BuscaEntidad(Escuela().Profes, l.PROF, -1) : VACIO;
    Escuela().NumEntidadesBusqueda = &Escuela().NumAulas;
    l.IdAula = l.AULA[0] ? BuscaEntidad(Escuela().Aulas, l.AULA, -1) : VACIO;
    Escuela().NumEntidadesBusqueda = antes;
}

void CuadroPGA::FijaListas(std::vector<int> asig, std::vector<int> prof, std::vector<int> grup)
{
    // Filtering comes first because Posiciones does no range check. The cells are not rebuilt
    // here, so Calcula or a change of axes must follow before they are read.
    asig_ = Filtra(std::move(asig), MaxNomAsig);
    prof_ = Filtra(std::move(prof), MaxProfes);
    grup_ = Filtra(std::move(grup), MaxGrupos);
    posAsig_ = Posiciones(asig_, MaxNomAsig);
    posProf_ = Posiciones(prof_, MaxProfes);
    posGrup_ = Posiciones(grup_, MaxGrupos);
}

const std::vector<int>& CuadroPGA::Lista(char tipo) const
{
    return tipo == 'A' ? asig_ : tipo == 'P' ? prof_ : grup_;
}

char CuadroPGA::Tercero() const
{
    // With two different axes one kind is left over, and that is what the cells show: rows 'P' and
    // columns 'G' give 'A'.
    for (char t : {'P', 'G', 'A'})
        if (t != filas_ && t != columnas_) return t;
    return 'A';
}

bool CuadroPGA::EligeFilas(char tipo)
{
    // A kind already on the other axis is refused, which keeps the axes different. The grid is
    // rebuilt even then, and the result tells the caller whether the choice was taken.
    const bool toma = tipo != columnas_;
    if (toma) filas_ = tipo;
    Calcula();
    return toma;
}

bool CuadroPGA::EligeColumnas(char tipo)
{
    const bool toma = tipo != filas_;
    if (toma) columnas_ = tipo;
    Calcula();
    return toma;
}

void CuadroPGA::FijaEjes(char filas, char columnas)
{
    // Sets both axes together, so 'P' by 'G' can become 'G' by 'P' in one call, where
    // EligeFilas('G') would be refused. Equal kinds change nothing and do not rebuild.
    if (filas == columnas) return;
    filas_ = filas;
    columnas_ = columnas;
    Calcula();
}

int CuadroPGA::Posicion(char tipo, int32_t id) const
{
    const std::vector<int>& pos = tipo == 'A' ? posAsig_ : tipo == 'P' ? posProf_ : posGrup_;
    if (id < 0 || id >= static_cast<int32_t>(pos.size())) return -1;
    return pos[static_cast<size_t>(id)];
}

int CuadroPGA::PosicionLinea(const TLineaAsig& l, char tipo) const
{
    // Uses the resolved ids, not the texts, so a line whose abbreviations changed needs
    // ResuelveLineaPGA before it can be placed properly.
    return Posicion(tipo, tipo == 'A' ? l.IdNomAsig : tipo == 'P' ? l.IdProf : l.IdGrupo);
}

void CuadroPGA::Calcula()
{
    // The matrix is sized to the axes at every rebuild, so any pair of lists fits.
    nFilas_ = NumFilas();
    nColumnas_ = NumColumnas();
    // Cells are stored row after row. A rebuild starts with all of them empty and also drops any
    // text still waiting in TextoCeldaPGA.
    celdas_.assign(static_cast<size_t>(nFilas_) * static_cast<size_t>(nColumnas_), VACIO);
    TextoCeldaPGA.clear();
    if (!Escuela().LineasAsig) return;
    for (int i = 0; i < Escuela().NumLineasAsig && i < MaxLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        const int f = PosicionLinea(l, filas_), c = PosicionLinea(l, columnas_);
        // A line with an axis entity outside the lists is left out of the grid but stays in the
        // array.
        if (f < 0 || c < 0) continue;
        // When several lines share a pair the later one overwrites the earlier, so the cell starts
        // on the highest index.
        celdas_[static_cast<size_t>(f) * static_cast<size_t>(nColumnas_) + static_cast<size_t>(c)] = i;
    }
}

bool CuadroPGA::Dentro(int fila, int columna) const
{
    return fila >= 1 && columna >= 1 && fila <= nFilas_ && columna <= nColumnas_;
}

int CuadroPGA::LeeCelda(int fila, int columna) const
{
    if (!Dentro(fila, columna)) return VACIO;
    // With 5 columns, row 2 and column 3 give 1 * 5 + 2 = 7.
    return celdas_[static_cast<size_t>(fila - 1) * static_cast<size_t>(nColumnas_) +
                   static_cast<size_t>(columna - 1)];
}

void CuadroPGA::EscribeCelda(int valor, int fila, int columna)
{
    if (!Dentro(fila, columna)) return;
    celdas_[static_cast<size_t>(fila - 1) * static_cast<size_t>(nColumnas_) +
            static_cast<size_t>(columna - 1)] = valor;
}

int CuadroPGA::EntidadDe(char tipo, int posicion) const
{
    const std::vector<int>& l = Lista(tipo);
    return posicion >= 0 && posicion < static_cast<int>(l.size()) ? l[static_cast<size_t>(posicion)] : VACIO;
}

std::string CuadroPGA::AbrevEntidad(char tipo, int posicion) const
{
    const int id = EntidadDe(tipo, posicion);
    if (id == VACIO) return {};
    if (tipo == 'A') return Escuela().NomAsig[id].ABREV;
    return (tipo == 'P' ? Escuela().Profes : Escuela().Grupos)[id].ABREV;
}

std::string CuadroPGA::TextoCelda(int fila, int columna) const
{
    if (fila < 1 || fila > nFilas_) return {};
    // Column 0 is the row's heading, so it is answered before LeeCelda, which would treat it as
    // outside.
    if (columna == 0) return AbrevEntidad(filas_, fila - 1);
    const int l = LeeCelda(fila, columna);
    if (l != VACIO) return CampoPGA(Escuela().LineasAsig[l], Tercero());
    return TextoCeldaPGA;
}

void CuadroPGA::ClavesCelda(int fila, int columna, std::string& c1, std::string& c2) const
{
    // Keys in the fixed order ASIG, GRUP, PROF of the two axis kinds.
    const int l = LeeCelda(fila, columna);
    auto clave = [&](char tipo) {
        // A line in the cell supplies its own fields; an empty cell falls back on the headings.
        // With rows 'P' and columns 'G', c1 is the group and c2 the teacher, whichever axis each
        // is on.
        if (l != VACIO) return std::string(CampoPGA(Escuela().LineasAsig[l], tipo));
        return tipo == filas_ ? AbrevEntidad(tipo, fila - 1) : AbrevEntidad(tipo, columna - 1);
    };
    std::string claves[2];
    int n = 0;
    for (char t : {'A', 'G', 'P'})
        if (t != Tercero()) claves[n++] = clave(t);
    c1 = claves[0];
    c2 = claves[1];
}

bool CuadroPGA::MismaCelda(const TLineaAsig& l, const char* clave1, const char* clave2) const
{
    // The keys must come in the order ASIG, GRUP, PROF, as ClavesCelda gives them. The comparison
    // is exact, including case.
    const char* campos[2];
    int n = 0;
    for (char t : {'A', 'G', 'P'})
        if (t != Tercero()) campos[n++] = CampoPGA(l, t);
    return std::strcmp(campos[0], clave1) == 0 && std::strcmp(campos[1], clave2) == 0;
}

int CuadroPGA::LineasDeCelda(int fila, int columna) const
{
    if (!Dentro(fila, columna)) return 0;
    // The cell's own entities, whatever it holds.
    std::string k[2];
    int n = 0;
    for (char t : {'A', 'G', 'P'})
        if (t != Tercero()) k[n++] = t == filas_ ? AbrevEntidad(t, fila - 1) : AbrevEntidad(t, columna - 1);
    int cuenta = 0;
    // Walks the whole array on each call, which is why ColoresCelda asks only for the current
    // cell.
    for (int i = 0; i < Escuela().NumLineasAsig && i < MaxLineasAsig; ++i)
        if (Escuela().LineasAsig[i].ID != VACIO &&
            MismaCelda(Escuela().LineasAsig[i], k[0].c_str(), k[1].c_str()))
            ++cuenta;
    return cuenta;
}

ColoresPGA CuadroPGA::ColoresCelda(int fila, int columna, int filaActiva, int columnaActiva) const
{
    ColoresPGA c{Blanco, Negro};
    const int l = LeeCelda(fila, columna);
    if (l != VACIO) {
        const TLineaAsig& L = Escuela().LineasAsig[l];
        const int a = LeeCelda(filaActiva, columnaActiva);
        // The order of the tests sets the priority: the active line and those sharing its
        // connection are inverted, then come the connection's colours, then the subject's. A line
        // whose subject is not found stays black on white.
        if (a != VACIO && (a == l || (ConexionUsada(L.NCON) && L.NCON == Escuela().LineasAsig[a].NCON))) {
            c = {Negro, Blanco};
        } else if (ConexionUsada(L.NCON) && Escuela().Conexiones) {
            c = {Escuela().Conexiones[L.NCON].COLORFONDO, Escuela().Conexiones[L.NCON].COLORFUENT};
        } else {
            const int n = BuscaNomAsig(L.ASIG, -1);
            if (n != VACIO) c = {Escuela().NomAsig[n].COLORFONDO, Escuela().NomAsig[n].COLORFUENT};
        }
    }
    if (fila == filaActiva && columna == columnaActiva) {
        // The current cell hides other lines of the same pair.
        const int n = LineasDeCelda(fila, columna);
        // An empty cell can still have one line, for instance after Borra removed one of two, so a
        // single hidden line is marked as well.
        if (n > 1 || (n == 1 && l == VACIO)) c = {Gris, Amarillo};
    }
    return c;
}

void CuadroPGA::OtraAsigCelda(int fila, int columna)
{
    if (!Dentro(fila, columna)) return;
    std::string k1, k2;
    ClavesCelda(fila, columna, k1, k2);
    const int propia = LeeCelda(fila, columna);
    const int n = std::min(Escuela().NumLineasAsig, MaxLineasAsig);
    int hallada = VACIO;
    if (n > 0) {
        // The search starts after the cell's own line and wraps round: with n = 5 and propia = 3
        // it tries 4, 0, 1, 2.
        const int inicio = propia == VACIO ? 0 : (propia + 1) % n;
        for (int k = 0; k < n; ++k) {
            const int i = (inicio + k) % n;
            if (i == propia) continue;
            if (Escuela().LineasAsig[i].ID != VACIO &&
                MismaCelda(Escuela().LineasAsig[i], k1.c_str(), k2.c_str())) {
                hallada = i;
                break;
            }
        }
    }
    // With no other match the cell becomes empty while its line stays in the array; the next call
    // starts from 0 and finds that line again.
    EscribeCelda(hallada, fila, columna);
}

EditoresPGA CuadroPGA::CargaEditores(int fila, int columna) const
{
    EditoresPGA e;
    if (!Dentro(fila, columna)) return e;
    const int i = LeeCelda(fila, columna);
    if (i == VACIO) {
        // An empty cell fills only the two axis editors, from the headings, so a new line starts
        // with its pair already named.
        auto pon = [&](char tipo, const std::string& abrev) {
            (tipo == 'A' ? e.asig : tipo == 'P' ? e.prof : e.grup) = abrev;
        };
        pon(columnas_, AbrevEntidad(columnas_, columna - 1));
        pon(filas_, AbrevEntidad(filas_, fila - 1));
        return e;
    }
    const TLineaAsig& l = Escuela().LineasAsig[i];
    e.asig = l.ASIG;
    e.prof = l.PROF;
    e.grup = l.GRUP;
    e.aula = l.AULA;
    e.activ = l.ACTIV;
    e.nalum = std::to_string(l.NALUM);
    // A zero character must give an empty text, not a one-character string holding a zero.
    e.edificio = l.EDIFICIO ? std::string(1, l.EDIFICIO) : std::string();
    e.nhoras = l.NHORAS;
    e.sesi = l.SESI;
    e.tipo = l.TIPO ? std::string(1, l.TIPO) : std::string();
    e.ncon = TextoConexion(l.NCON);
    e.nconflex = TextoConexion(l.NCONFLEX);
    e.nivelcon = TextoConexion(l.NIVELCON);
    e.sesicon = l.SESICON;
    return e;
}

void CuadroPGA::PonEntidades(TLineaAsig& l, int fila, int columna) const
{
    // CampoPGA returns a plain pointer, so the size is passed by hand. Only texts change here; the
    // ids stay old until ResuelveLineaPGA runs.
    CopiaCampo(CampoPGA(l, columnas_), 5, AbrevEntidad(columnas_, columna - 1).c_str());
    CopiaCampo(CampoPGA(l, filas_), 5, AbrevEntidad(filas_, fila - 1).c_str());
}

void CuadroPGA::TextoTercero(int fila, int columna, const std::string& texto)
{
    const int i = LeeCelda(fila, columna);
    // No slot is taken for an empty cell: the text is only kept, cut to 9 characters. In a filled
    // cell it goes straight into the line.
    if (i == VACIO)
        TextoCeldaPGA = texto.substr(0, 9);
    else
        CopiaCampo(CampoPGA(Escuela().LineasAsig[i], Tercero()), 5, texto.c_str());
}

int CuadroPGA::Confirma(int fila, int columna, const EditoresPGA& e)
{
    if (!Dentro(fila, columna)) return VACIO;
    int i = LeeCelda(fila, columna);
    if (i == VACIO) {
        // Without typed text an empty cell creates nothing, so merely passing through it adds no
        // line. The text acts only as the signal; the fields are taken from the editors.
        if (TextoCeldaPGA.empty()) return VACIO;
        i = ReservaLineaPGA();
        if (i == VACIO) return VACIO;
        TLineaAsig& l = Escuela().LineasAsig[i];
        VaciaLineaAsig(l);
        // The ID equals the index and marks the slot as taken.
        l.ID = i;
        TextoCeldaPGA.clear();
        EscribeCelda(i, fila, columna);
    }
    TLineaAsig& l = Escuela().LineasAsig[i];
    CopiaCampo(l.ASIG, e.asig.c_str());
    CopiaCampo(l.PROF, e.prof.c_str());
    CopiaCampo(l.GRUP, e.grup.c_str());
    // The axis fields always name the cell's own entities.
    PonEntidades(l, fila, columna);
    CopiaCampo(l.AULA, e.aula.c_str());
    CopiaCampo(l.ACTIV, e.activ.c_str());
    l.NALUM = static_cast<int16_t>(std::atoi(e.nalum.c_str()));
    l.EDIFICIO = e.edificio.empty() ? 0 : e.edificio[0];
    CopiaCampo(l.NHORAS, e.nhoras.c_str());
    CopiaCampo(l.SESI, e.sesi.c_str());
    l.TIPO = e.tipo.empty() || e.tipo[0] == ' ' ? 0 : e.tipo[0];
    l.NCON = ValorConexion(e.ncon);
    l.NCONFLEX = ValorConexion(e.nconflex);
    l.NIVELCON = ValorConexion(e.nivelcon);
    CopiaCampo(l.SESICON, e.sesicon.c_str());
    // Comes after all the texts are written, because the ids are looked up from them.
    ResuelveLineaPGA(l);
    return i;
}

int CuadroPGA::Arrastra(int f0, int c0, int f1, int c1)
{
    const int origen = LeeCelda(f0, c0);
    if (origen == VACIO || !Dentro(f1, c1) || (f0 == f1 && c0 == c1)) return VACIO;
    // The copy must be taken before the slot is freed. Freeing it before reserving lets a move
    // succeed even when the array is full.
    LineaArrastrada = Escuela().LineasAsig[origen];
    LiberaLineaPGA(Escuela().LineasAsig[origen]);
    EscribeCelda(VACIO, f0, c0);
    // The cell is already empty, so the keys come from its headings and the search brings up
    // another line of the old pair, if there is one.
    OtraAsigCelda(f0, c0);
    const int i = ReservaLineaPGA();
    if (i == VACIO) return VACIO; // cannot happen: the origin slot was just freed
    TLineaAsig& l = Escuela().LineasAsig[i];
    l = LineaArrastrada;
    l.ID = i;
    // The two axis fields take the target's names and the third is kept: with rows 'P' and columns
    // 'G', dragging to another row gives the same subject and group to another teacher.
    PonEntidades(l, f1, c1);
    ResuelveLineaPGA(l);
    TextoCeldaPGA.clear();
    EscribeCelda(i, f1, c1);
    return i;
}

void CuadroPGA::Copia(int fila, int columna)
{
    if (fila < 1 || columna < 1) return;
    const int i = LeeCelda(fila, columna);
    // Clearing first means that copying an empty cell discards the earlier copy, while a row or
    // column below 1 leaves it alone.
    std::memset(static_cast<void*>(&LineaCopiada), 0, sizeof LineaCopiada);
    if (i != VACIO) LineaCopiada = Escuela().LineasAsig[i];
}

void CuadroPGA::Corta(int fila, int columna)
{
    // The copy has to precede the release, which empties the line.
    Copia(fila, columna);
    const int i = LeeCelda(fila, columna);
    if (i == VACIO) return;
    LiberaLineaPGA(Escuela().LineasAsig[i]);
    EscribeCelda(VACIO, fila, columna);
    OtraAsigCelda(fila, columna);
}

bool CuadroPGA::Pega(int fila, int columna)
{
    // Nothing to paste, or a cell outside the grid, counts as success; false is kept for a full
    // array.
    if (!HayCopia() || !Dentro(fila, columna)) return true;
    const int i = ReservaLineaPGA();
    if (i == VACIO) return false;
    TLineaAsig& l = Escuela().LineasAsig[i];
    // The copy is not used up and can be pasted again. Each paste takes a new slot, so a line
    // already shown in the cell stays in the array behind it.
    l = LineaCopiada;
    l.ID = i;
    PonEntidades(l, fila, columna);
    ResuelveLineaPGA(l);
    EscribeCelda(i, fila, columna);
    return true;
}

void CuadroPGA::Borra(int fila, int columna)
{
    if (fila < 1 || columna < 1) return;
    // Deleting also discards the copied line, even when the cell turns out to be empty.
    std::memset(static_cast<void*>(&LineaCopiada), 0, sizeof LineaCopiada);
    const int i = LeeCelda(fila, columna);
    if (i == VACIO) return;
    LiberaLineaPGA(Escuela().LineasAsig[i]);
    // Unlike Corta, this leaves the cell empty without looking for another line of the pair.
    EscribeCelda(VACIO, fila, columna);
}

} // namespace entrada
