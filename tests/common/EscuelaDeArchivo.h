/*
 * Builds a fixed, hand-written model for data-file tests directly in the global Escuela(), without
 * running the preparation. Tables of names and entities go in first, then the lines and connection
 * that refer to them by index, and last the session rings, which take their subject from the lines
 * already written. Record ids equal their slots, so the literal indices here must change together.
 * A separate helper compares two file images byte by byte.
 */
#pragma once
// A small school holding every kind of record a data file stores: subject
// names, groups, teachers, rooms, subject lines with a plain connection and its
// matrix, a subject-teacher row, sessions in rings (placed, fixed, marked and
// unplaced), free texts and comments.
#include "ModeloVacio.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Modelo.h"
#include "platform/CampoFijo.h"

#include <cstring>
#include <string>

namespace tvtest {

using modelo::Escuela;
using modelo::IniciaCeldaConexion;
using modelo::MarcaFija;
using modelo::MarcaMarcada;
using modelo::ReconstruyeBloquesDia;
using modelo::TAsigProf;
using modelo::TCeldaConexion;
using modelo::TConexion;
using modelo::TEntidad;
using modelo::TLineaAsig;
using modelo::TNombreAsig;
using modelo::TSesion;
using modelo::TTextoLibre;
using modelo::VACIO;

// The size goes last here, while CopiaCampoFijo takes it second. Fields reached through accessors
// such as NIVEL() are given a literal size by the callers.
inline void Copia(char* dst, const char* src, size_t n)
{
    plat::CopiaCampoFijo(dst, n, src);
}

// Fills slot k and returns it so the caller can override fields. Pieza, NumPiezas, IdAnillo,
// Marcas and NCON are not written and keep what the slot held. A pos of -1 leaves the session
// unplaced.
inline TSesion& Sesion(int k, int linea, int grupo, int prof, int aula, int pos, int dur)
{
    TSesion& s = Escuela().Sesiones[k];
    s.Linea = linea;
    // The subject is read from the line, so that line must be filled before this call.
    s.IdNomAsig = Escuela().LineasAsig[linea].IdNomAsig;
    s.IdGrupo = grupo;
    s.IdProf = prof;
    s.IdAula = aula;
    s.Posicion = pos;
    s.Duracion = static_cast<int8_t>(dur);
    // Linked to itself, a record is a ring of one; longer rings must be linked after all their
    // Sesion calls.
    s.Siguiente = k;
    s.NALUM = 25;
    s.TIPO = 'N';
    s.EDIFICIO = 'B';
    s.Fila = s.Columna = 255;
    s.Emparejada = 7;
    return s;
}

// Fills the model (after ModeloVacio) with the school.
inline void EscuelaCompleta()
{
    Escuela().NumDias = 5;
    Escuela().NumHoras = 6;
    Escuela().Corte1 = 3;
    Escuela().MaxHorasProfDia = 5;
    Escuela().MinHorasProfDia = 1;
    Escuela().VistaPrGrAs = 1;
    Escuela().MacrosPref = 1; // group 1A has a preference text
    // Called once the days, hours and cut above are set, so that the blocks are rebuilt for this
    // grid.
    ReconstruyeBloquesDia();

    // Accented letters are single-byte hex escapes, so the stored bytes do not depend on the
    // encoding of the source.
    const char* asigs[3][2] = {{"Matem\xE1ticas", "MAT"}, {"Lengua", "LEN"}, {"Ingl\xE9s", "ING"}};
    for (int i = 0; i < 3; ++i) {
        TNombreAsig& n = Escuela().NomAsig[i];
        n.Id = i;
        Copia(n.NOMBRE, asigs[i][0], sizeof n.NOMBRE);
        Copia(n.ABREV, asigs[i][1], sizeof n.ABREV);
        Copia(n.ABREV8, asigs[i][1], sizeof n.ABREV8);
        n.POND = static_cast<uint8_t>(i + 1);
        n.COLORFONDO = 0x112233 + i;
        n.ESTILOFOND = 4;
        n.COLORFUENT = 0x445566;
        n.ACTIV = i == 2;
    }
    Escuela().NumNomAsig = 3;

    const char* grupos[2] = {"1A", "1B"};
    for (int i = 0; i < 2; ++i) {
        TEntidad& g = Escuela().Grupos[i];
        g.Id = i;
        g.N = 10 * (i + 1);
        Copia(g.TURNO(), "M", 2);
        Copia(g.NIVEL(), "1ESO", 6);
        Copia(g.CURSO(), "1", 4);
        // Skips the course digit: "1A" + 1 gives "A", which with its terminator fills the 2 bytes.
        Copia(g.GRUPO(), grupos[i] + 1, 2);
        Copia(g.ABREV, grupos[i], sizeof g.ABREV);
        g.MAXHDIA = 30;
        Copia(g.PREF, i == 0 ? "L1..M2.." : "", sizeof g.PREF);
        g.Cuadro[3] = 'x';
        g.Reservado1 = 11;
        g.Reservado2 = -12;
    }
    Escuela().NumGrupos = 2;
    const char* profes[3] = {"ANA", "LUIS", "EVA"};
    for (int i = 0; i < 3; ++i) {
        TEntidad& p = Escuela().Profes[i];
        p.Id = i;
        p.N = i + 1;
        // The temporary string lives until the end of the statement, so c_str() stays valid during
        // the copy.
        Copia(p.Nombre, (std::string("Profesor ") + profes[i]).c_str(), sizeof p.Nombre);
        Copia(p.ABREV, profes[i], sizeof p.ABREV);
        p.MAXHDIA = 5;
        p.MINHDIA = 1;
        Copia(p.DEPART(), i == 2 ? "Idiomas" : "Ciencias", 41);
        p.Cuadro[10] = 'p';
    }
    Escuela().NumProfes = 3;
    const char* aulas[2] = {"A1", "LAB"};
    for (int i = 0; i < 2; ++i) {
        TEntidad& a = Escuela().Aulas[i];
        a.Id = i;
        a.N = i + 1;
        Copia(a.Nombre, aulas[i], sizeof a.Nombre);
        Copia(a.ABREV, aulas[i], sizeof a.ABREV);
        a.MAXHDIA = 30;
        Copia(a.EDIFICIO(), "B", 2);
    }
    Escuela().NumAulas = 2;

    // Each row gives the abbreviations and the matching indices, and both are stored. "ING", "1A",
    // "EVA", "LAB" must therefore agree with 2, 0, 2, 1. An ncon of 1 points at Conexiones[1], and
    // VACIO means no connection.
    struct L
    {
        const char *asig, *grup, *prof, *aula, *nh, *sesi;
        int nom, gr, pr, au;
        int16_t ncon;
    } lineas[4] = {{"MAT", "1A", "ANA", "A1", "4", "2 1 1", 0, 0, 0, 0, static_cast<int16_t>(VACIO)},
                   {"LEN", "1B", "LUIS", "A1", "3", "1 1 1", 1, 1, 1, 0, static_cast<int16_t>(VACIO)},
                   {"ING", "1A", "EVA", "LAB", "2", "1 1", 2, 0, 2, 1, 1},
                   {"ING", "1B", "LUIS", "A1", "2", "1 1", 2, 1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.ID = i;
        Copia(l.ASIG, lineas[i].asig, 5);
        Copia(l.GRUP, lineas[i].grup, 5);
        Copia(l.PROF, lineas[i].prof, 5);
        Copia(l.AULA, lineas[i].aula, 5);
        Copia(l.NHORAS, lineas[i].nh, 4);
        Copia(l.SESI, lineas[i].sesi, 29);
        l.IdNomAsig = lineas[i].nom;
        l.IdGrupo = lineas[i].gr;
        l.IdProf = lineas[i].pr;
        l.IdAula = lineas[i].au;
        l.NCON = lineas[i].ncon;
        l.NALUM = static_cast<int16_t>(20 + i);
        l.TIPO = 'N';
        l.EDIFICIO = 'B';
        if (l.NCON == 1) Copia(l.SESICON, "1 1", 29);
    }
    Escuela().NumLineasAsig = 4;

    TAsigProf& ap = Escuela().AsigProf[0];
    ap.ID = 0;
    ap.IdNomAsig = 2;
    Copia(ap.ASIG, "ING", 5);
    Copia(ap.NIVEL, "1ESO", 6);
    Copia(ap.CURSO, "1", 4);
    ap.IdProfes[0] = 2;
    Copia(ap.PR[0], "EVA", 5);
    ap.NGR[0] = 2;
    Escuela().NumAsigProf = 1;

    // Connection 1: two member rows, the two sessions of each in columns 0 and 1.
    const int W = Escuela().NumDias * Escuela().NumHoras;
    TConexion& c = Escuela().Conexiones[1];
    c.Reparto = 0;
    c.Filas = 2;
    c.Columnas = W;
    // One row more than the members and one cell beyond: (2 + 1) * 30 + 1 = 91 cells. They come
    // from new[], so they must be released with delete[].
    c.Celdas = new TCeldaConexion[static_cast<size_t>(c.Filas + 1) * W + 1];
    for (int i = 0; i < (c.Filas + 1) * W + 1; ++i)
        IniciaCeldaConexion(&c.Celdas[i]);
    for (int f = 0; f < 2; ++f)
        for (int col = 0; col < 2; ++col) {
            TCeldaConexion& cel = c.Celdas[f * W + col];
            cel.Linea = 2 + f;
            cel.Duracion = 2;
            cel.Pieza = 0;
            cel.NumPiezas = 1;
            cel.Conexion = 1;
        }
    // Cells 60 and 61 open the extra row after the two members; their durations differ so that
    // swapped columns would show.
    c.Celdas[2 * W + 0].Duracion = 1;
    c.Celdas[2 * W + 1].Duracion = 2;

    std::strcpy(Escuela().ComentarioDatos, "Datos del centro");
    std::strcpy(Escuela().ComentarioSolucion, "Soluci\xF3n de prueba");

    // Sessions: a two-piece ring of line 0 (fixed), a single session of line 0
    // (marked), three singles of line 1 (one unplaced), and the connection's
    // two rings of two members each.
    Sesion(0, 0, 0, 0, 0, 0, 2);
    Sesion(1, 0, 0, 0, 0, 2, 2);
    // Joins 0 and 1 into one ring, 0 to 1 and back to 0, replacing the self-links Sesion wrote.
    Escuela().Sesiones[0].Siguiente = 1;
    Escuela().Sesiones[1].Siguiente = 0;
    Escuela().Sesiones[1].Pieza = 1;
    Escuela().Sesiones[0].NumPiezas = Escuela().Sesiones[1].NumPiezas = 2;
    Escuela().Sesiones[0].IdAnillo = Escuela().Sesiones[1].IdAnillo = 1;
    Escuela().Sesiones[0].Marcas = Escuela().Sesiones[1].Marcas = MarcaFija;
    // Positions count two cells per hour, 12 per day here, so 14 is the second hour of the second
    // day.
    Sesion(2, 0, 0, 0, 0, 14, 2).Marcas = MarcaMarcada;
    Sesion(3, 1, 1, 1, 0, 4, 2);
    Sesion(4, 1, 1, 1, 0, 16, 2);
    Sesion(5, 1, 1, 1, 0, -1, 2);
    for (int r = 0; r < 2; ++r) {
        // Round r makes records 6 + 2r and 7 + 2r, both at cell 24 + 12r: 6 and 7 at 24, then 8
        // and 9 at 36. Fila is the member's row in the connection matrix and Columna is r.
        TSesion& a = Sesion(6 + 2 * r, 2, 0, 2, 1, 24 + 12 * r, 2);
        TSesion& b = Sesion(7 + 2 * r, 3, 1, 1, 0, 24 + 12 * r, 2);
        a.Siguiente = 7 + 2 * r;
        b.Siguiente = 6 + 2 * r;
        a.NCON = b.NCON = 1;
        a.Fila = 0;
        b.Fila = 1;
        a.Columna = b.Columna = static_cast<uint8_t>(r);
    }
    // The index of the last record, not a count: ten sessions, 0 to 9.
    Escuela().UltimaSesion = 9;

    // Slot 1 is skipped, leaving a gap between the used texts. Slot 0 belongs to a group and slot
    // 2 to a teacher, with VACIO in the other owner fields.
    for (int slot : {0, 2}) {
        TTextoLibre& t = Escuela().TextosLibres[slot];
        t.Posicion = static_cast<int16_t>(slot == 0 ? 6 : 20);
        t.IdGrupo = slot == 0 ? 0 : VACIO;
        t.IdProf = slot == 2 ? 1 : VACIO;
        t.IdAula = VACIO;
        Copia(t.Lineas[0], "Recreo", 26);
        Copia(t.Lineas[1], slot == 0 ? "Patio" : "", 26);
    }

    Escuela().ComentariosEntidades[0].Tipo = 'G';
    Escuela().ComentariosEntidades[0].IdEntidad = 1;
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // \xFC escape.
    Copia(Escuela().ComentariosEntidades[0].Texto,
          "Grupo biling\xFC"
          "e",
          300);
    Escuela().ComentariosEntidades[1].Tipo = 'P';
    Escuela().ComentariosEntidades[1].IdEntidad = 2;
    Copia(Escuela().ComentariosEntidades[1].Texto, "Jefa de estudios", 300);

    Escuela().HayDatos = 1;
    Escuela().HaySolucion = 1;
}

// Where two file images first differ, for readable failures.
inline std::string DiferenciaImagenes(const std::string& a, const std::string& b)
{
    if (a == b) return {};
    size_t i = 0;
    // Stops at the end of the shorter image, so when one is a prefix of the other the offset is
    // the shorter length: "abc" and "abcd" differ at byte 3.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "differ at byte " + std::to_string(i) + " (sizes " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ")";
}

} // namespace tvtest
