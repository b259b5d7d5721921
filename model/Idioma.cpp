/*
 * Looks up message texts in the language file, falls back on the built-in ones, and formats them
 * with checked arguments. Each lookup goes through TextoCrudo, which tells the listener and then
 * reads the open file; the display forms pass its result through TextoParaMostrar. Formatted
 * messages compare the signatures of the translated and built-in texts before FormateaSeguro
 * prints anything. The file, the listener and the titles live in the TIdioma that IdiomaActual()
 * returns, so opening a file affects only the language in use at that moment.
 */
#include "model/Idioma.h"

#include "model/FormatoCelda.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace modelo {

namespace {

// The pointer sits in a function's static so that it is initialised before its first reader,
// whatever order global objects are built in. It is returned by reference because IdiomaEnUso
// swaps it in place.
TIdioma*& EnUso()
{
    static TIdioma* i = nullptr;
    return i;
}

// Cuts the text to fit and terminates it: "Lunes" into 5 bytes gives "Lune" and a zero. A size of
// 0 must leave first, since tam - 1 is unsigned and would wrap to a huge length.
void CopiaAcotada(char* buffer, std::size_t tam, const std::string& s)
{
    if (!buffer || tam == 0) return;
    std::size_t n = s.size() < tam - 1 ? s.size() : tam - 1;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
}

} // namespace

TIdioma& IdiomaActual()
{
    if (TIdioma* i = EnUso()) return *i;
    static TIdioma propio;
    return propio;
}

// Only the address is kept, so `idioma` has to outlive this scope.
IdiomaEnUso::IdiomaEnUso(TIdioma& idioma) : anterior_(std::exchange(EnUso(), &idioma)) {}

IdiomaEnUso::~IdiomaEnUso()
{
    // Scopes must end in the reverse order of their creation, or this would put back a pointer
    // that an inner scope still expects to replace.
    EnUso() = anterior_;
}

std::filesystem::path RutaArchivoIdioma(const std::string& nombre, const char* extension)
{
    return plat::BuscaEnCarpeta(plat::DirPrograma(), nombre + extension);
}

plat::ArchivoIni* IniIdioma()
{
    // The pointer is borrowed: the next AbreIdioma or CierraIdioma destroys the object behind it.
    return IdiomaActual().Ini.get();
}

void AbreIdioma()
{
    AbreIdioma(RutaArchivoIdioma(IdiomaActual().NombreIdioma));
}

void AbreIdioma(const std::filesystem::path& ruta)
{
    // The new file takes its place before its error is examined, so the lookup made for the
    // message below already goes through it and not through the previous file.
    IdiomaActual().Ini = std::make_unique<plat::ArchivoIni>(ruta);
    // A file there that cannot be read leaves the built-in texts, and is
    // never written over: said once, when it is opened.
    if (const std::string& error = IdiomaActual().Ini->Error(); !error.empty())
        plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                             error + " " + TraduceTexto("SIdiomaDeSerie", "Se usan los textos de serie."));
}

void CierraIdioma()
{
    IdiomaActual().Ini.reset();
}

std::string TextoParaMostrar(std::string s)
{
    // Writing the bound as i + 1 < size keeps s[i + 1] in range and copes with an empty string,
    // where size - 1 would wrap.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && s[i + 1] == 'n') {
            s[i] = ' ';
            s[i + 1] = '\n';
            ++i;
        }
    }
    return s;
}

OyenteConsultas InstalaOyenteConsultas(OyenteConsultas oyente)
{
    // The listener belongs to the language in use, not to the process; the one returned lets the
    // caller put it back.
    return std::exchange(IdiomaActual().Oyente, std::move(oyente));
}

std::string TextoCrudo(const std::string& seccion, const std::string& clave, const std::string& defecto)
{
    const TIdioma& idioma = IdiomaActual();
    // Comes before the test for an open file, so lookups are reported even when none is open.
    if (idioma.Oyente) idioma.Oyente(seccion, clave, defecto);
    const plat::ArchivoIni* ini = idioma.Ini.get();
    if (!ini) return defecto;
    // An empty default makes a missing key and an empty value look the same, and both end in
    // `defecto`.
    std::string v = ini->LeeCadena(seccion, clave, "");
    return v.empty() ? defecto : v;
}

void TraduceTextoSeccion(std::string& resultado, const std::string& seccion, const std::string& clave,
                         const std::string& defecto, char* buffer, std::size_t tam)
{
    resultado = TextoCrudo(seccion, clave, defecto);
    // The pairs become line breaks in the buffer only: the result stays as read.
    // The buffer is cut first, so a pair the cut splits stays a backslash.
    CopiaAcotada(buffer, tam, resultado);
    if (buffer && tam > 0) {
        // The converted text goes back over the same n bytes. That works because TextoParaMostrar
        // keeps the length, so the terminator stays where it was.
        const std::size_t n = std::strlen(buffer);
        const std::string mostrado = TextoParaMostrar(std::string(buffer, n));
        std::memcpy(buffer, mostrado.data(), n);
    }
}

void TraduceTexto(std::string& resultado, const std::string& clave, const std::string& defecto, char* buffer,
                  std::size_t tam)
{
    TraduceTextoSeccion(resultado, "Otros", clave, defecto, buffer, tam);
}

std::string TraduceTextoSeccion(const std::string& seccion, const std::string& clave,
                                const std::string& defecto)
{
    return TextoParaMostrar(TextoCrudo(seccion, clave, defecto));
}

std::string TraduceTexto(const std::string& clave, const std::string& defecto)
{
    return TraduceTextoSeccion("Otros", clave, defecto);
}

std::string TextoListaNoHecha(const std::string& porQue)
{
    // The reason is joined after the lookup, so backslash pairs inside it, as in a path, are not
    // turned into line breaks.
    return TraduceTexto("SListaNoHecha", "No se ha podido hacer la lista.") + "\n" + porQue;
}

// ---- formatting ----

namespace {

// Limits width and precision separately: 500 is accepted, 501 makes the conversion invalid.
constexpr long MaxAnchoFormato = 500;

enum class Clase { Entero, Real, Texto, Invalida };

struct Especificacion
{
    std::size_t inicio = 0;
    std::size_t fin = 0; // one past the conversion character
    char conversion = 0;
    Clase clase = Clase::Invalida;
};

// Parses the conversion that starts at formato[i] == '%' (not "%%").
Especificacion LeeEspecificacion(const std::string& f, std::size_t i)
{
    Especificacion e;
    e.inicio = i;
    std::size_t j = i + 1;
    // strchr also matches the terminator of its list, so a zero byte in the text must be ruled out
    // first or it would pass for a flag.
    while (j < f.size() && f[j] != '\0' && std::strchr("-+ #0", f[j]))
        ++j;
    // A width or precision beyond any sensible text would only make a huge string.
    auto numero = [&] {
        long v = 0;
        while (j < f.size() && f[j] >= '0' && f[j] <= '9') {
            // Stops adding at six digits but goes on consuming them, so v never exceeds 999999 and
            // cannot overflow, while j still ends past the number.
            if (v < 100000) v = v * 10 + (f[j] - '0');
            ++j;
        }
        return v;
    };
    bool desmedido = numero() > MaxAnchoFormato;
    if (j < f.size() && f[j] == '.') {
        ++j;
        // numero() stands on the left of || so that it runs even when the width was already too
        // large; it is what moves j past the digits.
        desmedido = numero() > MaxAnchoFormato || desmedido;
    }
    // Length modifiers are dropped when formatting: the argument's own type decides.
    while (j < f.size() && f[j] != '\0' && std::strchr("hlLqjzt", f[j]))
        ++j;
    if (j >= f.size() || desmedido) {
        // The class is still Invalida here, which callers take as a rejection of the whole format.
        e.fin = f.size();
        return e;
    }
    e.conversion = f[j];
    e.fin = j + 1;
    switch (f[j]) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
        e.clase = Clase::Entero;
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        e.clase = Clase::Real;
        break;
    case 's':
        e.clase = Clase::Texto;
        break;
    default:
        e.clase = Clase::Invalida;
        break; // n, p, *, $ and anything unknown
    }
    return e;
}

// Flags, width and precision of a conversion, without length modifiers.
std::string Banderas(const std::string& f, const Especificacion& e)
{
    std::string r;
    // The bound leaves out the conversion character: "%-5.2lf" yields "-5.2".
    for (std::size_t k = e.inicio + 1; k + 1 < e.fin; ++k)
        if (f[k] == '\0' || !std::strchr("hlLqjzt", f[k])) r += f[k];
    return r;
}

// Prints twice, first to measure and then into a string with room for the terminator, which the
// resize drops. Nothing checks that T suits the pattern, so the caller must pair them.
template <class T> std::string Imprime(const std::string& patron, T v)
{
    int n = std::snprintf(nullptr, 0, patron.c_str(), v);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), patron.c_str(), v);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

} // namespace

// "%s: %d de %d%%" gives "sii". Only the kind counts, so %d and %x are interchangeable in a
// translation.
std::string FirmaFormato(const std::string& formato)
{
    std::string firma;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        if (formato[i] != '%') continue;
        if (i + 1 < formato.size() && formato[i + 1] == '%') {
            ++i;
            continue;
        }
        Especificacion e = LeeEspecificacion(formato, i);
        switch (e.clase) {
        case Clase::Entero:
            firma += 'i';
            break;
        case Clase::Real:
            firma += 'f';
            break;
        case Clase::Texto:
            firma += 's';
            break;
        case Clase::Invalida:
            return "!";
        }
        // The loop's own increment then lands on the first character after the conversion.
        i = e.fin - 1;
    }
    return firma;
}

// Arguments are taken in order, one per conversion; too few fail, surplus ones are ignored. The
// text grows in a local string so that `salida` keeps its value on failure.
bool FormateaSeguro(const std::string& formato, const std::vector<ArgFormato>& args, std::string& salida)
{
    std::string r;
    std::size_t arg = 0;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        char c = formato[i];
        if (c != '%') {
            r += c;
            continue;
        }
        if (i + 1 < formato.size() && formato[i + 1] == '%') {
            r += '%';
            ++i;
            continue;
        }
        Especificacion e = LeeEspecificacion(formato, i);
        if (e.clase == Clase::Invalida || arg >= args.size()) return false;
        const ArgFormato& a = args[arg++];
        // The pattern is rebuilt with the length that fits the stored argument: "%05hd" is printed
        // as "%05lld".
        std::string patron = std::string(1, '%').append(Banderas(formato, e));
        switch (e.clase) {
        case Clase::Entero: {
            long long v = 0;
            if (const long long* p = std::get_if<long long>(&a))
                v = *p;
            else
                return false;
            // %c expects an int, not a long long, so it gets no "ll" and the value is reduced to
            // one byte.
            if (e.conversion == 'c')
                r += Imprime(patron + 'c', static_cast<int>(static_cast<unsigned char>(v)));
            else
                r += Imprime(patron + "ll" + e.conversion, v);
            break;
        }
        case Clase::Real: {
            double v = 0;
            if (const double* p = std::get_if<double>(&a))
                v = *p;
            else if (const long long* q = std::get_if<long long>(&a))
                v = static_cast<double>(*q);
            else
                return false;
            r += Imprime(patron + e.conversion, v);
            break;
        }
        case Clase::Texto: {
            const std::string* p = std::get_if<std::string>(&a);
            if (!p) return false;
            r += Imprime(patron + 's', p->c_str());
            break;
        }
        case Clase::Invalida:
            return false;
        }
        i = e.fin - 1;
    }
    salida = std::move(r);
    return true;
}

std::string FormateaTraduccionSeccion(const std::string& seccion, const std::string& clave,
                                      const std::string& defecto, const std::vector<ArgFormato>& args)
{
    const std::string traducido = TraduceTextoSeccion(seccion, clave, defecto);
    std::string salida;
    // "%d de %s" against "%s de %d" compares "is" with "si", so the built-in text is used. Two
    // invalid formats both sign "!" and match, but FormateaSeguro then refuses them.
    if (FirmaFormato(traducido) == FirmaFormato(defecto) && FormateaSeguro(traducido, args, salida))
        return salida;
    const std::string propio = TextoParaMostrar(defecto);
    if (FormateaSeguro(propio, args, salida)) return salida;
    // A call whose arguments do not fit its own text: show the text unformatted.
    return propio;
}

std::string FormateaTraduccion(const std::string& clave, const std::string& defecto,
                               const std::vector<ArgFormato>& args)
{
    return FormateaTraduccionSeccion("Otros", clave, defecto, args);
}

// ---- sections ----

std::string SeccionFormulario(const std::string& nombre)
{
    if (nombre == "MainForm") return "Menu";
    std::string s = nombre.substr(0, nombre.find('_'));
    // "Form" goes before "Marco", so "FormMarcoSoluc_1" loses both and ends as "Soluciones", while
    // "MarcoFormX" keeps "FormX".
    if (s.rfind("Form", 0) == 0) s.erase(0, 4);
    if (s.size() > 50) s.resize(50);
    if (s.rfind("Marco", 0) == 0) s.erase(0, 5);
    if (s.size() > 50) s.resize(50);
    if (s == "Soluc") s = "Soluciones";
    return s;
}

// ---- global texts ----

void TraduceTitulosYDias()
{
    // These are copies: opening or closing a file does not change them until this runs again.
    TIdioma& idioma = IdiomaActual();
    idioma.TituloAtencion = TraduceTexto("SAtencion", "Atenci\xF3n");
    idioma.TituloAdvertencia = TraduceTexto("SAdvertencia", "Advertencia");
    idioma.TituloInformacion = TraduceTexto("SInformacion", "Informaci\xF3n");
    static const char* const claves[7] = {"SLunes",   "SMartes", "SMiercoles", "SJueves",
                                          "SViernes", "SSabado", "SDomingo"};
    static const char* const defectos[7] = {"Lunes",   "Martes", "Miercoles", "Jueves",
                                            "Viernes", "Sabado", "Domingo"};
    for (int d = 0; d < 7; ++d)
        CopiaCampo(idioma.NombresDias[d], TraduceTexto(claves[d], defectos[d]).c_str());
}

void TraduceTextosImpresion()
{
    // These words are stored in the presentation, not in TIdioma, so putting another language in
    // use leaves them as they are.
    auto& TextosImpresion = PresentacionActual().TextosImpresion;
    CopiaCampo(TextosImpresion[TextoHorario], TraduceTexto("SHorario", "Horario").c_str());
    CopiaCampo(TextosImpresion[TextoProfesor], TraduceTexto("SProfe", "Profesor").c_str());
    CopiaCampo(TextosImpresion[TextoGrupo], TraduceTexto("SGrupo", "Grupo").c_str());
    CopiaCampo(TextosImpresion[TextoAula], TraduceTexto("SAula", "Aula").c_str());
}

} // namespace modelo
