#include "printing/ui/ListadosFijos.h"

#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Win1252.h"
#include "printing/informe/Maquetacion.h"

#include <algorithm>
#include <stdexcept>

using namespace modelo;
using namespace impresion;

namespace {

const inf::FuenteInforme Diseno{"Arial", 8, false, false, inf::Negro};

inf::FuenteInforme Negrita(double puntos)
{
    return inf::Arial(puntos, true);
}

// The header of the fixed layouts: the bold title at the top left, the date
// and the time as two fields, the product's label and the school's name,
// which is put in when printing starts.
inf::Banda& CabeceraFija(inf::Informe& qr, double alto, const std::string& titulo, const char* producto,
                         const std::string& nombreCentro)
{
    qr.pagina.margenMm = 10;
    qr.pagina.columnas = 1;
    qr.fuente = Diseno;
    qr.titulo = titulo;
    const double ancho = qr.pagina.AnchoImprimible();
    inf::Banda& c = qr.AnadeBanda(inf::TipoBanda::CabeceraPagina, alto);
    const size_t t = c.AnadeEtiqueta(titulo, 0, 0);
    c.elementos[t].fuente = Negrita(8);
    inf::Elemento fecha;
    fecha.tipo = inf::TipoElemento::Expresion;
    fecha.texto = "DATE";
    fecha.fuente = Diseno;
    fecha.x = ancho - 130, fecha.ancho = 60;
    fecha.alineacion = inf::Alineacion::Derecha;
    c.Anade(fecha);
    fecha.texto = "TIME";
    fecha.x = ancho - 60;
    c.Anade(fecha);
    const size_t p = c.AnadeEtiqueta(producto, ancho - 120, 18, 120, 0);
    c.elementos[p].alineacion = inf::Alineacion::Derecha;
    const size_t centro = c.AnadeEtiqueta("", 0, 18);
    // QRBeforePrint: the school's name.
    qr.antesDeImprimir = [&c, centro, nombreCentro](inf::Informe&) {
        c.elementos[centro].texto = nombreCentro;
    };
    return c;
}

// How far each column moves so that every heading has room for its text
// (translated, it may be longer than designed). The page is laid out wide
// enough for the last column and drawn shrunk to a sheet that gives less, so
// no column leaves the sheet.
std::vector<double> SitioParaTitulos(inf::Informe& qr, const std::vector<ColumnaFija>& columnas)
{
    std::vector<double> anchos;
    for (const ColumnaFija& c : columnas)
        anchos.push_back(inf::AnchoTexto(Diseno, UneTraducidas(c.titulo)));
    std::vector<double> d = DesplazamientosFijos(columnas, anchos, HuecoEntreTitulos);
    double derecha = 0;
    for (size_t i = 0; i < columnas.size(); ++i) {
        const ColumnaFija& c = columnas[i];
        derecha = std::max(
            {derecha, c.xValor + d[i] + c.anchoValor, c.xTitulo + d[i] + std::max(c.anchoTitulo, anchos[i])});
    }
    qr.pagina.anchoNecesario = derecha;
    return d;
}

// The column headings on the master's band and the values on the line of
// each entry, each column moved by its `desplazamientos`; `nombre` is the
// source of the subject's name.
void ColumnasFijas(const std::vector<ColumnaFija>& columnas, const std::vector<double>& desplazamientos,
                   inf::Banda& maestro, double yTitulos, inf::Banda& lineas, double yValores,
                   inf::FuenteDatos* nombre)
{
    for (size_t i = 0; i < columnas.size(); ++i) {
        const ColumnaFija& c = columnas[i];
        const double d = desplazamientos.at(i);
        const size_t t = maestro.AnadeEtiqueta(UneTraducidas(c.titulo), c.xTitulo + d, yTitulos);
        inf::Elemento& e = maestro.elementos[t];
        // A heading wider than its design width runs up to the next one
        // (which moved to give it room), so headings never print over one
        // another.
        if (c.derecha || i + 1 < columnas.size()) {
            e.ajustaAlTexto = false;
            e.ancho = c.derecha
                          ? c.anchoTitulo
                          : std::max(c.anchoTitulo, columnas[i + 1].xTitulo + desplazamientos.at(i + 1) -
                                                        (c.xTitulo + d) - HuecoEntreTitulos);
        }
        if (c.derecha) e.alineacion = inf::Alineacion::Derecha;
        const bool esNombre = c.campo[0] == 0;
        const size_t v =
            lineas.AnadeCampo(esNombre ? "NOMBRE" : c.campo, c.xValor + d, yValores, c.anchoValor);
        inf::Elemento& ev = lineas.elementos[v];
        ev.fuente.puntos = c.puntos;
        if (esNombre) ev.datos = nombre;
        if (c.derecha) ev.alineacion = inf::Alineacion::Derecha;
    }
}

// A read-only lookup: the row of its table whose index key is the value of
// a field of another source's current row; no row, an empty text.
class FuenteBusqueda : public inf::FuenteDatos
{
  public:
    FuenteBusqueda(const std::string& baseDatos, const std::string& nombreTabla, const std::string& indice,
                   const inf::FuenteDatos& origen, std::string campoOrigen)
        : tabla_(baseDatos, nombreTabla), origen_(origen), campoOrigen_(std::move(campoOrigen))
    {
        nombre = tabla_.NombreTabla();
        tabla_.Abre();
        tabla_.FijaIndice(indice);
    }
    void Inicia() override {}
    bool Siguiente() override { return false; }
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override
    {
        plat::Campo* c = tabla_.BuscaCampo(campo);
        if (!c) return false;
        std::string clave;
        bool num = false;
        texto.clear();
        esNumero = false;
        if (origen_.Valor(campoOrigen_, clave, num) && !plat::Recorta(clave).empty() &&
            tabla_.BuscaClave({plat::Recorta(clave)}))
            texto = c->ComoTexto();
        return true;
    }

  private:
    mutable plat::Tabla tabla_;
    const inf::FuenteDatos& origen_;
    std::string campoOrigen_;
};

inf::FuenteTabla* AbreCursor(inf::Informe& qr, const std::string& baseDatos, const std::string& tabla)
{
    auto f = std::make_unique<inf::FuenteTabla>(baseDatos, tabla);
    f->Tabla().Abre();
    return static_cast<inf::FuenteTabla*>(qr.Posee(std::move(f)));
}

} // namespace

// ---------------------------------------------------------------------------
// TFormEstructPr

TFormEstructPr::TFormEstructPr(ListaDatos lista, const std::string& baseDatos, const TOpcionesListado& op)
{
    AjustesEstructPr a;
    if (!AjustesDeEstructPr(lista, a))
        throw std::invalid_argument("TFormEstructPr: no es una lista de entidades");
    QR.pagina = op.pagina;
    const std::vector<double> desplazamientos = SitioParaTitulos(QR, ColumnasEstructPr());
    inf::Banda& cabecera = CabeceraFija(QR, 59, a.titulo, "Velmora V8", op.nombreCentro);
    (void)cabecera;

    FuenteMaestra = AbreCursor(QR, baseDatos, a.tabla);
    QR.datos = FuenteMaestra;
    FuenteDetalle = AbreCursor(QR, baseDatos, "asig.dbf");
    FuenteDetalle->Tabla().FijaIndice(a.indice);
    FuenteDetalle->EnlazaMaestro(FuenteMaestra, "ABREV");
    FuenteNombreAsig =
        std::make_unique<FuenteBusqueda>(baseDatos, "NomAsg.dbf", "ABREV", *FuenteDetalle, "ASIG");

    // QRBand1: the entity's abbreviation and name, the column headings under them.
    inf::Banda& banda = QR.AnadeBanda(inf::TipoBanda::Detalle, 63);
    banda.lineaArriba = banda.lineaAbajo = true;
    banda.nuevaPagina = true;
    inf::Elemento e;
    e.tipo = inf::TipoElemento::Expresion;
    e.fuente = Negrita(9);
    e.texto = "[ABREV]";
    e.x = 6, e.y = 10, e.ancho = 50;
    banda.Anade(e); // QRExprAbrev
    e.texto = a.nombre;
    e.x = 64, e.ancho = 500;
    banda.Anade(e); // QRExprNombre

    inf::Banda& lineas = QR.AnadeBanda(inf::TipoBanda::SubDetalle, 25);
    lineas.datos = FuenteDetalle;
    ColumnasFijas(ColumnasEstructPr(), desplazamientos, banda, 46, lineas, 5, FuenteNombreAsig.get());
}

// ---------------------------------------------------------------------------
// TFormConexPrint

// The rows of the connection table, each once per block it prints.
class TFormConexPrint::FuenteConexiones : public inf::FuenteDatos
{
  public:
    FuenteConexiones(const std::string& baseDatos)
        : conex_(baseDatos, "conex.dbf"), asig_(baseDatos, "asig.dbf")
    {
        nombre = conex_.nombre;
        conex_.Tabla().Abre();
        asig_.Abre();
    }
    void Inicia() override
    {
        conex_.Inicia();
        bloques_.clear();
        k_ = 0;
    }
    bool Siguiente() override
    {
        if (k_ + 1 < bloques_.size()) {
            ++k_;
            return true;
        }
        k_ = 0;
        bloques_.clear();
        if (!conex_.Siguiente()) return false;
        const std::string abrev = Abrev();
        const int n = NumeroDeConexion(abrev);
        // A number that is none reads no connection record.
        const int reparto = n && Escuela().Conexiones ? Escuela().Conexiones[n].Reparto : 0;
        bloques_ = BloquesConexion(n, reparto, Lleva("NCON", abrev), Lleva("NCONFLEX", abrev));
        return true;
    }
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override
    {
        return conex_.Valor(campo, texto, esNumero);
    }

    std::string Abrev() const
    {
        std::string t;
        bool num = false;
        conex_.Valor("ABREV", t, num);
        return plat::Recorta(t);
    }
    ClaseConexion Clase() const { return k_ < bloques_.size() ? bloques_[k_] : ClaseConexion::Normal; }

  private:
    // Whether some subject entry carries the number in that field.
    bool Lleva(const char* indice, const std::string& abrev)
    {
        if (abrev.empty()) return false;
        asig_.FijaIndice(indice);
        asig_.FijaRango({abrev}, {abrev});
        return !asig_.Eof();
    }

    inf::FuenteTabla conex_;
    plat::Tabla asig_;
    std::vector<ClaseConexion> bloques_;
    size_t k_ = 0;
};

TFormConexPrint::TFormConexPrint(const std::string& baseDatos, const TOpcionesListado& op)
{
    QR.pagina = op.pagina;
    const std::vector<double> desplazamientos = SitioParaTitulos(QR, ColumnasConexPrint());
    inf::Banda& cabecera =
        CabeceraFija(QR, 76, TraduceTexto("SConexiones", "Conexi\xF3nes"), "Velmora V7", op.nombreCentro);
    cabecera.lineaAbajo = true;

    auto maestro = std::make_unique<FuenteConexiones>(baseDatos);
    FuenteMaestra = maestro.get();
    QR.datos = QR.Posee(std::move(maestro));
    FuenteDetalle = AbreCursor(QR, baseDatos, "asig.dbf");

    inf::Banda& banda = QR.AnadeBanda(inf::TipoBanda::Detalle, 55);
    banda.lineaAbajo = true;
    // A connection's heading never stands alone at a page's foot.
    banda.bloque = true;
    TituloConexion = banda.AnadeEtiqueta("", 6, 11);
    banda.elementos[TituloConexion].fuente = Negrita(9);
    const size_t numero = banda.AnadeCampo("ABREV", 148, 11, 60);
    banda.elementos[numero].fuente = Negrita(9);
    banda.antesDeImprimir = [this](inf::Banda& b) { return QRBand1BeforePrint(b); };

    inf::Banda& lineas = QR.AnadeBanda(inf::TipoBanda::SubDetalle, 25);
    lineas.datos = FuenteDetalle;
    // A row without a number has no entries (a blank key would match the
    // entries that carry no connection).
    lineas.antesDeImprimir = [this](inf::Banda&) { return !FuenteMaestra->Abrev().empty(); };
    ColumnasFijas(ColumnasConexPrint(), desplazamientos, banda, 35, lineas, 4, nullptr);
}

bool TFormConexPrint::QRBand1BeforePrint(inf::Banda& b)
{
    const ClaseConexion c = FuenteMaestra->Clase();
    b.elementos[TituloConexion].texto = EncabezadoConexion(c);
    // The entries printed under the band: those of that index's range for the number.
    const std::string abrev = FuenteMaestra->Abrev();
    plat::Tabla& t = FuenteDetalle->Tabla();
    t.FijaIndice(IndiceConexion(c));
    t.FijaRango({abrev}, {abrev});
    return true;
}
