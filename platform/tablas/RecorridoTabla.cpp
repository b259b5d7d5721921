// A table object walked as a grid and a search see it: its rows by their
// place in the view, its index chosen, a key sought, a range or a filter
// set, a record located, a place kept and gone back to. What keeps the view
// (its order, its filter, its edits) is Tabla.cpp's.
#include "platform/tablas/Tabla.h"

#include "platform/Win1252.h"
#include "platform/tablas/OrdenFilas.h"
#include "platform/tablas/TablaInterna.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// --- rows as a grid shows them

int Tabla::FilasVisibles() const
{
    if (!archivo_) return 0;
    Sincroniza();
    // The row being inserted has no record in `vista_` yet, so it is counted apart.
    return static_cast<int>(vista_.size()) + (estado_ == EstadoTabla::Insertando ? 1 : 0);
}

int Tabla::FilaVisibleActual() const
{
    if (!archivo_) return -1;
    // `pos_` indexes `vista_`, which lacks the new row, so an insertion keeps its own place.
    if (estado_ == EstadoTabla::Insertando) return posInsercion_;
    Sincroniza();
    return vista_.empty() ? -1 : pos_;
}

int64_t Tabla::RegistroEnFila(int fila) const
{
    if (!archivo_ || fila < 0) return -1;
    Sincroniza();
    if (estado_ == EstadoTabla::Insertando) {
        if (fila == posInsercion_) return -1;
        // The new row pushes the later ones down by one: with an insertion at 2, grid row 3 is
        // vista_[2], while row 2 itself has no record and gives -1.
        if (fila > posInsercion_) --fila;
    }
    if (fila >= static_cast<int>(vista_.size())) return -1;
    return vista_[static_cast<size_t>(fila)];
}

std::string Tabla::TextoEnFila(int fila, int campo) const
{
    if (!archivo_ || campo < 0 || campo >= static_cast<int>(archivo_->dbf.Campos().size())) return "";
    // The row being edited or inserted is shown from the field objects, which hold what has been
    // typed; the file's bytes would show the old values, or none for a new row.
    const bool enBuffer = (estado_ == EstadoTabla::Insertando && fila == posInsercion_) ||
                          (estado_ == EstadoTabla::Editando && fila == FilaVisibleActual());
    if (enBuffer) return campos_[static_cast<size_t>(campo)]->ComoTexto();
    const int64_t r = RegistroEnFila(fila);
    if (r < 0) return "";
    const CampoDbf& c = archivo_->dbf.Campos()[static_cast<size_t>(campo)];
    std::string_view b = archivo_->dbf.BytesCampo(static_cast<uint32_t>(r), campo);
    // A memo's bytes in the row only lead to its text, which LeeMemo fetches.
    if (c.tipoFisico == 'M') return archivo_->dbf.LeeMemo(c, b);
    return TextoDeCampo(c, b);
}

int Tabla::EnteroEnFila(int fila, int campo) const
{
    if (!archivo_ || campo < 0 || campo >= static_cast<int>(archivo_->dbf.Campos().size())) return 0;
    const bool enBuffer = (estado_ == EstadoTabla::Insertando && fila == posInsercion_) ||
                          (estado_ == EstadoTabla::Editando && fila == FilaVisibleActual());
    if (enBuffer) return campos_[static_cast<size_t>(campo)]->ComoEntero();
    const int64_t r = RegistroEnFila(fila);
    if (r < 0) return 0;
    const CampoDbf& c = archivo_->dbf.Campos()[static_cast<size_t>(campo)];
    if (!EsNumerico(c)) {
        // Texts and logicals the way a field reads them, from the row's bytes.
        const std::string t = Recorta(TextoEnFila(fila, campo));
        double v = 0;
        // A logical gives 1 or 0 and a blank text 0; a text that is not a number throws rather
        // than passing for 0.
        if (c.tipoFisico == 'L')
            v = ValorLogico(archivo_->dbf.BytesCampo(static_cast<uint32_t>(r), campo));
        else if (!t.empty() && !LeeNumero(t, v))
            throw ErrorValorCampo(ErrorValorCampo::Motivo::NumeroNoValido, c.nombre, t);
        // Clamped before the cast, since converting a double outside the range of int is
        // undefined. With the default rounding mode halves go to the even number: 2.5 gives 2 and
        // 3.5 gives 4.
        return static_cast<int>(std::clamp(std::nearbyint(v), double(INT_MIN), double(INT_MAX)));
    }
    const double v = std::nearbyint(NumeroDe(archivo_->dbf.BytesCampo(static_cast<uint32_t>(r), campo)));
    return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

bool Tabla::IrAFilaVisible(int fila)
{
    ExigeActiva();
    // Asking for the row already current returns before SalDeEdicion, so an edit or insertion in
    // progress goes on.
    if (fila == FilaVisibleActual()) return true;
    const int64_t r = RegistroEnFila(fila);
    if (r < 0) return false;
    // The record was looked up first because `fila` counts the rows as the caller sees them, a row
    // being inserted included. Leaving the edit can move rows, so from here on the record number
    // is what identifies the row.
    SalDeEdicion();
    Sincroniza();
    // Most often the row is still where it was asked for (nothing was being
    // edited or inserted): no need to look for it.
    auto it = fila < static_cast<int>(vista_.size()) && vista_[static_cast<size_t>(fila)] == r
                  ? vista_.begin() + fila
                  : std::find(vista_.begin(), vista_.end(), static_cast<uint32_t>(r));
    // The row may have left the view when the edit ended; the position is then not set here, but
    // the edit is over all the same.
    if (it == vista_.end()) return false;
    pos_ = static_cast<int>(it - vista_.begin());
    registroActual_ = *it;
    eof_ = bof_ = false;
    Desplazado();
    return true;
}

uint64_t Tabla::VersionVista() const
{
    Sincroniza();
    return cambiosVista_;
}

// --- indexes

void Tabla::FijaIndice(std::string_view nombreTag)
{
    CambiaOrden(Recorta(nombreTag), "");
}

void Tabla::FijaCamposIndice(std::string_view campos)
{
    CambiaOrden("", Recorta(campos));
}

// An order that cannot be built leaves the previous one in place.
void Tabla::CambiaOrden(std::string nombreTag, std::string campos)
{
    std::string anteriorNombre = nombreIndice_, anteriorCampos = camposIndice_;
    // A new-record handler that reorders the table (the line grids put it on
    // its number order) keeps the row it is filling: leaving it would drop it,
    // as its defaults do not count as changes, and the user could never add it.
    const bool enManejador = enNuevoRegistro_ && estado_ == EstadoTabla::Insertando;
    // Noted before the sort, while `posInsercion_` still refers to the old order: a row being
    // added at the end must stay at the end.
    const bool anadiendo = enManejador && posInsercion_ >= static_cast<int>(vista_.size());
    if (archivo_ && !enManejador) SalDeEdicion();
    nombreIndice_ = std::move(nombreTag);
    camposIndice_ = std::move(campos);
    if (!archivo_) return;
    try {
        PreparaOrden();
    } catch (...) {
        nombreIndice_ = anteriorNombre;
        camposIndice_ = anteriorCampos;
        throw;
    }
    // Without a range before or now, and with the filter's rows known, the
    // shown rows stay the same: only their order changes, and an order that
    // already holds (a table numbered in the order asked for) costs one look.
    const bool mismasFilas =
        !hayRango_ && versionVista_ == archivo_->dbf.Version() && !(filtrada_ && filtroFuncion_);
    // A range's limits are keys of the order it was set under, so it does not outlive a change of
    // order.
    hayRango_ = false;
    if (mismasFilas) {
        // Without an order the rows go by record number, which is what `vista_` holds.
        if (orden_)
            OrdenaFilas(archivo_->dbf, *orden_, vista_);
        else if (!std::is_sorted(vista_.begin(), vista_.end()))
            std::sort(vista_.begin(), vista_.end());
        ++cambiosVista_;
    } else {
        ReconstruyeVista();
    }
    // The sort moved rows under `pos_`, so the current record is passed by its number, along with
    // its old position.
    Reposiciona(registroActual_, pos_);
    // An added row stays after the last one; an inserted row goes where the current record now
    // stands, or to 0 when there is no position.
    if (enManejador) posInsercion_ = anadiendo ? static_cast<int>(vista_.size()) : std::max(pos_, 0);
    CambioRegistro();
}

std::vector<std::string> Tabla::NombresIndices() const
{
    std::vector<std::string> r;
    for (const DefIndice& d : tags_)
        r.push_back(d.nombre);
    return r;
}

std::string Tabla::TagDeCampo(std::string_view campo) const
{
    for (const DefIndice& d : tags_) {
        const std::vector<std::string> campos = CamposDeIndice(d);
        // Only an index's leading field counts: one on A;B answers for A and not for B. The first
        // match in the order of `tags_` wins.
        if (!campos.empty() && IgualesSinCaso(campos.front(), Recorta(campo))) return d.nombre;
    }
    return {};
}

std::string Tabla::PrimerCampoOrden() const
{
    if (!archivo_ || !orden_ || orden_->campos.empty()) return {};
    return archivo_->dbf.Campos()[static_cast<size_t>(orden_->campos.front())].nombre;
}

bool Tabla::BuscaClave(const ValoresClave& clave)
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    if (!orden_) throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene un \xEDndice activo para buscar");
    size_t p = LimiteInferior(clave, false);
    // The row found is the first candidate for the key, not yet a match, hence the comparison. On
    // a miss the cursor stays where it was, though any edit has already ended.
    if (p >= vista_.size() || ComparaConClave(vista_[p], clave, false) != 0) return false;
    pos_ = static_cast<int>(p);
    registroActual_ = vista_[p];
    eof_ = bof_ = false;
    Desplazado();
    return true;
}

void Tabla::BuscaCercano(const ValoresClave& clave)
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    if (!orden_) throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene un \xEDndice activo para buscar");
    if (vista_.empty()) {
        eof_ = bof_ = true;
        Desplazado();
        return;
    }
    size_t p = LimiteInferior(clave, false);
    eof_ = bof_ = false;
    // No row reaches the key: the cursor rests on the last row with `eof_` set, which tells the
    // caller that the row shown is not at or past the key.
    if (p >= vista_.size()) {
        p = vista_.size() - 1;
        eof_ = true;
    }
    pos_ = static_cast<int>(p);
    registroActual_ = vista_[p];
    Desplazado();
}

void Tabla::FijaRango(const ValoresClave& desde, const ValoresClave& hasta)
{
    ExigeActiva();
    SalDeEdicion();
    // Checked before the limits are stored, so a refused call leaves an earlier range as it was.
    if (!orden_) throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene un \xEDndice activo para el rango");
    rangoDesde_ = desde;
    rangoHasta_ = hasta;
    hayRango_ = true;
    ReconstruyeVista();
    VeAlPrimero();
}

void Tabla::CancelaRango()
{
    // Returning here keeps a call with no range set from ending an edit or rebuilding the view.
    if (!hayRango_) return;
    hayRango_ = false;
    if (!archivo_) return;
    SalDeEdicion();
    RehaceVista();
}

// --- filters

void Tabla::FijaFiltro(Filtro f)
{
    // The new filter has to be in place for ValidaFiltro to examine it, so the old one is kept
    // aside and put back if that throws.
    Filtro anterior = std::move(filtro_);
    filtro_ = std::move(f);
    if (!archivo_) return;
    try {
        ValidaFiltro();
    } catch (...) {
        filtro_ = std::move(anterior);
        throw;
    }
    // While filtering is off the filter is only stored, and the edit and the view are left alone
    // until FijaFiltrada turns it on.
    if (!filtrada_) return;
    SalDeEdicion();
    RehaceVista();
}

void Tabla::FijaFiltrada(bool si)
{
    if (filtrada_ == si) return;
    if (archivo_) {
        SalDeEdicion();
        // Validated before `filtrada_` changes, so a filter that fails leaves the table
        // unfiltered.
        if (si) ValidaFiltro();
    }
    filtrada_ = si;
    if (!archivo_) return;
    RehaceVista();
}

void Tabla::FijaFiltroFuncion(std::function<bool(Tabla&)> f)
{
    filtroFuncion_ = std::move(f);
    if (!archivo_ || !filtrada_) return;
    SalDeEdicion();
    RehaceVista();
}

bool Tabla::Localiza(const Filtro& f)
{
    ExigeActiva();
    SalDeEdicion();
    // Field names are checked ahead of the search, so a wrong one throws even when the view has no
    // rows to test.
    for (const Filtro::Condicion& c : f.Condiciones())
        if (archivo_->dbf.IndiceCampo(c.campo) < 0)
            throw ErrorTabla("La tabla " + nombreTabla_ + " no tiene el campo " + c.campo);
    Sincroniza();
    // The search starts at the first row of the view, not after the current one, so repeating it
    // finds the same row again. Records outside the view are not found.
    for (size_t p = 0; p < vista_.size(); ++p) {
        if (!Cumple(vista_[p], f)) continue;
        pos_ = static_cast<int>(p);
        registroActual_ = vista_[p];
        eof_ = bof_ = false;
        Desplazado();
        return true;
    }
    return false;
}

// --- bookmarks

Marcador Tabla::ObtenMarcador() const
{
    ExigeActiva();
    Sincroniza();
    // A bookmark holds the record number, not the position, so it still finds its row after the
    // view is sorted anew.
    return Marcador{registroActual_};
}

bool Tabla::MarcadorValido(const Marcador& m) const
{
    if (!archivo_ || m.registro < 0) return false;
    Sincroniza();
    return std::find(vista_.begin(), vista_.end(), static_cast<uint32_t>(m.registro)) != vista_.end();
}

void Tabla::IrAMarcador(const Marcador& m)
{
    ExigeActiva();
    SalDeEdicion();
    Sincroniza();
    // A negative number must not reach the cast: -1 would become 4294967295 and be sought as a
    // record.
    auto it = m.registro < 0 ? vista_.end()
                             : std::find(vista_.begin(), vista_.end(), static_cast<uint32_t>(m.registro));
    if (it == vista_.end()) throw ErrorTabla("Marcador no v\xE1lido en la tabla " + nombreTabla_);
    pos_ = static_cast<int>(it - vista_.begin());
    registroActual_ = *it;
    eof_ = bof_ = false;
    Desplazado();
}

int Tabla::ComparaMarcadores(const Marcador& a, const Marcador& b) const
{
    if (a == b) return 0;
    auto posicion = [&](const Marcador& m) -> long {
        // A bookmark with no row in the view sorts after those that have one; when both lack one,
        // the record numbers decide.
        if (!archivo_ || m.registro < 0) return LONG_MAX;
        auto it = std::find(vista_.begin(), vista_.end(), static_cast<uint32_t>(m.registro));
        return it == vista_.end() ? LONG_MAX : static_cast<long>(it - vista_.begin());
    };
    // Brings the view up to date before `posicion` looks at it, so both places are taken from the
    // same rows.
    Sincroniza();
    long pa = posicion(a), pb = posicion(b);
    if (pa != pb) return pa < pb ? -1 : 1;
    return a.registro < b.registro ? -1 : 1;
}

} // namespace plat
