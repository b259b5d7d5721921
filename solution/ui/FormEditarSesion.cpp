#include "solution/ui/FormEditarSesion.h"

#include "dataentry/Modulo.h"
#include "model/BuscaSesion.h"
#include "model/EdicionSesiones.h"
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

QLabel* Valor(const char* nombre, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QPushButton* Boton(const char* nombre, const char* texto, QWidget* padre)
{
    auto* b = new QPushButton(plat::AQString(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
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
        if (c && c->campo == "ASIG" && NomAsig && !texto.empty()) {
            const int n = BuscaNomAsig(texto.c_str(), VACIO);
            if (n >= 0 && n < NumNomAsig)
                return ColorDe(rol == Qt::BackgroundRole ? NomAsig[n].COLORFONDO : NomAsig[n].COLORFUENT);
        }
        if (c && (c->campo == "NCON" || c->campo == "NCONFLEX") && !texto.empty() && Conexiones) {
            const int n = std::atoi(texto.c_str());
            if (ConexionValida(n))
                return ColorDe(rol == Qt::BackgroundRole ? Conexiones[n].COLORFONDO
                                                         : Conexiones[n].COLORFUENT);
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
    labNomAsg_ = Valor("labNomAsg", tabSesion_);
    labProf_ = Valor("labProf", tabSesion_);
    labProfVar_ = Valor("labProfVar", tabSesion_);
    labGrup_ = Valor("labGrup", tabSesion_);
    labAula_ = Valor("labAula", tabSesion_);
    labAulaVar_ = Valor("labAulaVar", tabSesion_);
    labSesion_ = Valor("labSesion", tabSesion_);
    labTipo_ = Valor("labTipo", tabSesion_);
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
    const char* nombresR[3] = {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib",
                               "wwDBLookupComboDlgAulasLib"};
    plat::Tabla TDataMod::*listas[3] = {&TDataMod::TablaProfList, &TDataMod::TablaGrupList,
                                        &TDataMod::TablaAulaList};
    const char* claves[3] = {"SListaProf", "SListaGrup", "SListaAulas"};
    const char* titulos[3] = {"Lista de profesores", "Lista de grupos", "Lista de aulas"};
    for (int k = 0; k < 3; ++k) {
        reasignar_[static_cast<size_t>(k)] = ComboBusquedaDialogo(
            nombresR[k], listas[k], {{k == 1 ? "NIVEL" : "NOMBRE", 20}}, claves[k], titulos[k], tabSesion_);
        datos->addWidget(reasignar_[static_cast<size_t>(k)], k, 7);
    }
    labses_ = Valor("labses", tabSesion_);
    labdh_ = Valor("labdh", tabSesion_);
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
    bOtra_ = Boton("BOtraSesion", "&Otra Sesi\xF3n", tabSesion_);
    bLimpiar_ = Boton("BLimpiar", "&Limpiar Sesi\xF3n", tabSesion_);
    bBuscar_ = Boton("BBuscaSesion", "&Buscar Sesi\xF3n", tabSesion_);
    bDisgregar_ = Boton("BDisgregar", "&Disgregar Sesi\xF3nes", tabSesion_);
    bCerrar_ = Boton("BCerrar", "&Cerrar", tabSesion_);
    bAyuda_ = Boton("BAyuda", "&Ayuda", tabSesion_);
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
    for (int i = 0; i < 5; ++i) {
        const std::string etiqueta = "Label" + std::to_string(10 + i), num = std::to_string(i + 1);
        lt->addWidget(EtiquetaDialogo(etiqueta.c_str(), num.c_str(), tabTexto_), i, 0);
        auto* c = new TComboBusqueda(DataMod ? &DataMod->TablaTextosCelda : nullptr, "TEXTO", {}, tabTexto_);
        c->setObjectName(QStringLiteral("wwDBLookupComboDlgTexto%1").arg(i + 1));
        c->lineEdit()->setMaxLength(LongLineaTexto);
        cajas_[static_cast<size_t>(i)] = c;
        lt->addWidget(c, i, 1);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
            if (DataMod) AnadeTextoCelda(DataMod->TablaTextosCelda, S(c->currentText()));
            TraduceEditor();
        });
    }
    auto* destino = new QGridLayout;
    lt->addLayout(destino, 0, 2, 5, 1);
    destino->addWidget(EtiquetaDialogo("LPonerestos", "Poner estos textos en:", tabTexto_), 0, 0, 1, 2);
    const char* nombresT[3] = {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto",
                               "wwDBLookupComboDlgAulasTexto"};
    const char* rotT[3] = {"LProfesor", "LGrupo2", "LAula2"};
    const char* textosT[3] = {"Profesor:", "Grupo:", "Aula:"};
    for (int k = 0; k < 3; ++k) {
        destino->addWidget(EtiquetaDialogo(rotT[k], textosT[k], tabTexto_), k + 1, 0);
        textoEnt_[static_cast<size_t>(k)] = ComboBusquedaDialogo(
            nombresT[k], listas[k], {{k == 1 ? "NIVEL" : "NOMBRE", 20}}, claves[k], titulos[k], tabTexto_);
        destino->addWidget(textoEnt_[static_cast<size_t>(k)], k + 1, 1);
    }
    bOK_ = Boton("BOKTextos", "&OK", tabTexto_);
    bCancelar_ = Boton("BCancelarTextos", "&Cancelar", tabTexto_);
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

std::array<std::string, 3> TFormEditarSesion1::TextosReasignar() const
{
    return {S(reasignar_[0]->Texto()), S(reasignar_[1]->Texto()), S(reasignar_[2]->Texto())};
}

std::array<std::string, 3> TFormEditarSesion1::TextosPropios() const
{
    return {S(labProf_->text()), S(labGrup_->text()), S(labAula_->text())};
}

void TFormEditarSesion1::PreparaEditor()
{
    CargandoEditor = 1;
    if (DataMod) {
        for (plat::Tabla* t :
             {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
              &DataMod->TablaAulaList, &DataMod->TablaTextosCelda, &DataMod->TablaAsigEditSes})
            if (!t->Activa()) {
                try {
                    t->Abre();
                } catch (const std::exception&) {
                }
            }
        for (TComboBusqueda* c : reasignar_)
            if (c->count() == 0) c->Rellena();
        for (TComboBusqueda* c : textoEnt_)
            if (c->count() == 0) c->Rellena();
        for (TComboBusqueda* c : cajas_)
            if (c->count() == 0) c->Rellena();
    }
    if (modelo_) {
        modelo_->FijaVisible("NCONFLEX", ConexionesFlexibles != 0);
        modelo_->FijaVisible("NIVELCON", ConexionesFlexibles != 0);
    }
    SesionMostrada = SesionEditada;
    if (TextoLibreEditado < 0) {
        if (!SesionReal(SesionMostrada)) {
            for (std::string* t :
                 {&TextosEditados.Asig, &TextosEditados.Grupo, &TextosEditados.Prof, &TextosEditados.Aula,
                  &TextosEditados.Sesiones, &TextosEditados.Tipo, &TextosEditados.DiaHora})
                t->clear();
            TextosEditados.Posicion = 255;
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
    if (Sesiones[s].NCONFLEX != static_cast<int16_t>(VACIO)) SincronizaConexionFlexible(Sesiones[s].NCONFLEX);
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
    const char* claves[3] = {"SListaProf", "SListaGrup", "SListaAulas"};
    const char* titulos[3] = {"Lista de profesores", "Lista de grupos", "Lista de aulas"};
    for (int k = 0; k < 3; ++k) {
        const QString t = Q(TraduceTexto(claves[k], titulos[k]));
        reasignar_[static_cast<size_t>(k)]->FijaTituloLista(t);
        textoEnt_[static_cast<size_t>(k)]->FijaTituloLista(t);
    }
    const QString texto = Q(TraduceTexto("STexto", "Texto"));
    for (TComboBusqueda* c : cajas_)
        c->FijaTituloLista(texto);
    if (modelo_)
        for (const TituloColumna& c : TitulosLineas()) {
            const bool flex = std::string(c.campo) == "NCONFLEX" || std::string(c.campo) == "NIVELCON";
            modelo_->FijaTitulo(c.campo, flex && ConexionesFlexibles == 0 ? std::string() : Titulo(c));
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
    const TTextoLibre& x = TextosLibres[TextoLibreEditado];
    for (int i = 0; i < 5; ++i)
        cajas_[static_cast<size_t>(i)]->setEditText(Q(LineaTexto(x, i)));
    const auto abrev = [](const TEntidad* arr, int32_t id) {
        return id >= 0 && id < INDETERMINADO ? Q(AbrevDe(arr, CapacidadDeEntidades(arr), id)) : QString();
    };
    textoEnt_[0]->setEditText(abrev(Profes, x.IdProf));
    textoEnt_[1]->setEditText(abrev(Grupos, x.IdGrupo));
    textoEnt_[2]->setEditText(abrev(Aulas, x.IdAula));
    const TEntidad* arr = Entidades == TTipoEntidades::Profes   ? Profes
                          : Entidades == TTipoEntidades::Grupos ? Grupos
                          : Entidades == TTipoEntidades::Aulas  ? Aulas
                                                                : nullptr;
    if (arr && EntidadActual >= 0) {
        const size_t k = arr == Profes ? 0 : arr == Grupos ? 1 : 2;
        textoEnt_[k]->setEditText(abrev(arr, EntidadActual));
    }
}

void TFormEditarSesion1::AplicaReasignacionEditor()
{
    AplicaReasignacion(SesionMostrada, TextosReasignar(), TextosPropios());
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
    std::array<std::string, 5> lineas;
    for (size_t i = 0; i < 5; ++i)
        lineas[i] = S(cajas_[i]->currentText());
    const std::array<std::string, 3> entidades{S(textoEnt_[0]->Texto()), S(textoEnt_[1]->Texto()),
                                               S(textoEnt_[2]->Texto())};
    // An unknown or busy entity keeps the dialog open with the typed lines.
    if (PonTextoLibre(registro, DiaActual, HuecoActual, lineas, entidades) != 0) return;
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
