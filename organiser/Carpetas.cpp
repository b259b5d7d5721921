#include "organiser/Carpetas.h"

#include "organiser/Avisos.h"
#include "organiser/CambioTablas.h"
#include "organiser/Sustitucion.h"
#include "platform/Archivos.h"
#include "platform/ComparaTexto.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace organizador {

namespace fs = std::filesystem;

namespace {

bool ExisteTabla(const fs::path& carpeta, const std::string& raiz)
{
    return plat::ExisteArchivo(plat::BuscaEnCarpeta(carpeta, raiz + ".dbf"));
}

// How each V2 field is carried into the current layout.
enum class Como { Entero, Texto, Flotante, Logico };
using CamposConversion = std::vector<std::pair<std::string, Como>>;

CamposConversion ConversionDe(const std::string& tabla)
{
    if (tabla == "cursos")
        return {{"N", Como::Entero},    {"ABREV", Como::Texto}, {"TURNO", Como::Texto},
                {"NIVEL", Como::Texto}, {"CURSO", Como::Texto}, {"TNC", Como::Texto}};
    if (tabla == "asigcur")
        return {{"N", Como::Entero},       {"TNC", Como::Texto},     {"ASIG", Como::Texto},
                {"HORAS", Como::Flotante}, {"CUENTA", Como::Logico}, {"MOSTRAR", Como::Logico},
                {"CONTADOR", Como::Entero}};
    CamposConversion c = {{"N", Como::Entero},     {"EXPED", Como::Texto}, {"NOMBRE", Como::Texto},
                          {"GRUPO", Como::Texto},  {"TNC", Como::Texto},   {"OPCION", Como::Texto},
                          {"REPITE", Como::Logico}};
    for (int i = 1; i <= 20; ++i) {
        c.push_back({"ASIG" + std::to_string(i), Como::Texto});
        c.push_back({"DIV" + std::to_string(i), Como::Texto});
    }
    return c;
}

// Builds `<raiz>b` with the current layout and the rows of the old table.
void ConstruyeConvertida(const std::string& bd, const fs::path& carpeta, const TablaEsquema& esq)
{
    const std::string raiz = RaizArchivo(esq);
    BorraTablaSiHay(carpeta, raiz + "b");
    plat::Tabla nueva(bd, raiz + "b");
    nueva.DefCampos() = esq.Campos;
    nueva.DefIndices() = esq.Tags;
    nueva.CreaTabla();
    nueva.Abre();
    // The old layout's table is only read, as it stands.
    plat::Tabla vieja(bd, raiz);
    vieja.FijaApertura(plat::Apertura::Ajena);
    vieja.Abre();
    struct Par
    {
        plat::Campo* de;
        plat::Campo* a;
        Como como;
    };
    std::vector<Par> pares;
    for (const auto& [nombre, como] : ConversionDe(raiz))
        pares.push_back({&vieja.CampoPorNombre(nombre), &nueva.CampoPorNombre(nombre), como});
    plat::Campo* anular = nueva.BuscaCampo("ANULAR");
    for (vieja.Primero(); !vieja.Eof(); vieja.Siguiente()) {
        nueva.Anade();
        for (const Par& p : pares) {
            switch (p.como) {
            case Como::Entero:
                p.a->FijaEntero(p.de->ComoEntero());
                break;
            case Como::Texto:
                p.a->FijaTexto(p.de->ComoTexto());
                break;
            case Como::Flotante:
                p.a->FijaFlotante(p.de->ComoFlotante());
                break;
            case Como::Logico:
                p.a->FijaLogico(p.de->ComoLogico());
                break;
            }
        }
        if (anular) anular->FijaLogico(false);
        nueva.Publica();
    }
}

} // namespace

std::vector<std::string> ListaCarpetas(const fs::path& carpetaPrograma)
{
    std::vector<std::string> v;
    for (const std::string& n : plat::NombresEnCarpeta(carpetaPrograma)) {
        if (n.empty() || n[0] == '.') continue;
        const plat::Mirada m = plat::Mira(carpetaPrograma / n, plat::Enlaces::SinSeguir);
        if (!m) plat::NoSeVe(carpetaPrograma / n, m.error);
        if (!m.enlace && m.carpeta) v.push_back(n);
    }
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return plat::ComparaTextoSinCaso(plat::RutaMostrable(a), plat::RutaMostrable(b)) < 0;
    });
    return v;
}

bool NombreCarpetaValido(std::string_view nombre, std::string* mensaje)
{
    auto falla = [&](const char* m) {
        if (mensaje) *mensaje = m;
        return false;
    };
    if (nombre.empty()) return falla(kMensajeSinNombreCarpeta);
    const bool control = std::any_of(nombre.begin(), nombre.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    if (nombre == "." || nombre == ".." || nombre.find_first_of("/\\") != std::string_view::npos || control)
        return falla(
            "El nombre de la carpeta no es v\xE1lido: escriba s\xF3lo un nombre, sin \"/\" ni \"\\\".");
    return true;
}

FormatoCarpeta FormatoDe(const fs::path& carpeta)
{
    const fs::path cursos = plat::BuscaEnCarpeta(carpeta, "cursos.dbf");
    if (!plat::ExisteArchivo(cursos)) return FormatoCarpeta::Desconocido;
    switch (plat::LeeEstructuraDbf(cursos).campos.size()) {
    case 38:
        return FormatoCarpeta::Actual;
    case 6:
        return FormatoCarpeta::V2;
    default:
        return FormatoCarpeta::Desconocido;
    }
}

void ApuntaBaseDatos(plat::BaseDatos& db, const fs::path& carpeta)
{
    db.Cierra();
    db.FijaNombre("Grupos");
    db.FijaCarpeta(carpeta);
    db.Abre();
}

std::shared_ptr<const plat::CerrojoCarpeta> RetenCarpeta(const EstadoOrganizador& e, const fs::path& carpeta)
{
    if (e.CarpetaTenida && e.CarpetaTenida->Es(carpeta)) return e.CarpetaTenida;
    std::shared_ptr<plat::CerrojoCarpeta> cerrojo(TomaCarpeta(carpeta));
    // Null: this process holds it some other way (its own change under way).
    if (!cerrojo) return nullptr;
    if (cerrojo->Resultado() == plat::CerrojoCarpeta::Estado::SinCerrojo)
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, kAtencion, cerrojo->TextoSinCerrojo("Grupos"));
    return cerrojo;
}

bool SeleccionaCarpeta(EstadoOrganizador& e, plat::BaseDatos& db, const fs::path& carpeta)
{
    bool enUso = false;
    try {
        // Held before anything there is touched: another Grupos at work in
        // it keeps it, and this one takes nothing from it.
        std::shared_ptr<const plat::CerrojoCarpeta> tenida = RetenCarpeta(e, carpeta);
        e.CarpetaTenida = std::move(tenida);
        // A save or import killed midway in this folder is finished or
        // undone first; one that cannot be leaves the folder out of use.
        if (std::string m = RecuperaCarpeta(carpeta); !m.empty()) throw plat::ErrorTabla(m);
        ApuntaBaseDatos(db, carpeta);
        e.CarpetaDatos = carpeta;
        switch (FormatoDe(carpeta)) {
        case FormatoCarpeta::Actual:
            CreaTablas();
            enUso = true;
            break;
        case FormatoCarpeta::V2:
            if (PreguntaAceptar(kPreguntaTransformar)) {
                TransformaDatos();
                RecalculaCursos();
                enUso = true;
            }
            break;
        case FormatoCarpeta::Desconocido:
            Aviso(kMensajeFormatoDesconocido);
            break;
        }
        if (enUso) {
            e.CarpetaActual = TextoCarpeta(carpeta);
            CompruebaCursoActual(e);
        }
    } catch (const std::exception& ex) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, kAtencion, plat::TextoExcepcion(ex));
        enUso = false;
    }
    if (!enUso) {
        // A refused folder leaves none in use: no later step may work on it.
        e.CarpetaTenida.reset();
        e.CarpetaDatos.clear();
        e.CarpetaActual.clear();
        e.OlvidaCurso();
        try {
            db.Cierra();
        } catch (const std::exception&) {
        }
    }
    return enUso;
}

void CompruebaCursoActual(EstadoOrganizador& e, std::string_view baseDatos)
{
    if (!e.HayCurso()) return;
    plat::Tabla cursos(std::string(baseDatos), "cursos");
    cursos.Abre();
    if (!cursos.Localiza(plat::Filtro("TNC", e.TncActual))) e.OlvidaCurso();
}

void TransformaDatos(std::string_view baseDatos)
{
    const std::string bd(baseDatos);
    const fs::path carpeta = plat::CarpetaBaseDatos(bd);
    std::vector<const TablaEsquema*> tablas;
    for (const char* n : {"cursos", "asigcur", "alum"})
        if (ExisteTabla(carpeta, n)) tablas.push_back(BuscaTablaEsquema(n));

    std::vector<std::string> raices;
    for (const TablaEsquema* t : tablas)
        raices.push_back(RaizArchivo(*t));
    SustituyeTablas(bd, raices, [&](const std::string& raiz, const std::string&) {
        ConstruyeConvertida(bd, carpeta, *BuscaTablaEsquema(raiz));
    });
}

void RecalculaCursos(std::string_view baseDatos)
{
    const std::string bd(baseDatos);
    constexpr int kPorGrupo = 30;
    constexpr int kPlazas = 30;

    // One pass over the students: how many per course, and how many times
    // each course's subject appears in their twenty subject fields.
    std::map<std::string, int> alumnos;
    std::map<std::pair<std::string, std::string>, int> tomas;
    {
        plat::Tabla alum(bd, "alum");
        alum.Abre();
        plat::Campo& tnc = alum("TNC");
        std::vector<plat::Campo*> asig;
        for (int i = 1; i <= 20; ++i)
            asig.push_back(&alum("ASIG" + std::to_string(i)));
        for (alum.Primero(); !alum.Eof(); alum.Siguiente()) {
            const std::string curso = tnc.ComoTexto();
            ++alumnos[curso];
            for (plat::Campo* a : asig)
                ++tomas[{curso, a->ComoTexto()}];
        }
    }
    auto cuenta = [](const auto& mapa, const auto& clave) {
        auto it = mapa.find(clave);
        return it == mapa.end() ? 0 : it->second;
    };
    auto fijaPlazas = [&](plat::Tabla& t, int grupos) {
        for (int i = 1; i <= kPlazas; ++i)
            t("NMAXAL" + std::to_string(i)).FijaEntero(i <= grupos ? kPorGrupo : 0);
    };

    plat::Tabla cursos(bd, "cursos");
    cursos.Abre();
    for (cursos.Primero(); !cursos.Eof(); cursos.Siguiente()) {
        const int g = cuenta(alumnos, cursos("TNC").ComoTexto()) / kPorGrupo + 1;
        cursos.Edita();
        cursos("NGRUP").FijaEntero(g);
        cursos("MAXALUM").FijaEntero(kPorGrupo);
        fijaPlazas(cursos, g);
        cursos.Publica();
    }

    plat::Tabla asigcur(bd, "asigcur");
    asigcur.Abre();
    for (asigcur.Primero(); !asigcur.Eof(); asigcur.Siguiente()) {
        const std::string curso = asigcur("TNC").ComoTexto();
        const int g = cuenta(alumnos, curso) / kPorGrupo + 1;
        const int d = cuenta(tomas, std::make_pair(curso, asigcur("ASIG").ComoTexto())) / kPorGrupo + 1;
        asigcur.Edita();
        asigcur("NDIV").FijaEntero(d);
        asigcur("MAXALUM").FijaEntero(kPorGrupo);
        asigcur("NPROF").FijaEntero(d);
        fijaPlazas(asigcur, g);
        asigcur.Publica();
    }
}

namespace {

// CopiaTablasCarpeta, throwing ErrorTabla with its message: a table another
// program keeps stays the held table's error.
void CopiaTablas(const fs::path& origen, const fs::path& destino)
{
    std::vector<fs::path> archivos;
    std::vector<std::string> nombres;
    if (const int err = plat::LeeCarpeta(origen, nombres); err != 0)
        throw plat::ErrorTabla(plat::TextoNoSeLeeCarpeta(origen, err));
    for (const std::string& n : nombres) {
        const fs::path p = origen / n;
        const std::string ext = plat::MinusculasAscii(p.extension().string());
        if (ext != ".dbf" && ext != ".dbt" && ext != ".mdx") continue;
        if (!plat::ExisteArchivo(p)) continue;
        archivos.push_back(p);
    }
    // The tables first: their rows are read before the memos they point to,
    // which are only ever added.
    std::stable_partition(archivos.begin(), archivos.end(), [](const fs::path& p) {
        return plat::MinusculasAscii(p.extension().string()) == ".dbf";
    });
    for (const fs::path& p : archivos) {
        const std::string nombre = p.filename().string();
        try {
            plat::CopiaArchivoDeTabla(p, plat::BuscaEnCarpeta(destino, nombre));
        } catch (const plat::ErrorTabla& e) {
            const std::string causa = e.what();
            plat::LanzaComo(e, "No se puede copiar la tabla " + plat::RutaMostrable(nombre) + " de " +
                                   plat::RutaMostrable(origen) + ": " + causa +
                                   (causa.ends_with('.') ? "" : "."));
        }
    }
}

} // namespace

bool CopiaTablasCarpeta(const fs::path& origen, const fs::path& destino, std::string* error)
{
    try {
        CopiaTablas(origen, destino);
        return true;
    } catch (const plat::ErrorTabla& e) {
        if (error) *error = e.what();
        return false;
    }
}

namespace {

// The copies are made in a folder of their own inside `nueva` and put in
// place together: a failure, or a kill and the next recovery, leaves `nueva`
// as it was. A non-file in the way of a copy (a folder) is never moved.
void ColocaCopias(const fs::path& origen, const fs::path& nueva)
{
    const fs::path rel = ".copia", obra = nueva / rel;
    CambiaEnCarpeta(nueva, {{rel, true}}, [&] {
        try {
            CopiaTablas(origen, obra);
        } catch (const plat::ErrorTabla& e) {
            // The folder the copies are made in is the save's own: the user
            // chose `nueva`, and is told of that one.
            std::string error = e.what();
            const std::string oculta = plat::RutaMostrable(obra), vista = plat::RutaMostrable(nueva);
            for (size_t at = error.find(oculta); at != std::string::npos;
                 at = error.find(oculta, at + vista.size()))
                error.replace(at, oculta.size(), vista);
            plat::LanzaComo(e, error);
        }
        Movimientos m;
        for (const std::string& n : plat::NombresEnCarpeta(obra)) {
            if (!plat::ExisteArchivo(obra / n)) continue;
            const fs::path destino = plat::BuscaEnCarpeta(nueva, n).filename();
            const plat::Mirada hay = plat::Mira(nueva / destino, plat::Enlaces::SinSeguir);
            if (!hay) plat::NoSeVe(nueva / destino, hay.error);
            if (!hay.enlace && hay.presencia == plat::Presencia::Archivo)
                m.salen.push_back({destino, rel / "anteriores" / destino});
            m.entran.push_back({rel / n, destino});
        }
        return m;
    });
}

} // namespace

bool CreaCarpeta(const fs::path& carpeta, std::string* error)
{
    // The making answers only once a folder stands at the name.
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (!ec) return true;
    // One another program made meanwhile is there all the same.
    if (plat::Mira(carpeta).carpeta) return true;
    if (error)
        *error = "No se puede crear la carpeta " + plat::RutaMostrable(carpeta) + " (" +
                 plat::TextoErrorSistema(ec) + ")";
    return false;
}

namespace {

// The folders from `carpeta` up that are not there, the deepest first: those
// the making of `carpeta` may add. Only a name the system says is not there
// counts; one whose state cannot be known (a disk that fails, no permission to
// look) throws ErrorTabla naming it: a save that could not take away what it
// made is not begun.
std::vector<fs::path> CarpetasQueFaltan(fs::path carpeta)
{
    std::vector<fs::path> faltan;
    if (!carpeta.has_filename()) carpeta = carpeta.parent_path();
    for (; !carpeta.empty(); carpeta = carpeta.parent_path()) {
        const plat::Mirada m = plat::Mira(carpeta, plat::Enlaces::SinSeguir);
        if (!m) plat::NoSeVe(carpeta, m.error);
        if (m.presencia != plat::Presencia::Nada) break; // there, and so is everything above it
        faltan.push_back(carpeta);
        if (carpeta == carpeta.parent_path()) break;
    }
    return faltan;
}

// Takes away again the folders a failed command made, the deepest first,
// while they stay empty (the system removes no other): one that something
// was put into since (another program, a journal a recovery still needs)
// stays, and so do those above it.
void QuitaCarpetasHechas(const std::vector<fs::path>& hechas)
{
    // Only an empty folder is removed: a link, a file or a filled folder stays.
    for (const fs::path& p : hechas)
        (void)plat::BorraCarpetaVacia(p);
}

} // namespace

bool SalvaDatosComo(EstadoOrganizador& e, plat::BaseDatos& db, const fs::path& nueva, std::string* error)
{
    // A folder that cannot be looked at is no answer that it is another one:
    // the save would copy the tables onto themselves.
    try {
        if (plat::MismaCarpeta(nueva, e.CarpetaDatos)) return true;
    } catch (const plat::ErrorTabla& ex) {
        if (error) *error = ex.what();
        return false;
    }
    // A save that fails leaves the program folder as it found it.
    std::vector<fs::path> hechas;
    try {
        hechas = CarpetasQueFaltan(nueva);
    } catch (const plat::ErrorTabla& ex) {
        if (error) *error = ex.what();
        return false;
    }
    if (!CreaCarpeta(nueva, error)) {
        QuitaCarpetasHechas(hechas);
        return false;
    }
    const fs::path anterior = e.CarpetaDatos;
    auto vuelve = [&] {
        try {
            if (!anterior.empty()) ApuntaBaseDatos(db, anterior);
        } catch (const std::exception&) {
        }
    };
    std::shared_ptr<const plat::CerrojoCarpeta> tenida;
    try {
        // The new folder is held before the copies go in, and from then on.
        tenida = RetenCarpeta(e, nueva);
        db.Cierra();
        if (!anterior.empty()) ColocaCopias(anterior, nueva);
        ApuntaBaseDatos(db, nueva);
    } catch (const std::exception& ex) {
        if (error) *error = plat::TextoExcepcion(ex);
        vuelve();
        // Still held: no other Grupos has put anything there meanwhile.
        QuitaCarpetasHechas(hechas);
        return false;
    }
    e.CarpetaTenida = std::move(tenida);
    e.CarpetaDatos = nueva;
    e.CarpetaActual = TextoCarpeta(nueva);
    return true;
}

} // namespace organizador
