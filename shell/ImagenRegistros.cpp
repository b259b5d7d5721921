/*
 * Converts records of the model to fixed-size byte images and back. Each layout is a constexpr
 * table of fields checked at compile time, and two walkers go through it: EscribeCampos fills an
 * image from a record, LeeCampos fills a record from an image. The public overloads pair a table
 * with its image size and add what a table cannot express, namely the matrix word of a connection
 * and the values an older image lacks. No state is kept between calls; the caller supplies the
 * record and a buffer of at least the image size.
 */
#include "shell/ImagenRegistros.h"

#include <algorithm>

using namespace modelo;

namespace entorno {

namespace imagen {

// The width includes the terminator, so a field of width 5 gives at most 4 characters and the
// fifth byte of the image is dropped. ancho must be at least 1, and t must have room for that many
// bytes.
void TomaTexto(const uint8_t* p, int off, char* t, int ancho)
{
    std::memcpy(t, p + off, static_cast<size_t>(ancho));
    // Set after the copy, so a field filled to its full width in the image still ends inside the
    // destination.
    t[ancho - 1] = '\0';
}

namespace {

using enum Tipo;

// ---- the layouts ----

constexpr CampoRegistro<TNombreAsig> CamposNomAsig[] = {
    CampoDe<&TNombreAsig::Id>("Id", 0, Entero, 4),
    CampoDe<&TNombreAsig::NOMBRE>("NOMBRE", 4, Texto, 41),
    CampoDe<&TNombreAsig::ABREV>("ABREV", 45, Texto, 5),
    CampoDe<&TNombreAsig::ABREV8>("ABREV8", 50, Texto, 9),
    CampoDe<&TNombreAsig::POND>("POND", 59, Entero, 1),
    CampoDe<&TNombreAsig::COLORFONDO>("COLORFONDO", 60, Entero, 4),
    CampoDe<&TNombreAsig::ESTILOFOND>("ESTILOFOND", 64, Entero, 4),
    CampoDe<&TNombreAsig::COLORFUENT>("COLORFUENT", 68, Entero, 4),
    CampoDe<&TNombreAsig::ACTIV>("ACTIV", 72, Entero, 4),
};

// ABREV ends at 54 and the next integer starts at 56, so two bytes are padding. The older 432-byte
// image uses this same table and ends exactly where Reservado1 begins; moving any earlier field
// would break the reading of older files too.
constexpr CampoRegistro<TEntidad> CamposEntidad[] = {
    CampoDe<&TEntidad::Id>("Id", 0, Entero, 4),
    CampoDe<&TEntidad::N>("N", 4, Entero, 4),
    CampoDe<&TEntidad::Nombre>("Nombre", 8, Texto, 41),
    CampoDe<&TEntidad::ABREV>("ABREV", 49, Texto, 5),
    CampoDe<&TEntidad::MAXHDIA>("MAXHDIA", 56, Entero, 4),
    CampoDe<&TEntidad::MINHDIA>("MINHDIA", 60, Entero, 4),
    CampoDe<&TEntidad::Texto2>("Texto2", 64, Texto, 41),
    CampoDe<&TEntidad::PREF>("PREF", 105, Texto, 41),
    CampoDe<&TEntidad::Cuadro>("Cuadro", 146, Bytes, 280),
    PalabraPuntero<TEntidad>("Ocupacion", 428), // its value means nothing on disk
    CampoDe<&TEntidad::Reservado1>("Reservado1", 432, Entero, 4),
    CampoDe<&TEntidad::Reservado2>("Reservado2", 436, Entero, 4),
};

// Against the older layout, ACTIV (8 bytes) and IdActiv (4 bytes) push EDIFICIO and all after it
// 12 bytes further: 40 becomes 52, and PREF goes from 115 to 127. PREF ends at 127 + 41 = 168, the
// full image.
constexpr CampoRegistro<TLineaAsig> CamposLineaAsig[] = {
    CampoDe<&TLineaAsig::ID>("ID", 0, Entero, 4),
    CampoDe<&TLineaAsig::ASIG>("ASIG", 4, Texto, 5),
    CampoDe<&TLineaAsig::GRUP>("GRUP", 9, Texto, 5),
    CampoDe<&TLineaAsig::PROF>("PROF", 14, Texto, 5),
    CampoDe<&TLineaAsig::AULA>("AULA", 19, Texto, 5),
    CampoDe<&TLineaAsig::ACTIV>("ACTIV", 24, Texto, 8),
    CampoDe<&TLineaAsig::IdNomAsig>("IdNomAsig", 32, Entero, 4),
    CampoDe<&TLineaAsig::IdGrupo>("IdGrupo", 36, Entero, 4),
    CampoDe<&TLineaAsig::IdProf>("IdProf", 40, Entero, 4),
    CampoDe<&TLineaAsig::IdAula>("IdAula", 44, Entero, 4),
    CampoDe<&TLineaAsig::IdActiv>("IdActiv", 48, Entero, 4),
    CampoDe<&TLineaAsig::EDIFICIO>("EDIFICIO", 52, Entero, 1),
    CampoDe<&TLineaAsig::NHORAS>("NHORAS", 53, Texto, 4),
    CampoDe<&TLineaAsig::SESI>("SESI", 57, Texto, 29),
    CampoDe<&TLineaAsig::NALUM>("NALUM", 86, Entero, 2),
    CampoDe<&TLineaAsig::TIPO>("TIPO", 88, Entero, 1),
    CampoDe<&TLineaAsig::NCON>("NCON", 90, Entero, 2),
    CampoDe<&TLineaAsig::NCONFLEX>("NCONFLEX", 92, Entero, 2),
    CampoDe<&TLineaAsig::TipoConexion>("TipoConexion", 94, Entero, 1),
    CampoDe<&TLineaAsig::NIVELCON>("NIVELCON", 96, Entero, 2),
    CampoDe<&TLineaAsig::SESICON>("SESICON", 98, Texto, 29),
    CampoDe<&TLineaAsig::PREF>("PREF", 127, Texto, 41),
};

// Letters 'H'..'J': no activity, and the four references at 24..39 are not
// read (the lookups after reading set the room; see the reader).
constexpr CampoRegistro<TLineaAsig> CamposLineaAntigua[] = {
    CampoDe<&TLineaAsig::ID>("ID", 0, Entero, 4),
    CampoDe<&TLineaAsig::ASIG>("ASIG", 4, Texto, 5),
    CampoDe<&TLineaAsig::GRUP>("GRUP", 9, Texto, 5),
    CampoDe<&TLineaAsig::PROF>("PROF", 14, Texto, 5),
    CampoDe<&TLineaAsig::AULA>("AULA", 19, Texto, 5),
    CampoDe<&TLineaAsig::EDIFICIO>("EDIFICIO", 40, Entero, 1),
    CampoDe<&TLineaAsig::NHORAS>("NHORAS", 41, Texto, 4),
    CampoDe<&TLineaAsig::SESI>("SESI", 45, Texto, 29),
    CampoDe<&TLineaAsig::NALUM>("NALUM", 74, Entero, 2),
    CampoDe<&TLineaAsig::TIPO>("TIPO", 76, Entero, 1),
    CampoDe<&TLineaAsig::NCON>("NCON", 78, Entero, 2),
    CampoDe<&TLineaAsig::NCONFLEX>("NCONFLEX", 80, Entero, 2),
    CampoDe<&TLineaAsig::TipoConexion>("TipoConexion", 82, Entero, 1),
    CampoDe<&TLineaAsig::NIVELCON>("NIVELCON", 84, Entero, 2),
    CampoDe<&TLineaAsig::SESICON>("SESICON", 86, Texto, 29),
    CampoDe<&TLineaAsig::PREF>("PREF", 115, Texto, 41),
};

// Array members take one entry, and their element count comes from the member's own type. IdProfes
// fills 24 to 63 (10 x 4), PR 64 to 113 (10 x 5), NGR 114 to 123 and Usos 124 to 133; the last two
// bytes of the 136 are padding.
constexpr CampoRegistro<TAsigProf> CamposAsigProf[] = {
    CampoDe<&TAsigProf::ID>("ID", 0, Entero, 4),
    CampoDe<&TAsigProf::IdNomAsig>("IdNomAsig", 4, Entero, 4),
    CampoDe<&TAsigProf::ASIG>("ASIG", 8, Texto, 5),
    CampoDe<&TAsigProf::NIVEL>("NIVEL", 13, Texto, 6),
    CampoDe<&TAsigProf::CURSO>("CURSO", 19, Texto, 4),
    CampoDe<&TAsigProf::IdProfes>("IdProfes", 24, Entero, 4), // x10
    CampoDe<&TAsigProf::PR>("PR", 64, Texto, 5),              // PR1..PR10
    CampoDe<&TAsigProf::NGR>("NGR", 114, Entero, 1),          // NGR1..NGR10
    CampoDe<&TAsigProf::Usos>("Usos", 124, Entero, 1),        // x10
};

// The two pointer words hold their places in the layout but are passed over by both walkers. The
// one named Celdas is handled apart by Escribe and Lee, which find its offset through that name.
constexpr CampoRegistro<TConexion> CamposConexion[] = {
    PalabraPuntero<TConexion>("Lineas", 0),
    CampoDe<&TConexion::COLORFONDO>("COLORFONDO", 4, Entero, 4),
    CampoDe<&TConexion::ESTILOFOND>("ESTILOFOND", 8, Entero, 4),
    CampoDe<&TConexion::COLORFUENT>("COLORFUENT", 12, Entero, 4),
    CampoDe<&TConexion::Reparto>("Reparto", 16, Entero, 4),
    PalabraPuntero<TConexion>("Celdas", 20), // on disk: 1 when the connection has a matrix
    CampoDe<&TConexion::Filas>("Filas", 24, Entero, 4),
    CampoDe<&TConexion::Columnas>("Columnas", 28, Entero, 4),
};

// Duracion takes one byte and the next field starts on an even offset, so byte 5 is padding. The
// last field ends at 24, the image size.
constexpr CampoRegistro<TCeldaConexion> CamposCelda[] = {
    CampoDe<&TCeldaConexion::Linea>("Linea", 0, Entero, 4),
    CampoDe<&TCeldaConexion::Duracion>("Duracion", 4, Entero, 1),
    CampoDe<&TCeldaConexion::Pieza>("Pieza", 6, Entero, 2),
    CampoDe<&TCeldaConexion::NumPiezas>("NumPiezas", 8, Entero, 2),
    CampoDe<&TCeldaConexion::Desplazamiento>("Desplazamiento", 10, Entero, 2),
    CampoDe<&TCeldaConexion::Conexion>("Conexion", 12, Entero, 2),
    CampoDe<&TCeldaConexion::IdAnillo>("IdAnillo", 14, Entero, 2),
    CampoDe<&TCeldaConexion::Posicion>("Posicion", 16, Entero, 4),
    CampoDe<&TCeldaConexion::Sesion>("Sesion", 20, Entero, 4),
};

// The gaps at 57 to 59, 65 to 67, 73, 83 and 93 to 95 are padding and go out as 0. A new field
// placed in one of them would read as 0 from files written with this table.
constexpr CampoRegistro<TSesion> CamposSesion[] = {
    CampoDe<&TSesion::Linea>("Linea", 0, Entero, 4),
    CampoDe<&TSesion::IdNomAsig>("IdNomAsig", 4, Entero, 4),
    CampoDe<&TSesion::IdGrupo>("IdGrupo", 8, Entero, 4),
    CampoDe<&TSesion::IdProf>("IdProf", 12, Entero, 4),
    CampoDe<&TSesion::IdProfElegido>("IdProfElegido", 16, Entero, 4),
    CampoDe<&TSesion::IdProfGuardado>("IdProfGuardado", 20, Entero, 4),
    CampoDe<&TSesion::IdAula>("IdAula", 24, Entero, 4),
    CampoDe<&TSesion::IdAulaElegida>("IdAulaElegida", 28, Entero, 4),
    CampoDe<&TSesion::IdAulaGuardada>("IdAulaGuardada", 32, Entero, 4),
    CampoDe<&TSesion::IdGrupoR>("IdGrupoR", 36, Entero, 4),
    CampoDe<&TSesion::IdProfR>("IdProfR", 40, Entero, 4),
    CampoDe<&TSesion::IdAulaR>("IdAulaR", 44, Entero, 4),
    CampoDe<&TSesion::FilaAsigProf>("FilaAsigProf", 48, Entero, 4),
    CampoDe<&TSesion::Siguiente>("Siguiente", 52, Entero, 4),
    CampoDe<&TSesion::Marcas>("Marcas", 56, Entero, 1),
    CampoDe<&TSesion::Posicion>("Posicion", 60, Entero, 4),
    CampoDe<&TSesion::Duracion>("Duracion", 64, Entero, 1),
    CampoDe<&TSesion::NALUM>("NALUM", 68, Entero, 4),
    CampoDe<&TSesion::TIPO>("TIPO", 72, Entero, 1),
    CampoDe<&TSesion::Desplazamiento>("Desplazamiento", 74, Entero, 2),
    CampoDe<&TSesion::Pieza>("Pieza", 76, Entero, 2),
    CampoDe<&TSesion::NumPiezas>("NumPiezas", 78, Entero, 2),
    CampoDe<&TSesion::IdAnillo>("IdAnillo", 80, Entero, 2),
    CampoDe<&TSesion::EDIFICIO>("EDIFICIO", 82, Entero, 1),
    CampoDe<&TSesion::NCON>("NCON", 84, Entero, 2),
    CampoDe<&TSesion::NCONFLEX>("NCONFLEX", 86, Entero, 2),
    CampoDe<&TSesion::NIVELCON>("NIVELCON", 88, Entero, 2),
    CampoDe<&TSesion::Disgregada>("Disgregada", 90, Entero, 1),
    CampoDe<&TSesion::Fila>("Fila", 91, Entero, 1),
    CampoDe<&TSesion::Columna>("Columna", 92, Entero, 1),
    CampoDe<&TSesion::Emparejada>("Emparejada", 96, Entero, 4),
};

// Five texts of 26 bytes run from 16 to 145; with the two padding bytes at the end the image has
// 148.
constexpr CampoRegistro<TTextoLibre> CamposTextoLibre[] = {
    CampoDe<&TTextoLibre::Posicion>("Posicion", 0, Entero, 2),
    CampoDe<&TTextoLibre::IdProf>("IdProf", 4, Entero, 4),
    CampoDe<&TTextoLibre::IdGrupo>("IdGrupo", 8, Entero, 4),
    CampoDe<&TTextoLibre::IdAula>("IdAula", 12, Entero, 4),
    CampoDe<&TTextoLibre::Lineas>("Lineas", 16, Texto, 26), // x5
};

// Texto closes the image at 8 + 300 = 308, and its last byte is the terminator, so 299 characters
// can be read back.
constexpr CampoRegistro<TComentario> CamposComentario[] = {
    CampoDe<&TComentario::Tipo>("Tipo", 0, Entero, 1),
    CampoDe<&TComentario::IdEntidad>("IdEntidad", 4, Entero, 4),
    CampoDe<&TComentario::Texto>("Texto", 8, Texto, 300),
};

// Takes the array by reference so that the record type and the length are deduced; the span is
// then built explicitly because a template parameter is not deduced through that conversion.
template <class R, size_t N> constexpr bool Valida(const CampoRegistro<R> (&t)[N], int tam)
{
    return DisposicionValida(std::span<const CampoRegistro<R>>(t), tam);
}
// These checks stop the build when fields overlap, are listed out of order or run past the image.
// Gaps pass, as padding needs them.
static_assert(Valida(CamposNomAsig, TamImagenNomAsig));
static_assert(Valida(CamposEntidad, TamImagenEntidad));
static_assert(Valida(CamposLineaAsig, TamImagenLineaAsig));
static_assert(Valida(CamposLineaAntigua, TamImagenLineaAntigua));
static_assert(Valida(CamposAsigProf, TamImagenAsigProf));
static_assert(Valida(CamposConexion, TamImagenConexion));
static_assert(Valida(CamposCelda, TamImagenCelda));
static_assert(Valida(CamposSesion, TamImagenSesion));
static_assert(Valida(CamposTextoLibre, TamImagenTextoLibre));
static_assert(Valida(CamposComentario, TamImagenComentario));

// ---- the walkers ----

int64_t ValorMiembro(const unsigned char* m, int tam, bool conSigno)
{
    // The size is that of the member in memory, which may differ from its width in the image. The
    // bytes go through memcpy because m is an untyped address.
    switch (tam) {
    // The byte 0xFF becomes -1 for a signed member and 255 for an unsigned one.
    case 1: {
        uint8_t u;
        std::memcpy(&u, m, 1);
        return conSigno ? static_cast<int8_t>(u) : u;
    }
    case 2: {
        uint16_t u;
        std::memcpy(&u, m, 2);
        return conSigno ? static_cast<int16_t>(u) : u;
    }
    // Takes four bytes whatever the size given, so a wider member would need its own case before
    // joining a table.
    default: {
        uint32_t u;
        std::memcpy(&u, m, 4);
        return conSigno ? static_cast<int32_t>(u) : u;
    }
    }
}

// Keeps the low bits of v. A signed one-byte member holding -1 is written as 0xFF, read back by
// LeeCampos as 255, and the cast here stores 0xFF again, which is -1.
void PonMiembro(unsigned char* m, int tam, int64_t v)
{
    if (tam == 1) {
        const auto u = static_cast<uint8_t>(v);
        std::memcpy(m, &u, 1);
    } else if (tam == 2) {
        const auto u = static_cast<uint16_t>(v);
        std::memcpy(m, &u, 2);
    } else {
        const auto u = static_cast<uint32_t>(v);
        std::memcpy(m, &u, 4);
    }
}

template <class R, size_t N>
void EscribeCampos(const CampoRegistro<R> (&campos)[N], const R& r, uint8_t* p, int tam)
{
    // Clearing first is what gives padding and pointer words their 0; the loop below writes only
    // the fields.
    std::memset(p, 0, static_cast<size_t>(tam));
    for (const CampoRegistro<R>& c : campos) {
        // A pointer word has a null miembro, so this test must come before the call that takes the
        // address.
        if (c.tipo == Puntero) continue;
        // The address function takes a non-const record; the const_cast serves only to read
        // through it.
        const unsigned char* m = c.miembro(const_cast<R&>(r));
        // Memory and image advance by different steps: m by the member's element size, the offset
        // by the width on disk. The third PR (e = 2) goes to 64 + 2 * 5 = 74.
        for (int e = 0; e < c.veces; ++e, m += c.tamMiembro) {
            const int off = c.desp + e * c.ancho;
            if (c.tipo == Texto || c.tipo == Bytes) {
                std::memcpy(p + off, m, static_cast<size_t>(c.ancho));
                continue;
            }
            const int64_t v = ValorMiembro(m, c.tamMiembro, c.conSigno);
            if (c.ancho == 1)
                PonU8(p, off, static_cast<uint8_t>(v));
            else if (c.ancho == 2)
                PonI16(p, off, static_cast<int16_t>(v));
            else
                PonI32(p, off, static_cast<int32_t>(v));
        }
    }
}

// Reads the fields that lie inside an image of `tam` bytes (an older, shorter
// image stops before the fields added since).
template <class R, size_t N>
void LeeCampos(const CampoRegistro<R> (&campos)[N], const uint8_t* p, int tam, R& r)
{
    for (const CampoRegistro<R>& c : campos) {
        // A field counts as present only if its whole array fits. With the older 72-byte subject
        // name, ACTIV needs 72 + 4 = 76 bytes and is skipped. Skipped fields keep what r already
        // held, so the caller must have set them.
        if (c.tipo == Puntero || c.desp + c.ancho * c.veces > tam) continue;
        unsigned char* m = c.miembro(r);
        for (int e = 0; e < c.veces; ++e, m += c.tamMiembro) {
            const int off = c.desp + e * c.ancho;
            if (c.tipo == Texto) {
                TomaTexto(p, off, reinterpret_cast<char*>(m), c.ancho);
            } else if (c.tipo == Bytes) {
                std::memcpy(m, p + off, static_cast<size_t>(c.ancho));
            } else {
                // One byte is read as unsigned, two and four as signed; PonMiembro then fits the
                // value to the member.
                const int64_t v = c.ancho == 1 ? p[off] : c.ancho == 2 ? TomaI16(p, off) : TomaI32(p, off);
                PonMiembro(m, c.tamMiembro, v);
            }
        }
    }
}

// Desp gives -1 for an unknown name, so renaming the Celdas entry fails the assertion below
// instead of moving the word.
constexpr int DespMatriz = Desp(std::span<const CampoRegistro<TConexion>>(CamposConexion), "Celdas");
static_assert(DespMatriz == 20);

} // namespace

void Escribe(const TNombreAsig& r, uint8_t* p)
{
    EscribeCampos(CamposNomAsig, r, p, TamImagenNomAsig);
}
void Escribe(const TEntidad& r, uint8_t* p)
{
    EscribeCampos(CamposEntidad, r, p, TamImagenEntidad);
}
void Escribe(const TLineaAsig& r, uint8_t* p)
{
    EscribeCampos(CamposLineaAsig, r, p, TamImagenLineaAsig);
}
void Escribe(const TAsigProf& r, uint8_t* p)
{
    EscribeCampos(CamposAsigProf, r, p, TamImagenAsigProf);
}
void Escribe(const TConexion& r, uint8_t* p)
{
    EscribeCampos(CamposConexion, r, p, TamImagenConexion);
    // Must follow EscribeCampos, which zeroes the whole image. Only the presence of a matrix is
    // stored, not the address.
    PonI32(p, DespMatriz, r.Celdas ? 1 : 0);
}
void Escribe(const TCeldaConexion& r, uint8_t* p)
{
    EscribeCampos(CamposCelda, r, p, TamImagenCelda);
}
void Escribe(const TSesion& r, uint8_t* p)
{
    EscribeCampos(CamposSesion, r, p, TamImagenSesion);
}
void Escribe(const TTextoLibre& r, uint8_t* p)
{
    EscribeCampos(CamposTextoLibre, r, p, TamImagenTextoLibre);
}
void Escribe(const TComentario& r, uint8_t* p)
{
    EscribeCampos(CamposComentario, r, p, TamImagenComentario);
}

void Lee(const uint8_t* p, TNombreAsig& r)
{
    LeeCampos(CamposNomAsig, p, TamImagenNomAsig, r);
}
void Lee(const uint8_t* p, TEntidad& r)
{
    LeeCampos(CamposEntidad, p, TamImagenEntidad, r);
}
void Lee(const uint8_t* p, TLineaAsig& r)
{
    LeeCampos(CamposLineaAsig, p, TamImagenLineaAsig, r);
}
void Lee(const uint8_t* p, TAsigProf& r)
{
    LeeCampos(CamposAsigProf, p, TamImagenAsigProf, r);
}
// The matrix word goes to the caller as it stands in the image, and r.Celdas is left alone: a word
// from disk must not be taken for an address.
void Lee(const uint8_t* p, TConexion& r, uint32_t& palabraMatriz)
{
    LeeCampos(CamposConexion, p, TamImagenConexion, r);
    palabraMatriz = static_cast<uint32_t>(TomaI32(p, DespMatriz));
}
void Lee(const uint8_t* p, TCeldaConexion& r)
{
    LeeCampos(CamposCelda, p, TamImagenCelda, r);
}
void Lee(const uint8_t* p, TSesion& r)
{
    LeeCampos(CamposSesion, p, TamImagenSesion, r);
}
void Lee(const uint8_t* p, TTextoLibre& r)
{
    LeeCampos(CamposTextoLibre, p, TamImagenTextoLibre, r);
}
void Lee(const uint8_t* p, TComentario& r)
{
    LeeCampos(CamposComentario, p, TamImagenComentario, r);
}

void LeeAntigua(const uint8_t* p, TNombreAsig& r)
{
    LeeCampos(CamposNomAsig, p, TamImagenNomAsigAntigua, r);
    // The cut image stops before ACTIV, so it is given a definite value here.
    r.ACTIV = 0;
}
// The two reserved words lie past byte 432 and keep the values r had on entry.
void LeeAntigua(const uint8_t* p, TEntidad& r)
{
    LeeCampos(CamposEntidad, p, TamImagenEntidadAntigua, r);
}
void LeeAntigua(const uint8_t* p, TLineaAsig& r)
{
    LeeCampos(CamposLineaAntigua, p, TamImagenLineaAntigua, r);
    // The older table has no activity field. IdActiv is set here, while the text ACTIV and the
    // other four references stay as the caller left them.
    r.IdActiv = VACIO;
}

} // namespace imagen

} // namespace entorno
