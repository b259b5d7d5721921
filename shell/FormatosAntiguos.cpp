/*
 * Reads data files and solution files of the older formats into the school model. The format
 * letter taken from the file's magic selects the record sizes, the offsets and the fields that
 * exist. Data are first decoded whole into a CargaAntigua and then placed, with abbreviations
 * resolved to ids against the model. A solution is likewise decoded and checked before the current
 * one is erased, and its sessions are matched by abbreviation, so its data set must be loaded
 * first. Formats before 'B' hold OEM texts, which are converted to Windows-1252 on the way.
 */
#include "shell/FormatosAntiguos.h"

#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Win1252.h"
#include "shell/ArchivoDatos.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

using namespace modelo;

namespace entorno {

namespace fs = std::filesystem;
using namespace datos_detalle;
using imagen::TomaI16;
using imagen::TomaI32;

namespace {

// A fixed-width text of the file into a model field of `ancho` bytes: at most
// `n` characters, always terminated.
void Texto(char* dst, int ancho, const uint8_t* p, int n)
{
    // Copies at most ancho - 1 bytes into the cleared field, which leaves the last one as
    // terminator: n = 5 into a field of 5 takes 4 characters. The source must hold that many
    // bytes; nothing is checked here.
    std::memset(dst, 0, static_cast<size_t>(ancho));
    std::memcpy(dst, p, static_cast<size_t>(std::min(n, ancho - 1)));
}

std::string Abrev(const uint8_t* p)
{
    // Reads 5 bytes of the record, keeps at most 4 characters and drops the trailing blanks, so a
    // blank field becomes the empty text that Busca answers with VACIO.
    char t[5];
    Texto(t, 5, p, 5);
    QuitaEspaciosDcha(t);
    return t;
}

int Busca(TEntidad* arr, int& cuenta, const char* abrev)
{
    if (!abrev[0]) return VACIO;
    // BuscaEntidad is told the size of the array through this pointer, so it has to be set to the
    // matching count before the search.
    Escuela().NumEntidadesBusqueda = &cuenta;
    return BuscaEntidad(arr, abrev, -1);
}

// Lines' connection numbers: anything but 1..999 means none.
int16_t Conexion(int16_t v)
{
    return v >= 1 && v < MaxConexiones ? v : static_cast<int16_t>(VACIO);
}

// A subject-teacher row as the file has it. Entry k of pr, ngr and usos belongs to the same
// teacher.
struct AsigProfLeida
{
    std::string asig, nivel, curso;
    std::array<std::string, 10> pr;
    uint8_t ngr[10], usos[10];
};

// The 15 integers of an older header, in file order. Each of the first two
// breaks carries a second one in its multiples of 21.
enum EnteroAntiguo {
    ADias,
    AHoras,
    ACortes1y5,
    ACortes2y6,
    AMaxHorasProfDia,
    AMinHorasProfDia,
    ANomAsig,
    AGrupos,
    AProfes,
    AAulas,
    ALineas,
    ACorte3,
    ACorte4,
    AMediasHoras,
    AAsigProf,
    // Not an integer of the file but the count of those above; it sizes the array Decodifica reads
    // into.
    EnterosAntiguos
};

// What the decoder fills before the model is touched: the common data plus what only the old
// formats need.
struct CargaAntigua : DatosLeidos
{
    // Compared by character code, where the digits come before the capitals, so '9' < 'A' puts the
    // formats in order.
    char letra = '2';
    std::vector<AsigProfLeida> filasAsigProf; // by abbreviation, looked up when put in place
};

// Bytes of a subject record. Decodifica picks the fields by this size, so both have to change
// together.
int TamNomAsig(char letra, const std::string& magia)
{
    if (letra <= '4') return 26;
    // From '5' to 'B' the letter alone does not settle the width; the eleventh character of the
    // magic does.
    if (letra <= 'B') return magia.size() > 10 && magia[10] == '0' ? 27 : 47;
    if (letra == 'C') return 56;
    return 68;
}

int TamEntidad(char letra)
{
    return letra <= '9' ? 37 : letra == 'A' ? 98 : letra == 'B' ? 100 : 144;
}

// LeeLineas indexes the record without further checks, so the sizes must cover its last field: for
// 'D', PREF starts at 65 and takes 41 bytes, which makes 106.
int TamLinea(char letra)
{
    if (letra <= '8') return 42;
    if (letra <= 'A') return 100;
    if (letra <= 'C') return 102;
    if (letra == 'D') return 106;
    return 136;
}

// Two limits share one integer, the minimum in the high byte: 517 is 2 * 256 + 5, so at least 2
// and at most 5 hours.
void Limites(TEntidad& e, int16_t v)
{
    e.MAXHDIA = v % 256;
    e.MINHDIA = v / 256;
}

// NIVEL, CURSO and GRUPO of a group from its abbreviation, when its name area
// gave none.
void DeriveGrupo(TEntidad& g)
{
    if (g.NIVEL()[0] || g.CURSO()[0] || g.GRUPO()[0]) return;
    // The length decides the split. "E2B" gives level "E", course "2", group "B"; "BA1C" gives
    // "BA", "1" and "C"; with "1A" the "1" serves as both level and course.
    const int n = static_cast<int>(strnlen(g.ABREV, sizeof g.ABREV));
    if (n < 1) return;
    std::memset(g.NIVEL(), 0, 6);
    std::memcpy(g.NIVEL(), g.ABREV, n == 4 ? 2 : 1);
    const int curso = n <= 2 ? 1 : n == 3 ? 2 : 3;
    std::memset(g.CURSO(), 0, 4);
    g.CURSO()[0] = g.ABREV[curso - 1];
    std::memset(g.GRUPO(), 0, 2);
    g.GRUPO()[0] = g.ABREV[n - 1];
}

// Reads one kind of entity: `tipo` 0 is groups, 1 teachers, 2 rooms. The file holds all the
// records first and then all the grids, hence the two loops over the same n. False means that the
// data ran out.
bool LeeEntidades(Lector& in, CargaAntigua& c, int tipo, int n)
{
    const char L = c.letra;
    const int tam = TamEntidad(L);
    std::vector<TEntidad>& v = c.entidades[tipo];
    v.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = in.Toma(static_cast<size_t>(tam));
        if (!p) return false;
        TEntidad& e = v[i];
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        e.Id = i;
        // Numbers in steps of ten in file order; formats from 'C' on store their own, which
        // replaces this one below.
        e.N = 10 * (i + 1);
        if (L <= '9') {
            Texto(e.Nombre, 41, p, 20);
            Texto(e.ABREV, 5, p + 21, 4);
            Limites(e, TomaI16(p, 26));
        } else if (L <= 'B') {
            Texto(e.Nombre, 41, p, 40);
            Texto(e.ABREV, 5, p + 41, 4);
            Limites(e, TomaI16(p, 46));
            Texto(e.PREF, 41, p + 49, 41);
        } else {
            e.N = TomaI16(p, 0);
            Texto(e.Nombre, 41, p + 2, 40);
            Texto(e.ABREV, 5, p + 43, 4);
            Limites(e, TomaI16(p, 48));
            // The room records keep only 4 characters of Texto2, and only the group records a long
            // PREF.
            Texto(e.Texto2, 41, p + 50, tipo == 2 ? 4 : 41);
            Texto(e.PREF, 41, p + 92, tipo == 0 ? 41 : 4);
        }
        // In format '2' the teachers take the limits of the header, whatever the record gave.
        if (tipo == 1 && L == '2') {
            e.MAXHDIA = c.cab.MaxHorasProfDia;
            e.MINHDIA = c.cab.MinHorasProfDia;
        }
    }
    // Availability grids, one per record.
    const int dias = c.cab.NumDias, horas = c.cab.NumHoras;
    // Before '9' the grid has one cell per hour, from '9' on one per half hour.
    const int celdas = L < '9' ? dias * horas : dias * horas * 2;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = in.Toma(static_cast<size_t>(celdas));
        if (!p) return false;
        TEntidad& e = v[i];
        // Cells beyond the week of this file stay '.'.
        std::memset(e.Cuadro, '.', sizeof e.Cuadro);
        if (L < '9') {
            for (int d = 0; d < dias; ++d)
                for (int h = 0; h < horas; ++h) {
                    // An hour fills two half-hour cells: with 6 hours a day, day 1 and hour 2
                    // (both from 0) read byte 8 and set cells 16 and 17.
                    const char x = static_cast<char>(p[d * horas + h]);
                    e.Cuadro[d * horas * 2 + 2 * h] = e.Cuadro[d * horas * 2 + 2 * h + 1] = x;
                }
        } else {
            std::memcpy(e.Cuadro, p, static_cast<size_t>(celdas));
        }
        if (tipo == 0) {
            if (L == '9') {
                char nombre[21];
                // Level, course and group live inside the name area, so the name is copied out
                // before the area is cleared and refilled.
                std::memcpy(nombre, e.Nombre, 21);
                nombre[20] = '\0';
                const size_t len = std::strlen(nombre);
                std::memset(e.Nombre, 0, sizeof e.Nombre);
                if (len > 6) Texto(e.NIVEL(), 6, reinterpret_cast<const uint8_t*>(nombre + 6), 5);
                if (len > 0) {
                    // The last character is the group and what precedes it the course, cut to 3:
                    // "12C" gives course "12" and group "C".
                    Texto(e.CURSO(), 4, reinterpret_cast<const uint8_t*>(nombre), static_cast<int>(len) - 1);
                    e.GRUPO()[0] = nombre[len - 1];
                }
            } else if (L < '9') {
                // The whole area is emptied so that DeriveGrupo finds no parts and takes them from
                // the abbreviation.
                std::memset(e.Nombre, 0, sizeof e.Nombre);
            }
            DeriveGrupo(e);
        }
    }
    return true;
}

bool LeeLineas(Lector& in, CargaAntigua& c, int n)
{
    const char L = c.letra;
    const int tam = TamLinea(L);
    c.lineas.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = in.Toma(static_cast<size_t>(tam));
        if (!p) return false;
        TLineaAsig& l = c.lineas[i];
        std::memset(static_cast<void*>(&l), 0, sizeof l);
        l.ID = i;
        // The ids stay empty here; Coloca fills in subject, group, teacher and room once the
        // entities are in the model.
        l.IdNomAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = VACIO;
        l.NCON = l.NCONFLEX = l.NIVELCON = static_cast<int16_t>(VACIO);
        Texto(l.ASIG, 5, p, 5);
        Texto(l.GRUP, 5, p + 5, 5);
        Texto(l.PROF, 5, p + 10, 5);
        Texto(l.AULA, 5, p + 15, 5);
        if (L <= '8') {
            // These formats store the hours as one byte; the model wants text, so 4 becomes "4".
            std::snprintf(l.NHORAS, sizeof l.NHORAS, "%u", static_cast<unsigned>(p[20]));
            Texto(l.SESI, 29, p + 21, 8);
            l.NALUM = TomaI16(p, 29);
            l.TIPO = static_cast<char>(p[31]);
            l.NCON = TomaI16(p, 32);
            Texto(l.SESICON, 29, p + 34, 8);
        } else if (L <= 'A') {
            Texto(l.NHORAS, 4, p + 20, 4);
            Texto(l.SESI, 29, p + 24, 15);
            l.NALUM = TomaI16(p, 39);
            l.TIPO = static_cast<char>(p[41]);
            l.NCON = TomaI16(p, 42);
            Texto(l.SESICON, 29, p + 44, 15);
            Texto(l.PREF, 41, p + 59, 41);
        } else if (L <= 'D') {
            const int b = L == 'B' ? 0 : 1; // 'C' and 'D' start with an unused byte
            Texto(l.NHORAS, 4, p + 20 + b, 4);
            Texto(l.SESI, 29, p + 24 + b, 15);
            l.NALUM = TomaI16(p, 40);
            l.TIPO = static_cast<char>(p[42]);
            l.NCON = TomaI16(p, 44);
            if (L == 'D') {
                l.TipoConexion = static_cast<char>(p[46]);
                l.NIVELCON = TomaI16(p, 48);
                Texto(l.SESICON, 29, p + 50, 15);
                Texto(l.PREF, 41, p + 65, 41);
            } else {
                Texto(l.SESICON, 29, p + 46, 15);
                Texto(l.PREF, 41, p + 61, 41);
            }
        } else {
            Texto(l.NHORAS, 4, p + 21, 4);
            Texto(l.SESI, 29, p + 25, 29);
            l.NALUM = TomaI16(p, 54);
            l.TIPO = static_cast<char>(p[56]);
            l.NCON = TomaI16(p, 58);
            l.NCONFLEX = TomaI16(p, 60);
            l.TipoConexion = static_cast<char>(p[62]);
            l.NIVELCON = TomaI16(p, 64);
            Texto(l.SESICON, 29, p + 66, 29);
            Texto(l.PREF, 41, p + 95, 41);
        }
        // Done after the branches, so that the numbers of all the formats pass the same range
        // check.
        l.NCON = Conexion(l.NCON);
        l.NCONFLEX = Conexion(l.NCONFLEX);
        // Format 'D' has one connection number and a type. With type 'F' the number belongs in the
        // flexible field, and is moved so that the line does not join the ordinary connection of
        // that number.
        if (L == 'D' && l.TipoConexion == 'F') {
            l.NCONFLEX = l.NCON;
            l.NCON = static_cast<int16_t>(VACIO);
        }
        if (L == '9')
            for (int k = 0; k < 10; ++k) {
                // Format '9' may have digits in every fourth place of PREF; they become letters,
                // '1' to 'A' and '3' to 'C'. Other characters stay.
                char& ch = l.PREF[4 * k];
                if (ch >= '1' && ch <= '9') ch = static_cast<char>('A' + (ch - '1'));
            }
    }
    return true;
}

// Decodes the file into `c` section by section, in file order, without touching the model. The
// error returned names the section where the data ran out or made no sense.
Error Decodifica(std::string_view datos, CargaAntigua& c)
{
    size_t pos = 0;
    int h[EnterosAntiguos];
    if (!LeeCabecera(datos, pos, c.magia, h, EnterosAntiguos)) {
        return {Fallo::Danado, "cabecera"};
    }
    if (!MagiaValida(c.magia)) return {Fallo::Incompatible, {}};
    c.letra = LetraFormato(c.magia);
    // A negative pair of breaks holds neither.
    if (h[ACortes1y5] < 0 || h[ACortes2y6] < 0) {
        return {Fallo::Danado, "cortes"};
    }
    CabeceraDatos& cab = c.cab;
    cab.NumDias = h[ADias];
    cab.NumHoras = h[AHoras];
    // A value of 45 holds two breaks: 45 % 21 = 3 for the first and 45 / 21 = 2 for the fifth.
    cab.Corte1 = h[ACortes1y5] % 21;
    cab.Corte5 = h[ACortes1y5] / 21;
    cab.Corte2 = h[ACortes2y6] % 21;
    cab.Corte6 = h[ACortes2y6] / 21;
    cab.Corte3 = h[ACorte3];
    cab.Corte4 = h[ACorte4];
    cab.MaxHorasProfDia = h[AMaxHorasProfDia];
    cab.MinHorasProfDia = h[AMinHorasProfDia];
    cab.NumNomAsig = h[ANomAsig];
    cab.NumGrupos = h[AGrupos];
    cab.NumProfes = h[AProfes];
    cab.NumAulas = h[AAulas];
    cab.NumLineasAsig = h[ALineas];
    cab.MediasHoras = h[AMediasHoras];
    cab.NumAsigProf = h[AAsigProf];
    // The counts have to pass this check before they size the vectors and the reads below.
    if (Error e = CompruebaCabecera(cab); e.fallo != Fallo::Ninguno) return e;

    Lector in(datos, pos);
    const char L = c.letra;
    const int tamNom = TamNomAsig(L, c.magia);
    c.nomAsig.resize(static_cast<size_t>(cab.NumNomAsig));
    for (int i = 0; i < cab.NumNomAsig; ++i) {
        const uint8_t* p = in.Toma(static_cast<size_t>(tamNom));
        if (!p) {
            return {Fallo::Danado, "asignaturas"};
        }
        TNombreAsig& n = c.nomAsig[i];
        std::memset(static_cast<void*>(&n), 0, sizeof n);
        n.Id = i;
        if (tamNom <= 27) {
            Texto(n.NOMBRE, 41, p, 21);
            Texto(n.ABREV, 5, p + 21, 5);
            // The 26-byte record has no weight, so the subject gets 1.
            n.POND = tamNom == 27 ? p[26] : 1;
        } else {
            Texto(n.NOMBRE, 41, p, 41);
            Texto(n.ABREV, 5, p + 41, 5);
            if (tamNom == 47) {
                n.POND = p[46];
            } else {
                Texto(n.ABREV8, 9, p + 46, 9);
                n.POND = p[55];
            }
        }
        if (L >= 'D') {
            n.COLORFONDO = TomaI32(p, 56);
            n.ESTILOFOND = TomaI32(p, 60);
            n.COLORFUENT = TomaI32(p, 64);
        } else {
            // Formats before 'D' store no colours; each subject gets one by its position in the
            // list.
            n.COLORFONDO = ColorConexion(i);
            n.ESTILOFOND = 4;
            n.COLORFUENT = 0;
        }
    }
    const char* nombres[3] = {"grupos", "profesores", "aulas"};
    for (int t = 0; t < 3; ++t)
        if (!LeeEntidades(in, c, t, t == 0 ? cab.NumGrupos : t == 1 ? cab.NumProfes : cab.NumAulas)) {
            return {Fallo::Danado, nombres[t]};
        }
    if (!LeeLineas(in, c, cab.NumLineasAsig)) {
        return {Fallo::Danado, "l\xEDneas de asignaturas"};
    }
    if (L >= 'A') {
        c.filasAsigProf.resize(static_cast<size_t>(cab.NumAsigProf));
        for (auto& a : c.filasAsigProf) {
            // 15 bytes of subject, level and course, ten abbreviations of 5, then ten bytes of ngr
            // and ten of usos: 85.
            const uint8_t* p = in.Toma(85);
            if (!p) {
                return {Fallo::Danado, "asignaturas y profesores"};
            }
            char t[6];
            Texto(t, 5, p, 5);
            a.asig = t;
            Texto(t, 6, p + 5, 6);
            a.nivel = t;
            Texto(t, 4, p + 11, 4);
            a.curso = t;
            for (int k = 0; k < 10; ++k) {
                a.pr[k] = Abrev(p + 15 + 5 * k);
                a.ngr[k] = p[65 + k];
                a.usos[k] = p[75 + k];
            }
        }
    }
    if (L >= '4') {
        const uint8_t* p = in.Toma(LongComentario);
        if (!p) {
            return {Fallo::Danado, "comentario de los datos"};
        }
        // Taken at its full fixed length, zero bytes included.
        c.comDatos.assign(reinterpret_cast<const char*>(p), LongComentario);
    }
    if (L >= 'D') {
        // Each a pointer word and the colours; no matrices yet.
        c.conexiones.resize(MaxConexiones);
        for (TConexion& cx : c.conexiones) {
            const uint8_t* p = in.Toma(16);
            if (!p) {
                return {Fallo::Danado, "conexiones"};
            }
            std::memset(static_cast<void*>(&cx), 0, sizeof cx);
            cx.COLORFONDO = TomaI32(p, 4);
            cx.ESTILOFOND = TomaI32(p, 8);
            cx.COLORFUENT = TomaI32(p, 12);
        }
    }
    // Half hours are on when the header says so or when a line needs them, even if the header does
    // not.
    c.medias = cab.MediasHoras != 0;
    for (const TLineaAsig& l : c.lineas)
        c.medias = c.medias || LineaConMedio(l);
    return {};
}

// Older formats name the records of lines and subject-teacher rows by their
// abbreviations, and the oldest ones hold OEM texts and no entity numbers.
void Coloca(CargaAntigua& c, const std::string& rutaDatos)
{
    // In these formats the solution has a file of its own, which LeerSolucionAntigua reads.
    c.conSolucion = false;
    PasosColocacion pasos;
    // The lookups search the model and not `c`, so they need its entities in place. That is why
    // they are handed over as a step for ColocaDatosLeidos instead of being run here.
    pasos.Resuelve = [&c] {
        for (TLineaAsig& l : c.lineas) {
            l.IdNomAsig = BuscaNomAsig(l.ASIG, -1);
            l.IdGrupo = Busca(Escuela().Grupos, Escuela().NumGrupos, l.GRUP);
            l.IdProf = Busca(Escuela().Profes, Escuela().NumProfes, l.PROF);
            l.IdAula = Busca(Escuela().Aulas, Escuela().NumAulas, l.AULA);
        }
        c.asigProf.resize(c.filasAsigProf.size());
        for (size_t i = 0; i < c.filasAsigProf.size(); ++i) {
            const AsigProfLeida& r = c.filasAsigProf[i];
            TAsigProf& a = c.asigProf[i];
            std::memset(static_cast<void*>(&a), 0, sizeof a);
            a.IdNomAsig = VACIO;
            for (int32_t& p : a.IdProfes)
                p = VACIO;
            a.ID = static_cast<int32_t>(i);
            std::strncpy(a.NIVEL, r.nivel.c_str(), sizeof a.NIVEL - 1);
            std::strncpy(a.CURSO, r.curso.c_str(), sizeof a.CURSO - 1);
            const int n = BuscaNomAsig(r.asig.c_str(), -1);
            // An unknown subject leaves the row in place with an empty ASIG and the id VACIO.
            if (n < MaxNomAsig) {
                std::memcpy(a.ASIG, Escuela().NomAsig[n].ABREV, sizeof a.ASIG);
                a.IdNomAsig = Escuela().NomAsig[n].Id;
            }
            for (int k = 0; k < 10; ++k) {
                if (r.pr[k].empty()) continue;
                const int p = Busca(Escuela().Profes, Escuela().NumProfes, r.pr[k].c_str());
                // A teacher that is not found leaves slot k empty; the others keep their
                // positions, so the slots may have gaps.
                if (p >= INDETERMINADO) continue;
                std::memcpy(a.PR[k], Escuela().Profes[p].ABREV, sizeof a.PR[k]);
                a.IdProfes[k] = Escuela().Profes[p].Id;
                a.NGR[k] = r.ngr[k];
                a.Usos[k] = r.usos[k];
            }
        }
    };
    // The subject-teacher count is the rows read (letters before 'A' count rows
    // they do not hold), which is what a save keeps.
    pasos.Remata = [&c] {
        // The texts must not be converted before Resuelve has run: it compares the file's
        // unconverted abbreviations with those in the model, and both sides have to hold the same
        // bytes.
        if (c.letra < 'B') ConvertirOemAnsi();
        if (c.letra < 'C')
            for (TEntidad* arr : {Escuela().Grupos, Escuela().Profes, Escuela().Aulas})
                for (int i = 0; i < MaxGrupos; ++i)
                    arr[i].N = 10 * (i + 1);
    };
    ColocaDatosLeidos(c, rutaDatos, pasos);
}

// Converts a fixed field in place. The text is read up to its terminator or the field's width, and
// the result is cut to ancho - 1 bytes with zeros behind it.
void Convierte(char* t, size_t ancho)
{
    const std::string s = plat::Oem850ACp1252(std::string_view(t, strnlen(t, ancho)));
    std::memset(t, 0, ancho);
    std::memcpy(t, s.data(), std::min(s.size(), ancho - 1));
}

// A group's name area holds the name and, from offsets 2, 8 and 12, its
// level, course and group, each up to its terminator. An old file may fill
// the area with one long name, so the parts overlap it: every byte is
// converted once, in place, and nothing is cut or cleared.
void ConvierteAreaGrupo(TEntidad& g)
{
    constexpr size_t ancho = sizeof g.Nombre;
    // The runs overlap, and converting a byte twice would turn an already correct letter into
    // another one. A name of 15 characters is converted whole by the first run, and the later ones
    // find it marked.
    bool hecho[ancho] = {};
    for (size_t desde : {size_t{0}, size_t{2}, size_t{8}, size_t{12}})
        for (size_t k = desde; k < ancho && g.Nombre[k]; ++k)
            if (!hecho[k]) {
                g.Nombre[k] = plat::Oem850ACp1252(std::string_view(&g.Nombre[k], 1))[0];
                hecho[k] = true;
            }
}

} // namespace

// The model changes only after the whole file has been decoded without error, so a damaged file
// leaves the open data set alone.
Error LeeFormatoAntiguo(std::string_view datos, const std::string& rutaDatos)
{
    auto c = std::make_unique<CargaAntigua>();
    Error e = Decodifica(datos, *c);
    if (e.fallo == Fallo::Ninguno) Coloca(*c, rutaDatos);
    return e;
}

// Converts the texts of the whole model in place, over the full arrays and not just the records in
// use. It must run once per load: a second pass would garble accented letters.
void ConvertirOemAnsi()
{
    for (int i = 0; i < MaxNomAsig; ++i) {
        Convierte(Escuela().NomAsig[i].ABREV, sizeof Escuela().NomAsig[i].ABREV);
        Convierte(Escuela().NomAsig[i].NOMBRE, sizeof Escuela().NomAsig[i].NOMBRE);
    }
    for (int i = 0; i < MaxGrupos; ++i) {
        TEntidad& g = Escuela().Grupos[i];
        Convierte(g.ABREV, sizeof g.ABREV);
        ConvierteAreaGrupo(g);
        Convierte(g.PREF, sizeof g.PREF);
    }
    for (TEntidad* arr : {Escuela().Profes, Escuela().Aulas})
        for (int i = 0; i < MaxProfes; ++i) {
            Convierte(arr[i].ABREV, sizeof arr[i].ABREV);
            Convierte(arr[i].Nombre, sizeof arr[i].Nombre);
            Convierte(arr[i].PREF, sizeof arr[i].PREF);
        }
    for (int i = 0; i < MaxLineasAsig; ++i) {
        TLineaAsig& l = Escuela().LineasAsig[i];
        for (char* t : {l.ASIG, l.GRUP, l.PROF, l.AULA})
            Convierte(t, 5);
        Convierte(l.PREF, sizeof l.PREF);
    }
    Convierte(Escuela().ComentarioDatos, LongComentario);
}

// ---------------------------------------------------------------- old solutions

std::string RutaTextosAntiguos(const std::string& rutaSolucion)
{
    // "HOR.R01" gives "HOR.T01" and "HOR.S01" gives "HOR.L01". The result is empty when there is
    // no extension, also when the only dot is in a folder name, as in "/a.b/hor".
    std::string r = rutaSolucion;
    const size_t punto = r.find_last_of('.');
    const size_t barra = r.find_last_of("/\\");
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra) || punto + 1 >= r.size())
        return {};
    // The extension's first letter: 'S' gives 'L', anything else 'T'.
    char& c = r[punto + 1];
    c = (c == 'S' || c == 's') ? 'L' : 'T';
    return r;
}

namespace {

// A session as decoded, with the texts ResuelveSesion needs to find its ids. An abbreviation the
// format does not store stays empty and resolves to VACIO.
struct SesionAntigua
{
    TSesion s;
    std::string abrev[9]; // ASIG GRUP PROF chosen-teacher AULA chosen-room reassigned group/teacher/room
    char tipoConexion = 0;
};

// Bytes of a session record. It must cover the highest offset that LeeSesionAntigua uses for the
// letter, as the reads there are not checked.
int TamSesion(char L)
{
    if (L <= '8') return 33;
    if (L == '9') return 34;
    if (L == 'A') return 39;
    if (L <= 'C') return 48;
    if (L == 'D') return 68;
    return 78;
}

// Where each field of a session record lies from format '9' on, for the
// letters up to `hasta`; -1: the format stores none.
struct CamposSesionAntigua
{
    char hasta;
    int siguiente, marcas, posicion, duracion, nalum, tipo, ncon, desplazamiento, pieza, numPiezas, idAnillo,
        tipoConexion, nivelcon, nconflex, disgregada, fila, columna;
};

// The first row whose `hasta` is not below the letter is taken, so the rows must stay in rising
// order: 'B' uses the row of 'C'. '@' is the character just before 'A', so that row serves '9',
// and CHAR_MAX makes sure some row matches.
constexpr CamposSesionAntigua kCamposSesion[] = {
    // hasta sig mar pos dur nal tip ncon des pie npz ani tcon niv flex dis fil col
    {'@', 25, 27, 28, 30, 31, 33, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {'A', 30, 32, 33, 35, 36, 38, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {'C', 30, 33, 34, 36, 37, 39, 40, -1, 42, -1, 44, -1, -1, -1, -1, -1, -1},
    {'D', 46, 49, 50, 52, 53, 56, 58, -1, 60, -1, 62, 65, 66, -1, -1, -1, -1},
    {CHAR_MAX, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, -1, 70, 72, 74, 75, 76},
};

// Decodes one record into `a`. The fields are first given their "none" values, and those the
// format lacks keep them.
void LeeSesionAntigua(const uint8_t* p, char L, SesionAntigua& a)
{
    TSesion& s = a.s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.Linea = s.IdNomAsig = s.IdGrupo = s.IdProf = s.IdProfElegido = s.IdProfGuardado = VACIO;
    s.IdAula = s.IdAulaElegida = s.IdAulaGuardada = s.IdGrupoR = s.IdProfR = s.IdAulaR = VACIO;
    s.NCON = s.NCONFLEX = s.NIVELCON = s.IdAnillo = static_cast<int16_t>(VACIO);
    s.Pieza = 0;
    // Formats without pieces treat a session as a single piece.
    s.NumPiezas = 1;
    // Row and column stay 0 where the letter stores none: the regeneration
    // pairs old flexible sessions with the new ones by them.
    // Abbreviation positions in the order ASIG GRUP PROF chosen-teacher AULA chosen-room R-group R-teacher
    // R-room.
    int q = 0;
    // Reads the next 5 bytes into the given slot, so the calls below must follow the order of the
    // file.
    auto ab = [&](int slot) {
        a.abrev[slot] = Abrev(p + q);
        q += 5;
    };
    if (L <= '9') {
        // Slot 3, the chosen teacher, is not stored up to '9' and stays empty. Five texts take 25
        // bytes, which is where the next field starts.
        ab(0), ab(1), ab(2), ab(4), ab(5);
    } else if (L <= 'C') {
        ab(0), ab(1), ab(2), ab(3), ab(4), ab(5);
    } else {
        for (int k = 0; k < 9; ++k)
            ab(k);
    }
    if (L <= '8') {
        s.Siguiente = TomaI16(p, 25);
        s.Marcas = p[27];
        // Whole hours become half-hour cells: 13 turns into 26. The byte 255 marks a session
        // without a place.
        s.Posicion = p[28] == 255 ? -1 : 2 * p[28];
        s.Duracion = static_cast<int8_t>(2 * p[29]);
        s.NALUM = TomaI16(p, 30);
        s.TIPO = static_cast<char>(p[32]);
    } else {
        const CamposSesionAntigua& c =
            *std::find_if(std::begin(kCamposSesion), std::end(kCamposSesion),
                          [L](const CamposSesionAntigua& x) { return L <= x.hasta; });
        // An offset of -1 leaves the field at the value set above.
        auto i16 = [p](auto& campo, int en) {
            if (en >= 0) campo = TomaI16(p, en);
        };
        auto byte = [p](auto& campo, int en) {
            if (en >= 0) campo = static_cast<std::remove_reference_t<decltype(campo)>>(p[en]);
        };
        i16(s.Siguiente, c.siguiente);
        byte(s.Marcas, c.marcas);
        i16(s.Posicion, c.posicion);
        byte(s.Duracion, c.duracion);
        i16(s.NALUM, c.nalum);
        byte(s.TIPO, c.tipo);
        i16(s.NCON, c.ncon);
        i16(s.Desplazamiento, c.desplazamiento);
        i16(s.Pieza, c.pieza);
        i16(s.NumPiezas, c.numPiezas);
        i16(s.IdAnillo, c.idAnillo);
        byte(a.tipoConexion, c.tipoConexion);
        i16(s.NIVELCON, c.nivelcon);
        i16(s.NCONFLEX, c.nconflex);
        byte(s.Disgregada, c.disgregada);
        byte(s.Fila, c.fila);
        byte(s.Columna, c.columna);
    }
    if (L >= 'B') s.NCON = Conexion(s.NCON);
    s.NCONFLEX = Conexion(s.NCONFLEX);
    // The model's abbreviations were converted when the data were loaded, so the ones here must be
    // too, or names with accents would not match. Slots 6 to 8 are empty in these formats.
    if (L < 'B')
        for (int k = 0; k < 6; ++k)
            a.abrev[k] = plat::Oem850ACp1252(a.abrev[k]);
}

// Resolves an old session's texts against the model.
void ResuelveSesion(SesionAntigua& a, char L)
{
    TSesion& s = a.s;
    const std::string* t = a.abrev;
    // From 'B' on the session has its connection number, which helps to tell apart lines with the
    // same subject, group and teacher.
    s.Linea = L >= 'B' ? BuscaLineaAsigConex(t[0].c_str(), t[1].c_str(), t[2].c_str(), s.NCON)
                       : BuscaLineaAsig(t[0].c_str(), t[1].c_str(), t[2].c_str());
    s.IdNomAsig = BuscaNomAsig(t[0].c_str(), -1);
    s.IdGrupo = Busca(Escuela().Grupos, Escuela().NumGrupos, t[1].c_str());
    s.IdProf = Busca(Escuela().Profes, Escuela().NumProfes, t[2].c_str());
    s.IdProfElegido = s.IdProfGuardado = Busca(Escuela().Profes, Escuela().NumProfes, t[3].c_str());
    s.IdAula = Busca(Escuela().Aulas, Escuela().NumAulas, t[4].c_str());
    s.IdAulaElegida = s.IdAulaGuardada = Busca(Escuela().Aulas, Escuela().NumAulas, t[5].c_str());
    s.IdGrupoR = Busca(Escuela().Grupos, Escuela().NumGrupos, t[6].c_str());
    s.IdProfR = Busca(Escuela().Profes, Escuela().NumProfes, t[7].c_str());
    s.IdAulaR = Busca(Escuela().Aulas, Escuela().NumAulas, t[8].c_str());
    // Older sessions carry no connection number; they take that of their line, when one was found.
    if (L < 'B' && s.Linea < MaxLineasAsig) s.NCON = Escuela().LineasAsig[s.Linea].NCON;
    // The same move LeeLineas makes for lines of type 'F'. It comes after the line search, which
    // uses the number as the file gives it.
    if (L == 'D' && a.tipoConexion == 'F') {
        s.NCONFLEX = s.NCON;
        s.NCON = static_cast<int16_t>(VACIO);
    }
}

// A free text as decoded: the position in half-hour cells, or -1, and five lines of up to 25
// characters.
struct TextoAntiguo
{
    int16_t posicion;
    std::string abrev[3]; // teacher, group, room
    char lineas[5][26];
};

} // namespace

// Returns 1 when the solution was read and 0 after a message. The early returns all come before
// BorraSolucion, so a file that is refused leaves the current solution as it was.
int LeerSolucionAntigua(const std::string& ruta)
{
    std::string d;
    if (ruta.empty() || !plat::ExisteArchivo(ruta) || !plat::LeeArchivo(ruta, d)) {
        MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        return 0;
    }
    // Everything is decoded and checked before the solution is replaced.
    std::string magia;
    size_t pos = 0;
    int ultima = 0;
    if (!LeeCabecera(d, pos, magia, &ultima, 1) || !MagiaValida(magia) || LetraFormato(magia) < '4') {
        MensajeError("SArchivNoComp", "Archivo incompatible.");
        return 0;
    }
    // `ultima` is the index of the last session and not a count: the file holds ultima + 1
    // records, so MaxSesiones itself is already too many.
    if (ultima >= MaxSesiones) {
        MensajeError("SArchivNoCabe", "Este archivo no cabe en la memoria.");
        return 0;
    }
    const char L = LetraFormato(magia);
    if (ultima < 0) {
        MensajeDanado("sesiones");
        return 0;
    }
    Lector in(d, pos);
    std::vector<SesionAntigua> ses(static_cast<size_t>(ultima + 1));
    for (auto& a : ses) {
        const uint8_t* p = in.Toma(static_cast<size_t>(TamSesion(L)));
        if (!p) {
            MensajeDanado("sesiones");
            return 0;
        }
        LeeSesionAntigua(p, L, a);
    }
    std::string comentario;
    if (const uint8_t* p = in.Toma(LongComentario)) {
        comentario.assign(reinterpret_cast<const char*>(p), LongComentario);
    } else {
        MensajeDanado("comentario de la soluci\xF3n");
        return 0;
    }
    {
        // SesionesValidas wants plain sessions in a row, so they are copied out of the decoded
        // records. The links between them are checked while the old solution still stands.
        std::vector<TSesion> enlaces(ses.size());
        for (size_t i = 0; i < ses.size(); ++i)
            enlaces[i] = ses[i].s;
        if (!SesionesValidas(enlaces.data(), ultima + 1)) {
            MensajeDanado("anillos de sesiones");
            return 0;
        }
    }

    // The free-text file beside it, when there is one.
    std::vector<TextoAntiguo> textos;
    const std::string rutaTextos = RutaTextosAntiguos(ruta);
    const fs::path pt(rutaTextos);
    const fs::path encontrado =
        rutaTextos.empty() ? fs::path() : plat::BuscaEnCarpeta(pt.parent_path(), pt.filename().string());
    // Having no free-text file is normal; one that exists but cannot be read stops the whole load.
    if (!rutaTextos.empty() && plat::ExisteArchivo(encontrado)) {
        std::string t;
        std::string mt;
        size_t pt2 = 0;
        int n = 0;
        if (!plat::LeeArchivo(encontrado, t) || !LeeCabecera(t, pt2, mt, &n, 1)) {
            MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
            return 0;
        }
        // A count out of range is brought within what the model can hold, instead of refusing the
        // file.
        n = std::clamp(n, 0, MaxTextosLibres);
        // Up to '8' the record is 1 byte of position, 15 of abbreviations and 5 lines of 26, which
        // makes 146. In 'A' the abbreviations start at 2, which makes 147.
        const int tam = L <= '8' ? 146 : L == 'A' ? 147 : 148;
        const int base = L <= '8' ? 1 : 2;
        Lector it(t, pt2);
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = it.Toma(static_cast<size_t>(tam));
            if (!p) break; // a short free-text file gives the texts it holds
            TextoAntiguo x{};
            if (p[0] == 255)
                x.posicion = -1;
            else if (L <= '8')
                x.posicion = static_cast<int16_t>(2 * p[0]); // hours, like the sessions of these letters
            else if (L == 'A')
                x.posicion = p[0];
            else
                x.posicion = TomaI16(p, 0);
            for (int k = 0; k < 3; ++k)
                x.abrev[k] = Abrev(p + base + 5 * k);
            for (int k = 0; k < 5; ++k) {
                Texto(x.lineas[k], 26, p + base + 15 + 26 * k, 26);
                if (L < 'B') Convierte(x.lineas[k], sizeof x.lineas[k]);
            }
            textos.push_back(x);
        }
    }

    plat::Ocupado ocupado;
    EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " +
                         plat::RutaMostrable(ruta));
    // From here on the model changes and there is no way back to the earlier solution.
    BorraSolucion(1);
    AsignaClaves(Escuela());
    Escuela().UltimaSesion = ultima;
    int ultimoP = -1;
    for (int k = 0; k <= ultima; ++k) {
        // The links between sessions are positions in the file, so session k goes to place k even
        // when its texts match nothing.
        ResuelveSesion(ses[k], L);
        PonSesionLeida(k, ses[k].s, ultimoP);
    }
    if (L < 'B') Convierte(comentario.data(), LongComentario);
    std::memcpy(Escuela().ComentarioSolucion, comentario.data(), LongComentario);
    const int semana = CeldasSemana(Escuela());
    for (size_t i = 0; i < textos.size(); ++i) {
        TTextoLibre& t = Escuela().TextosLibres[i];
        const TextoAntiguo& x = textos[i];
        // A text placed outside the current week is kept, but without a position.
        t.Posicion = x.posicion >= 0 && x.posicion < semana ? x.posicion : -1;
        // The abbreviations come in the order teacher, group, room.
        t.IdProf = Busca(Escuela().Profes, Escuela().NumProfes, x.abrev[0].c_str());
        t.IdGrupo = Busca(Escuela().Grupos, Escuela().NumGrupos, x.abrev[1].c_str());
        t.IdAula = Busca(Escuela().Aulas, Escuela().NumAulas, x.abrev[2].c_str());
        std::memcpy(t.Lineas, x.lineas, sizeof t.Lineas);
    }
    Escuela().NumTextosLibres = static_cast<int>(textos.size());
    ListaTextosCelda();
    Escuela().HaySolucion = 1;
    Escuela().SistemaReorganizado = 0;
    // The solution is the one in the file, so there is nothing to save yet.
    Escuela().SolucionModificada = 0;
    Escuela().RecalcularClaves = 1;
    ServDatos().Progreso(0);
    return 1;
}

// Judges the path only, without opening the file. For the data set "hor", "HOR.R01" is accepted,
// while "otro.R01" and "hor.S01" are refused, each with its own message.
bool SolucionAntiguaAceptable(const std::string& rutaSolucion, const std::string& nombreDatos)
{
    const fs::path p(rutaSolucion);
    if (!plat::IgualesSinCaso(p.stem().string(), nombreDatos)) {
        MensajeError("SIgualNombre",
                     "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'.");
        return false;
    }
    const std::string ext = p.extension().string();
    // The extension includes its dot, so its first letter is at index 1; the size check covers a
    // name with no extension.
    if (ext.size() < 2 || (ext[1] != 'R' && ext[1] != 'r')) {
        MensajeError("SPriLetraR", "La primera letra de la extensi\xF3n debe ser 'R'");
        return false;
    }
    return true;
}

} // namespace entorno
