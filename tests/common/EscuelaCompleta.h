/*
 * Fills the model's arrays with values worked out from each record's index, so two runs give the
 * same school. CreaEscuelaCompleta empties the model and sets the week first, because PonCuadro
 * asks the model how many cells to fill. Subjects, teachers, groups and rooms come next, since the
 * subject lines copy their abbreviations and ids. The teacher-subject rows come last, as they are
 * drawn from the finished lines and their groups.
 */
#pragma once
// A school at full capacity written straight into the model, for the tests
// and the benchmark of the copies between the work tables and the model:
// 1200 subject names, 400 teachers, groups and rooms, 6000 subject lines and
// the teacher-subject rows the lines with an undetermined teacher need.
// Every field the copies carry holds a varied value (preferences, grids past
// 200 cells, colours, connections, patterns); references are resolved as the
// lookups resolve them. Deterministic.
#include "EscuelaPrueba.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace tvtest {

using modelo::CodificaMacros;
using modelo::Escuela;
using modelo::INDETERMINADO;
using modelo::MaxAsigProf;
using modelo::MaxAulas;
using modelo::MaxGrupos;
using modelo::MaxLineasAsig;
using modelo::MaxNomAsig;
using modelo::MaxProfes;
using modelo::MaxTextoPref;
using modelo::ReconstruyeBloquesDia;
using modelo::TAsigProf;
using modelo::TEntidad;
using modelo::TLineaAsig;
using modelo::TNombreAsig;
using modelo::VACIO;

// Zero-padded to `cifras` digits: "P", 7 and 3 give "P007". The buffer cuts the result at 15
// characters.
inline std::string Numerado(const char* prefijo, int i, int cifras)
{
    char b[16];
    std::snprintf(b, sizeof b, "%s%0*d", prefijo, cifras, i);
    return b;
}

// A letter and three base-36 digits: unique in four characters up to 46656.
inline std::string Codigo(char letra, int i)
{
    // For example 'A' and 1300 give "A104", as 1300 = 1 * 1296 + 0 * 36 + 4.
    const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {letra, d[i / 1296 % 36], d[i / 36 % 36], d[i % 36]};
}

// Codes of a short preference text, as the copies would make them.
inline void PonPref(char* codigos, const std::string& texto)
{
    // One byte longer than the copy may fill and zeroed, because strncpy writes no terminator when
    // the text takes up the whole length.
    char t[MaxTextoPref + 1] = {};
    std::strncpy(t, texto.c_str(), MaxTextoPref);
    CodificaMacros(codigos, t);
}

inline void PonCuadro(TEntidad& e, int semilla)
{
    const int c = CeldasSemana(Escuela());
    // 'x' is tested first and wins where both patterns fall. With seed 0, cells 0, 11 and 22 get
    // 'x', and 13 and 26 get 'p'. Other seeds shift the pattern, so neighbouring records differ.
    for (int k = 0; k < c; ++k)
        e.Cuadro[k] = (k * 7 + semilla) % 11 == 0 ? 'x' : (k + semilla) % 13 == 0 ? 'p' : '.';
}

// `dias` x `horas` week (6 x 18 = 216 cells makes CUAD2 carry cells).
inline void CreaEscuelaCompleta(int dias = 6, int horas = 18)
{
    // NumAsigProf is not set in this function: the rows added at the end start from the count this
    // call leaves.
    ModeloVacio();
    Escuela().NumDias = dias;
    Escuela().NumHoras = horas;
    Escuela().ProfIndeterminado = Escuela().AulaIndeterminada = Escuela().ConexionesFlexibles = 1;
    ReconstruyeBloquesDia();
    // The empty text leaves one record in five without preferences. Teachers, groups and rooms
    // start at different places in this list, so the same index gets a different text in each.
    const char* prefs[] = {"", "Lx(0,2)", "Vp(4,6)", "3p(1,2)", "LB(1)"};

    for (int i = 0; i < MaxNomAsig; ++i) {
        TNombreAsig& n = Escuela().NomAsig[i];
        n.Id = i;
        Pon(n.ABREV, Codigo('A', i));
        Pon(n.NOMBRE, "Asignatura " + std::to_string(i));
        Pon(n.ABREV8, Numerado("Asig", i, 4));
        n.POND = static_cast<uint8_t>(1 + i % 5);
        n.COLORFONDO = Escuela().PaletaColores[i % 23];
        n.ESTILOFOND = i % 8;
        n.COLORFUENT = i % 3 == 0 ? 0 : 0x0000FF;
        n.ACTIV = i < 20 ? 1 : 0; // the first 20 are used as activities below
    }
    Escuela().NumNomAsig = MaxNomAsig;

    const char letras[] = "ABCDEFGH";
    for (int i = 0; i < MaxProfes; ++i) {
        TEntidad& p = Escuela().Profes[i];
        p.Id = i;
        // N differs from Id in all three kinds of record (here 10, 20, 30; groups 1, 2, 3; rooms
        // 1, 3, 5), so a copy that takes one for the other shows up.
        p.N = 10 * (i + 1);
        Pon(p.ABREV, Numerado("P", i, 3));
        Pon(p.Nombre, "Profesor " + std::to_string(i));
        Pon(p.Texto2, "Departamento " + std::to_string(i % 17));
        p.MAXHDIA = 5 + i % 3;
        p.MINHDIA = i % 2;
        PonPref(p.PREF, prefs[i % 5]);
        PonCuadro(p, i);
    }
    Escuela().NumProfes = MaxProfes;
    for (int i = 0; i < MaxGrupos; ++i) {
        TEntidad& g = Escuela().Grupos[i];
        g.Id = i;
        g.N = i + 1;
        Pon(g.ABREV, Numerado("G", i, 3));
        CopiaTexto(g.TURNO(), 2, i % 2 ? "T" : "M");
        CopiaTexto(g.NIVEL(), 6, i % 3 ? "ESO" : "BACH");
        CopiaTexto(g.CURSO(), 4, std::to_string(1 + i % 4));
        CopiaTexto(g.GRUPO(), 2, std::string(1, letras[i % 8]));
        g.MAXHDIA = 20 + i % 15;
        PonPref(g.PREF, prefs[(i + 1) % 5]);
        PonCuadro(g, i + 3);
    }
    Escuela().NumGrupos = MaxGrupos;
    for (int i = 0; i < MaxAulas; ++i) {
        TEntidad& a = Escuela().Aulas[i];
        a.Id = i;
        a.N = 2 * i + 1;
        Pon(a.ABREV, Numerado("R", i, 3));
        Pon(a.Nombre, "Aula " + std::to_string(i));
        a.MAXHDIA = 25 + i % 10;
        // Every fourth room is passed over, so that rooms without this text are covered too.
        if (i % 4) CopiaTexto(a.Texto2, 2, std::string(1, letras[i % 3]));
        PonPref(a.PREF, prefs[(i + 2) % 5]);
        PonCuadro(a, i + 5);
    }
    Escuela().NumAulas = MaxAulas;

    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        l.ID = i;
        const int asig = (i * 7) % MaxNomAsig, grupo = i % MaxGrupos, prof = (i * 3) % MaxProfes,
                  aula = (i * 11) % MaxAulas;
        Pon(l.ASIG, Escuela().NomAsig[asig].ABREV);
        l.IdNomAsig = asig;
        Pon(l.GRUP, Escuela().Grupos[grupo].ABREV);
        l.IdGrupo = grupo;
        // Text and id must change together here. The last loop of this function steps by the same
        // 50 to find these lines again, so both numbers have to stay equal.
        if (i % 50 == 0) {
            Pon(l.PROF, "*");
            l.IdProf = INDETERMINADO;
        } else {
            Pon(l.PROF, Escuela().Profes[prof].ABREV);
            l.IdProf = prof;
        }
        if (i % 97 == 0) {
            Pon(l.AULA, "R1*");
            l.IdAula = INDETERMINADO;
        } else {
            Pon(l.AULA, Escuela().Aulas[aula].ABREV);
            l.IdAula = aula;
        }
        if (i % 10 == 0) {
            Pon(l.ACTIV, Escuela().NomAsig[i / 10 % 20].ABREV);
            l.IdActiv = i / 10 % 20;
        } else {
            l.IdActiv = VACIO;
        }
        l.EDIFICIO = i % 5 == 0 ? 'B' : 0;
        Pon(l.NHORAS, std::to_string(1 + i % 4));
        Pon(l.SESI, std::string(static_cast<size_t>(1 + i % 4), '1'));
        l.NALUM = static_cast<int16_t>(i % 6 == 0 ? 0 : 10 + i % 20);
        l.TIPO = i % 9 == 0 ? 'G' : 0;
        l.NCON = static_cast<int16_t>(i % 7 == 0 ? 1 + (i / 7) % 300 : VACIO);
        l.NCONFLEX = static_cast<int16_t>(i % 13 == 0 ? 301 + (i / 13) % 200 : VACIO);
        l.NIVELCON = static_cast<int16_t>(i % 13 == 0 ? 1 + i % 9 : VACIO);
        Pon(l.SESICON, l.NCON != VACIO ? "1" : "");
        PonPref(l.PREF, prefs[i % 5]);
    }
    Escuela().NumLineasAsig = MaxLineasAsig;

    // The rows the lines with an undetermined teacher need, one per subject,
    // level and course; some name teachers.
    for (int i = 0; i < MaxLineasAsig; i += 50) {
        const TLineaAsig& l = Escuela().LineasAsig[i];
        const TEntidad& g = Escuela().Grupos[l.IdGrupo];
        bool hay = false;
        for (int k = 0; k < Escuela().NumAsigProf && !hay; ++k)
            hay = Escuela().AsigProf[k].IdNomAsig == l.IdNomAsig &&
                  std::strcmp(Escuela().AsigProf[k].NIVEL, g.NIVEL()) == 0 &&
                  std::strcmp(Escuela().AsigProf[k].CURSO, g.CURSO()) == 0;
        // Once the table is full, further lines go without a row instead of writing past its end.
        if (hay || Escuela().NumAsigProf >= MaxAsigProf) continue;
        TAsigProf& a = Escuela().AsigProf[Escuela().NumAsigProf];
        a.ID = Escuela().NumAsigProf;
        a.IdNomAsig = l.IdNomAsig;
        Pon(a.ASIG, l.ASIG);
        Pon(a.NIVEL, g.NIVEL());
        Pon(a.CURSO, g.CURSO());
        // One to three candidates, by row number: row 4 gets two, teachers 20 and 21, with NGR 1
        // and 2.
        for (int j = 0; j < 1 + Escuela().NumAsigProf % 3; ++j) {
            const int p = (Escuela().NumAsigProf * 5 + j) % MaxProfes;
            Pon(a.PR[j], Escuela().Profes[p].ABREV);
            a.IdProfes[j] = p;
            a.NGR[j] = static_cast<uint8_t>(1 + j);
        }
        // Raised only now, because until here the count serves as the index of the row being
        // filled.
        ++Escuela().NumAsigProf;
    }
    Escuela().HayDatos = 1;
    Escuela().RecalcularClaves = 1;
}

} // namespace tvtest
