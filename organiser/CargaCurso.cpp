// One course in and out of the fixed memory: loading it from the data
// folder's tables, gathering students into types, and writing a run's result
// back as the course's rows of `tipos` and `tipgrup`.
#include "organiser/Avisos.h"
#include "organiser/Motor.h"
#include "organiser/Sustitucion.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cstring>

namespace organizador {

namespace {

// GuardaResultados shows this text when NumeraConexiones fails, before any table is touched. It is
// in Windows-1252, where \xE1 is a single accented letter.
const std::string kMensajeDemasiadasConexiones =
    "El curso necesita m\xE1s de 62 conexiones y no se pueden escribir con una letra cada una. "
    "No se guardan los resultados: los tipos del curso quedan como estaban.";

// The numbered columns count from 1 and the arrays from 0, so callers pass the index plus one:
// N("ASIG", 2 + 1) gives "ASIG3" for slot 2.
std::string N(const char* raiz, int i)
{
    return raiz + std::to_string(i);
}

// The course's rows of a table, in the order of its TNC tag.
void FiltraCurso(plat::Tabla& t, const std::string& tnc)
{
    // Index and filter are set before Abre, so a caller's loop or NumRegistros right after this
    // call concerns this course alone.
    t.FijaIndice("TNC");
    t.FijaFiltro(plat::Filtro("TNC", tnc));
    t.FijaFiltrada(true);
    t.Abre();
}

// Negative counts add nothing, in step with CargaCurso, which skips rows with NALUM of zero or
// less. Rows with 3, 0, -2 and 4 give 7, the number of student records those rows later become.
int SumaNalum(const std::string& bd, const char* tabla, const std::string& tnc)
{
    plat::Tabla t(bd, tabla);
    FiltraCurso(t, tnc);
    int n = 0;
    for (t.Primero(); !t.Eof(); t.Siguiente())
        n += std::max(0, t("NALUM").ComoEntero());
    return n;
}

// Relies on NumRegistros counting under the filter; the result sizes the arrays for the course.
int FilasCurso(const std::string& bd, const char* tabla, const std::string& tnc)
{
    plat::Tabla t(bd, tabla);
    FiltraCurso(t, tnc);
    return t.NumRegistros();
}

// Zero stands for no option; GuardaResultados turns it back into empty text.
char PrimeraLetra(const std::string& s)
{
    return s.empty() ? char(0) : s[0];
}

} // namespace

// Works in two passes: the tables are counted first to reserve the memory, then read into it. The
// course row must be read before the subjects and students, which take its code and group count. A
// course with no row, or with no students, still returns true; false comes from a failed
// reservation.
bool MotorOrganizador::CargaCurso(const std::string& tnc, std::string_view baseDatos)
{
    const std::string bd(baseDatos);
    int nombres = 0;
    {
        plat::Tabla t(bd, "NomAsg");
        t.Abre();
        // The subject names are shared by all courses, so this table is counted and read without
        // the course filter.
        nombres = t.NumRegistros();
    }
    const int alumnos = SumaNalum(bd, "tipgrup2", tnc) + SumaNalum(bd, "tipos2", tnc);
    // Sized from the data; a failure leaves nothing loaded, so no run starts.
    if (!ReservaMemoFija(nombres, FilasCurso(bd, "cursos", tnc), FilasCurso(bd, "asigcur", tnc), alumnos))
        return false;

    {
        plat::Tabla t(bd, "NomAsg");
        t.FijaIndice("ABREV");
        t.Abre();
        // The loop stops at the reserved size as well as at the end of the table, so a row beyond
        // those counted is never written past the array. The loops below keep the same bound.
        for (t.Primero(); !t.Eof() && NumNomAsgOrg < int(NomAsgOrg.size()); t.Siguiente()) {
            TNombreAsigOrg& n = NomAsgOrg[NumNomAsgOrg++];
            CopiaCampo(n.ABREV, 4, t("ABREV").ComoTexto());
            CopiaCampo(n.NOMBRE, 30, t("NOMBRE").ComoTexto());
        }
    }

    // One buffer supplies the course code for subjects, types and students. MismoTipo compares all
    // four bytes, so the copies must be identical; with no course row they are all zero.
    char codigo[4] = {};
    int grupos = 0; // with no course row there are no groups to default to
    {
        plat::Tabla t(bd, "cursos");
        FiltraCurso(t, tnc);
        for (t.Primero(); !t.Eof() && NumCursosOrg < int(CursosOrg.size()); t.Siguiente()) {
            TCursoOrg& c = CursosOrg[NumCursosOrg++];
            CopiaCampo(c.ABREV, 3, t("ABREV").ComoTexto());
            c.NGRUP = t("NGRUP").ComoEntero();
            c.MAXALUM = t("MAXALUM").ComoEntero();
            for (int i = 0; i < kMaxGruposCurso; ++i)
                c.NMAXAL[i] = t(N("NMAXAL", i + 1)).ComoEntero();
            // If the course had several rows, the last one read would set both the code and the
            // group count.
            std::memcpy(codigo, c.ABREV, 4);
            grupos = c.NGRUP;
        }
    }

    {
        plat::Tabla t(bd, "asigcur");
        FiltraCurso(t, tnc);
        for (t.Primero(); !t.Eof() && NumAsigCurOrg < int(AsigCurOrg.size()); t.Siguiente()) {
            TAsigCursoOrg& a = AsigCurOrg[NumAsigCurOrg++];
            const std::string asig = t("ASIG").ComoTexto();
            CopiaCampo(a.ASIG, 4, asig);
            std::memcpy(a.CURSO, codigo, 4);
            a.NDIV = t("NDIV").ComoEntero();
            a.MAXALUM = t("MAXALUM").ComoEntero();
            a.NPROF = t("NPROF").ComoEntero();
            a.BLOPT = t("BLOPT").ComoEntero();
            a.NASALUM = t("NASALUM").ComoEntero();
            for (int i = 0; i < kMaxGruposCurso; ++i)
                a.NMAXAL[i] = t(N("NMAXAL", i + 1)).ComoEntero();
            // A subject every student takes needs no columns filled in.
            if (std::find(ListaAsigOptativas.begin(), ListaAsigOptativas.end(), asig) ==
                ListaAsigOptativas.end()) {
                // Missing figures default to one division and one teacher per group: in a course
                // of 4 groups an empty NDIV and NPROF both become 4. An optional subject keeps
                // what its row says, even zero.
                if (a.NDIV < 1) a.NDIV = grupos;
                if (a.MAXALUM < 1) a.MAXALUM = kSinLimitePropio;
                if (a.NPROF < 1) a.NPROF = grupos;
            }
        }
    }
    // Types are copies of the student records' course code.
    for (TTipoOrg& r : TiposOrg)
        std::memcpy(r.CURSO, codigo, 4);

    // Each row stands for NALUM identical students: one record each.
    auto leeFilas = [&](const char* tabla, const auto& completa) {
        plat::Tabla t(bd, tabla);
        FiltraCurso(t, tnc);
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            const int n = t("NALUM").ComoEntero();
            if (n <= 0) continue;
            TTipoOrg r{};
            // For tipos2 rows the group, divisions and connections stay as IniciaRegistro leaves
            // them, since their completion step sets only SELEC.
            IniciaRegistro(r);
            r.NALUM = 1;
            std::memcpy(r.CURSO, codigo, 4);
            r.OPCION = PrimeraLetra(t("OPCION").ComoTexto());
            r.REPITE = t("REPITE").ComoLogico() ? 1 : 0;
            for (int j = 0; j < kAsigsTipo; ++j)
                CopiaCampo(r.Asigs[j].ASIG, 4, t(N("ASIG", j + 1)).ComoTexto());
            // The table's own columns are filled in before the copies are made, so a row with
            // NALUM 3 yields three equal records, each with NALUM 1.
            completa(t, r);
            for (int k = 0; k < n && NumAlumnosOrg < int(AlumnosOrg.size()); ++k)
                AlumnosOrg[NumAlumnosOrg++] = r;
        }
    };
    leeFilas("tipgrup2", [&](plat::Tabla& t, TTipoOrg& r) {
        // Labels become positions in the alphabets here; GuardaResultados uses the same alphabets
        // to turn positions back into labels.
        r.GRUPO = LeeEtiqueta(Alfabetos.Grupos, t("GRUPO").ComoTexto());
        for (int j = 0; j < kAsigsTipo; ++j) {
            r.Asigs[j].DIV = LeeEtiqueta(Alfabetos.Divisiones, t(N("DIV", j + 1)).ComoTexto());
            r.Asigs[j].CON = LeeEtiqueta(Alfabetos.Conexiones, t(N("CON", j + 1)).ComoTexto());
        }
    });
    // The rows the types view had selected come marked.
    leeFilas("tipos2", [&](plat::Tabla& t, TTipoOrg& r) { r.SELEC = t("SELEC").ComoLogico() ? 1 : 0; });
    // Numbering waits until both tables are in, so Numero matches the index in AlumnosOrg across
    // placed and unplaced students.
    for (int i = 0; i < NumAlumnosOrg; ++i)
        AlumnosOrg[i].Numero = i;
    return true;
}

// Subjects are compared without regard to their slot, and those for which PosicionCuenta is
// negative are ignored on both sides. Course, group, option and repeat flag must match exactly.
bool MotorOrganizador::MismoTipo(const TTipoOrg& alumno, const TTipoOrg& tipo) const
{
    if (std::memcmp(alumno.CURSO, tipo.CURSO, 4) != 0 || alumno.GRUPO != tipo.GRUPO ||
        alumno.OPCION != tipo.OPCION || alumno.REPITE != tipo.REPITE)
        return false;
    int na = 0, nt = 0;
    for (const TAsigTipoOrg& s : tipo.Asigs)
        nt += PosicionCuenta(s.ASIG) >= 0 ? 1 : 0;
    for (const TAsigTipoOrg& s : alumno.Asigs) {
        const int p = PosicionCuenta(s.ASIG);
        if (p < 0) continue;
        ++na;
        const bool hallada =
            std::any_of(std::begin(tipo.Asigs), std::end(tipo.Asigs), [&](const TAsigTipoOrg& u) {
                return PosicionCuenta(u.ASIG) == p && u.DIV == s.DIV && u.CON == s.CON;
            });
        if (!hallada) return false;
    }
    // Finding each of the student's subjects in the type is not enough: a student with two counted
    // subjects against a type with those two and a third gives 2 against 3, so they differ.
    return na == nt;
}

// Rebuilds the types from AlumnosOrg, discarding the previous ones. Each student joins the first
// type MismoTipo accepts or opens a new one, so types stand in order of first appearance.
void MotorOrganizador::AgrupaTipos()
{
    for (int i = 0; i < int(TiposOrg.size()); ++i)
        IniciaTipoOrg(i);
    NumTiposOrg = 0;
    CuentaAlumnos();
    if (NumAlumnosOrg == 0) return;
    // This ends as the highest used slot plus one, not a count of subjects: a student with slots 0
    // and 4 filled gives 5.
    NumAsigsOrg = 0;
    for (int i = 0; i < NumAlumnosOrg; ++i)
        for (int j = 0; j < kAsigsTipo; ++j)
            if (AlumnosOrg[i].Asigs[j].ASIG[0] != 0) NumAsigsOrg = std::max(NumAsigsOrg, j + 1);

    for (int i = 0; i < NumAlumnosOrg; ++i) {
        const TTipoOrg& a = AlumnosOrg[i];
        if (a.NALUM == 0) continue;
        int t = 0;
        while (t < NumTiposOrg && !MismoTipo(a, TiposOrg[t]))
            ++t;
        if (t < NumTiposOrg) {
            TiposOrg[t].NALUM += a.NALUM;
            continue;
        }
        // The array grows before the reference is taken, because emplace_back may move the
        // elements.
        if (NumTiposOrg == int(TiposOrg.size())) TiposOrg.emplace_back();
        TTipoOrg& nuevo = TiposOrg[NumTiposOrg++];
        nuevo = a;
        // Only the counted subjects are kept, packed to the front: slots holding counted,
        // uncounted, counted become two filled slots. The uncounted ones remain in the student
        // records, where CompactaColocados finds them.
        int k = 0;
        for (TAsigTipoOrg& s : nuevo.Asigs)
            s = {{}, kNinguna, kNinguna};
        for (const TAsigTipoOrg& s : a.Asigs)
            if (PosicionCuenta(s.ASIG) >= 0) nuevo.Asigs[k++] = s;
    }
    for (int t = 0; t < NumTiposOrg; ++t)
        TiposOrg[t].Numero = t + 1;
}

// Rebuilds TiposOrg from the run's keys, so it must run before LiberaClaves. It also changes the
// keys, filling free slots and adding up counts.
void MotorOrganizador::CompactaColocados()
{
    for (int i = 0; i < int(TiposOrg.size()); ++i)
        IniciaTipoOrg(i);

    // The subjects that do not count for types go back to each student.
    for (int i = 0; i < NumClavesAlumno; ++i) {
        TClaveAlumno& a = ClavesAlumno[i];
        // Origen is an index into AlumnosOrg; a key without a valid one has no record to take
        // subjects from.
        if (a.Origen < 0 || a.Origen >= NumAlumnosOrg) continue;
        const TTipoOrg& r = AlumnosOrg[a.Origen];
        for (const TAsigTipoOrg& s : r.Asigs) {
            if (s.ASIG[0] == 0 || PosicionCuenta(s.ASIG) >= 0) continue;
            for (TAsigClave& e : a.Asigs)
                if (e.Asig == -1) {
                    // The first free slot takes the subject, and the break keeps it from filling
                    // the others too.
                    e.Asig = BuscaAsigCurso(r.CURSO, s.ASIG);
                    e.Div = s.DIV;
                    e.Con = s.CON;
                    break;
                }
        }
    }

    // Identical students become one type. A student the run could not match
    // to a type is still written: only merged students drop out.
    std::vector<bool> unido(size_t(NumClavesAlumno), false);
    // Unlike MismoTipo, this compares slot by slot and includes the uncounted subjects, so it must
    // follow the step that puts them back.
    auto iguales = [](const TClaveAlumno& x, const TClaveAlumno& y) {
        if (x.Grupo != y.Grupo || x.Opcion != y.Opcion || x.Repite != y.Repite) return false;
        for (int j = 0; j < kAsigsTipo; ++j)
            if (x.Asigs[j].Asig != y.Asigs[j].Asig || x.Asigs[j].Div != y.Asigs[j].Div ||
                x.Asigs[j].Con != y.Asigs[j].Con)
                return false;
        return true;
    };
    for (int j = 0; j < NumClavesAlumno; ++j) {
        if (unido[j]) continue;
        for (int l = j + 1; l < NumClavesAlumno; ++l)
            if (!unido[l] && iguales(ClavesAlumno[j], ClavesAlumno[l])) {
                // The first of a set of equals gathers the counts: three keys of 1 leave it with 3
                // and the other two marked as merged.
                ClavesAlumno[j].Cuenta += ClavesAlumno[l].Cuenta;
                ClavesAlumno[l].Tipo = -1;
                unido[l] = true;
            }
    }

    int t = 0;
    for (int j = 0; j < NumClavesAlumno; ++j) {
        if (unido[j]) continue;
        const TClaveAlumno& a = ClavesAlumno[j];
        if (t == int(TiposOrg.size())) {
            TiposOrg.emplace_back();
            // The initialising loop at the top reached only the entries that existed then, so an
            // added one needs its own.
            IniciaTipoOrg(t);
        }
        TTipoOrg& r = TiposOrg[t];
        r.Origen = a.Origen;
        r.Numero = t + 1;
        r.NALUM = a.Cuenta;
        if (a.Curso != kNinguna) std::memcpy(r.CURSO, CursosOrg[a.Curso].ABREV, 4);
        r.GRUPO = a.Grupo;
        r.OPCION = a.Opcion;
        r.REPITE = a.Repite;
        for (int k = 0; k < kAsigsTipo; ++k) {
            const TAsigClave& e = a.Asigs[k];
            if (e.Asig < 0) continue;
            std::memcpy(r.Asigs[k].ASIG, AsigCurOrg[e.Asig].ASIG, 4);
            // A division outside the subject's range is stored as none: with NDIV 3, 0 to 2 are
            // kept and 3 becomes kNinguna.
            r.Asigs[k].DIV = e.Div < AsigCurOrg[e.Asig].NDIV ? e.Div : kNinguna;
            r.Asigs[k].CON = e.Con;
        }
        ++t;
    }
}

// The types are compacted and their connections numbered before any table is replaced, so both
// false returns leave the tables as they were.
bool MotorOrganizador::GuardaResultados(const std::string& tnc, std::string_view baseDatos)
{
    // Without the run's records the course's types would be written empty.
    if (!ClavesListas()) return false;
    CompactaColocados();
    const bool escribibles = NumeraConexiones();
    // The keys are released whether or not the connections could be numbered; from here on only
    // TiposOrg is needed.
    LiberaClaves();
    if (!escribibles) {
        Aviso(kMensajeDemasiadasConexiones);
        return false;
    }

    const std::string bd(baseDatos);
    SustituyeTablas(bd, {"tipos", "tipgrup"}, [&](const std::string& raiz, const std::string& nueva) {
        plat::Tabla vieja(bd, raiz);
        vieja.Abre();
        plat::Tabla t(bd, nueva);
        // The new table takes its columns from the current one in the same order, which the copy
        // by field position below depends on.
        for (const plat::CampoDbf& c : plat::CamposDeTabla(bd, raiz))
            t.DefCampos().push_back(plat::DefinicionDe(c));
        t.CreaTabla();
        t.Abre();
        // The other courses' rows as they were, in their order.
        for (vieja.Primero(); !vieja.Eof(); vieja.Siguiente()) {
            if (vieja("TNC").ComoTexto() == tnc) continue;
            t.Anade();
            for (int i = 0; i < vieja.NumCampos(); ++i)
                t.Campos(i).Asigna(vieja.Campos(i));
            t.Publica();
        }
        // N carries on from the rows kept: after 40 rows of other courses, this course's first row
        // gets 40.
        int n = t.NumRegistros();
        const bool tipgrup = raiz == "tipgrup";
        for (int k = 0; k < NumTiposOrg; ++k) {
            const TTipoOrg& r = TiposOrg[k];
            const bool colocado = r.GRUPO != kNinguna;
            // A placed type of 25 students goes to `tipgrup` with 25 and to `tipos` with 0; an
            // unplaced type of 5 goes to `tipos` alone, with 5.
            if (r.NALUM <= 0 || (tipgrup && !colocado)) continue;
            t.Anade();
            t("N").FijaEntero(n++);
            // `tipos` keeps every type; the placed ones with no students left.
            t("NALUM").FijaEntero(colocado && !tipgrup ? 0 : r.NALUM);
            t("TNC").FijaTexto(tnc);
            t("OPCION").FijaTexto(r.OPCION ? std::string(1, r.OPCION) : std::string());
            t("REPITE").FijaLogico(r.REPITE != 0);
            if (tipgrup) {
                const std::string grupo = EscribeEtiqueta(Alfabetos.Grupos, r.GRUPO);
                t("GRUPO").FijaTexto(grupo);
                // TNCG joins the course's TNC and the group label with no separator.
                t("TNCG").FijaTexto(tnc + grupo);
            }
            for (int j = 0; j < kAsigsTipo; ++j) {
                t(N("ASIG", j + 1)).FijaTexto(TextoCampo(r.Asigs[j].ASIG, 4));
                // Divisions and connections are written to `tipgrup` only.
                if (!tipgrup) continue;
                t(N("DIV", j + 1)).FijaTexto(EscribeEtiqueta(Alfabetos.Divisiones, r.Asigs[j].DIV));
                t(N("CON", j + 1)).FijaTexto(EscribeEtiqueta(Alfabetos.Conexiones, r.Asigs[j].CON));
            }
            t.Publica();
        }
    });
    return true;
}

} // namespace organizador
