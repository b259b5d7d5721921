/*
 * Works out, for one course, which groups of students share the same subjects, option and repeater
 * status, and places them in class groups. CargaCopias copies the course's rows of `tipos` and
 * `tipgrup` into `tipos2` and `tipgrup2`; the other steps work on those copies until GuardaCopias
 * writes them back. CalculaTipos counts the students of `alum` into subtypes, the two Traslada
 * methods move head counts between the copies, and AsignaAlumnos gives the students the groups
 * that result. ClasificaTipos refreshes the subject lists and display texts in between; the moves
 * and counts read both, so it has to run before them.
 */
#include "organiser/Tipos.h"

#include "organiser/Avisos.h"
#include "organiser/Esquema.h"
#include "organiser/RehaceConex.h"
#include "organiser/Sustitucion.h"
#include "platform/Archivos.h"
#include "platform/ComparaTexto.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace organizador {

namespace fs = std::filesystem;

namespace {

constexpr int kAsigs = 20;
constexpr size_t kLargoSubtipo = 249; // the subtype strings
constexpr size_t kLargoMemo = 499;    // the placed types' texts

// The numbered fields of a family (ASIG, DIV or CON): raiz1 .. raiz20.
const std::array<std::string, kAsigs + 1>& Nombres(const char* raiz)
{
    // Index 0 of the array stays an empty string, so that the subscript is the number in the field
    // name. Fila's arrays count from 0, which is why callers add or subtract 1.
    const auto numerados = [](const char* r) {
        std::array<std::string, kAsigs + 1> a;
        for (int i = 1; i <= kAsigs; ++i)
            a[i] = r + std::to_string(i);
        return a;
    };
    // Built once and kept, since these names are looked up for each field of each row read.
    static const std::array<std::string, kAsigs + 1> asig = numerados("ASIG"), div = numerados("DIV"),
                                                     con = numerados("CON");
    // Compared as text, not as pointers. A family that is neither DIV nor CON falls through to
    // ASIG.
    const std::string_view r(raiz);
    return r == "DIV" ? div : r == "CON" ? con : asig;
}

using plat::Recorta;
using plat::RecortaDerecha;

// Position of a code in a subject list (case ignored, as the lists are
// looked up); -1 when absent.
int PosEn(const std::vector<std::string>& l, const std::string& c)
{
    for (size_t i = 0; i < l.size(); ++i)
        if (plat::IgualesSinCasoAscii(l[i], c)) return int(i);
    return -1;
}

bool Tiene(const std::vector<std::string>& l, const std::string& c)
{
    return PosEn(l, c) >= 0;
}

// A row of tipos2/tipgrup2 (or a student) as the step reads it.
struct Fila
{
    int n = 0, nalum = 0;
    std::string tnc, tncg, grupo, opcion, nombre;
    bool repite = false, anular = false;
    std::array<std::string, kAsigs> asig, div, con;
};

// One reader serves tables of different shape: a field the table lacks leaves its member at the
// default, so `tipos2` rows come back with blank divisions and connections. The ASIG fields are
// the exception, fetched without a test.
Fila LeeFila(plat::Tabla& t)
{
    Fila f;
    auto texto = [&](const char* c) {
        plat::Campo* p = t.BuscaCampo(c);
        return p ? p->ComoTexto() : std::string();
    };
    if (auto* p = t.BuscaCampo("N")) f.n = p->ComoEntero();
    if (auto* p = t.BuscaCampo("NALUM")) f.nalum = p->ComoEntero();
    f.tnc = texto("TNC");
    f.tncg = texto("TNCG");
    f.grupo = texto("GRUPO");
    f.opcion = texto("OPCION");
    f.nombre = texto("NOMBRE");
    if (auto* p = t.BuscaCampo("REPITE")) f.repite = p->ComoLogico();
    if (auto* p = t.BuscaCampo("ANULAR")) f.anular = p->ComoLogico();
    // The first field of a family stands for all twenty: where DIV1 exists, DIV2 to DIV20 are
    // taken to exist too.
    const bool divs = t.BuscaCampo("DIV1") != nullptr, cons = t.BuscaCampo("CON1") != nullptr;
    for (int i = 1; i <= kAsigs; ++i) {
        // Trailing blanks go here because subject codes are later compared exactly and tested with
        // empty().
        f.asig[i - 1] = RecortaDerecha(t(Nombres("ASIG")[i]).ComoTexto());
        if (divs) f.div[i - 1] = t(Nombres("DIV")[i]).ComoTexto();
        if (cons) f.con[i - 1] = t(Nombres("CON")[i]).ComoTexto();
    }
    return f;
}

// A new row of a type table (tipos2, tipgrup2) of course `tnc`: number n,
// `nalum` students with the option and repeater status of `de`. The caller
// adds its subjects and publishes it.
void AnadeTipo(plat::Tabla& t, int n, int nalum, const std::string& tnc, const Fila& de)
{
    // The row is left open for writing: nothing is stored until the caller's Publica.
    t.Anade();
    t("N").FijaEntero(n);
    t("NALUM").FijaEntero(nalum);
    t("TNC").FijaTexto(tnc);
    t("OPCION").FijaTexto(de.opcion);
    t("REPITE").FijaLogico(de.repite);
}

// A type's subjects into its row.
void EscribeAsigs(plat::Tabla& t, const Fila& de)
{
    for (int i = 0; i < kAsigs; ++i)
        if (!de.asig[i].empty()) t(Nombres("ASIG")[i + 1]).FijaTexto(de.asig[i]);
}

// The rows of a table (in the order of `tag`, "" = stored), those of `tnc`
// only when it is given.
std::vector<Fila> LeeFilas(const std::string& bd, const char* tabla, const char* tag = "",
                           const std::string* tnc = nullptr)
{
    plat::Tabla t(bd, tabla);
    t.FijaIndice(tag);
    if (tnc) {
        // The filter is set before opening, so that the loop below meets the rows of the course
        // alone.
        t.FijaFiltro(plat::Filtro("TNC", *tnc));
        t.FijaFiltrada(true);
    }
    t.Abre();
    std::vector<Fila> v;
    v.reserve(size_t(t.NumRegistros()));
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back(LeeFila(t));
    return v;
}

// The subjects of a row with the empty slots closed up. The slot number is lost, so code that
// needs the matching DIV or CON goes through the arrays instead.
std::vector<std::string> AsigsDe(const Fila& f)
{
    std::vector<std::string> v;
    for (const std::string& a : f.asig)
        if (!a.empty()) v.push_back(a);
    return v;
}

// Same subjects: as many entries, each of the first among the second.
bool MismasAsigs(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // Order does not matter: {MAT, LEN} equals {LEN, MAT}. Unlike Toma and PosEn, case does. The
    // test amounts to equal sets as long as `a` holds no code twice.
    if (a.size() != b.size()) return false;
    for (const std::string& x : a)
        if (std::find(b.begin(), b.end(), x) == b.end()) return false;
    return true;
}

bool Toma(const Fila& f, const std::string& asig)
{
    for (const std::string& a : f.asig)
        if (!a.empty() && plat::IgualesSinCasoAscii(a, asig)) return true;
    return false;
}

// Pads a code to the four characters the text columns are laid out for; a longer code is returned
// whole.
std::string Pad4(const std::string& c)
{
    std::string s = c;
    if (s.size() < 4) s.resize(4, ' ');
    return s;
}

// Writes `e` over `s` at `pos`, never past its end.
void Escribe(std::string& s, size_t pos, std::string_view e)
{
    if (pos >= s.size()) return;
    // As many characters are put in as are taken out, so the length of `s` stays the same and the
    // columns to the right keep their place.
    s.replace(pos, std::min(e.size(), s.size() - pos), e.substr(0, s.size() - pos));
}

// Appends what still fits below `limite`: the last piece may be cut short, and from then on the
// call does nothing.
void Anexa(std::string& s, const std::string& e, size_t limite)
{
    if (s.size() < limite) s += e.substr(0, limite - s.size());
}

// Takes five characters with no option or a one-character one ("Op:  ", "Op:A "). The fixed column
// offsets of the display texts count on that width.
std::string PrefijoO(const std::string& op)
{
    return op.empty() ? "Op:  " : "Op:" + op + " ";
}
// Six characters either way, the other half of the fixed width before the columns.
std::string PrefijoR(bool r)
{
    return r ? "Rep:SI" : "Rep:NO";
}

// Stores a text only when it differs: every memo write grows the .dbt.
void FijaSiCambia(plat::Campo& c, const std::string& v)
{
    // Fields other than memos are compared without trailing blanks; a memo is compared as it is.
    if (c.ComoTexto() != (c.Tipo() == plat::TipoCampo::Memo ? v : RecortaDerecha(v))) c.FijaTexto(v);
}

struct AsigCur
{
    std::string asig;
    double horas = 0;
    bool cuenta = false;
    int tipo = 0, contador = 0;
};

std::vector<AsigCur> LeeAsigCur(const std::string& bd, const std::string& tnc)
{
    plat::Tabla t(bd, "asigcur");
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    t.Abre();
    std::vector<AsigCur> v;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back({RecortaDerecha(t("ASIG").ComoTexto()), t("HORAS").ComoFlotante(),
                     t("CUENTA").ComoLogico(), t("TIPO").ComoEntero(), t("CONTADOR").ComoEntero()});
    return v;
}

// Exact match, null when the course has no such subject. The pointer looks into `v`, so it lasts
// as long as that vector is left unchanged.
const AsigCur* BuscaAsigCur(const std::vector<AsigCur>& v, const std::string& asig)
{
    for (const AsigCur& a : v)
        if (a.asig == asig) return &a;
    return nullptr;
}

void Vacia(const std::string& bd, const char* tabla)
{
    plat::Tabla t(bd, tabla);
    t.Abre();
    t.VaciaTabla();
}

// The fields that travel between `tipos` and `tipos2`. SELEC and the ASIGS texts are not among
// them: they are not copied, and a difference in them does not cause a rewrite.
std::vector<std::string> CamposTipos()
{
    std::vector<std::string> v = {"N", "NALUM", "TNC", "OPCION", "REPITE"};
    for (int i = 1; i <= kAsigs; ++i)
        v.push_back(Nombres("ASIG")[i]);
    return v;
}

// The same for `tipgrup` and `tipgrup2`, where each subject goes with its division and its
// connection label.
std::vector<std::string> CamposTipGrup()
{
    std::vector<std::string> v = {"N", "NALUM", "TNC", "TNCG", "GRUPO", "OPCION", "REPITE"};
    for (int i = 1; i <= kAsigs; ++i)
        for (const char* r : {"ASIG", "DIV", "CON"})
            v.push_back(Nombres(r)[i]);
    return v;
}

void Copia(plat::Tabla& destino, plat::Tabla& origen, const std::vector<std::string>& campos)
{
    for (const std::string& c : campos)
        destino(c).Asigna(origen(c));
}

// Tells whether a permanent row needs writing, by the text of the fields, so that unchanged rows
// are left alone.
bool DistintaFila(plat::Tabla& a, plat::Tabla& b, const std::vector<std::string>& campos)
{
    for (const std::string& c : campos)
        if (a(c).ComoTexto() != b(c).ComoTexto()) return true;
    return false;
}

// Renumbers every row of `perm` from r up in TNC order and copies the
// course's rows into the emptied `copia`.
void CopiaCurso(const std::string& bd, const char* perm, const char* copia, const std::string& tnc,
                const std::vector<std::string>& campos, int& r)
{
    plat::Tabla p(bd, perm), c(bd, copia);
    // The walk follows TNC and the loop changes N, so renumbering does not move a row within the
    // order being walked.
    p.FijaIndice("TNC");
    p.Abre();
    c.Abre();
    c.VaciaTabla();
    for (p.Primero(); !p.Eof(); p.Siguiente()) {
        // The whole table is renumbered, not just the course, which makes N unique across courses;
        // DevuelveCurso matches rows by N alone. Rows that already have their number are not
        // written.
        if (p("N").ComoEntero() != r) {
            p.Edita();
            p("N").FijaEntero(r);
            p.Publica();
        }
        ++r;
        // Copied after the renumbering, so the copy carries the same N as the permanent row it
        // came from.
        if (p("TNC").ComoTexto() == tnc) {
            c.Anade();
            Copia(c, p, campos);
            c.Publica();
        }
    }
}

// The write-back of one pair: copy rows missing from the permanent table are
// appended; the course's rows numbered below `marca` are rewritten from
// their copy or deleted when the copy no longer has them.
void DevuelveCurso(const std::string& bd, const std::string& perm, const char* copia, const std::string& tnc,
                   const std::vector<std::string>& campos, int marca,
                   const std::vector<plat::DefIndice>& tags)
{
    plat::Tabla p(bd, perm), c(bd, copia);
    // The tags are given before opening because the rows are to be walked and looked up by N.
    p.DefIndices() = tags;
    p.FijaIndice("N");
    c.FijaIndice("N");
    p.Abre();
    c.Abre();
    // The numbers of every course, gathered before anything is added. A copy row whose N is
    // missing here was created since the load.
    std::set<int> enPerm;
    for (p.Primero(); !p.Eof(); p.Siguiente())
        enPerm.insert(p("N").ComoEntero());
    for (c.Primero(); !c.Eof(); c.Siguiente()) {
        if (enPerm.count(c("N").ComoEntero())) continue;
        p.Anade();
        Copia(p, c, campos);
        p.Publica();
    }
    for (p.Primero(); !p.Eof();) {
        const int n = p("N").ComoEntero();
        // Other courses' rows are passed over, and so are those numbered from `marca` up, among
        // them the calculated ones the loop above has just appended.
        if (p("TNC").ComoTexto() != tnc || n >= marca) {
            p.Siguiente();
            continue;
        }
        if (!c.BuscaClave({n})) {
            // No Siguiente here: the loop counts on Borra leaving the cursor on the row that
            // follows, and a further step would skip it.
            p.Borra();
            continue;
        }
        // The bookmark returns the cursor to this row before the step forward, wherever the
        // publishing may have left it.
        const plat::Marcador m = p.ObtenMarcador();
        if (DistintaFila(p, c, campos)) {
            p.Edita();
            Copia(p, c, campos);
            p.Publica();
        }
        p.IrAMarcador(m);
        p.Siguiente();
    }
}

} // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. CuentaGrupos rounds each subject's
// hours with it before adding them up.
int HorasRedondeadas(double horas)
{
    return int(std::nearbyint(horas)); // the default rounding: halves to even
}

PasoTipos::PasoTipos(std::string tnc, std::string baseDatos)
    : Tnc(std::move(tnc)), BaseDatos(std::move(baseDatos))
{
}

// Has to run before the other steps: it fills the two copies and sets the three number marks that
// new rows are numbered from. It also renumbers the permanent tables, so it writes to them as well
// as reading.
void PasoTipos::CargaCopias()
{
    // Connections left from an earlier course or session would otherwise be counted by
    // CuentaGrupos; CalculaConexiones fills the table again.
    Vacia(BaseDatos, "conex");
    int r = 1;
    CopiaCurso(BaseDatos, "tipos", "tipos2", Tnc, CamposTipos(), r);
    // `r` is the next free number, so the last one used is r - 1. With 40 rows in `tipos`, r ends
    // at 41, UltimoNTipos is 40 and the numbering of `tipgrup` starts at 41.
    UltimoNTipos = r - 1;
    CopiaCurso(BaseDatos, "tipgrup", "tipgrup2", Tnc, CamposTipGrup(), r);
    UltimoNTipGrup = r - 1;
    // Calculated subtypes are numbered from here up, above every number just given out in both
    // tables. GuardaCopias uses the same mark as the limit for `tipos`.
    MarcaCalculo = std::max(kPrimerNCalculo, r);
}

void PasoTipos::GuardaCopias()
{
    // The write-back works on copies of both permanent tables, which then take
    // their places together: a failure or a kill halfway leaves both as they were.
    const fs::path carpeta = plat::CarpetaBaseDatos(BaseDatos);
    // Both tables are held before anything is built: one another program
    // keeps stops the save while nothing has changed.
    plat::ReservaTablas reserva;
    for (const std::string raiz : {"tipos", "tipgrup"}) {
        try {
            reserva.Reserva(plat::BuscaEnCarpeta(carpeta, raiz + ".dbf"));
        } catch (const plat::ErrorTabla& ex) {
            // Rethrown so that the message speaks of the user's table and folder.
            plat::LanzaComo(ex, TextoTablaNoGuardada(carpeta, raiz, ex.what()));
        }
    }
    SustituyeTablas(BaseDatos, {"tipos", "tipgrup"}, [&](const std::string& raiz, const std::string& nueva) {
        // The copy is the table layer's, as every reading of a table is; one
        // that is missing (a link to nothing) is said as such, of the
        // user's table.
        plat::CopiaDbf(plat::BuscaEnCarpeta(carpeta, raiz + ".dbf"), carpeta / (nueva + ".dbf"),
                       plat::Apertura::Propia);
        // The two tables differ in their copy, their field list and their limit. For `tipgrup` the
        // limit 1 << 30 lies far above the row numbers and so means none. The tags are looked up
        // under the user's table name, not that of the table being built.
        const bool tipos = raiz == "tipos";
        // Placed types are rewritten whatever their number.
        DevuelveCurso(BaseDatos, nueva, tipos ? "tipos2" : "tipgrup2", Tnc,
                      tipos ? CamposTipos() : CamposTipGrup(), tipos ? MarcaCalculo : 1 << 30,
                      BuscaTablaEsquema(raiz)->Tags);
    });
}

// The first free number for a calculated subtype: the mark, or one above the highest N in `tipos2`
// when that is greater. With a mark of 100 and rows 3 and 104 it gives 105; with row 3 alone, 100.
int PasoTipos::SiguienteNCalculo() const
{
    int n = MarcaCalculo;
    for (const Fila& f : LeeFilas(BaseDatos, "tipos2"))
        n = std::max(n, f.n + 1);
    return n;
}

// Counts the course's students into subtypes, a new one for each combination of repeater status,
// option and subject set not met before. Returns false, with nothing changed, when existing types
// were not given up. The display texts of the new rows stay blank until ClasificaTipos.
bool PasoTipos::CalculaTipos()
{
    {
        // Placed types count as well: their students are still in `alum` and would be counted
        // again. The inner block closes both tables before `tipos2` is read and written below.
        plat::Tabla a(BaseDatos, "tipos2"), b(BaseDatos, "tipgrup2");
        a.Abre();
        b.Abre();
        if (!a.Vacia() || !b.Vacia()) {
            const plat::Respuesta r = plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, kAtencion,
                                                           "Borrar tipos?", plat::Botones::SiNoCancelar);
            // No keeps the subtypes as they are: counting the students again
            // on top of them would count every student twice.
            if (r != plat::Respuesta::Si) return false;
            a.VaciaTabla();
            b.VaciaTabla();
            Vacia(BaseDatos, "conex");
        }
    }
    int siguiente = SiguienteNCalculo();
    std::vector<Fila> subtipos;
    for (const Fila& al : LeeFilas(BaseDatos, "alum", "", &Tnc)) {
        if (al.anular) continue;
        const std::vector<std::string> a = AsigsDe(al);
        // For example, students with {MAT, LEN}, {LEN, MAT} and {MAT}, alike in option and
        // repeater status, give two subtypes, of 2 students and of 1.
        auto it = std::find_if(subtipos.begin(), subtipos.end(), [&](const Fila& s) {
            return s.repite == al.repite && s.opcion == al.opcion && MismasAsigs(a, AsigsDe(s));
        });
        if (it != subtipos.end()) {
            ++it->nalum;
            continue;
        }
        Fila s;
        s.n = siguiente++;
        s.nalum = 1;
        s.repite = al.repite;
        s.opcion = al.opcion;
        // The subjects go in from the first slot without gaps, in the order of the first student
        // who had this combination. They fit, as they come from a row with the same number of
        // slots.
        std::copy(a.begin(), a.end(), s.asig.begin());
        subtipos.push_back(s);
    }
    plat::Tabla t(BaseDatos, "tipos2");
    t.Abre();
    for (const Fila& s : subtipos) {
        AnadeTipo(t, s.n, s.nalum, Tnc, s);
        EscribeAsigs(t, s);
        t.Publica();
    }
    return true;
}

namespace {

// The course's rows of `asigcur`, their CONTADOR (how many of the subtypes
// `tipos` take each subject) brought up to date in the table.
std::vector<AsigCur> CuentaAsigCur(const std::string& bd, const std::string& tnc,
                                   const std::vector<Fila>& tipos)
{
    // Subtypes are counted, not students: a subject in a subtype of 30 and in one of 2 counts 2.
    std::map<std::string, int> cuenta;
    for (const Fila& f : tipos)
        for (const std::string& a : AsigsDe(f))
            ++cuenta[a];
    plat::Tabla t(bd, "asigcur");
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    t.Abre();
    std::vector<AsigCur> asigcur;
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        // The hours are left at 0, since the classification that receives these rows does not use
        // them.
        AsigCur a{RecortaDerecha(t("ASIG").ComoTexto()), 0, t("CUENTA").ComoLogico(), t("TIPO").ComoEntero(),
                  0};
        auto it = cuenta.find(a.asig);
        a.contador = it == cuenta.end() ? 0 : it->second;
        // A null CONTADOR is written even when the count is 0, so the field ends up with a value
        // on every row of the course.
        if (t("CONTADOR").ComoEntero() != a.contador || t("CONTADOR").EsNulo()) {
            t.Edita();
            t("CONTADOR").FijaEntero(a.contador);
            t.Publica();
        }
        asigcur.push_back(a);
    }
    return asigcur;
}

// The connection labels of `tipgrup2`, once each, in the order of names
// without regard to case. Labels compare exactly: "a" and "A" are two
// connections.
std::vector<std::string> ConexionesTipGrup(const std::string& bd)
{
    // The position in this list becomes the column of the connection in the `tipgrup2` texts, so
    // the order must be settled before those are written.
    std::vector<std::string> lista;
    std::set<std::string> vistas;
    for (const Fila& f : LeeFilas(bd, "tipgrup2"))
        for (int i = 0; i < kAsigs; ++i) {
            const std::string c = Recorta(f.con[i]);
            if (!c.empty() && vistas.insert(c).second) lista.push_back(c);
        }
    std::sort(lista.begin(), lista.end(), plat::OrdenNombresSinCaso());
    return lista;
}

// The subject lists: with students, the subjects they take (those of the
// students not cancelled are the current ones), grouped and counted by
// `asigcur` from the most taken; without, every subject of `asigcur` by
// code. Common are the subjects every student (or subtype) takes.
void ClasificaAsignaturas(ListasTipos& L, const std::vector<AsigCur>& asigcur, const std::vector<Fila>& tipos,
                          const std::vector<Fila>& alumnos)
{
    // The lists in `L` are appended to, so they must come in empty; ClasificaTipos passes a fresh
    // object with the connections filled in.
    const bool hayAlumnos = !alumnos.empty();
    std::vector<AsigCur> orden = asigcur;
    if (hayAlumnos) {
        for (const Fila& al : alumnos)
            for (const std::string& a : AsigsDe(al)) {
                // A cancelled student's subjects enter ListaAsigTodas but not ListaAsigVigentes,
                // so the student's row can still be shown in full.
                if (!Tiene(L.ListaAsigTodas, a)) L.ListaAsigTodas.push_back(a);
                if (!al.anular && !Tiene(L.ListaAsigVigentes, a)) L.ListaAsigVigentes.push_back(a);
            }
        // The sort is stable: subjects with the same count keep their order in `asigcur`.
        std::stable_sort(orden.begin(), orden.end(),
                         [](const AsigCur& a, const AsigCur& b) { return a.contador > b.contador; });
        for (const AsigCur& a : orden) {
            if (!Tiene(L.ListaAsigTodas, a.asig) || a.contador == 0 || !a.cuenta) continue;
            L.ListaAsigAgrupar.push_back(a.asig);
            if (a.tipo == 1) L.ListaAsigCuenta.push_back(a.asig);
        }
    } else {
        std::stable_sort(orden.begin(), orden.end(), [](const AsigCur& a, const AsigCur& b) {
            return plat::ComparaTexto(a.asig, b.asig) < 0;
        });
        for (const AsigCur& a : orden) {
            L.ListaAsigVigentes.push_back(a.asig);
            L.ListaAsigTodas.push_back(a.asig);
            if (a.cuenta) {
                L.ListaAsigCuenta.push_back(a.asig);
                L.ListaAsigAgrupar.push_back(a.asig);
            }
        }
    }
    // Without students the subtypes decide. With neither, every subject counts as common, since
    // all_of holds for an empty list.
    auto comun = [&](const std::string& a, bool conAnulados) {
        if (!hayAlumnos)
            return std::all_of(tipos.begin(), tipos.end(), [&](const Fila& f) { return Toma(f, a); });
        return std::all_of(alumnos.begin(), alumnos.end(),
                           [&](const Fila& al) { return (al.anular && !conAnulados) || Toma(al, a); });
    };
    // The two splits can differ. Say two current students take MAT and a cancelled one takes just
    // LEN: MAT is common among the current subjects, yet in the split of ListaAsigTodas both MAT
    // and LEN become columns, as neither is taken by all three.
    for (const std::string& a : L.ListaAsigVigentes)
        (comun(a, false) ? L.ListaAsigComunes : L.ListaAsigOptativas).push_back(a);
    for (const std::string& a : L.ListaAsigTodas)
        (comun(a, true) ? L.ListaAsigComunesTodas : L.ListaAsigColumnas).push_back(a);
}

// Calls hacer(field index, column) for each subject of ListaAsigTodas the
// row `f` takes; the column is -1 when the subject is hidden.
template <class F>
void VisitaAsignaturas(const ListasTipos& L, const OpcionesTipos& o, const Fila& f, F&& hacer)
{
    // With the common subjects hidden, the columns are numbered among the remaining ones, so
    // hiding leaves no gaps.
    auto columna = [&](const std::string& a) {
        return o.MostrarComunes ? PosEn(L.ListaAsigTodas, a) : PosEn(L.ListaAsigColumnas, a);
    };
    // The outer loop follows the list, not the slots of the row, so that lines of different rows
    // show their subjects in the same order. A subject that is not in the list is not visited; one
    // that fills two slots is visited once.
    for (const std::string& a : L.ListaAsigTodas)
        for (int i = 0; i < kAsigs; ++i)
            if (!f.asig[i].empty() && plat::IgualesSinCasoAscii(f.asig[i], a)) {
                hacer(i, columna(a));
                break;
            }
}

// The display texts of every row of `tipos2`: its subjects in a line and in
// columns, all and only those grouped.
void EscribeTextosTipos(const std::string& bd, const ListasTipos& L, const OpcionesTipos& o)
{
    plat::Tabla t(bd, "tipos2");
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        const Fila f = LeeFila(t);
        const std::string op = PrefijoO(Recorta(f.opcion)), r = PrefijoR(f.repite);
        // Seven characters of "SubTp: ", five of option, six of repeater status and two dashes
        // make 20, the offset where the columns of ASIGSCOL start.
        std::string s = "SubTp: " + op + r + "--";
        std::string scol = s + std::string(kLargoSubtipo - s.size(), ' ');
        // This text is also a key: TrasladaAGrupo treats the rows with equal ASIGSCU as one type.
        // An option or repeater status that is switched off is replaced by blanks of the same
        // width, so subtypes that differ just in that get the same text and the columns still
        // start at 13.
        std::string cu = (o.Opcion ? op : std::string(5, ' ')) + (o.Repite ? r : std::string(6, ' ')) + "--";
        std::string cucol = cu + std::string(kLargoSubtipo - cu.size(), ' ');
        VisitaAsignaturas(L, o, f, [&](int i, int c) {
            if (c < 0) return;
            const std::string e = Pad4(f.asig[i]) + " ";
            Anexa(s, e, kLargoSubtipo);
            // Five characters a column: column 2 starts at 30 here and at 23 in `cucol`. Column 45
            // starts at 245 and still has room for its four characters; from column 46 on Escribe
            // drops the text.
            Escribe(scol, 20 + 5 * size_t(c), e);
            if (Tiene(L.ListaAsigAgrupar, f.asig[i])) {
                Anexa(cu, e, kLargoSubtipo);
                Escribe(cucol, 13 + 5 * size_t(c), e);
            }
        });
        const std::string nuevos[] = {s, scol, cu, cucol};
        const char* campos[] = {"ASIGS", "ASIGSCOL", "ASIGSCU", "ASIGSCUCOL"};
        bool cambia = false;
        // The new texts are compared without the blanks that fill them up, as the fields are read
        // back without them.
        for (int k = 0; k < 4; ++k)
            cambia |= t(campos[k]).ComoTexto() != RecortaDerecha(nuevos[k]);
        if (!cambia) continue;
        t.Edita();
        for (int k = 0; k < 4; ++k)
            t(campos[k]).FijaTexto(nuevos[k]);
        t.Publica();
    }
}

// The display texts of every row of `tipgrup2`: its subjects with division
// and connection in a line, in columns, in the columns of their connections
// and those without connection.
void EscribeTextosTipGrup(const std::string& bd, const ListasTipos& L, const OpcionesTipos& o)
{
    // The heading takes 13 characters and each connection 9, less the final blank, which is added
    // when the parts are joined. With two connections the width is 30; the blank makes 31, which
    // is 13 + 2 * 9, so the part after it starts at the same place on every row that fits.
    const size_t ancho = 9 * L.ListaConexiones.size() + 12;
    plat::Tabla t(bd, "tipgrup2");
    t.FijaIndice("N");
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        const Fila f = LeeFila(t);
        const std::string q = PrefijoO(Recorta(f.opcion)) + PrefijoR(f.repite) + "--";
        std::string simple = q, cols = q + std::string(kLargoMemo - q.size(), ' ');
        // Taken while `cols` still holds nothing but the heading; the subjects go into the two
        // texts separately.
        std::string x = cols, y(kLargoMemo, ' '), solo;
        VisitaAsignaturas(L, o, f, [&](int i, int c) {
            const std::string div = Recorta(f.div[i]), con = Recorta(f.con[i]);
            // Four characters of code, a dot, the division, a colon, the connection and a blank:
            // nine in all with one-character labels, as in "MAT .1:A ". The line keeps longer
            // labels whole, while the columns take the first nine characters.
            const std::string e =
                Pad4(f.asig[i]) + "." + (div.empty() ? " " : div) + ":" + (con.empty() ? " " : con) + " ";
            const std::string e9 = e.substr(0, 9);
            // Done before the test for hidden subjects, so a common subject with a connection
            // still appears in its connection's column.
            if (!con.empty()) {
                // Exact: the labels' own list.
                const auto j = std::find(L.ListaConexiones.begin(), L.ListaConexiones.end(), con) -
                               L.ListaConexiones.begin();
                Escribe(x, 13 + 9 * size_t(j), e9);
            }
            if (c < 0) return;
            Anexa(simple, e, kLargoMemo);
            Escribe(cols, 13 + 9 * size_t(c), e9);
            if (con.empty()) {
                Escribe(y, 9 * size_t(c), e9);
                solo += e;
            }
        });
        x = RecortaDerecha(x);
        // Padding only lengthens the text, so nothing already placed is cut off.
        if (x.size() < ancho) x.resize(ancho, ' ');
        const std::string nuevos[] = {simple, cols, x + " " + y, x + " " + solo};
        const char* campos[] = {"ASIGSDCM", "ASIGSDCM1", "ASIGSDCM2", "ASIGSDCM3"};
        bool cambia = false;
        for (int k = 0; k < 4; ++k)
            cambia |= t(campos[k]).ComoTexto() != nuevos[k];
        if (!cambia) continue;
        t.Edita();
        // One changed text opens the row, but the texts that stayed the same are not written
        // again.
        for (int k = 0; k < 4; ++k)
            FijaSiCambia(t(campos[k]), nuevos[k]);
        t.Publica();
    }
}

} // namespace

// The order counts: the updated CONTADOR sorts the subjects, the connection list sets the columns
// of the `tipgrup2` texts, and both texts need the finished lists. To be run again when the copies
// or the options change, since the texts and Listas are not kept up to date by themselves.
void PasoTipos::ClasificaTipos()
{
    const std::vector<Fila> tipos = LeeFilas(BaseDatos, "tipos2");
    const std::vector<Fila> alumnos = LeeFilas(BaseDatos, "alum", "", &Tnc);
    const std::vector<AsigCur> asigcur = CuentaAsigCur(BaseDatos, Tnc, tipos);
    ListasTipos L;
    L.ListaConexiones = ConexionesTipGrup(BaseDatos);
    ClasificaAsignaturas(L, asigcur, tipos, alumnos);
    Listas = std::move(L);
    EscribeTextosTipos(BaseDatos, Listas, Opciones);
    EscribeTextosTipGrup(BaseDatos, Listas, Opciones);
}

// Shares out the places of `tipgrup2`: each student takes the first row, by N, of the same option,
// repeater status and subjects that still has one. With two equal rows of 2 places in group A and
// 1 in group B, the first two students go to A, the third to B and a fourth is left without a
// group.
void PasoTipos::AsignaAlumnos()
{
    std::vector<Fila> filas = LeeFilas(BaseDatos, "tipgrup2", "N", &Tnc);
    std::vector<int> quedan(filas.size());
    std::vector<std::vector<std::string>> asigsFila(filas.size());
    // `quedan` and `asigsFila` run parallel to `filas`: places left, and subjects worked out once
    // instead of for each student.
    for (size_t k = 0; k < filas.size(); ++k) {
        quedan[k] = filas[k].nalum;
        asigsFila[k] = AsigsDe(filas[k]);
    }
    plat::Tabla t(BaseDatos, "alum");
    t.FijaFiltro(plat::Filtro("TNC", Tnc));
    t.FijaFiltrada(true);
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        const Fila al = LeeFila(t);
        // These stay blank for a student who finds no place, so a group and divisions from an
        // earlier run are cleared.
        std::string grupo;
        std::array<std::string, kAsigs> div;
        // A cancelled student is in no type, so it takes no place.
        if (!al.anular) {
            const std::vector<std::string> a = AsigsDe(al);
            const std::string op = Recorta(al.opcion);
            for (size_t k = 0; k < filas.size(); ++k) {
                if (quedan[k] == 0) continue;
                const Fila& f = filas[k];
                if (Recorta(f.opcion) != op || f.repite != al.repite || !MismasAsigs(a, asigsFila[k]))
                    continue;
                --quedan[k];
                grupo = f.grupo;
                // The division goes by subject, not by slot, because student and type may list the
                // same subjects in a different order.
                for (int p = 0; p < kAsigs; ++p) {
                    if (al.asig[p].empty()) continue;
                    for (int q = 0; q < kAsigs; ++q)
                        if (f.asig[q] == al.asig[p]) {
                            div[p] = f.div[q];
                            break;
                        }
                }
                break;
            }
        }
        bool cambia = al.grupo != grupo;
        for (int p = 0; p < kAsigs; ++p)
            cambia |= al.div[p] != div[p];
        if (!cambia) continue;
        t.Edita();
        t("GRUPO").FijaTexto(grupo);
        for (int p = 0; p < kAsigs; ++p)
            t(Nombres("DIV")[p + 1]).FijaTexto(div[p]);
        t.Publica();
    }
}

// Students per subject over the types not yet placed, with no hours. Two types, 10 students with
// {MAT, LEN} and 5 with {MAT}, give Total 15, MAT 15 and LEN 10. Relies on Listas from
// ClasificaTipos to leave out the common subjects.
std::optional<std::vector<FilaCuenta>> PasoTipos::CuentaDivisiones() const
{
    const std::vector<Fila> tipos = LeeFilas(BaseDatos, "tipos2");
    if (tipos.empty()) return std::nullopt;
    std::vector<FilaCuenta> v{{"Total", 0, 0}};
    for (const Fila& f : tipos) {
        v[0].Alumnos += f.nalum;
        for (const std::string& a : AsigsDe(f)) {
            if (!Opciones.MostrarComunes && Tiene(Listas.ListaAsigComunesTodas, a)) continue;
            // The search starts after the total, so a subject code cannot be mistaken for it.
            auto it = std::find_if(v.begin() + 1, v.end(), [&](const FilaCuenta& c) { return c.Clave == a; });
            if (it == v.end())
                v.push_back({a, f.nalum, 0});
            else
                it->Alumnos += f.nalum;
        }
    }
    return v;
}

// Students and hours for each subject and division of one group, headed by the total. Needs
// `conex` as CalculaConexiones leaves it; with that table empty no simultaneous hours are taken
// off. An empty group, or no placed types at all, gives an empty list.
std::vector<FilaCuenta> PasoTipos::CuentaGrupos(const std::string& grupo) const
{
    const std::vector<Fila> filas = LeeFilas(BaseDatos, "tipgrup2", "N");
    if (filas.empty() || grupo.empty()) return {};
    const std::vector<AsigCur> asigcur = LeeAsigCur(BaseDatos, Tnc);
    auto horas = [&](const std::string& a) {
        const AsigCur* c = BuscaAsigCur(asigcur, a);
        return c ? HorasRedondeadas(c->horas) : 0;
    };
    auto mostrada = [&](const std::string& a) {
        return Opciones.MostrarComunes || !Tiene(Listas.ListaAsigComunesTodas, a);
    };
    const std::string clave = Tnc + grupo;
    std::vector<FilaCuenta> v{{"Total", 0, 0}};
    std::set<std::string> bloques;
    for (const Fila& f : filas) {
        if (f.tncg != clave) continue;
        v[0].Alumnos += f.nalum;
        for (int i = 0; i < kAsigs; ++i) {
            const std::string& a = f.asig[i];
            if (a.empty() || !mostrada(a)) continue;
            const int h = horas(a);
            const std::string linea = AsigDiv(a, f.div[i]);
            auto it =
                std::find_if(v.begin() + 1, v.end(), [&](const FilaCuenta& c) { return c.Clave == linea; });
            if (it == v.end())
                v.push_back({linea, f.nalum, h});
            else
                it->Alumnos += f.nalum;
            // The hours go into the total once for each subject, division and connection, however
            // many types share them. The same division under two labels is taught twice and counts
            // twice.
            if (bloques.insert(linea + "." + f.con[i]).second) v[0].Horas += h;
        }
    }
    // The subjects of one connection are taught at once: they count the
    // hours of the longest. Subjects without a label count one by one.
    std::map<std::string, std::set<std::string>> porConexion;
    {
        plat::Tabla t(BaseDatos, "conex");
        t.FijaIndice("TNCCON");
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            if (t("TNC").ComoTexto() != Tnc || t("GRUPO").ComoTexto() != grupo) continue;
            const std::string con = t("CON").ComoTexto();
            const std::string asigdiv = t("ASIGDIV").ComoTexto();
            if (con.empty() || !mostrada(Recorta(asigdiv.substr(0, 4)))) continue;
            // A set, because several rows of `conex` may carry the same subject and division,
            // whose hours must be taken off once.
            porConexion[con].insert(asigdiv);
        }
    }
    for (const auto& [con, asigdivs] : porConexion) {
        int suma = 0, maximo = 0;
        for (const std::string& ad : asigdivs) {
            const int h = horas(Recorta(ad.substr(0, 4)));
            suma += h;
            maximo = std::max(maximo, h);
        }
        // Takes off what the first pass added in excess. With 4 and 3 hours under one label, 7
        // were added; 4 - 7 is -3, which leaves 4, the longest. A label with a single subject
        // changes nothing.
        v[0].Horas += maximo - suma;
    }
    return v;
}

// Rebuilds `conex` from nothing out of the placed types, so rows of types since moved or deleted
// do not linger. A type for which AnadeConexDeTipo returns false keeps its labels as they were.
void PasoTipos::CalculaConexiones()
{
    plat::Tabla c(BaseDatos, "conex"), t(BaseDatos, "tipgrup2");
    c.Abre();
    c.VaciaTabla();
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        if (!AnadeConexDeTipo(t, c)) continue;
        // The labels the rows were made with: the working copy goes back to
        // `tipgrup`, and the export rebuilds `conex` from there.
        const Fila f = LeeFila(t);
        t.Edita();
        for (int i = 0; i < kAsigs; ++i)
            if (!f.asig[i].empty()) t(Nombres("CON")[i + 1]).FijaTexto(Recorta(f.con[i]));
        t.Publica();
    }
}

namespace {

std::optional<Fila> FilaPorN(const std::string& bd, const char* tabla, int n)
{
    plat::Tabla t(bd, tabla);
    t.FijaIndice("N");
    t.Abre();
    if (!t.BuscaClave({n})) return std::nullopt;
    return LeeFila(t);
}

// Numbers the names from 1 in the order given, as "1 - name". The rows belong to the caller and
// must outlive the call.
std::vector<std::string> Lineas(const std::vector<const Fila*>& alumnos)
{
    std::vector<std::string> v;
    for (const Fila* a : alumnos)
        v.push_back(std::to_string(v.size() + 1) + " - " + a->nombre);
    return v;
}

} // namespace

// Goes by the GRUPO stored in `alum`, so it shows the outcome of the last AsignaAlumnos. A heading
// lists the whole group; a single row adds the tests of repeater status, option and subjects, and
// gives an empty list when it has no students.
std::vector<std::string> PasoTipos::ListaAlumnosGrupo(const SeleccionVista& s) const
{
    const auto fila = FilaPorN(BaseDatos, "tipgrup2", s.N);
    if (!fila || (!s.Cabecera && fila->nalum == 0)) return {};
    const std::vector<Fila> alumnos = LeeFilas(BaseDatos, "alum", "", &Tnc);
    const std::string grupo = Recorta(fila->grupo);
    const std::vector<std::string> asigs = AsigsDe(*fila);
    std::vector<const Fila*> v;
    for (const Fila& al : alumnos) {
        if (Recorta(al.grupo) != grupo) continue;
        if (!s.Cabecera && (al.repite != fila->repite || Recorta(al.opcion) != Recorta(fila->opcion) ||
                            !MismasAsigs(AsigsDe(al), asigs)))
            continue;
        v.push_back(&al);
    }
    return Lineas(v);
}

// Lists the students without a group who match a type. The rows are found again by comparison, as
// nothing in `alum` points to a type.
std::vector<std::string> PasoTipos::ListaAlumnosTipo(const SeleccionVista& s) const
{
    const auto fila = FilaPorN(BaseDatos, "tipos2", s.N);
    if (!fila || (!s.Cabecera && fila->nalum == 0)) return {};
    const std::vector<AsigCur> asigcur = LeeAsigCur(BaseDatos, Tnc);
    // Both sides are reduced to the subjects of TIPO 1, and under a heading to those marked CUENTA
    // as well, so subjects outside that set do not separate a student from the type. A code
    // missing from `asigcur` drops out too.
    auto filtra = [&](const Fila& f) {
        std::vector<std::string> v;
        for (const std::string& a : AsigsDe(f)) {
            const AsigCur* c = BuscaAsigCur(asigcur, a);
            if (c && c->tipo == 1 && (!s.Cabecera || c->cuenta)) v.push_back(a);
        }
        return v;
    };
    const std::vector<std::string> asigs = filtra(*fila);
    const std::vector<Fila> alumnos = LeeFilas(BaseDatos, "alum", "", &Tnc);
    // A heading joins subtypes whatever their option or repeater status unless the view shows
    // them, so the students are compared on what is shown. A single subtype is compared on both.
    const bool mirarRepite = !s.Cabecera || Opciones.Repite, mirarOpcion = !s.Cabecera || Opciones.Opcion;
    std::vector<const Fila*> v;
    for (const Fila& al : alumnos) {
        if (!Recorta(al.grupo).empty()) continue;
        if (mirarRepite && al.repite != fila->repite) continue;
        if (mirarOpcion && Recorta(al.opcion) != Recorta(fila->opcion)) continue;
        if (!MismasAsigs(filtra(al), asigs)) continue;
        v.push_back(&al);
    }
    return Lineas(v);
}

// Adds marks without clearing those already set; a number that is no longer in the table is passed
// over.
void PasoTipos::MarcaSelec(const std::vector<int>& ns)
{
    plat::Tabla t(BaseDatos, "tipos2");
    t.FijaIndice("N");
    t.Abre();
    for (int n : ns) {
        if (!t.BuscaClave({n})) continue;
        t.Edita();
        t("SELEC").FijaLogico(true);
        t.Publica();
    }
}

// ---- moves between types and groups -------------------------------------------

bool EtiquetaValida(const std::string& s)
{
    // isalnum needs the cast, since a negative char is outside what it accepts. The limit at 0x80
    // keeps out accented letters, which some locales count as alphanumeric.
    return s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0])) &&
           static_cast<unsigned char>(s[0]) < 0x80;
}

// The number is looked at first, so with both wrong the answer is about the number. A `maximo` of
// 0 refuses every number.
ComprobacionTraslado CompruebaTraslado(int numero, int maximo, bool conGrupo, const std::string& grupo)
{
    if (numero > maximo || numero < 1) return ComprobacionTraslado::NumeroIncorrecto;
    if (!conGrupo) return ComprobacionTraslado::Bien;
    if (grupo.empty()) return ComprobacionTraslado::SinGrupo;
    return EtiquetaValida(grupo) ? ComprobacionTraslado::Bien : ComprobacionTraslado::GrupoIncorrecto;
}

namespace {

// Equal for a merge: option, repeater status and subject set.
bool MismoTipo(const Fila& a, const Fila& b)
{
    return Recorta(a.opcion) == Recorta(b.opcion) && a.repite == b.repite &&
           MismasAsigs(AsigsDe(a), AsigsDe(b));
}

// Works on the row the cursor is on; a negative `n` takes students away. Keeping the count from
// going below 0 is up to the caller.
void SumaAlumnos(plat::Tabla& t, int n)
{
    t.Edita();
    t("NALUM").FijaEntero(t("NALUM").ComoEntero() + n);
    t.Publica();
}

// The `tipos2` row with that N, read with its block (ASIGSCU).
std::optional<std::pair<Fila, std::string>> TipoPorN(const std::string& bd, int n)
{
    plat::Tabla t(bd, "tipos2");
    t.FijaIndice("N");
    t.Abre();
    if (!t.BuscaClave({n})) return std::nullopt;
    return std::make_pair(LeeFila(t), t("ASIGSCU").ComoTexto());
}

} // namespace

// Moves up to the chosen number of students from `tipos2` to a group of `tipgrup2`. The question
// is put before anything is written, so a cancelled answer or a number outside 1 to Maximo returns
// false with both tables untouched.
bool PasoTipos::TrasladaAGrupo(const SeleccionVista& s, const PreguntaTraslado& pregunta)
{
    const auto elegido = TipoPorN(BaseDatos, s.N);
    if (!elegido) return false;
    const auto& [tipo, bloque] = *elegido;

    OfertaTraslado oferta;
    if (s.Cabecera) {
        oferta.Titulo = "Trasladar Tipo a Grupo";
        oferta.Texto = bloque;
        plat::Tabla t(BaseDatos, "tipos2");
        t.Abre();
        // The rows under one heading are those with its ASIGSCU, so the most that can be moved is
        // their students together.
        for (t.Primero(); !t.Eof(); t.Siguiente())
            if (t("ASIGSCU").ComoTexto() == bloque) oferta.Maximo += t("NALUM").ComoEntero();
    } else {
        oferta.Titulo = "Trasladar SubTipo a Grupo";
        plat::Tabla t(BaseDatos, "tipos2");
        t.FijaIndice("N");
        t.Abre();
        t.BuscaClave({s.N});
        oferta.Texto = t("ASIGS").ComoTexto();
        oferta.Maximo = tipo.nalum;
    }
    const auto e = pregunta(oferta);
    if (!e || CompruebaTraslado(e->Numero, oferta.Maximo, false, "") != ComprobacionTraslado::Bien)
        return false;

    // Every type that gives students lands in its own row of the group: an
    // equal one there gains them (and they take its divisions and labels).
    auto anadeAlGrupo = [&](const Fila& de, int cuantos) {
        // Opened afresh on each call, so rows added by an earlier call for the same move are found
        // and can be merged into.
        plat::Tabla g(BaseDatos, "tipgrup2");
        g.FijaIndice("N");
        g.Abre();
        for (g.Primero(); !g.Eof(); g.Siguiente()) {
            const Fila f = LeeFila(g);
            if (Recorta(f.grupo) == e->Grupo && MismoTipo(f, de)) {
                SumaAlumnos(g, cuantos);
                return;
            }
        }
        // The number follows the highest one in `tipgrup`, other courses included, so the
        // write-back sees the row as new and appends it. Divisions and connections start blank.
        AnadeTipo(g, ++UltimoNTipGrup, cuantos, Tnc, de);
        g("GRUPO").FijaTexto(e->Grupo);
        g("TNCG").FijaTexto(Tnc + e->Grupo);
        EscribeAsigs(g, de);
        g.Publica();
    };

    plat::Tabla t(BaseDatos, "tipos2");
    t.FijaIndice("N");
    t.Abre();
    int quedan = e->Numero;
    // Types are emptied one after another in order of N. Asking for 12 from subtypes of 10 and 5
    // takes all 10 from the first and 2 from the second, which keeps 3.
    for (t.Primero(); !t.Eof() && quedan > 0; t.Siguiente()) {
        const bool toca = s.Cabecera ? t("ASIGSCU").ComoTexto() == bloque : t("N").ComoEntero() == s.N;
        const int nalum = t("NALUM").ComoEntero();
        if (!toca || nalum < 1) continue;
        const int toma = std::min(nalum, quedan);
        const Fila de = LeeFila(t);
        SumaAlumnos(t, -toma); // a type left at 0 stays
        quedan -= toma;
        anadeAlGrupo(de, toma);
    }
    return true;
}

// Adds `n` students to `tipos2` with the description of the row `tipgrup2` is placed on. That row
// itself is not touched: taking the students off it is the caller's part.
void PasoTipos::DevuelveATipos(plat::Tabla& tipgrup2, int n)
{
    const Fila de = LeeFila(tipgrup2);
    plat::Tabla t(BaseDatos, "tipos2");
    t.FijaIndice("N");
    t.Abre();
    for (t.Primero(); !t.Eof(); t.Siguiente())
        if (MismoTipo(LeeFila(t), de)) {
            SumaAlumnos(t, n);
            return;
        }
    // A new type: the students' divisions and labels stay behind, and so do
    // subjects no student of the course takes any more.
    AnadeTipo(t, ++UltimoNTipos, n, Tnc, de);
    // The slot number is kept, so a subject left out leaves an empty slot. The list comes from the
    // last ClasificaTipos.
    for (const std::string& a : Listas.ListaAsigVigentes)
        for (int i = 0; i < kAsigs; ++i)
            if (!de.asig[i].empty() && plat::IgualesSinCasoAscii(de.asig[i], a))
                t(Nombres("ASIG")[i + 1]).FijaTexto(de.asig[i]);
    t.Publica();
}

// The way back from a group to the types, for one row or for a whole group. As in TrasladaAGrupo,
// the question comes before the first write. It ends by classifying again, since counts, lists and
// texts depend on the rows it changed.
bool PasoTipos::TrasladaATipos(const SeleccionVista& s, const PreguntaTraslado& pregunta)
{
    plat::Tabla g(BaseDatos, "tipgrup2");
    g.FijaIndice("N");
    g.Abre();
    if (!g.BuscaClave({s.N})) return false;
    const std::string tncg = g("TNCG").ComoTexto();
    OfertaTraslado oferta;
    if (s.Cabecera) {
        oferta.Titulo = "Trasladar Grupo a Tipos";
        oferta.Texto = "Grupo: " + g("GRUPO").ComoTexto();
        for (g.Primero(); !g.Eof(); g.Siguiente())
            if (g("TNCG").ComoTexto() == tncg) oferta.Maximo += g("NALUM").ComoEntero();
    } else {
        oferta.Titulo = "Trasladar grupo->tipos";
        oferta.Texto = g("ASIGSDCM").ComoTexto();
        oferta.Maximo = g("NALUM").ComoEntero();
    }
    const auto e = pregunta(oferta);
    if (!e || CompruebaTraslado(e->Numero, oferta.Maximo, false, "") != ComprobacionTraslado::Bien)
        return false;

    if (!s.Cabecera) {
        // DevuelveATipos reads the current row, so the cursor is put on the chosen one first.
        g.BuscaClave({s.N});
        DevuelveATipos(g, e->Numero);
        // From a row of 8, moving 3 leaves 5; moving all 8 deletes the row, unlike in `tipos2`,
        // where a type at 0 stays.
        const int resto = g("NALUM").ComoEntero() - e->Numero;
        if (resto < 1) {
            g.Borra();
        } else {
            g.Edita();
            g("NALUM").FijaEntero(resto);
            g.Publica();
        }
    } else {
        int quedan = e->Numero;
        for (g.Primero(); !g.Eof() && quedan > 0; g.Siguiente()) {
            const int nalum = g("NALUM").ComoEntero();
            if (g("TNCG").ComoTexto() != tncg || nalum < 1) continue;
            const int toma = std::min(nalum, quedan);
            DevuelveATipos(g, toma);
            SumaAlumnos(g, -toma);
            quedan -= toma;
        }
        // Emptied rows are deleted in a pass of their own, since a deletion in the loop above,
        // followed by its Siguiente, would skip a row. This pass covers the whole of `tipgrup2`,
        // not just the group moved.
        for (g.Primero(); !g.Eof();)
            if (g("NALUM").ComoEntero() == 0)
                g.Borra();
            else
                g.Siguiente();
    }
    ClasificaTipos();
    return true;
}

} // namespace organizador
