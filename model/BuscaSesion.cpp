/*
 * Turns the texts typed in the editor into record indices and walks the session table circularly
 * for a session that fits them, or for the next one like a given session. LeeTextosBusqueda
 * resolves the names, and BuscaSesion applies them together with length and type. Both searches
 * leave their result in SesionPorPoner, with -1 for none, and write to the DiaHora text when they
 * fail. BuscaSiguienteSesion starts from a session index and does not read the typed texts.
 */
#include "model/BuscaSesion.h"

#include "model/Escuela.h"
#include "model/Horas.h"
#include "model/Idioma.h"
#include "model/Texto.h"
#include "platform/Mensajes.h"

#include <cstdio>

namespace modelo {

namespace {

void Error(const std::string& texto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, texto);
}

// A group, teacher or room by abbreviation; VACIO for an empty text.
int BuscaEn(TEntidad* entidades, int& num, const std::string& abrev)
{
    if (abrev.empty()) return VACIO;
    // The count reaches BuscaEntidad through this pointer and not as an argument, so it has to be
    // set before the call.
    Escuela().NumEntidadesBusqueda = &num;
    return BuscaEntidad(entidades, abrev.c_str(), -1);
}

// An undetermined teacher passes when nothing ties it down: no subject line,
// no subject-teacher row, or its chosen teacher is one of the row's.
bool PasaProfIndeterminado(const TSesion& c)
{
    if (!LineaReal(c) || !Escuela().AsigProf || !IndiceValido(c.FilaAsigProf, MaxAsigProf)) return true;
    for (int32_t p : Escuela().AsigProf[c.FilaAsigProf].IdProfes)
        if (p == c.IdProfElegido) return true;
    return false;
}

} // namespace

// The first name that fails ends the work, and the arguments after it keep the values the caller
// gave them.
int LeeTextosBusqueda(int& asig, int& grupo, int& prof, int& aula)
{
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    if (t.Asig.empty()) {
        Error(TraduceTexto("SEscriAsig", "Se debe escribir un nombre de asignatura."));
        return 1;
    }
    asig = BuscaNomAsig(t.Asig.c_str(), -1);
    if (asig == VACIO) {
        Error(TraduceTexto("SAsigDesc", "Asignatura desconocida."));
        return 1;
    }
    grupo = BuscaEn(Escuela().Grupos, Escuela().NumGrupos, t.Grupo);
    // VACIO alone is no error here, since an empty text gives it too; only a written name that
    // resolves to VACIO is unknown.
    if (!t.Grupo.empty() && grupo == VACIO) {
        Error("Grupo desconocido.");
        return 1;
    }
    prof = BuscaEn(Escuela().Profes, Escuela().NumProfes, t.Prof);
    if (!t.Prof.empty() && prof == VACIO) {
        Error(TraduceTexto("SProfDesc", "Profesor desconocido."));
        return 1;
    }
    aula = BuscaEn(Escuela().Aulas, Escuela().NumAulas, t.Aula);
    if (!t.Aula.empty() && aula == VACIO) {
        Error(TraduceTexto("SAulaDesc", "Aula desconocida."));
        return 1;
    }
    return 0;
}

int BuscaSesion(int a)
{
    int asig = VACIO, grupo = VACIO, prof = VACIO, aula = VACIO;
    // Without a session table the texts are not even read and no message appears; a bad name has
    // already been reported by LeeTextosBusqueda.
    if (!Escuela().Sesiones || LeeTextosBusqueda(asig, grupo, prof, aula) != 0) {
        EstadoEditor().SesionPorPoner = -1;
        return -1;
    }
    const TTextosSesion& t = EstadoEditor().TextosEditados;
    const int longitud = static_cast<unsigned char>(LeeDuracionSesion(t.Sesiones.c_str(), 0));
    if (a < 0) a = 0;
    const int total = Escuela().UltimaSesion + 1;
    // A criterion left empty does not restrict the search; the subject is the only one that is
    // always compared.
    auto coincide = [&](const TSesion& c, bool soloSinColocar) {
        if (c.IdNomAsig != asig) return false;
        if (grupo != VACIO && c.IdGrupo != grupo) return false;
        if (prof != VACIO && c.IdProf != prof && !(c.IdProf == INDETERMINADO && PasaProfIndeterminado(c)))
            return false;
        if (aula != VACIO) {
            // The room of such a session is still a pattern in its subject line, so the typed text
            // is matched against that pattern instead of comparing indices.
            if (c.IdAula == INDETERMINADO && LineaReal(c)) {
                if (!CoincidePatron(Escuela().LineasAsig[c.Linea].AULA, t.Aula.c_str(), false)) return false;
            } else if (c.IdAula != aula) {
                return false;
            }
        }
        // Length is compared only on the first piece of a session that is not split: 3 pieces with
        // a Paso of 2 match a typed length of 6.
        if (c.Disgregada == 0 && !t.Sesiones.empty() && c.Pieza == 0 &&
            c.NumPiezas * Paso(Escuela()) != longitud)
            return false;
        if (!t.Tipo.empty() && c.TIPO != t.Tipo[0]) return false;
        return !soloSinColocar || c.Posicion == -1;
    };
    int hallada = -1;
    // Starting from 0, the first pass accepts only unplaced sessions and the second takes placed
    // ones too. With total 10 and a start of 7 the order is 7, 8, 9, 0 to 6.
    for (int pasada = 0; pasada < 2 && hallada < 0 && total > 0; ++pasada)
        for (int i = a; i < a + total && hallada < 0; ++i) {
            const int c = i % total;
            if (IndiceValido(c, MaxSesiones) && coincide(Escuela().Sesiones[c], pasada == 0 && a == 0))
                hallada = c;
        }
    if (hallada < 0) {
        EstadoEditor().TextosEditados.DiaHora = TraduceTexto("SSesDesc", "Sesi\xF3n desconocida");
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAtencion,
                             TraduceTexto("SSesNoExiste", "Esta sesi\xF3n no existe en los datos"));
        EstadoEditor().SesionPorPoner = -1;
        return -1;
    }
    EstadoEditor().SesionPorPoner = hallada;
    const TSesion& c = Escuela().Sesiones[hallada];
    // An unplaced session with an open room takes the typed room as its choice, on the ring
    // members that have the typed teacher. Choices still at -1 become VACIO.
    if (c.IdAula == INDETERMINADO && c.Posicion == -1)
        RecorreAnillo(hallada, [&](int, TSesion& m) {
            if (m.IdProf == prof && m.IdAula == INDETERMINADO) m.IdAulaElegida = aula;
            if (m.IdAulaElegida == -1) m.IdAulaElegida = VACIO;
        });
    return hallada;
}

int BuscaSiguienteSesion(int a)
{
    // A negative index comes back as it is, and SesionPorPoner is not touched.
    if (a < 0) return a;
    if (!Escuela().Sesiones || !IndiceValido(a, MaxSesiones) || a > Escuela().UltimaSesion) {
        EstadoEditor().SesionPorPoner = -1;
        EstadoEditor().TextosEditados.DiaHora = TraduceTexto("SSesDesc", "Sesi\xF3n desconocida");
        return -1;
    }
    const TSesion& ref = Escuela().Sesiones[a];
    // Stays VACIO when the reference session has neither a fixed teacher nor an undetermined one
    // already chosen.
    int t = VACIO;
    if (ref.IdProf < INDETERMINADO)
        t = ref.IdProf;
    else if (ref.IdProf == INDETERMINADO)
        t = ref.IdProfElegido;
    const int total = Escuela().UltimaSesion + 1;
    int hallada = -1;
    // With total 5 and a = 3 the order is 4, 0, 1, 2, 3.
    for (int i = a + 1; i <= a + total && hallada < 0; ++i) {
        const int ci = i % total;
        const TSesion& c = Escuela().Sesiones[ci];
        if (c.IdNomAsig != ref.IdNomAsig) continue;
        if (ref.IdGrupo != VACIO && c.IdGrupo != ref.IdGrupo) continue;
        if (t < INDETERMINADO && c.IdProf == INDETERMINADO && c.IdProfElegido != t) continue;
        // Later pieces are passed over, so the result is always the first piece of a session.
        if (c.Pieza == 0) hallada = ci;
    }
    EstadoEditor().SesionPorPoner = hallada;
    if (hallada < 0) {
        EstadoEditor().TextosEditados.DiaHora = TraduceTexto("SSesDesc", "Sesi\xF3n desconocida");
    } else if (Escuela().Sesiones[hallada].Posicion >= 0 && CeldasDia(Escuela()) > 0) {
        const int pos = Escuela().Sesiones[hallada].Posicion;
        char texto[64];
        // With 12 cells a day, position 27 gives day 27 / 12 + 1 = 3 and hour (3 + 2) * 0.5 = 2.5;
        // the first cell of a day shows as 1.0. The test on CeldasDia above keeps the division
        // from a zero divisor.
        std::snprintf(texto, sizeof texto, "Dia: %d, Hora: %1.1f", pos / CeldasDia(Escuela()) + 1,
                      (pos % CeldasDia(Escuela()) + 2) * 0.5);
        EstadoEditor().TextosEditados.DiaHora = texto;
    } else {
        EstadoEditor().TextosEditados.DiaHora = TraduceTexto("SSinColocar", "Sin colocar");
    }
    return hallada;
}

} // namespace modelo
