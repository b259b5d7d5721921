#include "shell/ArchivoDatos.h"

#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/ServiciosDatos.h"
#include "model/Texto.h"
#include "platform/Archivos.h"
#include "platform/Bombeo.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "shell/FormatosAntiguos.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---------------------------------------------------------------- services

ServiciosArchivo& ServArchivo()
{
    static ServiciosArchivo s;
    return s;
}

ServiciosArchivo InstalaServiciosArchivo(ServiciosArchivo s)
{
    ServiciosArchivo anterior = std::move(ServArchivo());
    ServArchivo() = std::move(s);
    return anterior;
}

// ---------------------------------------------------------------- record images

namespace imagen {

void PonTexto(uint8_t* p, int off, const char* t, int ancho)
{
    std::memcpy(p + off, t, static_cast<size_t>(ancho));
}

void TomaTexto(const uint8_t* p, int off, char* t, int ancho)
{
    std::memcpy(t, p + off, static_cast<size_t>(ancho));
    t[ancho - 1] = '\0';
}

void Escribe(const TNombreAsig& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenNomAsig);
    PonI32(p, 0, r.Id);
    PonTexto(p, 4, r.NOMBRE, 41);
    PonTexto(p, 45, r.ABREV, 5);
    PonTexto(p, 50, r.ABREV8, 9);
    PonU8(p, 59, r.POND);
    PonI32(p, 60, r.COLORFONDO);
    PonI32(p, 64, r.ESTILOFOND);
    PonI32(p, 68, r.COLORFUENT);
    PonI32(p, 72, r.ACTIV);
}

void Lee(const uint8_t* p, TNombreAsig& r)
{
    r.Id = TomaI32(p, 0);
    TomaTexto(p, 4, r.NOMBRE, 41);
    TomaTexto(p, 45, r.ABREV, 5);
    TomaTexto(p, 50, r.ABREV8, 9);
    r.POND = p[59];
    r.COLORFONDO = TomaI32(p, 60);
    r.ESTILOFOND = TomaI32(p, 64);
    r.COLORFUENT = TomaI32(p, 68);
    r.ACTIV = TomaI32(p, 72);
}

void Escribe(const TEntidad& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenEntidad);
    PonI32(p, 0, r.Id);
    PonI32(p, 4, r.N);
    PonTexto(p, 8, r.Nombre, 41);
    PonTexto(p, 49, r.ABREV, 5);
    PonI32(p, 56, r.MAXHDIA);
    PonI32(p, 60, r.MINHDIA);
    PonTexto(p, 64, r.Texto2, 41);
    PonTexto(p, 105, r.PREF, 41);
    std::memcpy(p + 146, r.Cuadro, 280);
    // 428: the occupancy-grid pointer of memory; its value means nothing on disk.
    PonI32(p, 432, r.Reservado1);
    PonI32(p, 436, r.Reservado2);
}

void Lee(const uint8_t* p, TEntidad& r)
{
    r.Id = TomaI32(p, 0);
    r.N = TomaI32(p, 4);
    TomaTexto(p, 8, r.Nombre, 41);
    TomaTexto(p, 49, r.ABREV, 5);
    r.MAXHDIA = TomaI32(p, 56);
    r.MINHDIA = TomaI32(p, 60);
    TomaTexto(p, 64, r.Texto2, 41);
    TomaTexto(p, 105, r.PREF, 41);
    std::memcpy(r.Cuadro, p + 146, 280);
    r.Reservado1 = TomaI32(p, 432);
    r.Reservado2 = TomaI32(p, 436);
}

void Escribe(const TLineaAsig& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenLineaAsig);
    PonI32(p, 0, r.ID);
    PonTexto(p, 4, r.ASIG, 5);
    PonTexto(p, 9, r.GRUP, 5);
    PonTexto(p, 14, r.PROF, 5);
    PonTexto(p, 19, r.AULA, 5);
    PonTexto(p, 24, r.ACTIV, 8);
    PonI32(p, 32, r.IdNomAsig);
    PonI32(p, 36, r.IdGrupo);
    PonI32(p, 40, r.IdProf);
    PonI32(p, 44, r.IdAula);
    PonI32(p, 48, r.IdActiv);
    PonU8(p, 52, static_cast<uint8_t>(r.EDIFICIO));
    PonTexto(p, 53, r.NHORAS, 4);
    PonTexto(p, 57, r.SESI, 29);
    PonI16(p, 86, r.NALUM);
    PonU8(p, 88, static_cast<uint8_t>(r.TIPO));
    PonI16(p, 90, r.NCON);
    PonI16(p, 92, r.NCONFLEX);
    PonU8(p, 94, static_cast<uint8_t>(r.TipoConexion));
    PonI16(p, 96, r.NIVELCON);
    PonTexto(p, 98, r.SESICON, 29);
    PonTexto(p, 127, r.PREF, 41);
}

void Lee(const uint8_t* p, TLineaAsig& r)
{
    r.ID = TomaI32(p, 0);
    TomaTexto(p, 4, r.ASIG, 5);
    TomaTexto(p, 9, r.GRUP, 5);
    TomaTexto(p, 14, r.PROF, 5);
    TomaTexto(p, 19, r.AULA, 5);
    TomaTexto(p, 24, r.ACTIV, 8);
    r.IdNomAsig = TomaI32(p, 32);
    r.IdGrupo = TomaI32(p, 36);
    r.IdProf = TomaI32(p, 40);
    r.IdAula = TomaI32(p, 44);
    r.IdActiv = TomaI32(p, 48);
    r.EDIFICIO = static_cast<char>(p[52]);
    TomaTexto(p, 53, r.NHORAS, 4);
    TomaTexto(p, 57, r.SESI, 29);
    r.NALUM = TomaI16(p, 86);
    r.TIPO = static_cast<char>(p[88]);
    r.NCON = TomaI16(p, 90);
    r.NCONFLEX = TomaI16(p, 92);
    r.TipoConexion = static_cast<char>(p[94]);
    r.NIVELCON = TomaI16(p, 96);
    TomaTexto(p, 98, r.SESICON, 29);
    TomaTexto(p, 127, r.PREF, 41);
}

void Escribe(const TAsigProf& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenAsigProf);
    PonI32(p, 0, r.ID);
    PonI32(p, 4, r.IdNomAsig);
    PonTexto(p, 8, r.ASIG, 5);
    PonTexto(p, 13, r.NIVEL, 6);
    PonTexto(p, 19, r.CURSO, 4);
    for (int i = 0; i < 10; ++i) {
        PonI32(p, 24 + 4 * i, r.IdProfes[i]);
        PonTexto(p, 64 + 5 * i, r.PR[i], 5);
        PonU8(p, 114 + i, r.NGR[i]);
        PonU8(p, 124 + i, r.Usos[i]);
    }
}

void Lee(const uint8_t* p, TAsigProf& r)
{
    r.ID = TomaI32(p, 0);
    r.IdNomAsig = TomaI32(p, 4);
    TomaTexto(p, 8, r.ASIG, 5);
    TomaTexto(p, 13, r.NIVEL, 6);
    TomaTexto(p, 19, r.CURSO, 4);
    for (int i = 0; i < 10; ++i) {
        r.IdProfes[i] = TomaI32(p, 24 + 4 * i);
        TomaTexto(p, 64 + 5 * i, r.PR[i], 5);
        r.NGR[i] = p[114 + i];
        r.Usos[i] = p[124 + i];
    }
}

void Escribe(const TConexion& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenConexion);
    PonI32(p, 4, r.COLORFONDO);
    PonI32(p, 8, r.ESTILOFOND);
    PonI32(p, 12, r.COLORFUENT);
    PonI32(p, 16, r.Reparto);
    PonI32(p, 20, r.Celdas ? 1 : 0);
    PonI32(p, 24, r.Filas);
    PonI32(p, 28, r.Columnas);
}

void Lee(const uint8_t* p, TConexion& r, uint32_t& palabraMatriz)
{
    r.COLORFONDO = TomaI32(p, 4);
    r.ESTILOFOND = TomaI32(p, 8);
    r.COLORFUENT = TomaI32(p, 12);
    r.Reparto = TomaI32(p, 16);
    palabraMatriz = static_cast<uint32_t>(TomaI32(p, 20));
    r.Filas = TomaI32(p, 24);
    r.Columnas = TomaI32(p, 28);
}

void Escribe(const TCeldaConexion& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenCelda);
    PonI32(p, 0, r.Linea);
    PonU8(p, 4, r.Duracion);
    PonI16(p, 6, r.Pieza);
    PonI16(p, 8, r.NumPiezas);
    PonI16(p, 10, r.Desplazamiento);
    PonI16(p, 12, r.Conexion);
    PonI16(p, 14, r.IdAnillo);
    PonI32(p, 16, r.Posicion);
    PonI32(p, 20, r.Sesion);
}

void Lee(const uint8_t* p, TCeldaConexion& r)
{
    r.Linea = TomaI32(p, 0);
    r.Duracion = p[4];
    r.Pieza = TomaI16(p, 6);
    r.NumPiezas = TomaI16(p, 8);
    r.Desplazamiento = TomaI16(p, 10);
    r.Conexion = TomaI16(p, 12);
    r.IdAnillo = TomaI16(p, 14);
    r.Posicion = TomaI32(p, 16);
    r.Sesion = TomaI32(p, 20);
}

void Escribe(const TSesion& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenSesion);
    const int32_t refs[14] = {r.Linea,          r.IdNomAsig,      r.IdGrupo, r.IdProf,
                              r.IdProfElegido,  r.IdProfGuardado, r.IdAula,  r.IdAulaElegida,
                              r.IdAulaGuardada, r.IdGrupoR,       r.IdProfR, r.IdAulaR,
                              r.FilaAsigProf,   r.Siguiente};
    for (int i = 0; i < 14; ++i)
        PonI32(p, 4 * i, refs[i]);
    PonU8(p, 56, r.Marcas);
    PonI32(p, 60, r.Posicion);
    PonU8(p, 64, static_cast<uint8_t>(r.Duracion));
    PonI32(p, 68, r.NALUM);
    PonU8(p, 72, static_cast<uint8_t>(r.TIPO));
    PonI16(p, 74, r.Desplazamiento);
    PonI16(p, 76, r.Pieza);
    PonI16(p, 78, r.NumPiezas);
    PonI16(p, 80, r.IdAnillo);
    PonU8(p, 82, static_cast<uint8_t>(r.EDIFICIO));
    PonI16(p, 84, r.NCON);
    PonI16(p, 86, r.NCONFLEX);
    PonI16(p, 88, r.NIVELCON);
    PonU8(p, 90, r.Disgregada);
    PonU8(p, 91, r.Fila);
    PonU8(p, 92, r.Columna);
    PonI32(p, 96, r.Emparejada);
}

void Lee(const uint8_t* p, TSesion& r)
{
    int32_t* refs[14] = {&r.Linea,          &r.IdNomAsig,      &r.IdGrupo, &r.IdProf,
                         &r.IdProfElegido,  &r.IdProfGuardado, &r.IdAula,  &r.IdAulaElegida,
                         &r.IdAulaGuardada, &r.IdGrupoR,       &r.IdProfR, &r.IdAulaR,
                         &r.FilaAsigProf,   &r.Siguiente};
    for (int i = 0; i < 14; ++i)
        *refs[i] = TomaI32(p, 4 * i);
    r.Marcas = p[56];
    r.Posicion = TomaI32(p, 60);
    r.Duracion = static_cast<int8_t>(p[64]);
    r.NALUM = TomaI32(p, 68);
    r.TIPO = static_cast<char>(p[72]);
    r.Desplazamiento = TomaI16(p, 74);
    r.Pieza = TomaI16(p, 76);
    r.NumPiezas = TomaI16(p, 78);
    r.IdAnillo = TomaI16(p, 80);
    r.EDIFICIO = static_cast<char>(p[82]);
    r.NCON = TomaI16(p, 84);
    r.NCONFLEX = TomaI16(p, 86);
    r.NIVELCON = TomaI16(p, 88);
    r.Disgregada = p[90];
    r.Fila = p[91];
    r.Columna = p[92];
    r.Emparejada = TomaI32(p, 96);
}

void Escribe(const TTextoLibre& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenTextoLibre);
    PonI16(p, 0, r.Posicion);
    PonI32(p, 4, r.IdProf);
    PonI32(p, 8, r.IdGrupo);
    PonI32(p, 12, r.IdAula);
    for (int i = 0; i < 5; ++i)
        PonTexto(p, 16 + 26 * i, r.Lineas[i], 26);
}

void Lee(const uint8_t* p, TTextoLibre& r)
{
    r.Posicion = TomaI16(p, 0);
    r.IdProf = TomaI32(p, 4);
    r.IdGrupo = TomaI32(p, 8);
    r.IdAula = TomaI32(p, 12);
    for (int i = 0; i < 5; ++i)
        TomaTexto(p, 16 + 26 * i, r.Lineas[i], 26);
}

void Escribe(const TComentario& r, uint8_t* p)
{
    std::memset(p, 0, TamImagenComentario);
    PonU8(p, 0, static_cast<uint8_t>(r.Tipo));
    PonI32(p, 4, r.IdEntidad);
    PonTexto(p, 8, r.Texto, 300);
}

void Lee(const uint8_t* p, TComentario& r)
{
    r.Tipo = static_cast<char>(p[0]);
    r.IdEntidad = TomaI32(p, 4);
    TomaTexto(p, 8, r.Texto, 300);
}

} // namespace imagen

// ---------------------------------------------------------------- messages

namespace datos_detalle {

void MensajeError(const std::string& clave, const std::string& defecto)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, TituloAtencion, TraduceTexto(clave, defecto));
}

void MensajeDanado(const std::string& detalle)
{
    plat::MuestraMensaje(plat::TipoMensaje::Error, TituloAtencion,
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

// ---------------------------------------------------------------- writing

namespace {

// Output that remembers its first failure, so the writer checks once at the end
// and never reports success over a short file.
class Salida
{
  public:
    explicit Salida(std::FILE* f) : f_(f) {}
    void Escribe(const void* p, size_t n)
    {
        const auto* b = static_cast<const char*>(p);
        buf_.append(b, n);
        if (f_ && buf_.size() >= (1u << 20)) Vuelca();
    }
    bool Vuelca()
    {
        if (!f_ || buf_.empty()) return ok_;
        if (ok_ && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) ok_ = false;
        buf_.clear();
        return ok_;
    }
    bool Ok() const { return ok_; }
    std::string& Memoria() { return buf_; }

  private:
    std::FILE* f_;
    std::string buf_;
    bool ok_ = true;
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
    return NumDias * NumHoras * (1 + MediasHoras);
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

void EscribeModelo(Salida& s)
{
    int n = 0;
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (TextosLibres[i].Posicion != -1) ++n;
    NumTextosLibres = n;

    const int nNom = Acota(NumNomAsig, 0, MaxNomAsig), nGr = Acota(NumGrupos, 0, MaxGrupos);
    const int nPr = Acota(NumProfes, 0, MaxProfes), nAu = Acota(NumAulas, 0, MaxAulas);
    const int nLin = Acota(NumLineasAsig, 0, MaxLineasAsig), nAp = Acota(NumAsigProf, 0, MaxAsigProf);
    const int ultima = Acota(UltimaSesion, 0, MaxSesiones - 1);

    const int cab[EnterosCabecera] = {NumDias,
                                      NumHoras,
                                      nNom,
                                      nGr,
                                      nPr,
                                      nAu,
                                      nLin,
                                      nAp,
                                      ultima,
                                      NumTextosLibres,
                                      Corte1,
                                      Corte2,
                                      Corte3,
                                      Corte4,
                                      Corte5,
                                      Corte6,
                                      MaxHorasProfDia,
                                      MinHorasProfDia,
                                      MediasHoras,
                                      SesionesMitadHora,
                                      VistaPrGrAs,
                                      ProfIndeterminado,
                                      AulaIndeterminada,
                                      ConexionesFlexibles,
                                      MacrosPref,
                                      ImpedirCambiarNombres,
                                      0,
                                      0,
                                      0,
                                      0};
    std::string cabecera = MagiaDatos;
    cabecera[8] = LetraFormatoActual;
    for (int v : cab)
        cabecera.append(" ").append(std::to_string(v));
    cabecera += ' ';
    s.Escribe(cabecera.data(), cabecera.size());

    for (int i = 0; i < nNom; ++i)
        EscribeRegistro<TNombreAsig, TamImagenNomAsig>(s, NomAsig[i]);
    for (int i = 0; i < nGr; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Grupos[i]);
    for (int i = 0; i < nPr; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Profes[i]);
    for (int i = 0; i < nAu; ++i)
        EscribeRegistro<TEntidad, TamImagenEntidad>(s, Aulas[i]);
    for (int i = 0; i < nLin; ++i)
        EscribeRegistro<TLineaAsig, TamImagenLineaAsig>(s, *ObtenLineaAsig(i));
    for (int i = 0; i < nAp; ++i)
        EscribeRegistro<TAsigProf, TamImagenAsigProf>(s, AsigProf[i]);

    // Headers carry the stored column count; the matrices keep their own.
    std::vector<int> columnas(MaxConexiones, 0);
    for (int j = 0; j < MaxConexiones; ++j) {
        TConexion cab2 = Conexiones[j];
        if (TieneMatriz(cab2)) {
            columnas[j] = ColumnasGuardadas(cab2);
            cab2.Columnas = columnas[j];
        }
        EscribeRegistro<TConexion, TamImagenConexion>(s, cab2);
    }
    TCeldaConexion vacia{};
    IniciaCeldaConexion(&vacia);
    for (int j = 0; j < MaxConexiones; ++j) {
        const TConexion& c = Conexiones[j];
        if (!TieneMatriz(c)) continue;
        const size_t fin = static_cast<size_t>(c.Filas + 1) * c.Columnas; // the spare cell
        for (int k = 0; k <= c.Filas; ++k)
            for (int l = 0; l <= columnas[j]; ++l) {
                const size_t idx = static_cast<size_t>(k) * c.Columnas + l;
                EscribeRegistro<TCeldaConexion, TamImagenCelda>(s, idx < fin ? c.Celdas[idx] : vacia);
            }
    }

    s.Escribe(ComentarioDatos, LongComentario);
    for (int k = 0; k <= ultima; ++k) {
        TSesion* ses = ObtenSesion(k);
        ses->Marcas &= (MarcaFija | MarcaMarcada);
        EscribeRegistro<TSesion, TamImagenSesion>(s, *ses);
    }
    s.Escribe(ComentarioSolucion, LongComentario);
    for (int i = 0; i < MaxTextosLibres; ++i)
        if (TextosLibres[i].Posicion != -1)
            EscribeRegistro<TTextoLibre, TamImagenTextoLibre>(s, *ObtenTextoLibre(i));
    const int nCom = std::min(nGr + nPr + nAu, MaxComentarios);
    for (int i = 0; i < nCom; ++i)
        EscribeRegistro<TComentario, TamImagenComentario>(s, ComentariosEntidades[i]);
}

std::string Minusculas(std::string s)
{
    for (char& c : s)
        c = plat::MinusculaCp1252(c);
    return s;
}

void MensajeEscritura(const std::string& ruta)
{
    plat::MuestraMensaje(
        plat::TipoMensaje::Error, TituloAtencion,
        TraduceFormato("SErrorEscritura",
                       "No se ha podido escribir el archivo %s. El archivo anterior se conserva.", ruta));
}

} // namespace

std::string ImagenArchivoDatos()
{
    if (!NomAsig) return {};
    Salida s(nullptr);
    EscribeModelo(s);
    return std::move(s.Memoria());
}

int SalvarArchivoDatos(const std::string& ruta, TipoEscritura tipo)
{
    if (!NomAsig || ruta.empty()) {
        MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        return 0;
    }
    const fs::path destino(ruta);
    if (Minusculas(destino.filename().string()) == "anonimo.dat") {
        const auto r = plat::MuestraMensaje(
            plat::TipoMensaje::Confirmacion, TituloAdvertencia,
            TraduceTexto("SGuardaAnonimo",
                         "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. \xBFSalvar?"),
            plat::Botones::SiNo);
        if (r != plat::Respuesta::Si) return 0;
    }

    // A symbolic link keeps pointing where it did: its target gets the save.
    const fs::path real = plat::DestinoDeEscritura(destino);
    struct stat anterior
    {
    };
    const bool existe = ::stat(real.c_str(), &anterior) == 0 && S_ISREG(anterior.st_mode);
    // A read-only file stays read-only: the rename below would replace it
    // whatever its mode, since only the folder's permissions count for that.
    if (existe && ((anterior.st_mode & 0222) == 0 || ::access(real.c_str(), W_OK) != 0)) {
        plat::MuestraMensaje(plat::TipoMensaje::Error, TituloAtencion,
                             TraduceFormato("SArchivoSoloLectura",
                                            "El archivo %s es de solo lectura: no se ha guardado.", ruta));
        return 0;
    }
    // What earlier saves of this file left when they were killed midway.
    plat::BorraTemporalesAbandonados(real);

    // Into a temporary file beside the target; the old file is replaced only
    // when the whole new one is on disk.
    const fs::path temporal = plat::NombreTemporalJunto(real);
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f) {
        const int err = errno;
        if (err == EACCES || err == EROFS || err == EPERM) {
            const fs::path carpeta = real.parent_path().empty() ? fs::path(".") : real.parent_path();
            plat::MuestraMensaje(
                plat::TipoMensaje::Error, TituloAtencion,
                TraduceFormato("SCarpetaSinEscritura",
                               "No se puede escribir en la carpeta %s: el archivo no se ha guardado.",
                               carpeta.string()));
        } else {
            MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        }
        return 0;
    }
    // Held while writing, so another save's clean-up leaves this file alone.
    (void)::flock(::fileno(f), LOCK_EX);
    if (existe) {
        // The new file takes the place of the old one with its owner and mode.
        (void)::fchown(::fileno(f), anterior.st_uid, anterior.st_gid);
        (void)::fchmod(::fileno(f), anterior.st_mode & 07777);
    }
    bool ok;
    {
        plat::Ocupado ocupado;
        EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " + ruta);
        Salida s(f);
        EscribeModelo(s);
        ok = s.Vuelca();
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(::fileno(f)) == 0 && ok;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !plat::ReemplazaCon(temporal, real)) {
        std::error_code ec;
        fs::remove(temporal, ec);
        MensajeEscritura(ruta);
        return 0;
    }

    if (tipo == TipoEscritura::Datos) {
        SolucionModificada = 0;
        DatosModificados = 0;
        if (ServArchivo().ActualizarHistoria) ServArchivo().ActualizarHistoria({});
        if (ServArchivo().SalvarConfiguracion) ServArchivo().SalvarConfiguracion();
    }
    return 1;
}

// ---------------------------------------------------------------- reading

namespace {

// Everything a current-format file holds, decoded and checked before the
// model is touched.
struct Carga
{
    std::string magia;
    char letra = 'K';
    int cab[EnterosCabecera] = {};
    int ancho = 0;  // W of the matrices
    int medias = 0; // half-hour mode once the lines are known
    std::vector<TNombreAsig> nomAsig;
    std::vector<TEntidad> grupos, profes, aulas;
    std::vector<TLineaAsig> lineas;
    std::vector<TAsigProf> asigProf;
    std::vector<TConexion> conexiones;
    std::vector<std::unique_ptr<TCeldaConexion[]>> matrices;
    std::string comDatos, comSolucion;
    std::vector<TSesion> sesiones;
    std::vector<TTextoLibre> textos;
    std::vector<std::array<std::array<char, 5>, 3>> abrevTextos; // letter 'H': teacher, group, room
    std::vector<TComentario> comentarios;
};

enum class Fallo { Ninguno, Incompatible, NoCabe, Danado, Memoria };

struct Error
{
    Fallo fallo = Fallo::Ninguno;
    std::string detalle;
};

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

// Older layouts of letters 'H'..'J'.
void LeeNomAsigAntiguo(const uint8_t* p, TNombreAsig& r)
{
    r.Id = imagen::TomaI32(p, 0);
    imagen::TomaTexto(p, 4, r.NOMBRE, 41);
    imagen::TomaTexto(p, 45, r.ABREV, 5);
    imagen::TomaTexto(p, 50, r.ABREV8, 9);
    r.POND = p[59];
    r.COLORFONDO = imagen::TomaI32(p, 60);
    r.ESTILOFOND = imagen::TomaI32(p, 64);
    r.COLORFUENT = imagen::TomaI32(p, 68);
    r.ACTIV = 0;
}

void LeeEntidadAntigua(const uint8_t* p, TEntidad& r)
{
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.Id = imagen::TomaI32(p, 0);
    r.N = imagen::TomaI32(p, 4);
    std::memcpy(r.Nombre, p + 8, 40);
    std::memcpy(r.ABREV, p + 49, 4);
    r.MAXHDIA = imagen::TomaI32(p, 56);
    r.MINHDIA = imagen::TomaI32(p, 60);
    imagen::TomaTexto(p, 64, r.Texto2, 41);
    imagen::TomaTexto(p, 105, r.PREF, 41);
    std::memcpy(r.Cuadro, p + 146, 280);
}

void LeeLineaAntigua(const uint8_t* p, TLineaAsig& r)
{
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.ID = imagen::TomaI32(p, 0);
    imagen::TomaTexto(p, 4, r.ASIG, 5);
    imagen::TomaTexto(p, 9, r.GRUP, 5);
    imagen::TomaTexto(p, 14, r.PROF, 5);
    imagen::TomaTexto(p, 19, r.AULA, 5);
    r.EDIFICIO = static_cast<char>(p[40]);
    imagen::TomaTexto(p, 41, r.NHORAS, 4);
    imagen::TomaTexto(p, 45, r.SESI, 29);
    r.NALUM = imagen::TomaI16(p, 74);
    r.TIPO = static_cast<char>(p[76]);
    r.NCON = imagen::TomaI16(p, 78);
    r.NCONFLEX = imagen::TomaI16(p, 80);
    r.TipoConexion = static_cast<char>(p[82]);
    r.NIVELCON = imagen::TomaI16(p, 84);
    imagen::TomaTexto(p, 86, r.SESICON, 29);
    imagen::TomaTexto(p, 115, r.PREF, 41);
    r.IdActiv = VACIO;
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

} // namespace datos_detalle

namespace {

Error DecodificaActual(std::string_view datos, Carga& c)
{
    Error e;
    size_t pos = 0;
    if (!datos_detalle::LeeCabecera(datos, pos, c.magia, c.cab, EnterosCabecera)) {
        // A file that does not even start like one of ours is incompatible;
        // one of ours that ends inside its header is damaged.
        std::string m;
        size_t p2 = 0;
        int uno[1];
        if (datos_detalle::LeeCabecera(datos.substr(0, std::min<size_t>(datos.size(), 80)), p2, m, uno, 0) &&
            MagiaValida(m))
            return {Fallo::Danado, "cabecera"};
        return {Fallo::Incompatible, {}};
    }
    if (!MagiaValida(c.magia)) return {Fallo::Incompatible, {}};
    c.letra = std::min(LetraFormato(c.magia), LetraFormatoActual);

    const int* h = c.cab;
    const int dias = h[0], horas = h[1];
    if (dias < 1 || dias > tv::MaxDias || horas < 1 || horas > tv::MaxHoras)
        return {Fallo::Danado, "d\xED"
                               "as u horas"};
    // The general parameters accept cuts up to the longest day whatever the
    // hours, and a cut past the day only draws no line: such a file is ours.
    for (int k : {10, 11, 12, 13, 14, 15})
        if (h[k] < 0 || h[k] > tv::MaxHoras) return {Fallo::Danado, "cortes"};
    if (h[18] != 0 && h[18] != 1) return {Fallo::Danado, "medias horas"};
    // counts: 3 nomasig, 4 grupos, 5 profes, 6 aulas, 7 lineas, 8 asigprof, 9 ultima sesion, 10 textos
    const int caps[8] = {MaxNomAsig,    MaxGrupos,   MaxProfes,       MaxAulas,
                         MaxLineasAsig, MaxAsigProf, MaxSesiones - 1, MaxTextosLibres};
    for (int i = 0; i < 8; ++i) {
        if (h[2 + i] < 0) return {Fallo::Danado, "contadores"};
        if (h[2 + i] > caps[i]) return {Fallo::NoCabe, {}};
    }
    const int nNom = h[2], nGr = h[3], nPr = h[4], nAu = h[5], nLin = h[6], nAp = h[7], ultima = h[8],
              nTex = h[9];

    Lector in(datos, pos);
    const bool k = c.letra >= 'K';

    // Subject names and entities.
    if (k) {
        if (!LeeRegistros(in, nNom, TamImagenNomAsig, c.nomAsig, e, "asignaturas")) return e;
    } else {
        c.nomAsig.resize(static_cast<size_t>(nNom));
        for (auto& r : c.nomAsig) {
            const uint8_t* p = in.Toma(72);
            if (!p) return {Fallo::Danado, "asignaturas"};
            std::memset(static_cast<void*>(&r), 0, sizeof r);
            LeeNomAsigAntiguo(p, r);
        }
    }
    for (int i = 0; i < nNom; ++i)
        if (c.nomAsig[i].Id != i && c.nomAsig[i].Id != VACIO) return {Fallo::Danado, "asignaturas"};

    const std::pair<std::vector<TEntidad>*, int> ents[3] = {
        {&c.grupos, nGr}, {&c.profes, nPr}, {&c.aulas, nAu}};
    for (auto [v, n] : ents) {
        if (k) {
            if (!LeeRegistros(in, n, TamImagenEntidad, *v, e, "grupos, profesores o aulas")) return e;
        } else {
            v->resize(static_cast<size_t>(n));
            for (auto& r : *v) {
                const uint8_t* p = in.Toma(432);
                if (!p) return {Fallo::Danado, "grupos, profesores o aulas"};
                LeeEntidadAntigua(p, r);
            }
        }
        for (int i = 0; i < n; ++i)
            if ((*v)[i].Id != i && (*v)[i].Id != VACIO) return {Fallo::Danado, "grupos, profesores o aulas"};
    }

    // Subject lines.
    if (k) {
        if (!LeeRegistros(in, nLin, TamImagenLineaAsig, c.lineas, e, "l\xEDneas de asignaturas")) return e;
    } else {
        c.lineas.resize(static_cast<size_t>(nLin));
        for (auto& r : c.lineas) {
            const uint8_t* p = in.Toma(156);
            if (!p) return {Fallo::Danado, "l\xEDneas de asignaturas"};
            LeeLineaAntigua(p, r);
        }
    }
    bool medio = false;
    for (int i = 0; i < nLin; ++i) {
        const TLineaAsig& l = c.lineas[i];
        if ((l.ID != i && l.ID != VACIO) || !EsRef(l.IdNomAsig, MaxNomAsig) ||
            !EsRef(l.IdActiv, MaxNomAsig) || !EsRef(l.IdGrupo, MaxGrupos) || !EsRef(l.IdProf, MaxProfes) ||
            !EsConexion(l.NCON) || !EsConexion(l.NCONFLEX))
            return {Fallo::Danado, "l\xEDneas de asignaturas"};
        medio = medio || LineaConMedio(l);
    }
    c.medias = (h[18] || medio) ? 1 : 0;
    c.ancho = dias * horas * (1 + c.medias);

    if (!LeeRegistros(in, nAp, TamImagenAsigProf, c.asigProf, e, "asignaturas y profesores")) return e;
    for (int i = 0; i < nAp; ++i) {
        const TAsigProf& a = c.asigProf[i];
        if (a.ID != i) continue; // reset when put in place
        if (!EsRef(a.IdNomAsig, MaxNomAsig)) return {Fallo::Danado, "asignaturas y profesores"};
        for (int32_t p : a.IdProfes)
            if (!EsRef(p, MaxProfes)) return {Fallo::Danado, "asignaturas y profesores"};
    }

    // Connections and their matrices.
    c.conexiones.resize(MaxConexiones);
    c.matrices.resize(MaxConexiones);
    std::vector<uint32_t> palabras(MaxConexiones);
    for (int j = 0; j < MaxConexiones; ++j) {
        const uint8_t* p = in.Toma(TamImagenConexion);
        if (!p) return {Fallo::Danado, "conexiones"};
        TConexion& cx = c.conexiones[j];
        std::memset(static_cast<void*>(&cx), 0, sizeof cx);
        imagen::Lee(p, cx, palabras[j]);
    }
    if (k) {
        for (int j = 0; j < MaxConexiones; ++j) {
            TConexion& cx = c.conexiones[j];
            if (!(cx.Filas > 0 && cx.Columnas > 0 && palabras[j] != 0)) continue;
            if (cx.Filas > MaxMiembrosConexion || cx.Columnas > c.ancho)
                return {Fallo::Danado, "matrices de conexiones"};
            const size_t guardadas = static_cast<size_t>(cx.Filas + 1) * (cx.Columnas + 1);
            if (in.Quedan() / TamImagenCelda < guardadas) return {Fallo::Danado, "matrices de conexiones"};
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
                        return {Fallo::Danado, "matrices de conexiones"};
                    if (!(celda.Sesion >= -1 && celda.Sesion < MaxSesiones) && celda.Sesion != VACIO)
                        return {Fallo::Danado, "matrices de conexiones"};
                    if (!(celda.Posicion >= -1 && celda.Posicion < MaxCeldasSemana) &&
                        celda.Posicion != VACIO)
                        return {Fallo::Danado, "matrices de conexiones"};
                }
            cx.Columnas = c.ancho;
        }
    }

    const uint8_t* p = in.Toma(LongComentario);
    if (!p) return {Fallo::Danado, "comentario de los datos"};
    c.comDatos.assign(reinterpret_cast<const char*>(p), LongComentario);

    // Sessions: references in range, rings closed.
    if (!LeeRegistros(in, ultima + 1, TamImagenSesion, c.sesiones, e, "sesiones")) return e;
    for (const TSesion& s : c.sesiones)
        if (!EsRef(s.IdNomAsig, MaxNomAsig) || !EsRef(s.IdGrupo, MaxGrupos) || s.Linea < 0 ||
            (s.Linea >= MaxLineasAsig && s.Linea != VACIO))
            return {Fallo::Danado, "sesiones"};
    if (!SesionesValidas(c.sesiones.data(), ultima + 1)) return {Fallo::Danado, "sesiones o sus anillos"};

    p = in.Toma(LongComentario);
    if (!p) return {Fallo::Danado, "comentario de la soluci\xF3n"};
    c.comSolucion.assign(reinterpret_cast<const char*>(p), LongComentario);

    // Free texts.
    c.textos.resize(static_cast<size_t>(nTex));
    if (c.letra >= 'I') {
        if (!LeeRegistros(in, nTex, TamImagenTextoLibre, c.textos, e, "textos libres")) return e;
        for (const TTextoLibre& t : c.textos)
            if (!EsRef(t.IdProf, MaxProfes) || !EsRef(t.IdGrupo, MaxGrupos) || !EsRef(t.IdAula, MaxAulas))
                return {Fallo::Danado, "textos libres"};
    } else {
        c.abrevTextos.resize(static_cast<size_t>(nTex));
        for (int i = 0; i < nTex; ++i) {
            const uint8_t* q = in.Toma(TamImagenTextoLibre);
            if (!q) return {Fallo::Danado, "textos libres"};
            TTextoLibre& t = c.textos[i];
            std::memset(static_cast<void*>(&t), 0, sizeof t);
            t.Posicion = imagen::TomaI16(q, 0);
            for (int a = 0; a < 3; ++a)
                imagen::TomaTexto(q, 2 + 5 * a, c.abrevTextos[i][a].data(), 5);
            for (int l = 0; l < 5; ++l)
                imagen::TomaTexto(q, 17 + 26 * l, t.Lineas[l], 26);
        }
    }
    const int semana = dias * horas * 2;
    for (TTextoLibre& t : c.textos)
        if (t.Posicion < 0 || t.Posicion >= semana) t.Posicion = -1;

    if (!LeeRegistros(in, nGr + nPr + nAu, TamImagenComentario, c.comentarios, e, "comentarios")) return e;
    for (const TComentario& cm : c.comentarios)
        if (!(cm.IdEntidad >= 0 && cm.IdEntidad < MaxGrupos) && cm.IdEntidad != VACIO)
            return {Fallo::Danado, "comentarios"};
    return e;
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

// Writes session k into the grids of its group, teacher and room over the
// cells it covers inside the week.
void OcupaSesion(int k)
{
    TSesion& s = Sesiones[k];
    const int semana = CeldasSemana();
    if (s.Posicion < 0 || s.Posicion >= semana) {
        s.Posicion = -1;
        return;
    }
    auto usable = [](int32_t id, const TEntidad* arr) {
        return id < INDETERMINADO && id >= 0 && arr[id].Id != VACIO;
    };
    TEntidad* g = nullptr;
    if (usable(s.IdGrupoR, Grupos))
        g = &Grupos[s.IdGrupoR];
    else if (usable(s.IdGrupo, Grupos))
        g = &Grupos[s.IdGrupo];
    auto elige = [&](TEntidad* arr, int32_t r, int32_t id, int32_t elegido) -> TEntidad* {
        if (usable(r, arr)) return &arr[r];
        if (usable(id, arr)) return &arr[id];
        if (id == INDETERMINADO && usable(elegido, arr)) return &arr[elegido];
        return nullptr;
    };
    TEntidad* pr = elige(Profes, s.IdProfR, s.IdProf, s.IdProfElegido);
    TEntidad* au = elige(Aulas, s.IdAulaR, s.IdAula, s.IdAulaElegida);
    const int fin = std::min(s.Posicion + static_cast<int>(s.Duracion), semana);
    for (int c = s.Posicion; c < fin; ++c)
        for (TEntidad* e : {g, pr, au})
            if (e && e->Ocupacion) e->Ocupacion[c] = k;
}

void Coloca(Carga& c, const std::string& rutaDatos)
{
    const int* h = c.cab;
    VaciaModeloParaLeer(rutaDatos);

    NumDias = h[0];
    NumHoras = h[1];
    NumNomAsig = h[2];
    NumGrupos = h[3];
    NumProfes = h[4];
    NumAulas = h[5];
    NumLineasAsig = h[6];
    NumAsigProf = h[7];
    UltimaSesion = h[8];
    NumTextosLibres = h[9];
    Corte1 = h[10];
    Corte2 = h[11];
    Corte3 = h[12];
    Corte4 = h[13];
    Corte5 = h[14];
    Corte6 = h[15];
    MaxHorasProfDia = h[16];
    MinHorasProfDia = h[17];
    MediasHoras = h[18];
    SesionesMitadHora = h[19];
    VistaPrGrAs = h[20];
    ProfIndeterminado = h[21];
    AulaIndeterminada = h[22];
    ConexionesFlexibles = h[23];
    MacrosPref = h[24];
    ImpedirCambiarNombres = h[25];
    ReconstruyeBloquesDia();

    std::copy(c.nomAsig.begin(), c.nomAsig.end(), NomAsig);
    CopiaEntidades(c.grupos, Grupos);
    CopiaEntidades(c.profes, Profes);
    CopiaEntidades(c.aulas, Aulas);
    ListaDepartamentos();

    for (int i = 0; i < NumLineasAsig; ++i) {
        TLineaAsig& l = *ObtenLineaAsig(i);
        l = c.lineas[i];
        NumEntidadesBusqueda = &NumAulas;
        l.IdAula = BuscaEntidad(Aulas, l.AULA, -1);
        AnotaLineaLeida(l);
    }
    if (c.medias) MediasHoras = 1;
    for (const TEntidad* arr : {static_cast<const TEntidad*>(Grupos), static_cast<const TEntidad*>(Profes),
                                static_cast<const TEntidad*>(Aulas)}) {
        const int n = arr == Grupos ? NumGrupos : arr == Profes ? NumProfes : NumAulas;
        for (int i = 0; i < n; ++i)
            if (arr[i].Id != VACIO && arr[i].PREF[0]) MacrosPref = 1;
    }

    std::copy(c.asigProf.begin(), c.asigProf.end(), AsigProf);
    int ultimoAp = -1;
    for (int i = 0; i < MaxAsigProf; ++i) {
        TAsigProf& a = AsigProf[i];
        if (a.ID != i && a.ID != VACIO) {
            std::memset(static_cast<void*>(&a), 0, sizeof a);
            a.ID = a.IdNomAsig = VACIO;
            for (int32_t& pr : a.IdProfes)
                pr = VACIO;
        }
        if (a.ID != VACIO) ultimoAp = i;
    }
    NumAsigProf = ultimoAp + 1;

    for (int j = 0; j < MaxConexiones; ++j) {
        TConexion& cx = Conexiones[j];
        delete[] cx.Lineas;
        delete[] cx.Celdas;
        cx = c.conexiones[j];
        cx.Lineas = nullptr;
        cx.Celdas = c.matrices[j].release();
    }

    std::memcpy(ComentarioDatos, c.comDatos.data(), LongComentario);
    int ultimoP = -1;
    for (int k = 0; k <= UltimaSesion; ++k)
        PonSesionLeida(k, c.sesiones[k], ultimoP);
    std::memcpy(ComentarioSolucion, c.comSolucion.data(), LongComentario);

    for (int i = 0; i < NumTextosLibres; ++i) {
        TTextoLibre& t = *ObtenTextoLibre(i);
        t = c.textos[i];
        if (!c.abrevTextos.empty()) {
            NumEntidadesBusqueda = &NumProfes;
            t.IdProf = BuscaEntidad(Profes, c.abrevTextos[i][0].data(), -1);
            NumEntidadesBusqueda = &NumGrupos;
            t.IdGrupo = BuscaEntidad(Grupos, c.abrevTextos[i][1].data(), -1);
            NumEntidadesBusqueda = &NumAulas;
            t.IdAula = BuscaEntidad(Aulas, c.abrevTextos[i][2].data(), -1);
        }
    }
    ListaTextosCelda();

    if (!rutaDatos.empty()) LeeComentariosAntiguos(rutaDatos);
    std::copy(c.comentarios.begin(), c.comentarios.end(), ComentariosEntidades);

    EstadoDatosNuevos(true);
    MarcaArchivoLeido = c.magia;
    ServDatos().Progreso(0);
}

int LeeImagen(std::string_view datos, const std::string& rutaDatos, const std::string& rutaMostrada)
{
    if (!NomAsig) return 0;
    plat::Ocupado ocupado;
    // The older header (magic and 15 integers) decides which reader follows.
    std::string magia;
    size_t pos = 0;
    int quince[15];
    const bool antigua = datos_detalle::LeeCabecera(datos, pos, magia, quince, 0) && MagiaValida(magia) &&
                         LetraFormato(magia) < 'H';
    if (antigua) return LeeFormatoAntiguo(datos, rutaDatos, rutaMostrada);

    auto c = std::make_unique<Carga>();
    Error e;
    {
        EstadoOcupado estado(TraduceTexto("STrabajando", " - Trabajando . . .") + ": " + rutaMostrada);
        e = DecodificaActual(datos, *c);
        if (e.fallo == Fallo::Ninguno) Coloca(*c, rutaDatos);
    }
    InformaFallo(e);
    return e.fallo == Fallo::Ninguno ? 1 : 0;
}

} // namespace

int LeerImagenDatos(std::string_view datos, const std::string& rutaDatos)
{
    return LeeImagen(datos, rutaDatos, rutaDatos);
}

int LeerArchivoDatos(const std::string& ruta, const std::string& rutaDatos)
{
    std::string datos;
    if (ruta.empty() || !plat::ExisteArchivo(ruta) || !plat::LeeArchivo(ruta, datos)) {
        MensajeError("SImposibleAbrir", "Imposible abrir archivo.");
        return 0;
    }
    return LeeImagen(datos, rutaDatos.empty() ? ruta : rutaDatos, ruta);
}

// ---------------------------------------------------------------- companions and tables

namespace datos_detalle {

void VaciaModeloParaLeer(const std::string& rutaDatos)
{
    HayErrores = 0;
    BorraModelo();
    BorraSolucion(1);
    if (ServArchivo().LeerConfiguracion) ServArchivo().LeerConfiguracion(rutaDatos);
    if (ServArchivo().ActualizarHistoria) ServArchivo().ActualizarHistoria(rutaDatos);
}

void CopiaEntidades(const std::vector<TEntidad>& leidas, TEntidad* arr)
{
    for (size_t i = 0; i < leidas.size(); ++i) {
        int32_t* ocup = arr[i].Ocupacion;
        arr[i] = leidas[i];
        arr[i].Ocupacion = ocup;
    }
}

void AnotaLineaLeida(const TLineaAsig& l)
{
    if (l.IdAula == INDETERMINADO) AulaIndeterminada = 1;
    if (l.IdProf == INDETERMINADO) ProfIndeterminado = 1;
    if (l.NCONFLEX < INDETERMINADO) ConexionesFlexibles = 1;
}

void PonSesionLeida(int k, const TSesion& s, int& ultimoPct)
{
    Sesiones[k] = s;
    if (Sesiones[k].Duracion == 1) MediasHoras = 1;
    RegistraAsigProf(k);
    const int pct = k * 100 / (UltimaSesion + 1);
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

void ListaDepartamentos()
{
    if (!ServArchivo().ListaDepartamentos) return;
    std::vector<std::string> v;
    std::set<std::string> vistos;
    for (int i = 0; i < NumProfes; ++i) {
        if (Profes[i].Id == VACIO) continue;
        std::string d(Profes[i].Texto2, strnlen(Profes[i].Texto2, sizeof Profes[i].Texto2));
        if (vistos.insert(d).second) v.push_back(d);
    }
    ServArchivo().ListaDepartamentos(v);
}

void ListaTextosCelda()
{
    if (!ServArchivo().ListaTextosCelda) return;
    std::vector<std::string> v;
    std::set<std::string> vistos;
    for (int i = 0; i < NumTextosLibres && i < MaxTextosLibres; ++i) {
        const TTextoLibre& t = TextosLibres[i];
        if (t.Posicion == -1) continue;
        for (const auto& l : t.Lineas) {
            std::string s(l, strnlen(l, sizeof l));
            if (!s.empty() && vistos.insert(s).second) v.push_back(s);
        }
    }
    ServArchivo().ListaTextosCelda(v);
}

void LeeComentariosAntiguos(const std::string& rutaDatos)
{
    const fs::path datos(rutaDatos);
    const fs::path qom = plat::BuscaEnCarpeta(datos.parent_path(), datos.stem().string() + ".QOM");
    std::string d;
    if (!plat::ExisteArchivo(qom) || !plat::LeeArchivo(qom, d)) return;
    size_t pos = 14;
    for (int i = 0; i < MaxComentarios && pos < d.size(); ++i, pos += 316) {
        uint8_t r[316] = {};
        std::memcpy(r, d.data() + pos, std::min<size_t>(316, d.size() - pos));
        const char tipo = static_cast<char>(r[0]);
        if (tipo != 'P' && tipo != 'G' && tipo != 'A' && r[0] != 255) break;
        TComentario& cm = ComentariosEntidades[i];
        cm.Tipo = tipo;
        char abrev[5];
        imagen::TomaTexto(r, 1, abrev, 5);
        if (tipo == 'P') {
            NumEntidadesBusqueda = &NumProfes;
            cm.IdEntidad = BuscaEntidad(Profes, abrev, -1);
        } else if (tipo == 'G') {
            NumEntidadesBusqueda = &NumGrupos;
            cm.IdEntidad = BuscaEntidad(Grupos, abrev, -1);
        } else if (tipo == 'A') {
            NumEntidadesBusqueda = &NumAulas;
            cm.IdEntidad = BuscaEntidad(Aulas, abrev, -1);
        }
        // A pattern match would leave the "undetermined" mark, which names no record.
        if (cm.IdEntidad == INDETERMINADO) cm.IdEntidad = VACIO;
        imagen::TomaTexto(r, 6, cm.Texto, 300);
    }
}

} // namespace datos_detalle
