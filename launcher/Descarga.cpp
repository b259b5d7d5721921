#include "launcher/Descarga.h"

#include "launcher/Curl.h"
#include "launcher/Firma.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The installer's temporary file, removed unless it was put in place.
class Temporal
{
  public:
    explicit Temporal(const fs::path& destino) : ruta_(plat::NombreTemporalJunto(destino))
    {
        fd_ = ::open(ruta_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    ~Temporal()
    {
        Cierra();
        if (!colocado_) {
            std::error_code ec;
            fs::remove(ruta_, ec);
        }
    }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

    bool Abierto() const { return fd_ >= 0; }
    const fs::path& Ruta() const { return ruta_; }
    std::int64_t Bytes() const { return bytes_; }
    bool Fallo() const { return fallo_; }

    bool Escribe(const char* d, std::size_t n)
    {
        while (n > 0) {
            ssize_t w = ::write(fd_, d, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                fallo_ = true;
                return false;
            }
            d += w;
            n -= static_cast<std::size_t>(w);
            bytes_ += w;
        }
        return true;
    }
    // Flushed, executable, closed: ready to be renamed into place.
    bool Termina()
    {
        bool ok = ::fsync(fd_) == 0 && ::fchmod(fd_, 0755) == 0;
        return Cierra() && ok;
    }
    bool Coloca(const fs::path& destino)
    {
        colocado_ = plat::ReemplazaCon(ruta_, destino);
        return colocado_;
    }

  private:
    bool Cierra()
    {
        if (fd_ < 0) return true;
        bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

    fs::path ruta_;
    int fd_ = -1;
    std::int64_t bytes_ = 0;
    bool fallo_ = false;
    bool colocado_ = false;
};

std::size_t EscribeTemporal(char* datos, std::size_t tam, std::size_t n, void* usuario)
{
    auto* t = static_cast<Temporal*>(usuario);
    return t->Escribe(datos, tam * n) ? tam * n : 0;
}

// One FTP session: both files come through the same connection.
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
    }
    bool Valida() const { return e_ && m_; }

    // Fetches `nombre` of "html/vlv8" through `escribe`; `informa` passes the
    // progress on to the window.
    CURLcode Trae(const std::string& nombre, curl_write_callback escribe, void* destino, bool informa)
    {
        red::Url url = red::NuevaUrl("ftp", config_.servidor, config_.puertoFtp, "/html/vlv8/" + nombre);
        if (!url) return CURLE_URL_MALFORMAT;
        CURL* e = e_.get();
        curl_easy_setopt(e, CURLOPT_CURLU, url.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, escribe);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, destino);
        informa_ = informa;
        CURLcode r = Ejecuta();
        curl_easy_setopt(e, CURLOPT_CURLU, nullptr);
        informa_ = false;
        return r;
    }
    bool Parado() const { return parado_; }
    std::int64_t TamInformado() const
    {
        curl_off_t tam = -1;
        if (curl_easy_getinfo(e_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tam) != CURLE_OK) return -1;
        return tam;
    }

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

    static int Progreso(void* usuario, curl_off_t total, curl_off_t hechos, curl_off_t, curl_off_t)
    {
        auto* s = static_cast<Sesion*>(usuario);
        if (s->informa_) s->ui_.Progreso(hechos, total > 0 ? total : -1);
        return 0;
    }

    const ConfigActualizacion& config_;
    InterfazDescarga& ui_;
    red::Curl e_;
    std::unique_ptr<CURLM, BorraMulti> m_;
    bool informa_ = false;
    bool parado_ = false;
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

bool EsNombreSimple(const std::string& nombre)
{
    return !nombre.empty() && nombre.find('/') == std::string::npos && nombre != "." && nombre != "..";
}

} // namespace

Descarga DescargaInstalador(const ConfigActualizacion& config, const std::string& nombre,
                            const fs::path& dirPrograma, InterfazDescarga& ui)
{
    Descarga d;
    if (!config.HayServidor() || !EsNombreSimple(nombre)) return d;
    const fs::path clave = plat::BuscaEnCarpeta(dirPrograma, ArchivoClavePublica);
    if (!HayClavePublica(clave)) {
        d.resultado = ResultadoDescarga::SinClavePublica;
        return d;
    }
    auto falla = [&d](ResultadoDescarga r) {
        d.resultado = r;
        return d;
    };

    Sesion sesion(config, ui);
    if (!sesion.Valida()) return falla(ResultadoDescarga::SinConexion);
    const fs::path destino = dirPrograma / nombre;
    Temporal temporal(destino);
    if (!temporal.Abierto()) return falla(ResultadoDescarga::NoGuardada);

    CURLcode r = sesion.Trae(nombre, EscribeTemporal, &temporal, true);
    if (sesion.Parado()) return falla(ResultadoDescarga::Interrumpida);
    if (r == CURLE_WRITE_ERROR && temporal.Fallo()) return falla(ResultadoDescarga::NoGuardada);
    if (r != CURLE_OK) return falla(DeCodigo(r));
    d.tam = sesion.TamInformado();
    if (d.tam >= 0 && d.tam != temporal.Bytes()) return falla(ResultadoDescarga::Incompleta);

    red::Memoria firma;
    firma.limite = MaxFirma;
    r = sesion.Trae(nombre + ".sig", red::EscribeMemoria, &firma, false);
    if (sesion.Parado()) return falla(ResultadoDescarga::Interrumpida);
    if (firma.desbordada) return falla(ResultadoDescarga::FirmaNoValida);
    if (r == CURLE_REMOTE_FILE_NOT_FOUND || r == CURLE_FTP_COULDNT_RETR_FILE)
        return falla(ResultadoDescarga::SinFirma);
    if (r != CURLE_OK) return falla(DeCodigo(r));

    if (!temporal.Termina()) return falla(ResultadoDescarga::NoGuardada);
    std::string datos;
    if (!plat::LeeArchivo(temporal.Ruta(), datos)) return falla(ResultadoDescarga::NoGuardada);
    switch (CompruebaFirma(datos, firma.datos, clave)) {
    case EstadoFirma::Valida:
        break;
    case EstadoFirma::NoValida:
        return falla(ResultadoDescarga::FirmaNoValida);
    case EstadoFirma::SinClave:
        return falla(ResultadoDescarga::SinClavePublica);
    }
    if (!temporal.Coloca(destino)) return falla(ResultadoDescarga::NoGuardada);
    d.resultado = ResultadoDescarga::Hecha;
    d.instalador = destino;
    return d;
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
    case ResultadoDescarga::SinFirma:
        return "El instalador no viene firmado: no se instala.";
    case ResultadoDescarga::FirmaNoValida:
        return "La firma del instalador no es v\xE1lida: no se instala.";
    case ResultadoDescarga::NoGuardada:
        return "No se ha podido guardar el instalador en la carpeta del programa.";
    case ResultadoDescarga::Interrumpida:
        return "Descarga interrumpida.";
    }
    return {};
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
