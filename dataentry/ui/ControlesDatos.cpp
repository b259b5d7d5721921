#include "dataentry/ui/ControlesDatos.h"

#include "model/Idioma.h"
#include "platform/EjecutaOrden.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/TextoQt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QToolButton>

using namespace modelo;

namespace {

bool EsNumerico(plat::TipoCampo t)
{
    return t == plat::TipoCampo::EnteroCorto || t == plat::TipoCampo::Entero ||
           t == plat::TipoCampo::Flotante;
}

std::string ValorActual(plat::Tabla& t, const std::string& campo)
{
    if (!t.Activa() || (t.NumRegistros() == 0 && t.Estado() == plat::EstadoTabla::Navegando)) return {};
    plat::Campo* c = t.BuscaCampo(campo);
    return c ? c->ComoTexto() : std::string();
}

} // namespace

void PublicaPendiente(plat::Tabla& t)
{
    if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
}

std::string TituloDeEtiqueta(const QLabel* etiqueta)
{
    if (!etiqueta) return {};
    QString t = etiqueta->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return plat::DeQString(t.trimmed());
}

bool EscribeCampoActual(plat::Tabla& t, const std::string& campo, const std::string& texto,
                        bool insertaEnVacia, const std::string& titulo)
{
    if (!t.Activa()) return false;
    plat::Campo* c = t.BuscaCampo(campo);
    if (!c) return false;
    const bool navegando = t.Estado() == plat::EstadoTabla::Navegando;
    const bool vacia = navegando && t.NumRegistros() == 0;
    if (vacia && (!insertaEnVacia || texto.find_first_not_of(' ') == std::string::npos)) return false;
    if (navegando && !vacia && c->ComoTexto() == texto) return false;
    try {
        // The first value typed on an empty page would otherwise be lost: it
        // starts the row the navigator's insert would, with the same new-row
        // rule (its slot, number and defaults), and the value goes into it.
        if (vacia) t.Inserta();
        if (t.Estado() == plat::EstadoTabla::Navegando) t.Edita();
        if (EsNumerico(c->Tipo()) && texto.find_first_not_of(' ') == std::string::npos)
            c->Limpia();
        else
            c->FijaTexto(texto);
        t.Publica();
        return true;
    } catch (const plat::AbortoSilencioso&) {
        if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
    } catch (const plat::ErrorTabla& e) {
        if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
        // A rule run by the post may refuse another field than this one: that
        // keeps its own name.
        const auto* valor = dynamic_cast<const plat::ErrorValorCampo*>(&e);
        const bool esteCampo = valor && !titulo.empty() && plat::IgualesSinCasoAscii(valor->Campo(), campo);
        plat::MuestraMensaje(plat::TipoMensaje::Error, plat::TituloDeError(e, "Error"),
                             esteCampo ? valor->Mensaje(titulo) : e.what());
    } catch (...) {
        // Anything else (a disk that fails) is its command's to tell; the
        // row keeps what the file holds.
        if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
        throw;
    }
    return false;
}

bool OperacionTabla(const std::function<void()>& f)
{
    return plat::EjecutaOrden(f, IdiomaActual().TituloAtencion);
}

// ---- edit ----

EditCampo::EditCampo(plat::Tabla& tabla, std::string campo, QWidget* padre)
    : QLineEdit(padre), tabla_(tabla), campo_(std::move(campo))
{
    suscripcion_ = tabla_.Suscribe([this](plat::Tabla&, plat::Campo*) {
        // What the user is typing stays until it is written.
        if (!(hasFocus() && isModified())) Muestra();
    });
    // A command of its own (Confirma).
    connect(this, &QLineEdit::editingFinished, this, [this] { Confirma(); });
    Muestra();
}

EditCampo::~EditCampo()
{
    tabla_.Desuscribe(suscripcion_);
}

void EditCampo::Muestra()
{
    if (tabla_.Activa())
        if (plat::Campo* c = tabla_.BuscaCampo(campo_); c && c->Tipo() == plat::TipoCampo::Caracter)
            setMaxLength(c->Tamano());
    const QString t = plat::AQString(ValorActual(tabla_, campo_));
    if (t != text()) setText(t);
    setModified(false);
}

bool EditCampo::Confirma()
{
    if (isReadOnly() || !isModified()) return false;
    setModified(false);
    bool escrito = false;
    // What the write sets off (the record into the model, the lines renamed
    // with it) writes other tables: a command of its own, whoever asks for it
    // (the edit left, a navigator's button, a page left, a run started).
    plat::EjecutaOrden([&] {
        escrito = EscribeCampoActual(tabla_, campo_, plat::DeQString(text()), escritura_.insertaEnVacia,
                                     TituloDeEtiqueta(escritura_.etiqueta));
        if (escrito && escritura_.despues) escritura_.despues();
    });
    Muestra();
    return escrito;
}

// ---- lookup box ----

BusquedaCampo::BusquedaCampo(plat::Tabla& tabla, std::string campo, plat::Tabla& lista,
                             std::string campoLista, QWidget* padre)
    : QComboBox(padre), tabla_(tabla), campo_(std::move(campo)), lista_(lista),
      campoLista_(std::move(campoLista))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    suscripcion_ = tabla_.Suscribe([this](plat::Tabla&, plat::Campo*) {
        if (!hasFocus()) Muestra();
    });
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Confirma(); });
    Muestra();
}

BusquedaCampo::~BusquedaCampo()
{
    tabla_.Desuscribe(suscripcion_);
}

void BusquedaCampo::Rellena()
{
    const QString actual = currentText();
    QSignalBlocker b(this);
    clear();
    if (lista_.Activa()) {
        const int f = lista_.Archivo() ? lista_.Archivo()->IndiceCampo(campoLista_) : -1;
        for (int i = 0, n = lista_.FilasVisibles(); f >= 0 && i < n; ++i)
            addItem(plat::AQString(lista_.TextoEnFila(i, f)));
    }
    setEditText(actual);
}

void BusquedaCampo::showPopup()
{
    Rellena();
    QComboBox::showPopup();
}

void BusquedaCampo::Muestra()
{
    QSignalBlocker b(this);
    setEditText(plat::AQString(ValorActual(tabla_, campo_)));
}

bool BusquedaCampo::Confirma()
{
    bool escrito = false;
    // A command of its own, as an edit box's value (EditCampo::Confirma).
    plat::EjecutaOrden([&] {
        escrito = EscribeCampoActual(tabla_, campo_, plat::DeQString(currentText()),
                                     escritura_.insertaEnVacia, TituloDeEtiqueta(escritura_.etiqueta));
        if (escrito && escritura_.despues) escritura_.despues();
    });
    Muestra();
    return escrito;
}

void BusquedaCampo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Its own popup takes the focus for a moment.
    if (e->reason() != Qt::PopupFocusReason) Confirma();
}

// ---- navigator ----

NavegadorTabla::NavegadorTabla(plat::Tabla& tabla, const QString& nombre, const QString& textoInsertar,
                               bool conBusqueda, QWidget* padre)
    : QWidget(padre), tabla_(tabla)
{
    setObjectName(nombre);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    struct Def
    {
        const char* sufijo;
        const char* texto;
        QString ayuda;
    };
    const Def defs[] = {{"Primero", "|<", QStringLiteral("Primero")},
                        {"Atras10", "<<", QStringLiteral("10 atr\u00E1s")},
                        {"Anterior", "<", QStringLiteral("Anterior")},
                        {"Siguiente", ">", QStringLiteral("Siguiente")},
                        {"Adelante10", ">>", QStringLiteral("10 adelante")},
                        {"Ultimo", ">|", QStringLiteral("\u00DAltimo")},
                        {"Insertar", "+", textoInsertar},
                        {"Borrar", "-", QStringLiteral("Borrar registro")},
                        {"Buscar", "?", QStringLiteral("Buscar en la tabla")}};
    for (size_t i = 0; i < std::size(defs); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre + QString::fromLatin1(defs[i].sufijo));
        b->setText(QString::fromLatin1(defs[i].texto));
        b->setToolTip(defs[i].ayuda);
        b->setAutoRaise(false);
        b->setMinimumWidth(26);
        l->addWidget(b);
        const Boton boton = static_cast<Boton>(i);
        connect(b, &QToolButton::clicked, this, [this, boton] { plat::EjecutaOrden([&] { Pulsa(boton); }); });
        botones_.push_back(b);
    }
    botones_[Buscar]->setVisible(conBusqueda);
    l->addStretch(1);
}

void NavegadorTabla::FijaEdicion(bool si)
{
    botones_[Insertar]->setVisible(si);
    botones_[Borrar]->setVisible(si);
}

void NavegadorTabla::Pulsa(Boton b)
{
    plat::Tabla& t = tabla_;
    if (!t.Activa()) return;
    // The buttons take no focus: what is typed in an edit box of the shown
    // record is written to that record before the navigator leaves it.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* e = qobject_cast<EditCampo*>(w)) {
            e->Confirma();
            break;
        }
        if (auto* c = qobject_cast<BusquedaCampo*>(w)) {
            c->Confirma();
            break;
        }
    }
    // A refused step leaves no row half-edited behind; its error is told
    // as any command's.
    bool cancelado = false;
    plat::EjecutaOrden([&] {
        try {
            switch (b) {
            case Primero:
                t.Primero();
                break;
            case Atras10:
                t.MueveDe(-10);
                break;
            case Anterior:
                t.Anterior();
                break;
            case Siguiente:
                t.Siguiente();
                if (t.Eof() && t.NumRegistros() > 0) t.Ultimo();
                break;
            case Adelante10:
                t.MueveDe(10);
                if (t.Eof() && t.NumRegistros() > 0) t.Ultimo();
                break;
            case Ultimo:
                t.Ultimo();
                break;
            case Insertar:
                t.Inserta();
                break;
            case Borrar:
                if (t.NumRegistros() == 0) break;
                if (plat::MuestraMensaje(plat::TipoMensaje::Confirmacion, "Confirmar", textoBorrar_,
                                         plat::Botones::AceptarCancelar) != plat::Respuesta::Aceptar) {
                    cancelado = true;
                    return;
                }
                t.Borra();
                break;
            case Buscar:
                if (alBuscar_) alBuscar_();
                break;
            }
        } catch (...) {
            if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
            throw;
        }
    });
    if (!cancelado && alPulsar_) alPulsar_(b);
}
