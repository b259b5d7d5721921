#include "dataentry/AnadirGrupo.h"

#include "dataentry/AnadirEntidades.h"
#include "dataentry/Borrado.h"
#include "dataentry/Modulo.h"
#include "dataentry/Plantillas.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/EjecutaOrden.h"
#include "platform/Win1252.h"
#include "platform/tablas/ReservaTablas.h"

#include <set>
#include <string_view>

using namespace modelo;

namespace entrada {

namespace {

// A cursor of its own on a table: the data module's rules do not watch it,
// and the frame's tables keep their index, range and current row.
void AbreCursor(plat::Tabla& t, const char* indice)
{
    t.Abre();
    t.FijaIndice(indice);
}

// The first slot below `capacidad` that `libre` says is free in the model
// and that this opening has not given yet, now given; -1 when none.
template <class Libre> int TomaSlot(int capacidad, std::vector<bool>& reservados, Libre libre)
{
    for (int i = 0; i < capacidad; ++i)
        if (!reservados[static_cast<size_t>(i)] && libre(i)) {
            reservados[static_cast<size_t>(i)] = true;
            return i;
        }
    return -1;
}

// Slot `i` given earlier, given back (a row that held it is gone).
void DevuelveSlot(std::vector<bool>& reservados, int i)
{
    if (i >= 0 && i < static_cast<int>(reservados.size())) reservados[static_cast<size_t>(i)] = false;
}

// Every field of `origen` that `destino` has, but those named in `excepto`.
void CopiaCampos(plat::Tabla& origen, plat::Tabla& destino, std::initializer_list<std::string_view> excepto)
{
    for (int i = 0; i < origen.NumCampos(); ++i) {
        plat::Campo& c = origen.Campos(i);
        bool salta = false;
        for (std::string_view e : excepto)
            salta = salta || plat::IgualesSinCaso(c.Nombre(), e);
        if (salta) continue;
        if (plat::Campo* d = destino.BuscaCampo(c.Nombre())) d->Asigna(c);
    }
}

void PublicaPendiente(plat::Tabla& t)
{
    if (t.Activa() && t.Estado() != plat::EstadoTabla::Navegando) t.Publica();
}

const std::string& CuadroLibre()
{
    static const std::string s(200, '.');
    return s;
}

// A subject of a level and course in the template.
struct AsigCurso
{
    std::string abrev, bloque, nhoras, sesiones;
};

// The subjects of level and course `nivcur`, in the template's order.
std::vector<AsigCurso> AsignaturasCurso(TDataMod& m, const std::string& nivcur)
{
    std::vector<AsigCurso> v;
    if (nivcur.empty() || !m.DatabasePlanti.Abierta()) return v;
    plat::Tabla t("TarvelPl", "AsigCurPl");
    AbreCursor(t, "NIVCUR");
    t.FijaRango({nivcur}, {nivcur});
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back({t("ABREV").ComoTexto(), t("BLOQUE").ComoTexto(), t("NHORAS").ComoTexto(),
                     t("SESIONES").ComoTexto()});
    return v;
}

} // namespace

std::string AbrevGrupo(const std::string& turno, const std::string& nivel, const std::string& curso,
                       const std::string& grupo)
{
    std::string r;
    for (const std::string* s : {&turno, &nivel, &curso, &grupo})
        if (!s->empty()) r += s->front();
    return r;
}

AnadirGrupo::AnadirGrupo(TDataMod& m)
    : TablaGrup2("Tarvel", "grup.DBF"), m_(m), optativas_(FilasOptativas),
      gruposReservados_(MaxGrupos, false), lineasReservadas_(MaxLineasAsig, false),
      nomAsigReservados_(MaxNomAsig, false)
{
    TablaGrup2.AntesDeBorrar = [this](plat::Tabla& t) { AntesDeBorrarGrupo(t); };
}

AnadirGrupo::~AnadirGrupo()
{
    if (TablaGrup2.Activa()) {
        if (TablaGrup2.Estado() != plat::EstadoTabla::Navegando) TablaGrup2.Cancela();
        TablaGrup2.Cierra();
    }
}

void AnadirGrupo::Prepara()
{
    BorraProvisional(m_, ClaseEntidad::Grupo);
    VaciaListas();
    if (!TablaGrup2.Activa()) AbreCursor(TablaGrup2, "N");
    TablaGrup2.Primero();
}

void AnadirGrupo::AbrePlantilla(const std::filesystem::path& dir, const std::string& nombre)
{
    VaciaListas();
    entrada::AbrePlantilla(m_, dir, nombre);
}

std::vector<NivelCurso> AnadirGrupo::NivelesCursos() const
{
    std::vector<NivelCurso> v;
    if (!m_.DatabasePlanti.Abierta()) return v;
    plat::Tabla t("TarvelPl", "NivCurPl");
    AbreCursor(t, "NIVCUR");
    for (t.Primero(); !t.Eof(); t.Siguiente())
        v.push_back({t("NIVCUR").ComoTexto(), t("NIVEL").ComoTexto(), t("CURSO").ComoTexto()});
    return v;
}

void AnadirGrupo::VaciaListas()
{
    plat::Tabla& t = m_.TablaAsigTemp;
    if (!t.Activa()) AbreCursor(t, "N");
    if (t.Estado() != plat::EstadoTabla::Navegando) t.Cancela();
    t.VaciaTabla();
    optativas_.assign(FilasOptativas, FilaOptativa{});
    nivCurLista_.clear();
}

void AnadirGrupo::CargaListas(const std::string& abrev)
{
    CargaListas(abrev, nivelCurso_.nivel + nivelCurso_.curso);
}

void AnadirGrupo::CargaListas(const std::string& abrev, const std::string& nivcur)
{
    VaciaListas();
    abrev_ = abrev;
    nivCur_ = nivcur;
    if (abrev.empty()) return;
    // One write and one lock of the list's table for the whole list, not one a row.
    plat::LoteTabla lote(m_.TablaAsigTemp);
    plat::Tabla grup("Tarvel", "grup.DBF");
    AbreCursor(grup, "ABREV");
    if (!grup.BuscaClave({abrev})) {
        CargaPlantilla();
        lote.Termina();
        return;
    }
    // An existing group: its lines as they are, and every subject of its
    // level and course that it lacks, common or optional.
    TDataMod::SinEventosAmbito sinEventos(m_);
    plat::Tabla& lista = m_.TablaAsigTemp;
    plat::Tabla asig("Tarvel", "asig.dbf");
    AbreCursor(asig, "GRUP");
    asig.FijaRango({abrev}, {abrev});
    std::set<std::string> tiene;
    for (asig.Primero(); !asig.Eof(); asig.Siguiente()) {
        lista.Anade();
        CopiaCampos(asig, lista, {"N2", "ID"});
        lista.Publica();
        tiene.insert(asig("ASIG").ComoTexto());
    }
    lote.Termina();
    nivCurLista_ = nivCur_;
    for (const AsigCurso& a : AsignaturasCurso(m_, nivCurLista_))
        if (!tiene.count(a.abrev)) AnadeOptativa(a.abrev, NombreEnPlantilla(a.abrev));
    lista.Primero();
}

void AnadirGrupo::CargaPlantilla()
{
    TDataMod::SinEventosAmbito sinEventos(m_);
    plat::Tabla& lista = m_.TablaAsigTemp;
    nivCurLista_ = nivelCurso_.nivcur;
    for (const AsigCurso& a : AsignaturasCurso(m_, nivCurLista_)) {
        if (a.bloque != "C") {
            AnadeOptativa(a.abrev, NombreEnPlantilla(a.abrev));
            continue;
        }
        lista.Anade();
        lista("ASIG").FijaTexto(a.abrev);
        lista("GRUP").FijaTexto(abrev_);
        lista("NHORAS").FijaTexto(a.nhoras);
        lista("SESI").FijaTexto(a.sesiones);
        lista.Publica();
    }
    lista.Primero();
}

std::string AnadirGrupo::NombreEnPlantilla(const std::string& abrev) const
{
    if (!m_.DatabasePlanti.Abierta()) return {};
    plat::Tabla t("TarvelPl", "NomAsgpl");
    AbreCursor(t, "ABREV");
    return t.BuscaClave({abrev}) ? t("NOMBRE").ComoTexto() : std::string();
}

void AnadirGrupo::AnadeOptativa(const std::string& abrev, const std::string& nombre)
{
    for (FilaOptativa& f : optativas_)
        if (f.abrev.empty()) {
            f = {abrev, nombre};
            return;
        }
}

bool AnadirGrupo::BuscaAsigCurso(const std::string& abrev, std::string& nhoras, std::string& sesiones) const
{
    for (const AsigCurso& a : AsignaturasCurso(m_, nivCurLista_))
        if (a.abrev == abrev) {
            nhoras = a.nhoras;
            sesiones = a.sesiones;
            return true;
        }
    return false;
}

void AnadirGrupo::MueveAGrupo(int fila)
{
    if (fila < 0 || fila >= FilasOptativas) return;
    const std::string abrev = optativas_[static_cast<size_t>(fila)].abrev;
    std::string nhoras, sesiones;
    if (abrev.empty() || !BuscaAsigCurso(abrev, nhoras, sesiones)) return;
    TDataMod::SinEventosAmbito sinEventos(m_);
    plat::Tabla& lista = m_.TablaAsigTemp;
    PublicaPendiente(lista);
    lista.Anade();
    lista("ASIG").FijaTexto(abrev);
    lista("NHORAS").FijaTexto(nhoras);
    lista("SESI").FijaTexto(sesiones);
    lista.Publica();
    optativas_.erase(optativas_.begin() + fila);
    optativas_.push_back({});
}

void AnadirGrupo::MueveTodoAGrupo()
{
    // One write and one lock of the list's table for all the rows moved.
    plat::LoteTabla lote(m_.TablaAsigTemp);
    for (int i = 0; i < FilasOptativas; ++i)
        MueveAGrupo(0);
    lote.Termina();
}

bool AnadirGrupo::DevuelveAOptativas()
{
    plat::Tabla& lista = m_.TablaAsigTemp;
    if (!lista.Activa()) return false;
    PublicaPendiente(lista);
    if (lista.Eof() && lista.Bof()) return false;
    const std::string abrev = lista("ASIG").ComoTexto();
    if (abrev.empty()) return false;
    FilaOptativa* libre = nullptr;
    for (FilaOptativa& f : optativas_)
        if (f.abrev.empty()) {
            libre = &f;
            break;
        }
    // With every optional row taken the subject stays in the group.
    if (!libre) return false;
    std::string nombre = NombreEnPlantilla(abrev);
    if (nombre.empty()) {
        plat::Tabla nombres("Tarvel", "Nomasg.dbf");
        AbreCursor(nombres, "ABREV");
        if (nombres.BuscaClave({abrev})) nombre = nombres("NOMBRE").ComoTexto();
    }
    *libre = {abrev, nombre};
    TDataMod::SinEventosAmbito sinEventos(m_);
    lista.Borra();
    return true;
}

void AnadirGrupo::DevuelveTodo()
{
    plat::Tabla& lista = m_.TablaAsigTemp;
    if (!lista.Activa()) return;
    PublicaPendiente(lista);
    // A row that cannot go back (no subject, no free row) is stepped over;
    // each step either removes a row or moves on, so the walk ends.
    lista.Primero();
    for (int pasos = 2 * lista.NumRegistros() + 2; pasos > 0 && !lista.Eof(); --pasos)
        if (!DevuelveAOptativas()) lista.Siguiente();
    lista.Primero();
}

int AnadirGrupo::BorraLineasGrupo(const std::string& abrev)
{
    plat::Tabla asig("Tarvel", "asig.dbf");
    AbreCursor(asig, "GRUP");
    asig.FijaRango({abrev}, {abrev});
    int borradas = 0;
    for (asig.Primero(); !asig.Eof(); asig.Primero()) {
        // The line's slot is free again, in the model and among those given here.
        if (!asig("ID").EsNulo()) {
            const int id = asig("ID").ComoEntero();
            BorraLineaAsigModelo(id);
            DevuelveSlot(lineasReservadas_, id);
        }
        asig.Borra();
        ++borradas;
    }
    return borradas;
}

ResultadoCreacion AnadirGrupo::CreaGrupo(const DatosGrupo& d)
{
    ResultadoCreacion r;
    if (d.abrev.empty()) {
        r.completa = false;
        return r;
    }
    TDataMod::SinEventosAmbito sinEventos(m_);
    PublicaPendiente(m_.TablaAsigTemp);
    // Whatever the outcome, the created-groups grid shows grup as it is now.
    struct Refresca
    {
        plat::Tabla& t;
        // A table it cannot read again is said, not let out of a destructor.
        ~Refresca()
        {
            if (t.Activa()) plat::EjecutaOrden([this] { t.Refresca(); });
        }
    } refresca{TablaGrup2};

    plat::Tabla grup("Tarvel", "grup.DBF");
    AbreCursor(grup, "ABREV");
    if (grup.BuscaClave({d.abrev})) {
        r.existia = true;
        BorraLineasGrupo(d.abrev);
    } else {
        const int slot = TomaSlot(MaxGrupos, gruposReservados_,
                                  [](int i) { return Escuela().Grupos && Escuela().Grupos[i].Id == VACIO; });
        if (slot < 0) {
            r.completa = false;
            return r;
        }
        const int filas = grup.NumRegistros();
        grup.Anade();
        grup("N").FijaEntero(10 * (filas + 1));
        grup("ID").FijaEntero(slot);
        grup("ABREV").FijaTexto(d.abrev);
        grup("TURNO").FijaTexto(d.turno);
        grup("NIVEL").FijaTexto(d.nivel);
        grup("CURSO").FijaTexto(d.curso);
        grup("GRUPO").FijaTexto(d.grupo);
        grup("CUAD1").FijaTexto(CuadroLibre());
        grup("CUAD2").FijaTexto(CuadroLibre());
        grup.Publica();
    }

    plat::Tabla lista("Tarvel", "asigtemp.dbf");
    AbreCursor(lista, m_.TablaAsigTemp.Indice().c_str());
    plat::Tabla asig("Tarvel", "asig.dbf");
    AbreCursor(asig, "");
    plat::Tabla nombres("Tarvel", "Nomasg.dbf");
    AbreCursor(nombres, "ABREV");
    plat::Tabla plantilla("TarvelPl", "NomAsgpl");
    if (m_.DatabasePlanti.Abierta()) AbreCursor(plantilla, "ABREV");
    // The group's lines, and the subject names they bring, go to their
    // tables as one write and one lock each, not one a row; wherever the
    // walk stops, what it wrote reaches the disk, or the error is told.
    plat::LoteTabla loteLineas(asig), loteNombres(nombres);
    const bool caben = [&] {
        for (lista.Primero(); !lista.Eof(); lista.Siguiente()) {
            const int linea = TomaSlot(MaxLineasAsig, lineasReservadas_, [](int i) {
                const TLineaAsig* l = ObtenLineaAsig(i);
                return l && l->ID == VACIO;
            });
            if (linea < 0) return false;
            const int filas = asig.NumRegistros();
            asig.Anade();
            // Every field of the line stays as the list holds it (a reloaded
            // group keeps its activity and the rest); the number, the slot and
            // the group are the new ones.
            CopiaCampos(lista, asig, {"N", "N2", "ID", "GRUP"});
            asig("N").FijaEntero(filas + 1);
            asig("ID").FijaEntero(linea);
            asig("GRUP").FijaTexto(d.abrev);
            asig.Publica();
            ++r.lineas;

            const std::string abrev = lista("ASIG").ComoTexto();
            if (abrev.empty() || nombres.BuscaClave({abrev}) || !plantilla.Activa() ||
                !plantilla.BuscaClave({abrev}))
                continue;
            const int slot = TomaSlot(MaxNomAsig, nomAsigReservados_, [](int i) {
                return Escuela().NomAsig && Escuela().NomAsig[i].Id == VACIO;
            });
            if (slot < 0) return false;
            const int n = nombres.NumRegistros();
            nombres.Anade();
            nombres("N").FijaEntero(n + 1);
            nombres("ID").FijaEntero(slot);
            nombres("ABREV").FijaTexto(abrev);
            nombres("ABREV8").Asigna(plantilla("ABREV8"));
            nombres("NOMBRE").Asigna(plantilla("NOMBRE"));
            nombres("POND").Asigna(plantilla("POND"));
            nombres("COLORFONDO").FijaTexto(std::to_string(Escuela().PaletaColores[slot % 23]));
            nombres("ESTILOFOND").FijaEntero(4);
            nombres("COLORFUENT").FijaTexto("0");
            nombres.Publica();
            ++r.nombres;
        }
        return true;
    }();
    loteLineas.Termina();
    if (!caben) {
        loteNombres.Termina();
        r.completa = false;
        return r;
    }
    // The subject names numbered in abbreviation order, in the same write.
    int n = 0;
    for (nombres.Primero(); !nombres.Eof(); nombres.Siguiente()) {
        nombres.Edita();
        nombres("N").FijaEntero(++n);
        nombres.Publica();
    }
    loteNombres.Termina();
    return r;
}

void AnadirGrupo::AntesDeBorrarGrupo(plat::Tabla& t)
{
    // The group's row, its lines and the model go together: the tables the
    // delete writes are held before any of them changes.
    plat::ReservaTablas reserva;
    reserva.Reserva(t.Ruta());
    reserva.Reserva(plat::RutaTabla("Tarvel", "asig.dbf"));
    TDataMod::SinEventosAmbito sinEventos(m_);
    const std::string abrev = t("ABREV").ComoTexto();
    // An empty abbreviation names no lines of this group (lines without a
    // group must stay).
    if (!abrev.empty()) BorraLineasGrupo(abrev);
    if (t("ID").EsNulo()) return;
    const int id = t("ID").ComoEntero();
    DevuelveSlot(gruposReservados_, id);
    // A group the model holds goes from it now, with every session's
    // reference, so that no session points at a slot the frame's next read
    // finds without a row.
    if (Escuela().Grupos && IndiceValido(id, MaxGrupos) && Escuela().Grupos[id].Id == id)
        BorraEntidadModelo(ClaseEntidad::Grupo, id, true);
}

} // namespace entrada
