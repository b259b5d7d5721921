// Random walks of a typist over every grid of the data frame, with an oracle.
// Each walk is a seeded sequence of real key and mouse events (a click on a
// cell, typing ended by Return, Tab, Shift+Tab or an arrow, moves, Insert,
// Ctrl+S, Ctrl+R, a page switch, the keyboard taken by another window and
// given back, a click on the side panel). Before each key the walk notes the
// record (by ID) and field the current cell shows; after it, exactly that
// record and field changed, and nothing else did. At the end of a grid's walks
// "Salvar datos" writes the file WITHOUT generating, the file is opened again
// and holds what the oracle holds. A failing walk prints its seed and steps.
#include "common/ProgramaTarvel.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "shell/ArchivoDatos.h"
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace entrada;
using namespace entorno;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// The fields a grid edits, by record ID, as the model holds them (what the
// save writes).
using Registro = std::map<std::string, std::string>;
using Foto = std::map<int, Registro>;

std::string Texto(const char* c, size_t n)
{
    return std::string(c, strnlen(c, n));
}

Foto FotoLineas()
{
    Foto f;
    for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        f[l.ID] = {{"ASIG", Texto(l.ASIG, sizeof l.ASIG)},
                   {"GRUP", Texto(l.GRUP, sizeof l.GRUP)},
                   {"PROF", Texto(l.PROF, sizeof l.PROF)},
                   {"AULA", Texto(l.AULA, sizeof l.AULA)},
                   {"NHORAS", Texto(l.NHORAS, sizeof l.NHORAS)},
                   {"SESI", Texto(l.SESI, sizeof l.SESI)},
                   {"NALUM", std::to_string(l.NALUM)}};
    }
    return f;
}

Foto FotoNombres()
{
    Foto f;
    for (int i = 0; i < MaxNomAsig; ++i) {
        const TNombreAsig& n = Escuela().NomAsig[i];
        if (n.Id == VACIO) continue;
        f[n.Id] = {{"ABREV", Texto(n.ABREV, sizeof n.ABREV)},
                   {"ABREV8", Texto(n.ABREV8, sizeof n.ABREV8)},
                   {"NOMBRE", Texto(n.NOMBRE, sizeof n.NOMBRE)}};
    }
    return f;
}

Foto FotoAsigProf()
{
    Foto f;
    for (int i = 0; i < Escuela().NumAsigProf; ++i) {
        const TAsigProf& a = Escuela().AsigProf[i];
        if (a.ID == VACIO) continue;
        Registro& r = f[a.ID];
        r["ASIG"] = Texto(a.ASIG, sizeof a.ASIG);
        for (int j = 0; j < 3; ++j) {
            r["PR" + std::to_string(j + 1)] = Texto(a.PR[j], sizeof a.PR[j]);
            r["NGR" + std::to_string(j + 1)] = std::to_string(a.NGR[j]);
        }
    }
    return f;
}

// The records of a photo with their IDs left out, in order: what survives a
// save and an open whatever slots the lines take.
std::vector<Registro> SinIds(const Foto& f)
{
    std::vector<Registro> v;
    for (const auto& [id, r] : f)
        v.push_back(r);
    std::sort(v.begin(), v.end());
    return v;
}

std::string Describe(const Registro& r)
{
    std::string s;
    for (const auto& [campo, valor] : r)
        s += campo + "=" + valor + " ";
    return s;
}

// One grid walked: its page, the record its page shows (for the lower grids),
// the fields typed and the values each takes.
struct Hoja
{
    const char* rejilla;
    PaginaMarco pagina;
    plat::Tabla* maestra;
    const char* entidad;
    std::function<Foto()> foto;
    std::vector<std::pair<const char*, std::vector<std::string>>> valores;
    bool lineas; // Insert, Ctrl+S and Ctrl+R act on its lines
};

const std::vector<std::string> Asignaturas{"MAT", "LEN", "ING", "EF"}, Grupos{"1A", "1B", "2A"},
    Profes{"P1", "P2", "P3", "P4"}, Aulas{"A1", "A2", "A3", "GIM"}, Horas{"1", "2", "3", "4"},
    Sesiones{"1", "11", "111", "2", "21"}, Alumnos{"12", "25", "30", "44", "7"};

// The view's complaints about editors it no longer holds: each one is a
// value written on a row that had gone from under the editor.
std::vector<std::string>& AvisosDeVista()
{
    static std::vector<std::string> avisos;
    return avisos;
}

QtMessageHandler manejadorAnterior = nullptr;

void OyeAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (texto.contains(QStringLiteral("does not belong to this view")))
        AvisosDeVista().push_back(texto.toStdString());
    if (manejadorAnterior) manejadorAnterior(tipo, contexto, texto);
}

class PaseoTeclado : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";
    std::mt19937 azar;
    std::vector<std::string> pasos;
    Foto oraculo;
    Registro suprimido;              // the last line Ctrl+S took away
    bool insercionPendiente = false; // Insert opened a line not written yet
    bool entroEnSolucion = false;    // the keyboard went into the solution window in this step
    bool fallo = false;
    std::unique_ptr<QWidget> otra;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        Abre();
        AvisosDeVista().clear();
        manejadorAnterior = qInstallMessageHandler(OyeAvisos);
        QObject::connect(qApp, &QApplication::focusChanged, w.get(), [this](QWidget*, QWidget* ahora) {
            if (ahora && w->PanelSol && w->PanelSol->isAncestorOf(ahora)) entroEnSolucion = true;
        });
        otra = std::make_unique<QWidget>();
        otra->setObjectName(QStringLiteral("OtraVentana"));
        otra->resize(200, 100);
    }
    void TearDown() override
    {
        qInstallMessageHandler(manejadorAnterior);
        for (const std::string& a : AvisosDeVista())
            ADD_FAILURE() << a;
        otra.reset();
        ConTarvel::TearDown();
    }
    void Abre()
    {
        w->FileOpen();
        ASSERT_EQ(ruta.string(), RutaArchivoDatos);
        ASSERT_NE(Marco(), nullptr);
    }
    TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(w->MarcoDatos.data()); }
    plat::RejillaTabla* Rejilla(const Hoja& h) { return Marco()->Rejilla(h.rejilla); }

    void Paso(const std::string& p) { pasos.push_back(p); }
    void Falla(const std::string& que, unsigned semilla)
    {
        std::ostringstream s;
        s << que << "\n  seed " << semilla << ", steps:";
        for (const std::string& p : pasos)
            s << "\n    " << p;
        ADD_FAILURE() << s.str();
        fallo = true;
    }

    // The page and, for the lower grids, its record; the grid gets the focus.
    void MuestraHoja(const Hoja& h)
    {
        Marco()->MuestraPagina(h.pagina);
        QApplication::processEvents();
        if (h.maestra) {
            ASSERT_TRUE(h.maestra->Localiza(plat::Filtro("ABREV", h.entidad))) << h.entidad;
            QApplication::processEvents();
        }
        plat::RejillaTabla* r = Rejilla(h);
        ASSERT_NE(r, nullptr) << h.rejilla;
        r->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // The record (ID, -1 for a row not written yet) and field of the grid's
    // current cell.
    std::pair<int, std::string> Celda(plat::RejillaTabla* r)
    {
        const QModelIndex i = r->currentIndex();
        if (!i.isValid()) return {-1, {}};
        plat::Tabla& t = r->Modelo()->TablaBase();
        const plat::ColumnaRejilla* c = r->Modelo()->Columna(i.column());
        const std::string id = t.TextoEnFila(i.row(), t("ID").Indice());
        return {id.empty() ? -1 : std::atoi(id.c_str()), c ? c->campo : std::string()};
    }

    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* f = QApplication::focusWidget();
        if (!f) return;
        QTest::keyClick(f, k, m);
        QApplication::processEvents();
    }
    void Teclea(const std::string& texto)
    {
        for (char ch : texto) {
            QWidget* f = QApplication::focusWidget();
            if (!f) return;
            QTest::keyClick(f, ch);
        }
        QApplication::processEvents();
    }

    // Moving into the docked solution window checks the data, and the check
    // gives a subject taught by a teacher still to be chosen ("*") an empty
    // teacher list where it has none (as before a generation): a list Ctrl+S
    // took away comes back empty.
    static bool ListaPorCompletar(const Registro& r)
    {
        for (const auto& [campo, valor] : r)
            if (campo != "ASIG" && !valor.empty() && valor != "0") return false;
        for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            if (l.ID != VACIO && l.PROF[0] == '*' && Texto(l.ASIG, sizeof l.ASIG) == r.at("ASIG"))
                return true;
        }
        return false;
    }

    // The group count beside a teacher column ("PR2" -> "NGR2"): a teacher
    // typed reads in the count the grid holds for it.
    static std::string CuentaDe(const std::string& campo)
    {
        return campo.rfind("PR", 0) == 0 ? "NGR" + campo.substr(2) : std::string();
    }

    // What changed from the oracle to now, leaving out `id`'s `campo` (the
    // change expected) and the new line's "." that leaving its cell makes
    // "-".
    std::string Diferencias(const Foto& ahora, int id, const std::string& campo, bool nuevoPermitido,
                            int borrado)
    {
        std::string d;
        for (const auto& [i, r] : oraculo) {
            auto it = ahora.find(i);
            if (it == ahora.end()) {
                if (i != borrado) d += "record " + std::to_string(i) + " gone; ";
                continue;
            }
            for (const auto& [c, v] : r) {
                const std::string& nuevo = it->second.at(c);
                if (nuevo == v || (i == id && (c == campo || c == CuentaDe(campo)))) continue;
                if (c == "ASIG" && v == "." && nuevo == "-") continue;
                d += "record " + std::to_string(i) + " " + c + ": '" + v + "' -> '" + nuevo + "'; ";
            }
        }
        for (const auto& [i, r] : ahora) {
            if (oraculo.count(i) || (nuevoPermitido && i == id)) continue;
            // The line Insert opened is written once the cursor leaves it, with
            // its subject still to be chosen.
            const auto asig = r.find("ASIG");
            if (insercionPendiente && asig != r.end() && (asig->second == "-" || asig->second == ".")) {
                insercionPendiente = false;
                continue;
            }
            if (entroEnSolucion && ListaPorCompletar(r)) continue;
            d += "record " + std::to_string(i) + " appeared: " + Describe(r) + "; ";
        }
        return d;
    }

    // One step of a walk; false once the oracle disagrees.
    void UnPaso(const Hoja& h, unsigned semilla)
    {
        entroEnSolucion = false;
        plat::RejillaTabla* r = Rejilla(h);
        auto [id, campo] = Celda(r);
        const int accion = static_cast<int>(azar() % 100);
        int borrado = -1;
        bool nuevo = false;
        std::string esperado, mostrado, sinAsignatura;
        if (accion < 45) {
            // Type into the current cell when it is one the walk types in.
            auto it = std::find_if(h.valores.begin(), h.valores.end(),
                                   [&](const auto& v) { return campo == v.first; });
            // In the grid, or in the editor that Tab or Return opened there.
            QWidget* foco = QApplication::focusWidget();
            if (it == h.valores.end() || !foco || !(foco == r || r->isAncestorOf(foco))) {
                Paso("Tab (no field to type in)");
                Tecla(Qt::Key_Tab);
            } else {
                esperado = it->second[azar() % it->second.size()];
                mostrado = plat::DeQString(r->currentIndex().data().toString());
                plat::Tabla& t = r->Modelo()->TablaBase();
                if (plat::Campo* a = t.BuscaCampo("ASIG"))
                    sinAsignatura = t.TextoEnFila(r->currentIndex().row(), a->Indice());
                static const Qt::Key fines[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down,
                                                Qt::Key_Up};
                const Qt::Key fin = fines[azar() % 5];
                Paso("type '" + esperado + "' in record " + std::to_string(id) + " " + campo + ", key " +
                     QKeySequence(fin).toString().toStdString());
                Teclea(esperado);
                Tecla(fin);
                // An arrow at the grid's edge moves nowhere: the editor stays
                // open, and Return writes what it holds.
                if (QWidget* f = QApplication::focusWidget();
                    (fin == Qt::Key_Up || fin == Qt::Key_Down) && f && r->isAncestorOf(f)) {
                    Paso("Return (the editor stayed open)");
                    Tecla(Qt::Key_Return);
                }
                nuevo = id >= 0 && !oraculo.count(id);
            }
        } else if (accion < 60) {
            // Click a cell.
            plat::ModeloTabla& m = *r->Modelo();
            if (m.rowCount() > 0) {
                const auto& [c, v] = h.valores[azar() % h.valores.size()];
                const QModelIndex i = m.index(static_cast<int>(azar() % m.rowCount()), m.ColumnaDeCampo(c));
                static_cast<QTableView*>(r)->scrollTo(i);
                Paso("click row " + std::to_string(i.row()) + " " + c);
                QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
                QApplication::processEvents();
            }
        } else if (accion < 72) {
            static const std::pair<Qt::Key, const char*> mueve[] = {
                {Qt::Key_Down, "Down"},    {Qt::Key_Up, "Up"},   {Qt::Key_Home, "Home"},
                {Qt::Key_End, "End"},      {Qt::Key_Tab, "Tab"}, {Qt::Key_Right, "Right"},
                {Qt::Key_Return, "Return"}};
            const auto& [k, nombre] = mueve[azar() % std::size(mueve)];
            // Home, End and the arrows move within an open cell editor's
            // text: the typist leaves it with Esc first to move in the grid.
            if (QWidget* f = QApplication::focusWidget(); f && r->isAncestorOf(f)) {
                Paso("Esc");
                Tecla(Qt::Key_Escape);
            }
            Paso(nombre);
            Tecla(k);
        } else if (accion < 78 && h.lineas) {
            Paso("Insert");
            Tecla(Qt::Key_Insert);
            insercionPendiente = true;
        } else if (accion < 83 && h.lineas) {
            // Ctrl+S takes away the line the user sees selected.
            if (id >= 0 && oraculo.count(id) && r->hasFocus()) {
                Paso("Ctrl+S on record " + std::to_string(id));
                suprimido = oraculo[id];
                // A subject name in use asks first: yes.
                caja->Encola(plat::Respuesta::Si);
                Tecla(Qt::Key_S, Qt::ControlModifier);
                caja.reset();
                caja = std::make_unique<plat::Contestador>();
                borrado = id;
            }
        } else if (accion < 86 && h.lineas) {
            Paso("Ctrl+R");
            Tecla(Qt::Key_R, Qt::ControlModifier);
        } else if (accion < 91) {
            const PaginaMarco otraPagina =
                h.pagina == PaginaMarco::NomAsg ? PaginaMarco::Comentarios : PaginaMarco::NomAsg;
            Paso("page switch and back");
            Marco()->MuestraPagina(otraPagina);
            QApplication::processEvents();
            MuestraHoja(h);
        } else if (accion < 96) {
            // Another window takes the keyboard; the user comes back by a click on the grid.
            Paso("another window, then back");
            otra->show();
            QApplication::setActiveWindow(otra.get());
            otra->setFocus();
            QApplication::processEvents();
            QApplication::setActiveWindow(w.get());
            QApplication::processEvents();
        } else {
            if (QWidget* panel = w->findChild<QWidget*>(QStringLiteral("FormPref"));
                panel && panel->isVisible()) {
                Paso("click on the side panel");
                QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
                QApplication::processEvents();
            }
        }
        Foto ahora = h.foto();
        // A line recovered comes back as a new record holding the line taken away.
        if (accion >= 83 && accion < 86 && h.lineas) {
            for (const auto& [i, reg] : ahora)
                if (!oraculo.count(i) && !suprimido.empty()) {
                    if (reg != suprimido)
                        Falla("recovered " + Describe(reg) + "for " + Describe(suprimido), semilla);
                    oraculo[i] = reg;
                }
        }
        const std::string d = Diferencias(ahora, id, campo, nuevo, borrado);
        if (!d.empty()) {
            Falla(d, semilla);
            return;
        }
        if (!esperado.empty() && id >= 0) {
            auto it = ahora.find(id);
            // A value typed into the line Insert opened that equals what the
            // line already held writes nothing yet: the line is still open.
            // Nor is a new row read into the school before it has a subject.
            // The check may meanwhile have given a teacher list the slot the
            // new row's ID names: that record is not the row typed in.
            const bool sinLeer = sinAsignatura == "." || sinAsignatura == "-";
            const bool abierta =
                (it == ahora.end() && !oraculo.count(id) && (esperado == mostrado || sinLeer)) ||
                (it != ahora.end() && sinLeer && it->second.count("ASIG") &&
                 it->second.at("ASIG") != sinAsignatura);
            // A group count stays 0 in a column with no teacher (the grid
            // keeps it, and the teacher typed later brings it in).
            if (it != ahora.end() && campo.rfind("NGR", 0) == 0 &&
                it->second.at("PR" + campo.substr(3)).empty())
                esperado = "0";
            if (!abierta && (it == ahora.end() || it->second.at(campo) != esperado)) {
                Falla("record " + std::to_string(id) + " " + campo + " is '" +
                          (it == ahora.end() ? std::string("(none)") : it->second.at(campo)) + "', typed '" +
                          esperado + "'",
                      semilla);
                return;
            }
        }
        if (borrado >= 0 && ahora.count(borrado)) {
            Falla("Ctrl+S left record " + std::to_string(borrado), semilla);
            return;
        }
        oraculo = std::move(ahora);
    }

    void Camina(const Hoja& h, unsigned semillas, int pasosPorPaseo)
    {
        for (unsigned s = 1; s <= semillas && !fallo; ++s) {
            azar.seed(s * 7919u + std::hash<std::string>{}(h.rejilla));
            pasos.clear();
            insercionPendiente = false;
            ASSERT_NO_FATAL_FAILURE(MuestraHoja(h));
            oraculo = h.foto();
            for (int p = 0; p < pasosPorPaseo && !fallo; ++p)
                UnPaso(h, s);
            if (fallo) return;
            // What the oracle holds is what the file holds.
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            QApplication::processEvents();
            w->MSalvarDatosClick();
            caja->Limpia();
            Abre();
            // The save checks the data first, and the check may give a subject an
            // empty teacher list.
            Foto leida = h.foto();
            std::erase_if(leida, [&](const auto& par) {
                return ListaPorCompletar(par.second) &&
                       std::none_of(oraculo.begin(), oraculo.end(),
                                    [&](const auto& o) { return o.second == par.second; });
            });
            if (SinIds(leida) != SinIds(oraculo)) {
                std::string d;
                for (const Registro& r : SinIds(oraculo))
                    d += "\n  expected " + Describe(r);
                for (const Registro& r : SinIds(leida))
                    d += "\n  read     " + Describe(r);
                Falla("the file reopened differs from the oracle:" + d, s);
            }
        }
    }
};

const std::vector<std::pair<const char*, std::vector<std::string>>> CamposLineas{
    {"ASIG", Asignaturas}, {"GRUP", Grupos},  {"PROF", Profes},  {"AULA", Aulas},
    {"NALUM", Alumnos},    {"NHORAS", Horas}, {"SESI", Sesiones}};

// Six walks of forty steps on each grid: enough to have found, on the code
// before them, Return and Tab leaving the line typed in for the first line,
// a line Insert opened after the focus had left the frame written with no
// teacher or group, Ctrl+S dead after a page switch, and a value typed into a
// lookup cell replaced by the next item on Down.
constexpr unsigned Paseos = 6;
constexpr int PasosPorPaseo = 40;

TEST_F(PaseoTeclado, LineasDeUnProfesor)
{
    Camina({"DBGridAsigProf", PaginaMarco::Profes, &DataMod->TablaProf, "P1", FotoLineas, CamposLineas, true},
           Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnGrupo)
{
    Camina({"DBGridAsigGrup", PaginaMarco::Grupos, &DataMod->TablaGrup, "1A", FotoLineas, CamposLineas, true},
           Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnAula)
{
    Camina({"DBGridAsigAula", PaginaMarco::Aulas, &DataMod->TablaAula, "A2", FotoLineas, CamposLineas, true},
           Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, Asignaturas)
{
    Camina({"DBGridAsig", PaginaMarco::Asig, nullptr, nullptr, FotoLineas, CamposLineas, true}, Paseos,
           PasosPorPaseo);
}

TEST_F(PaseoTeclado, NombresDeAsignaturas)
{
    Camina(
        {"DBGridNomAsg",
         PaginaMarco::NomAsg,
         nullptr,
         nullptr,
         FotoNombres,
         {{"ABREV8", {"MATEMAT", "LENGUA", "FISICA"}}, {"NOMBRE", {"Algebra", "Lengua", "Dibujo", "Musica"}}},
         true},
        Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnaConexion)
{
    Camina({"DBGridConex", PaginaMarco::Conex, &DataMod->TablaConex, "002", FotoLineas, CamposLineas, true},
           Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, AsignaturasDeProfesores)
{
    Camina({"DBGridAsigDeProf",
            PaginaMarco::AsigProf,
            nullptr,
            nullptr,
            FotoAsigProf,
            {{"PR1", Profes}, {"NGR1", {"1", "2", "3"}}, {"PR2", Profes}, {"NGR2", {"1", "2"}}},
            true},
           Paseos, PasosPorPaseo);
}

// Editar > "Inserta línea" (Ins) while the keyboard is on the tool bar, after
// the page was checked as the focus left the frame: the new line is the
// shown teacher's, in the grid the page shows, and nothing but what is typed
// there reaches the file (it once became a line of the whole table with no
// teacher or group, saved as "-").
TEST_F(PaseoTeclado, InsertarConElFocoFueraDelMarcoAbreLaLineaDeLaRejilla)
{
    const Hoja h{"DBGridAsigProf", PaginaMarco::Profes, &DataMod->TablaProf, "P1", FotoLineas, {}, true};
    ASSERT_NO_FATAL_FAILURE(MuestraHoja(h));
    const Foto antes = FotoLineas();
    auto* boton = w->findChild<QWidget*>(QStringLiteral("SpeedButton4"));
    ASSERT_NE(boton, nullptr);
    boton->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    auto* insertar = w->findChild<QAction*>(QStringLiteral("MInsertar"));
    ASSERT_NE(insertar, nullptr);
    insertar->trigger();
    QApplication::processEvents();
    plat::RejillaTabla* r = Rejilla(h);
    EXPECT_TRUE(r->hasFocus()) << "the new line is typed in the page's grid";
    plat::Tabla& t = r->Modelo()->TablaBase();
    EXPECT_EQ(&t, &DataMod->TablaAsigEstruct);
    EXPECT_EQ(t("PROF").ComoTexto(), "P1");
    // Nothing typed: the line goes when the user leaves it.
    Tecla(Qt::Key_Tab);
    boton->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w->MSalvarDatosClick();
    caja->Limpia();
    Abre();
    EXPECT_EQ(SinIds(FotoLineas()), SinIds(antes)) << "no line the user did not type";
}

// The cross table: a click on a teacher's cell under a group, one of its
// line's editors typed over and left with Tab or Return, arrows in the table,
// a page switch. The line the cell showed takes the value, no other line
// changes, and the file keeps what the oracle holds.
TEST_F(PaseoTeclado, TablaCruzada)
{
    Escuela().VistaPrGrAs = 1;
    Marco()->TraduceTextos();
    const std::pair<const char*, std::vector<std::string>> editores[] = {
        {"EdNAlum", Alumnos}, {"EdNHoras", Horas}, {"EdSesion", Sesiones}};
    const std::map<std::string, std::string> campoDe{
        {"EdNAlum", "NALUM"}, {"EdNHoras", "NHORAS"}, {"EdSesion", "SESI"}};
    for (unsigned semilla = 1; semilla <= Paseos && !fallo; ++semilla) {
        azar.seed(semilla * 104729u);
        pasos.clear();
        Marco()->MuestraPagina(PaginaMarco::PrGrAs);
        QApplication::processEvents();
        TablaCruzada* pga = Marco()->TablaPGA();
        ASSERT_NE(pga, nullptr);
        auto* tabla = pga->findChild<QTableView*>(QStringLiteral("OvcTablePGA"));
        ASSERT_NE(tabla, nullptr);
        oraculo = FotoLineas();
        for (int p = 0; p < PasosPorPaseo && !fallo; ++p) {
            const int accion = static_cast<int>(azar() % 100);
            int id = -1;
            std::string campo, esperado;
            if (accion < 35) {
                QAbstractItemModel* m = tabla->model();
                const QModelIndex i = m->index(static_cast<int>(azar() % (m->rowCount() - 1)) + 1,
                                               static_cast<int>(azar() % (m->columnCount() - 1)) + 1);
                tabla->scrollTo(i);
                Paso("click cell " + std::to_string(i.row()) + "," + std::to_string(i.column()));
                QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(i).center());
                QApplication::processEvents();
            } else if (accion < 80) {
                const auto& [nombre, valores] = editores[azar() % std::size(editores)];
                auto* e = pga->findChild<QLineEdit*>(QString::fromLatin1(nombre));
                ASSERT_NE(e, nullptr);
                id = pga->Cuadro().LeeCelda(pga->FilaPGA(), pga->ColumnaPGA());
                campo = campoDe.at(nombre);
                esperado = valores[azar() % valores.size()];
                const Qt::Key fin = azar() % 2 ? Qt::Key_Tab : Qt::Key_Return;
                Paso("type '" + esperado + "' in " + nombre + " of cell " + std::to_string(pga->FilaPGA()) +
                     "," + std::to_string(pga->ColumnaPGA()) + " (line " + std::to_string(id) + "), key " +
                     QKeySequence(fin).toString().toStdString());
                e->setFocus();
                e->selectAll();
                Teclea(esperado);
                Tecla(fin);
            } else if (accion < 92) {
                static const Qt::Key mueve[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right};
                const Qt::Key k = mueve[azar() % std::size(mueve)];
                Paso("arrow " + QKeySequence(k).toString().toStdString() + " in the table");
                tabla->setFocus();
                Tecla(k);
            } else {
                Paso("page switch and back");
                Marco()->MuestraPagina(PaginaMarco::Asig);
                QApplication::processEvents();
                Marco()->MuestraPagina(PaginaMarco::PrGrAs);
                QApplication::processEvents();
            }
            // The cross table writes its lines into the model as they are typed.
            Foto ahora = FotoLineas();
            const bool linea = id >= 0 && id != VACIO;
            const std::string d = Diferencias(ahora, linea ? id : -1, campo, false, -1);
            if (!d.empty()) {
                Falla(d, semilla);
                break;
            }
            if (linea && !esperado.empty() && ahora.count(id) && ahora.at(id).at(campo) != esperado) {
                Falla("line " + std::to_string(id) + " " + campo + " is '" + ahora.at(id).at(campo) +
                          "', typed '" + esperado + "'",
                      semilla);
                break;
            }
            oraculo = std::move(ahora);
        }
        if (fallo) break;
        Marco()->MuestraPagina(PaginaMarco::Asig);
        QApplication::processEvents();
        w->MSalvarDatosClick();
        caja->Limpia();
        Abre();
        if (SinIds(FotoLineas()) != SinIds(oraculo))
            Falla("the file reopened differs from the oracle", semilla);
    }
}

} // namespace
