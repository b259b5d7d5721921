// Arbitrary bytes as a dBase table and its memo file. Opening, walking every
// field through every accessor, ordering, seeking, ranges, filters, editing,
// appending, deleting and packing must either work or end in a clear
// ErrorTabla: any other exception, a memory error or undefined behaviour is a
// finding.
//
// Input: two bytes (little-endian) give the length of the .dbf; the .dbf
// follows, the rest is the .dbt (none when empty).
#include "fuzz/Carpeta.h"
#include "platform/tablas/DbfArchivo.h"
#include "platform/tablas/Tabla.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr int kMaxFilas = 64;  // rows looked at per walk
constexpr int kMaxCampos = 12; // fields ordered by, one after another

// Runs `f`; an ErrorTabla is an accepted outcome.
template <class F> bool Intenta(F&& f)
{
    try {
        f();
        return true;
    } catch (const ErrorTabla&) {
        return false;
    }
}

void LeeFila(Tabla& t)
{
    for (int i = 0; i < t.NumCampos(); ++i) {
        Campo& c = t.Campos(i);
        Intenta([&] { (void)c.ComoTexto(); });
        Intenta([&] { (void)c.ComoEntero(); });
        Intenta([&] { (void)c.ComoFlotante(); });
        Intenta([&] { (void)c.ComoLogico(); });
        (void)c.EsNulo();
    }
}

void Recorre(Tabla& t)
{
    int n = 0;
    for (t.Primero(); !t.Eof() && n < kMaxFilas; t.Siguiente(), ++n) {
        LeeFila(t);
        (void)t.NumSecuencia();
    }
    t.Ultimo();
    for (n = 0; !t.Bof() && n < 4; ++n)
        t.Anterior();
    t.MueveDe(-3);
    t.MueveDe(5);
}

// The value of field `c` in the current row, as a key.
ValorClave Clave(Campo& c)
{
    if (c.Tipo() == TipoCampo::Caracter || c.Tipo() == TipoCampo::Fecha || c.Tipo() == TipoCampo::Memo) {
        std::string s;
        Intenta([&] { s = c.ComoTexto(); });
        return ValorClave(s);
    }
    double v = 0;
    Intenta([&] { v = c.ComoFlotante(); });
    return ValorClave(v);
}

void Ordena(Tabla& t)
{
    const int n = std::min(t.NumCampos(), kMaxCampos);
    for (int i = 0; i < n; ++i) {
        Campo& c = t.Campos(i);
        if (!Intenta([&] { t.FijaCamposIndice(c.Nombre()); })) continue;
        Intenta([&] {
            t.Primero();
            const Marcador m = t.ObtenMarcador();
            const ValorClave k = t.Eof() ? ValorClave("") : Clave(c);
            t.Ultimo();
            const ValorClave k2 = t.Eof() ? ValorClave("") : Clave(c);
            (void)t.BuscaClave({k});
            t.BuscaCercano({k2});
            t.FijaRango({k}, {k2});
            Recorre(t);
            t.CancelaRango();
            if (t.MarcadorValido(m)) t.IrAMarcador(m);
            (void)t.ComparaMarcadores(m, t.ObtenMarcador());
            Filtro f(c.Nombre(), k.EsNumero() ? FormateaNumero(k.Numero()) : k.Texto());
            (void)t.Localiza(f);
            t.FijaFiltro(f);
            t.FijaFiltrada(true);
            Recorre(t);
            t.FijaFiltrada(false);
        });
    }
    for (const std::string& tag : t.NombresIndices())
        Intenta([&] {
            t.FijaIndice(tag);
            Recorre(t);
        });
    Intenta([&] { t.FijaIndice(""); });
}

// Writes every field of the row in edit from texts of the input.
void Rellena(Tabla& t, const std::string& texto)
{
    for (int i = 0; i < t.NumCampos(); ++i) {
        Campo& c = t.Campos(i);
        const size_t desde = texto.empty() ? 0 : (static_cast<size_t>(i) * 7) % texto.size();
        Intenta([&] { c.FijaTexto(texto.substr(desde, 12)); });
        Intenta([&] { c.FijaEntero(static_cast<int>(texto.size()) - 3); });
        Intenta([&] { c.FijaFlotante(static_cast<double>(i) / 3.0); });
        if (i % 2) Intenta([&] { c.Limpia(); });
    }
}

void Edita(Tabla& t, const std::string& texto)
{
    Intenta([&] {
        t.Primero();
        t.Edita();
        Rellena(t, texto);
        t.Publica();
    });
    Intenta([&] { t.Cancela(); });
    Intenta([&] {
        t.Anade();
        Rellena(t, texto);
        t.Publica();
    });
    Intenta([&] { t.Cancela(); });
    Intenta([&] {
        t.Primero();
        if (!t.Eof()) t.Borra();
    });
    Intenta([&] { Recorre(t); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static BaseDatos db("FUZZ", fuzz::Carpeta());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto partes = fuzz::DivideEnDos(data, size);
    if (!partes) return 0;
    const auto dbf = fuzz::Carpeta() / "T.dbf";
    const auto dbt = fuzz::Carpeta() / "T.dbt";
    fuzz::EscribeCrudo(dbf, partes->primero, partes->largo1);
    std::error_code ec;
    std::filesystem::remove(dbt, ec);
    if (partes->largo2 > 0) fuzz::EscribeCrudo(dbt, partes->segundo, partes->largo2);
    const std::string texto(reinterpret_cast<const char*>(partes->primero),
                            std::min<size_t>(partes->largo1, 40));

    // Tags the way a schema registers them, on the fields the file declares.
    std::vector<CampoDbf> campos;
    if (Intenta([&] { campos = CamposDeTabla("FUZZ", "T"); }) && !campos.empty()) {
        const std::string a = campos[0].nombre, b = campos.back().nombre;
        RegistraIndices("T", {{"EXPR", a + "+" + b, IxExpresion},
                              {"DESC", a, IxDescendente},
                              {"LISTA", a + ";" + b, IxNinguna}});
    }
    {
        Tabla t("FUZZ", "T");
        if (Intenta([&] { t.Abre(); })) {
            Recorre(t);
            Ordena(t);
            Edita(t, texto);
            Intenta([&] { t.Cierra(); });
        }
    }
    {
        Tabla t("FUZZ", "T");
        if (Intenta([&] { t.EmpaquetaTabla(); }) && Intenta([&] { t.Abre(); })) {
            Recorre(t);
            Intenta([&] { t.VaciaTabla(); });
            Intenta([&] { t.Cierra(); });
        }
    }
    OlvidaIndicesRegistrados();
    return 0;
}
