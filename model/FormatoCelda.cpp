/*
 * Keeps the presentation settings in use and fills them with defaults. PresentacionActual() gives
 * the object that the innermost PresentacionEnUso scope put in use, or one built on first need,
 * and the default functions without a TPresentacion argument write into that one. The cell layouts
 * start from a common base that each view then adjusts. The hour texts are fixed fields with a
 * length byte, so they are read and written through the functions here.
 */
#include "model/FormatoCelda.h"

#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/CampoFijo.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace modelo {

namespace {

TPresentacion*& EnUso()
{
    static TPresentacion* p = nullptr;
    return p;
}

} // namespace

TPresentacion::TPresentacion()
{
    // Has to pass *this: the overload without arguments asks PresentacionActual(), which may be in
    // the middle of building this very object.
    TextosPresentacionPorDefecto(*this);
}

TPresentacion& PresentacionActual()
{
    if (TPresentacion* p = EnUso()) return *p;
    static TPresentacion propia;
    return propia;
}

// Stores the new pointer and keeps the earlier one for the destructor. Scopes must therefore end
// in the reverse order of their opening, and `p` must outlive its scope.
PresentacionEnUso::PresentacionEnUso(TPresentacion& p) : anterior_(std::exchange(EnUso(), &p)) {}

PresentacionEnUso::~PresentacionEnUso()
{
    EnUso() = anterior_;
}

void CopiaCampo(char* destino, int n, const char* origen)
{
    // A null source is copied as an empty text. With n at 0 or below nothing is written, and a
    // negative n never turns into a huge size_t.
    if (n > 0) plat::CopiaCampoFijo(destino, static_cast<size_t>(n), origen ? origen : "");
}

void FijaFuente(TFuente& f, int32_t color, const char* nombre, int32_t tamano)
{
    f.Color = color;
    CopiaCampo(f.Nombre, nombre);
    f.Tamano = tamano;
}

bool operator==(const TFuente& a, const TFuente& b)
{
    return a.Color == b.Color && a.Tamano == b.Tamano && std::strcmp(a.Nombre, b.Nombre) == 0;
}

TEntidad* ArrayEntidades(TTipoEntidades tipo)
{
    switch (tipo) {
    case TTipoEntidades::Grupos:
        return Escuela().Grupos;
    case TTipoEntidades::Profes:
        return Escuela().Profes;
    case TTipoEntidades::Aulas:
        return Escuela().Aulas;
    default:
        return nullptr;
    }
}

void ConfigCeldaPorDefecto(TFormatoCelda& f)
{
    // Entidades, EntidadActual and the reserved bytes are left as they were.
    f.NumLineas = 2;
    f.AltoLinea = 24;
    f.AnchoCelda = 92;
    for (auto& it : f.Items)
        std::memset(it, 0, sizeof it);
    CopiaCampo(f.Items[0], "As4");
    CopiaCampo(f.Items[1], "Pr4");
    CopiaCampo(f.Items[2], "Gr");
    for (int i = 3; i < NumItemsCelda; ++i)
        CopiaCampo(f.Items[i], ".");
    for (auto& r : f.RectItems)
        r = TRectItem{};
    f.HoraDesde = 1;
    // Taken from the school at the moment of the call: a later change of NumHoras does not reach
    // layouts already filled.
    f.HoraHasta = Escuela().NumHoras;
    f.DibujarLineas = 1;
    f.Borrador = 0;
    f.EnColor = 1;
    f.ListaProf = 0;
    f.Comentarios = 0;
    f.UnoPorHoja = 0;
    f.AcumularGrupos = 0;
    f.EnTodasCeldas = 0;
    f.MediaActual = 0;
    f.DiaActual = 0;
    f.HuecoActual = 0;
    f.SesionActual = -11;
}

namespace {

void FijaRect(TFormatoCelda& f, int item, int l, int t, int r, int b)
{
    f.RectItems[item] = TRectItem{l, t, r, b};
}

} // namespace

void FormatoVistaPorDefecto(TFormatoCelda& f, int indice)
{
    // Comes first because the cases below overwrite parts of it. A group view blanks item 2 ("Gr")
    // and a teacher view item 1 ("Pr4").
    ConfigCeldaPorDefecto(f);
    switch (indice) {
    case FormatoGrupo:
    case FormatoGrupos:
        f.Entidades = TTipoEntidades::Grupos;
        CopiaCampo(f.Items[2], ".");
        FijaRect(f, 0, 4, 4, indice == FormatoGrupo ? 44 : 42, 20);
        FijaRect(f, 1, 48, 4, 88, 20);
        break;
    case FormatoProfe:
    case FormatoProfes:
        f.Entidades = TTipoEntidades::Profes;
        CopiaCampo(f.Items[1], ".");
        FijaRect(f, 0, 4, 4, 44, 20);
        FijaRect(f, 2, 48, 4, 88, 20);
        break;
    default:
        f.Entidades = TTipoEntidades::Aulas;
        FijaRect(f, 0, 4, 4, 44, 20);
        FijaRect(f, 1, 48, 4, 88, 20);
        FijaRect(f, 2, 92, 4, 132, 20);
        // The third rectangle ends at 132, so the cell widens from 92 to 136, which keeps the
        // margin of 4 that the other views have (88 + 4 = 92).
        f.AnchoCelda = 136;
        break;
    }
}

void FormatosCeldaPorDefecto()
{
    for (int i = 0; i < NumFormatosCelda; ++i)
        FormatoVistaPorDefecto(PresentacionActual().FormatosCelda[i], i);
}

std::string InicioTextoHora(const TTextoHora& t)
{
    // The length byte is capped at the field's size and the text also ends at the first zero: a
    // length of 200 over "08:00" and zeros gives 5 characters.
    size_t n = t.LongInicio > sizeof t.Inicio ? sizeof t.Inicio : t.LongInicio;
    return std::string(t.Inicio, strnlen(t.Inicio, n));
}

std::string MinutosTextoHora(const TTextoHora& t)
{
    size_t n = t.LongMinutos > sizeof t.Minutos ? sizeof t.Minutos : t.LongMinutos;
    return std::string(t.Minutos, strnlen(t.Minutos, n));
}

void FijaInicioTextoHora(TTextoHora& t, const std::string& s)
{
    size_t n = s.size() > sizeof t.Inicio ? sizeof t.Inicio : s.size();
    // Clears what a longer earlier text left. A text of 10 characters fills the field with no
    // terminator, so the field must not be read as a C string.
    std::memset(t.Inicio, 0, sizeof t.Inicio);
    std::memcpy(t.Inicio, s.data(), n);
    t.LongInicio = static_cast<uint8_t>(n);
}

void FijaMinutosTextoHora(TTextoHora& t, const std::string& s)
{
    size_t n = s.size() > sizeof t.Minutos ? sizeof t.Minutos : s.size();
    std::memset(t.Minutos, 0, sizeof t.Minutos);
    std::memcpy(t.Minutos, s.data(), n);
    t.LongMinutos = static_cast<uint8_t>(n);
}

void TextosPresentacionPorDefecto(TPresentacion& p)
{
    auto& TextosImpresion = p.TextosImpresion;
    CopiaCampo(TextosImpresion[TextoHorario], "HORARIO");
    CopiaCampo(TextosImpresion[TextoProfesor], "PROFESOR");
    CopiaCampo(TextosImpresion[TextoGrupo], "GRUPO");
    CopiaCampo(TextosImpresion[TextoAula], "AULA");
    for (int i = 0; i < NumTextosHoras; ++i) {
        TTextoHora& t = p.TextosHoras[i];
        std::memset(&t, 0, sizeof t);
        // Rows go in pairs: i = 0 gives "1", "01:00" and "60"; i = 1 gives "1½", "01:30" and "30".
        // The last, i = 39, gives "20½", whose three bytes and terminator just fill Numero.
        const int h = i / 2 + 1;
        const bool par = i % 2 == 0;
        char buf[32];
        // "½" is one Windows-1252 byte.
        std::snprintf(buf, sizeof buf, par ? "%d" : "%d\xBD", h);
        CopiaCampo(t.Numero, buf);
        CopiaCampo(t.Texto, buf);
        std::snprintf(buf, sizeof buf, par ? "%02d:00" : "%02d:30", h);
        FijaInicioTextoHora(t, buf);
        FijaMinutosTextoHora(t, par ? "60" : "30");
    }
    FijaFuente(p.FuenteInterfaz, 0, "Arial", 8);
    p.PosSplitPlantilla1 = 450;
    p.PosSplitPlantilla2 = 540;
}

void TextosPresentacionPorDefecto()
{
    TextosPresentacionPorDefecto(PresentacionActual());
    // The same figures as PesoHuecosInicial and its companions in Escuela.h; the two places must
    // agree.
    Escuela().PesoHuecos = 50;
    Escuela().PesoProhib = 20;
    Escuela().PesoPrefer = 10;
    Escuela().PesoPonder = 5;
    Escuela().PesoAlter = 50;
}

} // namespace modelo
