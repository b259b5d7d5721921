/*
 * Runs the modal session editor: one tab shows a session with its connection's lines and
 * distribution, the other edits a free text of five lines for a cell. The constructor only builds
 * widgets; showing the dialog runs PreparaEditor, which loads the state, picks the tab and
 * positions the lines grid, and then TraduceEditor. The selection (SeleccionEdicion) and the
 * edited texts (EstadoEditor) are shared with the model functions, so commands change that state
 * first and then redraw from it. CargandoEditor and idPosicionado_ keep the grid's own positioning
 * from being taken for a user's choice.
 */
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
#include "solution/Seleccion.h"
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

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

QString Q(const std::string& s)
{
    return plat::AQString(s);
}

std::string S(const QString& s)
{
    return plat::DeQString(s);
}

// The low byte is red, then green, then blue. The stripe colour 8840957 is 0x86E6FD, which gives
// red 253, green 230 and blue 134.
QColor ColorDe(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The titles of the lines grid: each a list of (key, default) joined as they are.
struct TituloColumna
{
    // The table's field name. It is also the key by which columns are coloured, hidden and
    // retitled, so those comparisons must change along with it.
    const char* campo;
    int ancho;
    // A null key marks literal text that is joined without translation, such as the "~" separator.
    std::vector<std::pair<const char*, const char*>> partes;
};
// Built once, on the first call. It holds keys and defaults rather than finished titles, so Titulo
// can translate them again each time it runs.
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

// With the default texts, SESICON gives "Sesiones", "~" and "Conexión" joined without spaces.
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
    // Answers the two colour roles itself and leaves the others to the base model. A cell whose
    // subject or connection is not found falls through to the row stripe instead of failing.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::BackgroundRole && rol != Qt::ForegroundRole) return plat::ModeloTabla::data(i, rol);
        const plat::ColumnaRejilla* c = Columna(i.column());
        // The displayed text is the lookup key, so its padding is trimmed first; an empty cell
        // skips both lookups.
        const std::string texto = S(plat::ModeloTabla::data(i, Qt::DisplayRole).toString().trimmed());
        if (c && c->campo == "ASIG" && Escuela().NomAsig && !texto.empty()) {
            // The index is checked against NumNomAsig because a failed search must not index the
            // array.
            const int n = BuscaNomAsig(texto.c_str(), VACIO);
            if (n >= 0 && n < Escuela().NumNomAsig)
                return ColorDe(rol == Qt::BackgroundRole ? Escuela().NomAsig[n].COLORFONDO
                                                         : Escuela().NomAsig[n].COLORFUENT);
        }
        if (c && (c->campo == "NCON" || c->campo == "NCONFLEX") && !texto.empty() && Escuela().Conexiones) {
            // Text that does not start with a number becomes 0, so ConexionValida has to accept
            // the number before it is used as an index.
            const int n = std::atoi(texto.c_str());
            if (ConexionValida(n))
                return ColorDe(rol == Qt::BackgroundRole ? Escuela().Conexiones[n].COLORFONDO
                                                         : Escuela().Conexiones[n].COLORFUENT);
        }
        // Rows count from 0, so the second, fourth and so on are striped. Foreground requests
        // never get the stripe; they end in the empty value, which leaves the default colour.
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
    CreaTabSesion();
    CreaTabTexto();
}

// Tab "Sesión": the values, the lookups and the lines on the left, the
// distribution and the commands on the right.
void TFormEditarSesion1::CreaTabSesion()
{
    // The two extra labels come back in Propios in the order they are listed here, which the next
    // two assignments depend on.
    sesion_ =
        CreaPestanaSesion(pagina_, {{{"labSesion", "LSesion", "Sesi\xF3n:"}, {"labTipo", "LTipo", "Tipo:"}}});
    labSesion_ = sesion_.Propios[0];
    labTipo_ = sesion_.Propios[1];
    QWidget* tab = sesion_.Tab;
    auto* ls = new QHBoxLayout(tab);
    auto* izq = new QVBoxLayout;
    ls->addLayout(izq, 1);
    auto* datos = new QGridLayout;
    izq->addLayout(datos);
    const std::array<QLabel*, 6> valores = sesion_.Valores();
    // Two blocks of three rows: i = 4 goes to row 1, with its caption in column 3 and its value in
    // column 4. Columns 2 and 5 stay free for the teacher and room patterns added below.
    for (int i = 0; i < 6; ++i) {
        datos->addWidget(sesion_.Rotulos[static_cast<size_t>(i)], i % 3, (i / 3) * 3);
        datos->addWidget(valores[static_cast<size_t>(i)], i % 3, (i / 3) * 3 + 1);
    }
    datos->addWidget(sesion_.ProfVar, 1, 2);
    datos->addWidget(sesion_.AulaVar, 0, 5);
    datos->addWidget(sesion_.RotuloReasignar, 0, 6);
    for (size_t k = 0; k < 3; ++k)
        datos->addWidget(sesion_.Reasignados[k], static_cast<int>(k), 7);
    auto* lineaSes = new QHBoxLayout;
    lineaSes->addWidget(sesion_.Ses);
    lineaSes->addWidget(sesion_.DiaHora);
    izq->addLayout(lineaSes);
    // Must come before the next line, since it creates lineas_.
    CreaLineas(tab);
    izq->addWidget(lineas_, 1);

    auto* der = new QVBoxLayout;
    ls->addLayout(der);
    der->addWidget(EtiquetaDialogo("LDistribucion", "Distribuci\xF3n de las sesiones", tab));
    distribucion_ = new TMiniRejillaConex(true, tab);
    der->addWidget(distribucion_);
    der->addStretch(1);
    bOtra_ = BotonSesion("BOtraSesion", "&Otra Sesi\xF3n", nullptr, tab);
    bLimpiar_ = BotonSesion("BLimpiar", "&Limpiar Sesi\xF3n", nullptr, tab);
    bBuscar_ = BotonSesion("BBuscaSesion", "&Buscar Sesi\xF3n", nullptr, tab);
    bDisgregar_ = BotonSesion("BDisgregar", "&Disgregar Sesi\xF3nes", nullptr, tab);
    bCerrar_ = BotonSesion("BCerrar", "&Cerrar", nullptr, tab);
    bAyuda_ = BotonSesion("BAyuda", "&Ayuda", nullptr, tab);
    auto* botones = new QGridLayout;
    der->addLayout(botones);
    const std::array<QPushButton*, 6> bs{bOtra_, bLimpiar_, bBuscar_, bDisgregar_, bCerrar_, bAyuda_};
    // Two buttons per row: i = 3 lands in row 1, column 1.
    for (size_t i = 0; i < bs.size(); ++i)
        botones->addWidget(bs[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    connect(bOtra_, &QPushButton::clicked, this, OrdenSesion([this] { BOtraSesionClick(); }));
    connect(bLimpiar_, &QPushButton::clicked, this, OrdenSesion([this] { BLimpiarClick(); }));
    connect(bBuscar_, &QPushButton::clicked, this, OrdenSesion([this] { BOtraAsigClick(); }));
    connect(bDisgregar_, &QPushButton::clicked, this, OrdenSesion([this] { BDisgregarClick(); }));
    // The command runs before done, while the dialog's fields can still be read. The chosen
    // session travels through the shared state, not through the dialog's result code.
    connect(bCerrar_, &QPushButton::clicked, this, [this] {
        OrdenSesion([this] { BCerrarClick(); })();
        done(QDialog::Rejected);
    });
    // The help's contents: there is no compiled help here, only its start page.
    connect(bAyuda_, &QPushButton::clicked, this, [] {
        if (!plat::AbreAyudaHtml(plat::DirPrograma()))
            plat::MuestraMensaje(plat::TipoMensaje::Informacion, IdiomaActual().TituloInformacion,
                                 TraduceTexto("SSinAyuda", "No hay ayuda instalada."));
    });
}

// The subject lines of the shown session's connection, over the data
// module's table of them.
void TFormEditarSesion1::CreaLineas(QWidget* padre)
{
    lineas_ = new plat::RejillaTabla(padre);
    lineas_->setObjectName(QStringLiteral("DBGridAsig"));
    lineas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lineas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lineas_->setAlternatingRowColors(false);
    // Without the data module the grid has no model and modelo_ stays null, which is why later
    // uses of modelo_ test it first.
    if (!DataMod) return;
    std::vector<plat::ColumnaRejilla> columnas;
    for (const TituloColumna& c : TitulosLineas())
        columnas.push_back({c.campo, c.ancho, Titulo(c), true, true});
    // The dialog owns the model and the grid is only handed a pointer to it, so the destructor
    // must detach the grid before freeing the model.
    modelo_ = std::make_unique<ModeloLineas>(DataMod->TablaAsigEditSes, columnas);
    modelo_->FijaSoloLectura(true);
    lineas_->FijaModelo(modelo_.get());
    connect(modelo_.get(), &plat::ModeloTabla::filaActualCambiada, this,
            [this] { DataSourceAsigEditSesDataChange(); });
}

// Tab "Texto libre": the five lines, the teacher, group and room beside them,
// "OK" and "Cancelar" below.
void TFormEditarSesion1::CreaTabTexto()
{
    texto_ = CreaPestanaTexto(pagina_, "wwDBLookupComboDlgTexto");
    QWidget* tab = texto_.Tab;
    auto* lt = new QGridLayout(tab);
    for (size_t i = 0; i < 5; ++i) {
        TCajaTextoLibre* c = texto_.Cajas[i];
        lt->addWidget(texto_.Numeros[i], static_cast<int>(i), 0);
        lt->addWidget(c, static_cast<int>(i), 1);
        // Leaving a box or pressing Enter adds its line to the table of cell texts, then refreshes
        // the lists and titles through TraduceEditor. The record itself is written only by
        // BOKTextosClick.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, OrdenSesion([this, c] {
                    if (DataMod) AnadeTextoCelda(DataMod->TablaTextosCelda, S(c->currentText()));
                    TraduceEditor();
                }));
    }
    auto* destino = new QGridLayout;
    lt->addLayout(destino, 0, 2, 5, 1);
    destino->addWidget(texto_.RotuloDestino, 0, 0, 1, 2);
    for (size_t k = 0; k < 3; ++k) {
        destino->addWidget(texto_.Rotulos[k], static_cast<int>(k) + 1, 0);
        destino->addWidget(texto_.Entidades[k], static_cast<int>(k) + 1, 1);
    }
    bOK_ = BotonSesion("BOKTextos", "&OK", nullptr, tab);
    bCancelar_ = BotonSesion("BCancelarTextos", "&Cancelar", nullptr, tab);
    auto* bt = new QHBoxLayout;
    bt->addStretch(1);
    bt->addWidget(bOK_);
    bt->addWidget(bCancelar_);
    lt->addLayout(bt, 6, 0, 1, 3);
    // The empty row 5 takes the spare height and pushes the buttons in row 6 to the bottom.
    lt->setRowStretch(5, 1);
    lt->setColumnStretch(1, 2);
    lt->setColumnStretch(2, 1);
    connect(bOK_, &QPushButton::clicked, this, OrdenSesion([this] { BOKTextosClick(); }));
    connect(bCancelar_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Child widgets are destroyed after this body and after the members, so the order matters: the
// text boxes are disconnected first, the grid lets go of the model before it is freed, and the
// table is closed last, once no model reads it.
TFormEditarSesion1::~TFormEditarSesion1()
{
    texto_.Desconecta(this);
    lineas_->FijaModelo(nullptr);
    modelo_.reset();
    if (DataMod && DataMod->TablaAsigEditSes.Activa()) CierraTablaDiciendo(DataMod->TablaAsigEditSes);
}

// Loading waits until here so that the entity and cell set after construction are already in
// place.
void TFormEditarSesion1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PreparaEditor();
    TraduceEditor();
}

// Reloads the whole dialog from SeleccionEdicion; also used after a search. CargandoEditor stays 1
// meanwhile, so row changes caused by the positioning are ignored. Both exits must set it back to
// 0, or picking a line would stop working.
void TFormEditarSesion1::PreparaEditor()
{
    CargandoEditor = 1;
    const CombosEntidades &r = sesion_.Reasignados, &e = texto_.Entidades;
    const CajasTextoLibre& c = texto_.Cajas;
    // Eleven combos share the opened lists: three reassignments, three entities and five text
    // lines.
    AbreListasSesion(true, {r[0], r[1], r[2], e[0], e[1], e[2], c[0], c[1], c[2], c[3], c[4]});
    if (modelo_) {
        modelo_->FijaVisible("NCONFLEX", Escuela().ConexionesFlexibles != 0);
        modelo_->FijaVisible("NIVELCON", Escuela().ConexionesFlexibles != 0);
    }
    SesionMostrada = SeleccionEdicion().SesionEditada;
    // A negative free text index selects the session tab; zero or more selects the text tab.
    if (SeleccionEdicion().TextoLibreEditado < 0) {
        if (!SesionReal(SesionMostrada)) OlvidaTextosEditados();
        pagina_->setCurrentWidget(sesion_.Tab);
        MuestraSesionEditor();
    } else {
        pagina_->setCurrentWidget(texto_.Tab);
        MuestraTextoEditor();
    }
    plat::Tabla* asig = DataMod ? &DataMod->TablaAsigEditSes : nullptr;
    // With no real session there is nothing to show on the first tab, so the text tab is brought
    // forward even if the session tab was chosen just above. The lines are positioned on -1 and
    // the first text box gets the focus.
    if (!SesionReal(SesionMostrada)) {
        if (asig && asig->Activa()) PosicionaLineasEditor(*asig, -1);
        if (modelo_) modelo_->Recarga();
        pagina_->setCurrentWidget(texto_.Tab);
        MuestraTextoEditor();
        texto_.Cajas[0]->setFocus();
        CargandoEditor = 0;
        return;
    }
    const int s = SesionMostrada;
    // VACIO marks a session without a flexible connection; it is narrowed to 16 bits so that it
    // compares equal to the stored value.
    if (Escuela().Sesiones[s].NCONFLEX != static_cast<int16_t>(VACIO))
        SincronizaConexionFlexible(Escuela().Sesiones[s].NCONFLEX);
    // Undoes the hiding done by BLimpiarClick.
    lineas_->show();
    distribucion_->show();
    if (asig && asig->Activa()) {
        PosicionaLineasEditor(*asig, s);
        // Remembers the line the editor itself chose, so that DataSourceAsigEditSesDataChange can
        // tell it from a user's pick. At the end of the table -1 is kept instead of an ID.
        idPosicionado_ = asig->Eof() ? -1 : (*asig)("ID").ComoEntero();
        if (modelo_) {
            modelo_->Recarga();
            // A negative current row becomes 0, so the first line is selected.
            lineas_->selectRow(std::max(modelo_->FilaActual(), 0));
        }
    }
    distribucion_->Muestra(s);
    CargandoEditor = 0;
}

// Titles are rebuilt from their keys at each call. The two flexible-connection columns get an
// empty title when the school has no flexible connections, matching their hiding in PreparaEditor.
void TFormEditarSesion1::TraduceEditor()
{
    TraduceListasSesion(sesion_.Reasignados, texto_.Entidades, texto_.Cajas);
    if (modelo_)
        for (const TituloColumna& c : TitulosLineas()) {
            const bool flex = std::string(c.campo) == "NCONFLEX" || std::string(c.campo) == "NIVELCON";
            modelo_->FijaTitulo(c.campo,
                                flex && Escuela().ConexionesFlexibles == 0 ? std::string() : Titulo(c));
        }
}

// The model first fills the shared texts from the edited session or, failing that, from the edited
// free text; the labels then copy them. The reassignments, the duration and the Disgregar button
// depend on SesionMostrada instead, so both indices matter to what appears.
void TFormEditarSesion1::MuestraSesionEditor()
{
    if (SesionReal(SeleccionEdicion().SesionEditada))
        MuestraSesionEditada(SeleccionEdicion().SesionEditada);
    else if (TextoLibreReal(SeleccionEdicion().TextoLibreEditado))
        MuestraTextoLibreEditado(SeleccionEdicion().TextoLibreEditado);
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    sesion_.NomAsg->setText(Q(t.Asig));
    sesion_.Prof->setText(Q(t.Prof));
    sesion_.Grup->setText(Q(t.Grupo));
    sesion_.Aula->setText(Q(t.Aula));
    labSesion_->setText(Q(t.Sesiones));
    labTipo_->setText(Q(t.Tipo));
    sesion_.DiaHora->setText(Q(t.DiaHora));
    sesion_.ProfVar->setText(Q(t.PatronProf));
    sesion_.AulaVar->setText(Q(t.PatronAula));
    const int s = SesionMostrada;
    const TextosSesionPanel p = TextosDeSesion(s);
    for (size_t k = 0; k < 3; ++k) {
        sesion_.Reasignados[k]->setEditText(Q(p.Reasignados[k]));
        sesion_.Reasignados[k]->setEnabled(ReasignacionPosible(s));
    }
    if (SesionReal(s)) {
        sesion_.Ses->setText(Q(DuracionSesion(s, t.Sesiones)));
    } else {
        // Without a real session the day and hour set above are cleared again, along with the
        // duration.
        sesion_.Ses->clear();
        sesion_.DiaHora->clear();
    }
    bDisgregar_->setEnabled(DisgregarPosible(s));
}

// An index of -1 means no record yet, so one is requested; if it is still -1 the limit has been
// reached and the user is told. Any other index that names no real text leaves the tab as it was.
void TFormEditarSesion1::MuestraTextoEditor()
{
    if (SeleccionEdicion().TextoLibreEditado == -1) SeleccionEdicion().TextoLibreEditado = NuevoTextoLibre();
    if (SeleccionEdicion().TextoLibreEditado == -1) {
        AvisaLimiteTextos();
        return;
    }
    if (!TextoLibreReal(SeleccionEdicion().TextoLibreEditado)) return;
    MuestraTextoLibreEditado(SeleccionEdicion().TextoLibreEditado);
    MuestraTextoLibre(texto_.Cajas, texto_.Entidades,
                      Escuela().TextosLibres[SeleccionEdicion().TextoLibreEditado]);
    ProponEntidad(texto_.Entidades, Entidades, EntidadActual);
}

// Stores the reassignments typed for the shown session. The search commands and Cerrar call it
// before they move to another session, because afterwards SesionMostrada would name a different
// one.
void TFormEditarSesion1::AplicaReasignacionEditor()
{
    AplicaReasignacion(SesionMostrada, TextosDe(sesion_.Reasignados), sesion_.TextosPropios());
    // Keeps at most four characters as the search key: "Laboratorio" is cut to "Labo", and a
    // shorter text passes whole.
    std::string tipo = S(labTipo_->text()).substr(0, 4);
    EstadoEditor().TextosEditados.Tipo = ClaveDeBusqueda(tipo);
}

// ---- session commands ----

void TFormEditarSesion1::DataSourceAsigEditSesDataChange()
{
    // Turns the picked line into a session: its fields become the search description, BuscaSesion
    // looks for a match, and the labels and distribution are redrawn. Changes during loading, a
    // closed table or its end are ignored.
    if (CargandoEditor == 1 || !DataMod) return;
    plat::Tabla& t = DataMod->TablaAsigEditSes;
    if (!t.Activa() || t.Eof()) return;
    // The grid follows the table after the editor positioned it: only a
    // line the user picks chooses a session.
    const int id = t("ID").ComoEntero();
    if (id == idPosicionado_) return;
    idPosicionado_ = id;
    TTextosSesion& x = EstadoEditor().TextosEditados;
    x.Asig = ClaveDeBusqueda(t("ASIG").ComoTexto());
    x.Prof = ClaveDeBusqueda(t("PROF").ComoTexto());
    x.Grupo = ClaveDeBusqueda(t("GRUP").ComoTexto());
    x.Aula = ClaveDeBusqueda(t("AULA").ComoTexto());
    // Only the first character is used, so a text beginning with 3 searches for "3".
    x.Sesiones = t("SESI").ComoTexto().substr(0, 1);
    // Cleared before the search so that a miss shows no session; SesionEditada changes only when
    // one is found.
    SesionMostrada = -1;
    const int f = BuscaSesion(0);
    if (f >= 0) SesionMostrada = SeleccionEdicion().SesionEditada = f;
    MuestraSesionEditor();
    distribucion_->Muestra(SesionMostrada);
}

// Steps on from the shown session to another that fits the description. With subject, group,
// teacher and room all empty there is nothing to search by, and the display stays. The lines grid
// is not repositioned here.
void TFormEditarSesion1::BOtraSesionClick()
{
    AplicaReasignacionEditor();
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return;
    SesionMostrada = SeleccionEdicion().SesionEditada = OtraSesion(SesionMostrada, ResultadoBusqueda);
    MuestraSesionEditor();
    distribucion_->Muestra(SesionMostrada);
}

void TFormEditarSesion1::BOtraAsigClick()
{
    // The search dialog is a replaceable function: if none is installed, or it returns false,
    // nothing changes.
    if (!TFormInfoSesion::DialogoBusqueda() || !TFormInfoSesion::DialogoBusqueda()(this)) return;
    AplicaReasignacionEditor();
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    if (t.Asig.empty() && t.Grupo.empty() && t.Prof.empty() && t.Aula.empty()) return;
    SesionMostrada = BuscaSesionDescrita(SesionMostrada, ResultadoBusqueda);
    MuestraSesionEditor();
    // Must be set before PreparaEditor, which copies SesionEditada back into SesionMostrada and
    // reloads the lines for it.
    SeleccionEdicion().SesionEditada = SesionMostrada;
    PreparaEditor();
}

// Forgets the session and its description before redrawing, so that the labels follow the cleared
// state. The grid and the distribution stay hidden until PreparaEditor next loads a real session.
void TFormEditarSesion1::BLimpiarClick()
{
    EstadoEditor().SesionPorPoner = SesionMostrada = -1;
    OlvidaDescripcion();
    MuestraSesionEditor();
    lineas_->hide();
    distribucion_->hide();
}

// When Disgrega reports false nothing is redrawn; otherwise both the distribution and the labels
// are read again.
void TFormEditarSesion1::BDisgregarClick()
{
    if (!Disgrega(SesionMostrada)) return;
    distribucion_->Muestra(SesionMostrada);
    MuestraSesionEditor();
}

// Reassignments are applied first, then PreparaPuesta settles which session is to be placed.
// SesionPorPoner is read after that call and handed on as the search result.
void TFormEditarSesion1::BCerrarClick()
{
    AplicaReasignacionEditor();
    SesionMostrada = PreparaPuesta(SesionMostrada);
    ResultadoBusqueda = EstadoEditor().SesionPorPoner;
}

// Writes the typed lines and entities to the edited record, or to a new one if that index is not
// real. The dialog closes as accepted only when PonTextoLibre returns 0; with no record available
// it warns and stays open.
void TFormEditarSesion1::BOKTextosClick()
{
    int registro = SeleccionEdicion().TextoLibreEditado;
    if (!TextoLibreReal(registro)) registro = NuevoTextoLibre();
    if (registro < 0) {
        AvisaLimiteTextos();
        return;
    }
    // An unknown or busy entity keeps the dialog open with the typed lines.
    if (PonTextoLibre(registro, DiaActual, HuecoActual, TextosDe(texto_.Cajas), TextosDe(texto_.Entidades)) !=
        0)
        return;
    SeleccionEdicion().TextoLibreEditado = registro;
    MuestraTextoEditor();
    done(QDialog::Accepted);
}

// The entities and the cell are set before exec, because showing the dialog already loads the
// tabs. The call blocks until the dialog closes, and its result code is not used: callers find the
// outcome in the shared selection and editor state. An empty traduce skips the translation.
void EjecutaEditorSesion(QWidget* dueno, TTipoEntidades tipo, int entidad, int dia, int hueco,
                         const std::function<void(QWidget*)>& traduce)
{
    auto* f = new TFormEditarSesion1(dueno);
    if (traduce) traduce(f);
    f->FijaEntidades(tipo);
    f->FijaCelda(entidad, dia, hueco);
    f->exec();
    delete f;
}
