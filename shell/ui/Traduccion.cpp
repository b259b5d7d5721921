#include "shell/ui/Traduccion.h"

#include "model/Idioma.h"
#include "platform/Ini.h"
#include "platform/qt/TextoQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace {

constexpr const char* PropiedadFormulario = "tvFormulario";

GanchoRetraduccion& Gancho()
{
    static GanchoRetraduccion g;
    return g;
}

bool EmpiezaComoFormulario(const QString& n, const QString& prefijo)
{
    return n.size() > prefijo.size() && n.startsWith(prefijo) && n.at(prefijo.size()).isUpper();
}

bool EsControl(const QObject* o)
{
    return qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractButton*>(o) ||
           qobject_cast<const QGroupBox*>(o) || qobject_cast<const QMenu*>(o);
}

// Every object of the window that belongs to it, not to a window nested in it.
void Recoge(QObject* padre, std::vector<QObject*>& salida)
{
    for (QObject* o : padre->children()) {
        if (auto* w = qobject_cast<QWidget*>(o); w && EsFormulario(w)) continue;
        salida.push_back(o);
        Recoge(o, salida);
    }
}

// The tab widget whose page `w` is, or null.
QTabWidget* PestanaDe(QWidget* w)
{
    auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!pila) return nullptr;
    return qobject_cast<QTabWidget*>(pila->parentWidget());
}

} // namespace

void MarcaFormulario(QWidget* w)
{
    if (w) w->setProperty(PropiedadFormulario, true);
}

bool EsFormulario(const QWidget* w)
{
    if (!w) return false;
    if (w->property(PropiedadFormulario).toBool()) return true;
    if (qobject_cast<const QDialog*>(w) || qobject_cast<const QMainWindow*>(w)) return true;
    if (EsControl(w)) return false;
    const QString n = w->objectName();
    return EmpiezaComoFormulario(n, "Form") || EmpiezaComoFormulario(n, "Marco");
}

void TraduceFormulario(QWidget* formulario)
{
    if (!formulario) return;
    const std::string nombre = plat::DeQString(formulario->objectName());
    if (nombre.empty()) return;
    const std::string seccion = SeccionFormulario(nombre);
    // A file of its own for this call, so edits made meanwhile are seen.
    const plat::ArchivoIni ini(RutaArchivoIdioma(NombreIdioma));
    auto traduce = [&](const QString& clave, const QString& actual) {
        return plat::AQString(ini.LeeCadena(seccion, plat::DeQString(clave), plat::DeQString(actual)));
    };

    formulario->setWindowTitle(traduce(formulario->objectName(), formulario->windowTitle()));

    std::vector<QObject*> objetos;
    Recoge(formulario, objetos);
    for (auto it = objetos.rbegin(); it != objetos.rend(); ++it) {
        QObject* o = *it;
        const QString clave = o->objectName();
        if (clave.isEmpty()) continue;
        if (auto* l = qobject_cast<QLabel*>(o)) {
            l->setText(traduce(clave, l->text()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            // Tool-bar buttons show pictures, not captions.
            if (!qobject_cast<QToolButton*>(b)) b->setText(traduce(clave, b->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
            g->setTitle(traduce(clave, g->title()));
        } else if (auto* m = qobject_cast<QMenu*>(o)) {
            m->setTitle(traduce(clave, m->title()));
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            if (!a->isSeparator()) a->setText(traduce(clave, a->text()));
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            if (QTabWidget* t = PestanaDe(w)) {
                const int i = t->indexOf(w);
                if (i >= 0) t->setTabText(i, traduce(clave, t->tabText(i)));
            }
        }
    }
}

GanchoRetraduccion InstalaGanchoRetraduccion(GanchoRetraduccion g)
{
    GanchoRetraduccion anterior = std::move(Gancho());
    Gancho() = std::move(g);
    return anterior;
}

namespace {

void TraduceAnidados(QWidget* w)
{
    for (QObject* o : w->children()) {
        auto* h = qobject_cast<QWidget*>(o);
        if (!h) continue;
        if (EsFormulario(h) && !h->isWindow()) TraduceFormulario(h);
        TraduceAnidados(h);
    }
}

} // namespace

void RetraduceVentanas()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(w) || w->objectName().isEmpty()) continue;
        TraduceFormulario(w);
        TraduceAnidados(w);
    }
    if (Gancho()) Gancho()();
}
