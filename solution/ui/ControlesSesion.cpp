/*
 * Builds the two tabs of the session windows and moves data between their controls and the model.
 * CreaPestanaSesion and CreaPestanaTexto return plain structs of pointers whose widgets belong to
 * the tab page, so a struct must not be used after its page is gone. The lookups start without a
 * list: AbreListasSesion opens the data module's tables and then fills them. MuestraTextoLibre and
 * ProponEntidad write into the controls, and the two TextosDe read them back. Arrays of three
 * share one order throughout: teacher, group, room.
 */
#include "solution/ui/ControlesSesion.h"

#include "dataentry/Modulo.h"
#include "model/EdicionSesiones.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/InformeColocacion.h"
#include "platform/EjecutaOrden.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"
#include "solution/InfoSesion.h"
#include "solution/ui/ControlesDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace {

// Both arrays are indexed like CombosEntidades; a change of order here must also be made in
// CreaCombosEntidades, MuestraTextoLibre and ProponEntidad.
const char* const ClavesListas[3] = {"SListaProf", "SListaGrup", "SListaAulas"};
const char* const TitulosListas[3] = {"Lista de profesores", "Lista de grupos", "Lista de aulas"};

// An id below 0, or from INDETERMINADO up, stands for no entity and gives an empty text, so
// writing the result into a lookup clears it.
QString Abrev(const TEntidad* arr, int32_t id)
{
    return id >= 0 && id < INDETERMINADO ? plat::AQString(AbrevDe(arr, CapacidadDeEntidades(arr), id))
                                         : QString();
}

// The lookups of a teacher, group and room (ABREV of the data module's
// lists) named `nombres`.
CombosEntidades CreaCombosEntidades(const std::array<const char*, 3>& nombres, QWidget* padre)
{
    plat::Tabla TDataMod::*listas[3] = {&TDataMod::TablaProfList, &TDataMod::TablaGrupList,
                                        &TDataMod::TablaAulaList};
    CombosEntidades r{};
    // The group lookup (k = 1) shows NIVEL beside the abbreviation, where the other two show
    // NOMBRE.
    for (size_t k = 0; k < 3; ++k)
        r[k] = ComboBusquedaDialogo(nombres[k], listas[k], {{k == 1 ? "NIVEL" : "NOMBRE", 20}},
                                    ClavesListas[k], TitulosListas[k], padre);
    return r;
}

// The five line boxes, named `prefijo` 1 to 5.
CajasTextoLibre CreaCajasTexto(const char* prefijo, QWidget* padre)
{
    CajasTextoLibre r{};
    for (size_t i = 0; i < 5; ++i)
        r[i] = new TCajaTextoLibre(QString::fromLatin1(prefijo) + QString::number(i + 1), padre);
    return r;
}

// The labels "1" to "5" of the boxes, and those of the free text's lookups.
std::array<QLabel*, 5> CreaNumerosTexto(QWidget* padre)
{
    std::array<QLabel*, 5> r{};
    for (size_t i = 0; i < 5; ++i) {
        // Object names run from Label10 to Label14 while the texts run from 1 to 5: i = 4 gives
        // "Label14" showing "5".
        const std::string nombre = "Label" + std::to_string(10 + i), num = std::to_string(i + 1);
        r[i] = EtiquetaDialogo(nombre.c_str(), num.c_str(), padre);
    }
    return r;
}

std::array<QLabel*, 3> CreaRotulosTexto(QWidget* padre)
{
    return {EtiquetaDialogo("LProfesor", "Profesor:", padre), EtiquetaDialogo("LGrupo2", "Grupo:", padre),
            EtiquetaDialogo("LAula2", "Aula:", padre)};
}

} // namespace

QLabel* ValorSesion(const char* nombre, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QPushButton* BotonSesion(const char* nombre, const char* texto, const char* pista, QWidget* padre)
{
    auto* b = new QPushButton(plat::AQString(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (pista) b->setToolTip(plat::AQString(pista));
    return b;
}

TCajaTextoLibre::TCajaTextoLibre(const QString& nombre, QWidget* padre)
    : TComboBusqueda(DataMod ? &DataMod->TablaTextosCelda : nullptr, "TEXTO", {}, padre)
{
    setObjectName(nombre);
    lineEdit()->setMaxLength(LongLineaTexto);
}

void TCajaTextoLibre::showPopup()
{
    // Runs before the base class opens the list, so the handler can still prepare what the list
    // will show.
    if (alAbrir_) alAbrir_();
    TComboBusqueda::showPopup();
}

void TraduceListasSesion(const CombosEntidades& a, const CombosEntidades& b, const CajasTextoLibre& cajas)
{
    for (size_t k = 0; k < 3; ++k) {
        const QString t = plat::AQString(TraduceTexto(ClavesListas[k], TitulosListas[k]));
        a[k]->FijaTituloLista(t);
        b[k]->FijaTituloLista(t);
    }
    const QString texto = plat::AQString(TraduceTexto("STexto", "Texto"));
    for (TCajaTextoLibre* c : cajas) {
        c->FijaTituloLista(texto);
        c->lineEdit()->setPlaceholderText(texto);
    }
}

void AbreListasSesion(bool conLineas, std::initializer_list<TComboBusqueda*> combos)
{
    if (!DataMod) return;
    for (plat::Tabla* t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                           &DataMod->TablaAulaList, &DataMod->TablaTextosCelda, &DataMod->TablaAsigEditSes}) {
        // The lines table is opened only for the callers that ask for it.
        if (t == &DataMod->TablaAsigEditSes && !conLineas) continue;
        // A missing work table leaves its lookups empty; one that cannot be
        // looked at or read (another program keeps it) does so too, and says why.
        if (t->Activa()) continue;
        // Each table gets its own EjecutaOrden, so a failure with one is reported and the loop
        // goes on to the next.
        plat::EjecutaOrden(
            [t] {
                if (t->Existe()) t->Abre();
            },
            IdiomaActual().TituloAtencion);
    }
    // Only lookups without entries are filled, so calling this again keeps the filled ones as they
    // are and gives the empty ones another try.
    for (TComboBusqueda* c : combos)
        if (c->count() == 0) c->Rellena();
}

std::function<void()> OrdenSesion(std::function<void()> orden)
{
    // The command is moved into the returned function, which can outlive this call. The caption is
    // read at each run and not here, so it follows the language in use at that moment.
    return [orden = std::move(orden)] { plat::EjecutaOrden(orden, IdiomaActual().TituloAtencion); };
}

void CierraTablaDiciendo(plat::Tabla& t)
{
    plat::CierraTablaDiciendo(t, IdiomaActual().TituloAtencion);
}

std::array<std::string, 3> TextosDe(const CombosEntidades& c)
{
    return {plat::DeQString(c[0]->Texto()), plat::DeQString(c[1]->Texto()), plat::DeQString(c[2]->Texto())};
}

std::array<std::string, 5> TextosDe(const CajasTextoLibre& c)
{
    std::array<std::string, 5> r;
    for (size_t i = 0; i < 5; ++i)
        r[i] = plat::DeQString(c[i]->currentText());
    return r;
}

// Overwrites all eight controls. A line without text empties its box, and an id that names no
// entity empties its lookup, so nothing of the text shown before remains.
void MuestraTextoLibre(const CajasTextoLibre& cajas, const CombosEntidades& entidades, const TTextoLibre& t)
{
    for (size_t i = 0; i < 5; ++i)
        cajas[i]->setEditText(plat::AQString(LineaTexto(t, static_cast<int>(i))));
    entidades[0]->setEditText(Abrev(Escuela().Profes, t.IdProf));
    entidades[1]->setEditText(Abrev(Escuela().Grupos, t.IdGrupo));
    entidades[2]->setEditText(Abrev(Escuela().Aulas, t.IdAula));
}

void ProponEntidad(const CombosEntidades& entidades, TTipoEntidades tipo, int entidad)
{
    const TEntidad* arr = ArrayEntidades(tipo);
    // Leaves the lookups as they are when the kind has no array or no entity is chosen; going on
    // with a negative id would blank the lookup instead.
    if (!arr || entidad < 0) return;
    // Any other kind that has an array falls to the room lookup. For Grupos and entity 5, k is 1
    // and the second lookup gets that group's abbreviation.
    const size_t k = tipo == TTipoEntidades::Profes ? 0 : tipo == TTipoEntidades::Grupos ? 1 : 2;
    entidades[k]->setEditText(Abrev(arr, entidad));
}

std::array<std::string, 3> PestanaSesion::TextosPropios() const
{
    // Same order as TextosDe of the lookups, so both results can be compared or paired index by
    // index. The ProfVar and AulaVar patterns are not part of it.
    return {plat::DeQString(Prof->text()), plat::DeQString(Grup->text()), plat::DeQString(Aula->text())};
}

PestanaSesion CreaPestanaSesion(QTabWidget* pagina, const std::array<ValorPropio, 2>& propios)
{
    PestanaSesion r;
    // Created without a parent because addTab takes it over; the controls made below belong to it
    // and are destroyed with it.
    r.Tab = new QWidget;
    r.Tab->setObjectName(QStringLiteral("TabSesion"));
    pagina->addTab(r.Tab, plat::AQString("Sesi\xF3n"));
    r.NomAsg = ValorSesion("labNomAsg", r.Tab);
    r.Prof = ValorSesion("labProf", r.Tab);
    r.ProfVar = ValorSesion("labProfVar", r.Tab);
    r.Grup = ValorSesion("labGrup", r.Tab);
    r.Aula = ValorSesion("labAula", r.Tab);
    r.AulaVar = ValorSesion("labAulaVar", r.Tab);
    for (size_t i = 0; i < 2; ++i)
        r.Propios[i] = ValorSesion(propios[i].nombre, r.Tab);
    // The order must match Valores(): a window pairs caption i with value i, and the window's own
    // two values come last.
    const std::array<std::pair<const char*, const char*>, 6> rotulos{{{"LAsig", "Asig:"},
                                                                      {"LProf", "Prof:"},
                                                                      {"LGrupo", "Grupo:"},
                                                                      {"LAula", "Aula:"},
                                                                      {propios[0].rotulo, propios[0].texto},
                                                                      {propios[1].rotulo, propios[1].texto}}};
    for (size_t i = 0; i < 6; ++i)
        r.Rotulos[i] = EtiquetaDialogo(rotulos[i].first, rotulos[i].second, r.Tab);
    r.RotuloReasignar = EtiquetaDialogo("LReasignar", "Reasignar a:", r.Tab);
    r.Reasignados = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"}, r.Tab);
    r.Ses = ValorSesion("labses", r.Tab);
    r.DiaHora = ValorSesion("labdh", r.Tab);
    return r;
}

void PestanaTexto::Desconecta(QObject* receptor) const
{
    // Removes the connections from the line edit inside each box to `receptor`; those made from
    // the combo box itself stay.
    for (TCajaTextoLibre* c : Cajas)
        c->lineEdit()->disconnect(receptor);
}

PestanaTexto CreaPestanaTexto(QTabWidget* pagina, const char* prefijo)
{
    PestanaTexto r;
    r.Tab = new QWidget;
    r.Tab->setObjectName(QStringLiteral("TabTextoLibre"));
    pagina->addTab(r.Tab, QStringLiteral("Texto libre"));
    r.Cajas = CreaCajasTexto(prefijo, r.Tab);
    r.Numeros = CreaNumerosTexto(r.Tab);
    r.RotuloDestino = EtiquetaDialogo("LPonerestos", "Poner estos textos en:", r.Tab);
    r.Entidades = CreaCombosEntidades(
        {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto", "wwDBLookupComboDlgAulasTexto"},
        r.Tab);
    r.Rotulos = CreaRotulosTexto(r.Tab);
    return r;
}
