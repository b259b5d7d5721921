#include "platform/Ini.h"

#include "platform/Archivos.h"
#include "platform/IdentidadArchivo.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

namespace plat {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Whether the bytes of a file read as UTF-8 (TextoArchivoACp1252's choice).
bool LeidoComoUtf8(std::string_view t)
{
    if (t.substr(0, kBom.size()) == kBom) return true;
    const bool ascii =
        std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && EsUtf8Valido(t);
}

// Put first in a Windows-1252 file that would otherwise read as UTF-8 once
// rewritten (its only bytes that are no UTF-8 gone, or a value that happens
// to be UTF-8 written): its own byte 0xF3 keeps it Windows-1252.
constexpr std::string_view kMarca1252 = "; C\xF3"
                                        "digo: Windows-1252";

} // namespace

ArchivoIni::ArchivoIni(std::filesystem::path ruta) : ruta_(std::move(ruta)) {}

void ArchivoIni::Refresca() const
{
    // Only a name with nothing there is a missing file: a pipe, a device or
    // a folder there, or a look that fails, is a file that cannot be read,
    // and said so by the read.
    struct stat st
    {
    };
    const int err = EstadoEn(ruta_, st);
    const bool falta = err == ENOENT || err == ENOTDIR;
    std::int64_t hora = 0;
    std::uintmax_t tam = 0;
    if (err == 0) {
        hora = HoraDeCambio(st);
        if (S_ISREG(st.st_mode)) tam = static_cast<std::uintmax_t>(st.st_size);
    }
    if (falta) tam = static_cast<std::uintmax_t>(-1);
    if (cargado_ && hora == hora_ && tam == tam_) return;
    cargado_ = true;
    hora_ = hora;
    tam_ = tam;
    secciones_.clear();
    secciones_.push_back({});
    utf8_ = false;
    bom_.clear();
    error_.clear();
    ilegible_ = false;
    std::string texto;
    // A missing file reads as empty; one that exists but cannot be read (or
    // is too large to be one of ours) reads as empty too, and is never
    // written over: a write would put one key where all its lines were.
    if (tam == static_cast<std::uintmax_t>(-1)) return;
    // A settings or language file is the user's, kept where the user likes:
    // a link to it is read, and written, where it points.
    const Lectura l = LeeArchivoAcotado(ruta_, texto, kMaximoArchivoIni, Enlace::Sigue, &error_);
    ilegible_ = l == Lectura::Ilegible;
    if (l != Lectura::Leido) return;
    // A file typed in a UTF-8 editor reads as the same text, line by line (no
    // character spans a line end).
    utf8_ = LeidoComoUtf8(texto);
    if (texto.compare(0, kBom.size(), kBom) == 0) {
        bom_ = kBom;
        texto.erase(0, kBom.size());
    }
    size_t pos = 0;
    while (pos < texto.size()) {
        size_t fin = texto.find('\n', pos);
        std::string crudo = texto.substr(pos, fin == std::string::npos ? std::string::npos : fin - pos);
        std::string finLinea = fin == std::string::npos ? "" : "\n";
        pos = fin == std::string::npos ? texto.size() : fin + 1;
        if (!crudo.empty() && crudo.back() == '\r') {
            crudo.pop_back();
            finLinea = fin == std::string::npos ? "\r" : "\r\n";
        }
        const std::string linea = utf8_ ? Utf8ACp1252(crudo) : crudo;
        std::string r = Recorta(linea, BlancosDeLinea);
        if (!r.empty() && r.front() == '[' && r.find(']') != std::string::npos) {
            secciones_.push_back({Recorta(r.substr(1, r.find(']') - 1), BlancosDeLinea),
                                  {},
                                  std::move(crudo),
                                  std::move(finLinea)});
            continue;
        }
        Linea l;
        l.bruto = linea;
        l.crudo = std::move(crudo);
        l.fin = std::move(finLinea);
        size_t igual = linea.find('=');
        if (!r.empty() && r[0] != ';' && igual != std::string::npos) {
            l.clave = Recorta(linea.substr(0, igual), BlancosDeLinea);
            l.valor = Recorta(linea.substr(igual + 1), BlancosDeLinea);
            if (l.clave.empty()) l.clave.clear();
        }
        secciones_.back().lineas.push_back(std::move(l));
    }
}

ArchivoIni::Seccion* ArchivoIni::Busca(const std::string& nombre) const
{
    Refresca();
    for (size_t i = 1; i < secciones_.size(); ++i)
        if (IgualesSinCaso(secciones_[i].nombre, nombre)) return &secciones_[i];
    return nullptr;
}

const std::string& ArchivoIni::Error() const
{
    Refresca();
    return error_;
}

bool ArchivoIni::Guarda()
{
    if (ilegible_) {
        cargado_ = false; // what is on disk decides again at the next read
        return false;
    }
    // Untouched lines as they were; changed ones in the file's encoding.
    const auto codifica = [&](const std::string& t) { return utf8_ ? Cp1252AUtf8(t) : t; };
    std::vector<std::pair<std::string, std::string>> lineas; // bytes, line end
    for (size_t i = 0; i < secciones_.size(); ++i) {
        const Seccion& s = secciones_[i];
        if (i > 0) lineas.emplace_back(s.cambiada ? codifica("[" + s.nombre + "]") : s.crudo, s.fin);
        for (const Linea& l : s.lineas)
            lineas.emplace_back(l.cambiada ? codifica(l.clave + "=" + l.valor) : l.crudo, l.fin);
    }
    std::string texto = bom_;
    for (size_t i = 0; i < lineas.size(); ++i) {
        texto += lineas[i].first;
        // A last line without its end (or ending in a lone CR) gets one when
        // lines follow it now.
        const std::string& fin = lineas[i].second;
        texto += i + 1 < lineas.size() && (fin.empty() || fin.back() != '\n') ? "\r\n" : fin;
    }
    if (!utf8_ && LeidoComoUtf8(texto)) texto = std::string(kMarca1252) + "\r\n" + texto;
    std::string error;
    const bool ok = EscribeArchivoAtomico(ruta_, texto, Enlace::Sigue, &error);
    cargado_ = false; // re-stat on next read
    Refresca();
    if (!ok && error_.empty()) error_ = error;
    return ok;
}

std::string ArchivoIni::LeeCadena(const std::string& seccion, const std::string& clave,
                                  const std::string& defecto) const
{
    Seccion* s = Busca(seccion);
    if (!s) return defecto;
    for (const Linea& l : s->lineas) {
        if (!l.clave.empty() && IgualesSinCaso(l.clave, clave)) {
            std::string v = l.valor;
            if (v.size() >= 2 &&
                ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return defecto;
}

int ArchivoIni::LeeEntero(const std::string& seccion, const std::string& clave, int defecto) const
{
    std::string v = LeeCadena(seccion, clave, "");
    const char* p = v.c_str();
    bool neg = false;
    if (*p == '-' || *p == '+') neg = (*p++ == '-');
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (*p == '$') {
        base = 16;
        ++p;
    }
    // Digits only from here: strtoll would also take blanks and a second sign.
    const unsigned char primero = static_cast<unsigned char>(*p);
    if (base == 10 ? !std::isdigit(primero) : !std::isxdigit(primero)) return defecto;
    errno = 0;
    char* fin = nullptr;
    long long n = std::strtoll(p, &fin, base);
    if (*fin != '\0' || errno == ERANGE) return defecto;
    if (neg) n = -n;
    if (n > INT_MAX || n < INT_MIN) return defecto;
    return static_cast<int>(n);
}

bool ArchivoIni::LeeBooleano(const std::string& seccion, const std::string& clave, bool defecto) const
{
    return LeeEntero(seccion, clave, defecto ? 1 : 0) != 0;
}

std::string ArchivoIni::ValorEscrito(const std::string& texto)
{
    // The reader trims blanks around a value and takes one pair of quotes
    // away: such a value is written quoted, so it reads back as written.
    const bool seRecortaria =
        !texto.empty() && (texto.front() == ' ' || texto.front() == '\t' || texto.front() == '\r' ||
                           texto.back() == ' ' || texto.back() == '\t' || texto.back() == '\r' ||
                           (texto.size() >= 2 && (texto.front() == '"' || texto.front() == '\'') &&
                            texto.back() == texto.front()));
    return seRecortaria ? std::string(1, '"').append(texto).append("\"") : texto;
}

namespace {

// A line ends at '\n' only; a '\r' inside a line reads back as it was.
bool SinSaltos(const std::string& s)
{
    return s.find('\n') == std::string::npos;
}

} // namespace

bool ArchivoIni::EscribeCadena(const std::string& seccion, const std::string& clave, const std::string& texto)
{
    const bool legible = SinSaltos(seccion) && SinSaltos(clave) && SinSaltos(texto) && !clave.empty() &&
                         Recorta(clave, BlancosDeLinea) == clave && clave.find('=') == std::string::npos &&
                         clave[0] != '[' && clave[0] != ';' && Recorta(seccion, BlancosDeLinea) == seccion &&
                         seccion.find(']') == std::string::npos;
    if (!legible) return false;
    const std::string valor = ValorEscrito(texto);
    Seccion* s = Busca(seccion);
    if (!s) {
        secciones_.push_back({seccion, {}, {}, "\r\n", true});
        s = &secciones_.back();
    }
    for (Linea& l : s->lineas) {
        if (!l.clave.empty() && IgualesSinCaso(l.clave, clave)) {
            l.valor = valor;
            l.cambiada = true;
            l.fin = "\r\n";
            return Guarda();
        }
    }
    // New keys go after the last key, before trailing blank lines.
    size_t pos = s->lineas.size();
    while (pos > 0 && s->lineas[pos - 1].clave.empty() &&
           Recorta(s->lineas[pos - 1].bruto, BlancosDeLinea).empty())
        --pos;
    s->lineas.insert(s->lineas.begin() + static_cast<long>(pos), Linea{clave, valor, {}, {}, "\r\n", true});
    return Guarda();
}

bool ArchivoIni::EscribeEntero(const std::string& seccion, const std::string& clave, int valor)
{
    return EscribeCadena(seccion, clave, std::to_string(valor));
}

bool ArchivoIni::BorraSeccion(const std::string& seccion)
{
    Refresca();
    if (ilegible_) return false;
    bool hubo = false;
    for (size_t i = 1; i < secciones_.size();) {
        if (IgualesSinCaso(secciones_[i].nombre, seccion)) {
            secciones_.erase(secciones_.begin() + static_cast<long>(i));
            hubo = true;
        } else {
            ++i;
        }
    }
    return hubo ? Guarda() : true;
}

bool ArchivoIni::BorraClave(const std::string& seccion, const std::string& clave)
{
    Seccion* s = Busca(seccion);
    if (ilegible_) return false;
    if (!s) return true;
    for (size_t i = 0; i < s->lineas.size(); ++i) {
        if (!s->lineas[i].clave.empty() && IgualesSinCaso(s->lineas[i].clave, clave)) {
            s->lineas.erase(s->lineas.begin() + static_cast<long>(i));
            return Guarda();
        }
    }
    return true;
}

std::vector<std::string> ArchivoIni::Secciones() const
{
    Refresca();
    std::vector<std::string> r;
    for (size_t i = 1; i < secciones_.size(); ++i)
        r.push_back(secciones_[i].nombre);
    return r;
}

std::vector<std::string> ArchivoIni::Claves(const std::string& seccion) const
{
    std::vector<std::string> r;
    for (auto& [c, v] : Valores(seccion))
        r.push_back(c);
    return r;
}

std::vector<std::pair<std::string, std::string>> ArchivoIni::Valores(const std::string& seccion) const
{
    std::vector<std::pair<std::string, std::string>> r;
    Seccion* s = Busca(seccion);
    if (!s) return r;
    for (const Linea& l : s->lineas)
        if (!l.clave.empty()) r.emplace_back(l.clave, l.valor);
    return r;
}

bool ArchivoIni::ExisteSeccion(const std::string& seccion) const
{
    return Busca(seccion) != nullptr;
}

bool ArchivoIni::ExisteClave(const std::string& seccion, const std::string& clave) const
{
    Seccion* s = Busca(seccion);
    if (!s) return false;
    for (const Linea& l : s->lineas)
        if (!l.clave.empty() && IgualesSinCaso(l.clave, clave)) return true;
    return false;
}

std::string LeeNombreCentro(const std::string& dir)
{
    ArchivoIni ini(BuscaEnCarpeta(dir, "Velmora.ini"));
    return ini.LeeCadena("Centro", "NombreCentro", "Centro educativo");
}

} // namespace plat
