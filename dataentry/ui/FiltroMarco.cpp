// The subject-line page's filters: the bar of five boxes (subject, group,
// teacher, room, connection) whose texts narrow TablaAsig, the filter dialog
// with a criterion per field, and the state of the bar, the dialog's
// indicator and the filter commands. The two filters exclude each other: the
// bar is hidden while the dialog holds criteria, the dialog's command is
// off while the bar filters; both give way to lines with errors.
#include "dataentry/ui/FiltroMarco.h"

#include "dataentry/BarraFiltro.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Modulo.h"
#include "dataentry/Renumera.h"
#include "dataentry/ui/ControlesDatos.h"
#include "dataentry/ui/FormFiltro.h"
#include "dataentry/ui/LadoMarco.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/ComparaTexto.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

using namespace entrada;
using namespace modelo;

namespace {
// The filter bar lists the names in the order of the tables' indexes.
using Nombres = std::set<std::string, plat::OrdenNombres>;
} // namespace

FiltroMarco::FiltroMarco(TDataMod& modulo, LadoFiltroMarco& marco) : m_(modulo), marco_(marco) {}

PaginaMarco FiltroMarco::PaginaActiva() const
{
    return marco_.PaginaActiva();
}

void FiltroMarco::ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos)
{
    marco_.ActivaComandos(comandos, activos);
}

void FiltroMarco::RecargaModelos(const plat::Tabla* t)
{
    marco_.RecargaModelos(t);
}

void FiltroMarco::CreaBarraFiltro(QWidget* pagina)
{
    barraFiltro_ = new QWidget(pagina);
    barraFiltro_->setObjectName(QStringLiteral("Draw3D8"));
    auto* h = new QHBoxLayout(barraFiltro_);
    h->setContentsMargins(0, 0, 0, 0);
    auto etiqueta = [this, h](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromLatin1(texto), barraFiltro_);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setStyleSheet(QStringLiteral("color: red;"));
        h->addWidget(l);
    };
    etiqueta("LFiltro", "Filtro-->");
    // On the bar the group box comes before the teacher's.
    const struct
    {
        CajaFiltro caja;
        const char* etiqueta;
        const char* texto;
        const char* nombre;
    } cajas[] = {{CajaFiltro::Asig, "LAsigFiltro", "Asig:", "CBAsigFiltro"},
                 {CajaFiltro::Grup, "LGrupFiltro", "Grupo:", "CBGrupFiltro"},
                 {CajaFiltro::Prof, "LProfFiltro", "Prof:", "CBProfFiltro"},
                 {CajaFiltro::Aula, "LAulaFiltro", "Aula:", "CBAulaFiltro"},
                 {CajaFiltro::Conex, "LConexFiltro", "Conex:", "CBConexFiltro"}};
    const int ancho =
        std::max(49, 6 * marco_.Ventana()->fontMetrics().horizontalAdvance(QLatin1Char('M')) + 12);
    for (const auto& c : cajas) {
        etiqueta(c.etiqueta, c.texto);
        auto* cb = new QComboBox(barraFiltro_);
        cb->setObjectName(QString::fromLatin1(c.nombre));
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setFixedWidth(ancho);
        cajasFiltro_[static_cast<size_t>(c.caja)] = cb;
        // A chosen item or a typed text confirmed with Enter or by leaving.
        connect(cb, &QComboBox::activated, this, [this] { CBFiltroChange(); });
        connect(cb->lineEdit(), &QLineEdit::editingFinished, this, [this, cb] {
            if (cb->property("aplicado").toString() != cb->currentText()) CBFiltroChange();
        });
        h->addWidget(cb);
    }
    h->addStretch(1);
    pagina->layout()->addWidget(barraFiltro_);
    // As the state of the filters has it: lines with errors or the dialog's
    // criteria hide it.
    barraFiltro_->setVisible(!ErroresEnAsig && filtroDialogo_.Vacio());
}

std::string FiltroMarco::TextoFiltro(CajaFiltro caja) const
{
    const QComboBox* cb = cajasFiltro_[static_cast<size_t>(caja)];
    return cb ? plat::DeQString(cb->currentText()) : std::string();
}

void FiltroMarco::RellenaBarraFiltro()
{
    auto llena = [](QComboBox* cb, const Nombres& textos) {
        if (!cb) return;
        // The typed text stays across the refill.
        const QString actual = cb->currentText();
        QSignalBlocker b(cb);
        cb->clear();
        cb->addItem(QString());
        for (const std::string& t : textos)
            cb->addItem(plat::AQString(t));
        cb->setEditText(actual);
    };
    auto abrevs = [](const TEntidad* e, int n) {
        Nombres r;
        for (int i = 0; e && i < n; ++i)
            if (e[i].Id != VACIO && e[i].ABREV[0]) r.insert(std::string(e[i].ABREV, strnlen(e[i].ABREV, 5)));
        return r;
    };
    Nombres asig, conex;
    for (int i = 0; Escuela().NomAsig && i < Escuela().NumNomAsig; ++i)
        if (Escuela().NomAsig[i].Id != VACIO && Escuela().NomAsig[i].ABREV[0])
            asig.insert(std::string(Escuela().NomAsig[i].ABREV, strnlen(Escuela().NomAsig[i].ABREV, 5)));
    for (int i = 0; Escuela().LineasAsig && i < Escuela().NumLineasAsig; ++i)
        for (int n : {static_cast<int>(Escuela().LineasAsig[i].NCON),
                      static_cast<int>(Escuela().LineasAsig[i].NCONFLEX)})
            if (Escuela().LineasAsig[i].ID != VACIO && n >= 1 && n <= 999) {
                char t[8];
                std::snprintf(t, sizeof t, "%03d", n);
                conex.insert(t);
            }
    llena(cajasFiltro_[static_cast<size_t>(CajaFiltro::Asig)], asig);
    llena(cajasFiltro_[static_cast<size_t>(CajaFiltro::Prof)], abrevs(Escuela().Profes, Escuela().NumProfes));
    llena(cajasFiltro_[static_cast<size_t>(CajaFiltro::Grup)], abrevs(Escuela().Grupos, Escuela().NumGrupos));
    llena(cajasFiltro_[static_cast<size_t>(CajaFiltro::Aula)], abrevs(Escuela().Aulas, Escuela().NumAulas));
    llena(cajasFiltro_[static_cast<size_t>(CajaFiltro::Conex)], conex);
}

void FiltroMarco::AplicaBarraFiltro()
{
    plat::Tabla& t = m_.TablaAsig;
    if (!t.Activa()) return;
    TextosBarraFiltro textos{TextoFiltro(CajaFiltro::Asig), TextoFiltro(CajaFiltro::Grup),
                             TextoFiltro(CajaFiltro::Prof), TextoFiltro(CajaFiltro::Aula),
                             TextoFiltro(CajaFiltro::Conex)};
    plat::Filtro f;
    std::string error;
    if (!FiltroDeBarra(textos, f, error)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, "Error", error);
        return;
    }
    for (QComboBox* cb : cajasFiltro_)
        if (cb) cb->setProperty("aplicado", cb->currentText());
    t.FijaFiltrada(false);
    if (f.Vacio()) {
        // An empty bar leaves the dialog's criteria in force.
        AplicaFiltroDialogo();
        return;
    }
    LimpiaFiltroDialogo();
    ActivaComandos({ComandoDatos::Filtro}, false);
    t.FijaFiltro(std::move(f));
    t.FijaFiltrada(true);
}

void FiltroMarco::CBFiltroChange()
{
    marco_.ValidaPagina();
    if (ErroresEnAsig) {
        EstadoFiltro();
        return;
    }
    AplicaBarraFiltro();
    Renumera(m_, m_.TablaAsig, IndiceAsig);
    RecargaModelos(&m_.TablaAsig);
    if (m_.TablaAsig.Filtrada() && filtroDialogo_.Vacio()) ActivaComandos({ComandoDatos::Filtro}, false);
}

void FiltroMarco::VaciaBarraFiltro()
{
    for (QComboBox* cb : cajasFiltro_)
        if (cb) {
            QSignalBlocker b(cb);
            cb->setEditText(QString());
            cb->setProperty("aplicado", QString());
        }
}

void FiltroMarco::EstadoFiltro()
{
    // The bar's state goes with the subject lines' filter, which it may lift.
    // A bar not made yet (its page never shown) takes it when it is made.
    plat::Tabla& t = m_.TablaAsig;
    if (ErroresEnAsig) {
        // Lines with errors are fixed in the whole table: no filter then,
        // and the boxes start empty again.
        VaciaBarraFiltro();
        if (barraFiltro_) barraFiltro_->setVisible(false);
        ActivaComandos({ComandoDatos::Filtro}, false);
        if (t.Activa() && t.Filtrada()) {
            LimpiaFiltroDialogo();
            t.FijaFiltrada(false);
            Renumera(m_, t, IndiceAsig);
            RecargaModelos(&t);
        }
        EstadoBotonFiltro();
        return;
    }
    const bool porBarra = t.Activa() && t.Filtrada() && filtroDialogo_.Vacio();
    if (barraFiltro_) barraFiltro_->setVisible(filtroDialogo_.Vacio());
    ActivaComandos({ComandoDatos::Filtro}, PaginaActiva() == PaginaMarco::Asig && !porBarra);
    EstadoBotonFiltro();
}

// ---- the filter dialog ----

void FiltroMarco::CreaBotonFiltro(plat::RejillaTabla* rejilla)
{
    if (!rejilla) return;
    // Kept hidden: its hint and state tell whether the dialog filters.
    botonFiltro_ = new QToolButton(rejilla);
    botonFiltro_->setObjectName(QStringLiteral("DBGridAsigIButton"));
    botonFiltro_->setAutoRaise(true);
    botonFiltro_->setFixedSize(16, 16);
    botonFiltro_->hide();
    connect(botonFiltro_, &QToolButton::clicked, this, [this] { Filtra(); });
    EstadoBotonFiltro();
}

void FiltroMarco::EstadoBotonFiltro()
{
    if (!botonFiltro_) return;
    const bool activo = !filtroDialogo_.Vacio();
    botonFiltro_->setToolTip(plat::AQString(activo ? TraduceTexto("SFiltAct", "Filtro activado")
                                                   : TraduceTexto("SFiltDesAct", "Filtro desactivado")));
    botonFiltro_->setEnabled(activo);
}

void FiltroMarco::AplicaFiltroDialogo()
{
    plat::Tabla& t = m_.TablaAsig;
    if (!filtroDialogo_.Vacio() && t.Activa() && !plat::EjecutaOrden([&] {
            t.FijaFiltro(filtroDialogo_);
            t.FijaFiltrada(true);
        })) {
        // A criterion on a field the table lacks: no criteria then.
        filtroDialogo_.Limpia();
        t.FijaFiltrada(false);
    }
    EstadoBotonFiltro();
}

void FiltroMarco::LimpiaFiltroDialogo()
{
    plat::Tabla& t = m_.TablaAsig;
    if (!filtroDialogo_.Vacio()) {
        filtroDialogo_.Limpia();
        if (t.Activa()) t.FijaFiltrada(false);
    }
    EstadoBotonFiltro();
}

void FiltroMarco::SuspendeFiltroDialogo()
{
    filtroGuardado_ = PrimerosCriterios(filtroDialogo_);
    LimpiaFiltroDialogo();
}

void FiltroMarco::RestauraFiltroDialogo()
{
    filtroDialogo_ = std::move(filtroGuardado_);
    filtroGuardado_.Limpia();
    AplicaFiltroDialogo();
}

void FiltroMarco::FijaCriteriosFiltro(plat::Filtro criterios)
{
    plat::Tabla& t = m_.TablaAsig;
    PublicaPendiente(t);
    LimpiaFiltroDialogo();
    filtroDialogo_ = std::move(criterios);
    if (filtroDialogo_.Vacio()) return;
    // The bar's filter gives way to the dialog's.
    VaciaBarraFiltro();
    t.FijaFiltrada(false);
    AplicaFiltroDialogo();
}

void FiltroMarco::Filtra()
{
    plat::RejillaTabla* r = marco_.Rejilla("DBGridAsig");
    plat::Tabla& t = m_.TablaAsig;
    if (!r || marco_.RejillaActual() != r || !t.Activa()) return;
    // The row being edited is stored first; a row the table refuses keeps
    // the user on it.
    bool publicada = false;
    plat::EjecutaOrden([&] { publicada = plat::SinAborto([&] { PublicaPendiente(t); }); });
    if (!publicada) return;
    // The fields of the grid's columns, numbered as the table's fields.
    std::vector<TFormFiltro::CampoFiltro> campos;
    for (const plat::ColumnaRejilla& c : r->Modelo()->Columnas()) {
        const plat::Campo* campo = t.BuscaCampo(c.campo);
        if (!c.visible || !campo) continue;
        std::string titulo = c.titulo.empty() ? c.campo : c.titulo;
        for (char& ch : titulo)
            if (ch == '~') ch = ' ';
        campos.push_back({c.campo, titulo, campo->Indice()});
    }
    {
        TFormFiltro dialogo(std::move(campos), filtroDialogo_, "ASIG", marco_.Ventana());
        if (dialogo.exec() == QDialog::Accepted) FijaCriteriosFiltro(dialogo.Criterios());
    }
    std::string mensaje;
    if (!filtroDialogo_.Vacio()) {
        mensaje = TraduceTexto("SFiltAct", "Filtro activado");
        if (barraFiltro_) barraFiltro_->setVisible(false);
    } else {
        mensaje = TraduceTexto("SFiltDesAct", "Filtro desactivado");
        if (barraFiltro_) barraFiltro_->setVisible(true);
    }
    EstadoBotonFiltro();
    // Numbered before the message, so that the grid behind it shows the
    // rows in order.
    Renumera(m_, t, IndiceAsig);
    RecargaModelos(&t);
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion, mensaje);
    r->setFocus();
}
