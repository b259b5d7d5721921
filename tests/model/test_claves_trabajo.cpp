// The key assignment keeps what it works in from one assignment to the next:
// its look-ups by abbreviation, the matrix it lays out, its sums by subject
// and group, the flexible connections' arrangements, and every matrix's
// storage, which the connection's next matrix takes over. It writes only the
// fields whose value changes. Whatever they hold from before (a bigger
// school, a longer week, other members), every key must be the one a school
// given the same data and assigned once, afresh, gets.
#include "common/ClavesAsignadas.h"
#include "common/EscuelaCompleta.h"
#include "common/EscuelaPrueba.h"
#include "common/ModeloLimpio.h"
#include "model/Claves.h"
#include "model/Escuela.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tvtest;
using namespace modelo;

namespace {

// One state of the full school, reached in place from any other.
struct Datos
{
    const char* nombre;
    int lineas; // the first lines in use
    int horas;  // of each of the six days
    // A teacher and a group with an abbreviation an earlier slot has too:
    // their lines name the earlier one.
    bool repetidas = false;
    // Two lines trade their plain connections: same members a connection,
    // other lines in its rows.
    bool cambiadas = false;
};

void Aplica(const Datos& d)
{
    TEscuela& e = Escuela();
    e.NumLineasAsig = d.lineas;
    e.NumHoras = d.horas;
    Pon(e.Profes[5].ABREV, d.repetidas ? std::string(e.Profes[2].ABREV) : Numerado("P", 5, 3));
    Pon(e.Grupos[7].ABREV, d.repetidas ? std::string(e.Grupos[3].ABREV) : Numerado("G", 7, 3));
    // Lines 0 and 7 are members of connections 1 and 2.
    e.LineasAsig[0].NCON = static_cast<int16_t>(d.cambiadas ? 2 : 1);
    e.LineasAsig[7].NCON = static_cast<int16_t>(d.cambiadas ? 1 : 2);
    e.RecalcularClaves = 1;
}

// The keys a school of its own, made by `crea` and assigned once, gets.
std::vector<long long> ClavesNuevas(const std::function<void()>& crea)
{
    auto propia = std::make_unique<TEscuela>();
    EscuelaEnUso enUso(*propia);
    crea();
    EXPECT_EQ(AsignaClaves(Escuela()), 1);
    std::vector<long long> claves = ClavesAsignadas();
    LiberaModelo();
    return claves;
}

std::vector<long long> Asigna()
{
    Escuela().RecalcularClaves = 1;
    EXPECT_EQ(AsignaClaves(Escuela()), 1);
    return ClavesAsignadas();
}

std::vector<TCeldaConexion*> Matrices()
{
    std::vector<TCeldaConexion*> v;
    for (int n = 0; n < MaxConexiones; ++n)
        v.push_back(Escuela().Conexiones[n].Celdas);
    return v;
}

class TrabajoClaves : public ConModeloLimpio
{
};

} // namespace

TEST_F(TrabajoClaves, CadaAsignacionComoLaDeUnaEscuelaNueva)
{
    const Datos pasos[] = {
        {"the full school", MaxLineasAsig, 18},
        {"fewer lines: smaller matrices in bigger storage", 2500, 18},
        {"a shorter week", 2500, 10},
        {"repeated abbreviations", 2500, 10, true},
        {"more lines, a longer week, members traded", 4000, 12, true, true},
    };
    CreaEscuelaCompleta();
    for (const Datos& d : pasos) {
        SCOPED_TRACE(d.nombre);
        Aplica(d);
        const std::vector<long long> guardadas = Asigna();
        const std::vector<long long> nuevas = ClavesNuevas([&] {
            CreaEscuelaCompleta();
            Aplica(d);
        });
        EXPECT_EQ(DondeDifieren(guardadas, nuevas), "");
    }
}

TEST_F(TrabajoClaves, SobreLosMismosDatosNingunaMatrizSeMueve)
{
    CreaEscuelaCompleta();
    const std::vector<long long> primera = Asigna();
    const std::vector<TCeldaConexion*> matrices = Matrices();
    EXPECT_EQ(DondeDifieren(Asigna(), primera), "");
    EXPECT_EQ(Matrices(), matrices);
    // Other lines in a connection's rows: the same storage takes them.
    Aplica({"members traded", MaxLineasAsig, 18, false, true});
    const std::vector<long long> cambiada = Asigna();
    EXPECT_NE(DondeDifieren(cambiada, primera), "");
    EXPECT_EQ(Matrices(), matrices);
}

TEST_F(TrabajoClaves, UnaEscuelaMayorYLuegoOtraMenor)
{
    CreaEscuelaCompleta();
    Asigna();
    // A new data set in the same program: the buffers still hold the full
    // school's look-ups, sums and arrangements.
    CreaEscuelaPrueba();
    EXPECT_EQ(DondeDifieren(Asigna(), ClavesNuevas(CreaEscuelaPrueba)), "");
    // And the full one after the small one.
    CreaEscuelaCompleta();
    EXPECT_EQ(DondeDifieren(Asigna(), ClavesNuevas([] { CreaEscuelaCompleta(); })), "");
}
