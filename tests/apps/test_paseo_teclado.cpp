// Random walks of a typist over every grid of the data frame, with an oracle.
// Each walk is a seeded sequence of real key and mouse events (a click on a
// cell, typing ended by Return, Tab, Shift+Tab or an arrow, moves, Insert,
// Ctrl+S, Ctrl+R, a page switch, the keyboard taken by another window and
// given back, a click on the side panel). Before each key the walk notes the
// record (by ID) and field the current cell shows; after it, exactly that
// record and field changed, and nothing else did. At the end of a grid's walks
// "Salvar datos" writes the file WITHOUT generating, the file is opened again
// and holds what the oracle holds. A failing walk prints its seed and steps.
#include "common/ModalPrueba.h"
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
#include "solution/ui/MarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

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
    // The controls of its page that move the current record or open one, by
    // component name, clicked with the mouse by the walks that use it (the
    // grid's titles, the side panel, the error list and the tabs are every
    // page's).
    std::vector<std::string> controles = {};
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
    // The walk also clicks, with a value typed and left open in its cell, the
    // controls that move the record, and jumps to the grid's far corners.
    bool raton = false;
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
            const QWidget* panelSol = w->findChild<QWidget*>(QStringLiteral("PanelSol"));
            if (ahora && panelSol && panelSol->isAncestorOf(ahora)) entroEnSolucion = true;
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
        w->Archivo().Abre();
        ASSERT_EQ(ruta.string(), RutaArchivoDatos);
        ASSERT_NE(Marco(), nullptr);
    }
    TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(w->VentanaDatos()); }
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
        // A connection whose lines were all taken away is gone: its first.
        if (h.maestra && !h.maestra->Localiza(plat::Filtro("ABREV", h.entidad)) && !h.maestra->Vacia()) {
            Paso(std::string(h.entidad) + " is gone: the first record");
            h.maestra->Primero();
        }
        QApplication::processEvents();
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

    // The mouse as the user clicks: a press and a release over a point of
    // `w` (its centre unless given).
    static void Clic(QWidget* w, QPoint p = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, p.isNull() ? w->rect().center() : p);
        QApplication::processEvents();
    }

    // The controls a walk with the mouse clicks on a sheet: those of its
    // page that move the record, then every page's own.
    static std::vector<std::string> Controles(const Hoja& h)
    {
        std::vector<std::string> v = h.controles;
        v.insert(v.end(), {"titulo", "panel", "error", "pestana"});
        return v;
    }

    // One of them clicked with the mouse: a button by its name, a column
    // title of the grid, the side panel, an error of the list (double
    // click) or another page's tab and back. `eleccion` picks the column, the
    // error or the record the navigator's search goes to. The walk is back on
    // its sheet's grid afterwards when the control took it elsewhere. False
    // when there was nothing to click.
    bool PulsaControl(const Hoja& h, const std::string& control, unsigned eleccion)
    {
        plat::RejillaTabla* r = Rejilla(h);
        if (control == "titulo") {
            plat::ModeloTabla& m = *r->Modelo();
            const int c = m.ColumnaDeCampo(h.valores[eleccion % h.valores.size()].first);
            QHeaderView* cabecera = r->horizontalHeader();
            if (m.rowCount() > 0) static_cast<QTableView*>(r)->scrollTo(m.index(0, c));
            const int x = cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) / 2;
            Paso("click the title of " + std::string(h.valores[eleccion % h.valores.size()].first));
            Clic(cabecera->viewport(), QPoint(x, cabecera->height() - 6));
            return true;
        }
        if (control == "panel") {
            for (const char* nombre : {"FormPref", "FormColorNomAsg", "FormDistriConex"}) {
                auto* panel = w->findChild<QWidget*>(QString::fromLatin1(nombre));
                if (!panel || !panel->isVisible()) continue;
                // On the panel's own grid where it has one (the week, the matrix).
                QWidget* donde = panel;
                if (auto* vista = panel->findChild<QAbstractItemView*>(); vista && vista->isVisible())
                    donde = vista->viewport();
                Paso(std::string("click on the side panel ") + nombre);
                Clic(donde);
                return true;
            }
            Paso("no side panel to click");
            return false;
        }
        if (control == "error") {
            auto* errores = Marco()->findChild<plat::RejillaTabla*>(QStringLiteral("gridErrores"));
            if (!errores || !errores->isEnabled() || !errores->isVisible() ||
                errores->Modelo()->rowCount() < 2) {
                Paso("no error to jump to");
                return false;
            }
            const int fila =
                static_cast<int>(eleccion % static_cast<unsigned>(errores->Modelo()->rowCount()));
            const QModelIndex i = errores->Modelo()->index(fila, 0);
            static_cast<QTableView*>(errores)->scrollTo(i);
            Paso("double click error " + std::to_string(fila) + " '" + plat::DeQString(i.data().toString()) +
                 "', back to the sheet");
            QTest::mouseDClick(errores->viewport(), Qt::LeftButton, {}, errores->visualRect(i).center());
            QApplication::processEvents();
            MuestraHoja(h);
            return true;
        }
        if (control == "pestana") {
            auto* paginas = Marco()->findChild<QTabWidget*>(QStringLiteral("PageControl"));
            QTabBar* barra = paginas->tabBar();
            const PaginaMarco otra =
                h.pagina == PaginaMarco::NomAsg ? PaginaMarco::Comentarios : PaginaMarco::NomAsg;
            Paso("click another page's tab and this one's, back to the sheet");
            for (const PaginaMarco p : {otra, h.pagina})
                for (int i = 0; i < paginas->count(); ++i)
                    if (Marco()->PaginaDeIndice(i) == p) Clic(barra, barra->tabRect(i).center());
            MuestraHoja(h);
            return true;
        }
        auto* boton = Marco()->findChild<QWidget*>(QString::fromStdString(control));
        if (!boton || !boton->isVisible() || !boton->isEnabled()) {
            Paso(control + " is not there to click");
            return false;
        }
        const bool busca = control.size() > 6 && control.compare(control.size() - 6, 6, "Buscar") == 0;
        if (busca)
            // The navigator's search: a record of the list chosen and taken.
            tvtest::AlAparecerModal([eleccion](QWidget* d) {
                if (auto* lista = d->findChild<QListWidget*>(); lista && lista->count() > 0)
                    lista->setCurrentRow(static_cast<int>(eleccion % static_cast<unsigned>(lista->count())));
                static_cast<QDialog*>(d)->accept();
            });
        Paso("click " + control);
        Clic(boton);
        // Back from the dialog to the main window, as a window manager brings it back.
        if (busca) {
            QApplication::setActiveWindow(w.get());
            QApplication::processEvents();
        }
        // A new record opened by the navigator has no lines to walk: the walk
        // goes back to its own.
        if (control.size() > 8 && control.compare(control.size() - 8, 8, "Insertar") == 0) {
            Paso("back to " + std::string(h.entidad ? h.entidad : "the sheet"));
            MuestraHoja(h);
        }
        return true;
    }

    // Moving into the docked solution window checks the data, and the check
    // gives a subject taught by a teacher still to be chosen ("*") an empty
    // teacher list where it has none (as before a generation): a list Ctrl+S
    // took away comes back empty.
    static bool ListaPorCompletar(const Registro& r)
    {
        if (!r.count("PR1")) return false; // not a teacher list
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
                // An empty teacher list a check made goes again when the
                // table is read back (the next check makes it again).
                if (i != borrado && !ListaPorCompletar(r)) d += "record " + std::to_string(i) + " gone; ";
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

    // The current cell is the grid's last (first): Tab (Shift+Tab) has no
    // cell to go on to.
    static bool EnBorde(plat::RejillaTabla* r, bool adelante)
    {
        const QModelIndex i = r->currentIndex();
        const plat::ModeloTabla* m = r->Modelo();
        if (!i.isValid() || !m || m->rowCount() == 0) return false;
        int c = adelante ? m->columnCount() - 1 : 0;
        while (c >= 0 && c < m->columnCount() && r->isColumnHidden(c))
            c += adelante ? -1 : 1;
        return i.row() == (adelante ? m->rowCount() - 1 : 0) && i.column() == c;
    }

    // What is wrong with the row Insert opened ("" when nothing): pressed in
    // the grid it opens one; the row is numbered as the row above it, which
    // is `debajoDe` (when that is a record) or one of its number after it,
    // and a subject line's cursor is in its building's column.
    static std::string LineaAbierta(plat::RejillaTabla* r, bool enRejilla, int64_t debajoDe)
    {
        plat::ModeloTabla& m = *r->Modelo();
        plat::Tabla& t = m.TablaBase();
        const int f = m.FilaActual();
        if (t.Estado() != plat::EstadoTabla::Insertando || f < 0 || t.RegistroEnFila(f) != -1)
            return enRejilla ? "Insert in the grid opened no new row" : "";
        if (r->currentIndex().row() != f) return "the cursor is not on the new row";
        if (t.BuscaCampo("EDIFICIO") && r->currentIndex().column() != m.ColumnaDeCampo("EDIFICIO"))
            return "the new line's cursor is not in its building's column";
        if (f == 0) return debajoDe >= 0 ? "the new row opened above the row it was asked for" : "";
        const int n = t("N").Indice();
        if (t.EnteroEnFila(f, n) != t.EnteroEnFila(f - 1, n)) {
            std::string filas;
            for (int k = 0; k < t.FilasVisibles(); ++k)
                filas += " " + std::to_string(t.RegistroEnFila(k)) + ":'" + t.TextoEnFila(k, n) + "'";
            return "the new row is numbered " + t.TextoEnFila(f, n) + ", the row above it " +
                   t.TextoEnFila(f - 1, n) + " (record:N" + filas + ", below record " +
                   std::to_string(debajoDe) + ")";
        }
        // Below the row asked for, or below the rows of its number after it
        // (rows opened there before): written, a row of an equal number goes
        // after them.
        if (debajoDe < 0) return "";
        int k = f - 1;
        while (k > 0 && t.RegistroEnFila(k) != debajoDe && t.EnteroEnFila(k - 1, n) == t.EnteroEnFila(f, n))
            --k;
        if (t.RegistroEnFila(k) != debajoDe) return "the new row did not open below the row it was asked for";
        return "";
    }

    // One step of a walk; false once the oracle disagrees.
    void UnPaso(const Hoja& h, unsigned semilla)
    {
        entroEnSolucion = false;
        plat::RejillaTabla* r = Rejilla(h);
        auto [id, campo] = Celda(r);
        const int accion = static_cast<int>(azar() % (raton ? 115 : 100));
        int borrado = -1;
        bool nuevo = false;
        // Tab or Shift+Tab from the grid's last or first cell.
        bool tabEnBorde = false;
        std::string esperado, mostrado, sinAsignatura;
        if (accion >= 105) {
            // A value typed and left open in its cell, then a control of the
            // page clicked: the value is the record's it was typed in.
            const std::vector<std::string> controles = Controles(h);
            const std::string control = controles[azar() % controles.size()];
            const unsigned eleccion = azar();
            auto it = std::find_if(h.valores.begin(), h.valores.end(),
                                   [&](const auto& v) { return campo == v.first; });
            QWidget* foco = QApplication::focusWidget();
            if (it != h.valores.end() && foco && (foco == r || r->isAncestorOf(foco))) {
                esperado = it->second[azar() % it->second.size()];
                mostrado = plat::DeQString(r->currentIndex().data().toString());
                plat::Tabla& t = r->Modelo()->TablaBase();
                if (plat::Campo* a = t.BuscaCampo("ASIG"))
                    sinAsignatura = t.TextoEnFila(r->currentIndex().row(), a->Indice());
                Paso("type '" + esperado + "' in record " + std::to_string(id) + " " + campo + ", left open");
                Teclea(esperado);
                nuevo = id >= 0 && !oraculo.count(id);
                if (!PulsaControl(h, control, eleccion)) {
                    Paso("Return (nothing was clicked)");
                    Tecla(Qt::Key_Return);
                }
            } else {
                PulsaControl(h, control, eleccion);
            }
        } else if (accion >= 100) {
            // The grid's far corners, where Tab and Shift+Tab have nowhere to go.
            const bool fin = azar() % 2;
            if (QWidget* f = QApplication::focusWidget(); f && r->isAncestorOf(f)) {
                Paso("Esc");
                Tecla(Qt::Key_Escape);
            }
            Paso(fin ? "Ctrl+End" : "Ctrl+Home");
            Tecla(fin ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        } else if (accion < 45) {
            // Type into the current cell when it is one the walk types in.
            auto it = std::find_if(h.valores.begin(), h.valores.end(),
                                   [&](const auto& v) { return campo == v.first; });
            // In the grid, or in the editor that Tab or Return opened there.
            QWidget* foco = QApplication::focusWidget();
            if (it == h.valores.end() || !foco || !(foco == r || r->isAncestorOf(foco))) {
                Paso("Tab (no field to type in)");
                tabEnBorde = EnBorde(r, true);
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
                tabEnBorde = (fin == Qt::Key_Tab || fin == Qt::Key_Backtab) && EnBorde(r, fin == Qt::Key_Tab);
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
            tabEnBorde = k == Qt::Key_Tab && EnBorde(r, true);
            Tecla(k);
        } else if (accion < 78 && h.lineas) {
            // From a written row of the grid, no cell open: the new row comes
            // right below it. Elsewhere the grid may take the keyboard back
            // first and number its lines again.
            plat::ModeloTabla& m = *r->Modelo();
            const bool enRejilla = r->hasFocus();
            const int64_t debajoDe =
                enRejilla && m.FilaActual() >= 0 ? m.TablaBase().RegistroEnFila(m.FilaActual()) : -1;
            Paso("Insert");
            Tecla(Qt::Key_Insert);
            insercionPendiente = true;
            const std::string mal = LineaAbierta(r, enRejilla, debajoDe);
            if (!mal.empty()) {
                Falla(mal, semilla);
                return;
            }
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
        // Past the grid's edge Tab goes to no other line: what is typed next
        // is for the line it was on.
        if (tabEnBorde && id >= 0 && Celda(r).first != id) {
            Falla("Tab past the edge of the grid went from record " + std::to_string(id) + " to record " +
                      std::to_string(Celda(r).first),
                  semilla);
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

    // The cross table's walk: a click on a teacher's cell under a group, one
    // of its line's editors typed over, arrows, a page switch.
    void CaminaTablaCruzada();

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
            w->Archivo().Salva();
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

// The controls of an entity page that move its record or open one: the
// navigator's buttons (insert only where the page may add records) and the
// sort buttons.
std::vector<std::string> ControlesEntidad(const std::string& navegador, bool inserta,
                                          std::vector<std::string> orden)
{
    std::vector<std::string> v;
    for (const char* b : {"Primero", "Atras10", "Anterior", "Siguiente", "Adelante10", "Ultimo", "Buscar"})
        v.push_back(navegador + b);
    if (inserta) v.push_back(navegador + "Insertar");
    v.insert(v.end(), orden.begin(), orden.end());
    return v;
}

// The grids walked, each on a record of its page.
Hoja HojaProfesor()
{
    return {
        "DBGridAsigProf",
        PaginaMarco::Profes,
        &DataMod->TablaProf,
        "P1",
        FotoLineas,
        CamposLineas,
        true,
        ControlesEntidad("wwDBNavigator1", true, {"BNumProf", "BAbrevProf", "BNombreProf", "BDepartProf"})};
}

Hoja HojaGrupo(const char* grupo = "1A")
{
    return {"DBGridAsigGrup",
            PaginaMarco::Grupos,
            &DataMod->TablaGrup,
            grupo,
            FotoLineas,
            CamposLineas,
            true,
            ControlesEntidad("wwDBNavigator2", true, {"BNumGrup", "BAbrevGrup", "BGrupGrup"})};
}

Hoja HojaAula()
{
    return {"DBGridAsigAula",
            PaginaMarco::Aulas,
            &DataMod->TablaAula,
            "A2",
            FotoLineas,
            CamposLineas,
            true,
            ControlesEntidad("wwDBNavigator3", true, {"BNumAula", "BNomAula", "BAbrevAula", "BEdifAula"})};
}

Hoja HojaConexion()
{
    return {"DBGridConex",
            PaginaMarco::Conex,
            &DataMod->TablaConex,
            "002",
            FotoLineas,
            CamposLineas,
            true,
            ControlesEntidad("wwDBNavigatorConex", false, {})};
}

Hoja HojaAsignaturas()
{
    return {"DBGridAsig", PaginaMarco::Asig, nullptr, nullptr, FotoLineas, CamposLineas, true};
}

Hoja HojaNombres()
{
    return {
        "DBGridNomAsg",
        PaginaMarco::NomAsg,
        nullptr,
        nullptr,
        FotoNombres,
        {{"ABREV8", {"MATEMAT", "LENGUA", "FISICA"}}, {"NOMBRE", {"Algebra", "Lengua", "Dibujo", "Musica"}}},
        true};
}

Hoja HojaAsigProf()
{
    return {"DBGridAsigDeProf",
            PaginaMarco::AsigProf,
            nullptr,
            nullptr,
            FotoAsigProf,
            {{"PR1", Profes}, {"NGR1", {"1", "2", "3"}}, {"PR2", Profes}, {"NGR2", {"1", "2"}}},
            true};
}

TEST_F(PaseoTeclado, LineasDeUnProfesor)
{
    Camina(HojaProfesor(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnGrupo)
{
    Camina(HojaGrupo(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnAula)
{
    Camina(HojaAula(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, Asignaturas)
{
    Camina(HojaAsignaturas(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, NombresDeAsignaturas)
{
    Camina(HojaNombres(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, LineasDeUnaConexion)
{
    Camina(HojaConexion(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoTeclado, AsignaturasDeProfesores)
{
    Camina(HojaAsigProf(), Paseos, PasosPorPaseo);
}

// The same walks with the mouse as well: besides the keys, a value typed and
// left open in its cell while a control that moves the record is clicked
// (navigator, sort buttons, column titles, side panel, error list, tabs), and
// the jumps to the grid's far corners, where Tab has nowhere to go. On the
// code before them they found a value typed into a line lost when the
// navigator moved the record ("+" on the teachers' page, seed 1; ">|" on the
// groups', seed 2; "<" on the rooms', seed 2), Tab from the last line's last
// cell going on to the first line (the groups' seed 5, the rooms',
// connection's, subject lines' and subject names' seed 1; the keyboard walks
// too: the teachers' seed 5, the subject lines' seed 2, the subject names'
// seed 6), and the first subject name of an empty table, typed in one cell,
// never reaching the school (the subject names' seed 6).
class PaseoRaton : public PaseoTeclado
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PaseoTeclado::SetUp());
        raton = true;
    }
};

TEST_F(PaseoRaton, LineasDeUnProfesor)
{
    Camina(HojaProfesor(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, LineasDeUnGrupo)
{
    Camina(HojaGrupo(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, LineasDeUnAula)
{
    Camina(HojaAula(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, Asignaturas)
{
    Camina(HojaAsignaturas(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, NombresDeAsignaturas)
{
    Camina(HojaNombres(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, LineasDeUnaConexion)
{
    Camina(HojaConexion(), Paseos, PasosPorPaseo);
}

TEST_F(PaseoRaton, AsignaturasDeProfesores)
{
    Camina(HojaAsigProf(), Paseos, PasosPorPaseo);
}

// The path the user took on each entity page and on the connection page: a
// line's "Nº Alum" typed over and left open in its cell, then each control
// that moves the record clicked with the mouse. The line has the value at
// once, no other line changed, and the file saved without generating and
// opened again holds it (the navigators once dropped it without a word).
TEST_F(PaseoTeclado, LoTecleadoSinTerminarQuedaEnSuLineaAlPulsarCadaControl)
{
    for (const Hoja& h : {HojaProfesor(), HojaGrupo("2A"), HojaAula(), HojaConexion()})
        for (const std::string& control : Controles(h)) {
            SCOPED_TRACE(std::string(h.rejilla) + ", " + control);
            pasos.clear();
            ASSERT_NO_FATAL_FAILURE(MuestraHoja(h));
            oraculo = h.foto();
            plat::RejillaTabla* r = Rejilla(h);
            plat::ModeloTabla& m = *r->Modelo();
            ASSERT_GT(m.rowCount(), 0);
            const QModelIndex i = m.index(m.rowCount() - 1, m.ColumnaDeCampo("NALUM"));
            static_cast<QTableView*>(r)->scrollTo(i);
            Clic(r->viewport(), r->visualRect(i).center());
            const auto [id, campo] = Celda(r);
            ASSERT_EQ(campo, "NALUM");
            ASSERT_TRUE(oraculo.count(id));
            const std::string valor = oraculo.at(id).at("NALUM") == "27" ? "31" : "27";
            Teclea(valor);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && editor != r && r->isAncestorOf(editor)) << "the cell is open";
            if (control == "error") {
                // A finding about the first group, under its heading.
                DataMod->VaciaErrores();
                DataMod->AnadeError("Grupos", "GRUPOS", -1, -1);
                DataMod->AnadeError("Grupo sin lineas", "GRUPOS", 0, -1);
                Escuela().HayErrores = 1;
                Marco()->findChild<plat::RejillaTabla*>(QStringLiteral("gridErrores"))->Modelo()->Recarga();
                Marco()->AjustaPanelErrores();
            }
            EXPECT_TRUE(PulsaControl(h, control, 1)) << "clicked";
            const Foto ahora = h.foto();
            std::string pasados;
            for (const std::string& p : pasos)
                pasados += "\n  " + p;
            EXPECT_EQ(ahora.at(id).at("NALUM"), valor) << "record " << id << pasados;
            EXPECT_EQ(Diferencias(ahora, id, campo, false, -1), "") << pasados;
            oraculo = ahora;
        }
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QApplication::processEvents();
    w->Archivo().Salva();
    caja->Limpia();
    Abre();
    EXPECT_EQ(SinIds(FotoLineas()), SinIds(oraculo)) << "the file reopened holds every value typed";
}

// Tab past the last cell of the last row stays on that row, and Shift+Tab
// before the first cell of the first: what is typed next is for the row the
// cursor was on, as after Return there. Tab once went on to the first row's
// number, and the subject typed after one more Tab replaced the first line's.
TEST_F(PaseoTeclado, TabNoPasaDelBordeDeLaRejillaAOtraFila)
{
    // The subject-line grids end on "Sesiones Conexión", a text typed over.
    Escuela().ConexionesFlexibles = 0;
    Marco()->TraduceTextos();
    for (const Hoja& h : {HojaProfesor(), HojaGrupo(), HojaAula(), HojaConexion(), HojaAsignaturas(),
                          HojaNombres(), HojaAsigProf()})
        for (const bool adelante : {true, false})
            for (const bool tecleando : {false, true}) {
                SCOPED_TRACE(std::string(h.rejilla) + (adelante ? ", Tab" : ", Shift+Tab") +
                             (tecleando ? " after typing" : ""));
                ASSERT_NO_FATAL_FAILURE(MuestraHoja(h));
                plat::RejillaTabla* r = Rejilla(h);
                plat::ModeloTabla& m = *r->Modelo();
                ASSERT_GT(m.rowCount(), 0);
                Tecla(adelante ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
                ASSERT_TRUE(EnBorde(r, adelante));
                oraculo = h.foto();
                const auto [id, campo] = Celda(r);
                std::string valor;
                if (tecleando) {
                    // Only a text the grid ends on is typed over.
                    if (campo != "SESICON") continue;
                    valor = "11";
                    Teclea(valor);
                }
                Tecla(adelante ? Qt::Key_Tab : Qt::Key_Backtab);
                QWidget* foco = QApplication::focusWidget();
                EXPECT_TRUE(foco && (foco == r || r->isAncestorOf(foco))) << "the keyboard stays in the grid";
                EXPECT_EQ(Celda(r).first, id) << "on the same row";
                // Once more: still there.
                Tecla(adelante ? Qt::Key_Tab : Qt::Key_Backtab);
                EXPECT_EQ(Celda(r).first, id);
                const Foto ahora = h.foto();
                EXPECT_EQ(Diferencias(ahora, tecleando ? id : -1, campo, false, -1), "");
                if (tecleando) {
                    const TLineaAsig& l = Escuela().LineasAsig[id];
                    EXPECT_EQ(Texto(l.SESICON, sizeof l.SESICON), valor);
                }
            }
}

// A teacher's, group's or room's abbreviation renamed in its box and left
// with Tab: the docked solution window stays on that record, and its own
// navigator goes on from there (it once jumped to the first record while its
// navigator stayed on the renamed one, so that ">" showed the wrong ones).
TEST_F(PaseoTeclado, ElHorarioSigueAlRegistroRenombrado)
{
    auto* s = qobject_cast<TMarcoSoluc*>(w->VentanaSoluc());
    ASSERT_NE(s, nullptr);
    struct Caso
    {
        PaginaMarco pagina;
        plat::Tabla* tabla;
        int vista;
        const char *sufijo, *edit, *antes, *despues;
        std::vector<const char*> siguientes;
    };
    const Caso casos[] = {
        {PaginaMarco::Profes, &DataMod->TablaProf, 1, "Prof", "wwDBEditAbrevProf", "P3", "PX3", {"P4", "P5"}},
        {PaginaMarco::Grupos, &DataMod->TablaGrup, 2, "Grup", "wwDBEditAbrevGrup", "1B", "1X", {"2A"}},
        {PaginaMarco::Aulas, &DataMod->TablaAula, 3, "Aula", "wwDBEditAbrevAula", "A2", "AX2", {"A3", "GIM"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        s->MuestraVista(c.vista);
        QApplication::processEvents();
        const QString sufijo = QString::fromLatin1(c.sufijo);
        auto* abrev = s->findChild<QLabel*>(QStringLiteral("labAbrev") + sufijo);
        auto* siguiente =
            s->findChild<QToolButton*>(QStringLiteral("DBNavigator") + sufijo + QStringLiteral("Siguiente"));
        ASSERT_TRUE(abrev && siguiente);
        Marco()->MuestraPagina(c.pagina);
        QApplication::processEvents();
        ASSERT_TRUE(c.tabla->Localiza(plat::Filtro("ABREV", c.antes)));
        QApplication::processEvents();
        ASSERT_EQ(abrev->text().toStdString(), c.antes);
        auto* edit = Marco()->findChild<QLineEdit*>(QString::fromLatin1(c.edit));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        Teclea(c.despues);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(abrev->text().toStdString(), c.despues);
        // The records after it, in the window's order.
        for (const char* despues : c.siguientes) {
            Clic(siguiente);
            EXPECT_EQ(abrev->text().toStdString(), despues);
        }
    }
}

// The first subject name of a new data set, typed into the row opened for it
// and left, is in the file "Salvar datos" writes right after, however many of
// its cells were typed (one cell alone never reached the school: the row was
// read only while the table had another).
TEST_F(PaseoTeclado, ElPrimerNombreDeAsignaturaTecleadoLlegaAlArchivo)
{
    struct Caso
    {
        std::vector<std::pair<const char*, const char*>> celdas; // field, text; Tab between them
        Qt::Key fin;
        const char* guardado;
    };
    const Caso casos[] = {
        {{{"NOMBRE", "Musica"}}, Qt::Key_Backtab, "ABREV= ABREV8= NOMBRE=Musica "},
        {{{"ABREV", "MUS"}}, Qt::Key_Return, "ABREV=MUS ABREV8= NOMBRE= "},
        {{{"ABREV", "MUS"}, {"ABREV8", "MUSICA"}, {"NOMBRE", "Musica"}},
         Qt::Key_Return,
         "ABREV=MUS ABREV8=MUSICA NOMBRE=Musica "},
    };
    // Saved as a new file and opened again from it.
    const fs::path nueva = carpeta / "Nueva.DAT";
    Fabricas().DialogoSalvar = [nueva](TMainForm&, const std::string&, const std::string&,
                                       const std::string&) { return nueva.string(); };
    Fabricas().DialogoAbrir = [nueva](TMainForm&, const std::string&, const std::string&) {
        return nueva.string();
    };
    ruta = nueva;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        tvtest::AlAparecerModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
        w->Archivo().Nuevo();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_EQ(Escuela().NumNomAsig, 0);
        const Hoja h = HojaNombres();
        ASSERT_NO_FATAL_FAILURE(MuestraHoja(h));
        plat::RejillaTabla* r = Rejilla(h);
        // The row to fill in, or one the user opens.
        if (r->Modelo()->rowCount() == 0) Tecla(Qt::Key_Insert);
        ASSERT_EQ(r->Modelo()->rowCount(), 1);
        const QModelIndex i = r->Modelo()->index(0, r->Modelo()->ColumnaDeCampo(c.celdas.front().first));
        Clic(r->viewport(), r->visualRect(i).center());
        for (size_t k = 0; k < c.celdas.size(); ++k) {
            if (k > 0) Tecla(Qt::Key_Tab);
            ASSERT_EQ(Celda(r).second, c.celdas[k].first);
            Teclea(c.celdas[k].second);
        }
        Tecla(c.fin);
        w->Archivo().Salva();
        ASSERT_TRUE(fs::exists(nueva));
        caja->Limpia();
        Abre();
        const Foto nombres = FotoNombres();
        EXPECT_EQ(nombres.size(), 1u);
        for (const auto& [id, nombre] : nombres)
            EXPECT_EQ(Describe(nombre), c.guardado);
    }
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
    w->Archivo().Salva();
    caja->Limpia();
    Abre();
    EXPECT_EQ(SinIds(FotoLineas()), SinIds(antes)) << "no line the user did not type";
}

// The cross table: a click on a teacher's cell under a group, one of its
// line's editors typed over and left with Tab or Return (or, with the mouse,
// a click on another cell), arrows in the table, a page switch. The line the
// cell showed takes the value, no other line changes, and the file keeps
// what the oracle holds.
TEST_F(PaseoTeclado, TablaCruzada)
{
    CaminaTablaCruzada();
}

TEST_F(PaseoRaton, TablaCruzada)
{
    CaminaTablaCruzada();
}

void PaseoTeclado::CaminaTablaCruzada()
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
                // With the mouse, the value is also left by a click on another cell.
                const unsigned final = azar() % (raton ? 3 : 2);
                const Qt::Key fin = final == 1 ? Qt::Key_Tab : Qt::Key_Return;
                QModelIndex otra;
                if (final == 2) {
                    QAbstractItemModel* m = tabla->model();
                    otra = m->index(static_cast<int>(azar() % (m->rowCount() - 1)) + 1,
                                    static_cast<int>(azar() % (m->columnCount() - 1)) + 1);
                }
                Paso("type '" + esperado + "' in " + nombre + " of cell " + std::to_string(pga->FilaPGA()) +
                     "," + std::to_string(pga->ColumnaPGA()) + " (line " + std::to_string(id) + "), " +
                     (otra.isValid()
                          ? "click cell " + std::to_string(otra.row()) + "," + std::to_string(otra.column())
                          : "key " + QKeySequence(fin).toString().toStdString()));
                e->setFocus();
                e->selectAll();
                Teclea(esperado);
                if (otra.isValid()) {
                    tabla->scrollTo(otra);
                    Clic(tabla->viewport(), tabla->visualRect(otra).center());
                } else {
                    Tecla(fin);
                }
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
        w->Archivo().Salva();
        caja->Limpia();
        Abre();
        if (SinIds(FotoLineas()) != SinIds(oraculo))
            Falla("the file reopened differs from the oracle", semilla);
    }
}

} // namespace

namespace {

// Every field of every subject line the model holds, by slot: what the save
// writes of a line.
Foto TodasLasLineas()
{
    Foto f;
    for (int i = 0; i < MaxLineasAsig; ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        if (l.ID == VACIO) continue;
        f[i] = {{"ASIG", Texto(l.ASIG, sizeof l.ASIG)},
                {"GRUP", Texto(l.GRUP, sizeof l.GRUP)},
                {"PROF", Texto(l.PROF, sizeof l.PROF)},
                {"AULA", Texto(l.AULA, sizeof l.AULA)},
                {"ACTIV", Texto(l.ACTIV, sizeof l.ACTIV)},
                {"EDIFICIO", std::to_string(l.EDIFICIO)},
                {"NALUM", std::to_string(l.NALUM)},
                {"NHORAS", Texto(l.NHORAS, sizeof l.NHORAS)},
                {"SESI", Texto(l.SESI, sizeof l.SESI)},
                {"TIPO", std::to_string(l.TIPO)},
                {"NCON", std::to_string(l.NCON)},
                {"SESICON", Texto(l.SESICON, sizeof l.SESICON)},
                {"NCONFLEX", std::to_string(l.NCONFLEX)},
                {"NIVELCON", std::to_string(l.NIVELCON)},
                {"PREF", std::string(reinterpret_cast<const char*>(l.PREF), sizeof l.PREF)}};
    }
    return f;
}

} // namespace

// Several subject lines chosen with Ctrl and the mouse, then cut from the
// main window's Edit menu and pasted back, others deleted from the grid's
// pop-up menu and with Ctrl+Del: at each step the model holds
// exactly the lines the grid shows, field for field, and the file saved
// without generating and opened again holds the same lines.
TEST_F(PaseoTeclado, VariasLineasCortadasYBorradasLleganAlArchivo)
{
    Marco()->MuestraPagina(PaginaMarco::Asig);
    QApplication::processEvents();
    plat::RejillaTabla* r = Marco()->Rejilla("DBGridAsig");
    ASSERT_NE(r, nullptr);
    plat::Tabla& t = DataMod->TablaAsig;
    auto ids = [&](const std::vector<int>& filas) {
        std::vector<int> v;
        for (int f : filas) {
            EXPECT_TRUE(r->Modelo()->MueveAFila(f));
            v.push_back(t("ID").ComoEntero());
        }
        return v;
    };
    auto elige = [&](const std::vector<int>& filas) {
        for (int f : filas) {
            const QModelIndex i = r->Modelo()->index(f, r->Modelo()->ColumnaDeCampo("GRUP"));
            QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, r->visualRect(i).center());
            QApplication::processEvents();
        }
        ASSERT_EQ(Marco()->NumSeleccionadas(r), static_cast<int>(filas.size()));
    };
    // The table's rows, each as the model holds its slot.
    auto enPaso = [&](const std::string& paso) {
        SCOPED_TRACE(paso);
        const Foto modelo = TodasLasLineas();
        int filas = 0, mayor = -1;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int id = t("ID").ComoEntero();
            ++filas;
            mayor = std::max(mayor, id);
            ASSERT_TRUE(modelo.count(id)) << "row of slot " << id << " not in the model";
            for (const char* c : {"ASIG", "GRUP", "PROF", "AULA", "NHORAS", "SESI", "SESICON"})
                EXPECT_EQ(t(c).ComoTexto(), modelo.at(id).at(c)) << "slot " << id << " " << c;
        }
        EXPECT_EQ(static_cast<int>(modelo.size()), filas) << "lines the model keeps that the grid lost";
        EXPECT_EQ(Escuela().NumLineasAsig, mayor + 1);
        // The frame of the file opened again is another.
        EXPECT_EQ(Marco()->Rejilla("DBGridAsig")->Modelo()->rowCount(), filas);
    };
    const Foto antes = TodasLasLineas();
    enPaso("opened");
    Foto esperado = antes;

    // Cut from the Edit menu: the lines go into the scratch table.
    const std::vector<int> cortadas = ids({1, 4});
    ASSERT_NO_FATAL_FAILURE(elige({1, 4}));
    QAction* cortar = w->Controles().MenuDatos->findChild<QAction*>(QStringLiteral("MCortar"));
    ASSERT_NE(cortar, nullptr);
    cortar->trigger();
    QApplication::processEvents();
    for (int id : cortadas)
        esperado.erase(id);
    EXPECT_EQ(TodasLasLineas(), esperado);
    enPaso("cut");

    // The cut lines back, each whole, in free slots.
    w->Controles().MenuDatos->findChild<QAction*>(QStringLiteral("MPegar"))->trigger();
    QApplication::processEvents();
    std::vector<Registro> conPegadas = SinIds(esperado);
    for (int id : cortadas)
        conPegadas.push_back(antes.at(id));
    std::sort(conPegadas.begin(), conPegadas.end());
    EXPECT_EQ(SinIds(TodasLasLineas()), conPegadas);
    enPaso("pasted");
    esperado = TodasLasLineas();

    // Delete from the grid's pop-up menu.
    const std::vector<int> borradas = ids({0, 2});
    ASSERT_NO_FATAL_FAILURE(elige({0, 2}));
    // The frame's own item: the grid's pop-up menu.
    QAction* borrar = Marco()->findChild<QAction*>(QStringLiteral("MBorrar"));
    ASSERT_NE(borrar, nullptr);
    borrar->trigger();
    QApplication::processEvents();
    for (int id : borradas)
        esperado.erase(id);
    EXPECT_EQ(TodasLasLineas(), esperado);
    enPaso("deleted from the pop-up menu");

    // Ctrl+Del on the grid.
    const std::vector<int> conTecla = ids({3});
    ASSERT_NO_FATAL_FAILURE(elige({3}));
    QTest::keyClick(r, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    for (int id : conTecla)
        esperado.erase(id);
    EXPECT_EQ(TodasLasLineas(), esperado);
    enPaso("Ctrl+Del");

    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QApplication::processEvents();
    w->Boton(BotonBarra::SpeedButton3).click(); // the tool bar's save
    caja->Limpia();
    Abre();
    EXPECT_EQ(SinIds(TodasLasLineas()), SinIds(esperado)) << "the file reopened";
    Marco()->MuestraPagina(PaginaMarco::Asig);
    QApplication::processEvents();
    enPaso("reopened");
}
