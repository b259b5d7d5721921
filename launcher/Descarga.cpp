#include "launcher/Descarga.h"

#include "launcher/Curl.h"
#include "launcher/Firma.h"
#include "launcher/Version.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/NombreTemporal.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/TemporalesHuerfanos.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lanzador {
namespace {

namespace fs = std::filesystem;

// A signature is 64 bytes; a few more are allowed so that a wrong one is
// refused by the check rather than by the transfer.
constexpr std::size_t MaxFirma = 1024;
// Waits between pumps while the transfer has nothing to do.
constexpr int EsperaMs = 20;

struct BorraMulti
{
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Where the installer's bytes go: written aside beside its place, as every
// whole file the programs write (a temporary held until the rename, each
// write, flush and rename under the disk probe), hashed as they arrive and
// counted against the signed size, which no transfer may pass.
struct Recepcion
{
    plat::EscrituraAparte& escritura;
    std::int64_t limite;
    std::int64_t bytes = 0;
    Sha256 resumen{};
    bool excedida = false;
    bool fallo = false;
};

std::size_t EscribeInstalador(char* datos, std::size_t tam, std::size_t n, void* usuario)
{
    auto* r = static_cast<Recepcion*>(usuario);
    const std::size_t bytes = tam * n;
    // Refused before a byte of it is written: the file never passes the bound.
    if (static_cast<std::uint64_t>(r->bytes) + bytes > static_cast<std::uint64_t>(r->limite)) {
        r->excedida = true;
        return 0;
    }
    if (!r->escritura.Escribe(std::string_view(datos, bytes))) {
        r->fallo = true;
        return 0;
    }
    r->bytes += static_cast<std::int64_t>(bytes);
    r->resumen.Anade(datos, bytes);
    return bytes;
}

// One FTP session: every file comes through the same connection.
class Sesion
{
  public:
    Sesion(const ConfigActualizacion& c, InterfazDescarga& ui) : config_(c), ui_(ui)
    {
        e_ = red::NuevoCurl("ftp", c.usuarioFtp, c.claveFtp);
        m_.reset(curl_multi_init());
        if (!e_ || !m_) return;
        CURL* e = e_.get();
        const long segundos = static_cast<long>((Tiempos().sinDatos.count() + 999) / 1000);
        // Into "html", then into "vlv8", one folder at a time; passive, and the
        // data connection goes to the server's own address whatever it says.
        curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, segundos);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, segundos);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Sesion::Progreso);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
        // The library would take a refused SIZE (550) for a missing file; the
        // size is asked here instead, as a command allowed to fail, and its
        // reply read from the exchange with the server.
        curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Sesion::Intercambio);
        curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    }
    bool Valida() const { return e_ && m_; }

    // Fetches `nombre` of "html/vlv8" through `escribe`. With `informa` its
    // size is asked first and the progress passed on to the window.
    CURLcode Trae(const std::string& nombre, curl_write_callback escribe, void* destino, bool informa)
    {
        red::Url url = red::NuevaUrl("ftp", config_.servidor, config_.puertoFtp, "/html/vlv8/" + nombre);
        if (!url) return CURLE_URL_MALFORMAT;
        red::Cabeceras tam;
        if (informa) {
            tam.reset(curl_slist_append(nullptr, ("*SIZE " + nombre).c_str()));
            if (!tam) return CURLE_OUT_OF_MEMORY;
        }
        CURL* e = e_.get();
        curl_easy_setopt(e, CURLOPT_CURLU, url.get());
        curl_easy_setopt(e, CURLOPT_PREQUOTE, tam.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, escribe);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, destino);
        informa_ = informa;
        tamInformado_ = -1;
        CURLcode r = Ejecuta();
        curl_easy_setopt(e, CURLOPT_CURLU, nullptr);
        curl_easy_setopt(e, CURLOPT_PREQUOTE, nullptr);
        informa_ = false;
        return r;
    }
    bool Parado() const { return parado_; }
    // The size the server gave for the last file fetched with `informa`, -1 none.
    std::int64_t TamInformado() const { return tamInformado_; }

  private:
    // The transfer advances in steps of at most EsperaMs; between them the
    // window gets its events, and its request to stop ends the transfer.
    CURLcode Ejecuta()
    {
        CURLcode r = CURLE_RECV_ERROR;
        if (curl_multi_add_handle(m_.get(), e_.get()) != CURLM_OK) return r;
        int vivos = 1;
        while (vivos > 0) {
            if (curl_multi_perform(m_.get(), &vivos) != CURLM_OK) break;
            if (vivos == 0) break;
            curl_multi_poll(m_.get(), nullptr, 0, EsperaMs, nullptr);
            plat::Bombea();
            if (ui_.Parar()) {
                parado_ = true;
                r = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        int quedan = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_.get(), &quedan))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == e_.get()) r = msg->data.result;
        curl_multi_remove_handle(m_.get(), e_.get());
        return r;
    }

    static int Progreso(void* usuario, curl_off_t, curl_off_t hechos, curl_off_t, curl_off_t)
    {
        auto* s = static_cast<Sesion*>(usuario);
        if (s->informa_) s->ui_.Progreso(hechos, s->tamInformado_ > 0 ? s->tamInformado_ : -1);
        return 0;
    }

    // Commands sent and reply lines received, one at a time: the reply that
    // ends after a SIZE is its answer. Nothing of it is kept or shown (the
    // log-in passes through here too).
    static int Intercambio(CURL*, curl_infotype tipo, char* datos, std::size_t n, void* usuario)
    {
        auto* s = static_cast<Sesion*>(usuario);
        const std::string_view texto(datos, n);
        if (tipo == CURLINFO_HEADER_OUT) {
            s->esperaTam_ = s->informa_ && texto.starts_with("SIZE ");
        } else if (tipo == CURLINFO_HEADER_IN && s->esperaTam_) {
            auto l = LeeLineaFtp(texto);
            if (l && l->final) {
                s->tamInformado_ = TamDeRespuestaSize(texto);
                s->esperaTam_ = false;
            }
        }
        return 0;
    }

    const ConfigActualizacion& config_;
    InterfazDescarga& ui_;
    red::Curl e_;
    std::unique_ptr<CURLM, BorraMulti> m_;
    bool informa_ = false;
    bool parado_ = false;
    bool esperaTam_ = false;
    std::int64_t tamInformado_ = -1;
};

ResultadoDescarga DeCodigo(CURLcode r)
{
    switch (r) {
    case CURLE_LOGIN_DENIED:
        return ResultadoDescarga::AccesoDenegado;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return ResultadoDescarga::NoEncontrado;
    case CURLE_PARTIAL_FILE:
        return ResultadoDescarga::Incompleta;
    case CURLE_ABORTED_BY_CALLBACK:
        return ResultadoDescarga::Interrumpida;
    default:
        return ResultadoDescarga::SinConexion;
    }
}

bool FaltaArchivo(CURLcode r)
{
    return r == CURLE_REMOTE_FILE_NOT_FOUND || r == CURLE_FTP_COULDNT_RETR_FILE;
}

// A small file of "html/vlv8" into memory, up to `limite` bytes.
struct Pequeno
{
    CURLcode codigo = CURLE_OK;
    bool desbordado = false;
    std::string datos;
};
Pequeno TraePequeno(Sesion& sesion, const std::string& nombre, std::size_t limite)
{
    red::Memoria m;
    m.limite = limite;
    Pequeno p;
    p.codigo = sesion.Trae(nombre, red::EscribeMemoria, &m, false);
    p.desbordado = m.desbordada;
    p.datos = std::move(m.datos);
    return p;
}

bool EsDigitos(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ResultadoDescarga CompruebaManifiesto(std::string_view texto, std::string_view firma,
                                      const fs::path& clavePublica, const std::string& nombre,
                                      const std::string& version, const std::optional<std::string>& instalada,
                                      Manifiesto& m)
{
    switch (CompruebaFirma(texto, firma, clavePublica)) {
    case EstadoFirma::Valida:
        break;
    case EstadoFirma::NoValida:
        return ResultadoDescarga::FirmaNoValida;
    case EstadoFirma::SinClave:
        return ResultadoDescarga::SinClavePublica;
    }
    // Signed, yet not a manifest: it vouches for nothing.
    auto leido = LeeManifiesto(texto);
    if (!leido) return ResultadoDescarga::FirmaNoValida;
    // The name follows from the version, and both from the offer: an old
    // installer keeps its own manifest, whatever it is called on the server.
    if (leido->nombre != nombre || leido->version != version || NombreInstalador(version) != nombre)
        return ResultadoDescarga::OtroInstalador;
    if (!instalada || !EsVersionPosterior(leido->version, *instalada)) return ResultadoDescarga::NoPosterior;
    m = std::move(*leido);
    return ResultadoDescarga::Hecha;
}

Descarga DescargaInstalador(const ConfigActualizacion& config, const std::string& nombre,
                            const std::string& version, const fs::path& dirPrograma, InterfazDescarga& ui)
{
    Descarga d;
    // The name comes from the offered version and nothing else: letters and
    // digits that can neither leave the folder nor add a command to the server.
    if (!config.HayServidor() || nombre.empty() || NombreInstalador(version) != nombre) return d;
    auto falla = [&d](ResultadoDescarga r) {
        d.resultado = r;
        return d;
    };
    // A program folder whose names cannot be read has no key missing: it
    // cannot take the installer either, and says why.
    fs::path clave, archivoVersion;
    try {
        clave = plat::BuscaEnCarpeta(dirPrograma, ArchivoClavePublica);
        archivoVersion = plat::BuscaEnCarpeta(dirPrograma, ArchivoVersion);
    } catch (const plat::ErrorTabla& e) {
        d.causa = e.what();
        if (d.causa.ends_with('.')) d.causa.pop_back();
        return falla(ResultadoDescarga::NoGuardada);
    }
    if (!HayClavePublica(clave)) return falla(ResultadoDescarga::SinClavePublica);

    Sesion sesion(config, ui);
    if (!sesion.Valida()) return falla(ResultadoDescarga::SinConexion);

    // The signed manifest first: nothing of the installer is fetched unless
    // it is the one offered, later than the one in place, and of known size.
    const std::string nombreManifiesto = nombre + SufijoManifiesto;
    Pequeno texto = TraePequeno(sesion, nombreManifiesto, MaxManifiesto);
    if (sesion.Parado()) return falla(ResultadoDescarga::Interrumpida);
    if (texto.desbordado) return falla(ResultadoDescarga::FirmaNoValida);
    if (FaltaArchivo(texto.codigo)) return falla(ResultadoDescarga::SinFirma);
    if (texto.codigo != CURLE_OK) return falla(DeCodigo(texto.codigo));
    Pequeno firma = TraePequeno(sesion, nombreManifiesto + SufijoFirma, MaxFirma);
    if (sesion.Parado()) return falla(ResultadoDescarga::Interrumpida);
    if (firma.desbordado) return falla(ResultadoDescarga::FirmaNoValida);
    if (FaltaArchivo(firma.codigo)) return falla(ResultadoDescarga::SinFirma);
    if (firma.codigo != CURLE_OK) return falla(DeCodigo(firma.codigo));

    Manifiesto m;
    const auto instalada = LeeVersionLocal(archivoVersion);
    if (ResultadoDescarga r =
            CompruebaManifiesto(texto.datos, firma.datos, clave, nombre, version, instalada, m);
        r != ResultadoDescarga::Hecha)
        return falla(r);

    const fs::path destino = dirPrograma / nombre;
    auto noGuardada = [&](std::string causa) {
        d.causa = std::move(causa);
        return falla(ResultadoDescarga::NoGuardada);
    };
    // A file of the program's own: a link at its name is replaced, never
    // followed. Executable once it is whole; its temporary goes on any
    // refusal, and a killed download's at the launcher's next start.
    plat::EscrituraAparte escritura(destino, plat::Enlace::Reemplaza);
    escritura.FijaModo(0755);
    if (const plat::ResultadoEscritura a = escritura.Abre(); !a) return noGuardada(a.error);
    Recepcion recepcion{escritura, m.tam};
    CURLcode r = sesion.Trae(nombre, EscribeInstalador, &recepcion, true);
    d.tam = sesion.TamInformado();
    if (sesion.Parado()) return falla(ResultadoDescarga::Interrumpida);
    if (recepcion.excedida) return falla(ResultadoDescarga::Excesiva);
    // A write the disk refused: the confirmation says why, and puts nothing in place.
    if (recepcion.fallo) return noGuardada(escritura.Confirma().error);
    if (r != CURLE_OK) return falla(DeCodigo(r));
    if (recepcion.bytes != m.tam) return falla(ResultadoDescarga::Incompleta);
    Resumen resumen{};
    if (!recepcion.resumen.Termina(resumen)) return falla(ResultadoDescarga::NoGuardada);
    if (resumen != m.sha256) return falla(ResultadoDescarga::FirmaNoValida);

    // Not started unless the disk confirmed it in place, name included.
    if (const plat::ResultadoEscritura fin = escritura.Confirma(); !fin) return noGuardada(fin.error);
    d.resultado = ResultadoDescarga::Hecha;
    d.instalador = destino;
    return d;
}

std::optional<LineaFtp> LeeLineaFtp(std::string_view linea)
{
    if (linea.size() < 3 || !EsDigitos(linea.substr(0, 3))) return std::nullopt;
    LineaFtp l;
    l.codigo = (linea[0] - '0') * 100 + (linea[1] - '0') * 10 + (linea[2] - '0');
    if (linea.size() == 3) {
        l.final = true;
        return l;
    }
    if (linea[3] == '-') return l;
    if (linea[3] != ' ' && linea[3] != '\r' && linea[3] != '\n') return std::nullopt;
    l.final = true;
    return l;
}

std::int64_t TamDeRespuestaSize(std::string_view linea)
{
    auto l = LeeLineaFtp(linea);
    if (!l || !l->final || l->codigo != 213 || linea.size() < 5 || linea[3] != ' ') return -1;
    std::string_view resto = linea.substr(4);
    const std::size_t fin = resto.find_first_not_of("0123456789");
    const std::string_view cifras = resto.substr(0, fin);
    if (fin != std::string_view::npos && resto.find_first_not_of(" \r\n", fin) != std::string_view::npos)
        return -1;
    // Eighteen digits always fit; more is no file size.
    if (cifras.empty() || cifras.size() > 18) return -1;
    std::int64_t tam = 0;
    for (char c : cifras)
        tam = tam * 10 + (c - '0');
    return tam;
}

int BorraDescargasAbandonadas(const fs::path& dirPrograma)
{
    // A download's temporary is "<installer>.velmora-tmp<pid>_<n>" (earlier
    // versions: "<installer>.tmp<pid>_<n>"); each installer name found that
    // way is handed to the common clean-up, which tells the abandoned ones from
    // those of writers still at work.
    std::vector<std::string> instaladores;
    for (const std::string& nombre : plat::NombresEnCarpeta(dirPrograma)) {
        // A temporary of a temporary gives the installer too.
        std::optional<plat::NombreTemporal> t = plat::AnalizaNombreTemporal(nombre, true);
        if (!t) continue;
        while (std::optional<plat::NombreTemporal> dentro = plat::AnalizaNombreTemporal(t->destino, true))
            t = std::move(dentro);
        const std::string& base = t->destino;
        // The names the offer gives: "VLV8RE" + up to two letters or digits +
        // "G.run", which is what the name of a version "VLV8" + those gives back.
        if (base.size() < 11 || base.size() > 13 ||
            NombreInstalador("VLV8" + base.substr(6, base.size() - 11)) != base)
            continue;
        if (std::find(instaladores.begin(), instaladores.end(), base) == instaladores.end())
            instaladores.push_back(base);
    }
    int borrados = 0;
    for (const std::string& i : instaladores)
        borrados += plat::BorraTemporalesHuerfanos(dirPrograma / i, plat::Antiguos::Si);
    return borrados;
}

std::string TextoResultado(ResultadoDescarga r)
{
    switch (r) {
    case ResultadoDescarga::Hecha:
        return {};
    case ResultadoDescarga::SinServidor:
        return "No hay servidor de actualizaciones configurado.";
    case ResultadoDescarga::SinClavePublica:
        return "Falta la clave p\xFA"
               "blica de las actualizaciones (Velmora.pub): no se descarga nada.";
    case ResultadoDescarga::SinConexion:
        return "No se ha podido descargar el instalador del servidor de actualizaciones.";
    case ResultadoDescarga::AccesoDenegado:
        return "El servidor de actualizaciones ha rechazado el acceso.";
    case ResultadoDescarga::NoEncontrado:
        return "El instalador no est\xE1 en el servidor de actualizaciones.";
    case ResultadoDescarga::Incompleta:
        return "La descarga del instalador no se ha completado: no se instala.";
    case ResultadoDescarga::Excesiva:
        return "El instalador es mayor de lo firmado: no se instala.";
    case ResultadoDescarga::SinFirma:
        return "El instalador no viene firmado: no se instala.";
    case ResultadoDescarga::FirmaNoValida:
        return "La firma del instalador no es v\xE1lida: no se instala.";
    case ResultadoDescarga::OtroInstalador:
        return "La firma corresponde a otro instalador u otra versi\xF3n: no se instala.";
    case ResultadoDescarga::NoPosterior:
        return "El instalador no es de una versi\xF3n posterior a la instalada: no se instala.";
    case ResultadoDescarga::NoGuardada:
        return "No se ha podido guardar el instalador en la carpeta del programa.";
    case ResultadoDescarga::Interrumpida:
        return "Descarga interrumpida.";
    }
    return {};
}

std::string TextoDescarga(const Descarga& d)
{
    std::string t = TextoResultado(d.resultado);
    if (t.empty() || d.causa.empty()) return t;
    if (t.back() == '.') t.pop_back();
    return t + ": " + d.causa + ".";
}

int PosicionBarra(std::int64_t hechos, std::int64_t tam)
{
    if (tam <= 0 || hechos <= 0) return 0;
    if (hechos >= tam) return 100;
    return static_cast<int>(static_cast<__int128>(hechos) * 100 / tam);
}

plat::Proceso IniciaInstalador(const fs::path& instalador, const fs::path& dirPrograma)
{
    return plat::IniciaProceso(fs::absolute(instalador), {}, dirPrograma);
}

} // namespace lanzador
