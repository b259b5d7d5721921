/*
 * Reads the settings of a data set into one value, checks an edited copy and writes it back to the
 * shared model that Escuela() answers, reshaping the week when its days or hours change. The
 * question to the user and the resizing decide with the same test, Cabe, which sessions no longer
 * fit. The order matters: positions and grids are laid out by the old day length, so the sessions
 * leave first, then the grids move, then the stored positions, and only afterwards does the caller
 * set the new NumDias and NumHoras.
 */
#include "dataentry/ParametrosGenerales.h"

#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace modelo;

namespace entrada {

namespace {

// The upper bounds keep a day at 40 half-hour cells or fewer, so indexes built from an accepted
// shape stay inside a week grid.
bool FormaValida(int dias, int horas)
{
    return dias >= 1 && dias <= tv::MaxDias && horas >= 1 && horas <= 20;
}

// Whether a session placed at `p` in the present week fits a week of
// `dias` x `horas` whole: its day exists and all its cells lie inside the day.
bool Cabe(const TSesion& s, int dias, int horas)
{
    // A position is split by the present day length, so this test holds only until NumHoras
    // changes.
    const int w = CeldasDia(Escuela());
    const int p = s.Posicion;
    // A duration of 0 still takes one cell.
    const int duracion = std::max<int>(1, s.Duracion);
    // With w = 12, position 22 is day 1, cell 10; a duration of 2 ends at 12, which fits 6 hours
    // (12 cells) but not 5 (10 cells).
    return p / w < dias && p % w + duracion <= 2 * horas;
}

// Rewrites the grids of one entity from days of `w` cells to days of 2 * `horas`, in place. It
// does not look at sessions, so those that do not fit must have left before.
void MueveRejilla(TEntidad& e, int dias, int horas, int diasAntes, int w)
{
    const int wNuevo = 2 * horas;
    const int celdasAntes = std::min(diasAntes * w, MaxCeldasSemana);
    const int celdasNuevas = std::min(dias * wNuevo, MaxCeldasSemana);
    // The old cells are copied first because source and target overlap: going from 12 to 14 cells
    // a day, day 1 starts at 14, where the old grid still holds day 1, cell 2.
    std::vector<char> cuadro(e.Cuadro, e.Cuadro + celdasAntes);
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < wNuevo; ++h) {
            // A cell has an old value only if both its day and its place in the day existed;
            // testing the flat index instead would pick up cells of the next day.
            const bool vieja = d < diasAntes && h < w;
            e.Cuadro[d * wNuevo + h] = vieja ? cuadro[static_cast<size_t>(d * w + h)] : '.';
        }
    // The occupancy grid may be absent; the availability grid has been moved by then.
    if (!e.Ocupacion) return;
    std::vector<int32_t> ocupacion(e.Ocupacion, e.Ocupacion + celdasAntes);
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < wNuevo; ++h) {
            const bool vieja = d < diasAntes && h < w;
            e.Ocupacion[d * wNuevo + h] = vieja ? ocupacion[static_cast<size_t>(d * w + h)] : -1;
        }
    // Past the new week nothing is placed: no stale session number may stay
    // there for a later growth or a whole-grid walk to find.
    for (int c = celdasNuevas; c < MaxCeldasSemana; ++c)
        e.Ocupacion[c] = -1;
}

} // namespace

// Gives a snapshot that can be compared as a whole; AplicaParametrosGenerales takes one before and
// one after storing to find out whether anything changed.
ValoresParaGen ValoresParaGenActuales()
{
    ValoresParaGen v;
    v.Dias = Escuela().NumDias;
    v.Horas = Escuela().NumHoras;
    const int cortes[6] = {Escuela().Corte1, Escuela().Corte2, Escuela().Corte3,
                           Escuela().Corte4, Escuela().Corte5, Escuela().Corte6};
    std::copy(std::begin(cortes), std::end(cortes), v.Cortes);
    v.MaxHoras = Escuela().MaxHorasProfDia;
    v.MinHoras = Escuela().MinHorasProfDia;
    v.MediasHoras = Escuela().MediasHoras;
    v.VistaPrGrAs = Escuela().VistaPrGrAs;
    v.ProfIndeterminado = Escuela().ProfIndeterminado;
    v.AulaIndeterminada = Escuela().AulaIndeterminada;
    v.ConexionesFlexibles = Escuela().ConexionesFlexibles;
    v.MacrosPref = Escuela().MacrosPref;
    v.ImpedirCambiarNombres = Escuela().ImpedirCambiarNombres;
    return v;
}

bool CortesAcumulados(const int cortes[6])
{
    // {2, 4, 0, 0, 0, 0} passes; {2, 0, 4, 0, 0, 0} fails at i = 2, where a cut follows a 0. Six
    // zeros pass.
    for (int i = 1; i < 6; ++i)
        if (cortes[i - 1] == 0 && cortes[i] != 0) return false;
    return true;
}

int SesionesFueraDeSemana(int dias, int horas)
{
    // Cabe divides by the cells of a day, so a model without a week must stop here.
    if (!Escuela().Sesiones || CeldasDia(Escuela()) <= 0) return 0;
    int n = 0;
    // UltimaSesion is the last index in use, not a count, hence the <=.
    for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
        if (Escuela().Sesiones[i].Posicion >= 0 && !Cabe(Escuela().Sesiones[i], dias, horas)) ++n;
    return n;
}

int AplicaParametrosGenerales(const ValoresParaGen& v)
{
    // This refusal asks for the dialog again, so the cuts can be corrected; the later ones end it.
    if (!CortesAcumulados(v.Cortes)) {
        plat::MuestraMensaje(
            plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
            TraduceTexto("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda"));
        return ParaGenRepetir;
    }
    if (!v.MediasHoras) {
        struct Aviso
        {
            const char* clave;
            const char* texto;
        };
        static const Aviso avisos[] = {
            {"SAsigMediasHoras", "Se ha encontrado alguna asignatura que utiliza medias horas.\n No se puede "
                                 "cambiar esta opci\xF3n."},
            {"SSesEnMedio",
             "Se han encontrado sesiones puestas en medias horas.\n No se puede cambiar esta opci\xF3n."},
            {"STextEnMedio",
             "Se ha encontrado textos libres puestos en medias horas.\n No se puede cambiar esta opci\xF3n."},
        };
        const int uso = UsaMediasHoras();
        // The answer picks the message by position: 1 is avisos[0], 3 is avisos[2]. Another value
        // lets the change go on.
        if (uso >= 1 && uso <= 3) {
            const Aviso& a = avisos[uso - 1];
            plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                                 TraduceTexto(a.clave, a.texto));
            Escuela().MediasHoras = 1;
            return ParaGenCancelado;
        }
    }
    const bool cambiaSemana = v.Dias != Escuela().NumDias || v.Horas != Escuela().NumHoras;
    if (cambiaSemana && !FormaValida(v.Dias, v.Horas)) return ParaGenCancelado;
    // Only a week that shrinks in days or hours can push sessions out. The conditions run left to
    // right, so the question appears only once a session is known not to fit.
    if (cambiaSemana && (v.Horas < Escuela().NumHoras || v.Dias < Escuela().NumDias) &&
        SesionesFueraDeSemana(v.Dias, v.Horas) > 0 &&
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SQuitarSesiones", "Se han quitar\xE1n algunas sesiones."),
                             plat::Botones::AceptarCancelar) != plat::Respuesta::Aceptar)
        return ParaGenCancelado;

    // Every value is kept in the data file: a changed one is offered to save.
    const ValoresParaGen antes = ValoresParaGenActuales();
    Escuela().Corte1 = v.Cortes[0];
    Escuela().Corte2 = v.Cortes[1];
    Escuela().Corte3 = v.Cortes[2];
    Escuela().Corte4 = v.Cortes[3];
    Escuela().Corte5 = v.Cortes[4];
    Escuela().Corte6 = v.Cortes[5];
    Escuela().MaxHorasProfDia = v.MaxHoras;
    Escuela().MinHorasProfDia = v.MinHoras;
    Escuela().MediasHoras = v.MediasHoras ? 1 : 0;
    Escuela().VistaPrGrAs = v.VistaPrGrAs ? 1 : 0;
    Escuela().ProfIndeterminado = v.ProfIndeterminado ? 1 : 0;
    Escuela().AulaIndeterminada = v.AulaIndeterminada ? 1 : 0;
    Escuela().ConexionesFlexibles = v.ConexionesFlexibles ? 1 : 0;
    Escuela().MacrosPref = v.MacrosPref ? 1 : 0;
    Escuela().ImpedirCambiarNombres = v.ImpedirCambiarNombres ? 1 : 0;
    // Redimensiona takes the old shape from NumDias and NumHoras, so they are set after it; the
    // other way round it would read the grids with the new day length.
    if (cambiaSemana) {
        Redimensiona(v.Dias, v.Horas);
        Escuela().NumDias = v.Dias;
        Escuela().NumHoras = v.Horas;
        // The hour range of each cell layout goes back to the full day, also when only the number
        // of days changed.
        for (TFormatoCelda& f : PresentacionActual().FormatosCelda) {
            f.HoraDesde = 1;
            f.HoraHasta = v.Horas;
        }
    }
    // Both sides are read from the model, after the flags were reduced to 0 or 1, so accepting the
    // dialog without changes does not mark the data.
    if (antes != ValoresParaGenActuales()) Escuela().DatosModificados = 1;
    ReconstruyeBloquesDia();
    return ParaGenAceptado;
}

void Redimensiona(int dias, int horas)
{
    // The old shape is checked too, since it supplies the divisor and the extent of the copies
    // below.
    if (!FormaValida(dias, horas) || !FormaValida(Escuela().NumDias, Escuela().NumHoras)) return;
    const int w = CeldasDia(Escuela());
    const int wNuevo = 2 * horas;
    const int diasAntes = Escuela().NumDias;
    // Whole rings leave while the grids still have the old shape: a ring
    // that keeps a member would leave cells no session claims.
    if (Escuela().Sesiones)
        for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
            if (Escuela().Sesiones[i].Posicion >= 0 && !Cabe(Escuela().Sesiones[i], dias, horas) &&
                LineaReal(Escuela().Sesiones[i]))
                QuitaAnillo(i);
    for (auto [entidades, num, max] : {std::tuple{Escuela().Grupos, Escuela().NumGrupos, MaxGrupos},
                                       std::tuple{Escuela().Profes, Escuela().NumProfes, MaxProfes},
                                       std::tuple{Escuela().Aulas, Escuela().NumAulas, MaxAulas}}) {
        if (!entidades) continue;
        for (int i = 0; i < std::min(num, max); ++i)
            MueveRejilla(entidades[i], dias, horas, diasAntes, w);
    }
    // Maps an old position to the new week. From 12 to 10 cells a day, 27 (day 2, cell 3) becomes
    // 23, while 23 (day 1, cell 11) becomes -1. A negative position stays as it is.
    auto mueve = [&](int p) {
        if (p < 0) return p;
        if (p / w >= dias || p % w >= wNuevo) return -1;
        return (p / w) * wNuevo + p % w;
    };
    if (Escuela().TextosLibres)
        for (int i = 0; i < MaxTextosLibres; ++i)
            Escuela().TextosLibres[i].Posicion =
                static_cast<int16_t>(mueve(Escuela().TextosLibres[i].Posicion));
    // Sessions that stay get the same mapping as the occupancy grids, so a session's position and
    // the cells that carry its number still agree.
    if (Escuela().Sesiones)
        for (int i = 0; i <= Escuela().UltimaSesion && i < MaxSesiones; ++i)
            if (Escuela().Sesiones[i].Posicion >= 0)
                Escuela().Sesiones[i].Posicion = mueve(Escuela().Sesiones[i].Posicion);
}

} // namespace entrada
