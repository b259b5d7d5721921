// The side panels the frame docks into the main window's information panel:
// one at a time, each created once and afterwards only hidden (the main
// window owns and frees them): preferences on the entity, subject-line and
// cross-table pages, colours on the subject-name page, the connection
// matrix on the connection page.
#include "dataentry/ui/PanelesMarco.h"

#include "dataentry/DistriConex.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/FormPref.h"
#include "dataentry/ui/LadoMarco.h"
#include "dataentry/ui/PanelColor.h"
#include "dataentry/ui/PanelConex.h"
#include "dataentry/ui/ServiciosMarcoDatos.h"
#include "dataentry/ui/TablaCruzada.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Preferencias.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QLabel>
#include <QLayout>

#include <cstdlib>

using namespace entrada;
using namespace modelo;

namespace {

QPointer<QWidget>* Puntero(PanelAcoplado panel)
{
    const auto& s = ServiciosDelMarco();
    return s.PanelLateral ? s.PanelLateral(panel) : nullptr;
}

TFormPref* PanelPref()
{
    QPointer<QWidget>* p = Puntero(PanelAcoplado::Pref);
    return p ? qobject_cast<TFormPref*>(p->data()) : nullptr;
}

} // namespace

PanelesMarco::PanelesMarco(TDataMod& modulo, LadoPanelesMarco& marco) : m_(modulo), marco_(marco) {}

PaginaMarco PanelesMarco::PaginaActiva() const
{
    return marco_.PaginaActiva();
}

void PanelesMarco::ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos)
{
    marco_.ActivaComandos(comandos, activos);
}

QWidget* PanelesMarco::AcoplaPanel(PanelAcoplado panel, const std::function<QWidget*(QWidget*)>& crea)
{
    const auto& s = ServiciosDelMarco();
    QWidget* info = s.PanelInfo ? s.PanelInfo() : nullptr;
    QPointer<QWidget>* p = Puntero(panel);
    if (!info || !p) return nullptr;
    for (PanelAcoplado otro : TodosLosPanelesAcoplados)
        if (otro != panel) OcultaPanel(otro);
    if (!*p) {
        *p = crea(info);
        if (!*p) return nullptr;
        (*p)->setWindowFlags(Qt::Widget);
        if (info->layout()) info->layout()->addWidget(*p);
        if (s.Traduce) s.Traduce(*p);
    }
    (*p)->show();
    return *p;
}

void PanelesMarco::OcultaPanel(PanelAcoplado panel)
{
    QPointer<QWidget>* p = Puntero(panel);
    if (p && *p) (*p)->hide();
}

void PanelesMarco::MuestraPanelPref()
{
    switch (PaginaActiva()) {
    case PaginaMarco::Profes:
    case PaginaMarco::Grupos:
    case PaginaMarco::Aulas:
    case PaginaMarco::Asig:
    case PaginaMarco::PrGrAs:
        if (AcoplaPanel(PanelAcoplado::Pref, [this](QWidget* info) { return new TFormPref(m_, info); }))
            ActualizaPanelPref();
        break;
    default:
        for (PanelAcoplado p : {PanelAcoplado::DistriConex, PanelAcoplado::ColorNomAsg,
                                PanelAcoplado::InfoSesion, PanelAcoplado::Pref})
            OcultaPanel(p);
        break;
    }
}

void PanelesMarco::TerminaEdicionPaneles()
{
    if (TFormPref* panel = PanelPref()) panel->TerminaEdicion();
}

void PanelesMarco::ActualizaPanelPref()
{
    if (m_.SinEventos || m_.Comprobando) return;
    TFormPref* panel = PanelPref();
    if (!panel || panel->isHidden()) return;
    CargaPanelPref();
    panel->MuestraPreferencias();
}

void PanelesMarco::CargaPanelPref()
{
    TFormPref* panel = PanelPref();
    if (!panel) return;
    EstadoPref& e = panel->Estado();
    e.Limpia();
    panel->FijaTablaMaestra(nullptr);
    auto cargaFila = [&](plat::Tabla& t) {
        e.Abrev = t("ABREV").ComoTexto();
        e.TextoPref = t("PREF").ComoTexto();
        CuadroDeCampos(t("CUAD1").ComoTexto(), t("CUAD2").ComoTexto(), e.CuadroGuardado);
        panel->FijaTablaMaestra(&t);
    };
    auto cargaLinea = [&](int id, const std::string& texto) {
        if (!LineaReal(id) || Escuela().LineasAsig[id].ID != id) return;
        e.Tipo = 's';
        e.Linea = &Escuela().LineasAsig[id];
        e.Abrev = Escuela().LineasAsig[id].ASIG;
        e.TextoPref = texto;
    };
    const PaginaMarco pagina = PaginaActiva();
    if (pagina == PaginaMarco::PrGrAs) {
        // The line of the cross table's current cell; an empty cell shows nothing.
        TablaCruzada* pga = marco_.CuadroPGA();
        if (!pga) return;
        const int l = pga->Cuadro().LeeCelda(pga->FilaPGA(), pga->ColumnaPGA());
        if (l != VACIO) cargaLinea(l, DecodificaMacros(Escuela().LineasAsig[l].PREF));
        return;
    }
    plat::Tabla* t = marco_.TablaActual();
    const plat::RejillaTabla* rejilla = marco_.RejillaActual();
    if (pagina == PaginaMarco::Asig) {
        if (t != &m_.TablaAsig || !t->Activa() || t->NumRegistros() == 0) return;
        const std::string grup = (*t)("GRUP").ComoTexto(), prof = (*t)("PROF").ComoTexto(),
                          aula = (*t)("AULA").ComoTexto();
        int columna = 0;
        if (rejilla && rejilla->Modelo()) {
            const plat::ColumnaRejilla* c = rejilla->Modelo()->Columna(rejilla->currentIndex().column());
            if (c) columna = c->campo == "GRUP" ? 3 : c->campo == "PROF" ? 4 : c->campo == "AULA" ? 5 : 0;
        }
        const char fuente = FuentePrefLinea(columna, grup, prof, aula);
        if (fuente == 's') {
            // The row's own line, by its ID: two lines with the same texts are two records.
            cargaLinea((*t)("ID").ComoEntero(), (*t)("PREF").ComoTexto());
            return;
        }
        plat::Tabla& lista = fuente == 'g'   ? m_.TablaGrupList
                             : fuente == 'p' ? m_.TablaProfList
                                             : m_.TablaAulaList;
        const std::string& clave = fuente == 'g' ? grup : fuente == 'p' ? prof : aula;
        e.Tipo = fuente;
        if (!lista.Activa() || !lista.Localiza(plat::Filtro("ABREV", clave))) {
            e.Tipo = 0;
            return;
        }
        cargaFila(lista);
        return;
    }
    if (pagina != PaginaMarco::Profes && pagina != PaginaMarco::Grupos && pagina != PaginaMarco::Aulas)
        return;
    e.Tipo = pagina == PaginaMarco::Profes ? 'p' : pagina == PaginaMarco::Grupos ? 'g' : 'a';
    // The page's own table: the focus coming back from a solution window asks
    // for the panel before the page's show handler has made it the master.
    plat::Tabla& maestra = pagina == PaginaMarco::Profes   ? m_.TablaProf
                           : pagina == PaginaMarco::Grupos ? m_.TablaGrup
                                                           : m_.TablaAula;
    if (maestra.Activa() && maestra.NumRegistros() > 0) cargaFila(maestra);
}

void PanelesMarco::OcultaPaneles()
{
    for (PanelAcoplado p : TodosLosPanelesAcoplados)
        OcultaPanel(p);
}

namespace {

// The side panel of a page (made over its table, at least `ancho` wide) docked
// and shown on that page; hidden on the others, where this gives null.
template <class Panel>
Panel* PanelDePagina(PanelesMarco& paneles, PaginaMarco pagina, PanelAcoplado lateral, plat::Tabla& tabla,
                     int ancho)
{
    if (paneles.PaginaActiva() != pagina) {
        paneles.OcultaPanel(lateral);
        return nullptr;
    }
    return qobject_cast<Panel*>(paneles.AcoplaPanel(lateral, [&tabla, ancho](QWidget* info) {
        auto* p = new Panel(tabla, info);
        p->setMinimumWidth(ancho);
        return p;
    }));
}

} // namespace

TFormColorNomAsg* PanelesMarco::PanelColor() const
{
    QPointer<QWidget>* p = Puntero(PanelAcoplado::ColorNomAsg);
    return p ? qobject_cast<TFormColorNomAsg*>(p->data()) : nullptr;
}

TFormDistriConex* PanelesMarco::PanelConex() const
{
    QPointer<QWidget>* p = Puntero(PanelAcoplado::DistriConex);
    return p ? qobject_cast<TFormDistriConex*>(p->data()) : nullptr;
}

void PanelesMarco::SueltaPaneles()
{
    // The panels outlive the frame that made them: they call no frame that is gone.
    if (TFormColorNomAsg* c = PanelColor()) c->TrasColor(nullptr);
    if (TFormDistriConex* d = PanelConex()) {
        d->TrasRedistribuir(nullptr);
        d->TrasColor(nullptr);
    }
}

void PanelesMarco::MuestraPanelColor()
{
    auto* panel = PanelDePagina<TFormColorNomAsg>(*this, PaginaMarco::NomAsg, PanelAcoplado::ColorNomAsg,
                                                  m_.TablaNomAsg, 180);
    if (!panel) return;
    // The subject name's record follows its row, and the grids that paint
    // subjects in their colours show the new ones.
    panel->TrasColor([this] {
        plat::Tabla& t = m_.TablaNomAsg;
        LeeRegistroNomAsig(m_, t("ID").ComoEntero());
        marco_.RepintaRejillas();
    });
    panel->MuestraRegistro();
}

void PanelesMarco::MuestraPanelConex()
{
    auto* panel = PanelDePagina<TFormDistriConex>(*this, PaginaMarco::Conex, PanelAcoplado::DistriConex,
                                                  m_.TablaConex, 260);
    if (!panel) return;
    // After a new first arrangement the solution windows show it.
    panel->TrasRedistribuir([this] {
        ActivaComandos({ComandoDatos::Filtro}, false);
        marco_.MuestraLineasDeConex();
        if (ServiciosDelMarco().ActualizaResumen) ServiciosDelMarco().ActualizaResumen();
    });
    panel->TrasColor([this] {
        if (plat::RejillaTabla* r = marco_.RejillaHecha("DBGridConex")) r->viewport()->update();
    });
    QLabel* lflex = marco_.EtiquetaFlexible();
    if (lflex) lflex->clear();
    plat::Tabla& t = m_.TablaConex;
    const std::string abrev = t.Activa() && t.NumRegistros() > 0 ? t("ABREV").ComoTexto() : std::string();
    if (abrev.find_first_not_of(' ') == std::string::npos) {
        // A row without a number shows no connection.
        panel->MuestraConexion(VACIO);
        return;
    }
    const int n = std::atoi(abrev.c_str());
    const bool flexible =
        Escuela().Conexiones && n >= 1 && n < MaxConexiones && Escuela().Conexiones[n].Reparto != 0;
    panel->MuestraBotones(flexible);
    if (flexible && lflex) lflex->setText(plat::AQString(TraduceTexto("SFlexible", "Flexible")));
    panel->MuestraColores();
    panel->MuestraConexion(n);
}
