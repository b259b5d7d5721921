#include "dataentry/Esquema.h"

#include "platform/Archivos.h"
#include "platform/Carpeta.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

namespace entrada {

namespace {

using T = TipoCampoTrabajo;

CampoTrabajo P(const char* n)
{
    return {n, T::Pequeno, 0};
}
CampoTrabajo C(const char* n, int ancho)
{
    return {n, T::Caracter, ancho};
}
CampoTrabajo F(const char* n)
{
    return {n, T::Flotante, 0};
}
CampoTrabajo E(const char* n)
{
    return {n, T::Entero, 0};
}

std::vector<TagTrabajo> Tags(std::initializer_list<const char*> nombres, bool descendente = false)
{
    std::vector<TagTrabajo> v;
    for (const char* n : nombres)
        v.push_back({n, "", descendente});
    return v;
}

void Anade(std::vector<TagTrabajo>& a, const std::vector<TagTrabajo>& b)
{
    a.insert(a.end(), b.begin(), b.end());
}

// The eight solution lists share one layout.
TablaTrabajo ListaSolucion(const char* nombre)
{
    return {nombre,
            {P("POSICION"), P("NUM"), C("ASIG", 4), C("PROF", 4), C("PROFR", 4), C("GRUP", 4), C("GRUPR", 4),
             C("AULA", 4), C("AULAR", 4), C("SESION", 3), C("TIPO", 1), C("CON", 3), C("CONFLEX", 3),
             C("NIVELCON", 2), C("DIAHORA", 15)},
            // NIVELCON is ordered before CONFLEX here, unlike the fields.
            Tags({"POSICION", "NUM", "ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR", "SESION",
                  "TIPO", "CON", "NIVELCON", "CONFLEX", "DIAHORA"}),
            false,
            false};
}

TablaTrabajo ProfDisp()
{
    TablaTrabajo t{"profdisp", {P("NUM"), C("PROF", 4), C("NOMPROF", 40)}, Tags({"NUM", "PROF", "NOMPROF"})};
    const char letras[] = "LMXJVSD";
    // The day-hour fields hold "D" or nothing: one character is all they need.
    for (int d = 0; d < 7; ++d)
        for (int h = 1; h <= 20; ++h)
            t.Campos.push_back({std::string(1, letras[d]) + std::to_string(h), T::Caracter, 1});
    for (int d = 0; d < 5; ++d)
        for (int h = 1; h <= 8; ++h)
            t.Tags.push_back({std::string(1, letras[d]) + std::to_string(h), "", true});
    return t;
}

TablaTrabajo AsigProf()
{
    TablaTrabajo t{"Asigprof",
                   {P("N"), P("N2"), P("ID"), C("ASIG", 4), C("NIVEL", 5), C("CURSO", 3)},
                   Tags({"N", "N2", "ASIG", "NIVEL", "CURSO"})};
    for (int i = 1; i <= 10; ++i) {
        t.Campos.push_back(C(("PR" + std::to_string(i)).c_str(), 4));
        t.Campos.push_back(C(("NGR" + std::to_string(i)).c_str(), 2));
    }
    return t;
}

std::vector<TablaTrabajo> Construye()
{
    std::vector<TablaTrabajo> v;
    v.push_back({"NomAsg.dbf",
                 {P("N"), P("N2"), P("ID"), C("ABREV", 4), C("ABREV8", 8), C("NOMBRE", 40), P("POND"),
                  P("ACTIV"), C("COLORFUENT", 10), C("COLORFONDO", 10), P("ESTILOFOND")},
                 Tags({"N", "N2", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV"})});
    v.push_back(
        {"Asig",
         {P("N"),       P("N2"),          P("ID"),          C("ASIG", 4),     C("GRUP", 4),     C("PROF", 4),
          C("AULA", 4), C("ACTIV", 4),    C("NALUM", 4),    C("NHORAS", 3),   C("SESI", 28),    C("TIPO", 1),
          C("NCON", 3), C("SESICON", 28), C("NCONFLEX", 3), C("NIVELCON", 2), C("EDIFICIO", 1), C("PREF", 80),
          P("PROFN"),   P("GRUPN"),       P("AULAN")},
         Tags({"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA", "ACTIV", "NCON", "NCONFLEX", "NIVELCON",
               "EDIFICIO", "PROFN", "GRUPN", "AULAN"}),
         false,
         true});
    v.push_back({"Prof",
                 {P("N"), P("ID"), C("NOMBRE", 40), C("ABREV", 4), P("MAXHDIA"), P("MINHDIA"),
                  C("DEPART", 40), C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
                 Tags({"N", "NOMBRE", "ABREV", "DEPART"}),
                 false,
                 true});
    {
        TablaTrabajo g{"Grup",
                       {P("N"), P("ID"), C("ABREV", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
                        C("GRUPO", 1), P("MAXALUM"), C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
                       Tags({"N", "ABREV"}),
                       false,
                       true};
        g.Tags.push_back({"TNCG", "TURNO+NIVEL+CURSO+GRUPO", false});
        v.push_back(g);
    }
    v.push_back({"Aula",
                 {P("N"), P("ID"), C("ABREV", 4), C("NOMBRE", 40), P("MAXALUM"), C("EDIFICIO", 1),
                  C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200)},
                 Tags({"N", "ABREV", "NOMBRE", "EDIFICIO"}),
                 false,
                 true});
    v.push_back({"Conex",
                 {C("ABREV", 4), C("COLORFUENT", 10), C("COLORFONDO", 10), P("ESTILOFOND")},
                 Tags({"ABREV"})});
    v.push_back({"Errores", {C("TEXTO", 100), C("TABLA", 20), P("LINEA"), P("ITEM")}, {}, true});
    v.push_back(AsigProf());
    v.push_back({"Soluc",
                 {C("ASIG", 4), C("PROF", 4), C("CODGRUPO", 4), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3),
                  C("GRUPO", 1), C("AULA", 4), C("TAREA", 4), P("DIA"), F("HORA"), F("SESIONES")},
                 Tags({"ASIG", "PROF"})});
    for (const char* n :
         {"SinColoc", "Coloc", "Fijas", "Marcadas", "Reasig", "noprohib", "noprefer", "noalter"})
        v.push_back(ListaSolucion(n));
    {
        TablaTrabajo i{"infoprof",
                       {P("NUM"), C("PROF", 4), C("NOMPROF", 40), F("PUESTAS"), F("SINPONER"), F("HUECOS"),
                        F("PERMANEN"), F("HDISPEXT"), C("MAXMIN", 10)},
                       Tags({"NUM", "PROF", "NOMPROF"})};
        Anade(i.Tags, Tags({"PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"}, true));
        v.push_back(i);
    }
    v.push_back(ProfDisp());
    v.push_back({"Textocel", {C("TEXTO", 25)}, Tags({"TEXTO"})});
    v.push_back({"Depart", {C("DEP", 40)}, Tags({"DEP"})});
    v.push_back({"inciden.dbf", {E("NASIG"), C("TEXTO", 200)}, Tags({"NASIG"})});
    return v;
}

} // namespace

const std::vector<TablaTrabajo>& EsquemaTablasTrabajo()
{
    static const std::vector<TablaTrabajo> esquema = Construye();
    return esquema;
}

const TablaTrabajo& EsquemaAsigImportacion()
{
    static const TablaTrabajo t{"Asig",
                                {P("N"), C("ASIG", 4), C("GRUP", 4), C("PROF", 4), C("AULA", 4),
                                 C("NALUM", 4), C("NHORAS", 3), C("SESI", 28), C("TIPO", 1), C("NCON", 3),
                                 C("SESICON", 28), C("TIPOCON", 1), C("NIVELCON", 2), C("EDIFICIO", 1),
                                 C("PREF", 80)},
                                Tags({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
    return t;
}

std::string RaizTablaTrabajo(const TablaTrabajo& t)
{
    std::string n = t.Nombre;
    if (n.size() > 4 && plat::MinusculasAscii(n.substr(n.size() - 4)) == ".dbf") n.resize(n.size() - 4);
    return n;
}

const TablaTrabajo* BuscaTablaTrabajo(const std::string& nombre)
{
    TablaTrabajo clave{nombre, {}, {}};
    const std::string buscada = plat::MinusculasAscii(RaizTablaTrabajo(clave));
    for (const TablaTrabajo& t : EsquemaTablasTrabajo())
        if (plat::MinusculasAscii(RaizTablaTrabajo(t)) == buscada) return &t;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Creation

namespace {

namespace fs = std::filesystem;

plat::TipoCampo TipoTabla(TipoCampoTrabajo t)
{
    switch (t) {
    case TipoCampoTrabajo::Pequeno:
        return plat::TipoCampo::EnteroCorto;
    case TipoCampoTrabajo::Entero:
        return plat::TipoCampo::Entero;
    case TipoCampoTrabajo::Flotante:
        return plat::TipoCampo::Flotante;
    case TipoCampoTrabajo::Caracter:
        break;
    }
    return plat::TipoCampo::Caracter;
}

} // namespace

std::vector<plat::DefIndice> IndicesDeTabla(const TablaTrabajo& t)
{
    std::vector<plat::DefIndice> v;
    for (const TagTrabajo& g : t.Tags) {
        unsigned op = plat::IxNinguna;
        if (g.Descendente) op |= plat::IxDescendente;
        if (!g.Expresion.empty()) op |= plat::IxExpresion;
        v.push_back({g.Nombre, g.Expresion, op});
    }
    return v;
}

namespace {

std::vector<plat::DefIndice> IndicesDe(const TablaTrabajo& t)
{
    return IndicesDeTabla(t);
}

// A work table of the program folder copied as its rows stand, through the
// table layer: never half-way through a batch another program writes. An
// index file (.mdx) is none of this program's (it keeps its tags in memory)
// and the work tables are made without one: only the table is copied.
void CopiaDeTrabajo(const fs::path& destino, const fs::path& origen)
{
    plat::CopiaDbf(origen, destino, plat::Apertura::Trabajo);
}

} // namespace

void CreaTablaVacia(const fs::path& dir, const TablaTrabajo& t, const std::string& raiz)
{
    // The new table takes the old one's place as a whole new file: no moment
    // without a table at the name, and the hold on it passes to the new one.
    plat::Tabla tabla(dir.string(), raiz);
    tabla.DefCampos().clear();
    for (const CampoTrabajo& c : t.Campos)
        tabla.DefCampos().push_back({c.Nombre, TipoTabla(c.Tipo), c.Ancho});
    tabla.DefIndices() = IndicesDe(t);
    tabla.CreaTabla();
}

namespace {

void Crea(const fs::path& dir, const TablaTrabajo& t, const std::string& raiz)
{
    CreaTablaVacia(dir, t, raiz);
}

// The empty copy "<x>temp" of a table just made, taken through the exchange
// folder `intercambio` as the other programs expect to find it there (made in
// place when it is empty).
void CreaTemporal(const fs::path& dir, const fs::path& intercambio, const TablaTrabajo& t)
{
    const std::string raiz = RaizTablaTrabajo(t);
    const std::string x = plat::MinusculasAscii(raiz);
    const std::string temp = x + "temp";
    // The copy here takes the old one's place as a whole new file, as the
    // table itself does; the old one's index goes.
    const fs::path aqui = plat::BuscaEnCarpeta(dir, temp + ".dbf");
    plat::BorraArchivosDeTabla(plat::BuscaEnCarpeta(dir, temp + ".mdx"), plat::JuegoTabla::SoloEste);
    if (!intercambio.empty()) {
        // The name the copy takes there is freed first: a rename never
        // writes over a table.
        plat::BorraArchivosDeTabla(plat::BuscaEnCarpeta(intercambio, temp + ".dbf"));
        const fs::path origen = plat::BuscaEnCarpeta(dir, raiz + ".dbf");
        if (plat::ExisteArchivo(origen))
            CopiaDeTrabajo(plat::BuscaEnCarpeta(intercambio, x + ".dbf"), origen);
        plat::Tabla copia(intercambio.string(), x);
        // The names other programs look for in the exchange folder.
        copia.RenombraTabla((x == "asig" ? std::string("Asig") : x) + "Temp");
        plat::CopiaDbf(plat::BuscaEnCarpeta(intercambio, temp + ".dbf"), aqui, plat::Apertura::Propia);
    } else {
        // Without an exchange folder the copy is made in place.
        CopiaDeTrabajo(aqui, plat::BuscaEnCarpeta(dir, raiz + ".dbf"));
    }
    plat::RegistraIndices(temp, IndicesDe(t));
}

bool TieneCampo(const fs::path& dir, const std::string& tabla, const std::string& campo)
{
    for (const plat::CampoDbf& c : plat::CamposDeTabla(dir.string(), tabla))
        if (plat::MinusculasAscii(c.nombre) == plat::MinusculasAscii(campo)) return true;
    return false;
}

void PreparaImport(const fs::path& dir)
{
    const fs::path import = plat::BuscaEnCarpeta(dir, "Import");
    std::error_code ec;
    fs::create_directories(import, ec);
    if (!plat::EsCarpeta(import))
        throw plat::ErrorTabla(
            "No se puede crear la carpeta " + plat::RutaMostrable(import) + ": " +
            plat::TextoErrorSistema(ec ? ec : std::make_error_code(std::errc::not_a_directory)));
    // Everything looked at before anything is written: a look that fails is
    // no table missing, and the user's table in Import is never replaced by
    // an empty copy because the disk failed to answer once.
    // "Asig" is not copied: a copy would be an "Asig" of the work layout,
    // which is made again below in the older one.
    static const char* const nombres[] = {"nomasg", "prof", "grup", "aula"};
    std::vector<std::pair<fs::path, fs::path>> copias;
    for (const std::string& nombre : plat::NombresEnCarpeta(dir)) {
        const std::string n = plat::MinusculasAscii(nombre);
        for (const char* base : nombres)
            if (n == std::string(base) + ".dbf" && plat::ExisteArchivo(dir / nombre)) {
                const fs::path destino = plat::BuscaEnCarpeta(import, nombre);
                if (plat::PresenciaEn(destino) == plat::Presencia::Nada)
                    copias.emplace_back(destino, dir / nombre);
            }
    }
    // An "Asig" of the older layout (marked by TIPOCON) keeps its rows; any
    // other is replaced by an empty one of that layout.
    const fs::path asig = plat::BuscaEnCarpeta(import, "Asig.dbf");
    const bool hayAsig = plat::ExisteArchivo(asig);
    const bool antigua = hayAsig && TieneCampo(import, "Asig", "TIPOCON");
    for (const auto& [destino, origen] : copias)
        CopiaDeTrabajo(destino, origen);
    if (antigua) return;
    Crea(import, EsquemaAsigImportacion(), hayAsig ? asig.stem().string() : "Asig");
}

} // namespace

namespace {

// The exchange folder the copies pass through: none when it is missing or
// cannot be written, which is no reason to stop the program before its
// window (the steps that must write there say so themselves). A folder that
// cannot be looked at is none either, and the look's error goes to `aviso`
// to be said: a disk's fault is not a missing folder.
fs::path CarpetaDePaso(const fs::path& carpetaIntercambio, std::string& aviso)
{
    if (carpetaIntercambio.empty()) return {};
    const plat::Mirada m = plat::Mira(carpetaIntercambio);
    if (!m) {
        aviso = plat::TextoNoSeVe(carpetaIntercambio, m.error);
        return {};
    }
    return m.carpeta && plat::PuedeEscribirEn(carpetaIntercambio) ? carpetaIntercambio : fs::path();
}

// The tables the making of `t` writes: the table, and its empty copy in the
// program folder and, with the copies passing through `paso`, the copy made
// there and the empty copy it becomes.
std::vector<fs::path> TablasDe(const fs::path& dir, const fs::path& paso, const TablaTrabajo& t)
{
    const std::string raiz = RaizTablaTrabajo(t);
    std::vector<fs::path> v{plat::BuscaEnCarpeta(dir, raiz + ".dbf")};
    if (!t.ConTemporal) return v;
    const std::string x = plat::MinusculasAscii(raiz);
    v.push_back(plat::BuscaEnCarpeta(dir, x + "temp.dbf"));
    if (!paso.empty()) {
        v.push_back(plat::BuscaEnCarpeta(paso, x + ".dbf"));
        v.push_back(plat::BuscaEnCarpeta(paso, x + "temp.dbf"));
    }
    return v;
}

// The Import folder's "Asig", which its preparation may make afresh.
fs::path AsigDeImport(const fs::path& dir)
{
    return plat::BuscaEnCarpeta(plat::BuscaEnCarpeta(dir, "Import"), "Asig.dbf");
}

} // namespace

namespace {

// The work tables another program keeps, left as they were while every
// other table was made afresh, and what to do about them.
std::string TextoRetenidas(const std::vector<std::string>& tablas)
{
    if (tablas.empty()) return "";
    std::string lista;
    for (size_t i = 0; i < tablas.size(); ++i)
        lista += (i == 0 ? "" : i + 1 == tablas.size() ? " y " : ", ") + tablas[i];
    const bool una = tablas.size() == 1;
    return std::string(una ? "La tabla " : "Las tablas ") + lista + (una ? " la" : " las") +
           " est\xE1 usando otro programa, que no " + (una ? "la" : "las") + " deja libre" +
           (una ? ": se ha dejado como estaba" : ": se han dejado como estaban") +
           "; las dem\xE1s tablas de trabajo se han hecho de nuevo. Cuando ese programa acabe, abra unos "
           "datos o empiece unos nuevos para que se haga" +
           (una ? "" : "n") + " de nuevo tambi\xE9n.";
}

} // namespace

plat::ReservaTablas ReservaTablasTrabajo(const fs::path& dirPrograma, const fs::path& carpetaIntercambio)
{
    plat::ReservaTablas r;
    // A command that cannot tell which tables it will write changes none.
    std::string aviso;
    const fs::path paso = CarpetaDePaso(carpetaIntercambio, aviso);
    if (!aviso.empty()) throw plat::ErrorTabla(aviso);
    std::vector<fs::path> tablas;
    for (const TablaTrabajo& t : EsquemaTablasTrabajo())
        for (fs::path& p : TablasDe(dirPrograma, paso, t))
            tablas.push_back(std::move(p));
    tablas.push_back(AsigDeImport(dirPrograma));
    for (const fs::path& p : tablas)
        if (plat::PresenciaEn(p) != plat::Presencia::NoArchivo) r.Reserva(p);
    return r;
}

int CreaTablasTrabajo(const std::filesystem::path& dirPrograma,
                      const std::filesystem::path& carpetaIntercambio, std::string* error)
{
    std::string aviso;
    const fs::path paso = CarpetaDePaso(carpetaIntercambio, aviso);
    // Each table held before its files are written, and until the end: one
    // another program keeps stops only itself, as it stands.
    plat::ReservaTablas tenidas;
    // One table that cannot be made (a folder in the way of its file) stops
    // only itself: the others are made, and one message names each failure.
    std::string fallos = aviso, primero;
    // The tables another program keeps, each left as it stands: said apart,
    // since their refusal tells of a command that changed nothing, and the
    // making changes every other table.
    std::vector<std::string> retenidas;
    const auto intenta = [&](const std::function<void()>& obra) {
        try {
            obra();
            return true;
        } catch (const std::exception& e) {
            const std::string m = plat::TextoExcepcion(e);
            if (primero.empty()) primero = m;
            const auto* retenida = dynamic_cast<const plat::ErrorTablaRetenida*>(&e);
            if (retenida && !retenida->Tabla().empty())
                retenidas.push_back(retenida->Tabla());
            else
                fallos += (fallos.empty() ? "" : "\n") + m;
            return false;
        }
    };
    int hechas = 0;
    for (const TablaTrabajo& t : EsquemaTablasTrabajo()) {
        const bool hecha = intenta([&] {
            for (const fs::path& p : TablasDe(dirPrograma, paso, t))
                tenidas.Reserva(p);
            const std::string raiz = RaizTablaTrabajo(t);
            Crea(dirPrograma, t, raiz);
            // Copies made elsewhere (exports, other folders) find their tags by
            // name. "Asig" is left out: the Import folder holds an "Asig" of
            // another layout, which must keep only its own tags; the work table
            // keeps its tags by file.
            if (plat::MinusculasAscii(raiz) != "asig") plat::RegistraIndices(raiz, IndicesDe(t));
            if (t.ConTemporal) CreaTemporal(dirPrograma, paso, t);
        });
        if (hecha) ++hechas;
    }
    // A folder that refuses every table says so once, with the first.
    if (hechas == 0) {
        if (error) *error = primero;
        return 0;
    }
    intenta([&] {
        tenidas.Reserva(AsigDeImport(dirPrograma));
        PreparaImport(dirPrograma);
    });
    if (fallos.empty() && retenidas.empty()) return 1;
    if (error)
        *error = fallos + (fallos.empty() || retenidas.empty() ? "" : "\n") + TextoRetenidas(retenidas);
    return 0;
}

} // namespace entrada
