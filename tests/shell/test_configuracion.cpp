/*
 * Checks the configuration files byte by byte and setting by setting: what is written at which
 * offset, what a read restores, and how short, foreign or out-of-range files are treated. The
 * fixture points an environment at a temporary folder and loads the defaults. A test then either
 * saves marked settings, or patches a configuration image at fixed offsets and writes it to disk,
 * before reading it back and comparing the settings. Those settings live in global state shared
 * with the other tests, so the state is reset before and after a test. There are two modes: the
 * global file, which falls back to defaults when it can't be used, and the file beside the data
 * file, which then leaves the settings alone.
 */
#include "common/CarpetaTemporal.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "shell/Configuracion.h"
#include "shell/Historia.h"
#include "shell/Respaldo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace entorno;
using namespace modelo;

namespace {

// Bytes go through unsigned char so that one above 0x7F isn't sign-extended over the others, and
// are joined low byte first: E0 93 04 00 gives 300000, FF FF FF FF gives -1.
int32_t I32(const std::string& d, int off)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(d[off + i])) << (8 * i);
    return static_cast<int32_t>(u);
}
// The result is 0..65535 and never negative, so FF FF reads as 65535, not -1.
int U16(const std::string& d, int off)
{
    return static_cast<unsigned char>(d[off]) | (static_cast<unsigned char>(d[off + 1]) << 8);
}
// Keeps only the low 16 bits and overwrites two bytes in place, so the string must already reach
// past `off + 1`. 300 is stored as 2C 01.
void PonU16(std::string& d, int off, int v)
{
    d[off] = static_cast<char>(v & 0xFF);
    d[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Works on the bit pattern rather than the value, so a NaN or an infinity reaches the file
// unchanged.
void PonF64(std::string& d, int off, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        d[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
// Stops at the first zero byte or after `n` bytes, so a field filled to its full width still gives
// at most `n` characters. The field must lie inside `d`.
std::string Texto(const std::string& d, int off, int n)
{
    return std::string(d.c_str() + off, strnlen(d.c_str() + off, n));
}

class Configuracion : public ::testing::Test
{
  protected:
    // The order matters: the state is reset first, then the environment is filled, and only then
    // are the defaults loaded, because the panel sizes are worked out from the window and screen
    // sizes.
    void SetUp() override
    {
        ReiniciaEstado();
        e.DirPrograma = dir.Ruta();
        e.RutaArchivoDatos = (dir / "Centro.DAT").string();
        // With these sizes the default panels are 1280 - 700 = 580 wide and 1024 / 2 = 512 high. A
        // stored height that is rejected becomes 1000 / 2 = 500 instead, so window and screen
        // heights differ on purpose.
        e.AnchoVentana = 1280;
        e.AltoVentana = 1000;
        e.AltoPantalla = 1024;
        // The reader gets a copy, so whatever it changes in its environment leaves `e` as set
        // above.
        TEntornoConfiguracion limpio = e;
        // The folder is still empty, so this read finds no file and returns 0; that result is
        // expected and not checked.
        LeerConfiguracion(ModoGlobal, limpio); // every setting at its default
    }
    // Puts back the 5 x 6 week by hand after the reset, since tests here leave other weeks, such
    // as 6 x 9, in the global state.
    void TearDown() override
    {
        ReiniciaEstado();
        TextosPresentacionPorDefecto();
        Escuela().NumDias = 5;
        Escuela().NumHoras = 6;
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed read
    // therefore doesn't stop the test, and callers should check the size before indexing.
    std::string Lee(const std::filesystem::path& p)
    {
        std::string d;
        EXPECT_TRUE(plat::LeeArchivo(p, d));
        return d;
    }
    // A failing ASSERT here returns only from this helper; the calling test is marked as failed
    // but goes on.
    void Escribe(const std::filesystem::path& p, const std::string& d)
    {
        ASSERT_TRUE(plat::EscribeArchivoAtomico(p, d, plat::Enlace::Reemplaza));
    }

    // Distinctive values in every setting.
    void Marca()
    {
        // Heights and widths grow with the index, so a layout stored or read at another one's
        // place shows: layout 5 must have height 35 and width 105.
        for (int i = 0; i < NumFormatosCelda; ++i) {
            TFormatoCelda& f = PresentacionActual().FormatosCelda[i];
            f.NumLineas = 3;
            f.AltoLinea = 30 + i;
            f.AnchoCelda = 100 + i;
            CopiaCampo(f.Items[3], "Au");
            // -1 and 300000 need a signed field wider than 16 bits, so a narrower or unsigned one
            // would not survive the trip.
            f.RectItems[9] = TRectItem{-1, 2, 300000, 4};
            f.HoraDesde = 2;
            f.HoraHasta = 5;
            f.Borrador = 1;
            f.EnTodasCeldas = 1;
            f.MediaActual = 1;
            f.EntidadActual = 7;
            f.DiaActual = 3;
            f.HuecoActual = 4;
            // A read keeps this session only while UltimaSesion is at least 1234; otherwise it
            // comes back as -11.
            f.SesionActual = 1234;
            FijaFuente(f.FuenteTextos, 0x0000FF, "Courier New", 11);
            FijaFuente(f.FuentesItems[9], 0x123456, "DejaVu Sans", 14 + i);
        }
        CopiaCampo(NombreRespaldo, "COPIA");
        IntervaloRespaldo = 2.5;
        Escuela().NumDias = 6;
        Escuela().NumHoras = 9;
        Escuela().Corte1 = 3;
        Escuela().Corte2 = 6;
        Escuela().MaxHorasProfDia = 7;
        Escuela().MinHorasProfDia = 1;
        CopiaCampo(PresentacionActual().TextosImpresion[TextoProfesor], "DOCENTE");
        CopiaCampo(IdiomaActual().NombreIdioma, "Catala");
        CopiaCampo(PresentacionActual().NombrePlantilla, "ESO");
        CopiaCampo(IdiomaActual().NombresDias[2], "MI\xC9RCOLES");
        CopiaCampo(PresentacionActual().TextosHoras[3].Texto, "Recreo");
        FijaInicioTextoHora(PresentacionActual().TextosHoras[3], "10:45");
        FijaMinutosTextoHora(PresentacionActual().TextosHoras[3], "15");
        FijaFuente(PresentacionActual().FuenteInterfaz, 0x00FF00, "Liberation Sans", 10);
        // Zero is the telling value here, because the default is 1.
        Escuela().ReorganizacionAutomatica = 0;
        Escuela().SincronizarDatos = 0;
        AnchoPanelInfo = 400;
        AltoPanelSol = 300;
        PresentacionActual().PosSplitPlantilla1 = 111;
        PresentacionActual().PosSplitPlantilla2 = 222;
        // Five different weights in adjacent fields, so two of them swapped would be noticed. 99
        // also differs from the default 50.
        Escuela().PesoHuecos = 1;
        Escuela().PesoProhib = 2;
        Escuela().PesoPrefer = 3;
        Escuela().PesoPonder = 4;
        Escuela().PesoAlter = 99;
        // Slots 0 to 2 stay empty, which shows that entries keep their slot instead of moving up.
        VaciaHistoria();
        CopiaCampo(Historia[3], "/datos/a.dat");
        CopiaCampo(Historia[4], "/datos/b.dat");
        e.UltimoDirDatos = "/datos";
    }

    tvtest::CarpetaTemporal dir;
    // Both file names derive from this: VELMORA.CFG in DirPrograma, and Centro.CFG from the name
    // and folder of Centro.DAT.
    TEntornoConfiguracion e;
};

// Pins the format to literal offsets instead of using the reader, so a matching mistake in writer
// and reader can't hide. Fields follow one another, which allows a cross-check: six layouts of
// 1624 bytes from 20 end at 9764, where the backup name starts.
TEST_F(Configuracion, LosArchivosTienenSusTamanosYLosCamposSusDesplazamientos)
{
    Marca();
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    ASSERT_EQ(SalvarConfiguracion(ModoArchivo, e), 1);
    const std::string g = Lee(dir / "VELMORA.CFG");
    const std::string a = Lee(dir / "Centro.CFG");
    // These sizes must hold before the fixed offsets below are read. The difference, 14018 - 12458
    // = 1560, is room for six history slots of 260 bytes.
    ASSERT_EQ(g.size(), 14018u);
    ASSERT_EQ(a.size(), 12458u);
    // Thirteen characters and seven zeros make 20 bytes. The explicit length is needed because a
    // string built from the literal alone would end at the first zero.
    EXPECT_EQ(g.substr(0, 20), std::string("TARVEL-VK.00E\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(g.substr(0, 12458), a); // one layout; the global file adds the history

    // Cell layout 0 at 20, its text font at 412, its item fonts from 524.
    EXPECT_EQ(I32(g, 20), 3);
    EXPECT_EQ(I32(g, 24), 30);
    EXPECT_EQ(I32(g, 28), 100);
    EXPECT_EQ(Texto(g, 20 + 12, 5), "As4");
    // Item texts take five bytes each from offset 12 of the layout, so item 3 is at 12 + 15.
    // Rectangles of four 32-bit values start at 64, which puts the tenth at 64 + 144 and its Right
    // 8 bytes further.
    EXPECT_EQ(Texto(g, 20 + 12 + 3 * 5, 5), "Au");
    EXPECT_EQ(I32(g, 20 + 64 + 9 * 16), -1);
    EXPECT_EQ(I32(g, 20 + 64 + 9 * 16 + 8), 300000);
    EXPECT_EQ(I32(g, 20 + 224), 2);
    EXPECT_EQ(I32(g, 20 + 228), 5);
    // Compared as raw bytes with an explicit length, because zeros lie in the middle.
    EXPECT_EQ(g.substr(20 + 232, 8), std::string("\1\1\1\0\0\0\0\1", 8));
    EXPECT_EQ(I32(g, 20 + 240), 1);
    EXPECT_EQ(I32(g, 20 + 328), 7);
    EXPECT_EQ(I32(g, 20 + 332), 3);
    EXPECT_EQ(I32(g, 20 + 336), 4);
    EXPECT_EQ(I32(g, 20 + 340), 1234);
    EXPECT_EQ(I32(g, 20 + 324), 0); // addresses are not stored
    EXPECT_EQ(I32(g, 20 + 344), 0);
    EXPECT_EQ(I32(g, 20 + 388), 0);
    EXPECT_EQ(I32(g, 412), 0x0000FF);
    EXPECT_EQ(Texto(g, 416, 100), "Courier New");
    EXPECT_EQ(I32(g, 516), 11);
    EXPECT_EQ(I32(g, 520), 0);
    EXPECT_EQ(Texto(g, 524 + 9 * 112 + 4, 100), "DejaVu Sans");
    // Layout 5 starts at 20 + 5 * 1624.
    EXPECT_EQ(I32(g, 20 + 5 * 1624 + 4), 35);
    // A layout is 392 bytes plus eleven fonts of 112: the text font and ten item fonts. Stepping
    // back one font from the end gives item font 9, and its size is 104 bytes in: 14 + 5 = 19.
    EXPECT_EQ(I32(g, 20 + 5 * 1624 + 392 + 11 * 112 - 112 + 104), 19);

    EXPECT_EQ(Texto(g, 9764, 256), "COPIA");
    double iv;
    // Copied out rather than read through a pointer, since offset 10020 isn't a multiple of 8.
    std::memcpy(&iv, g.data() + 10020, 8);
    EXPECT_EQ(iv, 2.5);
    // Days, hours, the first two cuts, four zeros, then the most and fewest teacher hours a day.
    // Ten 16-bit values from 10028 end at 10048, where the folder begins.
    const int semana[10] = {6, 9, 3, 6, 0, 0, 0, 0, 7, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(U16(g, 10028 + 2 * i), semana[i]) << i;
    EXPECT_EQ(Texto(g, 10048, 81), "/datos");
    EXPECT_EQ(Texto(g, 10129, 21), "HORARIO");
    EXPECT_EQ(Texto(g, 10129 + 21, 21), "DOCENTE");
    EXPECT_EQ(Texto(g, 10129 + 63, 21), "AULA");
    EXPECT_EQ(Texto(g, 10213, 41), "Catala");
    EXPECT_EQ(Texto(g, 10254, 41), "ESO");
    EXPECT_EQ(Texto(g, 10295, 21), "LUNES");
    EXPECT_EQ(Texto(g, 10295 + 2 * 21, 21), "MI\xC9RCOLES");
    // Hour row 1 ("1½", 01:30, 30) and row 3 as changed.
    const int h1 = 10442 + 47;
    EXPECT_EQ(Texto(g, h1, 4), "1\xBD");
    EXPECT_EQ(Texto(g, h1 + 4, 21), "1\xBD");
    // Start and minutes are stored as a length byte followed by up to ten characters, unlike the
    // zero-ended texts before them. A row is thus 4 + 21 + 11 + 11 = 47 bytes, and forty rows from
    // 10442 end at 12322, where the interface font starts.
    EXPECT_EQ(g[h1 + 25], 5);
    EXPECT_EQ(g.substr(h1 + 26, 5), "01:30");
    EXPECT_EQ(g[h1 + 36], 2);
    EXPECT_EQ(g.substr(h1 + 37, 2), "30");
    const int h3 = 10442 + 3 * 47;
    EXPECT_EQ(Texto(g, h3 + 4, 21), "Recreo");
    EXPECT_EQ(g.substr(h3 + 26, 5), "10:45");
    EXPECT_EQ(g.substr(h3 + 37, 2), "15");
    EXPECT_EQ(I32(g, 12322), 0x00FF00);
    EXPECT_EQ(Texto(g, 12326, 100), "Liberation Sans");
    EXPECT_EQ(I32(g, 12426), 10);
    EXPECT_EQ(U16(g, 12434), 0);
    // Panel width and height, one value left at zero, the two template splits and the five
    // weights, in file order.
    const int paneles[10] = {400, 300, 0, 111, 222, 1, 2, 3, 4, 99};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(U16(g, 12436 + 2 * i), paneles[i]) << i;
    EXPECT_EQ(U16(g, 12456), 0);
    EXPECT_EQ(Texto(g, 12458, 260), "");
    EXPECT_EQ(Texto(g, 12458 + 3 * 260, 260), "/datos/a.dat");
    EXPECT_EQ(Texto(g, 12458 + 4 * 260, 260), "/datos/b.dat");
}

TEST_F(Configuracion, LoEscritoSeReleeIgual)
{
    // The current session read back names a session in use.
    const int ultima = Escuela().UltimaSesion;
    Escuela().UltimaSesion = 1234;
    // A failing ASSERT returns from the test at once, so a destructor is what guarantees that the
    // old value goes back.
    struct Restaura
    {
        int u;
        ~Restaura() { Escuela().UltimaSesion = u; }
    } restaura{ultima};
    Marca();
    TFormatoCelda formatos[NumFormatosCelda];
    // The snapshot has to be taken before the read, which overwrites these same layouts.
    std::memcpy(static_cast<void*>(formatos), PresentacionActual().FormatosCelda, sizeof formatos);
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    const std::string antes = Lee(dir / "VELMORA.CFG");

    TEntornoConfiguracion otro = e;
    // The copy still holds "/datos" as its last folder but has no data file, so the check further
    // down can tell whether the read replaced that folder.
    otro.RutaArchivoDatos.clear();
    Escuela().NumDias = 5; // the reader starts from the defaults anyway
    ASSERT_EQ(LeerConfiguracion(ModoGlobal, otro), 1);
    for (int i = 0; i < NumFormatosCelda; ++i) {
        EXPECT_EQ(PresentacionActual().FormatosCelda[i].AltoLinea, formatos[i].AltoLinea);
        EXPECT_EQ(PresentacionActual().FormatosCelda[i].SesionActual, 1234);
        EXPECT_EQ(PresentacionActual().FormatosCelda[i].RectItems[9].Right, 300000);
        EXPECT_TRUE(PresentacionActual().FormatosCelda[i].FuenteTextos == formatos[i].FuenteTextos);
        EXPECT_TRUE(PresentacionActual().FormatosCelda[i].FuentesItems[9] == formatos[i].FuentesItems[9]);
    }
    EXPECT_EQ(PresentacionActual().FormatosCelda[FormatoProfe].Entidades, TTipoEntidades::Profes);
    EXPECT_STREQ(NombreRespaldo, "COPIA");
    EXPECT_EQ(IntervaloRespaldo, 2.5);
    EXPECT_EQ(Escuela().NumHoras, 9);
    EXPECT_EQ(Escuela().Corte2, 6);
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "Catala");
    EXPECT_STREQ(IdiomaActual().NombresDias[2], "MI\xC9RCOLES");
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[3]), "10:45");
    EXPECT_TRUE(PresentacionActual().FuenteInterfaz == (TFuente{0x00FF00, "Liberation Sans", 10}));
    EXPECT_EQ(Escuela().ReorganizacionAutomatica, 0);
    EXPECT_EQ(Escuela().SincronizarDatos, 0);
    EXPECT_EQ(AnchoPanelInfo, 400);
    EXPECT_EQ(AltoPanelSol, 300);
    // The remembered height has to follow the loaded one.
    EXPECT_EQ(AltoPanelSolRecordado, 300);
    EXPECT_EQ(Escuela().PesoAlter, 99);
    EXPECT_STREQ(Historia[4], "/datos/b.dat");
    // Not applied: UltimoDirDatos comes from the current data file.
    EXPECT_NE(otro.UltimoDirDatos, "/datos");

    // Saving what was read must give the same bytes, so nothing was lost or altered on the way. It
    // uses `e`, which the reader never received and which still names "/datos"; with `otro` the
    // stored folder could differ.
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    EXPECT_EQ(Lee(dir / "VELMORA.CFG"), antes);
}

TEST_F(Configuracion, LaCeldaActualReleidaNoSaleDeLasVistas)
{
    Marca();
    // 7 is out of range for this field, and the read must bring it down to 1.
    for (TFormatoCelda& f : PresentacionActual().FormatosCelda)
        f.MediaActual = 7;
    PresentacionActual().FormatosCelda[0].SesionActual = 5;
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    const int ultima = Escuela().UltimaSesion;
    struct Restaura
    {
        int u;
        ~Restaura() { Escuela().UltimaSesion = u; }
    } restaura{ultima};
    // The same file is read under three limits. Session 5 is kept when the last one is 10 and
    // becomes -11 when it is 4 or -1; the 1234 in the other layouts is beyond all three.
    struct Caso
    {
        int ultima, sesion;
    };
    // A session past the last one in use (another data set's) is no session.
    for (Caso c : {Caso{10, 5}, Caso{4, -11}, Caso{-1, -11}}) {
        Escuela().UltimaSesion = c.ultima;
        ASSERT_EQ(LeerConfiguracion(ModoGlobal, e), 1);
        EXPECT_EQ(PresentacionActual().FormatosCelda[0].SesionActual, c.sesion) << c.ultima;
        EXPECT_EQ(PresentacionActual().FormatosCelda[0].MediaActual, 1);
        EXPECT_EQ(PresentacionActual().FormatosCelda[1].SesionActual, -11) << "1234 is not in use";
    }
}

// Marked values are set first, so a default seen afterwards must have been written by the read and
// not just left from SetUp. The return value 0 means no file was used, although the settings did
// change.
TEST_F(Configuracion, SinArchivoGlobalSeTomanLosDefectos)
{
    Marca();
    ASSERT_EQ(LeerConfiguracion(ModoGlobal, e), 0);
    EXPECT_EQ(Escuela().NumDias, 5);
    EXPECT_EQ(Escuela().NumHoras, 6);
    EXPECT_EQ(Escuela().MaxHorasProfDia, 5);
    EXPECT_EQ(Escuela().MinHorasProfDia, 2);
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoProfesor], "PROFESOR");
    EXPECT_STREQ(IdiomaActual().NombresDias[2], "MIERCOLES");
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "Castellano");
    EXPECT_STREQ(NombreRespaldo, "RESPALDO");
    EXPECT_EQ(IntervaloRespaldo, 10.0);
    EXPECT_EQ(Historia[4][0], '\0');
    EXPECT_EQ(Escuela().ReorganizacionAutomatica, 1);
    EXPECT_EQ(AnchoPanelInfo, 1280 - 700);
    EXPECT_EQ(AltoPanelSol, 512);
    EXPECT_EQ(Escuela().PesoHuecos, 50);
    EXPECT_EQ(PresentacionActual().PosSplitPlantilla2, 540);
    EXPECT_STREQ(PresentacionActual().FuenteInterfaz.Nombre, "Arial");
    // There are two rows per hour, the odd ones being half hours: row 39 is 39 / 2 + 1 = 20 and a
    // half, starting at 20:30, just as row 1 is 1½ at 01:30.
    EXPECT_STREQ(PresentacionActual().TextosHoras[39].Numero, "20\xBD");
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[39]), "20:30");
    // Per-view layouts.
    const TFormatoCelda& g = PresentacionActual().FormatosCelda[FormatoGrupos];
    EXPECT_STREQ(g.Items[2], ".");
    EXPECT_EQ(g.RectItems[0].Right, 42);
    EXPECT_EQ(g.SesionActual, -11);
    // The default layout ends at the last hour of the default week.
    EXPECT_EQ(g.HoraHasta, 6);
    const TFormatoCelda& p = PresentacionActual().FormatosCelda[FormatoProfes];
    EXPECT_STREQ(p.Items[1], ".");
    EXPECT_STREQ(p.Items[2], "Gr");
    EXPECT_EQ(p.RectItems[2].Left, 48);
    const TFormatoCelda& a = PresentacionActual().FormatosCelda[FormatoAula];
    EXPECT_EQ(a.AnchoCelda, 136);
    EXPECT_EQ(a.RectItems[2].Right, 132);
    EXPECT_EQ(a.Entidades, TTipoEntidades::Aulas);
}

// Unlike the global mode, a missing file here returns 0 and touches nothing, so settings loaded
// earlier stay in force.
TEST_F(Configuracion, SinConfiguracionDelArchivoSeConservaLaActual)
{
    Marca();
    ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 0);
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoProfesor], "DOCENTE");
    EXPECT_EQ(Escuela().PesoAlter, 99);
    EXPECT_EQ(PresentacionActual().FormatosCelda[0].AltoLinea, 30);
}

TEST_F(Configuracion, LaConfiguracionDelArchivoReiniciaYLuegoCarga)
{
    Marca();
    ASSERT_EQ(SalvarConfiguracion(ModoArchivo, e), 1);
    // Changed after saving. The file on disk does contain "Catala", because it shares its layout
    // with the global file, so "Ingles" surviving shows that the reader passes over that field.
    CopiaCampo(IdiomaActual().NombreIdioma, "Ingles");
    VaciaHistoria();
    CopiaCampo(Historia[4], "/otro.dat");
    // 42 is neither the saved 99 nor the default 50, so the value after the read tells which of
    // the three happened: loaded, reset or untouched.
    Escuela().PesoAlter = 42;
    ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 1);
    EXPECT_EQ(Escuela().PesoAlter, 99);
    // Language and history belong to the global file only.
    EXPECT_STREQ(IdiomaActual().NombreIdioma, "Ingles");
    EXPECT_STREQ(Historia[4], "/otro.dat");
    // Found whatever the letter case of the name on disk.
    std::filesystem::rename(dir / "Centro.CFG", dir / "centro.cfg");
    Escuela().PesoAlter = 42;
    ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 1);
    EXPECT_EQ(Escuela().PesoAlter, 99);
}

TEST_F(Configuracion, LosArchivosCortosVaciosOAjenosSeIgnoranYNuncaSeBorran)
{
    std::string buena = ImagenConfiguracion(ModoArchivo, e);
    // A case should fail for one reason only. 11999 is one byte under the accepted minimum, the
    // wrong magic keeps the full length, and the foreign global file has exactly the right size,
    // so only its magic can rule it out.
    struct Caso
    {
        const char* que;
        std::string datos;
        int modo;
        const char* nombre;
    } casos[] = {
        {"11999 bytes", buena.substr(0, 11999), ModoArchivo, "Centro.CFG"},
        {"empty", "", ModoArchivo, "Centro.CFG"},
        {"no magic", "XARVEL-VK" + buena.substr(9), ModoArchivo, "Centro.CFG"},
        {"foreign, other case", "[otro programa]\r\nclave=1\r\n", ModoArchivo, "centro.cfg"},
        {"short global", buena.substr(0, 100), ModoGlobal, "VELMORA.CFG"},
        {"foreign global", std::string(14018, 'x'), ModoGlobal, "velmora.cfg"},
    };
    for (const auto& c : casos) {
        const auto ruta = dir / c.nombre;
        Escribe(ruta, c.datos);
        Escuela().PesoAlter = 42;
        EXPECT_EQ(LeerConfiguracion(c.modo, e), 0) << c.que;
        std::string queda;
        EXPECT_TRUE(plat::LeeArchivo(ruta, queda) && queda == c.datos)
            << c.que << ": the file must stay as it was";
        // Per-file: nothing changed; global: the defaults.
        EXPECT_EQ(Escuela().PesoAlter, c.modo == ModoArchivo ? 42 : 50) << c.que;
        // Writing the configuration replaces it, under the name it has.
        ASSERT_EQ(SalvarConfiguracion(c.modo, e), 1) << c.que;
        EXPECT_EQ(LeerConfiguracion(c.modo, e), 1) << c.que;
        // Measured through the name the case created: for "centro.cfg" this shows that the
        // existing file was rewritten, not a second one made as "Centro.CFG".
        EXPECT_EQ(static_cast<int>(std::filesystem::file_size(ruta)),
                  c.modo == ModoGlobal ? TamConfigGlobal : TamConfigArchivo);
        // Later cases use the same name in another letter case, and two such files side by side
        // would leave it unclear which one is read.
        std::filesystem::remove(ruta);
    }
}

TEST_F(Configuracion, SeAceptaUnArchivoDeExactamente12000Bytes)
{
    Marca();
    // The cut falls inside the hour rows: row 33 starts at 10442 + 33 * 47 = 11993 and keeps only
    // seven bytes. Row 3 is whole, while the interface font at 12322 and the weights are gone.
    std::string d = ImagenConfiguracion(ModoArchivo, e).substr(0, 12000);
    TextosPresentacionPorDefecto();
    Escribe(dir / "Centro.CFG", d);
    ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 1);
    EXPECT_TRUE(plat::ExisteArchivo(dir / "Centro.CFG"));
    EXPECT_STREQ(PresentacionActual().TextosImpresion[TextoProfesor], "DOCENTE");
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[3]), "10:45");
    // Fields past the end keep their defaults.
    EXPECT_STREQ(PresentacionActual().FuenteInterfaz.Nombre, "Arial");
    // Marca had set 99, so 50 shows that the defaults are loaded before the fields present in the
    // file.
    EXPECT_EQ(Escuela().PesoAlter, 50);
}

TEST_F(Configuracion, LosValoresFueraDeRangoSeAcotanAlCargar)
{
    // Days are held to 1..7 and hours to 1..20, and the cut is then limited by the resulting
    // hours: 300 becomes 20 in a 20-hour day, and 9 becomes 4 in a 4-hour one.
    struct Caso
    {
        int dias, horas, corte1;
        // Held to 1..100000, so minus infinity gives 1. NaN compares with neither bound and gets
        // the default 10 instead.
        double intervalo;
        // A panel must be at least 1 and smaller than the window: 1279 and 999 are kept, but 1280
        // and 1000 are not. A bad size is replaced by 580 or 500, not moved to the nearest limit.
        int ancho, alto;
        int diasEsperados, horasEsperadas, corteEsperado;
        double intervaloEsperado;
        int anchoEsperado, altoEsperado;
    } casos[] = {
        {0, 0, 0, 0.5, 0, 0, 1, 1, 0, 1.0, 580, 500},
        {9, 65535, 300, 250000.0, 1280, 1000, 7, 20, 20, 100000.0, 580, 500},
        {7, 20, 19, 100000.0, 1279, 999, 7, 20, 19, 100000.0, 1279, 999},
        {3, 4, 9, std::numeric_limits<double>::quiet_NaN(), 1, 1, 3, 4, 4, 10.0, 1, 1},
        {5, 6, 0, -std::numeric_limits<double>::infinity(), 65535, 65535, 5, 6, 0, 1.0, 580, 500},
    };
    const std::string base = ImagenConfiguracion(ModoArchivo, e);
    for (const auto& c : casos) {
        // Starting from the unpatched image keeps one case's values out of the next.
        std::string d = base;
        PonU16(d, 10028, c.dias);
        PonU16(d, 10030, c.horas);
        PonU16(d, 10032, c.corte1);
        PonF64(d, 10020, c.intervalo);
        PonU16(d, 12436, c.ancho);
        PonU16(d, 12438, c.alto);
        Escribe(dir / "Centro.CFG", d);
        ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 1);
        EXPECT_EQ(Escuela().NumDias, c.diasEsperados) << c.dias;
        EXPECT_EQ(Escuela().NumHoras, c.horasEsperadas) << c.horas;
        EXPECT_EQ(Escuela().Corte1, c.corteEsperado) << c.corte1;
        EXPECT_EQ(IntervaloRespaldo, c.intervaloEsperado) << c.intervalo;
        EXPECT_EQ(AnchoPanelInfo, c.anchoEsperado) << c.ancho;
        EXPECT_EQ(AltoPanelSol, c.altoEsperado) << c.alto;
        // 7 days x 20 hours x 2 halves = 280 cells is the largest week the limits allow.
        EXPECT_LE(CeldasSemana(Escuela()), 280);
    }
}

TEST_F(Configuracion, ElNombreDeRespaldoDeUnArchivoEsUnNombreSolo)
{
    // Only what follows the last slash or backslash is kept, so "../../../tmp/x" gives "x". When
    // that leaves nothing, as in "carpeta/", or just "..", the default name is used.
    struct Caso
    {
        const char* guardado;
        const char* leido;
    } casos[] = {
        {"", "RESPALDO"},          {"SEGURIDAD", "SEGURIDAD"},        {"../../../tmp/x", "x"},
        {"/etc/passwd", "passwd"}, {"C:\\WINDOWS\\system", "system"}, {"..", "RESPALDO"},
        {"carpeta/", "RESPALDO"},
    };
    const std::string base = ImagenConfiguracion(ModoArchivo, e);
    for (const auto& c : casos) {
        std::string d = base;
        // The copy below writes no terminator, so the field is cleared first; otherwise "x" over
        // the default name would read as "xESPALDO".
        std::memset(&d[9764], 0, 256);
        std::memcpy(&d[9764], c.guardado, std::strlen(c.guardado));
        Escribe(dir / "Centro.CFG", d);
        ASSERT_EQ(LeerConfiguracion(ModoArchivo, e), 1);
        EXPECT_STREQ(NombreRespaldo, c.leido) << c.guardado;
    }
}

TEST_F(Configuracion, TextosSinTerminarYBasuraNuncaRompen)
{
    // Every byte 0xFF after the magic: texts without terminators, huge numbers.
    std::string d = ImagenConfiguracion(ModoGlobal, e);
    // Starts at 20 to leave the magic intact; without it the file would be refused and none of the
    // field checks would be reached.
    std::memset(&d[20], 0xFF, d.size() - 20);
    Escribe(dir / "VELMORA.CFG", d);
    ASSERT_EQ(LeerConfiguracion(ModoGlobal, e), 1);
    // Each text is cut to its field width less one for the terminator: 256 gives 255 here, and the
    // 41, 21, 100 and 260 byte fields below give 40, 20, 99 and 259.
    EXPECT_EQ(std::strlen(NombreRespaldo), 255u);
    EXPECT_EQ(std::strlen(IdiomaActual().NombreIdioma), 40u);
    EXPECT_EQ(std::strlen(IdiomaActual().NombresDias[6]), 20u);
    EXPECT_EQ(std::strlen(PresentacionActual().FuenteInterfaz.Nombre), 99u);
    EXPECT_EQ(std::strlen(Historia[0]), 259u);
    EXPECT_EQ(Historia[1][0], '\0'); // same as slot 0: emptied
    EXPECT_LE(InicioTextoHora(PresentacionActual().TextosHoras[0]).size(), 10u);
    for (const auto& f : PresentacionActual().FormatosCelda) {
        EXPECT_EQ(std::strlen(f.Items[0]), 4u);
        EXPECT_GE(f.HoraDesde, 1);
        EXPECT_LE(f.HoraHasta, 20);
        // Four 0xFF bytes read as -1, which must not remain as an index.
        EXPECT_GE(f.EntidadActual, 0);
    }

    // The fixed seed gives the same fifty files on each run, so a failure can be repeated.
    std::mt19937 azar(5);
    for (int vuelta = 0; vuelta < 50; ++vuelta) {
        // Sizes run from 12000 to 14099: long enough to be accepted, and both shorter and longer
        // than a full global file.
        std::string r(12000 + azar() % 2100, '\0');
        for (char& c : r)
            c = static_cast<char>(azar());
        std::memcpy(r.data(), "TARVEL-VK", 9);
        Escribe(dir / "VELMORA.CFG", r);
        LeerConfiguracion(ModoGlobal, e);
        EXPECT_GE(Escuela().NumDias, 1);
        EXPECT_LE(Escuela().NumDias, 7);
        EXPECT_GE(Escuela().NumHoras, 1);
        EXPECT_LE(Escuela().NumHoras, 20);
        // This comparison is also false for NaN, so it catches one that slipped through.
        EXPECT_GE(IntervaloRespaldo, 1.0);
    }
}

TEST_F(Configuracion, LaHistoriaGuardadaPierdeLosDuplicadosExactos)
{
    VaciaHistoria();
    CopiaCampo(Historia[0], "/a.dat");
    CopiaCampo(Historia[1], "/b.dat");
    CopiaCampo(Historia[2], "/a.dat");
    CopiaCampo(Historia[3], "/B.DAT");
    ASSERT_EQ(SalvarConfiguracion(ModoGlobal, e), 1);
    // Emptied so that the entries checked below can only come from the file.
    VaciaHistoria();
    ASSERT_EQ(LeerConfiguracion(ModoGlobal, e), 1);
    EXPECT_STREQ(Historia[0], "/a.dat");
    EXPECT_STREQ(Historia[1], "/b.dat");
    // The repeated entry is blanked where it stands and the first one wins; later slots don't move
    // up.
    EXPECT_STREQ(Historia[2], "");
    EXPECT_STREQ(Historia[3], "/B.DAT"); // the comparison on reading is exact
}

// A configuration that can't be written gives 0 and nothing more, whether the folder is missing
// or, for the per-file mode, there is no data file to take a name from.
TEST_F(Configuracion, SeSaltaUnArchivoQueNoSePuedeEscribir)
{
    e.DirPrograma = dir / "no" / "existe";
    EXPECT_EQ(SalvarConfiguracion(ModoGlobal, e), 0);
    e.RutaArchivoDatos.clear();
    EXPECT_EQ(SalvarConfiguracion(ModoArchivo, e), 0);
}

} // namespace
