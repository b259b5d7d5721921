/*
 * Builds the two menu bars and the tool bar of the main window from tables of rows, each pairing a
 * name and a caption with a command closure. The widgets made are collected by name, then bound to
 * arrays indexed by enum, so later code can reach an item or a button without searching. A click
 * goes through Lanza to the row's closure, which decides at that moment whether the main window,
 * the data frame or the solution window acts. CreaMenus has to run before CreaBarra, because
 * CreaBarra ends by calling ActivaComando, which looks up menu items as well as buttons.
 */
#include "shell/ui/Menus.h"

#include "dataentry/InterfazMarcoDatos.h"
#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"
#include "shell/ui/LadoPrincipal.h"
#include "solution/InterfazMarcoSoluc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace solucion;
using namespace entrada;

namespace {

using Orden = std::function<void(LadoPrincipal&)>;
using O = OrdenPrincipal;

// One row of a menu table. Rows are read in order, so the row of a sub-menu must stand before the
// rows that name it as padre. The strings are plain pointers that the row does not own; the tables
// here fill them with literals.
struct DefItem
{
    const char* padre;  // objectName of the menu that holds it (null: the menu bar)
    const char* nombre; // objectName
    const char* titulo; // caption (UTF-8 here, shown as is)
    const char* atajo;  // key sequence, or null
    Orden orden;        // empty: a sub-menu, or a command that comes later (disabled)
    // When true the row makes a QMenu, and its atajo, orden and marcable are not looked at.
    bool submenu = false;
    // Gives the item a check mark. Qt flips the mark before it emits triggered, so the command
    // already finds the new state.
    bool marcable = false;
};

// Every item, button and box of the menus and the tool bar runs its command
// here: what the command throws is shown and the program goes on.
void Lanza(const Orden& orden, LadoPrincipal& w)
{
    // The lambda borrows orden and w by reference, so it relies on being run before Lanza returns.
    plat::EjecutaOrden([&] { orden(w); }, modelo::IdiomaActual().TituloAtencion);
}

// A command of the main window.
Orden M(OrdenPrincipal orden)
{
    // Only the enum value is captured. The window arrives as an argument at click time, so the
    // tables can be built without one.
    return [orden](LadoPrincipal& w) { w.Ejecuta(orden); };
}

// Commands whose windows come later keep an empty order: present, disabled.
const Orden Despues;

using OrdenSoluc = void (InterfazMarcoSoluc::*)();
using OrdenDatos = void (InterfazMarcoDatos::*)();

// A command of the current solution window.
Orden Marco(OrdenSoluc orden)
{
    // The solution window is looked up at each click, not when the table is built, so the same
    // closure serves whichever one is current. With none open the click does nothing.
    return [orden](LadoPrincipal& w) {
        if (w.SolucActualAbierta()) (w.PuertaSoluc().*orden)();
    };
}
// A session command of the current solution window: the one of its
// timetable views, or of its lists while a list page shows.
Orden MarcoSesion(OrdenSoluc vista, OrdenSoluc lista)
{
    // The choice between the two methods is made at click time from PaginaVista, so one button
    // follows the page that shows: the copy button runs MCopiarClick on a view and MCopiar1Click
    // on a list.
    return [vista, lista](LadoPrincipal& w) {
        if (!w.SolucActualAbierta()) return;
        InterfazMarcoSoluc& marco = w.PuertaSoluc();
        (marco.*(marco.PaginaVista() ? vista : lista))();
    };
}
// The edit commands: the solution window's command while it holds the focus
// (when it has one for the key), else the data frame's operation, only while
// the frame is the active window (its tool panel shown).
Orden Edicion(OrdenDatos datos, OrdenSoluc solucion = nullptr)
{
    // For example, Ctrl+X with the focus inside the solution window runs MQuitarClick; with the
    // focus elsewhere and the data frame in front it runs CortaLineas; otherwise it does nothing.
    return [datos, solucion](LadoPrincipal& w) {
        const QWidget* f = QApplication::focusWidget();
        const QWidget* soluc = w.VentanaSoluc();
        // The order of the tests matters: the solution window is dereferenced only once one is
        // known to be open and some widget has the focus, since focusWidget() can be null. The
        // window itself counts as well as its descendants.
        if (w.SolucActualAbierta() && f && (f == soluc || soluc->isAncestorOf(f))) {
            if (solucion) (w.PuertaSoluc().*solucion)();
            // Returns even when there is no solution command. Ctrl+Del pressed in the solution
            // window thus does nothing, rather than falling through and deleting lines of the data
            // frame the user is not working in.
            return;
        }
        if (w.DatosAlFrente()) (w.PuertaDatos().*datos)();
    };
}

// Rows of the MenuInicio bar. Their names differ from those in ItemsDatos, because CreaMenus
// collects the items of both bars in a single map and a repeated name would reach only the first
// item made.
std::vector<DefItem> ItemsInicio()
{
    // Items appear in the order of the rows. The two wizard rows run AsistenteEntrarDatosNuevos
    // and AsistenteFundir, not the commands behind the same captions in ItemsDatos.
    return {
        {nullptr, "MArchivo0", "&Archivo", nullptr, {}, true},
        {"MArchivo0", "MNuevosdatos0", "&Nuevos datos", nullptr, M(O::DatosNuevos)},
        {"MArchivo0", "MAbrirDatos0", "&Abrir datos...", nullptr, M(O::AbrirDatos)},
        {"MArchivo0", "MHistoria0", "Historia", nullptr, {}, true},
        {"MHistoria0", "MHist01", "1", nullptr, M(O::Historia1)},
        {"MHistoria0", "MHist02", "2", nullptr, M(O::Historia2)},
        {"MHistoria0", "MHist03", "3", nullptr, M(O::Historia3)},
        {"MHistoria0", "MHist04", "4", nullptr, M(O::Historia4)},
        {"MHistoria0", "MHist05", "5", nullptr, M(O::Historia5)},
        {"MArchivo0", "MAsistentes1", "Asistentes", nullptr, {}, true},
        {"MAsistentes1", "MAsistenteEntrarDatos1", "Entrada de datos", nullptr,
         M(O::AsistenteEntrarDatosNuevos)},
        {"MAsistentes1", "MAsistenteCombinarHorarios1", "Combinar horarios", nullptr, M(O::AsistenteFundir)},
        {"MArchivo0", "MImprimir0", "&Imprimir", nullptr, M(O::Imprimir)},
        {"MArchivo0", "MImportarDatos0", "Importar Datos", nullptr, M(O::ImportarDatos)},
        {"MArchivo0", "MSalir", "Sal&ir", nullptr, M(O::Salir)},
        {nullptr, "MUtilidades0", "&Utilidades", nullptr, {}, true},
        {"MUtilidades0", "MFuente0", "&Fuente", nullptr, M(O::Fuente)},
        {"MUtilidades0", "MCopiaSeguridad0", "Copia de &Seguridad", nullptr, M(O::CopiaSeguridad)},
        {"MUtilidades0", "MCambioIdioma0", "Cambio de &idioma", nullptr, M(O::CambioIdioma)},
        {"MUtilidades0", "MCambioTextosImpHorarios0", "Cambio de textos en impresión de &horarios", nullptr,
         M(O::CambioTextosImpresion)},
        {"MUtilidades0", "MConfigurarplantillas0", "&Configurar plantillas", nullptr,
         M(O::ConfigurarPlantillas)},
        {nullptr, "MAyuda0", "A&yuda", nullptr, {}, true},
        {"MAyuda0", "MContenidos0", "&Contenidos", nullptr, M(O::Contenidos)},
        {"MAyuda0", "MComoUsarAyuda0", "Como usar la ayuda", nullptr, M(O::ComoUsarAyuda)},
        {"MAyuda0", "MAcercaDe0", "&Acerca de...", nullptr, M(O::AcercaDe)},
    };
}

// Rows of the MenuDatos bar, the only ones with shortcuts. Five edit keys have a second meaning
// while the solution window holds the focus: Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+F and Ctrl+U. Ctrl+F,
// for instance, filters data lines but runs MFijarClick there. The other four edit keys act on the
// data frame alone.
std::vector<DefItem> ItemsDatos()
{
    // Ctrl+S belongs to Suprimir línea, so Salvar datos has no key; giving it the usual one would
    // make the shortcut ambiguous. MReorganizarAutomat and MSincro spell out submenu as false only
    // to reach marcable, the field after it.
    return {
        {nullptr, "MArchivo", "&Archivo", nullptr, {}, true},
        {"MArchivo", "MNuevosDatos", "&Nuevos datos", nullptr, M(O::DatosNuevos)},
        {"MArchivo", "MAbrirDatos", "&Abrir datos...", nullptr, M(O::AbrirDatos)},
        {"MArchivo", "MHistoria", "Historia", nullptr, {}, true},
        {"MHistoria", "MHist1", "1", nullptr, M(O::Historia1)},
        {"MHistoria", "MHist2", "2", nullptr, M(O::Historia2)},
        {"MHistoria", "MHist3", "3", nullptr, M(O::Historia3)},
        {"MHistoria", "MHist4", "4", nullptr, M(O::Historia4)},
        {"MHistoria", "MHist5", "5", nullptr, M(O::Historia5)},
        {"MArchivo", "MSalvarDatos", "&Salvar datos", nullptr, M(O::SalvarDatos)},
        {"MArchivo", "MSalvarDatosComo", "Salvar datos &como...", nullptr, M(O::SalvarDatosComo)},
        {"MArchivo", "MAsistentes2", "Asistentes", nullptr, {}, true},
        {"MAsistentes2", "MAsistenteEntrarDatos2", "Entrada de datos", nullptr, M(O::AsistenteEntrarDatos)},
        {"MAsistentes2", "MAsistenteCombinarHorarios2", "Combinar horarios", nullptr,
         M(O::AsistenteCombinarHorarios)},
        {"MArchivo", "MNuevaSol", "N&ueva Solución", nullptr, M(O::NuevaSolucion)},
        {"MArchivo", "MSalvarestadoactual", "Salvar &estado actual", nullptr, M(O::SalvarEstado)},
        {"MArchivo", "MRecuperarEstadosAnteriores", "Recuperar es&tados anteriores", nullptr,
         M(O::RecuperarEstados)},
        {"MArchivo", "MImprimir", "&Imprimir", nullptr, M(O::Imprimir)},
        {"MArchivo", "MImportarDatos", "Importar Datos", nullptr, M(O::ImportarDatos)},
        {"MArchivo", "MSalir1", "Sal&ir", nullptr, M(O::Salir)},
        {nullptr, "MEditar", "&Editar", nullptr, {}, true},
        {"MEditar", "MCortar", "Cor&tar", "Ctrl+X",
         Edicion(&InterfazMarcoDatos::CortaLineas, &InterfazMarcoSoluc::MQuitarClick)},
        {"MEditar", "MCopiar", "&Copiar", "Ctrl+C",
         Edicion(&InterfazMarcoDatos::CopiaLineas, &InterfazMarcoSoluc::MCopiarClick)},
        {"MEditar", "MPegar", "&Pegar", "Ctrl+V",
         Edicion(&InterfazMarcoDatos::PegaLineas, &InterfazMarcoSoluc::MPonerClick)},
        {"MEditar", "MBorrar", "&Borrar", "Ctrl+Del", Edicion(&InterfazMarcoDatos::BorraLineas)},
        {"MEditar", "MInsertar", "&Inserta línea", "Ins", Edicion(&InterfazMarcoDatos::InsertaLinea)},
        {"MEditar", "MSuprimirLinea", "&Suprimir línea", "Ctrl+S",
         Edicion(&InterfazMarcoDatos::SuprimeLinea)},
        {"MEditar", "MRecuperarLinea", "&Recuperar línea", "Ctrl+R",
         Edicion(&InterfazMarcoDatos::RecuperaLinea)},
        {"MEditar", "MFiltro", "&Filtro", "Ctrl+F",
         Edicion(&InterfazMarcoDatos::Filtra, &InterfazMarcoSoluc::MFijarClick)},
        {"MEditar", "MBuscar", "B&uscar", "Ctrl+U",
         Edicion(&InterfazMarcoDatos::Busca, &InterfazMarcoSoluc::MPermutarClick)},
        {nullptr, "MDatos", "&Datos", nullptr, {}, true},
        {"MDatos", "MParametrosGenerales", "&Parámetros generales", nullptr, M(O::ParametrosGenerales)},
        {"MDatos", "MMarcoDatos", "&Datos", nullptr, M(O::MarcoDatos)},
        {nullptr, "MGenerar", "&Generar", nullptr, {}, true},
        {"MGenerar", "MAsistenteGenerar", "Asistente", nullptr, M(O::AsistenteGenerar)},
        {"MGenerar", "MPoner", "&Poner", nullptr, {}, true},
        {"MPoner", "MPonerTodas", "&Todas las sesiones", nullptr, M(O::PonerTodas)},
        {"MPoner", "MPonerNoColocadas", "Sesiones &no colocadas", nullptr, M(O::PonerNoColocadas)},
        {"MPoner", "MPonerEditada", "Sesión &editada", nullptr, M(O::PonerEditada)},
        {"MPoner", "MPonerActual", "Sesión &actual (de lista de no colocadas)", nullptr,
         Marco(&InterfazMarcoSoluc::MPonerGenerarClick)},
        {"MGenerar", "MMover", "&Mover", nullptr, {}, true},
        {"MMover", "MMoverNoCondic", "Sesiones que no cumplen las &condiciones", nullptr,
         M(O::MoverNoCondic)},
        {"MMover", "MMoverMarcadas", "Sesiones &marcadas", nullptr, M(O::MoverMarcadas)},
        {"MMover", "MMoverEditada", "Sesión &editada", nullptr, M(O::MoverEditada)},
        {"MMover", "MMoverActual", "Sesión &actual", nullptr, Marco(&InterfazMarcoSoluc::MMoverGenerarClick)},
        {"MGenerar", "MReorganizarSistema", "&Reorganizar sistema", nullptr, M(O::ReorganizarSistema)},
        {"MGenerar", "MReorganizarAutomat", "&Reorganizar automáticamente", nullptr, M(O::ReorganizarAutomat),
         false, true},
        {nullptr, "MSoluciones", "&Soluciones", nullptr, {}, true},
        {"MSoluciones", "MMarcoSoluciones", "Nuevo marco de &Soluciones", nullptr, M(O::MarcoSoluciones)},
        {"MSoluciones", "MSincro", "Sincronizar Datos y Soluciones", nullptr, M(O::Sincro), false, true},
        {"MSoluciones", "MExportar", "&Exportar", nullptr, M(O::Exportar)},
        {nullptr, "MUtilidades", "&Utilidades", nullptr, {}, true},
        {"MUtilidades", "MFuente", "&Fuente", nullptr, M(O::Fuente)},
        {"MUtilidades", "MCopiaSeguridad", "&Copia de Seguridad", nullptr, M(O::CopiaSeguridad)},
        {"MUtilidades", "MCambioIdioma", "Cambio de &idioma", nullptr, M(O::CambioIdioma)},
        {"MUtilidades", "MCambioTextosImpHorarios", "Cambio de textos en impresión de &horarios", nullptr,
         M(O::CambioTextosImpresion)},
        {"MUtilidades", "MConfigurarPlantillas", "Configurar &plantillas", nullptr,
         M(O::ConfigurarPlantillas)},
        {nullptr, "MAyuda", "A&yuda", nullptr, {}, true},
        {"MAyuda", "MContenidos", "&Contenidos", nullptr, M(O::Contenidos)},
        {"MAyuda", "MComoUsar", "&Como usar la ayuda", nullptr, M(O::ComoUsarAyuda)},
        {"MAyuda", "MAcercaDe", "&Acerca de...", nullptr, M(O::AcercaDe)},
    };
}

// `hechos` gets each item made under its component name (the first made
// keeps a name two menus share).
QMenuBar* ConstruyeMenu(LadoPrincipal& w, QObject* contexto, const char* nombre,
                        const std::vector<DefItem>& items, QWidget* padre,
                        std::map<std::string, QAction*>& hechos)
{
    auto* barra = new QMenuBar(padre);
    barra->setObjectName(QString::fromLatin1(nombre));
    // A native menu bar, as on macOS, would be taken out of the window, and the stack that swaps
    // the two bars would have nothing to show.
    barra->setNativeMenuBar(false);
    // Sub-menus made so far in this bar, by row name. It is local, so a row cannot hang from a
    // menu of the other bar.
    std::map<std::string, QMenu*> menus;
    for (const DefItem& d : items) {
        // A null padre hangs the item from the bar itself. at() throws std::out_of_range when the
        // parent's row is missing or comes later, so a misordered table fails while the menus are
        // built.
        QWidget* contenedor =
            d.padre ? static_cast<QWidget*>(menus.at(d.padre)) : static_cast<QWidget*>(barra);
        QAction* a = nullptr;
        if (d.submenu) {
            auto* m = new QMenu(QString::fromUtf8(d.titulo), contenedor);
            // The suffix keeps the menu's object name apart from that of its action: row MArchivo
            // gives a menu called MArchivoMenu and an action called MArchivo.
            m->setObjectName(QString::fromLatin1(d.nombre) + QStringLiteral("Menu"));
            menus[d.nombre] = m;
            // A sub-menu is represented by its own menuAction, so it can be bound and enabled
            // through Item like any plain command.
            a = m->menuAction();
            contenedor->addAction(a);
        } else {
            // The container is the action's parent and deletes it; nobody else needs to.
            a = new QAction(QString::fromUtf8(d.titulo), contenedor);
            contenedor->addAction(a);
            if (d.atajo) a->setShortcut(QKeySequence(QString::fromLatin1(d.atajo)));
            a->setCheckable(d.marcable);
            if (d.orden) {
                // The command is copied because the table is a temporary that is gone once the bar
                // is built, while the connection lives on. The window side is held by reference
                // and must outlive the connection.
                Orden orden = d.orden;
                QObject::connect(a, &QAction::triggered, contexto, [&w, orden] { Lanza(orden, w); });
            } else {
                // No command means nothing is connected, so the item is greyed to show that
                // choosing it would have no effect.
                a->setEnabled(false);
            }
        }
        a->setObjectName(QString::fromLatin1(d.nombre));
        hechos.emplace(d.nombre, a);
    }
    return barra;
}

// One row of the tool bar table. panel must be one of the four names CreaBarra makes, or its
// lookup throws. pista is UTF-8 and serves as both tool tip and status tip.
struct DefBoton
{
    const char* panel;
    const char* nombre;
    const char* pista;
    // Ignored for SpeedButtonCopiaClip, whose picture IconoBoton makes itself.
    QStyle::StandardPixmap icono;
    Orden orden; // empty: comes later (disabled)
};

// The style has no picture of a copy: two sheets, the second over the first,
// unless the desktop's icon theme has one.
QIcon IconoCopia()
{
    // A new pixmap has undefined contents, so it is cleared to transparent before anything is
    // drawn on it.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    // The white brush lets the second sheet hide the part of the first that it overlaps. With a
    // one-pixel pen a rectangle of 8 by 10 covers 9 by 11 pixels, so the second sheet spans x 6 to
    // 14 and y 5 to 15 and just fits in the 16 by 16 picture.
    for (const QPoint esquina : {QPoint(1, 1), QPoint(6, 5)}) {
        g.setBrush(Qt::white);
        g.drawRect(esquina.x(), esquina.y(), 8, 10);
        // Three lines of writing on each sheet, at y 3, 5 and 7 from its corner: on the first
        // sheet they fall at y 4, 6 and 8, from x 3 to 7.
        for (int y = 3; y <= 7; y += 2)
            g.drawLine(esquina.x() + 2, esquina.y() + y, esquina.x() + 6, esquina.y() + y);
    }
    // Painting has to be finished before the pixmap is handed to the icon.
    g.end();
    return QIcon::fromTheme(QStringLiteral("edit-copy"), QIcon(p));
}

// A button's picture: the style's, or its own for the clipboard copy.
QIcon IconoBoton(const QStyle& estilo, const char* nombre, QStyle::StandardPixmap icono)
{
    // Compares the characters, since two equal literals need not share one address.
    if (std::strcmp(nombre, "SpeedButtonCopiaClip") == 0) return IconoCopia();
    return estilo.standardIcon(icono);
}

// Rows of the tool bar, left to right within each panel. The PanelSBDatos buttons give Edicion no
// solution command, unlike the matching menu items, so pressing one while the solution window
// holds the focus does nothing.
std::vector<DefBoton> Botones()
{
    using S = QStyle;
    // SBLayout3 has to stay the last row of PanelSBGuardar if the check box and font boxes are to
    // follow the buttons, because CreaBarra adds them right after it.
    return {
        {"PanelSBAbrir", "SpeedButton4", "Datos nuevos", S::SP_FileIcon, M(O::DatosNuevos)},
        {"PanelSBAbrir", "SpeedButton8", "Abrir datos", S::SP_DialogOpenButton, M(O::AbrirDatos)},
        {"PanelSBGuardar", "SpeedButton3", "Salvar datos", S::SP_DialogSaveButton, M(O::SalvarDatos)},
        {"PanelSBGuardar", "SpeedButton5", "Solución nueva", S::SP_FileDialogNewFolder, M(O::NuevaSolucion)},
        {"PanelSBGuardar", "SpeedButton9", "Imprimir", S::SP_FileDialogDetailedView, M(O::Imprimir)},
        {"PanelSBGuardar", "SBLayout1", "Ver Datos y Solución", S::SP_TitleBarNormalButton,
         M(O::VerDatosYSolucion)},
        {"PanelSBGuardar", "SBLayout2", "Ver solo Datos", S::SP_ArrowUp, M(O::VerSoloDatos)},
        {"PanelSBGuardar", "SBLayout3", "Ver solo Solución", S::SP_ArrowDown, M(O::VerSoloSolucion)},
        {"PanelSBDatos", "SpeedButtonCorta", "Cortar", S::SP_DialogDiscardButton,
         Edicion(&InterfazMarcoDatos::CortaLineas)},
        {"PanelSBDatos", "SpeedButtonCopia", "Copiar", S::SP_FileLinkIcon,
         Edicion(&InterfazMarcoDatos::CopiaLineas)},
        {"PanelSBDatos", "SpeedButtonPega", "Pegar", S::SP_DialogApplyButton,
         Edicion(&InterfazMarcoDatos::PegaLineas)},
        {"PanelSBDatos", "SpeedButtonBusca", "Buscar", S::SP_FileDialogContentsView,
         Edicion(&InterfazMarcoDatos::Busca)},
        {"PanelSBDatos", "SpeedButtonFiltro", "Filtrar", S::SP_FileDialogListView,
         Edicion(&InterfazMarcoDatos::Filtra)},
        {"PanelSBSoluc", "SpeedButtonCopiar", "Copiar sesión", S::SP_FileLinkIcon,
         MarcoSesion(&InterfazMarcoSoluc::MCopiarClick, &InterfazMarcoSoluc::MCopiar1Click)},
        {"PanelSBSoluc", "SpeedButtonQuitar", "Quitar sesión (cortar)", S::SP_DialogDiscardButton,
         Marco(&InterfazMarcoSoluc::MQuitarClick)},
        {"PanelSBSoluc", "SpeedButtonPoner", "Poner sesión(Pegar)", S::SP_DialogApplyButton,
         Marco(&InterfazMarcoSoluc::MPonerClick)},
        {"PanelSBSoluc", "SpeedButtonEditar", "Editar sesión", S::SP_FileDialogInfoView,
         MarcoSesion(&InterfazMarcoSoluc::MEditarClick, &InterfazMarcoSoluc::MEditar2Click)},
        {"PanelSBSoluc", "SpeedButtonFijar", "Fijar sesión", S::SP_DialogYesButton,
         Marco(&InterfazMarcoSoluc::MFijarClick)},
        {"PanelSBSoluc", "SpeedButtonfijartodo", "Fijar todo", S::SP_DialogYesToAllButton,
         Marco(&InterfazMarcoSoluc::MFijartodoClick)},
        {"PanelSBSoluc", "SpeedButtonFijarhorario", "Fijar horario completo", S::SP_DialogOkButton,
         Marco(&InterfazMarcoSoluc::MFijarhorarioClick)},
        {"PanelSBSoluc", "SpeedButtonMarcar", "Marcar sesión", S::SP_MessageBoxInformation,
         Marco(&InterfazMarcoSoluc::MMarcarClick)},
        {"PanelSBSoluc", "SpeedButtonMarcartodo", "Marcar todo", S::SP_MessageBoxQuestion,
         Marco(&InterfazMarcoSoluc::MMarcartodoClick)},
        {"PanelSBSoluc", "SpeedButtonPermutar", "Permutar", S::SP_BrowserReload,
         Marco(&InterfazMarcoSoluc::MPermutarClick)},
        {"PanelSBSoluc", "SpeedButtonIntercambiar", "Intercambiar", S::SP_ArrowRight,
         Marco(&InterfazMarcoSoluc::MIntercambiarClick)},
        {"PanelSBSoluc", "SpeedButtonConfCelda", "Configurar celda", S::SP_FileDialogDetailedView,
         M(O::ConfigurarCelda)},
        {"PanelSBSoluc", "SpeedButtonCopiaClip", "Copiar", S::SP_CustomBase, M(O::CopiaPortapapeles)},
    };
}

} // namespace

// Shows a key beside an item without the action taking that key. Qt menus draw the text after a
// tab in the shortcut column, so "&Copiar" with Ctrl+C becomes "&Copiar", a tab and "Ctrl+C".
void MuestraAtajoSinReclamar(QAction* accion, const QKeySequence& atajo)
{
    QString t = accion->text();
    // Any key text from an earlier call is cut first, so repeated calls replace it instead of
    // piling up.
    const int tab = t.indexOf(QLatin1Char('\t'));
    if (tab >= 0) t.truncate(tab);
    // With its real shortcut cleared the action no longer intercepts the key, which can then reach
    // the widget that has the focus.
    accion->setShortcut(QKeySequence());
    accion->setText(t + QLatin1Char('\t') + atajo.toString(QKeySequence::NativeText));
}

// Only stores what it is given. No widget is made here, so Item, Boton, ActivaComando and
// MuestraMenu are not usable yet.
MenusPrincipal::MenusPrincipal(QMainWindow& ventana, LadoPrincipal& lado, ControlesMenus& controles)
    : ventana_(ventana), lado_(lado), c_(controles)
{
}

// Makes and installs both bars, binds the items by name, then sets the starting state of some of
// them. The last part goes through Item, so it has to follow the binding loop. Throws
// std::logic_error when the tables lack a name that ItemMenu expects.
void MenusPrincipal::CreaMenus()
{
    // Both main menus live in one stack: only the visible bar's shortcuts are
    // live, so swapping them never leaves two actions on one key.
    c_.ContenedorMenus = new QStackedWidget(&ventana_);
    c_.ContenedorMenus->setObjectName(QStringLiteral("ContenedorMenus"));
    // Shared by both bars, since ItemMenu mixes items from the two, such as MImprimir0 and
    // MImprimir.
    std::map<std::string, QAction*> hechos;
    c_.MenuInicio = ConstruyeMenu(lado_, &ventana_, "MenuInicio", ItemsInicio(), c_.ContenedorMenus, hechos);
    c_.MenuDatos = ConstruyeMenu(lado_, &ventana_, "MenuDatos", ItemsDatos(), c_.ContenedorMenus, hechos);
    c_.ContenedorMenus->addWidget(c_.MenuInicio);
    c_.ContenedorMenus->addWidget(c_.MenuDatos);
    c_.ContenedorMenus->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The main window takes ownership of the stack, and with it of both bars.
    ventana_.setMenuWidget(c_.ContenedorMenus);
    // Can run before the items are bound, as it touches only the bars and their stack.
    MuestraMenu(c_.MenuInicio);
    // Bound by their names once the menus are made.
    for (int i = 0; i < static_cast<int>(ItemMenu::Cuantos); ++i) {
        // Cuantos is the number of items, so the enum values must run from 0 without gaps and each
        // one needs a name here that matches a row of the tables.
        const char* nombre = NombreItem(static_cast<ItemMenu>(i));
        const auto it = hechos.find(nombre);
        // Stops at start-up with the missing name, instead of leaving an empty slot that Item
        // would dereference much later.
        if (it == hechos.end()) throw std::logic_error(std::string("the main window's menus lack ") + nombre);
        items_[i] = it->second;
    }
    for (ItemMenu i : {ItemMenu::MImprimir0, ItemMenu::MImprimir})
        Item(i).setStatusTip(QStringLiteral("Imprime contenido de ventana actual."));
    // Solutions become available with the first solution window.
    Item(ItemMenu::MSoluciones).setEnabled(false);
    // This item has an enabled state of its own, separate from that of the menu holding it, so it
    // is set here as well and has to be turned on separately.
    Item(ItemMenu::MMarcoSoluciones).setEnabled(false);
    // Export waits for the first solution window too (AbrirMarcoSoluc).
    Item(ItemMenu::MExportar).setProperty("Cableado", true);
    Item(ItemMenu::MExportar).setEnabled(false);
    Item(ItemMenu::MExportar).setStatusTip(QStringLiteral("Exporta datos y soluciones a archivos dbase"));
}

// Valid only after CreaMenus has bound the array. There is no check, and Cuantos is not a valid
// argument.
QAction& MenusPrincipal::Item(ItemMenu item) const
{
    return *items_[static_cast<int>(item)];
}

// Valid only after CreaBarra has bound the array; the index is not checked here either.
QToolButton& MenusPrincipal::Boton(BotonBarra boton) const
{
    return *botones_[static_cast<int>(boton)];
}

// Enables or disables the controls of one data command. controles narrows the effect: Items leaves
// the button alone, Boton leaves the menu item alone, and another value reaches both. It changes
// only their state, not what they run.
void MenusPrincipal::ActivaComando(ComandoDatos comando, ControlComando controles, bool activo)
{
    // Null stands for a control the command does not have, and the end of the method skips it.
    QAction* item = nullptr;
    QToolButton* boton = nullptr;
    switch (comando) {
    case ComandoDatos::Cortar:
        // Both controls are looked up whatever controles says, so both arrays must be filled even
        // when only the button is to change.
        item = &Item(ItemMenu::MCortar), boton = &Boton(BotonBarra::SpeedButtonCorta);
        break;
    case ComandoDatos::Copiar:
        item = &Item(ItemMenu::MCopiar), boton = &Boton(BotonBarra::SpeedButtonCopia);
        break;
    case ComandoDatos::Pegar:
        item = &Item(ItemMenu::MPegar), boton = &Boton(BotonBarra::SpeedButtonPega);
        break;
    // Borrar, SuprimirLinea and RecuperarLinea have no button on the tool bar, so a call for them
    // with Boton changes nothing.
    case ComandoDatos::Borrar:
        item = &Item(ItemMenu::MBorrar);
        break;
    case ComandoDatos::SuprimirLinea:
        item = &Item(ItemMenu::MSuprimirLinea);
        break;
    case ComandoDatos::RecuperarLinea:
        item = &Item(ItemMenu::MRecuperarLinea);
        break;
    case ComandoDatos::Buscar:
        item = &Item(ItemMenu::MBuscar), boton = &Boton(BotonBarra::SpeedButtonBusca);
        break;
    case ComandoDatos::Filtro:
        item = &Item(ItemMenu::MFiltro), boton = &Boton(BotonBarra::SpeedButtonFiltro);
        break;
    // Affects only the print item of MenuDatos; MImprimir0 in the other bar keeps its state.
    case ComandoDatos::Imprimir:
        item = &Item(ItemMenu::MImprimir), boton = &Boton(BotonBarra::SpeedButton9);
        break;
    // The reverse case: a tool bar button with no menu item, so a call with Items changes nothing.
    case ComandoDatos::SoloSolucion:
        boton = &Boton(BotonBarra::SBLayout3);
        break;
    }
    if (item && controles != ControlComando::Boton) item->setEnabled(activo);
    if (boton && controles != ControlComando::Items) boton->setEnabled(activo);
}

// Swaps the visible bar. menu must be MenuInicio or MenuDatos: anything else would hide both, and
// null would be dereferenced for its height.
void MenusPrincipal::MuestraMenu(QMenuBar* menu)
{
    c_.MenuInicio->setVisible(menu == c_.MenuInicio);
    c_.MenuDatos->setVisible(menu == c_.MenuDatos);
    c_.ContenedorMenus->setCurrentWidget(menu);
    // A stack sizes itself for its largest page, so its height is fixed to that of the bar now
    // showing. It has to be set again at each swap, because the two bars may differ in height.
    c_.ContenedorMenus->setFixedHeight(menu->sizeHint().height());
}

// Makes the tool bar, its four panels and their buttons, then binds the buttons by name as
// CreaMenus does with the items. Call it after CreaMenus and once only, as each call would add
// another bar.
void MenusPrincipal::CreaBarra()
{
    c_.SpeedBarInicio = new QToolBar(&ventana_);
    c_.SpeedBarInicio->setObjectName(QStringLiteral("SpeedBarInicio"));
    c_.SpeedBarInicio->setMovable(false);
    c_.SpeedBarInicio->setFloatable(false);
    c_.SpeedBarInicio->setFixedHeight(28);
    // The main window's context menu offers this action to hide the bar; making it invisible
    // removes that entry.
    c_.SpeedBarInicio->toggleViewAction()->setVisible(false);
    ventana_.addToolBar(Qt::TopToolBarArea, c_.SpeedBarInicio);

    // One strip holds the four panels, so each panel shows and hides by itself.
    auto* tira = new QWidget(c_.SpeedBarInicio);
    tira->setObjectName(QStringLiteral("TiraPaneles"));
    auto* lt = new QHBoxLayout(tira);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(0);
    std::map<std::string, QWidget*> paneles;
    // These names are the keys that DefBoton::panel refers to. A new panel has to be added here
    // and also to the list below that places the panels in the strip.
    for (const char* n : {"PanelSBAbrir", "PanelSBGuardar", "PanelSBDatos", "PanelSBSoluc"}) {
        auto* p = new QWidget(tira);
        p->setObjectName(QString::fromLatin1(n));
        auto* l = new QHBoxLayout(p);
        // The 4 pixels on the right set each panel apart from the next, while buttons inside a
        // panel stand 1 pixel apart.
        l->setContentsMargins(0, 0, 4, 0);
        l->setSpacing(1);
        paneles[n] = p;
    }
    std::map<std::string, QToolButton*> hechos;
    for (const DefBoton& d : Botones()) {
        QWidget* panel = paneles.at(d.panel);
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(d.nombre));
        hechos.emplace(d.nombre, b);
        b->setIcon(IconoBoton(*ventana_.style(), d.nombre, d.icono));
        b->setToolTip(QString::fromUtf8(d.pista));
        b->setStatusTip(QString::fromUtf8(d.pista));
        b->setAutoRaise(true);
        if (d.orden) {
            // Copied for the same reason as in the menus: the table is gone after the loop, but
            // the button keeps its command.
            Orden orden = d.orden;
            QObject::connect(b, &QToolButton::clicked, &ventana_, [&l = lado_, orden] { Lanza(orden, l); });
        } else {
            b->setEnabled(false);
        }
        panel->layout()->addWidget(b);
        // The check box and the two font boxes are not rows of the table; they are hung here,
        // behind this button. If the row were renamed or dropped, CBSincro, OvcFontComboBox and
        // OvcComboSizeFontBox would not be created.
        if (std::string(d.nombre) == "SBLayout3") {
            c_.CBSincro = new QCheckBox(QStringLiteral("Sincro"), panel);
            c_.CBSincro->setObjectName(QStringLiteral("CBSincro"));
            // clicked comes only from the user, so code that sets the mark with setChecked does
            // not set off the command again.
            QObject::connect(c_.CBSincro, &QCheckBox::clicked, &ventana_,
                             [&l = lado_] { Lanza(M(O::CasillaSincro), l); });
            panel->layout()->addWidget(c_.CBSincro);
            c_.OvcFontComboBox = new QFontComboBox(panel);
            c_.OvcFontComboBox->setObjectName(QStringLiteral("OvcFontComboBox"));
            c_.OvcFontComboBox->setToolTip(QStringLiteral("Fuentes"));
            // Unlike clicked, this signal also fires when code changes the current font, so
            // setting the box from the program runs FuenteElegida too.
            QObject::connect(c_.OvcFontComboBox, &QFontComboBox::currentFontChanged, &ventana_,
                             [&l = lado_] { Lanza(M(O::FuenteElegida), l); });
            panel->layout()->addWidget(c_.OvcFontComboBox);
            c_.OvcComboSizeFontBox = new QComboBox(panel);
            c_.OvcComboSizeFontBox->setObjectName(QStringLiteral("OvcComboSizeFontBox"));
            c_.OvcComboSizeFontBox->setToolTip(QStringLiteral("Tamaño"));
            // The user may type a size that is not in the list, such as 13, so the command cannot
            // assume one of the values below, nor even a number.
            c_.OvcComboSizeFontBox->setEditable(true);
            for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
                c_.OvcComboSizeFontBox->addItem(QString::number(s));
            // textActivated reports a choice made by the user, not a change made by code, so
            // filling or setting the box does not run TamanoElegido.
            QObject::connect(c_.OvcComboSizeFontBox, &QComboBox::textActivated, &ventana_,
                             [&l = lado_] { Lanza(M(O::TamanoElegido), l); });
            panel->layout()->addWidget(c_.OvcComboSizeFontBox);
        }
    }
    c_.PanelSBAbrir = paneles["PanelSBAbrir"];
    c_.PanelSBGuardar = paneles["PanelSBGuardar"];
    c_.PanelSBDatos = paneles["PanelSBDatos"];
    c_.PanelSBSoluc = paneles["PanelSBSoluc"];
    // This list, not the order in which the panels were made, sets their order from left to right.
    for (QWidget* p : {c_.PanelSBAbrir, c_.PanelSBGuardar, c_.PanelSBDatos, c_.PanelSBSoluc})
        lt->addWidget(p);
    // Takes up the spare width, so the visible panels stay packed at the left when others are
    // hidden.
    lt->addStretch(1);
    c_.SpeedBarInicio->addWidget(tira);
    // Only PanelSBAbrir shows at the start, with its buttons for new data and for opening data.
    for (QWidget* p : {c_.PanelSBGuardar, c_.PanelSBDatos, c_.PanelSBSoluc})
        p->setVisible(false);
    for (int i = 0; i < static_cast<int>(BotonBarra::Cuantos); ++i) {
        const char* nombre = NombreBoton(static_cast<BotonBarra>(i));
        const auto it = hechos.find(nombre);
        // As with the menus, a button named in BotonBarra but absent from the table stops the
        // start-up here rather than failing at its first use.
        if (it == hechos.end())
            throw std::logic_error(std::string("the main window's tool bar lacks ") + nombre);
        botones_[i] = it->second;
    }
    // The data tool buttons wait for the data frame: its pages enable what
    // they allow. (The edit menu's keys also serve the solution window.)
    for (ComandoDatos c : {ComandoDatos::Cortar, ComandoDatos::Copiar, ComandoDatos::Pegar,
                           ComandoDatos::Buscar, ComandoDatos::Filtro})
        ActivaComando(c, ControlComando::Boton, false);
}
