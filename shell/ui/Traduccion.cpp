#include "shell/ui/Traduccion.h"

#include "model/Idioma.h"
#include "platform/Ini.h"
#include "platform/Reemplazable.h"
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

#include <algorithm>
#include <vector>

using namespace modelo;

namespace {

constinit plat::Reemplazable<GanchoRetraduccion> Gancho;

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

bool EsFormulario(const QWidget* w)
{
    if (!w) return false;
    if (qobject_cast<const QDialog*>(w) || qobject_cast<const QMainWindow*>(w)) return true;
    if (EsControl(w)) return false;
    const QString n = w->objectName();
    return EmpiezaComoFormulario(n, "Form") || EmpiezaComoFormulario(n, "Marco");
}

namespace {

// Every caption of a window that the language file can replace, under its key
// (the component's name): `texto` gets the key and the caption shown and
// gives the caption to show.
using Traductor = std::function<QString(const QString& clave, const QString& actual)>;

// Labels that show data are filled by their windows: marked ones, and those
// whose names say so (lab..., Ovc..., the status bar's panels).
bool EsDato(const QObject* o)
{
    if (o->property(plat::PropiedadDato).toBool()) return true;
    if (!qobject_cast<const QLabel*>(o)) return false;
    const QString n = o->objectName();
    return n.startsWith(QLatin1String("lab")) || n.startsWith(QLatin1String("Ovc")) ||
           n.startsWith(QLatin1String("StatusPanel"));
}

void RecorreFormulario(QWidget* formulario, const Traductor& traduce)
{
    formulario->setWindowTitle(traduce(formulario->objectName(), formulario->windowTitle()));

    std::vector<QObject*> objetos;
    Recoge(formulario, objetos);
    for (auto it = objetos.rbegin(); it != objetos.rend(); ++it) {
        QObject* o = *it;
        const QString clave = o->objectName();
        if (clave.isEmpty() || EsDato(o)) continue;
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

} // namespace

void TraduceFormulario(QWidget* formulario)
{
    if (!formulario) return;
    const std::string nombre = plat::DeQString(formulario->objectName());
    if (nombre.empty()) return;
    const std::string seccion = SeccionFormulario(nombre);
    // A file of its own for this call, so edits made meanwhile are seen.
    const plat::ArchivoIni ini(RutaArchivoIdioma(IdiomaActual().NombreIdioma));
    RecorreFormulario(formulario, [&](const QString& clave, const QString& actual) {
        return plat::AQString(ini.LeeCadena(seccion, plat::DeQString(clave), plat::DeQString(actual)));
    });
}

std::vector<TextoFormulario> TextosFormulario(QWidget* formulario)
{
    std::vector<TextoFormulario> textos;
    if (!formulario || formulario->objectName().isEmpty()) return textos;
    const std::string seccion = SeccionFormulario(plat::DeQString(formulario->objectName()));
    RecorreFormulario(formulario, [&](const QString& clave, const QString& actual) {
        textos.push_back({seccion, plat::DeQString(clave), plat::DeQString(actual)});
        return actual;
    });
    // The walk goes from the innermost controls out: the window's caption
    // first, then the controls in the order they were made.
    std::reverse(textos.begin() + 1, textos.end());
    // A control without a caption has nothing to translate yet.
    std::erase_if(textos, [](const TextoFormulario& t) { return t.texto.empty(); });
    return textos;
}

std::vector<QWidget*> FormulariosAnidados(QWidget* w)
{
    std::vector<QWidget*> anidados;
    for (QObject* o : w->children()) {
        auto* h = qobject_cast<QWidget*>(o);
        if (!h) continue;
        if (EsFormulario(h) && !h->isWindow()) anidados.push_back(h);
        for (QWidget* x : FormulariosAnidados(h))
            anidados.push_back(x);
    }
    return anidados;
}

GanchoRetraduccion InstalaGanchoRetraduccion(GanchoRetraduccion g)
{
    return Gancho.Instala(std::move(g));
}

void RetraduceVentanas()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(w) || w->objectName().isEmpty()) continue;
        TraduceFormulario(w);
        for (QWidget* anidado : FormulariosAnidados(w))
            TraduceFormulario(anidado);
    }
    if (Gancho) Gancho();
}
