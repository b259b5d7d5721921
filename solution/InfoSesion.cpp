/*
 * Turns a session index into the texts, button states and small grid that show it, and carries out
 * the commands that reassign, split, cut and put it. The data lives in the shared Escuela()
 * tables, and indexes are checked before they are used there. Names typed by the user pass through
 * ClaveDeBusqueda and Resuelve to become entity indexes. PreparaMiniRejilla or
 * PosicionaLineasEditor chooses ConexionSesion, which the functions that size, hit-test and draw
 * the grid then read, so one of them has to run first. Commands that touch a placed session work
 * on its whole ring, the sessions linked through Siguiente, and mark the solution as modified.
 */
#include "solution/InfoSesion.h"

#include "dataentry/DibujoConex.h"
#include "dataentry/DistriConex.h"
#include "model/BuscaSesion.h"
#include "model/Busqueda.h"
#include "model/Colocacion.h"
#include "model/Conexiones.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/InformeColocacion.h"
#include "model/ServiciosSolucion.h"
#include "model/Texto.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/Tabla.h"
#include "solution/Seleccion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace solucion {

// Connection whose matrix the small grid shows, or VACIO when the session's line stands alone. It
// outlives the call that sets it: row height, hit test and drawing all read it, so they follow the
// last session prepared.
int ConexionSesion = VACIO;
int CargandoEditor = 0;

namespace {

// True for an id that can name an entity: negative ids and those from INDETERMINADO up are out.
// The array's capacity is not tested, so code that indexes with the id must check that itself.
bool Asignado(int32_t id)
{
    return id >= 0 && id < INDETERMINADO;
}

std::string Abrev(const TEntidad* arr, int cap, int32_t id)
{
    return Asignado(id) ? AbrevDe(arr, cap, id) : std::string();
}

// Empty when the subjects are not loaded or the id is outside the array. The length is bounded by
// the field size because an abbreviation that fills ABREV may have no terminator.
std::string AbrevAsig(int32_t id)
{
    if (!Escuela().NomAsig || id < 0 || id >= MaxNomAsig) return {};
    return std::string(Escuela().NomAsig[id].ABREV,
                       strnlen(Escuela().NomAsig[id].ABREV, sizeof Escuela().NomAsig[id].ABREV));
}

// Index of an entity named by a lookup's text; VACIO for an empty text,
// INDETERMINADO for a pattern.
int Resuelve(const TEntidad* arr, int num, const std::string& texto)
{
    // An empty key leaves before the search, so a blank box means "nobody" and is not looked up.
    const std::string clave = ClaveDeBusqueda(texto);
    if (clave.empty()) return VACIO;
    // BuscaEntidad takes its count through this shared pointer. It is aimed at a local for one
    // search and must be put back before returning, or it would be left pointing at a dead
    // variable.
    int* antes = Escuela().NumEntidadesBusqueda;
    int n = num;
    Escuela().NumEntidadesBusqueda = &n;
    const int r = BuscaEntidad(arr, clave.c_str(), VACIO);
    Escuela().NumEntidadesBusqueda = antes;
    return r;
}

// Fills each %s in order and copies any other % as it is, so a translated template never acts as a
// printf format. With "tiene %s del grupo %s" and the values MAT and 1A the result is "tiene MAT
// del grupo 1A". A %s with no value left disappears; spare values are ignored.
std::string Formatea(const std::string& plantilla, const std::vector<std::string>& valores)
{
    std::string r;
    size_t k = 0;
    for (size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size() && plantilla[i + 1] == 's') {
            if (k < valores.size()) r += valores[k++];
            ++i;
        } else {
            r += plantilla[i];
        }
    }
    return r;
}

// The reassigned group wins over the session's own; dashes keep the question readable when there
// is neither.
std::string GrupoDe(const TSesion& m)
{
    if (Asignado(m.IdGrupoR)) return AbrevDe(Escuela().Grupos, MaxGrupos, m.IdGrupoR);
    if (Asignado(m.IdGrupo)) return AbrevDe(Escuela().Grupos, MaxGrupos, m.IdGrupo);
    return "----";
}

// The reassigned teacher comes first, then the chosen one if the session's own is INDETERMINADO,
// then its own. A chosen teacher is ignored here when the session's own is VACIO, unlike in
// ProfEfectivo.
std::string ProfDe(const TSesion& m)
{
    if (Asignado(m.IdProfR)) return AbrevDe(Escuela().Profes, MaxProfes, m.IdProfR);
    if (m.IdProf == INDETERMINADO && Asignado(m.IdProfElegido))
        return AbrevDe(Escuela().Profes, MaxProfes, m.IdProfElegido);
    if (Asignado(m.IdProf)) return AbrevDe(Escuela().Profes, MaxProfes, m.IdProf);
    return "----";
}

// The teacher who really gives the session, as an id to compare sessions by. VACIO means there is
// none, and callers must test for it before comparing, or two sessions without a teacher would
// look alike.
int32_t ProfEfectivo(const TSesion& m)
{
    if (Asignado(m.IdProfR)) return m.IdProfR;
    if (Asignado(m.IdProf)) return m.IdProf;
    if (Asignado(m.IdProfElegido)) return m.IdProfElegido;
    return VACIO;
}

// The session records of a line, in index order.
std::vector<int> SesionesDeLinea(int32_t linea)
{
    std::vector<int> r;
    if (!Escuela().Sesiones) return r;
    // UltimaSesion is the last index in use, not a count, hence the <=; the second test keeps the
    // walk inside the array.
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (Escuela().Sesiones[i].Linea == linea) r.push_back(i);
    return r;
}

// A sessions text that begins with a dot is dropped whole, not just its first character.
void QuitaPuntoSesiones()
{
    if (!EstadoEditor().TextosEditados.Sesiones.empty() && EstadoEditor().TextosEditados.Sesiones[0] == '.')
        EstadoEditor().TextosEditados.Sesiones.clear();
}

} // namespace

// The test to pass before indexing LineasAsig with a session's line. The order matters: the record
// is read only once SesionReal has accepted the index.
bool SesionConLinea(int s)
{
    return SesionReal(s) && LineaReal(Escuela().Sesiones[s]) &&
           Escuela().Sesiones[s].Linea < Escuela().NumLineasAsig;
}

// The cut to four bytes comes before Recorta, so what follows the fourth never counts: "MATEM" and
// "MATE" give the same key.
std::string ClaveDeBusqueda(const std::string& texto)
{
    return plat::Recorta(std::string_view(texto).substr(0, 4));
}

// ---- the tab "Sesión" ----

std::string DiaHoraSesion(int s)
{
    if (!SesionReal(s)) return {};
    // Posicion counts half-hours from the start of the week, NumHoras * 2 to a day. With 6 hours a
    // day, position 15 is day 15 / 12 + 1 = 2 and hour (15 % 12 + 2) * 0.5 = 2.5, the second half
    // of hour 2.
    const int p = Escuela().Sesiones[s].Posicion;
    // Besides the unplaced session, this catches a timetable with no hours, which would divide by
    // zero below.
    if (p < 0 || Escuela().NumHoras <= 0) return TraduceTexto("SSinColocar", "Sin colocar");
    char b[64];
    std::snprintf(b, sizeof b, ": %d, ", p / (Escuela().NumHoras * 2) + 1);
    char h[32];
    std::snprintf(h, sizeof h, ": %1.1f", (p % (Escuela().NumHoras * 2) + 2) * 0.5);
    // The literal is split after the accented letter because a hexadecimal escape takes in every
    // hex digit that follows, and "a" is one.
    return TraduceTexto("SDia", "D\xED"
                                "a") +
           b + TraduceTexto("SHora", "Hora") + h;
}

std::string DuracionSesion(int s, const std::string& sesiones)
{
    if (!SesionReal(s)) return {};
    const std::string t = Escuela().Sesiones[s].Disgregada
                              ? TraduceTexto("SSesActDisg", "Sesi\xF3n actual disgregada - Duraci\xF3n :")
                              : TraduceTexto("SSesAct", "Sesi\xF3n actual - Duraci\xF3n :");
    return t + " " + sesiones;
}

// Starts from empty texts and fills in what the session has, so an index that is not a session
// gives a blank panel.
TextosSesionPanel TextosDeSesion(int s)
{
    TextosSesionPanel t;
    if (!SesionReal(s)) return t;
    const TSesion& x = Escuela().Sesiones[s];
    if (x.IdNomAsig >= 0 && x.IdNomAsig < MaxNomAsig) t.NomAsg = AbrevAsig(x.IdNomAsig);
    // Looks at the record itself, where an Id below VACIO means the slot is taken. It does not
    // check the index, so the callers compare it with the capacity first.
    const auto enUso = [](const TEntidad* arr, int32_t id) { return arr && arr[id].Id < VACIO; };
    t.Prof = Abrev(Escuela().Profes, MaxProfes, x.IdProf);
    // An undetermined teacher has no abbreviation of its own; the candidate chosen for it is shown
    // instead, provided that record is still in use. The room below follows the same rule.
    if (x.IdProf == INDETERMINADO && Asignado(x.IdProfElegido) && x.IdProfElegido < MaxProfes &&
        enUso(Escuela().Profes, x.IdProfElegido))
        t.Prof = AbrevDe(Escuela().Profes, MaxProfes, x.IdProfElegido);
    t.Grupo = Abrev(Escuela().Grupos, MaxGrupos, x.IdGrupo);
    t.Aula = Abrev(Escuela().Aulas, MaxAulas, x.IdAula);
    if (x.IdAula == INDETERMINADO && Asignado(x.IdAulaElegida) && x.IdAulaElegida < MaxAulas &&
        enUso(Escuela().Aulas, x.IdAulaElegida))
        t.Aula = AbrevDe(Escuela().Aulas, MaxAulas, x.IdAulaElegida);
    // The connection fields have 16 bits, so VACIO is narrowed to the same type before comparing;
    // the full constant might not match.
    if (x.NCON != static_cast<int16_t>(VACIO)) t.Conex = std::to_string(x.NCON);
    if (x.NCONFLEX != static_cast<int16_t>(VACIO)) t.ConexFlex = std::to_string(x.NCONFLEX);
    t.Reasignados = {Abrev(Escuela().Profes, MaxProfes, x.IdProfR),
                     Abrev(Escuela().Grupos, MaxGrupos, x.IdGrupoR),
                     Abrev(Escuela().Aulas, MaxAulas, x.IdAulaR)};
    t.DiaHora = DiaHoraSesion(s);
    const int medias = x.NumPiezas * (2 - Escuela().MediasHoras);
    std::string largo = std::to_string(medias / 2);
    if (medias % 2 != 0) largo += "\xBD";
    t.Ses = DuracionSesion(s, largo);
    // The variable texts are filled in just for undetermined fields: an asterisk for the teacher,
    // and for the room whatever the subject line holds in AULA.
    if (x.IdProf == INDETERMINADO) t.ProfVar.assign(1, '*');
    if (x.IdAula == INDETERMINADO)
        if (const TLineaAsig* l = ObtenLineaAsig(x.Linea))
            t.AulaVar.assign(l->AULA, strnlen(l->AULA, sizeof l->AULA));
    return t;
}

BotonesSesion BotonesDeSesion(int seleccionada, int editada, bool horario)
{
    // Two sources add up: the selected session and the edited one each switch on what they allow,
    // and neither switches off what the other gave. Away from the timetable, Poner, Quitar and
    // Disgregar keep their defaults and the text tab is turned off.
    BotonesSesion b;
    const bool sel = SesionReal(seleccionada), ed = SesionReal(editada);
    if (horario) {
        if (sel) {
            b.Limpiar = b.Copiar = b.Poner = true;
            // Only a placed session can be taken off the timetable.
            b.Quitar = Escuela().Sesiones[seleccionada].Posicion >= 0;
            b.Disgregar = DisgregarPosible(seleccionada);
        }
        if (ed) b.Editar = b.Poner = b.Limpiar = true;
    } else {
        b.TabTexto = false;
        if (sel) b.Limpiar = b.Copiar = true;
        if (ed) b.Editar = b.Limpiar = true;
    }
    return b;
}

BotonesTexto BotonesDeTexto(int seleccionado, int editado)
{
    BotonesTexto b;
    if (TextoLibreReal(seleccionado)) {
        b.Limpiar = b.Copiar = b.Poner = true;
        // As with sessions, taking off needs a position; the other commands work on a text that is
        // not placed yet.
        b.Quitar = Escuela().TextosLibres[seleccionado].Posicion >= 0;
    }
    if (TextoLibreReal(editado)) b.Editar = b.Poner = b.Limpiar = true;
    return b;
}

bool ReasignacionPosible(int s)
{
    // A placed session would keep its cell booked under the old teacher, group and room, so the
    // ring has to be off the timetable. PonSesionReasignada lifts it before reassigning.
    return SesionReal(s) && Escuela().Sesiones[s].Posicion < 0 && !AnilloColocado(s);
}

bool DisgregarPosible(int s)
{
    // Stricter than Disgrega, which also accepts a session of one piece; both refuse a flexible
    // connection.
    return SesionReal(s) && Escuela().Sesiones[s].NumPiezas > 1 &&
           Escuela().Sesiones[s].NCONFLEX == static_cast<int16_t>(VACIO);
}

// ---- reassignment ----

int AplicaReasignacion(int x, const std::array<std::string, 3>& textos,
                       const std::array<std::string, 3>& propios)
{
    // A pointer to member lets one loop serve the three kinds. The position in the array is the
    // kind's number and matches textos and propios: 0 teacher, 1 group, 2 room.
    struct Clase
    {
        const TEntidad* arr;
        int num;
        int32_t TSesion::*reasig;
    };
    const Clase clases[3] = {{Escuela().Profes, Escuela().NumProfes, &TSesion::IdProfR},
                             {Escuela().Grupos, Escuela().NumGrupos, &TSesion::IdGrupoR},
                             {Escuela().Aulas, Escuela().NumAulas, &TSesion::IdAulaR}};
    int resultado = 0;
    // When the session cannot be reassigned the result is still 0; 1 is kept for a question
    // answered with No.
    if (ReasignacionPosible(x)) {
        // The kinds are settled one by one, so a No to the group or room leaves in place what was
        // already applied for the earlier kinds.
        for (int k = 0; k < 3 && resultado == 0; ++k) {
            const Clase& c = clases[k];
            TSesion& X = Escuela().Sesiones[x];
            // A box that still shows the session's own text asks for no reassignment: the field of
            // x is emptied and the other members are not visited.
            if (textos[k] == propios[k]) {
                X.*c.reasig = VACIO;
                continue;
            }
            // An empty text or a pattern gives a value that is not an entity. It raises no
            // questions but is still stored below, so emptying a box that had an own value writes
            // VACIO.
            const int v = Resuelve(c.arr, c.num, textos[k]);
            // Ask about every member first: a No leaves this kind as it was.
            RecorreAnillo(x, [&](int i, TSesion& m) {
                if (i == x || !Asignado(v)) return true;
                bool choca = false;
                std::vector<std::string> nombres{AbrevAsig(m.IdNomAsig)};
                std::string pregunta;
                if (k == 0) {
                    // There is a clash when another member already has this teacher, as its own or
                    // as the chosen one, and has not been reassigned to the same teacher before.
                    // The group and room cases repeat the test with their own fields.
                    choca = SesionConLinea(i) && m.IdProfR != v && (m.IdProf == v || m.IdProfElegido == v);
                    nombres.push_back(GrupoDe(m));
                    if (choca)
                        pregunta = TraduceTexto("SProfReasig",
                                                "El profesor reasignado tiene %s del grupo %s en esa misma "
                                                "sesi\xF3n.\n \xBF"
                                                "Efectuar el cambio?.");
                } else if (k == 1) {
                    choca = m.IdGrupoR != v && m.IdGrupo == v;
                    nombres.push_back(ProfDe(m));
                    if (choca)
                        pregunta = TraduceTexto("SGrupReasig",
                                                "El grupo reasignado tiene %s del profesor %s en esa misma "
                                                "sesi\xF3n.\n \xBF"
                                                "Efectuar el cambio?.");
                } else {
                    choca = m.IdAulaR != v && (m.IdAula == v || m.IdAulaElegida == v);
                    nombres.push_back(ProfDe(m));
                    nombres.push_back(GrupoDe(m));
                    if (choca)
                        pregunta = TraduceTexto("SAulaReasig",
                                                "El aula reasignada tiene %s del profesor %s grupo %s en esa "
                                                "misma sesi\xF3n.\n \xBF"
                                                "Efectuar el cambio?.");
                }
                if (!choca) return true;
                if (plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAdvertencia,
                                         Formatea(pregunta, nombres),
                                         plat::Botones::SiNo) == plat::Respuesta::Si)
                    return true;
                // The result is noted here because the loop outside must know that the walk ended
                // on a refusal and not at the end of the ring.
                resultado = 1;
                return false;
            });
            if (resultado) break;
            const int16_t anillo = X.IdAnillo;
            // Worked out again for each kind, so the room pass sees the teacher that the first
            // pass may have just assigned.
            const int32_t prof = ProfEfectivo(X);
            X.*c.reasig = v;
            // Second walk, now writing. Pieces of the same IdAnillo take the value for any kind; a
            // room also goes to other members given by the same teacher, who cannot be in two
            // rooms at once.
            RecorreAnillo(x, [&](int i, TSesion& m) {
                if (i == x || !SesionConLinea(i)) return;
                const bool pieza = anillo != static_cast<int16_t>(VACIO) && m.IdAnillo == anillo;
                const bool mismoProf = k == 2 && prof != VACIO && ProfEfectivo(m) == prof;
                if (pieza || mismoProf) m.*c.reasig = v;
            });
            Escuela().SolucionModificada = 1;
        }
    }
    // Runs on refusals and on sessions that cannot be reassigned too.
    QuitaPuntoSesiones();
    return resultado;
}

// ---- splitting ----

bool Disgrega(int s)
{
    if (!SesionReal(s)) return false;
    const TSesion& x = Escuela().Sesiones[s];
    // Sessions of a flexible connection are refused before anything is written.
    if (x.NCONFLEX != static_cast<int16_t>(VACIO)) return false;
    // Turns a piece into a session of its own: first and only piece, no block number, no offset,
    // and flagged so that DuracionSesion words it as split. Links between sessions are left to the
    // caller.
    const auto suelta = [](TSesion& m) {
        m.Pieza = 0;
        m.NumPiezas = 1;
        m.IdAnillo = static_cast<int16_t>(VACIO);
        m.Disgregada = 1;
        m.Desplazamiento = 0;
    };
    if (x.NCON == static_cast<int16_t>(VACIO)) {
        // The members are listed before any link changes; rewriting Siguiente while following it
        // would lose the rest of the ring.
        const std::vector<int> miembros = SesionesDelAnillo(s);
        for (int m : miembros) {
            suelta(Escuela().Sesiones[m]);
            // A session linked to itself is a ring of one.
            Escuela().Sesiones[m].Siguiente = m;
        }
    } else {
        // Every column of the connection, its sessions in index order, is
        // one ring again (first to last, each other to the one before).
        const int16_t n = x.NCON;
        // Groups the connection's sessions by column. The scan goes up by index, so each list is
        // already in the order the links below need.
        std::map<int, std::vector<int>> columnas;
        for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
            TSesion& m = Escuela().Sesiones[i];
            if (m.NCON != n) continue;
            suelta(m);
            columnas[m.Columna].push_back(i);
            // The matrix cell keeps its own copy of the piece data, which has to change along with
            // the session.
            if (TCeldaConexion* c = ObtenCeldaConexion(n, m.Fila, m.Columna)) {
                c->Pieza = 0;
                c->NumPiezas = 1;
            }
        }
        // Closes each column into a ring: with sessions 4, 9 and 12, 4 links to 12, 9 to 4 and 12
        // to 9. A column with a single session links to itself.
        for (const auto& [col, v] : columnas) {
            Escuela().Sesiones[v.front()].Siguiente = v.back();
            for (size_t k = 1; k < v.size(); ++k)
                Escuela().Sesiones[v[k]].Siguiente = v[k - 1];
        }
    }
    Escuela().SolucionModificada = 1;
    return true;
}

// ---- the distribution grid ----

MiniRejilla PreparaMiniRejilla(int mostrada, bool editor)
{
    MiniRejilla r;
    // Without a session the editor still shows one blank cell and the panel hides the grid.
    // ConexionSesion is not touched on this path.
    if (!SesionReal(mostrada)) {
        r.Visible = editor;
        r.Filas = r.Columnas = 1;
        return r;
    }
    const TSesion& s = Escuela().Sesiones[mostrada];
    // Only the panel draws placement marks, so the editor does without refreshing them.
    if (!editor) {
        if (s.NCONFLEX != static_cast<int16_t>(VACIO)) MarcaSesionesColocadas(s.NCONFLEX);
        if (s.NCON != static_cast<int16_t>(VACIO)) MarcaSesionesColocadas(s.NCON);
    }
    // The flexible connection wins when a session has both.
    ConexionSesion = s.NCONFLEX != static_cast<int16_t>(VACIO) ? s.NCONFLEX : s.NCON;
    // An empty 16-bit field does not necessarily equal VACIO once widened, so it is brought back
    // to the one value that the rest of the code compares with.
    if (ConexionSesion == static_cast<int16_t>(VACIO)) ConexionSesion = VACIO;
    if (!ConexionValida(ConexionSesion) || !Escuela().Conexiones) {
        const TLineaAsig* l = ObtenLineaAsig(s.Linea);
        r.Filas = 1;
        // One column per session the line's hours make: a LeeHoras result of 6 gives 3 columns
        // when MediasHoras is 0 and 6 when it is 1. Negative hours count as none.
        r.Columnas = l ? std::max(LeeHoras(l->NHORAS), 0) / (2 - Escuela().MediasHoras) : 0;
        if (editor) r.Columnas = std::max(r.Columnas, 1);
        r.Visible = true;
        return r;
    }
    const TConexion& c = Escuela().Conexiones[ConexionSesion];
    // Trailing columns without a real line are cut off. With lines in columns 0 and 3 of 6, ultima
    // is 3 and four columns show; with none it stays at -1, giving zero columns, which hides the
    // grid in the panel.
    int ultima = -1;
    for (int f = 0; f < c.Filas; ++f)
        for (int k = 0; k < c.Columnas; ++k) {
            const TCeldaConexion* x = ObtenCeldaConexion(ConexionSesion, f, k);
            if (x && LineaReal(x->Linea)) ultima = std::max(ultima, k);
        }
    // The extra row is the thin strip on top of the matrix, so grid row 1 is matrix row 0.
    r.Filas = c.Filas + 1;
    r.Columnas = ultima + 1;
    if (editor) r.Columnas = std::max(r.Columnas, 1);
    r.Visible = r.Columnas > 0;
    return r;
}

int AltoFilaMiniRejilla(int mostrada, int fila, bool editor)
{
    // With a connection, row 0 is the strip and gets 3 pixels. The other heights must match the
    // cell size in DibujaMiniRejilla, or clicks and drawing would drift apart.
    const bool bloque =
        fila == 0 && SesionConLinea(mostrada) && ConexionValida(ConexionSesion) && Escuela().Conexiones;
    return bloque ? 3 : editor ? 9 : 14;
}

int SesionDeMiniRejilla(int mostrada, int fila, int columna)
{
    if (!SesionConLinea(mostrada)) return -1;
    // Without a connection the column picks the nth session record of the line and the row is not
    // looked at. Columns beyond the last record give -1.
    if (!ConexionValida(ConexionSesion) || !Escuela().Conexiones) {
        const std::vector<int> v = SesionesDeLinea(Escuela().Sesiones[mostrada].Linea);
        return columna >= 0 && columna < static_cast<int>(v.size()) ? v[static_cast<size_t>(columna)] : -1;
    }
    // The strip on top holds no session.
    if (fila < 1) return -1;
    const TCeldaConexion* x = ObtenCeldaConexion(ConexionSesion, fila - 1, columna);
    if (!x || !(fila - 1 < Escuela().Conexiones[ConexionSesion].Filas) || x->Linea < 0 ||
        x->Linea >= Escuela().NumLineasAsig)
        return -1;
    // A cell counts only if its line has a valid subject; the session it names is checked last.
    const int id = Escuela().LineasAsig[x->Linea].IdNomAsig;
    if (id < 0 || id >= Escuela().NumNomAsig || id == VACIO) return -1;
    return SesionReal(x->Sesion) ? x->Sesion : -1;
}

plat::ListaDibujo DibujaMiniRejilla(int mostrada, const MiniRejilla& r, bool editor)
{
    // Cells repeat every celda + linea pixels, so column 3 starts at 33 in the editor and at 48 in
    // the panel.
    const int celda = editor ? 9 : 14, linea = 2;
    plat::ListaDibujo l;
    // Blank cells still fill the grid when there is nothing to show, using the size
    // PreparaMiniRejilla gave.
    if (!SesionConLinea(mostrada)) {
        for (int f = 0, y = 0; f < r.Filas; ++f, y += celda + linea)
            for (int c = 0; c < r.Columnas; ++c) {
                CeldaDibujo x;
                x.x = c * (celda + linea);
                x.y = y;
                x.ancho = x.alto = celda;
                AnadeCelda(l, x, linea);
            }
        return l;
    }
    const TSesion& s = Escuela().Sesiones[mostrada];
    if (ConexionValida(ConexionSesion) && Escuela().Conexiones) {
        OpcionesDibujoConex o;
        o.Conexion = ConexionSesion;
        o.Filas = r.Filas;
        o.Columnas = r.Columnas;
        o.Rotulos = false;
        // The editor's cells are too small for text, so it gets plain cells without texts or
        // marks.
        o.Textos = o.Marcas = !editor;
        o.SinMarcaFlexible = false;
        o.Celda = celda;
        o.Linea = linea;
        return DibujaMatrizConexion(o);
    }
    // Without a connection: one row, a column per session record of the line.
    const std::vector<int> v = SesionesDeLinea(s.Linea);
    // White and black stay when the subject is missing or out of range.
    int32_t fondo = plat::ColorBlanco, letra = plat::ColorNegro;
    std::string texto;
    if (Escuela().NomAsig && s.IdNomAsig >= 0 && s.IdNomAsig < Escuela().NumNomAsig) {
        fondo = Escuela().NomAsig[s.IdNomAsig].COLORFONDO;
        letra = Escuela().NomAsig[s.IdNomAsig].COLORFUENT;
        texto = AbrevAsig(s.IdNomAsig).substr(0, 2);
    }
    for (int c = 0; c < r.Columnas; ++c) {
        CeldaDibujo x;
        x.x = c * (celda + linea);
        x.ancho = x.alto = celda;
        x.fondo = fondo;
        x.letra = letra;
        if (!editor) x.texto = texto;
        // The columns come from the line's hours and may outnumber its records; the extra ones
        // keep the subject's colours without joins or marks.
        if (c < static_cast<int>(v.size())) {
            const TSesion& m = Escuela().Sesiones[v[static_cast<size_t>(c)]];
            // Joins a piece to the next one, so the last stays closed: of three pieces, 0 and 1
            // are widened and 2 is not.
            x.ensancha = m.Pieza < m.NumPiezas - 1;
            x.marca = !editor && m.Posicion >= 0;
        }
        AnadeCelda(l, x, linea);
    }
    return l;
}

// ---- free texts ----

bool TextoLibreReal(int t)
{
    // Says that the record exists, not that it holds a text: an emptied one passes too.
    return Escuela().TextosLibres && t >= 0 && t < MaxTextosLibres;
}

std::string LineaTexto(const TTextoLibre& t, int i)
{
    if (i < 0 || i >= 5) return {};
    // A line that fills its field may lack a terminator, so the length is bounded.
    return std::string(t.Lineas[i], strnlen(t.Lineas[i], LongLineaTexto));
}

void FijaLineaTexto(TTextoLibre& t, int i, const std::string& texto)
{
    if (i < 0 || i >= 5) return;
    // Clearing first wipes the tail of a longer old text and leaves zeros after the new one, since
    // the copy writes no terminator. Longer texts are cut to LongLineaTexto.
    std::memset(t.Lineas[i], 0, sizeof t.Lineas[i]);
    std::memcpy(t.Lineas[i], texto.data(), std::min<size_t>(texto.size(), LongLineaTexto));
}

void AvisaLimiteTextos()
{
    char b[256];
    std::snprintf(
        b, sizeof b,
        TraduceTexto("SLimTextLib", "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)").c_str(),
        MaxTextosLibres);
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, b);
}

void AnadeTextoCelda(plat::Tabla& t, const std::string& texto)
{
    // Cut before the search, so that the text looked for is the one that would be stored;
    // otherwise a long text would be added again each time.
    const std::string linea = texto.substr(0, LongLineaTexto);
    if (linea.empty() || !t.Activa()) return;
    if (t.Localiza(plat::Filtro("TEXTO", linea))) return;
    t.Anade();
    try {
        t("TEXTO").FijaTexto(linea);
        t.Publica();
    } catch (...) {
        // Nothing left pending: a row the disk refused now would be written
        // later by whatever closes the table, far from the command that said
        // it failed.
        if (t.Activa()) t.Cancela();
        throw;
    }
}

void GuardaTextos(const std::array<std::string, 5>& cajas, plat::Tabla* textocel)
{
    for (int i = 0; i < 5; ++i) {
        const std::string texto = cajas[static_cast<size_t>(i)].substr(0, LongLineaTexto);
        // An empty box is skipped, not written: the selected text keeps its old line there.
        if (texto.empty()) continue;
        // Any difference from the edited text means the boxes no longer describe it, so the link
        // is dropped. This has to come before the write below, which would hide the difference if
        // both were the same record.
        if (TextoLibreReal(SeleccionEdicion().TextoLibreEditado) &&
            texto != LineaTexto(Escuela().TextosLibres[SeleccionEdicion().TextoLibreEditado], i))
            SeleccionEdicion().TextoLibreEditado = -1;
        if (TextoLibreReal(SeleccionEdicion().TextoLibreSeleccionado))
            FijaLineaTexto(Escuela().TextosLibres[SeleccionEdicion().TextoLibreSeleccionado], i, texto);
        if (textocel) AnadeTextoCelda(*textocel, texto);
    }
}

int PonTextoLibre(int registro, int dia, int hueco, const std::array<std::string, 5>& lineas,
                  const std::array<std::string, 3>& entidades)
{
    if (!TextoLibreReal(registro)) return 1;
    // A negative cell means the text goes nowhere; below, that skips the occupancy test and
    // empties the record.
    const int celda = CeldaDeSemana(dia, hueco);
    struct Clase
    {
        TEntidad* arr;
        int num;
    };
    const Clase clases[3] = {{Escuela().Profes, Escuela().NumProfes},
                             {Escuela().Grupos, Escuela().NumGrupos},
                             {Escuela().Aulas, Escuela().NumAulas}};
    const auto desconocido = [](int k) {
        return k == 0   ? TraduceTexto("SProfDesc", "Profesor desconocido")
               : k == 1 ? TraduceTexto("SGrupDesc", "Grupo desconocido")
                        : TraduceTexto("SAulaDesc", "Aula desconocido");
    };
    const auto ocupado = [](int k) {
        return k == 0
                   ? TraduceTexto("SProfOcup", "El profesor tiene la celda ocupada por una sesi\xF3n normal")
               : k == 1
                   ? TraduceTexto("SGrupOcup", "El grupo tiene la celda ocupada por una sesi\xF3n normal")
                   : TraduceTexto("SAulaOcup", "El aula tiene la celda ocupada por una sesi\xF3n normal");
    };
    // The entities are gathered here and the record is written only after the three kinds have
    // passed, so an error leaves the old text as it was.
    int32_t ids[3] = {VACIO, VACIO, VACIO};
    bool alguno = false;
    for (int k = 0; k < 3; ++k) {
        const Clase& c = clases[k];
        if (ClaveDeBusqueda(entidades[static_cast<size_t>(k)]).empty()) continue;
        alguno = true;
        const int v = Resuelve(c.arr, c.num, entidades[static_cast<size_t>(k)]);
        // An unknown name and a pattern both end here: a free text needs one definite entity.
        if (!Asignado(v) || v >= c.num) {
            plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, desconocido(k));
            return 1;
        }
        // A value from 0 up in Ocupacion is a session holding that cell. An entity without an
        // occupancy table is not tested.
        if (celda >= 0 && c.arr[v].Ocupacion && c.arr[v].Ocupacion[celda] >= 0) {
            plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, ocupado(k));
            return 1;
        }
        ids[k] = v;
    }
    TTextoLibre& t = Escuela().TextosLibres[registro];
    // With no entity named, or no cell, the record is emptied, and this counts as success.
    if (!alguno || celda < 0) {
        VaciaTextoLibre(t);
    } else {
        t.Posicion = static_cast<int16_t>(celda);
        for (int i = 0; i < 5; ++i)
            FijaLineaTexto(t, i, lineas[static_cast<size_t>(i)]);
        t.IdProf = ids[0];
        t.IdGrupo = ids[1];
        t.IdAula = ids[2];
    }
    Escuela().SolucionModificada = 1;
    return 0;
}

// ---- session commands ----

void OlvidaTextosEditados()
{
    // Leaves PatronProf and PatronAula alone; OlvidaDescripcion clears those but keeps the
    // sessions, type, day and position.
    TTextosSesion& t = EstadoEditor().TextosEditados;
    for (std::string* x : {&t.Asig, &t.Grupo, &t.Prof, &t.Aula, &t.Sesiones, &t.Tipo, &t.DiaHora})
        x->clear();
    t.Posicion = -1; // no cell
}

void OlvidaDescripcion()
{
    TTextosSesion& t = EstadoEditor().TextosEditados;
    for (std::string* x : {&t.Asig, &t.Prof, &t.Grupo, &t.Aula, &t.PatronProf, &t.PatronAula})
        x->clear();
}

int BuscaSesionDescrita(int mostrada, int& resultado)
{
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    // With nothing described there is no search and resultado is not written, so the caller must
    // give it a value beforehand.
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return mostrada;
    if (mostrada < 0) mostrada = 0;
    resultado = BuscaSesion(mostrada);
    if (resultado >= 0) mostrada = resultado;
    // Steps to the next member of the ring even when the search failed, so repeating the command
    // goes round the ring. resultado still holds the session found, not the one returned.
    if (SesionReal(mostrada)) mostrada = Escuela().Sesiones[mostrada].Siguiente;
    return mostrada;
}

int OtraSesion(int mostrada, int& resultado)
{
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return mostrada;
    int s = mostrada < 0 ? 0 : mostrada;
    // First lands on a session that fits the description, then looks for the one after it. If
    // there is no other, the first match is returned and resultado says that the second search
    // failed.
    const int f = BuscaSesion(s);
    if (f >= 0) {
        s = f;
        resultado = BuscaSiguienteSesion(f);
    } else {
        resultado = BuscaSiguienteSesion(s);
    }
    if (resultado >= 0) s = resultado;
    return s;
}

int PreparaPuesta(int mostrada)
{
    const int r = BuscaSesion(mostrada < 0 ? 0 : mostrada);
    if (r >= 0) mostrada = r;
    if (!SesionReal(mostrada)) return mostrada;
    // The put counts the chosen teachers' uses; choosing a candidate here
    // must not count them a second time.
    const UsosGuardados usos;
    // Gives a candidate to each member that needs one: undetermined teacher, nobody chosen and
    // nobody reassigned. Negative chosen ids are turned into VACIO first, so that one value means
    // none.
    RecorreAnillo(mostrada, [](int i, TSesion& m) {
        if (!SesionConLinea(i)) return;
        if (m.IdProfElegido < 0) m.IdProfElegido = VACIO;
        if (m.IdProf == INDETERMINADO && !Asignado(m.IdProfElegido) && !Asignado(m.IdProfR))
            AsignaIndeterminados(i, 0);
    });
    // Takes back the use counts alone; the teachers just chosen stay in the sessions.
    usos.Restaura();
    return mostrada;
}

// ---- the editor's list of subject lines ----

void SincronizaConexionFlexible(int n)
{
    if (!Escuela().Sesiones || !ConexionValida(n)) return;
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        // A session with 255 as its row or column is passed over, as it has no place in the
        // matrix.
        if (s.NCONFLEX != n || s.Fila == 255 || s.Columna == 255) continue;
        TCeldaConexion* c = ObtenCeldaConexion(n, s.Fila, s.Columna);
        if (c) CeldaDeSesion(*c, s, i);
    }
}

bool PosicionaLineasEditor(plat::Tabla& asig, int s)
{
    if (!asig.Activa()) return false;
    if (!SesionReal(s)) {
        asig.FijaIndice("ID");
        // The range from -1 to -1 leaves the list without lines when no session is being edited.
        asig.FijaRango({-1}, {-1});
        return false;
    }
    // A range left by the previous session would limit the search, so it goes first.
    asig.CancelaRango();
    asig.FijaIndice("ID");
    if (!asig.BuscaClave({Escuela().Sesiones[s].Linea})) return false;
    ConexionSesion = VACIO;
    // An empty field becomes VACIO because atoi would turn it into 0, which could be taken for a
    // connection number.
    const auto numero = [](const std::string& t) {
        const std::string c = ClaveDeBusqueda(t);
        return c.empty() ? VACIO : std::atoi(c.c_str());
    };
    // Copied before the index and range change, since those move the table to another record.
    const std::string flex = asig("NCONFLEX").ComoTexto(), con = asig("NCON").ComoTexto();
    const int id = asig("ID").ComoEntero();
    // The list shows the lines of the whole connection, the flexible one first as in
    // PreparaMiniRejilla, or just this line when it has neither.
    if (numero(flex) != VACIO) {
        asig.FijaIndice("NCONFLEX");
        asig.FijaRango({flex}, {flex});
        ConexionSesion = numero(flex);
    } else if (numero(con) != VACIO) {
        asig.FijaIndice("NCON");
        asig.FijaRango({con}, {con});
        ConexionSesion = numero(con);
    } else {
        asig.FijaIndice("ID");
        asig.FijaRango({id}, {id});
    }
    // The edited line itself, by its ID: two lines that differ only in hours
    // or sessions share subject, group, teacher and room.
    for (asig.Primero(); !asig.Eof(); asig.Siguiente())
        if (asig("ID").ComoEntero() == id) return true;
    // If the line is not within the range, the first one there is taken and the call still
    // succeeds.
    asig.Primero();
    return true;
}

// ---- the panel's cut and put ----

void QuitaSesion(int s)
{
    if (!SesionReal(s) || !AnilloColocado(s)) return;
    // Marks go before the ring is lifted, and the uses are discounted after it.
    RecorreAnillo(s, [](int, TSesion& m) { m.Marcas = 0; });
    QuitaAnillo(s);
    DescuentaUsosAnillo(s);
    Escuela().SolucionModificada = 1;
}

bool PonSesionReasignada(int seleccionada, const std::array<std::string, 3>& textos,
                         const std::array<std::string, 3>& propios, const std::function<void()>& pon)
{
    if (!SesionReal(seleccionada)) return false;
    const TSesion& x = Escuela().Sesiones[seleccionada];
    // Resolved before anything moves, to learn whether the reassignment changes at all; an
    // unchanged one leaves the ring where it is.
    const int v[3] = {Resuelve(Escuela().Profes, Escuela().NumProfes, textos[0]),
                      Resuelve(Escuela().Grupos, Escuela().NumGrupos, textos[1]),
                      Resuelve(Escuela().Aulas, Escuela().NumAulas, textos[2])};
    const bool cambia = x.IdProfR != v[0] || x.IdGrupoR != v[1] || x.IdAulaR != v[2];
    struct Guardado
    {
        int indice;
        int32_t prof, grupo, aula;
        uint8_t marcas;
    };
    std::vector<Guardado> guardados;
    // The cell and the use counts are noted while the ring is still placed; after lifting it they
    // could not be recovered.
    const int celda = CeldaDelAnillo(seleccionada);
    const UsosGuardados usos;
    if (cambia && celda >= 0) {
        RecorreAnillo(seleccionada, [&](int i, TSesion& m) {
            guardados.push_back({i, m.IdProfR, m.IdGrupoR, m.IdAulaR, m.Marcas});
        });
        // AplicaReasignacion ignores placed sessions, so the ring comes off first.
        QuitaAnillo(seleccionada);
        DescuentaUsosAnillo(seleccionada);
    }
    AplicaReasignacion(SeleccionEdicion().SesionEditada, textos, propios);
    if (pon) pon();
    // True is returned only when the put failed and the old placement was brought back. False
    // covers both a ring that found its place and one that was never lifted.
    if (guardados.empty() || AnilloColocado(seleccionada)) return false;
    for (const Guardado& g : guardados) {
        TSesion& m = Escuela().Sesiones[g.indice];
        m.IdProfR = g.prof;
        m.IdGrupoR = g.grupo;
        m.IdAulaR = g.aula;
    }
    // The old teachers, groups and rooms are back in the records by now, so the ring books the
    // same entities as before. Its marks are written after placing, so they end up as they were
    // saved.
    ColocaAnillo(seleccionada, celda);
    for (const Guardado& g : guardados)
        Escuela().Sesiones[g.indice].Marcas = g.marcas;
    // Undoes the discount made when lifting the ring, together with whatever the failed put
    // counted.
    usos.Restaura();
    return true;
}

} // namespace solucion
