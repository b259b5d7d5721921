#include "organiser/Importacion.h"

#include "organiser/CambioTablas.h"
#include "organiser/Carpetas.h"
#include "organiser/Esquema.h"
#include "organiser/Intercambio.h"
#include "organiser/Sustitucion.h"
#include "platform/Archivos.h"
#include "platform/ErrorSistema.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/ReservaTablas.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace organizador {

namespace fs = std::filesystem;

namespace {

// The sub-folder of the target where the new tables are built.
constexpr const char* kCarpetaObra = ".importacion";
constexpr int kPlazas = 30;
constexpr int kPlazasIniciales = 40;
constexpr int kGruposIniciales = 5;

// Reads an exchange table row by row; an error names the table.
class Lector
{
  public:
    Lector(const BaseCarpeta& base, const fs::path& intercambio, const DefIntercambio& d)
        : nombre_(d.Nombre), tabla_(base.Nombre(), ArchivoIntercambio(intercambio, d).filename().string())
    {
        // Another program's table: read as it stands, never written.
        tabla_.FijaApertura(plat::Apertura::Ajena);
        tabla_.Abre();
    }
    plat::Tabla& operator*() { return tabla_; }
    plat::Campo& operator()(const std::string& campo) { return tabla_(campo); }
    const std::string& Nombre() const { return nombre_; }
    // A number of row `fila` (from 1) as the table holds it: blank reads as 0;
    // anything else that is no number ("0x10", "4,5") stops the import naming
    // the row, the field and the value.
    double Numero(plat::Campo& campo, const std::string& nombre, int fila)
    {
        const std::string_view b =
            plat::SinBlancos(tabla_.BytesActuales(campo.Indice()), plat::EspaciosYNulos);
        double v = 0;
        if (!b.empty() && !plat::LeeNumero(b, v))
            throw plat::ErrorTabla("fila " + std::to_string(fila) + ", campo " + nombre + ": '" +
                                   std::string(b) + "' no es un n\xFAmero.");
        return v;
    }

  private:
    std::string nombre_;
    plat::Tabla tabla_;
};

// Runs `f`, giving an error the name of the exchange table it came from.
template <class F> void EnTabla(const std::string& nombre, F&& f)
{
    try {
        f();
    } catch (const plat::ErrorTabla& e) {
        plat::LanzaComo(e, "Error al importar la tabla " + nombre + ": " + e.what());
    }
}

void Plazas(plat::Tabla& t, int valor)
{
    for (int i = 1; i <= kPlazas; ++i)
        t("NMAXAL" + std::to_string(i)).FijaEntero(valor);
}

// Copies every row of an exchange table into a data table: the named fields
// one to one, N numbered from 1, then what `resto` adds.
template <class F>
void CopiaFilas(const BaseCarpeta& base, const fs::path& intercambio, const DefIntercambio& d,
                std::string_view baseDatos, const char* tabla,
                const std::vector<std::pair<std::string, std::string>>& campos, F&& resto)
{
    EnTabla(d.Nombre, [&] {
        Lector origen(base, intercambio, d);
        plat::Tabla destino(std::string(baseDatos), tabla);
        destino.Abre();
        std::vector<std::pair<plat::Campo*, plat::Campo*>> pares;
        for (const auto& [a, de] : campos)
            pares.push_back({&destino(a), &origen(de)});
        plat::Campo& n = destino("N");
        int numero = 0;
        for ((*origen).Primero(); !(*origen).Eof(); (*origen).Siguiente()) {
            destino.Anade();
            n.FijaEntero(++numero);
            for (const auto& [a, de] : pares)
                a->FijaTexto(de->ComoTexto());
            resto(origen, destino);
            destino.Publica();
        }
    });
}

void SinMas(Lector&, plat::Tabla&) {}

void Cursos(const BaseCarpeta& base, const fs::path& intercambio, std::string_view baseDatos)
{
    // The course subjects, read once: every course takes those of its level
    // and year, whatever its turn.
    struct AsigCur
    {
        std::string nivel, curso, asig;
        double horas;
    };
    std::vector<AsigCur> asignaturas;
    EnTabla(IntercambioAsigCur().Nombre, [&] {
        Lector t(base, intercambio, IntercambioAsigCur());
        plat::Campo &nivel = t("NIVEL"), &curso = t("CURSO"), &asig = t("ASIG"), &horas = t("HORAS");
        int fila = 0;
        for ((*t).Primero(); !(*t).Eof(); (*t).Siguiente())
            asignaturas.push_back(
                {nivel.ComoTexto(), curso.ComoTexto(), asig.ComoTexto(), t.Numero(horas, "HORAS", ++fila)});
    });

    EnTabla(IntercambioCursos().Nombre, [&] {
        Lector origen(base, intercambio, IntercambioCursos());
        plat::Tabla cursos(std::string(baseDatos), "cursos");
        plat::Tabla asigcur(std::string(baseDatos), "asigcur");
        cursos.Abre();
        asigcur.Abre();
        int n = 0, nAsig = 0;
        for ((*origen).Primero(); !(*origen).Eof(); (*origen).Siguiente()) {
            const std::string turno = origen("TURNO").ComoTexto(), nivel = origen("NIVEL").ComoTexto(),
                              curso = origen("CURSO").ComoTexto();
            cursos.Anade();
            cursos("N").FijaEntero(++n);
            cursos("ABREV").FijaTexto(origen("ABREV").ComoTexto());
            cursos("TURNO").FijaTexto(turno);
            cursos("NIVEL").FijaTexto(nivel);
            cursos("CURSO").FijaTexto(curso);
            cursos("TNC").FijaTexto(turno + nivel + curso);
            cursos("NGRUP").FijaEntero(kGruposIniciales);
            cursos("MAXALUM").FijaEntero(kPlazasIniciales);
            Plazas(cursos, kPlazasIniciales);
            cursos.Publica();
            for (const AsigCur& a : asignaturas) {
                if (a.nivel != nivel || a.curso != curso) continue;
                asigcur.Anade();
                asigcur("N").FijaEntero(++nAsig);
                asigcur("TNC").FijaTexto(turno + a.nivel + a.curso);
                asigcur("ASIG").FijaTexto(a.asig);
                asigcur("HORAS").FijaFlotante(a.horas);
                asigcur("CUENTA").FijaLogico(true);
                asigcur("MOSTRAR").FijaLogico(true);
                asigcur("TIPO").FijaEntero(1);
                Plazas(asigcur, kPlazasIniciales);
                asigcur.Publica();
            }
        }
    });
}

void Alumnos(const BaseCarpeta& base, const fs::path& intercambio, std::string_view baseDatos)
{
    const DefIntercambio& d = IntercambioAlumnosImportados();
    std::vector<std::pair<std::string, std::string>> campos = {
        {"EXPED", "EXPED"}, {"NOMBRE", "NOMBRE"}, {"OPCION", "OPCION"}};
    for (const std::string& a : CamposNumerados("ASIG", 1, 20))
        campos.push_back({a, a});
    CopiaFilas(base, intercambio, d, baseDatos, "alum", campos, [](Lector& o, plat::Tabla& alum) {
        alum("REPITE").FijaLogico(o("REPITE").ComoLogico());
        alum("TNC").FijaTexto(o("TURNO").ComoTexto() + o("NIVEL").ComoTexto() + o("CURSO").ComoTexto());
    });
}

// What the swap moves: the old tables of `carpeta` into a sub-folder of the
// work folder `obra`, the tables built there into their place. Renames within
// one folder tree do not need room on the disk.
Movimientos MovimientosImportacion(const fs::path& obra, const fs::path& carpeta)
{
    std::vector<std::string> raices;
    for (const TablaEsquema& t : EsquemaGrupos())
        raices.push_back(RaizArchivo(t));
    const fs::path rel = obra.filename(), anteriores = rel / "anteriores";
    Movimientos m;
    for (const fs::path& p : ArchivosDeTablas(carpeta, raices))
        m.salen.push_back({p.filename(), anteriores / p.filename()});
    for (const fs::path& p : ArchivosDeTablas(obra, raices))
        m.entran.push_back({rel / p.filename(), p.filename()});
    return m;
}

} // namespace

namespace {

std::string CompruebaTablas(const fs::path& intercambio)
{
    const DefIntercambio* const tablas[] = {
        &IntercambioAsigNomt(), &IntercambioCursos(), &IntercambioAsigCur(),          &IntercambioGrupt(),
        &IntercambioProf(),     &IntercambioAulas(),  &IntercambioAlumnosImportados()};
    std::string nombres;
    for (const DefIntercambio* d : tablas)
        nombres += (nombres.empty() ? "" : ", ") + d->Nombre;
    if (!plat::EsCarpeta(intercambio))
        return "No existe la carpeta de intercambio " + RutaMostrable(intercambio) +
               ", donde se buscan las tablas que se importan (" + nombres + ").";
    // A folder the converter left nothing in is said as such, not as its
    // first missing table.
    if (std::none_of(std::begin(tablas), std::end(tablas),
                     [&](const DefIntercambio* d) { return !ArchivoIntercambio(intercambio, *d).empty(); }))
        return "La carpeta de intercambio " + RutaMostrable(intercambio) +
               " no contiene ninguna de las tablas que se importan (" + nombres + ").";
    for (const DefIntercambio* d : tablas) {
        const fs::path archivo = ArchivoIntercambio(intercambio, *d);
        const bool opcional = d == &IntercambioGrupt() || d == &IntercambioAulas();
        if (archivo.empty()) {
            if (opcional) continue;
            return "Falta la tabla " + d->Nombre + " en la carpeta de intercambio " +
                   RutaMostrable(intercambio) + ".";
        }
        if (std::string p = ProblemaTablaIntercambio(archivo, *d); !p.empty()) return p;
    }
    return "";
}

} // namespace

std::string CompruebaImportacion(const fs::path& intercambio)
{
    // A table that cannot even be looked for is no table missing: said as it is.
    try {
        return CompruebaTablas(intercambio);
    } catch (const plat::ErrorTabla& e) {
        return e.what();
    }
}

void LlenaDesdeIntercambio(std::string_view baseDatos, const fs::path& intercambio)
{
    BaseCarpeta base(intercambio);
    CopiaFilas(base, intercambio, IntercambioAsigNomt(), baseDatos, "NomAsg",
               {{"NOMBRE", "NOMBRE"}, {"ABREV", "COD"}, {"ABREV8", "CODLARGO"}}, SinMas);
    Cursos(base, intercambio, baseDatos);
    if (!ArchivoIntercambio(intercambio, IntercambioGrupt()).empty())
        CopiaFilas(base, intercambio, IntercambioGrupt(), baseDatos, "grupos",
                   {{"ABREV", "ABREV"},
                    {"TURNO", "TURNO"},
                    {"NIVEL", "NIVEL"},
                    {"CURSO", "CURSO"},
                    {"GRUPO", "GRUPO"}},
                   [](Lector& o, plat::Tabla& g) {
                       const std::string tnc =
                           o("TURNO").ComoTexto() + o("NIVEL").ComoTexto() + o("CURSO").ComoTexto();
                       g("TNC").FijaTexto(tnc);
                       g("TNCG").FijaTexto(tnc + o("GRUPO").ComoTexto());
                   });
    CopiaFilas(base, intercambio, IntercambioProf(), baseDatos, "prof",
               {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}}, SinMas);
    if (!ArchivoIntercambio(intercambio, IntercambioAulas()).empty())
        CopiaFilas(base, intercambio, IntercambioAulas(), baseDatos, "aulas",
                   {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}, SinMas);
    Alumnos(base, intercambio, baseDatos);
}

bool ImportaDatos(EstadoOrganizador& e, plat::BaseDatos& db, const fs::path& carpeta,
                  const fs::path& intercambio, std::string* error)
{
    auto falla = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (std::string p = CompruebaImportacion(intercambio); !p.empty()) return falla(p);

    // Only a folder the import made is taken away again should it fail.
    const plat::Mirada antes = plat::Mira(carpeta);
    if (!antes) return falla(plat::TextoNoSeVe(carpeta, antes.error));
    const bool nueva = antes.presencia == plat::Presencia::Nada;
    if (std::string m; !CreaCarpeta(carpeta, &m)) return falla(m);
    const fs::path obra = carpeta / kCarpetaObra;
    // The database may be on this very folder: its tables close for the swap
    // once the new ones are built, and open again should it fail.
    const fs::path anterior = db.Abierta() ? db.Carpeta() : fs::path();
    // The folder is held before anything in it changes, and kept once it is
    // the one in use: another Grupos working there refuses the import.
    std::shared_ptr<const plat::CerrojoCarpeta> tenida;
    try {
        tenida = RetenCarpeta(e, carpeta);
        CambiaEnCarpeta(carpeta, {{kCarpetaObra, true}}, [&] {
            {
                BaseCarpeta base(obra);
                CreaTablas(base.Nombre());
                // Each new table held from its first row to its last: where
                // the disk keeps no locks, every row would otherwise make and
                // remove the table's lock file.
                plat::ReservaTablas llenas;
                for (const TablaEsquema& t : EsquemaGrupos())
                    llenas.Reserva(plat::BuscaEnCarpeta(obra, RaizArchivo(t) + ".dbf"));
                LlenaDesdeIntercambio(base.Nombre(), intercambio);
                RecalculaCursos(base.Nombre());
            }
            db.Cierra();
            return MovimientosImportacion(obra, carpeta);
        });
    } catch (const std::exception& ex) {
        if (nueva) plat::BorraCarpetaVacia(carpeta);
        try {
            if (!anterior.empty() && !db.Abierta()) ApuntaBaseDatos(db, anterior);
        } catch (const std::exception&) {
            e.CarpetaTenida.reset();
            e.CarpetaDatos.clear();
            e.CarpetaActual.clear();
        }
        // The tables are built in a hidden folder of the import's own: what
        // failed there is said of the user's tables, in the folder itself.
        std::string texto = plat::TextoExcepcion(ex);
        for (const fs::path& oculta : {obra / "anteriores", obra})
            for (size_t at; (at = texto.find(plat::RutaMostrable(oculta))) != std::string::npos;)
                texto.replace(at, plat::RutaMostrable(oculta).size(), plat::RutaMostrable(carpeta));
        return falla(texto);
    }
    try {
        ApuntaBaseDatos(db, carpeta);
        e.CarpetaTenida = std::move(tenida);
        e.CarpetaDatos = carpeta;
        e.CarpetaActual = TextoCarpeta(carpeta);
        CompruebaCursoActual(e);
    } catch (const std::exception& ex) {
        e.CarpetaTenida.reset();
        e.CarpetaDatos.clear();
        e.CarpetaActual.clear();
        e.OlvidaCurso();
        return falla(plat::TextoExcepcion(ex));
    }
    return true;
}

} // namespace organizador
