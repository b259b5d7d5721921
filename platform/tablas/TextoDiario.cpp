// The journal's text: written from a journal, taken apart when read, its
// paths placed under the folders of a place.
#include "platform/tablas/Diario.h"
#include "platform/tablas/PasosDiario.h"

#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/TemporalRetenido.h"
#include "platform/Win1252.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace diario {

namespace {

// ---- the text ----

std::string TextoId(const IdentidadArchivo& id)
{
    return id.Conocida() ? std::to_string(id.dispositivo) + ":" + std::to_string(id.nodo) : std::string();
}

std::optional<IdentidadArchivo> LeeId(const std::string& t)
{
    const size_t dos = t.find(':');
    if (dos == std::string::npos) return std::nullopt;
    IdentidadArchivo id;
    const char* fin = t.data() + t.size();
    const auto a = std::from_chars(t.data(), t.data() + dos, id.dispositivo);
    const auto b = std::from_chars(t.data() + dos + 1, fin, id.nodo);
    if (a.ec != std::errc() || a.ptr != t.data() + dos || b.ec != std::errc() || b.ptr != fin || dos == 0 ||
        !id.Conocida())
        return std::nullopt;
    return id;
}

std::vector<std::string> Campos(const std::string& linea)
{
    std::vector<std::string> v;
    size_t i = 0;
    for (;;) {
        const size_t t = linea.find('\t', i);
        v.push_back(linea.substr(i, t == std::string::npos ? std::string::npos : t - i));
        if (t == std::string::npos) return v;
        i = t + 1;
    }
}

} // namespace

// The text of a journal taken apart; nothing for any other shape.
std::optional<Diario> Analiza(const std::string& texto)
{
    Diario d;
    size_t i = 0;
    bool primera = true;
    // Every move and replacement carries its identities, or none does.
    int conId = 0, sinId = 0;
    while (i < texto.size()) {
        size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        const std::string linea = texto.substr(i, fin - i);
        i = fin + 1;
        if (primera) {
            primera = false;
            if (linea == "obra")
                d.fase = FaseDiario::Obra;
            else if (linea == "cambio")
                d.fase = FaseDiario::Cambio;
            else if (linea == "hecho")
                d.fase = FaseDiario::Hecho;
            else
                return std::nullopt;
            continue;
        }
        const std::vector<std::string> c = Campos(linea);
        if (c[0].size() != 1) return std::nullopt;
        for (size_t k = 1; k < c.size(); ++k)
            if (c[k].empty() && !(c[0] == "R" && (k == 3 || k == 5)) && !(c[0] == "L" && k == 3))
                return std::nullopt;
        switch (c[0][0]) {
        case 'L': {
            // The folders come first, in order.
            if (c.size() != 4 || c[1] != std::to_string(d.raices.size()) || !d.obra.empty() ||
                !d.salen.empty() || !d.entran.empty() || !d.reemplazos.empty() ||
                !fs::path(c[2]).is_absolute())
                return std::nullopt;
            RaizDiario r{c[2], {}};
            if (!c[3].empty()) {
                const std::optional<IdentidadArchivo> id = LeeId(c[3]);
                if (!id) return std::nullopt;
                r.id = *id;
            }
            d.raices.push_back(std::move(r));
            break;
        }
        case 'C':
        case 'F':
            if (c.size() != 2) return std::nullopt;
            d.obra.push_back({c[1], c[0] == "C"});
            break;
        case 'S':
        case 'E': {
            if (c.size() != 3 && c.size() != 4) return std::nullopt;
            Traslado t{c[1], c[2], {}};
            if (c.size() == 4) {
                const std::optional<IdentidadArchivo> id = LeeId(c[3]);
                if (!id) return std::nullopt;
                t.id = *id;
                ++conId;
            } else {
                ++sinId;
            }
            (c[0] == "S" ? d.salen : d.entran).push_back(std::move(t));
            break;
        }
        case 'R': {
            if (c.size() != 4 && c.size() != 6) return std::nullopt;
            Reemplazo r{c[1], c[2], c[3], {}, {}};
            if (c.size() == 6) {
                const std::optional<IdentidadArchivo> t = LeeId(c[4]);
                const std::optional<IdentidadArchivo> a = c[5].empty() ? IdentidadArchivo{} : LeeId(c[5]);
                // The copy aside has an identity exactly when there is one.
                if (!t || !a || a->Conocida() == r.respaldo.empty()) return std::nullopt;
                r.idTemporal = *t;
                r.idRespaldo = *a;
                ++conId;
            } else {
                ++sinId;
            }
            d.reemplazos.push_back(std::move(r));
            break;
        }
        default:
            return std::nullopt;
        }
    }
    if (primera || (conId > 0 && sinId > 0)) return std::nullopt;
    return d;
}

// `p` below the folder `r`: the steps after it; nothing for a path that
// does not lie below it.
std::optional<fs::path> Bajo(const fs::path& r, const fs::path& p)
{
    auto ir = r.begin(), ip = p.begin();
    while (ir != r.end() && ip != p.end() && *ir == *ip) {
        ++ir;
        ++ip;
    }
    if (ir != r.end() || ip == p.end()) return std::nullopt;
    fs::path rel;
    for (; ip != p.end(); ++ip)
        rel /= *ip;
    return rel;
}

// The deepest of `carpetas` that holds the absolute path `p`, and the steps
// below it: nothing when none holds it.
std::optional<Ubicacion> UbicaEntre(const std::vector<fs::path>& carpetas, const fs::path& p)
{
    std::optional<Ubicacion> mejor;
    size_t largo = 0;
    for (size_t k = 0; k < carpetas.size(); ++k) {
        const fs::path& r = carpetas[k];
        const size_t n = static_cast<size_t>(std::distance(r.begin(), r.end()));
        std::optional<fs::path> bajo = Bajo(r, p);
        if (!bajo || (mejor && n <= largo)) continue;
        mejor = Ubicacion{k, std::move(*bajo)};
        largo = n;
    }
    return mejor;
}

// A path as read, placed under the folders the place gives now: one below a
// folder of the journal's L lines goes below the place's folder of that
// rank (nothing when the place has none); others stay as they are (relative
// ones lie in the journal's folder; absolute ones of journals of earlier
// versions are placed as they stand).
std::optional<fs::path> Resuelve(const LugarDiario& l, const Diario& d, const fs::path& p)
{
    if (!p.is_absolute()) return p;
    std::vector<fs::path> escritas;
    for (const RaizDiario& r : d.raices)
        escritas.push_back(r.ruta);
    const std::optional<Ubicacion> u = UbicaEntre(escritas, p);
    if (!u) return p;
    if (u->raiz >= l.Raices().size()) return std::nullopt;
    return l.Raices()[u->raiz] / u->rel;
}

int Causa(const ResultadoEscritura& r)
{
    return r.errnum != 0 ? r.errnum : EIO;
}

} // namespace diario

using namespace diario;

std::string TextoDiario(const Diario& d)
{
    std::string s = d.fase == FaseDiario::Obra     ? "obra\n"
                    : d.fase == FaseDiario::Cambio ? "cambio\n"
                                                   : "hecho\n";
    // Appended piece by piece: GCC 12 at -O2 sees a false overlap (-Wrestrict)
    // in "\t" + std::string.
    const auto campo = [&s](const std::string& texto) {
        s += '\t';
        s += texto;
    };
    for (size_t k = 0; k < d.raices.size(); ++k) {
        s += 'L';
        campo(std::to_string(k));
        campo(d.raices[k].ruta.generic_string());
        campo(TextoId(d.raices[k].id));
        s += '\n';
    }
    for (const Obra& o : d.obra)
        s += std::string(o.carpeta ? "C\t" : "F\t") + o.ruta.generic_string() + "\n";
    for (const auto& [marca, lista] : {std::pair{"S", &d.salen}, std::pair{"E", &d.entran}})
        for (const Traslado& t : *lista) {
            s += marca;
            campo(t.de.generic_string());
            campo(t.a.generic_string());
            if (t.id.Conocida()) campo(TextoId(t.id));
            s += '\n';
        }
    for (const Reemplazo& r : d.reemplazos) {
        s += 'R';
        campo(r.destino.generic_string());
        campo(r.temporal.generic_string());
        campo(r.respaldo.generic_string());
        if (r.idTemporal.Conocida()) {
            campo(TextoId(r.idTemporal));
            campo(TextoId(r.idRespaldo));
        }
        s += '\n';
    }
    return s;
}

} // namespace plat