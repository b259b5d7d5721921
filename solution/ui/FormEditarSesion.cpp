#include "solution/ui/FormEditarSesion.h"

#include "dataentry/Modulo.h"
#include "model/BuscaSesion.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosSolucion.h"
#include "model/Texto.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "solution/InfoSesion.h"
#include "solution/ui/ComboBusqueda.h"
#include "solution/ui/ControlesDialogo.h"
#include "solution/ui/ControlesSesion.h"
#include "solution/ui/FormInfoSesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s)
{
    return plat::AQString(s);
}

std::string S(const QString& s)
{
    return plat::DeQString(s);
}

QColor ColorDe(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The titles of the lines grid: each a list of (key, default) joined as they are.
struct TituloColumna
{
    const char* campo;
    int ancho;
    std::vector<std::pair<const char*, const char*>> partes;
};
const std::vector<TituloColumna>& TitulosLineas()
{
    static const std::vector<TituloColumna> t{
        {"ASIG", 6, {{"SAsig", "Asig."}}},
        {"GRUP", 6, {{"SGrupo", "Grupo"}}},
        {"PROF", 6, {{"SProf", "Prof."}}},
        {"AULA", 6, {{"SAula", "Aula"}}},
        {"EDIFICIO", 1, {{"SEdif", "Edif"}}},
        {"NALUM", 4, {{"SNalum", "N\xBA~Alum"}}},
        {"NHORAS", 4, {{"SNHor", "N\xBA~Hor"}}},
        {"SESI", 8, {{"SSesiones", "Sesiones"}}},
        {"TIPO", 4, {{"STipo", "Tipo"}}},
        {"NCON", 3, {{"SConex", "Conex"}}},
        {"SESICON", 8, {{"SSesiones", "Sesiones"}, {nullptr, "~"}, {"SConexion", "Conexi\xF3n"}}},
        {"NCONFLEX", 3, {{"SConex", "Conex"}, {nullptr, "~"}, {"SFlex", "Flex"}}},
        {"NIVELCON", 4, {{"SNivel", "Nivel"}, {nullptr, "~"}, {"SCon", "Con"}, {"SFlex", "Flex"}}}};
    return t;
}

std::string Titulo(const TituloColumna& c)
{
    std::string r;
    for (const auto& [clave, defecto] : c.partes)
        r += clave ? TraduceTexto(clave, defecto) : std::string(defecto);
    return r;
}

// The lines grid's colours: the subject's in ASIG, the connection's in NCON
// and NCONFLEX; alternate rows in the dialog's own colour.
class ModeloLineas : public plat::ModeloTabla
{
  public:
    using plat::ModeloTabla::ModeloTabla;
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::BackgroundRole && rol != Qt::ForegroundRole) return plat::ModeloTabla::data(i, rol);
        const plat::ColumnaRejilla* c = Columna(i.column());
        const std::string texto = S(plat::ModeloTabla::data(i, Qt::DisplayRole).toString().trimmed());
        if (c && c->campo == "ASIG" && Escuela().NomAsig && !texto.empty()) {
            const int n = BuscaNomAsig(texto.c_str(), VACIO);
            if (n >= 0 && n < Escuela().NumNomAsig)
                return ColorDe(rol == Qt::BackgroundRole ? Escuela().NomAsig[n].COLORFONDO
                                                         : Escuela().NomAsig[n].COLORFUENT);
        }
        if (c && (c->campo == "NCON" || c->campo == "NCONFLEX") && !texto.empty() && Escuela().Conexiones) {
            const int n = std::atoi(texto.c_str());
            if (ConexionValida(n))
                return ColorDe(rol == Qt::BackgroundRole ? Escuela().Conexiones[n].COLORFONDO
                                                         : Escuela().Conexiones[n].COLORFUENT);
        }
        if (rol == Qt::BackgroundRole && i.row() % 2) return ColorDe(8840957);
        return {};
    }
};

} // namespace

TFormEditarSesion1::TFormEditarSesion1(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormEditarSesion1"));
    setWindowTitle(QStringLiteral("Editar"));
    setFixedSize(724, 353);
    auto* raiz = new QVBoxLayout(this);
    pagina_ = new QTabWidget(this);
    pagina_->setObjectName(QStringLiteral("PageControl"));
    raiz->addWidget(pagina_);

    tabSesion_ = new QWidget;
    tabSesion_->setObjectName(QStringLiteral("TabSesion"));
    pagina_->addTab(tabSesion_, plat::AQString("Sesi\xF3n"));
    auto* ls = new QHBoxLayout(tabSesion_);
    auto* izq = new QVBoxLayout;
    ls->addLayout(izq, 1);
    auto* datos = new QGridLayout;
    izq->addLayout(datos);
    labNomAsg_ = ValorSesion("labNomAsg", tabSesion_);
    labProf_ = ValorSesion("labProf", tabSesion_);
    labProfVar_ = ValorSesion("labProfVar", tabSesion_);
    labGrup_ = ValorSesion("labGrup", tabSesion_);
    labAula_ = ValorSesion("labAula", tabSesion_);
    labAulaVar_ = ValorSesion("labAulaVar", tabSesion_);
    labSesion_ = ValorSesion("labSesion", tabSesion_);
    labTipo_ = ValorSesion("labTipo", tabSesion_);
    const std::array<std::pair<const char*, const char*>, 6> rotulos{{{"LAsig", "Asig:"},
                                                                      {"LProf", "Prof:"},
                                                                      {"LGrupo", "Grupo:"},
                                                                      {"LAula", "Aula:"},
                                                                      {"LSesion", "Sesi\xF3n:"},
                                                                      {"LTipo", "Tipo:"}}};
    const std::array<QLabel*, 6> valores{labNomAsg_, labProf_, labGrup_, labAula_, labSesion_, labTipo_};
    for (int i = 0; i < 6; ++i) {
        datos->addWidget(EtiquetaDialogo(rotulos[i].first, rotulos[i].second, tabSesion_), i % 3,
                         (i / 3) * 3);
        datos->addWidget(valores[i], i % 3, (i / 3) * 3 + 1);
    }
    datos->addWidget(labProfVar_, 1, 2);
    datos->addWidget(labAulaVar_, 0, 5);
    datos->addWidget(EtiquetaDialogo("LReasignar", "Reasignar a:", tabSesion_), 0, 6);
    reasignar_ = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"},
        tabSesion_);
    for (size_t k = 0; k < 3; ++k)
        datos->addWidget(reasignar_[k], static_cast<int>(k), 7);
    labses_ = ValorSesion("labses", tabSesion_);
    labdh_ = ValorSesion("labdh", tabSesion_);
    auto* lineaSes = new QHBoxLayout;
    lineaSes->addWidget(labses_);
    lineaSes->addWidget(labdh_);
    izq->addLayout(lineaSes);

    lineas_ = new plat::RejillaTabla(tabSesion_);
    lineas_->setObjectName(QStringLiteral("DBGridAsig"));
    lineas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lineas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lineas_->setAlternatingRowColors(false);
    if (DataMod) {
        std::vector<plat::ColumnaRejilla> columnas;
        for (const TituloColumna& c : TitulosLineas())
            columnas.push_back({c.campo, c.ancho, Titulo(c), true, true});
        modelo_ = std::make_unique<ModeloLineas>(DataMod->TablaAsigEditSes, columnas);
        modelo_->FijaSoloLectura(true);
        lineas_->FijaModelo(modelo_.get());
        connect(modelo_.get(), &plat::ModeloTabla::filaActualCambiada, this,
                [this] { DataSourceAsigEditSesDataChange(); });
    }
    izq->addWidget(lineas_, 1);

    auto* der = new QVBoxLayout;
    ls->addLayout(der);
    der->addWidget(EtiquetaDialogo("LDistribucion", "Distribuci\xF3n de las sesiones", tabSesion_));
    distribucion_ = new TMiniRejillaConex(true, tabSesion_);
    der->addWidget(distribucion_);
    der->addStretch(1);
    bOtra_ = BotonSesion("BOtraSesion", "&Otra Sesi\xF3n", nullptr, tabSesion_);
    bLimpiar_ = BotonSesion("BLimpiar", "&Limpiar Sesi\xF3n", nullptr, tabSesion_);
    bBuscar_ = BotonSesion("BBuscaSesion", "&Buscar Sesi\xF3n", nullptr, tabSesion_);
    bDisgregar_ = BotonSesion("BDisgregar", "&Disgregar Sesi\xF3nes", nullptr, tabSesion_);
    bCerrar_ = BotonSesion("BCerrar", "&Cerrar", nullptr, tabSesion_);
    bAyuda_ = BotonSesion("BAyuda", "&Ayuda", nullptr, tabSesion_);
    auto* botones = new QGridLayout;
    der->addLayout(botones);
    const std::array<QPushButton*, 6> bs{bOtra_, bLimpiar_, bBuscar_, bDisgregar_, bCerrar_, bAyuda_};
    for (size_t i = 0; i < bs.size(); ++i)
        botones->addWidget(bs[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    connect(bOtra_, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraSesionClick);
    connect(bLimpiar_, &QPushButton::clicked, this, &TFormEditarSesion1::BLimpiarClick);
    connect(bBuscar_, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraAsigClick);
    connect(bDisgregar_, &QPushButton::clicked, this, &TFormEditarSesion1::BDisgregarClick);
    connect(bCerrar_, &QPushButton::clicked, this, [this] {
        BCerrarClick();
        done(QDialog::Rejected);
    });
    // The help's contents: there is no compiled help here, only its start page.
    connect(bAyuda_, &QPushButton::clicked, this, [] {
        if (!plat::AbreAyudaHtml(plat::DirPrograma()))
            plat::MuestraMensaje(plat::TipoMensaje::Informacion, TituloInformacion,
                                 TraduceTexto("SSinAyuda", "No hay ayuda instalada."));
    });

    tabTexto_ = new QWidget;
    tabTexto_->setObjectName(QStringLiteral("TabTextoLibre"));
    pagina_->addTab(tabTexto_, QStringLiteral("Texto libre"));
    auto* lt = new QGridLayout(tabTexto_);
    cajas_ = CreaCajasTexto("wwDBLookupComboDlgTexto", tabTexto_);
    const std::array<QLabel*, 5> numeros = CreaNumerosTexto(tabTexto_);
    for (size_t i = 0; i < 5; ++i) {
        TCajaTextoLibre* c = cajas_[i];
        lt->addWidget(numeros[i], static_cast<int>(i), 0);
        lt->addWidget(c, static_cast<int>(i), 1);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
            if (DataMod) AnadeTextoCelda(DataMod->TablaTextosCelda, S(c->currentText()));
            TraduceEditor();
        });
    }
    auto* destino = new QGridLayout;
    lt->addLayout(destino, 0, 2, 5, 1);
    destino->addWidget(EtiquetaDialogo("LPonerestos", "Poner estos textos en:", tabTexto_), 0, 0, 1, 2);
    textoEnt_ = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto", "wwDBLookupComboDlgAulasTexto"},
        tabTexto_);
    const std::array<QLabel*, 3> rotulosTexto = CreaRotulosTexto(tabTexto_);
    for (size_t k = 0; k < 3; ++k) {
        destino->addWidget(rotulosTexto[k], static_cast<int>(k) + 1, 0);
        destino->addWidget(textoEnt_[k], static_cast<int>(k) + 1, 1);
    }
    bOK_ = BotonSesion("BOKTextos", "&OK", nullptr, tabTexto_);
    bCancelar_ = BotonSesion("BCancelarTextos", "&Cancelar", nullptr, tabTexto_);
    auto* bt = new QHBoxLayout;
    bt->addStretch(1);
    bt->addWidget(bOK_);
    bt->addWidget(bCancelar_);
    lt->addLayout(bt, 6, 0, 1, 3);
    lt->setRowStretch(5, 1);
    lt->setColumnStretch(1, 2);
    lt->setColumnStretch(2, 1);
    connect(bOK_, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
    connect(bCancelar_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFormEditarSesion1::~TFormEditarSesion1()
{
    // The boxes lose the focus while the dialog goes: their handlers must not run then.
    for (TComboBusqueda* c : cajas_)
        c->lineEdit()->disconnect(this);
    lineas_->FijaModelo(nullptr);
    modelo_.reset();
    if (DataMod) {
        plat::Tabla& t = DataMod->TablaAsigEditSes;
        if (t.Activa()) {
            t.CancelaRango();
            t.Cierra();
        }
    }
}

void TFormEditarSesion1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PreparaEditor();
    TraduceEditor();
}

std::array<std::string, 3> TFormEditarSesion1::TextosPropios() const
{
    return {S(labProf_->text()), S(labGrup_->text()), S(labAula_->text())};
}

void TFormEditarSesion1::PreparaEditor()
{
    CargandoEditor = 1;
    AbreListasSesion(true, {reasignar_[0], reasignar_[1], reasignar_[2], textoEnt_[0], textoEnt_[1],
                            textoEnt_[2], cajas_[0], cajas_[1], cajas_[2], cajas_[3], cajas_[4]});
    if (modelo_) {
        modelo_->FijaVisible("NCONFLEX", Escuela().ConexionesFlexibles != 0);
        modelo_->FijaVisible("NIVELCON", Escuela().ConexionesFlexibles != 0);
    }
    SesionMostrada = SesionEditada;
    if (TextoLibreEditado < 0) {
        if (!SesionReal(SesionMostrada)) {
            for (std::string* t :
                 {&TextosEditados.Asig, &TextosEditados.Grupo, &TextosEditados.Prof, &TextosEditados.Aula,
                  &TextosEditados.Sesiones, &TextosEditados.Tipo, &TextosEditados.DiaHora})
                t->clear();
            TextosEditados.Posicion = -1; // no cell
        }
        pagina_->setCurrentWidget(tabSesion_);
        MuestraSesionEditor();
    } else {
        pagina_->setCurrentWidget(tabTexto_);
        MuestraTextoEditor();
    }
    plat::Tabla* asig = DataMod ? &DataMod->TablaAsigEditSes : nullptr;
    if (!SesionReal(SesionMostrada)) {
        if (asig && asig->Activa()) PosicionaLineasEditor(*asig, -1);
        if (modelo_) modelo_->Recarga();
        pagina_->setCurrentWidget(tabTexto_);
        MuestraTextoEditor();
        cajas_[0]->setFocus();
        CargandoEditor = 0;
        return;
    }
    const int s = SesionMostrada;
    if (Escuela().Sesiones[s].NCONFLEX != static_cast<int16_t>(VACIO))
        SincronizaConexionFlexible(Escuela().Sesiones[s].NCONFLEX);
    lineas_->show();
    distribucion_->show();
    if (asig && asig->Activa()) {
        PosicionaLineasEditor(*asig, s);
        idPosicionado_ = asig->Eof() ? -1 : (*asig)("ID").ComoEntero();
        if (modelo_) {
            modelo_->Recarga();
            lineas_->selectRow(std::max(modelo_->FilaActual(), 0));
        }
    }
    distribucion_->Muestra(s);
    CargandoEditor = 0;
}

void TFormEditarSesion1::TraduceEditor()
{
    TraduceListasSesion(reasignar_, textoEnt_, cajas_);
    if (modelo_)
        for (const TituloColumna& c : TitulosLineas()) {
            const bool flex = std::string(c.campo) == "NCONFLEX" || std::string(c.campo) == "NIVELCON";
            modelo_->FijaTitulo(c.campo,
                                flex && Escuela().ConexionesFlexibles == 0 ? std::string() : Titulo(c));
        }
}

void TFormEditarSesion1::MuestraSesionEditor()
{
    if (SesionReal(SesionEditada))
        MuestraSesionEditada(SesionEditada);
    else if (TextoLibreReal(TextoLibreEditado))
        MuestraTextoLibreEditado(TextoLibreEditado);
    const TTextosSesion& t = TextosEditados;
    labNomAsg_->setText(Q(t.Asig));
    labProf_->setText(Q(t.Prof));
    labGrup_->setText(Q(t.Grupo));
    labAula_->setText(Q(t.Aula));
    labSesion_->setText(Q(t.Sesiones));
    labTipo_->setText(Q(t.Tipo));
    labdh_->setText(Q(t.DiaHora));
    labProfVar_->setText(Q(t.PatronProf));
    labAulaVar_->setText(Q(t.PatronAula));
    const int s = SesionMostrada;
    const TextosSesionPanel p = TextosDeSesion(s);
    for (size_t k = 0; k < 3; ++k) {
        reasignar_[k]->setEditText(Q(p.Reasignados[k]));
        reasignar_[k]->setEnabled(ReasignacionPosible(s));
    }
    if (SesionReal(s)) {
        labses_->setText(Q(DuracionSesion(s, t.Sesiones)));
    } else {
        labses_->clear();
        labdh_->clear();
    }
    bDisgregar_->setEnabled(DisgregarPosible(s));
}

void TFormEditarSesion1::MuestraTextoEditor()
{
    if (TextoLibreEditado == -1) TextoLibreEditado = NuevoTextoLibre();
    if (TextoLibreEditado == -1) {
        AvisaLimiteTextos();
        return;
    }
    if (!TextoLibreReal(TextoLibreEditado)) return;
    MuestraTextoLibreEditado(TextoLibreEditado);
    MuestraTextoLibre(cajas_, textoEnt_, Escuela().TextosLibres[TextoLibreEditado]);
    ProponEntidad(textoEnt_, Entidades, EntidadActual);
}

void TFormEditarSesion1::AplicaReasignacionEditor()
{
    AplicaReasignacion(SesionMostrada, TextosDe(reasignar_), TextosPropios());
    std::string tipo = S(labTipo_->text()).substr(0, 4);
    TextosEditados.Tipo = ClaveDeBusqueda(tipo);
}

// ---- session commands ----

void TFormEditarSesion1::DataSourceAsigEditSesDataChange()
{
    if (CargandoEditor == 1 || !DataMod) return;
    plat::Tabla& t = DataMod->TablaAsigEditSes;
    if (!t.Activa() || t.Eof()) return;
    // The grid follows the table after the editor positioned it: only a
    // line the user picks chooses a session.
    const int id = t("ID").ComoEntero();
    if (id == idPosicionado_) return;
    idPosicionado_ = id;
    TTextosSesion& x = TextosEditados;
    x.Asig = ClaveDeBusqueda(t("ASIG").ComoTexto());
    x.Prof = ClaveDeBusqueda(t("PROF").ComoTexto());
    x.Grupo = ClaveDeBusqueda(t("GRUP").ComoTexto());
    x.Aula = ClaveDeBusqueda(t("AULA").ComoTexto());
    x.Sesiones = t("SESI").ComoTexto().substr(0, 1);
    SesionMostrada = -1;
    const int f = BuscaSesion(0);
    if (f >= 0) SesionMostrada = SesionEditada = f;
    MuestraSesionEditor();
    distribucion_->Muestra(SesionMostrada);
}

void TFormEditarSesion1::BOtraSesionClick()
{
    AplicaReasignacionEditor();
    const TTextosSesion& t = TextosEditados;
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return;
    SesionMostrada = SesionEditada = OtraSesion(SesionMostrada, ResultadoBusqueda);
    MuestraSesionEditor();
    distribucion_->Muestra(SesionMostrada);
}

void TFormEditarSesion1::BOtraAsigClick()
{
    if (!TFormInfoSesion::DialogoBusqueda() || !TFormInfoSesion::DialogoBusqueda()(this)) return;
    AplicaReasignacionEditor();
    const TTextosSesion& t = TextosEditados;
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return;
    SesionMostrada = BuscaSesionDescrita(SesionMostrada, ResultadoBusqueda);
    MuestraSesionEditor();
    SesionEditada = SesionMostrada;
    PreparaEditor();
}

void TFormEditarSesion1::BLimpiarClick()
{
    SesionPorPoner = SesionMostrada = -1;
    for (std::string* t : {&TextosEditados.Asig, &TextosEditados.Prof, &TextosEditados.Grupo,
                           &TextosEditados.Aula, &TextosEditados.PatronProf, &TextosEditados.PatronAula})
        t->clear();
    MuestraSesionEditor();
    lineas_->hide();
    distribucion_->hide();
}

void TFormEditarSesion1::BDisgregarClick()
{
    if (!Disgrega(SesionMostrada)) return;
    distribucion_->Muestra(SesionMostrada);
    MuestraSesionEditor();
}

void TFormEditarSesion1::BCerrarClick()
{
    AplicaReasignacionEditor();
    SesionMostrada = PreparaPuesta(SesionMostrada);
    ResultadoBusqueda = SesionPorPoner;
}

void TFormEditarSesion1::BOKTextosClick()
{
    int registro = TextoLibreEditado;
    if (!TextoLibreReal(registro)) registro = NuevoTextoLibre();
    if (registro < 0) {
        AvisaLimiteTextos();
        return;
    }
    // An unknown or busy entity keeps the dialog open with the typed lines.
    if (PonTextoLibre(registro, DiaActual, HuecoActual, TextosDe(cajas_), TextosDe(textoEnt_)) != 0) return;
    TextoLibreEditado = registro;
    MuestraTextoEditor();
    done(QDialog::Accepted);
}

void EjecutaEditorSesion(QWidget* dueno, TTipoEntidades tipo, int entidad, int dia, int hueco,
                         const std::function<void(QWidget*)>& traduce)
{
    auto* f = new TFormEditarSesion1(dueno);
    if (traduce) traduce(f);
    f->Entidades = tipo;
    f->EntidadActual = entidad;
    f->DiaActual = dia;
    f->HuecoActual = hueco;
    f->exec();
    delete f;
}
