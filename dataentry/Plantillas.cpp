/*
 * Keeps templates of subjects and courses on disk: each template is a folder under plantillas/
 * holding copies of the three seed tables that lie in plantillas/ itself. The seeds must exist
 * before a template can be copied from them, so CreaSemillaPlantillas comes before CreaPlantilla.
 * AbrePlantilla then ties the tables of TDataMod to one template through the database name
 * "TarvelPl", and the rules set by InstalaReglasPlantillas open their own cursors through that
 * same name to refuse duplicates. EscribePlantillaDeTexto takes another way: it parses a whole
 * text, creates the folder and fills the tables by path, without touching the open template.
 */
#include "dataentry/Plantillas.h"

#include "dataentry/Modulo.h"
#include "dataentry/Renumera.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/ComparaTexto.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <vector>

using namespace modelo;

namespace entrada {

namespace fs = std::filesystem;

namespace {

using T = TipoCampoTrabajo;

std::vector<TagTrabajo> Tags(std::initializer_list<const char*> nombres)
{
    std::vector<TagTrabajo> v;
    for (const char* n : nombres)
        v.push_back({n, "", false});
    return v;
}

// The file stems of the three tables, as the templates' files are named.
const char* const RaizNomAsgPl = "NomAsgpl";
const char* const RaizNivCurPl = "NivCurPl";
const char* const RaizAsigCurPl = "AsigCurPl";

// Looks at the last part of the path only, so a dot in a parent folder does not hide the files
// below it.
bool Oculto(const fs::path& p)
{
    const std::string n = p.filename().string();
    return !n.empty() && n[0] == '.';
}

// The seed files lying directly in plantillas/: ordinary, visible .dbf and
// .mdx files, the .dbf first.
std::vector<fs::path> ArchivosSemilla(const fs::path& carpeta)
{
    // A folder that cannot be read, or a seed that cannot be looked at,
    // throws: a template made from fewer seeds would lack its tables.
    std::vector<fs::path> dbf, mdx;
    for (const std::string& n : plat::NombresEnCarpeta(carpeta)) {
        const fs::path p = carpeta / n;
        if (Oculto(p)) continue;
        // The extension is compared in lower case, so seeds named .DBF or .MDX count too.
        const std::string ext = plat::MinusculasCp1252(p.extension().string());
        if ((ext != ".dbf" && ext != ".mdx") || !plat::ExisteArchivo(p)) continue;
        (ext == ".dbf" ? dbf : mdx).push_back(p);
    }
    // Each group is sorted so that the copying order does not depend on how the system lists the
    // folder.
    std::sort(dbf.begin(), dbf.end());
    std::sort(mdx.begin(), mdx.end());
    dbf.insert(dbf.end(), mdx.begin(), mdx.end());
    return dbf;
}

// Whether the separate cursor `t` (the row being stored is not among its rows)
// holds `clave` on its index.
bool Existe(plat::Tabla& t, const std::string& clave)
{
    return t.BuscaClave({clave});
}

// Warns and then aborts, which refuses the row being stored. Callers put it before anything that
// must not happen for a duplicate.
void AvisaDuplicado(const char* clave, const char* texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                         TraduceTexto(clave, texto));
    plat::Aborta();
}

// The course rows act as the master of the course's subjects: the filter and the rules below take
// their NIVCUR from whichever row is current here. A closed or empty table gives an empty text.
std::string NivCurActual(TDataMod& m)
{
    plat::Tabla& t = m.TablaNivCurPl;
    if (!t.Activa() || t.FilasVisibles() == 0) return {};
    return t("NIVCUR").ComoTexto();
}

// Splits at '|' and trims each field. An empty field in the middle is kept ("A||B" gives three),
// but nothing after a final '|' is no field: "A|B|" gives two, and "A|B| " gives three with the
// last one empty. Callers that check the number of fields depend on this.
std::vector<std::string> Divide(const std::string& linea)
{
    std::vector<std::string> v;
    std::string campo;
    std::istringstream s(linea);
    while (std::getline(s, campo, '|')) {
        v.emplace_back(
            plat::SinBlancosIniciales(plat::SinBlancosFinales(campo, plat::BlancosDeLinea), " \t"));
    }
    return v;
}

} // namespace

// The one description of the three tables, used to create the seeds, to register the indexes and
// to recognise an existing template. NIVCUR is NIVEL followed by CURSO, so its width of 8 must
// stay the sum of 5 and 3. EscribePlantillaDeTexto checks its text against these same widths with
// literal numbers; change both together.
const std::vector<TablaTrabajo>& EsquemaPlantillas()
{
    static const std::vector<TablaTrabajo> esquema = {
        {RaizNomAsgPl,
         {{"N", T::Pequeno, 0},
          {"ABREV", T::Caracter, 4},
          {"ABREV8", T::Caracter, 8},
          {"NOMBRE", T::Caracter, 40},
          {"POND", T::Pequeno, 0},
          {"COLORFUENT", T::Caracter, 10},
          {"COLORFONDO", T::Caracter, 10},
          {"ESTILOFOND", T::Pequeno, 0}},
         Tags({"NOMBRE", "ABREV8", "ABREV", "N"})},
        {RaizNivCurPl,
         {{"NIVCUR", T::Caracter, 8}, {"NIVEL", T::Caracter, 5}, {"CURSO", T::Caracter, 3}},
         Tags({"NIVCUR"})},
        {RaizAsigCurPl,
         {{"N", T::Entero, 0},
          {"NIVCUR", T::Caracter, 8},
          {"ABREV", T::Caracter, 4},
          {"BLOQUE", T::Caracter, 1},
          {"NHORAS", T::Caracter, 3},
          {"SESIONES", T::Caracter, 28}},
         Tags({"NIVCUR", "ABREV"})},
    };
    return esquema;
}

// Indexes are registered under the table's name, not its folder, so one registration serves the
// seeds and all the templates. Opening a template and creating the seeds both call it.
void RegistraIndicesPlantillas()
{
    for (const TablaTrabajo& t : EsquemaPlantillas())
        plat::RegistraIndices(t.Nombre, IndicesDeTabla(t));
}

// The path is also used when the folder does not exist yet: CreaSemillaPlantillas creates it from
// this answer.
fs::path CarpetaPlantillas(const fs::path& dirPrograma)
{
    return plat::BuscaEnCarpeta(dirPrograma, "plantillas");
}

std::vector<std::string> ListaPlantillas(const fs::path& dirPrograma)
{
    // A folder that cannot be read throws: an empty list would read as no
    // template, and a new "general" would be made over the ones there.
    std::vector<std::string> lista;
    const fs::path carpeta = CarpetaPlantillas(dirPrograma);
    // The seeds lie in the same folder as the templates; asking for folders leaves them out of the
    // list.
    for (const std::string& n : plat::NombresEnCarpeta(carpeta))
        if (!Oculto(n) && plat::EsCarpeta(carpeta / n)) lista.push_back(plat::RutaMostrable(n));
    // The order is more than cosmetic: PlantillaInicial falls back on the first name.
    std::sort(lista.begin(), lista.end(), plat::OrdenNombresSinCaso());
    return lista;
}

// Answers the name as the list spells it, not as it was asked for, or an empty text when there is
// none.
std::string BuscaPlantilla(const std::vector<std::string>& lista, std::string_view nombre)
{
    for (const std::string& n : lista)
        if (plat::IgualesSinCaso(n, nombre)) return n;
    return {};
}

// Chooses the template to start with: the preferred one if it is listed, otherwise the first by
// name. With no templates at all it first makes the seeds and a "general" copied from them. An
// empty answer means there is nothing to open.
std::string PlantillaInicial(const fs::path& dirPrograma, std::string_view preferida, std::string* error)
{
    std::vector<std::string> lista;
    try {
        lista = ListaPlantillas(dirPrograma);
    } catch (const plat::ErrorTabla& e) {
        if (error) *error = e.what();
        return {};
    }
    // Reached only when the folder could be read, so an empty list really means no templates. The
    // && keeps "general" from being tried when the seeds failed.
    if (lista.empty()) {
        std::string e;
        if (CreaSemillaPlantillas(dirPrograma, &e) && CreaPlantilla(dirPrograma, "general", &e))
            lista = ListaPlantillas(dirPrograma);
        else if (error)
            *error =
                e.empty() ? TraduceTexto("SNoPlantilla", "No se puede crear la plantilla \"general\".") : e;
    }
    if (lista.empty()) return {};
    const std::string elegida = BuscaPlantilla(lista, preferida);
    return elegida.empty() ? lista.front() : elegida;
}

// A name becomes one folder directly under plantillas/, so separators and the two dot names are
// refused: either would lead to another folder. Length is counted in bytes, 1 to 40.
bool NombrePlantillaValido(std::string_view nombre)
{
    if (nombre.empty() || nombre.size() > 40 || nombre == "." || nombre == "..") return false;
    for (char c : nombre) {
        // Without the cast an accented letter would be refused where char is signed: \xF3 would be
        // -13, below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

// Creates what is missing of plantillas/ and its three seed tables, and may be called again at any
// time: a table already there is not rewritten. Answers 1, or 0 with the cause in `error`.
int CreaSemillaPlantillas(const fs::path& dirPrograma, std::string* error)
{
    try {
        const fs::path carpeta = CarpetaPlantillas(dirPrograma);
        std::error_code ec;
        fs::create_directories(carpeta, ec);
        // The outcome is judged by whether the folder is there, not by `ec`. If no error was
        // reported and the path is still not a folder, the message says that it is not a
        // directory.
        if (!plat::EsCarpeta(carpeta))
            throw plat::ErrorTabla(
                "No se puede crear la carpeta " + plat::RutaMostrable(carpeta) + ": " +
                plat::TextoErrorSistema(ec ? ec : std::make_error_code(std::errc::not_a_directory)));
        for (const TablaTrabajo& t : EsquemaPlantillas())
            if (!plat::ExisteArchivo(plat::BuscaEnCarpeta(carpeta, t.Nombre + ".dbf")))
                CreaTablaVacia(carpeta, t, t.Nombre);
        RegistraIndicesPlantillas();
        return 1;
    } catch (const std::exception& e) {
        if (error) *error = plat::TextoExcepcion(e);
        return 0;
    }
}

// Copies the seeds into the folder of the template, creating it if needed, and answers 1 or 0. On
// an existing template it only adds the files that are missing. An invalid name answers 0 without
// touching `error`, so callers that show the text need one of their own for an empty message.
int CreaPlantilla(const fs::path& dirPrograma, const std::string& nombre, std::string* error)
{
    if (!NombrePlantillaValido(nombre)) return 0;
    // An existing template is found whatever the case its folder has, and
    // whatever the encoding of its name; a new one's folder is named in
    // UTF-8, as the system's own. A folder that cannot be read is said.
    fs::path carpeta, destino;
    try {
        carpeta = CarpetaPlantillas(dirPrograma);
        destino = plat::BuscaEnCarpeta(carpeta, plat::Cp1252AUtf8(nombre));
    } catch (const plat::ErrorTabla& e) {
        if (error) *error = "No se puede crear la plantilla " + nombre + ": " + e.what();
        return 0;
    }
    std::error_code creada;
    // A folder that cannot be looked at is no new one: said, nothing made.
    const plat::Mirada antes = plat::Mira(destino);
    if (!antes) {
        if (error)
            *error =
                "No se puede crear la plantilla " + nombre + ": " + plat::TextoNoSeVe(destino, antes.error);
        return 0;
    }
    // Noted before the folder is created, because afterwards the two cases look alike; only a
    // folder made by this call may be removed on failure.
    const bool nueva = antes.presencia == plat::Presencia::Nada;
    fs::create_directories(destino, creada);
    if (!plat::Mira(destino).carpeta) {
        if (error)
            *error =
                "No se puede crear la plantilla " + nombre + ": no se puede crear la carpeta " +
                plat::RutaMostrable(destino) + " (" +
                plat::TextoErrorSistema(creada ? creada : std::make_error_code(std::errc::not_a_directory)) +
                ").";
        return 0;
    }
    // Every copy's name found, and looked at, before the first is made: a
    // folder that cannot be read stops it with nothing copied, and a folder
    // made for it gone. What the template has already stays; a dangling link
    // is no file of its own, and is replaced rather than written through.
    std::vector<std::pair<fs::path, fs::path>> semillas;
    try {
        for (const fs::path& semilla : ArchivosSemilla(carpeta)) {
            const fs::path copia = plat::BuscaEnCarpeta(destino, semilla.filename().string());
            if (plat::PresenciaEn(copia) == plat::Presencia::Nada) semillas.push_back({semilla, copia});
        }
    } catch (const plat::ErrorTabla& e) {
        if (error) *error = "No se puede crear la plantilla " + nombre + ": " + e.what();
        if (nueva) plat::BorraCarpetaVacia(destino);
        return 0;
    }
    std::vector<fs::path> copiados;
    // A copy that succeeds goes on to the next seed, so everything after the catch runs only for
    // the first failure and ends the call.
    for (const auto& [semilla, copia] : semillas) {
        std::string causa;
        try {
            plat::CopiaArchivoDeTabla(semilla, copia);
            copiados.push_back(copia);
            continue;
        } catch (const plat::ErrorTabla& e) {
            causa = e.what();
        }
        if (error)
            *error = "No se puede crear la plantilla " + nombre + ": no se puede copiar " +
                     plat::RutaMostrable(semilla.filename()) + " en la carpeta " +
                     plat::RutaMostrable(destino) + " (" + causa + ").";
        // A template half made would be listed as one: what this call made
        // goes (a table's file through the table layer), and a template
        // there already keeps only what it had.
        for (const fs::path& p : copiados) {
            try {
                plat::BorraArchivosDeTabla(p, plat::JuegoTabla::SoloEste);
            } catch (const plat::ErrorTabla&) {
                // Kept, and the folder with it: the message says the
                // template was not made.
            }
        }
        // Only an empty folder goes, so a copy that could not be deleted keeps it in place.
        if (nueva) plat::BorraCarpetaVacia(destino);
        return 0;
    }
    // Also reached with nothing to copy, when the template already had each seed.
    return 1;
}

// Points the five tables of `m` at one template and leaves each on its first row. It does not
// restrict the subjects to a course; FiltraCursoPlantilla does that afterwards.
void AbrePlantilla(TDataMod& m, const fs::path& dirPrograma, const std::string& nombre)
{
    // The tables may still be open on another template, and must let go of it before the database
    // changes folder.
    CierraPlantilla(m);
    // The indexes have to be known before FijaIndice can choose one of them.
    RegistraIndicesPlantillas();
    // The rules below open their cursors by this name; changing it here alone would break the
    // duplicate checks.
    m.DatabasePlanti.FijaNombre("TarvelPl");
    m.DatabasePlanti.FijaCarpeta(plat::BuscaEnCarpeta(CarpetaPlantillas(dirPrograma), nombre));
    m.DatabasePlanti.Abre();
    struct Apertura
    {
        plat::Tabla& tabla;
        const char* archivo;
        const char* indice;
    };
    // Two files are opened twice, so that an edited table and its list keep separate positions.
    // For the subject names the order differs as well: N in one, ABREV in the other.
    const Apertura aperturas[] = {
        {m.TablaNomAsgPl, RaizNomAsgPl, "N"},        {m.TablaNomAsgPlList, RaizNomAsgPl, "ABREV"},
        {m.TablaNivCurPl, RaizNivCurPl, "NIVCUR"},   {m.TablaNivCurPlList, RaizNivCurPl, "NIVCUR"},
        {m.TablaAsigCurPl, RaizAsigCurPl, "NIVCUR"},
    };
    for (const Apertura& a : aperturas) {
        a.tabla.FijaBaseDatos("TarvelPl");
        a.tabla.FijaNombreTabla(a.archivo);
        a.tabla.Abre();
        a.tabla.FijaIndice(a.indice);
        a.tabla.Primero();
    }
}

// Each table is closed inside its own try, so trouble with one does not leave the rest open. The
// database closes last, when its tables are done with it.
void CierraPlantilla(TDataMod& m)
{
    for (plat::Tabla* t : {&m.TablaNomAsgPl, &m.TablaNomAsgPlList, &m.TablaNivCurPl, &m.TablaNivCurPlList,
                           &m.TablaAsigCurPl}) {
        try {
            // Closing can try to store a row still being typed, and the rules may refuse it as a
            // duplicate; the row is then cancelled and the table closed again.
            t->Cierra();
        } catch (const plat::ErrorTabla&) {
        } catch (const plat::AbortoSilencioso&) {
            // A refused row is dropped with its table.
            t->Cancela();
            t->Cierra();
        }
    }
    m.DatabasePlanti.Cierra();
}

// Shows only the subjects of the current course. The key is read once, here, so this must run
// again when the current course row changes.
void FiltraCursoPlantilla(TDataMod& m)
{
    plat::Tabla& t = m.TablaAsigCurPl;
    if (!t.Activa() || !m.TablaNivCurPl.Activa()) return;
    // The filter is switched off while it is replaced, and on again with the new key.
    t.FijaFiltrada(false);
    t.FijaFiltro(plat::Filtro("NIVCUR", NivCurActual(m)));
    t.FijaFiltrada(true);
}

namespace {
bool TieneIndice(const plat::Tabla& t, std::string_view nombre)
{
    for (const std::string& n : t.NombresIndices())
        if (plat::IgualesSinCaso(n, nombre)) return true;
    return false;
}
} // namespace

// Numbers the rows in the order of the table's present index and goes back to the row that was
// current.
void RenumeraPlantilla(TDataMod& m, plat::Tabla& t)
{
    if (!t.Activa()) return;
    const std::string indice = t.Indice();
    // A row being typed is stored first so that it takes part in the numbering. The rules may
    // refuse it, and then nothing is renumbered.
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
    // Taken after the row is stored and before the renumbering moves through the table.
    const plat::Marcador actual = t.ObtenMarcador();
    Renumera(m, t, indice);
    // Tables without an N index, such as the courses and their subjects, get their earlier order
    // back.
    if (!TieneIndice(t, "N")) t.FijaIndice(indice);
    if (t.MarcadorValido(actual)) t.IrAMarcador(actual);
}

// Sorts by a column and makes that order permanent by renumbering. Answers false only for the
// column N, whose order is the numbering itself; a closed table answers true with nothing done.
bool OrdenaPlantilla(TDataMod& m, plat::Tabla& t, const std::string& campo)
{
    if (plat::IgualesSinCaso(campo, "N")) return false;
    if (!t.Activa()) return true;
    // A column without an index, such as POND, leaves the order as it was, and the rows are
    // renumbered in it.
    if (TieneIndice(t, campo)) {
        if (t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
        t.FijaIndice(campo);
    }
    RenumeraPlantilla(m, t);
    return true;
}

// Sets the defaults of new rows and the duplicate checks. The handlers hold `m` by reference, so
// it must outlive them, and they do nothing while m.SinEventos is set.
void InstalaReglasPlantillas(TDataMod& m)
{
    m.TablaNomAsgPl.AlNuevoRegistro = [&m](plat::Tabla& t) {
        if (m.SinEventos) return;
        t("N").FijaEntero(m.NNuevo);
        t("POND").FijaEntero(1);
        // The double remainder keeps the index in 0..22 also for a negative NNuevo: 25 gives 2,
        // and -1 gives 22.
        t("COLORFONDO").FijaTexto(std::to_string(Escuela().PaletaColores[((m.NNuevo % 23) + 23) % 23]));
        t("ESTILOFOND").FijaEntero(4);
        t("COLORFUENT").FijaTexto("0");
    };
    m.TablaAsigCurPl.AlNuevoRegistro = [&m](plat::Tabla& t) {
        if (m.SinEventos) return;
        t("N").FijaEntero(m.NNuevo);
        // A new subject belongs to the course that is current when the row is created.
        t("NIVCUR").FijaTexto(NivCurActual(m));
    };
    m.TablaNivCurPl.AntesDePublicar = [&m](plat::Tabla& t) {
        // Only inserted rows are checked. An edited row is already stored, so a search for its key
        // would find the row itself.
        if (m.SinEventos || t.Estado() != plat::EstadoTabla::Insertando) return;
        const std::string nivel = t("NIVEL").ComoTexto(), curso = t("CURSO").ComoTexto();
        // The key needs both parts; with one missing, the row passes with neither check nor key.
        if (nivel.empty() || curso.empty()) return;
        // "ESO" and "1" give the key "ESO1".
        const std::string clave = nivel + curso;
        // The search uses a cursor of its own because moving `t` would disturb the row being
        // inserted.
        plat::Tabla cursor("TarvelPl", RaizNivCurPl);
        cursor.Abre();
        cursor.FijaIndice("NIVCUR");
        if (Existe(cursor, clave)) AvisaDuplicado("SCursoExist", "Este curso ya existe.");
        // Set after the check, so a refused row does not receive the key.
        t("NIVCUR").FijaTexto(clave);
    };
    m.TablaNomAsgPl.AntesDePublicar = [&m](plat::Tabla& t) {
        if (m.SinEventos || t.Estado() != plat::EstadoTabla::Insertando) return;
        const std::string abrev = t("ABREV").ComoTexto();
        if (abrev.empty()) return;
        plat::Tabla cursor("TarvelPl", RaizNomAsgPl);
        cursor.Abre();
        cursor.FijaIndice("ABREV");
        if (Existe(cursor, abrev)) AvisaDuplicado("SAsigExist", "Esta asignatura ya existe.");
    };
    m.TablaAsigCurPl.AntesDePublicar = [&m](plat::Tabla& t) {
        if (m.SinEventos || t.Estado() != plat::EstadoTabla::Insertando) return;
        const std::string abrev = t("ABREV").ComoTexto();
        if (abrev.empty()) return;
        plat::Tabla cursor("TarvelPl", RaizAsigCurPl);
        cursor.Abre();
        cursor.FijaIndice("ABREV");
        // The same subject may appear in several courses, so the search covers only the current
        // one. Without the filter, the second course to use an abbreviation would be refused.
        cursor.FijaFiltro(plat::Filtro("NIVCUR", NivCurActual(m)));
        cursor.FijaFiltrada(true);
        if (Existe(cursor, abrev)) AvisaDuplicado("SAsigExist", "Esta asignatura ya existe.");
    };
}

// ---- stock templates ----

int EscribePlantillaDeTexto(const fs::path& dirPrograma, const std::string& nombre,
                            const std::string& textoUtf8, std::string* error)
{
    // Results of the whole function: 1 written, 2 a template of that name already has tables and
    // is left alone, 0 failed with the cause in `error`.
    auto falla = [&](const std::string& e) {
        if (error) *error = e;
        return 0;
    };
    if (!NombrePlantillaValido(nombre)) return falla("Nombre de plantilla no v\xE1lido: " + nombre);
    // CreaPlantilla below copies the seeds, so they must exist first.
    if (!CreaSemillaPlantillas(dirPrograma, error)) return 0;
    const fs::path carpeta = plat::BuscaEnCarpeta(CarpetaPlantillas(dirPrograma), nombre);
    // A template that cannot be looked at is said so, never written over.
    try {
        // One of the three tables is enough to count as an existing template; a folder with none
        // of them is filled.
        if (plat::EsCarpeta(carpeta))
            for (const TablaTrabajo& t : EsquemaPlantillas())
                if (plat::ExisteArchivo(plat::BuscaEnCarpeta(carpeta, t.Nombre + ".dbf"))) return 2;
    } catch (const plat::ErrorTabla& e) {
        return falla(e.what());
    }

    // Read the whole text first: a faulty line leaves no half-written template.
    struct FilaAsig
    {
        std::string abrev, abrev8, nombre;
        int pond;
    };
    struct FilaCurso
    {
        std::string nivcur, abrev, bloque, nhoras, sesiones;
    };
    std::vector<FilaAsig> asignaturas;
    std::vector<std::pair<std::string, std::string>> cursos;
    std::vector<FilaCurso> filas;
    enum { Nada, Asignaturas, Curso } seccion = Nada;
    // Converted before any length is measured: in Windows-1252 an accented letter is one byte, as
    // the field widths count it, while UTF-8 would take two.
    std::istringstream s(plat::Utf8ACp1252(textoUtf8));
    std::string linea;
    int numLinea = 0;
    while (std::getline(s, linea)) {
        // Blank lines and comments are counted too, so the number in a message is the one a text
        // editor shows.
        ++numLinea;
        // Text with Windows line ends leaves a '\r' that would spoil the last field.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        const std::string donde = "l\xEDnea " + std::to_string(numLinea);
        if (linea[0] == '[') {
            const size_t fin = linea.find(']');
            if (fin == std::string::npos) return falla(donde + ": falta ']'");
            // For "[Asignaturas]" the bracket is at 12, and the 11 characters from position 1 are
            // the heading.
            const std::string cabecera = linea.substr(1, fin - 1);
            if (cabecera == "Asignaturas") {
                seccion = Asignaturas;
            } else if (cabecera.rfind("Curso ", 0) == 0) {
                // "[Curso ESO|1]" leaves "ESO|1" after the six characters of "Curso ", split into
                // level and course.
                const std::vector<std::string> c = Divide(cabecera.substr(6));
                if (c.size() != 2 || c[0].empty() || c[0].size() > 5 || c[1].empty() || c[1].size() > 3)
                    return falla(donde + ": curso no v\xE1lido");
                cursos.push_back({c[0], c[1]});
                seccion = Curso;
            } else {
                return falla(donde + ": secci\xF3n desconocida");
            }
            continue;
        }
        const std::vector<std::string> c = Divide(linea);
        if (seccion == Asignaturas) {
            if (c.size() != 4 || c[0].empty() || c[0].size() > 4 || c[1].size() > 8 || c[2].size() > 40)
                return falla(donde + ": asignatura no v\xE1lida");
            // Text that is not a number gives 0, which the range check then refuses.
            const int pond = std::atoi(c[3].c_str());
            if (pond < 1 || pond > 5) return falla(donde + ": ponderaci\xF3n fuera de 1..5");
            asignaturas.push_back({c[0], c[1], c[2], pond});
        } else if (seccion == Curso) {
            // All four fields must be there, but only the first two need content; the hours and
            // sessions are checked for length alone.
            if (c.size() != 4 || c[0].empty() || c[0].size() > 4 || (c[1] != "C" && c[1] != "O") ||
                c[2].size() > 3 || c[3].size() > 28)
                return falla(donde + ": asignatura de curso no v\xE1lida");
            // back() has an element here, because the section becomes Curso only after a course
            // was added. The key is built as the insertion rule builds it, level then course.
            filas.push_back({cursos.back().first + cursos.back().second, c[0], c[1], c[2], c[3]});
        } else {
            return falla(donde + ": l\xEDnea fuera de secci\xF3n");
        }
    }

    try {
        // CreaPlantilla gives no text for some refusals, so an empty one is replaced.
        if (std::string e; !CreaPlantilla(dirPrograma, nombre, &e))
            return falla(e.empty() ? "No se puede crear la plantilla " + nombre : e);
        const fs::path destino = plat::BuscaEnCarpeta(CarpetaPlantillas(dirPrograma), nombre);
        const std::string dir = destino.string();
        {
            // Opened by folder instead of by "TarvelPl", so the template on screen is not
            // involved. The handlers belong to the tables of TDataMod and do not run for this one,
            // which is why each field, defaults included, is set by hand.
            plat::Tabla t(dir, RaizNomAsgPl);
            t.Abre();
            int n = 0;
            for (const FilaAsig& a : asignaturas) {
                ++n;
                t.Anade();
                t("N").FijaEntero(n);
                t("ABREV").FijaTexto(a.abrev);
                t("ABREV8").FijaTexto(a.abrev8);
                t("NOMBRE").FijaTexto(a.nombre);
                t("POND").FijaEntero(a.pond);
                // n starts at 1, so the first subject takes palette entry 1 and the 23rd takes
                // entry 0.
                t("COLORFONDO").FijaTexto(std::to_string(Escuela().PaletaColores[n % 23]));
                t("ESTILOFOND").FijaEntero(4);
                t("COLORFUENT").FijaTexto("0");
                t.Publica();
            }
        }
        {
            plat::Tabla t(dir, RaizNivCurPl);
            t.Abre();
            for (const auto& [nivel, curso] : cursos) {
                t.Anade();
                // Written here because the rule that derives it from level and course does not run
                // for this table.
                t("NIVCUR").FijaTexto(nivel + curso);
                t("NIVEL").FijaTexto(nivel);
                t("CURSO").FijaTexto(curso);
                t.Publica();
            }
        }
        {
            plat::Tabla t(dir, RaizAsigCurPl);
            t.Abre();
            std::string anterior;
            int n = 0;
            for (const FilaCurso& f : filas) {
                // Numbers start again at 1 with each course: keys ESO1, ESO1, ESO2 give 1, 2, 1.
                // Only the previous row is compared, so this relies on the rows of a course being
                // together in the text.
                n = f.nivcur == anterior ? n + 1 : 1;
                anterior = f.nivcur;
                t.Anade();
                t("N").FijaEntero(n);
                t("NIVCUR").FijaTexto(f.nivcur);
                t("ABREV").FijaTexto(f.abrev);
                t("BLOQUE").FijaTexto(f.bloque);
                t("NHORAS").FijaTexto(f.nhoras);
                t("SESIONES").FijaTexto(f.sesiones);
                t.Publica();
            }
        }
        return 1;
    } catch (const std::exception& e) {
        return falla(plat::TextoExcepcion(e));
    }
}

} // namespace entrada
