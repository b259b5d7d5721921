#include "model/Pruebas.h"

#include "model/AuxAsig.h"
#include "model/Cargas.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Preferencias.h"
#include "model/ServiciosDatos.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace modelo {

namespace {

std::string Abrev(const TEntidad& e)
{
    return std::string(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV));
}

// The checking mark and the subject grids' controls go back on every exit:
// while either stays set, edits of the subject table are not copied into the model.
class GuardaComprobando
{
  public:
    GuardaComprobando()
    {
        ServDatos().PonComprobando(1);
        ServDatos().ActivaVistasAsig(false);
    }
    ~GuardaComprobando()
    {
        ServDatos().ActivaVistasAsig(true);
        ServDatos().PonComprobando(0);
    }
    GuardaComprobando(const GuardaComprobando&) = delete;
    GuardaComprobando& operator=(const GuardaComprobando&) = delete;
};

// The lines' grids merged from their teacher, group, room and own codes.
// Every line of a connection merges the same lines: their grid is merged once.
class CuadrosLineas
{
  public:
    CuadrosLineas(TEscuela& esc) { indice_.Construye(esc); }
    const IndiceLineasAsig& Indice() const { return indice_; }
    void De(TEscuela& esc, int i, char* cuadro)
    {
        const TLineaAsig& l = esc.LineasAsig[i];
        if (l.NCON != VACIO) {
            const auto it = porConexion_.find(l.NCON);
            if (it != porConexion_.end()) {
                std::memcpy(cuadro, it->second.data(), MaxCeldasSemana);
                return;
            }
        }
        std::memset(cuadro, '.', MaxCeldasSemana);
        CalculaCuadroAsig(esc, &l, cuadro, 0, &indice_);
        if (l.NCON != VACIO) std::memcpy(porConexion_[l.NCON].data(), cuadro, MaxCeldasSemana);
    }

  private:
    IndiceLineasAsig indice_;
    std::unordered_map<int16_t, std::array<char, MaxCeldasSemana>> porConexion_;
};

inline bool Libre(char marca)
{
    return marca < 'x';
}

// The row of entity `i` in its work table (0-based), -1 when it was never numbered.
int FilaDe(TablaEntidades tabla, int i)
{
    return ServDatos().FilaEntidad(tabla, i);
}

void FilaEntidad(TEscuela& esc, const char* clave, const char* defecto, const char* tabla, const TEntidad& e,
                 int fila)
{
    AnadeError(esc, TraduceTexto(clave, defecto) + " " + Abrev(e), tabla, fila, -1);
}

void FilaLinea(TEscuela& esc, const char* clave, const char* defecto, int r)
{
    AnadeError(esc, TraduceTexto(clave, defecto) + " " + std::to_string(r + 1), "ASIG", r, -1);
}

// Groups, teachers and rooms with fewer allowed cells than class hours; each
// one's load (hours over allowed cells) is kept for the search.
void AvisaCargaEntidades(TEscuela& esc)
{
    struct Clase
    {
        TEntidad* e;
        int num;
        int32_t* horas;
        int numHoras;
        float* carga;
        TablaEntidades filas;
        const char* clave;
        const char* defecto;
        const char* tabla;
    };
    const Clase clases[3] = {
        {esc.Grupos, esc.NumGrupos, esc.HorasClaseGrupo, esc.NumHorasClaseGrupo, esc.CargaGrupo,
         TablaEntidades::Grupos, "SHueHorGrup",
         "N\xBA de huecos menor que n\xBA de horas de clase en grupo: ", "GRUPOS"},
        {esc.Profes, esc.NumProfes, esc.HorasClaseProf, esc.NumHorasClaseProf, esc.CargaProf,
         TablaEntidades::Profes, "SHueHorProf",
         "N\xBA de huecos menor que n\xBA de horas de clase en prof: ", "PROFES"},
        {esc.Aulas, esc.NumAulas, esc.HorasClaseAula, esc.NumHorasClaseAula, esc.CargaAula,
         TablaEntidades::Aulas, "SHueHorAula",
         "N\xBA de huecos menor que n\xBA de horas de clase en aula: ", "AULAS"},
    };
    for (const Clase& k : clases)
        for (int i = 0; i < k.num && i < MaxGrupos; ++i) {
            const int h = k.horas && i < k.numHoras ? k.horas[i] : 0;
            const int c = CuentaCeldasPermitidas(esc, k.e[i].Cuadro, k.e[i].PREF);
            if (c > 0 && k.carga) k.carga[i] = static_cast<float>(h) / static_cast<float>(c);
            if (c <= 0 || h > c) FilaEntidad(esc, k.clave, k.defecto, k.tabla, k.e[i], FilaDe(k.filas, i));
        }
}

// The longest of a line's sessions, in cells (1 at least).
int SesionMasLarga(TEscuela& esc, const TAuxAsig& aux)
{
    // Structure marks are not lengths: only the sessions' own lengths count.
    int larga = 1;
    for (int k = 0; k < esc.NumDias && k < MaxElementosSesion; ++k) {
        const char e = aux.DuracionesSesi[k];
        if (e == 0) break;
        if (!EsMarcaSesion(e) && e != ElemTachado && e > larga) larga = e;
    }
    return larga;
}

// Some day of `cuadro` has `larga` free cells in a row.
bool CabeSesion(TEscuela& esc, const char* cuadro, int larga)
{
    const int celdasDia = CeldasDia(esc);
    for (int d = 0; d < esc.NumDias; ++d) {
        int seguidas = 0;
        for (int c = 0; c < celdasDia; ++c) {
            seguidas = Libre(cuadro[d * celdasDia + c]) ? seguidas + 1 : 0;
            if (seguidas >= larga) return true;
        }
    }
    return false;
}

// The days of `cuadro` with a free cell.
int DiasLibres(TEscuela& esc, const char* cuadro)
{
    const int celdasDia = CeldasDia(esc);
    int dias = 0;
    for (int d = 0; d < esc.NumDias; ++d)
        for (int c = 0; c < celdasDia; ++c)
            if (Libre(cuadro[d * celdasDia + c])) {
                ++dias;
                break;
            }
    return dias;
}

// Line `i`, whose allowed cells are `cuadro`: too few cells for its hours,
// too few free days for its sessions (unless a subject may fall twice on a
// day), no room in a day for its longest session.
void AvisaLinea(TEscuela& esc, int i, const char* cuadro)
{
    const TLineaAsig& l = esc.LineasAsig[i];
    const TAuxAsig& aux = esc.AuxAsig[i];
    const int r = aux.N - 1;
    char nh[sizeof l.NHORAS];
    std::memcpy(nh, l.NHORAS, sizeof nh);
    nh[sizeof nh - 1] = 0;
    const int h = LeeHoras(nh);
    const int permitidas =
        esc.PesosLineas ? esc.PesosLineas[i].CeldasPermitidas : CuentaCeldasPermitidas(esc, cuadro, nullptr);
    if (permitidas <= 0 || permitidas < h)
        FilaLinea(esc, "SNumHueInsuf", "N\xBA de huecos insuficiente para asig. n\xBA ", r);
    if (l.TIPO != 'B' && l.TIPO != 'G' &&
        static_cast<int>(strnlen(aux.DuracionesSesi, MaxElementosSesion)) > DiasLibres(esc, cuadro))
        FilaLinea(esc, "SNumDiasInsuf", "N\xBA de dias libres insuf. para las sesiones de asig n\xBA ", r);
    const int larga = SesionMasLarga(esc, aux);
    if (larga >= 2 && !CabeSesion(esc, cuadro, larga)) {
        char horas[32];
        std::snprintf(horas, sizeof horas, "%1.1f", larga * 0.5);
        AnadeError(esc,
                   TraduceFormato("SNoCabeSes", "No cabe la sesi\xF3n de %s horas de la asig. n\xBA %d",
                                  std::string(horas), r + 1),
                   "ASIG", r, -1);
    }
}

// The groups whose lines allow fewer hours than their class hours, and every
// free hour of a group where fewer than three lines are allowed. `cuenta`
// has room for the summary of one entity.
void AvisaHorasGrupos(TEscuela& esc, int* cuenta, const CuadrosLineas& cuadros)
{
    const int celdasDia = CeldasDia(esc);
    for (int g = 0; g < esc.NumGrupos && g < MaxGrupos; ++g) {
        const TEntidad& e = esc.Grupos[g];
        if (e.Id == VACIO) continue;
        const std::string abrev = Abrev(e);
        CalculaResumenPref(esc, "*", abrev.c_str(), "*", "*", 0, cuenta, &cuadros.Indice());
        int P = 0;
        for (int d = 0; d < esc.NumDias; ++d)
            for (int h = 0; h < esc.NumHoras; ++h) {
                const int* v = cuenta + (d * esc.NumHoras + h) * 4;
                const int p = v[0], x = v[1];
                if (p > 0) P += 2;
                if (Libre(e.Cuadro[d * celdasDia + 2 * h]) && p < 3 && x > 0)
                    AnadeError(
                        esc,
                        TraduceFormato("SNAsigPermit",
                                       "N\xBA de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: "
                                       "%2.1f es %d",
                                       abrev, std::string(IdiomaActual().NombresDias[d]),
                                       static_cast<double>(h + 1), p),
                        "GRUPOS", FilaDe(TablaEntidades::Grupos, g), -1);
            }
        const int clase = esc.HorasClaseGrupo && g < esc.NumHorasClaseGrupo ? esc.HorasClaseGrupo[g] : 0;
        if (clase > P)
            FilaEntidad(esc, "SNHorClaMayorGrup",
                        "N\xBA de h. de clase mayor que n\xBA de h. permit. en grupo ", "GRUPOS", e,
                        FilaDe(TablaEntidades::Grupos, g));
    }
}

// The cells allowed by a summary of preferences (two a permitted hour);
// `vacio` tells whether the summary counts no line at all.
int CeldasDelResumen(TEscuela& esc, const int* cuenta, bool& vacio)
{
    int P = 0;
    vacio = true;
    for (int k = 0; k < esc.NumDias * esc.NumHoras; ++k) {
        const int* v = cuenta + k * 4;
        if (v[0] || v[1] || v[2] || v[3]) vacio = false;
        if (v[0] > 0) P += 2;
    }
    return P;
}

// The teachers (with some line) and the rooms whose lines allow fewer hours
// than their class hours.
void AvisaHorasProfesAulas(TEscuela& esc, int* cuentaProfes, int* cuentaAulas, const CuadrosLineas& cuadros)
{
    for (int t = 0; t < esc.NumProfes && t < MaxProfes; ++t) {
        const TEntidad& e = esc.Profes[t];
        if (e.Id == VACIO) continue;
        const std::string abrev = Abrev(e);
        CalculaResumenPref(esc, "*", "*", abrev.c_str(), "*", 0, cuentaProfes, &cuadros.Indice());
        bool vacio = true;
        const int P = CeldasDelResumen(esc, cuentaProfes, vacio);
        if (vacio) continue;
        const int clase = esc.HorasClaseProf && t < esc.NumHorasClaseProf ? esc.HorasClaseProf[t] : 0;
        if (clase > P)
            FilaEntidad(esc, "SNHorClaMayorProf",
                        "N\xBA de h. de clase mayor que n\xBA de h. permit. en prof. ", "PROFES", e,
                        FilaDe(TablaEntidades::Profes, t));
    }
    for (int a = 0; a < esc.NumAulas && a < MaxAulas; ++a) {
        const TEntidad& e = esc.Aulas[a];
        if (e.Id == VACIO) continue;
        const std::string abrev = Abrev(e);
        CalculaResumenPref(esc, "*", "*", "*", abrev.c_str(), 0, cuentaAulas, &cuadros.Indice());
        bool vacio = true;
        const int P = CeldasDelResumen(esc, cuentaAulas, vacio);
        const int clase = esc.HorasClaseAula && a < esc.NumHorasClaseAula ? esc.HorasClaseAula[a] : 0;
        if (clase > P)
            FilaEntidad(esc, "SNHorClaMayorAula",
                        "N\xBA de h. de clase mayor que n\xBA de h. permit. en aula ", "AULAS", e,
                        FilaDe(TablaEntidades::Aulas, a));
    }
}

// The warnings on the capacity of the timetable; 0 when a step failed.
int Advertencias(TEscuela& esc)
{
    EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . ."));
    AnadeError(esc, TraduceTexto("SADVERTENCIAS", "ADVERTENCIAS"), "", -1, -1);
    esc.HayErrores = 0;

    AvisaCargaEntidades(esc);
    if (!RenumeraLineasAsig(esc)) return 0;

    char cuadro[MaxCeldasSemana];
    CuadrosLineas cuadros(esc);
    for (int i = 0; i < LineasEnUso(esc); ++i) {
        if (esc.LineasAsig[i].ID == VACIO) continue;
        cuadros.De(esc, i, cuadro);
        AvisaLinea(esc, i, cuadro);
    }

    const size_t tam = static_cast<size_t>(esc.NumDias) * static_cast<size_t>(esc.NumHoras) * 4;
    std::unique_ptr<int[]> resumen[3];
    for (int k = 0; k < 3; ++k) {
        resumen[k].reset(new (std::nothrow) int[tam]());
        if (!resumen[k]) {
            MensajeMemoria("EN PRUEBAS " + std::to_string(k + 1));
            return 0;
        }
    }
    AvisaHorasGrupos(esc, resumen[0].get(), cuadros);
    AvisaHorasProfesAulas(esc, resumen[1].get(), resumen[2].get(), cuadros);
    return 1;
}

} // namespace

int RenumeraLineasAsig(TEscuela& esc)
{
    GuardaComprobando guarda;
    std::vector<int> ids;
    const bool conTabla = ServDatos().RenumeraTablaAsig(ids);
    // The references are resolved again with or without the table, so a run
    // without windows checks the same connections.
    if (!AsignaClaves(esc)) return 0;
    if (conTabla) {
        if (esc.AuxAsig) {
            int n = 0;
            for (int id : ids)
                if (id >= 0 && id < MaxLineasAsig) esc.AuxAsig[id].N = ++n;
        }
    } else if (esc.AuxAsig) {
        // Without the table (a headless run) the lines keep the number the
        // table copy gave them, or their slot's when none did.
        for (int i = 0; i < LineasEnUso(esc); ++i)
            if (esc.AuxAsig[i].N <= 0) esc.AuxAsig[i].N = i + 1;
    }
    return 1;
}

int Pruebas(TEscuela& esc)
{
    VaciarErrores(esc);
    ServDatos().AjustarPanelSol();
    if (esc.NumNomAsig < 1) {
        esc.HayErrores = 0;
        return 0;
    }
    AnadeError(esc, TraduceTexto("SErrores", "ERRORES:"), "", -1, -1);

    bool fallo = false;
    if (esc.NumLineasAsig < 1) {
        AnadeError(esc, TraduceTexto("SNoHayAsig", "No hay asignaturas para colocar."), "", -1, -1);
        esc.HayErrores = 1;
        return 0;
    }

    if (!RenumeraLineasAsig(esc)) return 0;

    ServiciosDatos& d = ServDatos();
    esc.HayErrores = 0;
    d.CompruebaNomAsig();
    fallo = fallo || esc.HayErrores;
    esc.HayErrores = 0;
    d.CompruebaAsig();
    fallo = fallo || esc.HayErrores;
    esc.HayErrores = 0;
    d.CompletaAsigProf();
    d.CompruebaAsigProf();
    fallo = fallo || esc.HayErrores;
    d.CompruebaEntidades("Grup", -1);
    d.CompruebaEntidades("Prof", -1);
    d.CompruebaEntidades("Aula", -1);
    fallo = fallo || esc.HayErrores;

    esc.RecalcularClaves = 1;
    if (!AsignaClaves(esc)) return 0;
    esc.RecalcularClaves = 0;

    struct
    {
        TEntidad* e;
        int num;
        int32_t* horas;
        int numHoras;
        uint8_t tipo;
    } const clases[3] = {{esc.Grupos, esc.NumGrupos, esc.HorasClaseGrupo, esc.NumHorasClaseGrupo, 1},
                         {esc.Profes, esc.NumProfes, esc.HorasClaseProf, esc.NumHorasClaseProf, 2},
                         {esc.Aulas, esc.NumAulas, esc.HorasClaseAula, esc.NumHorasClaseAula, 3}};
    for (const auto& k : clases)
        if (k.horas) CuentaHorasClaseTodas(esc, k.tipo, k.horas, std::min({k.num, k.numHoras, MaxGrupos}));

    esc.RecalcularClaves = 1;

    char cuadro[MaxCeldasSemana];
    CuadrosLineas cuadros(esc);
    for (int i = 0; i < LineasEnUso(esc); ++i) {
        if (!esc.PesosLineas || i >= esc.NumPesosLineas) break;
        esc.PesosLineas[i].Linea = i;
        esc.PesosLineas[i].CeldasPermitidas = 0;
        if (esc.LineasAsig[i].ID == VACIO) continue;
        cuadros.De(esc, i, cuadro);
        esc.PesosLineas[i].CeldasPermitidas = CuentaCeldasPermitidas(esc, cuadro, nullptr);
    }
    if (esc.CargaConexion)
        for (int n = 1; n < MaxConexiones; ++n)
            esc.CargaConexion[n] = CuentaLineasConexion(esc, n);

    if (esc.PreguntarComprobaciones) {
        const plat::Respuesta r = plat::MuestraMensaje(
            plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAtencion,
            TraduceTexto("SHacerComprob", " \xBF HACER COMPROBACIONES ? "), plat::Botones::SiNo);
        if (r == plat::Respuesta::Si) {
            if (!Advertencias(esc)) return 0;
        } else {
            esc.HayErrores = 0;
        }
    }

    if (fallo) {
        esc.HayErrores = 1;
        return 0;
    }
    return esc.HayErrores ? 0 : 1;
}

} // namespace modelo
