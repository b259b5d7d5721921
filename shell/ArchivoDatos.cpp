#include "shell/ArchivoDatos.h"

#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/ErrorSistema.h"
#include "platform/Mensajes.h"
#include "platform/Reemplazable.h"
#include "platform/Win1252.h"
#include "platform/tablas/DbfArchivo.h"
#include "shell/AvisoEscritura.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>

using namespace modelo;

namespace entorno {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- services

namespace {
constinit plat::Reemplazable<ServiciosArchivo> Servicios;
}

ServiciosArchivo& ServArchivo()
{
    return Servicios.Actual();
}

ServiciosArchivo InstalaServiciosArchivo(ServiciosArchivo s)
{
    return Servicios.Instala(std::move(s));
}

// ---------------------------------------------------------------- messages

namespace datos_detalle {

void MensajeError(const std::string& clave, const std::string& defecto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                         TraduceTexto(clave, defecto));
}

void MensajeDanado(const std::string& detalle)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                         TraduceFormato("SArchivDanado",
                                        "El archivo est\xE1 da\xF1"
                                        "ado o incompleto (%s). No se ha le\xED"
                                        "do nada.",
                                        detalle));
}

} // namespace datos_detalle

using namespace datos_detalle;

// ---------------------------------------------------------------- magic

char LetraFormato(std::string_view magia)
{
    return magia.size() > 8 ? magia[8] : '\0';
}

bool MagiaValida(std::string_view magia)
{
    if (magia.size() < 9) return false;
    if (!plat::IgualesSinCaso(magia.substr(0, 8), std::string_view(MagiaDatos, 8))) return false;
    return static_cast<unsigned char>(magia[8]) >= '2';
}

// ---------------------------------------------------------------- header

namespace {

// The header's integers in file order, each with the school's member of its
// name (none for the reserved ones).
struct EnteroCabecera
{
    const char* nombre;
    int CabeceraDatos::*campo;
    int TEscuela::*global;
};

const EnteroCabecera CamposCabecera[] = {
    {"NumDias", &CabeceraDatos::NumDias, &TEscuela::NumDias},
    {"NumHoras", &CabeceraDatos::NumHoras, &TEscuela::NumHoras},
    {"NumNomAsig", &CabeceraDatos::NumNomAsig, &TEscuela::NumNomAsig},
    {"NumGrupos", &CabeceraDatos::NumGrupos, &TEscuela::NumGrupos},
    {"NumProfes", &CabeceraDatos::NumProfes, &TEscuela::NumProfes},
    {"NumAulas", &CabeceraDatos::NumAulas, &TEscuela::NumAulas},
    {"NumLineasAsig", &CabeceraDatos::NumLineasAsig, &TEscuela::NumLineasAsig},
    {"NumAsigProf", &CabeceraDatos::NumAsigProf, &TEscuela::NumAsigProf},
    {"UltimaSesion", &CabeceraDatos::UltimaSesion, &TEscuela::UltimaSesion},
    {"NumTextosLibres", &CabeceraDatos::NumTextosLibres, &TEscuela::NumTextosLibres},
    {"Corte1", &CabeceraDatos::Corte1, &TEscuela::Corte1},
    {"Corte2", &CabeceraDatos::Corte2, &TEscuela::Corte2},
    {"Corte3", &CabeceraDatos::Corte3, &TEscuela::Corte3},
    {"Corte4", &CabeceraDatos::Corte4, &TEscuela::Corte4},
    {"Corte5", &CabeceraDatos::Corte5, &TEscuela::Corte5},
    {"Corte6", &CabeceraDatos::Corte6, &TEscuela::Corte6},
    {"MaxHorasProfDia", &CabeceraDatos::MaxHorasProfDia, &TEscuela::MaxHorasProfDia},
    {"MinHorasProfDia", &CabeceraDatos::MinHorasProfDia, &TEscuela::MinHorasProfDia},
    {"MediasHoras", &CabeceraDatos::MediasHoras, &TEscuela::MediasHoras},
    {"SesionesMitadHora", &CabeceraDatos::SesionesMitadHora, &TEscuela::SesionesMitadHora},
    {"VistaPrGrAs", &CabeceraDatos::VistaPrGrAs, &TEscuela::VistaPrGrAs},
    {"ProfIndeterminado", &CabeceraDatos::ProfIndeterminado, &TEscuela::ProfIndeterminado},
    {"AulaIndeterminada", &CabeceraDatos::AulaIndeterminada, &TEscuela::AulaIndeterminada},
    {"ConexionesFlexibles", &CabeceraDatos::ConexionesFlexibles, &TEscuela::ConexionesFlexibles},
    {"MacrosPref", &CabeceraDatos::MacrosPref, &TEscuela::MacrosPref},
    {"ImpedirCambiarNombres", &CabeceraDatos::ImpedirCambiarNombres, &TEscuela::ImpedirCambiarNombres},
    {"Reservado1", &CabeceraDatos::Reservado1, nullptr},
    {"Reservado2", &CabeceraDatos::Reservado2, nullptr},
    {"Reservado3", &CabeceraDatos::Reservado3, nullptr},
    {"Reservado4", &CabeceraDatos::Reservado4, nullptr},
};
static_assert(std::size(CamposCabecera) == EnterosCabecera);
static_assert(sizeof(CabeceraDatos) == EnterosCabecera * sizeof(int), "every header integer has its entry");

} // namespace

// ---------------------------------------------------------------- writing

namespace {

// Output that remembers its first failure, so the writer checks once at the end
// and never reports success over a short file.
// The bytes of the file, into memory or (in blocks) into a write aside.
class Salida
{
  public:
    explicit Salida(plat::EscrituraAparte* f) : f_(f) {}
    void Escribe(const void* p, size_t n)
    {
        const auto* b = static_cast<const char*>(p);
        buf_.append(b, n);
        if (f_ && buf_.size() >= (1u << 20)) Vuelca();
    }
    // A failure shows when the write is confirmed.
    void Vuelca()
    {
        if (!f_ || buf_.empty()) return;
        (void)f_->Escribe(buf_);
        buf_.clear();
    }
    std::string& Memoria() { return buf_; }

  private:
    plat::EscrituraAparte* f_;
    std::string buf_;
};

template <class R, int Tam> void EscribeRegistro(Salida& s, const R& r)
{
    uint8_t b[Tam];
    imagen::Escribe(r, b);
    s.Escribe(b, Tam);
}

int Acota(int v, int lo, int hi)
{
    return std::clamp(v, lo, hi);
}

int AnchoMatriz()
{
    return Escuela().NumDias * Escuela().NumHoras * (1 + Escuela().MediasHoras);
}

// Stored column count of a matrix: one past the last column any member row
// uses (1 when none). Columns beyond the week are not stored, so every file we
// write reads back.
int ColumnasGuardadas(const TConexion& c)
{
    const int limite = std::min(c.Columnas, AnchoMatriz());
    int ultima = -1;
    for (int k = 0; k < c.Filas; ++k)
        for (int l = 0; l < limite; ++l)
            if (c.Celdas[static_cast<size_t>(k) * c.Columnas + l].Linea < MaxLineasAsig)
                ultima = std::max(ultima, l);
    return ultima + 1 > 0 ? ultima + 1 : 1;
}

bool TieneMatriz(const TConexion& c)
{
    return c.Filas > 0 && c.Columnas > 0 && c.Celdas;
}

// Writes the model as it stands; whatever the file needs differently (counts
// kept within capacity, free texts packed, marks of a search left out) is
// worked out on copies, so saving changes nothing in memory.
void EscribeModelo(Salida& s)
{
    int nTex = 0;
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (Escuela().TextosLibres[i].Posicion != -1) ++nTex;

    CabeceraDatos h{};
    for (const EnteroCabecera& e : CamposCabecera)
        if (e.global) h.*e.campo = Escuela().*e.global;
    const int nNom = h.NumNomAsig = Acota(Escuela().NumNomAsig, 0, MaxNomAsig);
    const int nGr = h.NumGrupos = Acota(Escuela().NumGrupos, 0, MaxGrupos);
    const int nPr = h.NumProfes = Acota(Escuela().NumProfes, 0, MaxProfes);
    const int nAu = h.NumAulas = Acota(Escuela().NumAulas, 0, MaxAulas);
    const int nLin = h.NumLineasAsig = Acota(Escuela().NumLineasAsig, 0, MaxLineasAsig);
    const int nAp = h.NumAsigProf = Acota(Escuela().NumAsigProf, 0, MaxAsigProf);
    const int ultima = h.UltimaSesion = Acota(Escuela().UltimaSesion, 0, MaxSesiones - 1);
    h.NumTextosLibres = nTex;

    int cab[EnterosCabecera];
    for (int i = 0; i < EnterosCabecera; ++i)
        cab[i] = h.*CamposCabecera[i].campo;
    std::string cabecera = MagiaDatos;
    cabecera[8] = LetraFormatoActual;
    for (int v : cab)
        cabecera.append(" ").append(std::to_string(v));
    cabecera += ' ';
    s.Escribe(cabecera.data(), cabecera.size());

    for (int i = 0; i < nNom; ++i)
        EscribeRegistro<TNombreAsig, TamImagenNomAsig>(s, Escuela().NomAsig[i]);
    for (int i = 0; i < nGr; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Escuela().Grupos[i]);
    for (int i = 0; i < nPr; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Escuela().Profes[i]);
    for (int i = 0; i < nAu; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Escuela().Aulas[i]);
    for (int i = 0; i < nLin; ++i)
        EscribeRegistro<TLineaAsig, TamImagenLineaAsig>(s, *ObtenLineaAsig(i));
    for (int i = 0; i < nAp; ++i)
        EscribeRegistro<TAsigProf, TamImagenAsigProf>(s, Escuela().AsigProf[i]);

    // Headers carry the stored column count; the matrices keep their own.
    std::vector<int> columnas(MaxConexiones, 0);
    for (int j = 0; j < MaxConexiones; ++j) {
        TConexion cx = Escuela().Conexiones[j];
        if (TieneMatriz(cx)) {
            columnas[j] = ColumnasGuardadas(cx);
            cx.Columnas = columnas[j];
        }
        EscribeRegistro<TConexion, TamImagenConexion>(s, cx);
    }
    TCeldaConexion vacia{};
    IniciaCeldaConexion(&vacia);
    for (int j = 0; j < MaxConexiones; ++j) {
        const TConexion& c = Escuela().Conexiones[j];
        if (!TieneMatriz(c)) continue;
        const size_t fin = static_cast<size_t>(c.Filas + 1) * c.Columnas; // the spare cell
        for (int k = 0; k <= c.Filas; ++k)
            for (int l = 0; l <= columnas[j]; ++l) {
                const size_t idx = static_cast<size_t>(k) * c.Columnas + l;
                EscribeRegistro<TCeldaConexion, TamImagenCelda>(s, idx < fin ? c.Celdas[idx] : vacia);
            }
    }

    s.Escribe(Escuela().ComentarioDatos, LongComentario);
    for (int k = 0; k <= ultima; ++k) {
        TSesion ses = Escuela().Sesiones[k];
        ses.Marcas &= MarcaFija | MarcaMarcada; // a search's own marks mean nothing in a file
        EscribeRegistro<TSesion, TamImagenSesion>(s, ses);
    }
    s.Escribe(Escuela().ComentarioSolucion, LongComentario);
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (Escuela().TextosLibres[i].Posicion != -1)
            EscribeRegistro<TTextoLibre, TamImagenTextoLibre>(s, *ObtenTextoLibre(i));
    const int nCom = std::min(nGr + nPr + nAu, MaxComentarios);
    for (int i = 0; i < nCom; ++i)
        EscribeRegistro<TComentario, TamImagenComentario>(s, Escuela().ComentariosEntidades[i]);
}

// A full disk and a failing one call for different remedies: the system's
// reason is said.
void MensajeEscritura(const std::string& ruta, int errnum)
{
    plat::MuestraMensaje(
        plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
        TraduceFormato("SErrorEscritura",
                       "No se ha podido escribir el archivo %s: %s. El archivo anterior se conserva.",
                       plat::RutaMostrable(ruta), plat::TextoErrorSistema(errnum)));
}

} // namespace

std::string ImagenArchivoDatos()
{
    if (!Escuela().NomAsig) return {};
    Salida s(nullptr);
    EscribeModelo(s);
    return std::move(s.Memoria());
}

int SalvarArchivoDatos(const std::string& ruta, TipoEscritura tipo)
{
    if (!Escuela().NomAsig || ruta.empty()) {
        MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        return 0;
    }
    const fs::path destino(ruta);
    if (plat::MinusculasCp1252(destino.filename().string()) == "anonimo.dat") {
        const auto r = plat::MuestraMensaje(
            plat::TipoMensaje::Confirmacion, IdiomaActual().TituloAdvertencia,
            TraduceTexto("SGuardaAnonimo",
                         "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. \xBFSalvar?"),
            plat::Botones::SiNo);
        if (r != plat::Respuesta::Si) return 0;
    }

    // The user's own data file, kept where the user likes: a symbolic link
    // keeps pointing where it did (its target gets the save),
    // the file keeps its mode, owner and group, and the old file is replaced
    // only when the whole new one is on disk.
    plat::EscrituraAparte escritura(destino, plat::Enlace::Sigue);
    if (const plat::ResultadoEscritura r = escritura.Abre(); !r) {
        if (r.soloLectura) {
            plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                                 TraduceFormato("SArchivoSoloLectura",
                                                "El archivo %s es de solo lectura: no se ha guardado.",
                                                plat::RutaMostrable(ruta)));
        } else if (r.errnum == EACCES || r.errnum == EROFS || r.errnum == EPERM) {
            const fs::path real = escritura.Real();
            const fs::path carpeta = real.parent_path().empty() ? fs::path(".") : real.parent_path();
            plat::MuestraMensaje(
                plat::TipoMensaje::Error, IdiomaActual().TituloAtencion,
                TraduceFormato("SCarpetaSinEscritura",
                               "No se puede escribir en la carpeta %s: el archivo no se ha guardado.",
                               plat::RutaMostrable(carpeta)));
        } else {
            MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        }
        return 0;
    }
    plat::ResultadoEscritura r;
    {
        plat::Ocupado ocupado;
        EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " +
                             plat::RutaMostrable(ruta));
        Salida s(&escritura);
        EscribeModelo(s);
        s.Vuelca();
        r = escritura.Confirma();
    }
    if (!r.EnSuSitio()) {
        MensajeEscritura(ruta, r.errnum);
        return 0;
    }
    if (!r) {
        // The new file is the one in place, read as any other: the save is
        // done. Only the disk has not said it keeps the change, which a power
        // cut now could undo: said as it is.
        plat::MuestraMensaje(plat::TipoMensaje::Advertencia, IdiomaActual().TituloAdvertencia,
                             TextoEscritoSinConfirmar(plat::RutaMostrable(ruta)));
    }

    if (tipo == TipoEscritura::Datos) {
        Escuela().SolucionModificada = 0;
        Escuela().DatosModificados = 0;
        if (ServArchivo().ActualizarHistoria) ServArchivo().ActualizarHistoria({});
        if (ServArchivo().SalvarConfiguracion) ServArchivo().SalvarConfiguracion();
    }
    return 1;
}

// ---------------------------------------------------------------- reading

namespace {

bool EsRef(int32_t v, int cap)
{
    return (v >= 0 && v < cap) || v == VACIO || v == INDETERMINADO;
}
bool EsConexion(int16_t v)
{
    return (v >= 0 && v < MaxConexiones) || v == VACIO || v == INDETERMINADO;
}

template <class R> bool LeeRegistros(Lector& in, int n, int tam, std::vector<R>& v, Error& e, const char* que)
{
    v.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = in.Toma(static_cast<size_t>(tam));
        if (!p) {
            e = {Fallo::Danado, que};
            return false;
        }
        std::memset(static_cast<void*>(&v[i]), 0, sizeof(R));
        imagen::Lee(p, v[i]);
    }
    return true;
}

bool EsEspacio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

namespace datos_detalle {

bool LeeCabecera(std::string_view d, size_t& pos, std::string& magia, int* enteros, int n)
{
    while (pos < d.size() && EsEspacio(d[pos]))
        ++pos;
    const size_t ini = pos;
    while (pos < d.size() && !EsEspacio(d[pos])) {
        if (pos - ini >= 64) return false; // no magic of ours is this long
        ++pos;
    }
    magia.assign(d.substr(ini, pos - ini));
    if (magia.empty()) return false;
    for (int i = 0; i < n; ++i) {
        while (pos < d.size() && EsEspacio(d[pos]))
            ++pos;
        bool negativo = false;
        if (pos < d.size() && (d[pos] == '-' || d[pos] == '+')) negativo = d[pos++] == '-';
        long long v = 0;
        int cifras = 0;
        while (pos < d.size() && d[pos] >= '0' && d[pos] <= '9') {
            v = v * 10 + (d[pos++] - '0');
            if (++cifras > 10) return false;
        }
        if (cifras == 0) return false;
        if (negativo) v = -v;
        if (v < INT32_MIN || v > INT32_MAX) return false;
        enteros[i] = static_cast<int>(v);
    }
    if (pos >= d.size()) return false;
    ++pos; // the blank after the last integer
    return true;
}

Error CompruebaCabecera(const CabeceraDatos& h)
{
    auto danada = [](const char* que) { return Error{Fallo::Danado, que}; };
    if (h.NumDias < 1 || h.NumDias > tv::MaxDias || h.NumHoras < 1 || h.NumHoras > tv::MaxHoras)
        return danada("d\xED"
                      "as u horas");
    // The general parameters accept cuts up to the longest day whatever the
    // hours, and a cut past the day only draws no line: such a file is ours.
    for (int corte : {h.Corte1, h.Corte2, h.Corte3, h.Corte4, h.Corte5, h.Corte6})
        if (corte < 0 || corte > tv::MaxHoras) return danada("cortes");
    if (h.MediasHoras != 0 && h.MediasHoras != 1) return danada("medias horas");
    const struct
    {
        int cuenta, capacidad;
    } cuentas[] = {{h.NumNomAsig, MaxNomAsig},        {h.NumGrupos, MaxGrupos},
                   {h.NumProfes, MaxProfes},          {h.NumAulas, MaxAulas},
                   {h.NumLineasAsig, MaxLineasAsig},  {h.NumAsigProf, MaxAsigProf},
                   {h.UltimaSesion, MaxSesiones - 1}, {h.NumTextosLibres, MaxTextosLibres}};
    for (const auto& k : cuentas) {
        if (k.cuenta < 0) return danada("contadores");
        if (k.cuenta > k.capacidad) return {Fallo::NoCabe, {}};
    }
    return {};
}

void InformaFallo(const Error& e)
{
    switch (e.fallo) {
    case Fallo::Ninguno:
        break;
    case Fallo::Incompatible:
        MensajeError("SArchivNoComp", "Archivo incompatible.");
        break;
    case Fallo::NoCabe:
        MensajeError("SArchivNoCabe", "Este archivo no cabe en la memoria.");
        break;
    case Fallo::Memoria:
        MensajeMemoria("EN LEER");
        break;
    case Fallo::Danado:
        MensajeDanado(e.detalle);
        break;
    }
}

} // namespace datos_detalle

namespace datos_detalle {
namespace {

Error Danado(const char* que)
{
    return {Fallo::Danado, que};
}

// `n` records of a table: of the current image from format letter 'K' on
// (`k`), else of the older one.
template <class R>
bool LeeTabla(Lector& in, bool k, int n, int tam, int tamAntiguo, std::vector<R>& v, Error& e,
              const char* que)
{
    if (k) return LeeRegistros(in, n, tam, v, e, que);
    v.resize(static_cast<size_t>(n));
    for (auto& r : v) {
        const uint8_t* p = in.Toma(static_cast<size_t>(tamAntiguo));
        if (!p) {
            e = Danado(que);
            return false;
        }
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        imagen::LeeAntigua(p, r);
    }
    return true;
}

// Every record at its own slot, or an empty one.
template <class R, class Id> bool EnSuSitio(const std::vector<R>& v, Id R::*id)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (static_cast<long long>(v[i].*id) != static_cast<long long>(i) && v[i].*id != VACIO) return false;
    return true;
}

// The header: its magic (the format letter) and its integers, checked. `pos`
// ends past it.
Error DecodificaCabecera(std::string_view datos, size_t& pos, Carga& c)
{
    int enteros[EnterosCabecera];
    if (!LeeCabecera(datos, pos, c.magia, enteros, EnterosCabecera)) {
        // A file that does not even start like one of ours is incompatible;
        // one of ours that ends inside its header is damaged.
        std::string m;
        size_t p2 = 0;
        int uno[1];
        if (LeeCabecera(datos.substr(0, std::min<size_t>(datos.size(), 80)), p2, m, uno, 0) && MagiaValida(m))
            return Danado("cabecera");
        return {Fallo::Incompatible, {}};
    }
    if (!MagiaValida(c.magia)) return {Fallo::Incompatible, {}};
    c.letra = std::min(LetraFormato(c.magia), LetraFormatoActual);
    for (int i = 0; i < EnterosCabecera; ++i)
        c.cab.*CamposCabecera[i].campo = enteros[i];
    return CompruebaCabecera(c.cab);
}

// Subject names, groups, teachers and rooms.
Error DecodificaNombresEntidades(Lector& in, Carga& c)
{
    const CabeceraDatos& h = c.cab;
    const bool k = c.letra >= 'K';
    Error e;
    if (!LeeTabla(in, k, h.NumNomAsig, TamImagenNomAsig, imagen::TamImagenNomAsigAntigua, c.nomAsig, e,
                  "asignaturas"))
        return e;
    if (!EnSuSitio(c.nomAsig, &TNombreAsig::Id)) return Danado("asignaturas");
    const int cuentasEnt[3] = {h.NumGrupos, h.NumProfes, h.NumAulas};
    for (int t = 0; t < 3; ++t) {
        std::vector<TEntidad>& v = c.entidades[t];
        if (!LeeTabla(in, k, cuentasEnt[t], TamImagenEntidad, imagen::TamImagenEntidadAntigua, v, e,
                      "grupos, profesores o aulas"))
            return e;
        if (!EnSuSitio(v, &TEntidad::Id)) return Danado("grupos, profesores o aulas");
    }
    return {};
}

// Subject lines, and from them whether the file uses half hours (the width
// of the connection matrices follows).
Error DecodificaLineas(Lector& in, Carga& c)
{
    const CabeceraDatos& h = c.cab;
    const int nLin = h.NumLineasAsig;
    Error e;
    if (!LeeTabla(in, c.letra >= 'K', nLin, TamImagenLineaAsig, imagen::TamImagenLineaAntigua, c.lineas, e,
                  "l\xEDneas de asignaturas"))
        return e;
    bool medio = false;
    for (int i = 0; i < nLin; ++i) {
        const TLineaAsig& l = c.lineas[i];
        if ((l.ID != i && l.ID != VACIO) || !EsRef(l.IdNomAsig, MaxNomAsig) ||
            !EsRef(l.IdActiv, MaxNomAsig) || !EsRef(l.IdGrupo, MaxGrupos) || !EsRef(l.IdProf, MaxProfes) ||
            !EsConexion(l.NCON) || !EsConexion(l.NCONFLEX))
            return Danado("l\xEDneas de asignaturas");
        medio = medio || LineaConMedio(l);
    }
    c.medias = h.MediasHoras || medio;
    c.ancho = h.NumDias * h.NumHoras * (1 + c.medias);
    return {};
}

// Subject-teacher rows.
Error DecodificaAsigProf(Lector& in, Carga& c)
{
    Error e;
    const int nAp = c.cab.NumAsigProf;
    if (!LeeRegistros(in, nAp, TamImagenAsigProf, c.asigProf, e, "asignaturas y profesores")) return e;
    for (int i = 0; i < nAp; ++i) {
        const TAsigProf& a = c.asigProf[i];
        if (a.ID != i) continue; // reset when put in place
        if (!EsRef(a.IdNomAsig, MaxNomAsig)) return Danado("asignaturas y profesores");
        for (int32_t p : a.IdProfes)
            if (!EsRef(p, MaxProfes)) return Danado("asignaturas y profesores");
    }
    return {};
}

// The matrix of connection `j`, stored with its rows and columns, into one
// of the file's width (c.ancho); the connection takes that width.
Error DecodificaMatriz(Lector& in, Carga& c, int j)
{
    TConexion& cx = c.conexiones[j];
    if (cx.Filas > MaxMiembrosConexion || cx.Columnas > c.ancho) return Danado("matrices de conexiones");
    const size_t guardadas = static_cast<size_t>(cx.Filas + 1) * (cx.Columnas + 1);
    if (in.Quedan() / TamImagenCelda < guardadas) return Danado("matrices de conexiones");
    const size_t total = static_cast<size_t>(cx.Filas + 1) * c.ancho + 1;
    c.matrices[j].reset(new (std::nothrow) TCeldaConexion[total]);
    if (!c.matrices[j]) return {Fallo::Memoria, {}};
    for (size_t q = 0; q < total; ++q)
        IniciaCeldaConexion(&c.matrices[j][q]);
    for (int f = 0; f <= cx.Filas; ++f)
        for (int l = 0; l <= cx.Columnas; ++l) {
            const size_t idx = static_cast<size_t>(f) * c.ancho + l;
            TCeldaConexion& celda = c.matrices[j][idx];
            imagen::Lee(in.Toma(TamImagenCelda), celda);
            if (idx + 1 == total) continue; // the spare cell past the last row is never used
            if ((celda.Linea < 0 || celda.Linea >= MaxLineasAsig) && celda.Linea != VACIO)
                return Danado("matrices de conexiones");
            if (!(celda.Sesion >= -1 && celda.Sesion < MaxSesiones) && celda.Sesion != VACIO)
                return Danado("matrices de conexiones");
            if (!(celda.Posicion >= -1 && celda.Posicion < MaxCeldasSemana) && celda.Posicion != VACIO)
                return Danado("matrices de conexiones");
        }
    cx.Columnas = c.ancho;
    return {};
}

// Every connection slot and, from format letter 'K' on, the matrices of
// those that have one.
Error DecodificaConexiones(Lector& in, Carga& c)
{
    c.conexiones.resize(MaxConexiones);
    c.matrices.resize(MaxConexiones);
    std::vector<uint32_t> palabras(MaxConexiones);
    for (int j = 0; j < MaxConexiones; ++j) {
        const uint8_t* p = in.Toma(TamImagenConexion);
        if (!p) return Danado("conexiones");
        TConexion& cx = c.conexiones[j];
        std::memset(static_cast<void*>(&cx), 0, sizeof cx);
        imagen::Lee(p, cx, palabras[j]);
    }
    if (c.letra < 'K') return {};
    for (int j = 0; j < MaxConexiones; ++j) {
        const TConexion& cx = c.conexiones[j];
        if (!(cx.Filas > 0 && cx.Columnas > 0 && palabras[j] != 0)) continue;
        if (Error e = DecodificaMatriz(in, c, j); e.fallo != Fallo::Ninguno) return e;
    }
    return {};
}

// A comment of fixed length into `destino`.
Error DecodificaComentario(Lector& in, std::string& destino, const char* que)
{
    const uint8_t* p = in.Toma(LongComentario);
    if (!p) return Danado(que);
    destino.assign(reinterpret_cast<const char*>(p), LongComentario);
    return {};
}

// Sessions: references in range, rings closed.
Error DecodificaSesiones(Lector& in, Carga& c)
{
    Error e;
    const int n = c.cab.UltimaSesion + 1;
    if (!LeeRegistros(in, n, TamImagenSesion, c.sesiones, e, "sesiones")) return e;
    for (const TSesion& s : c.sesiones)
        if (!EsRef(s.IdNomAsig, MaxNomAsig) || !EsRef(s.IdGrupo, MaxGrupos) || s.Linea < 0 ||
            (s.Linea >= MaxLineasAsig && s.Linea != VACIO))
            return Danado("sesiones");
    if (!SesionesValidas(c.sesiones.data(), n)) return Danado("sesiones o sus anillos");
    return {};
}

// Free texts: by reference from format letter 'I' on, before it by the
// abbreviations of their teacher, group and room (kept in c.abrevTextos).
// A position outside the week leaves a text unplaced.
Error DecodificaTextos(Lector& in, Carga& c)
{
    Error e;
    const int nTex = c.cab.NumTextosLibres;
    c.textos.resize(static_cast<size_t>(nTex));
    if (c.letra >= 'I') {
        if (!LeeRegistros(in, nTex, TamImagenTextoLibre, c.textos, e, "textos libres")) return e;
        for (const TTextoLibre& t : c.textos)
            if (!EsRef(t.IdProf, MaxProfes) || !EsRef(t.IdGrupo, MaxGrupos) || !EsRef(t.IdAula, MaxAulas))
                return Danado("textos libres");
    } else {
        c.abrevTextos.resize(static_cast<size_t>(nTex));
        for (int i = 0; i < nTex; ++i) {
            const uint8_t* q = in.Toma(TamImagenTextoLibre);
            if (!q) return Danado("textos libres");
            TTextoLibre& t = c.textos[i];
            std::memset(static_cast<void*>(&t), 0, sizeof t);
            t.Posicion = imagen::TomaI16(q, 0);
            for (int a = 0; a < 3; ++a)
                imagen::TomaTexto(q, 2 + 5 * a, c.abrevTextos[i][a].data(), 5);
            for (int l = 0; l < 5; ++l)
                imagen::TomaTexto(q, 17 + 26 * l, t.Lineas[l], 26);
        }
    }
    const int semana = c.cab.NumDias * c.cab.NumHoras * 2;
    for (TTextoLibre& t : c.textos)
        if (t.Posicion < 0 || t.Posicion >= semana) t.Posicion = -1;
    return {};
}

// The comments of every group, teacher and room.
Error DecodificaComentarios(Lector& in, Carga& c)
{
    Error e;
    const int nCom = c.cab.NumGrupos + c.cab.NumProfes + c.cab.NumAulas;
    if (!LeeRegistros(in, nCom, TamImagenComentario, c.comentarios, e, "comentarios")) return e;
    for (const TComentario& cm : c.comentarios)
        if (!(cm.IdEntidad >= 0 && cm.IdEntidad < MaxGrupos) && cm.IdEntidad != VACIO)
            return Danado("comentarios");
    return {};
}

} // namespace

Error DecodificaActual(std::string_view datos, Carga& c)
{
    size_t pos = 0;
    if (Error e = DecodificaCabecera(datos, pos, c); e.fallo != Fallo::Ninguno) return e;
    Lector in(datos, pos);
    // The parts in the order the file holds them; the first refused ends it.
    const std::function<Error()> partes[] = {
        [&] { return DecodificaNombresEntidades(in, c); },
        [&] { return DecodificaLineas(in, c); },
        [&] { return DecodificaAsigProf(in, c); },
        [&] { return DecodificaConexiones(in, c); },
        [&] { return DecodificaComentario(in, c.comDatos, "comentario de los datos"); },
        [&] { return DecodificaSesiones(in, c); },
        [&] { return DecodificaComentario(in, c.comSolucion, "comentario de la soluci\xF3n"); },
        [&] { return DecodificaTextos(in, c); },
        [&] { return DecodificaComentarios(in, c); },
    };
    for (const auto& parte : partes)
        if (Error e = parte(); e.fallo != Fallo::Ninguno) return e;
    return {};
}

} // namespace datos_detalle

namespace {

// Writes session k into the grids of its group, teacher and room over the
// cells it covers inside the week.
void OcupaSesion(int k)
{
    TSesion& s = Escuela().Sesiones[k];
    const int semana = CeldasSemana(Escuela());
    if (s.Posicion < 0 || s.Posicion >= semana) {
        s.Posicion = -1;
        return;
    }
    auto usable = [](int32_t id, const TEntidad* arr) {
        return id < INDETERMINADO && id >= 0 && arr[id].Id != VACIO;
    };
    TEntidad* g = nullptr;
    if (usable(s.IdGrupoR, Escuela().Grupos))
        g = &Escuela().Grupos[s.IdGrupoR];
    else if (usable(s.IdGrupo, Escuela().Grupos))
        g = &Escuela().Grupos[s.IdGrupo];
    auto elige = [&](TEntidad* arr, int32_t r, int32_t id, int32_t elegido) -> TEntidad* {
        if (usable(r, arr)) return &arr[r];
        if (usable(id, arr)) return &arr[id];
        if (id == INDETERMINADO && usable(elegido, arr)) return &arr[elegido];
        return nullptr;
    };
    TEntidad* pr = elige(Escuela().Profes, s.IdProfR, s.IdProf, s.IdProfElegido);
    TEntidad* au = elige(Escuela().Aulas, s.IdAulaR, s.IdAula, s.IdAulaElegida);
    const int fin = std::min(s.Posicion + static_cast<int>(s.Duracion), semana);
    for (int c = s.Posicion; c < fin; ++c)
        for (TEntidad* e : {g, pr, au})
            if (e && e->Ocupacion) e->Ocupacion[c] = k;
}

} // namespace

namespace datos_detalle {

// What the current format names by text: the room of every line (its stored
// reference is not trusted), and the entities of letter 'H' free texts.
void Coloca(Carga& c, const std::string& rutaDatos)
{
    PasosColocacion pasos;
    pasos.Resuelve = [&c] {
        for (TLineaAsig& l : c.lineas) {
            Escuela().NumEntidadesBusqueda = &Escuela().NumAulas;
            l.IdAula = BuscaEntidad(Escuela().Aulas, l.AULA, -1);
        }
        for (size_t i = 0; i < c.abrevTextos.size(); ++i) {
            TTextoLibre& t = c.textos[i];
            Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
            t.IdProf = BuscaEntidad(Escuela().Profes, c.abrevTextos[i][0].data(), -1);
            Escuela().NumEntidadesBusqueda = &Escuela().NumGrupos;
            t.IdGrupo = BuscaEntidad(Escuela().Grupos, c.abrevTextos[i][1].data(), -1);
            Escuela().NumEntidadesBusqueda = &Escuela().NumAulas;
            t.IdAula = BuscaEntidad(Escuela().Aulas, c.abrevTextos[i][2].data(), -1);
        }
    };
    ColocaDatosLeidos(c, rutaDatos, pasos);
}

} // namespace datos_detalle

// ---------------------------------------------------------------- companions and tables

namespace datos_detalle {

void CopiaEntidades(const std::vector<TEntidad>& leidas, TEntidad* arr)
{
    // Every byte but the grid's address, which the slot keeps: written
    // without reading the slot first, a page of the array is copied once
    // when first written, not mapped for the read and copied again.
    constexpr size_t antes = offsetof(TEntidad, Ocupacion);
    constexpr size_t despues = antes + sizeof(TEntidad::Ocupacion);
    for (size_t i = 0; i < leidas.size(); ++i) {
        auto* d = reinterpret_cast<char*>(&arr[i]);
        const auto* o = reinterpret_cast<const char*>(&leidas[i]);
        std::memcpy(d, o, antes);
        std::memcpy(d + despues, o + despues, sizeof(TEntidad) - despues);
    }
}

// Distinct teacher departments, for the windows' table.
void ListaDepartamentos()
{
    if (!ServArchivo().ListaDepartamentos) return;
    std::vector<std::string> v;
    std::set<std::string> vistos;
    for (int i = 0; i < Escuela().NumProfes; ++i) {
        if (Escuela().Profes[i].Id == VACIO) continue;
        std::string d(Escuela().Profes[i].Texto2,
                      strnlen(Escuela().Profes[i].Texto2, sizeof Escuela().Profes[i].Texto2));
        if (vistos.insert(d).second) v.push_back(d);
    }
    ServArchivo().ListaDepartamentos(v);
}

namespace {

// The bytes of the companion comment file <folder>/<name>.QOM of
// `rutaDatos`: none when there is none. Read before the data set is put in
// place, where a folder or a file that cannot be read stops the reading
// with nothing changed (said, naming it); met later, a stop would leave the
// data set half there.
std::optional<std::string> LeeComentariosAntiguos(const std::string& rutaDatos)
{
    if (rutaDatos.empty()) return std::nullopt;
    const fs::path datos(rutaDatos);
    const fs::path qom = plat::BuscaEnCarpeta(datos.parent_path(), datos.stem().string() + ".QOM");
    if (!plat::ExisteArchivo(qom)) return std::nullopt;
    std::string d;
    errno = 0;
    if (!plat::LeeArchivo(qom, d))
        throw plat::ErrorTabla("No se puede leer " + plat::RutaMostrable(qom) + ": " +
                               plat::TextoErrorSistema(errno ? errno : EIO) + ".");
    return d;
}

// The companion's comment records, read into the comment records from
// record 0 (lookups against the model's entities as they stand).
void PonComentariosAntiguos(const std::string& d)
{
    size_t pos = 14;
    for (int i = 0; i < MaxComentarios && pos < d.size(); ++i, pos += 316) {
        uint8_t r[316] = {};
        std::memcpy(r, d.data() + pos, std::min<size_t>(316, d.size() - pos));
        const char tipo = static_cast<char>(r[0]);
        if (tipo != 'P' && tipo != 'G' && tipo != 'A' && r[0] != 255) break;
        TComentario& cm = Escuela().ComentariosEntidades[i];
        cm.Tipo = tipo;
        char abrev[5];
        imagen::TomaTexto(r, 1, abrev, 5);
        if (tipo == 'P') {
            Escuela().NumEntidadesBusqueda = &Escuela().NumProfes;
            cm.IdEntidad = BuscaEntidad(Escuela().Profes, abrev, -1);
        } else if (tipo == 'G') {
            Escuela().NumEntidadesBusqueda = &Escuela().NumGrupos;
            cm.IdEntidad = BuscaEntidad(Escuela().Grupos, abrev, -1);
        } else if (tipo == 'A') {
            Escuela().NumEntidadesBusqueda = &Escuela().NumAulas;
            cm.IdEntidad = BuscaEntidad(Escuela().Aulas, abrev, -1);
        }
        // A pattern match would leave the "undetermined" mark, which names no record.
        if (cm.IdEntidad == INDETERMINADO) cm.IdEntidad = VACIO;
        imagen::TomaTexto(r, 6, cm.Texto, 300);
    }
}

} // namespace

void ColocaDatosLeidos(DatosLeidos& d, const std::string& rutaDatos, const PasosColocacion& pasos)
{
    const std::optional<std::string> comentarios = LeeComentariosAntiguos(rutaDatos);
    Escuela().HayErrores = 0;
    BorraModelo();
    BorraSolucion(1);
    // The hours a view shows are narrowed only by this file's own
    // configuration: those the data set open before (or the program's
    // defaults) kept would hide the later hours of a longer day. The look of
    // the cells stays.
    for (TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        f.HoraDesde = 1;
        f.HoraHasta = tv::MaxHoras;
    }
    if (ServArchivo().LeerConfiguracion) ServArchivo().LeerConfiguracion(rutaDatos);
    if (ServArchivo().ActualizarHistoria) ServArchivo().ActualizarHistoria(rutaDatos);

    for (const EnteroCabecera& e : CamposCabecera)
        if (e.global) Escuela().*e.global = d.cab.*e.campo;
    ReconstruyeBloquesDia();
    // A layout stored when the day was longer shows no rows or columns this
    // week does not have.
    for (TFormatoCelda& f : PresentacionActual().FormatosCelda) {
        if (f.HoraHasta > Escuela().NumHoras) f.HoraHasta = Escuela().NumHoras;
        if (f.HoraDesde > f.HoraHasta) f.HoraDesde = 1;
    }

    std::copy(d.nomAsig.begin(), d.nomAsig.end(), Escuela().NomAsig);
    TEntidad* arrs[3] = {Escuela().Grupos, Escuela().Profes, Escuela().Aulas};
    for (int t = 0; t < 3; ++t)
        CopiaEntidades(d.entidades[t], arrs[t]);
    ListaDepartamentos();
    if (pasos.Resuelve) pasos.Resuelve();

    for (size_t i = 0; i < d.lineas.size(); ++i) {
        const TLineaAsig& l = Escuela().LineasAsig[i] = d.lineas[i];
        if (l.IdAula == INDETERMINADO) Escuela().AulaIndeterminada = 1;
        if (l.IdProf == INDETERMINADO) Escuela().ProfIndeterminado = 1;
        if (l.NCONFLEX < INDETERMINADO) Escuela().ConexionesFlexibles = 1;
    }
    if (d.medias) Escuela().MediasHoras = 1;
    for (const auto& v : d.entidades)
        for (const TEntidad& e : v)
            if (e.Id != VACIO && e.PREF[0]) Escuela().MacrosPref = 1;

    // Subject-teacher rows: one that does not sit in its own slot is dropped.
    // The rows past the file's are empty since the reset above.
    std::copy(d.asigProf.begin(), d.asigProf.end(), Escuela().AsigProf);
    int ultimoAp = -1;
    const int filasAp = static_cast<int>(std::min<size_t>(d.asigProf.size(), MaxAsigProf));
    for (int i = 0; i < filasAp; ++i) {
        TAsigProf& a = Escuela().AsigProf[i];
        if (a.ID != i && a.ID != VACIO) {
            std::memset(static_cast<void*>(&a), 0, sizeof a);
            a.ID = a.IdNomAsig = VACIO;
            for (int32_t& pr : a.IdProfes)
                pr = VACIO;
        }
        if (a.ID != VACIO) ultimoAp = i;
    }
    Escuela().NumAsigProf = ultimoAp + 1;

    for (size_t j = 0; j < d.conexiones.size(); ++j) {
        TConexion& cx = Escuela().Conexiones[j];
        delete[] cx.Lineas;
        delete[] cx.Celdas;
        cx = d.conexiones[j];
        cx.Lineas = nullptr;
        cx.Celdas = j < d.matrices.size() ? d.matrices[j].release() : nullptr;
    }
    if (!d.comDatos.empty()) std::memcpy(Escuela().ComentarioDatos, d.comDatos.data(), LongComentario);

    if (d.conSolucion) {
        int ultimoP = -1;
        for (size_t k = 0; k < d.sesiones.size(); ++k)
            PonSesionLeida(static_cast<int>(k), d.sesiones[k], ultimoP);
        std::memcpy(Escuela().ComentarioSolucion, d.comSolucion.data(), LongComentario);
        std::copy(d.textos.begin(), d.textos.end(), Escuela().TextosLibres);
        ListaTextosCelda();
    }
    if (pasos.Remata) pasos.Remata();

    if (comentarios) PonComentariosAntiguos(*comentarios);
    std::copy(d.comentarios.begin(), d.comentarios.end(), Escuela().ComentariosEntidades);

    EstadoDatosNuevos(d.conSolucion);
    Escuela().MarcaArchivoLeido = d.magia;
    if (d.conSolucion) ServDatos().Progreso(0);
}

void PonSesionLeida(int k, const TSesion& s, int& ultimoPct)
{
    Escuela().Sesiones[k] = s;
    if (Escuela().Sesiones[k].Duracion == 1) Escuela().MediasHoras = 1;
    RegistraAsigProf(k);
    const int pct = k * 100 / (Escuela().UltimaSesion + 1);
    if (pct % 2 == 0 && pct != ultimoPct) {
        ServDatos().Progreso(pct);
        ultimoPct = pct;
    }
    OcupaSesion(k);
}

bool SesionesValidas(const TSesion* ses, int n)
{
    std::vector<uint8_t> entrantes(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const TSesion& s = ses[i];
        const bool refs =
            ((s.Linea >= 0 && s.Linea < MaxLineasAsig) || s.Linea == VACIO) &&
            EsRef(s.IdNomAsig, MaxNomAsig) && EsRef(s.IdGrupo, MaxGrupos) && EsRef(s.IdGrupoR, MaxGrupos) &&
            EsRef(s.IdProf, MaxProfes) && EsRef(s.IdProfElegido, MaxProfes) &&
            EsRef(s.IdProfGuardado, MaxProfes) && EsRef(s.IdProfR, MaxProfes) && EsRef(s.IdAula, MaxAulas) &&
            EsRef(s.IdAulaElegida, MaxAulas) && EsRef(s.IdAulaGuardada, MaxAulas) &&
            EsRef(s.IdAulaR, MaxAulas) && (s.FilaAsigProf == -1 || EsRef(s.FilaAsigProf, MaxAsigProf)) &&
            EsConexion(s.NCON) && EsConexion(s.NCONFLEX);
        if (!refs) return false;
        if (s.Siguiente < 0 || s.Siguiente >= n || entrantes[s.Siguiente]++) return false;
    }
    return true;
}

void ListaTextosCelda()
{
    if (!ServArchivo().ListaTextosCelda) return;
    std::vector<std::string> v;
    std::set<std::string> vistos;
    for (int i = 0; i < Escuela().NumTextosLibres && i < MaxTextosLibres; ++i) {
        const TTextoLibre& t = Escuela().TextosLibres[i];
        if (t.Posicion == -1) continue;
        for (const auto& l : t.Lineas) {
            std::string s(l, strnlen(l, sizeof l));
            if (!s.empty() && vistos.insert(s).second) v.push_back(s);
        }
    }
    ServArchivo().ListaTextosCelda(v);
}

} // namespace datos_detalle

} // namespace entorno
