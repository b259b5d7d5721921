/*
 * Loads and saves settings as fixed-offset binary images, one global and one beside each data
 * file. Reading finds the path, loads a bounded file, checks its magic, sets defaults and then
 * lays the stored fields over them; writing builds the whole image in memory and replaces the file
 * atomically. Both directions share one table of offsets, so a field changed in one must change in
 * the other. The values live in the model's globals and the current presentation, so both modes
 * fill largely the same variables and the last read wins.
 */
#include "shell/Configuracion.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Archivos.h"
#include "platform/Constantes.h"
#include "platform/Reemplazable.h"
#include "shell/Historia.h"
#include "shell/Respaldo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace modelo;

namespace entorno {

// The first two are stored as 16-bit panel fields. AltoPanelSolRecordado is not stored: defaults
// and reading set it together with AltoPanelSol.
int AnchoPanelInfo = 0, AltoPanelSol = 0, AltoPanelSolRecordado = 0;
// Read from the third panel field and written back there, so saving again keeps what the file
// held.
int ReservadoConfig = 0;

namespace {

constexpr char Magia[] = "TARVEL-VK.00E";
constexpr int LongMagia = 9; // "TARVEL-VK" decides whether a file is ours
constexpr int TamImagenFormato = 392;
constexpr int TamRegistroFuente = 112;
// The eleven font records are the text font followed by one for each cell item.
constexpr int TamBloqueFormato = TamImagenFormato + 11 * TamRegistroFuente; // 1624
constexpr int TamTextoHora = 47;
constexpr int TamSlotHistoriaArchivo = 260;

// Fields lie end to end, each offset being the previous one plus its width: the backup name at
// 9764 takes 256 bytes and ends at 10020, where the interval's 8 bytes begin and run to 10028.
// Moving one would make existing files read wrongly.
constexpr int OffFormatos = 20;
constexpr int OffNombreRespaldo = 9764;
constexpr int OffIntervalo = 10020;
constexpr int OffSemana = 10028;
constexpr int OffUltimoDir = 10048;
constexpr int OffTextosImpresion = 10129;
constexpr int OffNombreIdioma = 10213;
constexpr int OffNombrePlantilla = 10254;
constexpr int OffNombresDias = 10295;
constexpr int OffTextosHoras = 10442;
constexpr int OffFuenteInterfaz = 12322;
constexpr int OffReorganizacion = 12434;
constexpr int OffPaneles = 12436;
constexpr int OffSincronizar = 12456;
constexpr int OffHistoria = 12458;

// These tie the model's array sizes to the layout: 40 hour texts of 47 bytes take 1880, and 10442
// + 1880 = 12322. A changed count stops the build instead of making fields overlap.
static_assert(OffFormatos + 6 * TamBloqueFormato == OffNombreRespaldo);
static_assert(OffTextosHoras + NumTextosHoras * TamTextoHora == OffFuenteInterfaz);
static_assert(OffHistoria == TamConfigArchivo);
static_assert(OffHistoria + 6 * TamSlotHistoriaArchivo == TamConfigGlobal);

// constinit has it ready before any dynamic initialiser runs, so a provider can be installed even
// from one of those.
constinit plat::Reemplazable<ProveedorEntorno> Proveedor;

// ---- little-endian image writer ----
class Escritor
{
  public:
    // The image starts as zeros, so skipped slots read as 0 and short texts are already
    // terminated. The writing methods do not check their offsets: each field must lie inside tam.
    explicit Escritor(std::size_t tam) : b_(tam, '\0') {}
    void I32(int off, int32_t v)
    {
        // Shifting an unsigned copy gives the same bytes on any machine: 300 is stored as 2C 01 00
        // 00.
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b_[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    void I16(int off, int v)
    {
        // Just the low 16 bits are kept, and U16 reads them back without a sign: -100 returns as
        // 65436.
        uint16_t u = static_cast<uint16_t>(v & 0xFFFF);
        b_[off] = static_cast<char>(u & 0xFF);
        b_[off + 1] = static_cast<char>(u >> 8);
    }
    void U8(int off, uint8_t v) { b_[off] = static_cast<char>(v); }
    void F64(int off, double d)
    {
        uint64_t u;
        // memcpy takes the bits of the double without breaking the aliasing rules.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i)
            b_[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    // A fixed-width text field: the bytes of the buffer at their full width.
    void Bytes(int off, const void* p, int n) { std::memcpy(&b_[off], p, static_cast<std::size_t>(n)); }
    // A text held in a std::string, NUL-padded to the width.
    void Texto(int off, const std::string& s, int n)
    {
        // Stopping at n - 1 leaves the last byte zero: a folder of 90 bytes in the 81-byte field
        // keeps its first 80.
        int l = std::min<int>(static_cast<int>(s.size()), n - 1);
        std::memcpy(&b_[off], s.data(), static_cast<std::size_t>(l));
    }
    std::string& Datos() { return b_; }

  private:
    std::string b_;
};

// ---- bounded reader: a field past the end of the file is left alone ----
class Lector
{
  public:
    // Keeps a reference, not a copy, so the string must outlive the reader and must not be a
    // temporary.
    explicit Lector(const std::string& d) : d_(d) {}
    // The getters index without checking, so this must be asked first for the field's full width.
    // A negative offset is refused before the cast could turn it into a huge one.
    bool Hay(int off, int n) const { return off >= 0 && static_cast<std::size_t>(off) + n <= d_.size(); }
    int32_t I32(int off) const
    {
        // Each byte goes through unsigned char; otherwise one of 0x80 or more would be
        // sign-extended and set the bits of the bytes above it.
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<unsigned char>(d_[off + i])) << (8 * i);
        return static_cast<int32_t>(u);
    }
    int U16(int off) const
    {
        return static_cast<unsigned char>(d_[off]) | (static_cast<unsigned char>(d_[off + 1]) << 8);
    }
    uint8_t U8(int off) const { return static_cast<uint8_t>(d_[off]); }
    double F64(int off) const
    {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= static_cast<uint64_t>(static_cast<unsigned char>(d_[off + i])) << (8 * i);
        double r;
        std::memcpy(&r, &u, 8);
        return r;
    }
    // A fixed-width text into a buffer of the same width, always terminated.
    void Texto(int off, char* destino, int n) const
    {
        // The terminator replaces the last byte, so a text that filled the whole field loses its
        // final character.
        std::memcpy(destino, &d_[off], static_cast<std::size_t>(n));
        destino[n - 1] = '\0';
    }

  private:
    const std::string& d_;
};

void EscribeFuente(Escritor& w, int off, const TFuente& f)
{
    w.I32(off, f.Color);
    // The zeroed buffer has the field's exact width, so Bytes has 100 initialised bytes to copy
    // however short the name is.
    char nombre[100] = {};
    CopiaCampo(nombre, f.Nombre);
    w.Bytes(off + 4, nombre, 100);
    w.I32(off + 104, f.Tamano);
    // LeeFuente skips this slot, so nothing read back depends on it.
    w.I32(off + 108, 0);
}

void LeeFuente(const Lector& r, int off, TFuente& f)
{
    // A record is taken whole or not at all: when the file ends inside it, the font keeps the
    // value it had.
    if (!r.Hay(off, TamRegistroFuente)) return;
    f.Color = r.I32(off);
    r.Texto(off + 4, f.Nombre, 100);
    f.Tamano = r.I32(off + 104);
}

// LeeFormato mirrors this layout. Item texts start at 12, and rectangles of 16 bytes fill 64 to
// 223, so the rectangle of item 3 starts at 64 + 3 * 16 = 112.
void EscribeFormato(Escritor& w, int off, const TFormatoCelda& f)
{
    w.I32(off + 0, f.NumLineas);
    w.I32(off + 4, f.AltoLinea);
    w.I32(off + 8, f.AnchoCelda);
    for (int i = 0; i < NumItemsCelda; ++i)
        w.Bytes(off + 12 + i * LongItemCelda, f.Items[i], LongItemCelda);
    for (int i = 0; i < NumItemsCelda; ++i) {
        const TRectItem& r = f.RectItems[i];
        w.I32(off + 64 + i * 16, r.Left);
        w.I32(off + 68 + i * 16, r.Top);
        w.I32(off + 72 + i * 16, r.Right);
        w.I32(off + 76 + i * 16, r.Bottom);
    }
    w.I32(off + 224, f.HoraDesde);
    w.I32(off + 228, f.HoraHasta);
    // The position in this list is the byte's place on disk; the pointer list in LeeFormato must
    // keep the same order.
    const uint8_t opciones[8] = {f.DibujarLineas, f.Borrador,   f.EnColor,        f.ListaProf,
                                 f.Comentarios,   f.UnoPorHoja, f.AcumularGrupos, f.EnTodasCeldas};
    for (int i = 0; i < 8; ++i)
        w.U8(off + 232 + i, opciones[i]);
    w.I32(off + 240, f.MediaActual);
    w.Bytes(off + 244, f.Reservado1, 80);
    w.I32(off + 324, 0); // the entity array's address: meaningless on disk
    w.I32(off + 328, f.EntidadActual);
    w.I32(off + 332, f.DiaActual);
    w.I32(off + 336, f.HuecoActual);
    w.I32(off + 340, f.SesionActual);
    // 344..383 item font slots and 388 text font slot: addresses, written as 0.
    w.Bytes(off + 384, f.Reservado2, 4);
    EscribeFuente(w, off + TamImagenFormato, f.FuenteTextos);
    for (int i = 0; i < NumItemsCelda; ++i)
        EscribeFuente(w, off + TamImagenFormato + (i + 1) * TamRegistroFuente, f.FuentesItems[i]);
}

// The lower bound is tested first, so it wins for a value below both when the bounds are crossed.
int Acota(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

void LeeFormato(const Lector& r, int off, TFormatoCelda& f)
{
    // The 392-byte image is one unit, while each font after it is checked by itself. A file that
    // ends among the fonts thus yields the format and the fonts it holds.
    if (r.Hay(off, TamImagenFormato)) {
        f.NumLineas = r.I32(off + 0);
        f.AltoLinea = r.I32(off + 4);
        f.AnchoCelda = r.I32(off + 8);
        for (int i = 0; i < NumItemsCelda; ++i)
            r.Texto(off + 12 + i * LongItemCelda, f.Items[i], LongItemCelda);
        for (int i = 0; i < NumItemsCelda; ++i) {
            TRectItem& q = f.RectItems[i];
            q.Left = r.I32(off + 64 + i * 16);
            q.Top = r.I32(off + 68 + i * 16);
            q.Right = r.I32(off + 72 + i * 16);
            q.Bottom = r.I32(off + 76 + i * 16);
        }
        f.HoraDesde = r.I32(off + 224);
        f.HoraHasta = r.I32(off + 228);
        uint8_t* opciones[8] = {&f.DibujarLineas, &f.Borrador,   &f.EnColor,        &f.ListaProf,
                                &f.Comentarios,   &f.UnoPorHoja, &f.AcumularGrupos, &f.EnTodasCeldas};
        for (int i = 0; i < 8; ++i)
            *opciones[i] = r.U8(off + 232 + i);
        f.MediaActual = r.I32(off + 240);
        for (int i = 0; i < 80; ++i)
            f.Reservado1[i] = r.U8(off + 244 + i);
        // Entidades keeps the kind the defaults gave: the stored address means nothing.
        f.EntidadActual = r.I32(off + 328);
        f.DiaActual = r.I32(off + 332);
        f.HuecoActual = r.I32(off + 336);
        f.SesionActual = r.I32(off + 340);
        for (int i = 0; i < 4; ++i)
            f.Reservado2[i] = r.U8(off + 384 + i);
        // Values that index the week or the entity arrays stay inside them, so a
        // damaged file cannot send the timetable views past their grids.
        f.NumLineas = Acota(f.NumLineas, 1, NumItemsCelda);
        // HoraDesde must be bounded before it serves as the floor of HoraHasta: a stored 9 and 3
        // become 9 and 9, so the range cannot run backwards.
        f.HoraDesde = Acota(f.HoraDesde, 1, tv::MaxHoras);
        f.HoraHasta = Acota(f.HoraHasta, f.HoraDesde, tv::MaxHoras);
        // The file does not tell which kind of entity the index belongs to, so it has to fit the
        // smallest of the three arrays.
        f.EntidadActual = Acota(f.EntidadActual, 0, std::min({MaxGrupos, MaxProfes, MaxAulas}) - 1);
        f.DiaActual = Acota(f.DiaActual, 0, tv::MaxDias - 1);
        f.HuecoActual = Acota(f.HuecoActual, 0, tv::MaxHoras * tv::CeldasPorHora - 1);
        f.MediaActual = Acota(f.MediaActual, 0, 1);
        // A session index from another data set would name a session not in use.
        if (f.SesionActual < 0 || f.SesionActual > Escuela().UltimaSesion) f.SesionActual = -11;
    }
    LeeFuente(r, off + TamImagenFormato, f.FuenteTextos);
    for (int i = 0; i < NumItemsCelda; ++i)
        LeeFuente(r, off + TamImagenFormato + (i + 1) * TamRegistroFuente, f.FuentesItems[i]);
}

void EscribeTextoHora(Escritor& w, int off, const TTextoHora& t)
{
    w.Bytes(off + 0, t.Numero, 4);
    w.Bytes(off + 4, t.Texto, 21);
    w.U8(off + 25, t.LongInicio);
    w.Bytes(off + 26, t.Inicio, 10);
    w.U8(off + 36, t.LongMinutos);
    w.Bytes(off + 37, t.Minutos, 10);
}

void LeeTextoHora(const Lector& r, int off, TTextoHora& t)
{
    if (!r.Hay(off, TamTextoHora)) return;
    r.Texto(off + 0, t.Numero, 4);
    r.Texto(off + 4, t.Texto, 21);
    // The length is capped at the 10 bytes the field holds, so a stored 200 becomes 10. The
    // characters are copied raw, with no terminator added, so users of the text must go by the
    // length.
    t.LongInicio = std::min<uint8_t>(r.U8(off + 25), 10);
    for (int i = 0; i < 10; ++i)
        t.Inicio[i] = static_cast<char>(r.U8(off + 26 + i));
    t.LongMinutos = std::min<uint8_t>(r.U8(off + 36), 10);
    for (int i = 0; i < 10; ++i)
        t.Minutos[i] = static_cast<char>(r.U8(off + 37 + i));
}

int AltoMitad(int alto)
{
    // The half is truncated: a height of 901 gives 450.
    return static_cast<int>(alto * 0.5);
}

// Overwrites the globals in place and puts the working folder in e. LeerConfiguracion therefore
// calls it for a data file's configuration only after that file has proved valid; earlier, it
// would wipe the settings that a missing file must leave alone.
void Defectos(int modo, TEntornoConfiguracion& e)
{
    Escuela().NumDias = tv::DefDias;
    Escuela().NumHoras = tv::DefHoras;
    Escuela().Corte1 = Escuela().Corte2 = Escuela().Corte3 = Escuela().Corte4 = Escuela().Corte5 =
        Escuela().Corte6 = 0;
    Escuela().MaxHorasProfDia = 5;
    Escuela().MinHorasProfDia = 2;
    // With an error code the call does not throw when the working folder cannot be found; the path
    // is then empty.
    std::error_code ec;
    std::string actual = std::filesystem::current_path(ec).string();
    // 80 bytes and a terminator fill the 81-byte field.
    if (actual.size() > 80) actual.resize(80);
    e.UltimoDirDatos = actual;
    static const char* const dias[7] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                        "VIERNES", "SABADO", "DOMINGO"};
    for (int d = 0; d < 7; ++d)
        CopiaCampo(IdiomaActual().NombresDias[d], dias[d]);
    // Print words, hour rows, interface font, splitters and weights.
    TextosPresentacionPorDefecto();
    Escuela().ReorganizacionAutomatica = 1;
    AnchoPanelInfo = e.AnchoVentana - 700;
    AltoPanelSol = AltoPanelSolRecordado = AltoMitad(e.AltoPantalla);
    ReservadoConfig = 0;
    CopiaCampo(NombreRespaldo, NombreRespaldoPorDefecto);
    IntervaloRespaldo = 10.0;
    FormatosCeldaPorDefecto();
    // The language name and the history belong to the whole program, so opening a data file leaves
    // them as they are.
    if (modo == ModoGlobal) {
        CopiaCampo(IdiomaActual().NombreIdioma, "Castellano");
        VaciaHistoria();
    }
}

// 1 MiB, against 14018 bytes for a full global image: a huge file under the expected name is
// refused instead of being loaded.
constexpr std::uintmax_t MaxArchivoConfig = 1u << 20;

bool TieneMagia(const std::string& d)
{
    // The nine compared bytes include the format letter but not the suffix: "TARVEL-VK.01A" passes
    // and "TARVEL-VH.00E" does not.
    return d.size() >= LongMagia && d.compare(0, LongMagia, Magia, LongMagia) == 0;
}

} // namespace

void InstalaEntornoConfiguracion(ProveedorEntorno p)
{
    Proveedor.Instala(std::move(p));
}

TEntornoConfiguracion EntornoConfiguracion()
{
    // The provider is asked on each call, so paths and window sizes are those of the moment and
    // not of start-up.
    if (Proveedor) return Proveedor();
    TEntornoConfiguracion e;
    e.DirPrograma = plat::DirPrograma();
    return e;
}

// For the data file "datos/Centro.DAT" this looks for "Centro.CFG" in "datos"; a path with no
// folder is looked up in ".". With no data file the result is empty, which reading takes as no
// valid file and saving answers with 0.
std::filesystem::path RutaConfiguracion(int modo, const TEntornoConfiguracion& e)
{
    if (modo == ModoGlobal) {
        const std::filesystem::path dir = e.DirPrograma.empty() ? plat::DirPrograma() : e.DirPrograma;
        return plat::BuscaEnCarpeta(dir, NombreConfigGlobal);
    }
    if (e.RutaArchivoDatos.empty()) return {};
    const std::filesystem::path datos = plat::ResuelveRuta(e.RutaArchivoDatos);
    std::filesystem::path dir = datos.parent_path();
    if (dir.empty()) dir = ".";
    return plat::BuscaEnCarpeta(dir, datos.stem().string() + ".CFG");
}

// Returns 1 when a file was applied and 0 otherwise. In global mode 0 still means that the
// defaults have been put in place, so the settings are usable either way.
int LeerConfiguracion(int modo, TEntornoConfiguracion& e)
{
    const std::filesystem::path ruta = RutaConfiguracion(modo, e);
    // Reading never deletes: a file that is not ours (too short, no magic) may
    // belong to someone else. It is ignored, and replaced only when the
    // configuration is next written.
    // One far larger than the format is no file of ours either; of one that
    // is, the format's own bytes are read.
    std::string datos;
    const bool valido =
        !ruta.empty() &&
        plat::LeeArchivoAcotado(ruta, datos, MaxArchivoConfig, plat::Enlace::Sigue) == plat::Lectura::Leido &&
        datos.size() >= static_cast<std::size_t>(TamMinimoConfig) && TieneMagia(datos);
    if (datos.size() > static_cast<std::size_t>(TamConfigGlobal)) datos.resize(TamConfigGlobal);
    // A per-file configuration that is missing or bad leaves the settings of
    // the previous data set untouched; the global one falls back to the defaults.
    if (modo == ModoArchivo && !valido) return 0;
    // Defaults go in before any field is read, so a file that passes the minimum size but lacks
    // the later fields still ends with a value for each.
    Defectos(modo, e);
    if (!valido) return 0;
    const Lector r(datos);
    TPresentacion& pres = PresentacionActual();

    for (int i = 0; i < NumFormatosCelda; ++i)
        LeeFormato(r, OffFormatos + i * TamBloqueFormato, pres.FormatosCelda[i]);

    if (r.Hay(OffNombreRespaldo, 256)) {
        char nombre[256];
        r.Texto(OffNombreRespaldo, nombre, 256);
        // The name travels with data files: only a bare file name is taken.
        CopiaCampo(NombreRespaldo, NombreRespaldoSeguro(nombre).c_str());
    }
    if (r.Hay(OffIntervalo, 8)) {
        double v = r.F64(OffIntervalo);
        // NaN has to go before the clamp: its comparisons are all false, so std::clamp would
        // return it unchanged. A stored 0.2 becomes 1.0 and an infinity 100000.0.
        if (std::isnan(v)) v = 10.0;
        IntervaloRespaldo = std::clamp(v, 1.0, 100000.0);
    }
    if (r.Hay(OffSemana, 20)) {
        // A week outside 1..7 days or 1..20 hours would divide by zero or run
        // past the 280-cell grids; the cuts stay inside the day.
        Escuela().NumDias = Acota(r.U16(OffSemana + 0), 1, tv::MaxDias);
        // The hours are bounded before the cuts because they are the cuts' upper limit: with 30
        // hours stored and a cut at 25, both end at 20.
        Escuela().NumHoras = Acota(r.U16(OffSemana + 2), 1, tv::MaxHoras);
        int* cortes[6] = {&Escuela().Corte1, &Escuela().Corte2, &Escuela().Corte3,
                          &Escuela().Corte4, &Escuela().Corte5, &Escuela().Corte6};
        for (int i = 0; i < 6; ++i)
            *cortes[i] = Acota(r.U16(OffSemana + 4 + 2 * i), 0, Escuela().NumHoras);
        Escuela().MaxHorasProfDia = r.U16(OffSemana + 16);
        Escuela().MinHorasProfDia = r.U16(OffSemana + 18);
    }
    // UltimoDirDatos is stored but taken from the current data file instead.
    for (int i = 0; i < 4; ++i)
        if (r.Hay(OffTextosImpresion + i * LongTextoImpresion, LongTextoImpresion))
            r.Texto(OffTextosImpresion + i * LongTextoImpresion, pres.TextosImpresion[i], LongTextoImpresion);
    // The image of a data file carries this name too, but it is ignored there, so opening one does
    // not change the program's language name.
    if (modo == ModoGlobal && r.Hay(OffNombreIdioma, 41))
        r.Texto(OffNombreIdioma, IdiomaActual().NombreIdioma, 41);
    if (r.Hay(OffNombrePlantilla, 41)) r.Texto(OffNombrePlantilla, pres.NombrePlantilla, 41);
    for (int d = 0; d < 7; ++d)
        if (r.Hay(OffNombresDias + d * LongNombreDia, LongNombreDia))
            r.Texto(OffNombresDias + d * LongNombreDia, IdiomaActual().NombresDias[d], LongNombreDia);
    for (int i = 0; i < NumTextosHoras; ++i)
        LeeTextoHora(r, OffTextosHoras + i * TamTextoHora, pres.TextosHoras[i]);
    LeeFuente(r, OffFuenteInterfaz, pres.FuenteInterfaz);
    if (r.Hay(OffReorganizacion, 2)) Escuela().ReorganizacionAutomatica = r.U16(OffReorganizacion) != 0;
    // The ten 16-bit values are one block: splitters and weights are all taken, or all keep their
    // defaults.
    if (r.Hay(OffPaneles, 20)) {
        AnchoPanelInfo = r.U16(OffPaneles + 0);
        AltoPanelSol = AltoPanelSolRecordado = r.U16(OffPaneles + 2);
        ReservadoConfig = r.U16(OffPaneles + 4);
        pres.PosSplitPlantilla1 = r.U16(OffPaneles + 6);
        pres.PosSplitPlantilla2 = r.U16(OffPaneles + 8);
        Escuela().PesoHuecos = r.U16(OffPaneles + 10);
        Escuela().PesoProhib = r.U16(OffPaneles + 12);
        Escuela().PesoPrefer = r.U16(OffPaneles + 14);
        Escuela().PesoPonder = r.U16(OffPaneles + 16);
        Escuela().PesoAlter = r.U16(OffPaneles + 18);
    }
    if (r.Hay(OffSincronizar, 2)) Escuela().SincronizarDatos = r.U16(OffSincronizar) != 0;
    if (modo == ModoGlobal) {
        for (int i = 0; i < NumSlotsHistoria; ++i) {
            const int off = OffHistoria + i * TamSlotHistoriaArchivo;
            // Slots follow one another, so once one does not fit no later one can; those left stay
            // as VaciaHistoria made them.
            if (!r.Hay(off, TamSlotHistoriaArchivo)) break;
            // The whole slot is cleared first, so nothing of an earlier path remains behind the
            // bytes read.
            std::memset(Historia[i], 0, LongSlotHistoria);
            r.Texto(off, Historia[i], TamSlotHistoriaArchivo);
        }
        // Runs after the loop, when the slots hold everything the file had.
        DepuraHistoria();
    }
    // Comes last so that it covers defaults and stored values alike. The width must lie from 1 to
    // AnchoVentana - 1: in a window of 1280, a stored 65436 is replaced by 580.
    if (!(AnchoPanelInfo >= 1 && AnchoPanelInfo < e.AnchoVentana)) AnchoPanelInfo = e.AnchoVentana - 700;
    if (!(AltoPanelSol >= 1 && AltoPanelSol < e.AltoVentana))
        AltoPanelSol = AltoPanelSolRecordado = AltoMitad(e.AltoVentana);
    return 1;
}

int LeerConfiguracion(int modo)
{
    // e is a local copy, so the folder that Defectos puts in it is dropped on return; what was
    // read stays in the globals.
    TEntornoConfiguracion e = EntornoConfiguracion();
    return LeerConfiguracion(modo, e);
}

// Builds the bytes without touching the disk. The global image is the per-file one plus six
// history slots of 260 bytes, 1560 in all, so the shared fields have the same offsets in both.
std::string ImagenConfiguracion(int modo, const TEntornoConfiguracion& e)
{
    Escritor w(modo == ModoGlobal ? TamConfigGlobal : TamConfigArchivo);
    w.Bytes(0, Magia, static_cast<int>(sizeof Magia)); // text and its NUL; the filler stays 0
    TPresentacion& pres = PresentacionActual();
    for (int i = 0; i < NumFormatosCelda; ++i)
        EscribeFormato(w, OffFormatos + i * TamBloqueFormato, pres.FormatosCelda[i]);
    w.Bytes(OffNombreRespaldo, NombreRespaldo, 256);
    w.F64(OffIntervalo, IntervaloRespaldo);
    const int semana[10] = {Escuela().NumDias,        Escuela().NumHoras, Escuela().Corte1,
                            Escuela().Corte2,         Escuela().Corte3,   Escuela().Corte4,
                            Escuela().Corte5,         Escuela().Corte6,   Escuela().MaxHorasProfDia,
                            Escuela().MinHorasProfDia};
    for (int i = 0; i < 10; ++i)
        w.I16(OffSemana + 2 * i, semana[i]);
    // Goes through Texto and not Bytes because it is a std::string, with no fixed buffer of 81
    // bytes to copy from.
    w.Texto(OffUltimoDir, e.UltimoDirDatos, 81);
    for (int i = 0; i < 4; ++i)
        w.Bytes(OffTextosImpresion + i * LongTextoImpresion, pres.TextosImpresion[i], LongTextoImpresion);
    w.Bytes(OffNombreIdioma, IdiomaActual().NombreIdioma, 41);
    w.Bytes(OffNombrePlantilla, pres.NombrePlantilla, 41);
    for (int d = 0; d < 7; ++d)
        w.Bytes(OffNombresDias + d * LongNombreDia, IdiomaActual().NombresDias[d], LongNombreDia);
    for (int i = 0; i < NumTextosHoras; ++i)
        EscribeTextoHora(w, OffTextosHoras + i * TamTextoHora, pres.TextosHoras[i]);
    EscribeFuente(w, OffFuenteInterfaz, pres.FuenteInterfaz);
    w.I16(OffReorganizacion, Escuela().ReorganizacionAutomatica ? 1 : 0);
    const int paneles[10] = {
        AnchoPanelInfo,          AltoPanelSol,         ReservadoConfig,      pres.PosSplitPlantilla1,
        pres.PosSplitPlantilla2, Escuela().PesoHuecos, Escuela().PesoProhib, Escuela().PesoPrefer,
        Escuela().PesoPonder,    Escuela().PesoAlter};
    for (int i = 0; i < 10; ++i)
        w.I16(OffPaneles + 2 * i, paneles[i]);
    w.I16(OffSincronizar, Escuela().SincronizarDatos ? 1 : 0);
    if (modo == ModoGlobal)
        for (int i = 0; i < NumSlotsHistoria; ++i)
            w.Bytes(OffHistoria + i * TamSlotHistoriaArchivo, Historia[i], TamSlotHistoriaArchivo);
    // Datos returns a reference, so a plain return would copy the image; w ends here and can give
    // its buffer away.
    return std::move(w.Datos());
}

// Returns 0 both when no data file names a place to write and when the write fails, so a caller
// cannot tell the two apart.
int SalvarConfiguracion(int modo, const TEntornoConfiguracion& e)
{
    const std::filesystem::path ruta = RutaConfiguracion(modo, e);
    if (ruta.empty()) return 0;
    // The configuration goes beside the user's data file, wherever a link to
    // it points, as the data file itself does.
    return plat::EscribeArchivoAtomico(ruta, ImagenConfiguracion(modo, e), plat::Enlace::Sigue) ? 1 : 0;
}

int SalvarConfiguracion(int modo)
{
    return SalvarConfiguracion(modo, EntornoConfiguracion());
}

std::string ActualizarHistoria(const std::string& rutaArchivoDatos)
{
    // The history moves first because the image saved below copies its slots; the other way round,
    // the file would lack this entry.
    MueveAHistoria(rutaArchivoDatos);
    std::string ultimo = rutaArchivoDatos.empty() ? std::string() : CarpetaDeRuta(rutaArchivoDatos);
    // The folder is set in a local copy that serves this one write, so the caller receives it as
    // the return value.
    TEntornoConfiguracion e = EntornoConfiguracion();
    e.UltimoDirDatos = ultimo;
    // This writes the full global image, so the current formats, week and weights are saved along
    // with the history.
    SalvarConfiguracion(ModoGlobal, e);
    return ultimo;
}

} // namespace entorno
