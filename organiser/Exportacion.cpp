#include "organiser/Exportacion.h"

#include "organiser/Intercambio.h"
#include "organiser/RehaceConex.h"
#include "organiser/RehaceGrupos.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/CopiaTabla.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <vector>

namespace organizador {

namespace fs = std::filesystem;

namespace {

// Where the export writes: the exchange tables present, found before any write.
struct Destinos
{
    fs::path asigNomt, cursos, asigCur, grupos, prof, aulas, alumnos;

    std::vector<std::pair<fs::path*, const DefIntercambio*>> Todos()
    {
        return {{&asigNomt, &IntercambioAsigNomt()}, {&cursos, &IntercambioCursos()},
                {&asigCur, &IntercambioAsigCur()},   {&grupos, &IntercambioGrupos()},
                {&prof, &IntercambioProf()},         {&aulas, &IntercambioAulas()},
                {&alumnos, &IntercambioAlumnos()}};
    }
};

// Runs `f`, giving an error the name of the exchange table it hit.
template <class F> void EnTabla(const std::string& nombre, F&& f)
{
    try {
        f();
    } catch (const plat::ErrorTabla& e) {
        plat::LanzaComo(e, "Error al exportar la tabla " + nombre + ": " + e.what());
    }
}

// What stands at the name of the data folder's table `tabla` when it is no
// file (a folder, a pipe, a device, a socket), with the folder it is in; ""
// for a file or nothing.
std::string NoEsTablaDelCurso(const std::string& baseDatos, const char* tabla)
{
    const fs::path carpeta = plat::CarpetaBaseDatos(baseDatos);
    const fs::path ruta = plat::BuscaEnCarpeta(carpeta, std::string(tabla) + ".dbf");
    if (plat::PresenciaEn(ruta) != plat::Presencia::NoArchivo) return "";
    return "Tabla " + plat::RutaMostrable(ruta.filename()) + " de " + plat::RutaMostrable(carpeta) + ": " +
           plat::TextoNoEsArchivo(ruta);
}

class Exportador
{
  public:
    Exportador(std::string_view baseDatos, const fs::path& intercambio) : bd_(baseDatos), base_(intercambio)
    {
    }

    // The exchange table `archivo` open in this export's database.
    std::unique_ptr<plat::Tabla> Intercambio(const fs::path& archivo) const
    {
        auto t = std::make_unique<plat::Tabla>(base_.Nombre(), archivo.filename().string());
        t->Abre();
        return t;
    }
    std::unique_ptr<plat::Tabla> Propia(const char* tabla) const
    {
        auto t = std::make_unique<plat::Tabla>(bd_, tabla);
        if (std::string p = NoEsTablaDelCurso(bd_, tabla); !p.empty()) throw plat::ErrorTabla(p);
        t->Abre();
        return t;
    }

    // Update or append of every row of `origen` into `destino` by one key
    // field; `comunes` are written on a match and on a new row, the key only
    // on a new row.
    void PorClave(const DefIntercambio& d, const fs::path& archivo, const char* origen,
                  const std::string& clave, const std::string& claveOrigen,
                  const std::vector<std::pair<std::string, std::string>>& comunes)
    {
        EnTabla(d.Nombre, [&] {
            auto destino = Intercambio(archivo);
            auto fuente = Propia(origen);
            ActualizaPorClave act(*destino, {clave});
            plat::Campo& k = (*destino)(clave);
            plat::Campo& kOrigen = (*fuente)(claveOrigen);
            std::vector<std::pair<plat::Campo*, plat::Campo*>> pares;
            for (const auto& [a, de] : comunes)
                pares.push_back({&(*destino)(a), &(*fuente)(de)});
            for (fuente->Primero(); !fuente->Eof(); fuente->Siguiente()) {
                const std::string valor = kOrigen.ComoTexto();
                if (!act.Prepara({valor})) k.FijaTexto(valor);
                for (const auto& [a, de] : pares)
                    a->FijaTexto(de->ComoTexto());
                act.Publica();
            }
        });
    }

    void CursosYAsignaturas(const fs::path& archivoCursos, const fs::path& archivoAsig)
    {
        // The subjects of each course, in table order, read once.
        struct Asig
        {
            std::string asig;
            double horas;
        };
        std::map<std::string, std::vector<Asig>> porCurso;
        {
            auto asigcur = Propia("asigcur");
            for (asigcur->Primero(); !asigcur->Eof(); asigcur->Siguiente())
                porCurso[(*asigcur)("TNC").ComoTexto()].push_back(
                    {(*asigcur)("ASIG").ComoTexto(), (*asigcur)("HORAS").ComoFlotante()});
        }
        auto cursos = Propia("cursos");
        std::unique_ptr<plat::Tabla> cursost, asigcurt;
        EnTabla(IntercambioCursos().Nombre, [&] { cursost = Intercambio(archivoCursos); });
        EnTabla(IntercambioAsigCur().Nombre, [&] { asigcurt = Intercambio(archivoAsig); });
        std::unique_ptr<ActualizaPorClave> actCursos, actAsig;
        EnTabla(IntercambioCursos().Nombre, [&] {
            actCursos = std::make_unique<ActualizaPorClave>(*cursost, std::vector<std::string>{"ABREV"});
        });
        EnTabla(IntercambioAsigCur().Nombre, [&] {
            actAsig = std::make_unique<ActualizaPorClave>(*asigcurt,
                                                          std::vector<std::string>{"NIVEL", "CURSO", "ASIG"});
        });
        for (cursos->Primero(); !cursos->Eof(); cursos->Siguiente()) {
            std::string nivel, curso, clave;
            EnTabla(IntercambioCursos().Nombre, [&] {
                plat::Tabla& c = *cursost;
                const std::string abrev = (*cursos)("ABREV").ComoTexto();
                if (!actCursos->Prepara({abrev})) c("ABREV").FijaTexto(abrev);
                for (const char* f : {"TURNO", "NIVEL", "CURSO"})
                    c(f).FijaTexto((*cursos)(f).ComoTexto());
                actCursos->Publica();
                // The course as the exchange table holds it now.
                nivel = c("NIVEL").ComoTexto();
                curso = c("CURSO").ComoTexto();
                clave = c("TURNO").ComoTexto() + nivel + curso;
            });
            auto it = porCurso.find(clave);
            if (it == porCurso.end()) continue;
            EnTabla(IntercambioAsigCur().Nombre, [&] {
                plat::Tabla& a = *asigcurt;
                for (const Asig& s : it->second) {
                    if (!actAsig->Prepara({nivel, curso, s.asig})) {
                        a("NIVEL").FijaTexto(nivel);
                        a("CURSO").FijaTexto(curso);
                        a("ASIG").FijaTexto(s.asig);
                    }
                    a("HORAS").FijaFlotante(s.horas);
                    actAsig->Publica();
                }
            });
        }
    }

    void Grupos(const fs::path& archivo)
    {
        EnTabla(IntercambioGrupos().Nombre, [&] {
            auto destino = Intercambio(archivo);
            auto grupos = Propia("grupos");
            destino->VaciaTabla();
            for (grupos->Primero(); !grupos->Eof(); grupos->Siguiente()) {
                destino->Anade();
                for (const std::string& f : IntercambioGrupos().Campos)
                    (*destino)(f).FijaTexto((*grupos)(f).ComoTexto());
                destino->Publica();
            }
        });
    }

    void Alumnos(const fs::path& archivo)
    {
        struct Curso
        {
            std::string turno, nivel, curso;
        };
        std::map<std::string, Curso> cursos; // by TNC, the first of a TNC
        {
            auto t = Propia("cursos");
            t->FijaIndice("TNC");
            for (t->Primero(); !t->Eof(); t->Siguiente())
                cursos.emplace(
                    (*t)("TNC").ComoTexto(),
                    Curso{(*t)("TURNO").ComoTexto(), (*t)("NIVEL").ComoTexto(), (*t)("CURSO").ComoTexto()});
        }
        std::vector<std::string> textos = {"NOMBRE", "GRUPO", "OPCION"};
        for (const char* raiz : {"ASIG", "DIV"})
            for (const std::string& f : CamposNumerados(raiz, 1, 20))
                textos.push_back(f);
        EnTabla(IntercambioAlumnos().Nombre, [&] {
            auto destino = Intercambio(archivo);
            auto alum = Propia("alum");
            ActualizaPorClave act(*destino, {"EXPED"});
            std::vector<std::pair<plat::Campo*, plat::Campo*>> pares;
            for (const std::string& f : textos)
                pares.push_back({&(*destino)(f), &(*alum)(f)});
            plat::Campo &exped = (*alum)("EXPED"), &tnc = (*alum)("TNC"), &repite = (*alum)("REPITE");
            plat::Campo &dExped = (*destino)("EXPED"), &dRepite = (*destino)("REPITE");
            plat::Campo &dTurno = (*destino)("TURNO"), &dNivel = (*destino)("NIVEL"),
                        &dCurso = (*destino)("CURSO");
            for (alum->Primero(); !alum->Eof(); alum->Siguiente()) {
                const std::string e = exped.ComoTexto();
                if (!act.Prepara({e})) {
                    // A student new to the school-management system takes
                    // the course the organiser holds; one it knows keeps its own.
                    dExped.FijaTexto(e);
                    if (auto c = cursos.find(tnc.ComoTexto()); c != cursos.end()) {
                        dTurno.FijaTexto(c->second.turno);
                        dNivel.FijaTexto(c->second.nivel);
                        dCurso.FijaTexto(c->second.curso);
                    }
                }
                for (const auto& [a, de] : pares)
                    a->FijaTexto(de->ComoTexto());
                dRepite.FijaLogico(repite.ComoLogico());
                act.Publica();
            }
        });
    }

  private:
    std::string bd_;
    BaseCarpeta base_;
};

// The data folder's files the export copies into the exchange folder whole.
const char* const TablasCopiadas[] = {"TIPGRUP.DBF", "TIPGRUP.MDX", "CONEX.DBF", "CONEX.MDX"};

// A table file of the data folder copied whole, and the exchange folder's
// file of that name in any case (or as its own) it goes over.
struct Copiada
{
    fs::path origen, destino;
};

// The copies of TablasCopiadas, looked for before anything is written: a
// missing source is no error, a look that fails stops the export.
std::vector<Copiada> TablasACopiar(const fs::path& carpetaDatos, const fs::path& intercambio)
{
    std::vector<Copiada> v;
    for (const char* nombre : TablasCopiadas) {
        const fs::path origen = plat::BuscaEnCarpeta(carpetaDatos, nombre);
        if (plat::ExisteArchivo(origen)) v.push_back({origen, plat::BuscaEnCarpeta(intercambio, nombre)});
    }
    return v;
}

// Copies a table file of the data folder over the exchange folder's. A table
// is copied without its deleted records: a reader that ignores the mark
// would count them.
void CopiaTabla(const fs::path& carpetaDatos, const fs::path& intercambio, const Copiada& c)
{
    const fs::path& origen = c.origen;
    const fs::path& destino = c.destino;
    // The data folder's table and the exchange folder are the user's; the
    // reason is the table layer's or the system's own.
    auto falla = [&](const std::string& causa) {
        throw plat::ErrorTabla("No se puede copiar la tabla " + RutaMostrable(origen.filename()) + " de " +
                               RutaMostrable(carpetaDatos) + " en la carpeta de intercambio " +
                               RutaMostrable(intercambio) + ": " + causa + (causa.ends_with('.') ? "" : "."));
    };
    // Each file under its table's lock: the index is copied as the table
    // stands, never while another program changes it.
    try {
        plat::CopiaArchivoDeTabla(origen, destino, plat::FilasCopiadas::SinBorradas);
    } catch (const plat::ErrorTabla& e) {
        falla(e.what());
    }
}

// The export once the exchange folder is there; what it cannot do before it
// writes (a table it cannot look for or hold) throws.
bool Exporta(std::string_view baseDatos, const fs::path& carpetaDatos, const fs::path& intercambio,
             std::string* error, std::vector<std::string>* omitidas)
{
    auto falla = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    // Every exchange table the export will write, checked before it writes any.
    Destinos d;
    for (auto [ruta, def] : d.Todos())
        *ruta = ArchivoIntercambio(intercambio, *def);
    // Courses and their subjects go together or not at all.
    if (d.cursos.empty() || d.asigCur.empty()) {
        d.cursos.clear();
        d.asigCur.clear();
    }
    // The caller tells the user when none was there to update.
    if (omitidas) {
        omitidas->clear();
        for (auto [ruta, def] : d.Todos())
            if (ruta->empty()) omitidas->push_back(def->Nombre);
    }
    for (auto [ruta, def] : d.Todos())
        if (!ruta->empty())
            if (std::string p = ProblemaTablaIntercambio(*ruta, *def); !p.empty()) return falla(p);
    for (const char* nombre : TablasCopiadas)
        if (std::string p = NoEsArchivoIntercambio(plat::BuscaEnCarpeta(intercambio, nombre), nombre);
            !p.empty())
            return falla(p);
    const std::vector<Copiada> copiadas = TablasACopiar(carpetaDatos, intercambio);

    // And every table of the data folder each of them is written from.
    struct Fuente
    {
        const fs::path& destino;
        const DefIntercambio& def;
        std::vector<const char*> tablas;
    };
    const Fuente fuentes[] = {
        {d.asigNomt, IntercambioAsigNomt(), {"NomAsg"}},
        {d.cursos, IntercambioCursos(), {"cursos", "asigcur"}},
        {d.grupos, IntercambioGrupos(), {"grupos", "cursos"}},
        {d.prof, IntercambioProf(), {"prof"}},
        {d.aulas, IntercambioAulas(), {"aulas"}},
        {d.alumnos, IntercambioAlumnos(), {"alum"}},
    };
    for (const Fuente& f : fuentes)
        for (const char* tabla : f.tablas)
            if (std::string p = NoEsTablaDelCurso(std::string(baseDatos), tabla);
                !f.destino.empty() && !p.empty())
                return falla("Error al exportar la tabla " + f.def.Nombre + ": " + p);

    // Every table the export reads or writes, in the data folder and in the
    // exchange folder, held before it writes any and until the last: one
    // another program keeps stops it while nothing has changed, and what it
    // reads stays as read until what it wrote from it is in place.
    plat::ReservaTablas reserva;
    const auto reserva1 = [&](const fs::path& p, const std::string& donde) {
        try {
            reserva.Reserva(p);
        } catch (const plat::ErrorTabla& e) {
            std::string causa = e.what();
            const std::string suya = plat::TextoDeTabla(plat::RutaMostrable(p.filename()), "");
            if (causa.starts_with(suya)) causa.erase(0, suya.size());
            plat::LanzaComo(e, suya.substr(0, suya.size() - 2) + " de " + donde + ": " + causa);
        }
    };
    for (const char* raiz :
         {"NomAsg", "cursos", "asigcur", "grupos", "prof", "aulas", "alum", "tipgrup", "conex"})
        reserva1(plat::BuscaEnCarpeta(carpetaDatos, std::string(raiz) + ".dbf"),
                 plat::RutaMostrable(carpetaDatos));
    const std::string deIntercambio = "la carpeta de intercambio " + plat::RutaMostrable(intercambio);
    for (auto [ruta, def] : d.Todos())
        if (!ruta->empty()) reserva1(*ruta, deIntercambio);
    for (const char* nombre : TablasCopiadas)
        if (plat::IgualesSinCasoAscii(fs::path(nombre).extension().string(), ".dbf"))
            reserva1(plat::BuscaEnCarpeta(intercambio, nombre), deIntercambio);

    try {
        RehaceGrupos(baseDatos);
        RehaceConex(baseDatos);
        Exportador x(baseDatos, intercambio);
        if (!d.asigNomt.empty())
            x.PorClave(IntercambioAsigNomt(), d.asigNomt, "NomAsg", "COD", "ABREV",
                       {{"NOMBRE", "NOMBRE"}, {"CODLARGO", "ABREV8"}});
        if (!d.cursos.empty()) x.CursosYAsignaturas(d.cursos, d.asigCur);
        if (!d.grupos.empty()) x.Grupos(d.grupos);
        if (!d.prof.empty())
            x.PorClave(IntercambioProf(), d.prof, "prof", "ABREV", "ABREV",
                       {{"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}});
        if (!d.aulas.empty())
            x.PorClave(IntercambioAulas(), d.aulas, "aulas", "ABREV", "ABREV",
                       {{"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}});
        if (!d.alumnos.empty()) x.Alumnos(d.alumnos);
        for (const Copiada& c : copiadas)
            CopiaTabla(carpetaDatos, intercambio, c);
    } catch (const std::exception& ex) {
        return falla(plat::TextoExcepcion(ex));
    }
    return true;
}

} // namespace

bool ExportaDatos(std::string_view baseDatos, const fs::path& carpetaDatos, const fs::path& intercambio,
                  std::string* error, std::vector<std::string>* omitidas)
{
    // A table that cannot even be looked for, or one another program keeps,
    // stops the export too, before it writes anything.
    try {
        if (!plat::EsCarpeta(intercambio)) {
            if (error) *error = MensajeSinCarpetaIntercambio(intercambio);
            return false;
        }
        return Exporta(baseDatos, carpetaDatos, intercambio, error, omitidas);
    } catch (const std::exception& ex) {
        if (error) *error = plat::TextoExcepcion(ex);
        return false;
    }
}

std::string MensajeTablasOmitidas(const fs::path& intercambio, const std::vector<std::string>& omitidas)
{
    // Which tables a folder holds depends on the converter that wrote it: a
    // missing one is no fault while another was updated. The groups' is the
    // one Tarvel takes the organised groups from: without it they never
    // reach the timetable.
    if (omitidas.size() < Destinos{}.Todos().size()) {
        const std::string& grupos = IntercambioGrupos().Nombre;
        if (std::find(omitidas.begin(), omitidas.end(), grupos) == omitidas.end()) return {};
        return "No se han exportado los grupos: falta la tabla " + grupos + " en la carpeta de intercambio " +
               RutaMostrable(intercambio) + ", de la que Tarvel los importa.";
    }
    std::string m =
        "No se ha actualizado ninguna tabla de intercambio de la carpeta " + RutaMostrable(intercambio) + ":";
    const bool cursos =
        std::find(omitidas.begin(), omitidas.end(), IntercambioCursos().Nombre) != omitidas.end();
    for (const std::string& t : omitidas) {
        m += "\n- " + t;
        // Courses and their subjects are written together: the one found
        // is not written without the other.
        // A table that cannot be looked for is said so, not as missing.
        std::string porque = " (no est\xE1 en la carpeta)";
        if (cursos && (t == IntercambioCursos().Nombre || t == IntercambioAsigCur().Nombre)) {
            const bool esCursos = t == IntercambioCursos().Nombre;
            try {
                if (!ArchivoIntercambio(intercambio, esCursos ? IntercambioCursos() : IntercambioAsigCur())
                         .empty())
                    porque = " (solo se actualiza junto con " +
                             (esCursos ? IntercambioAsigCur() : IntercambioCursos()).Nombre + ")";
            } catch (const plat::ErrorTabla& e) {
                porque = " (" + std::string(e.what()) + ")";
            }
        }
        m += porque;
    }
    return m;
}

} // namespace organizador
