// A school with a long day opened after one with a shorter day: its views
// and its printed timetables show every hour of its own day, as the program
// wires the main window, the solution window and the print command.
#include "common/ProgramaTarvel.h"
#include "common/Restaura.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Colocacion.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "printing/informe/Maquetacion.h"
#include "printing/informe/Render.h"
#include "printing/ui/FormSelecImprimir.h"
#include "printing/ui/Impresion.h"
#include "shell/ui/MainForm.h"
#include "solution/ui/MarcoSoluc.h"
#include "solution/ui/RejillaDibujo.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// The tests' school with a day of `horas` hours, its sessions built and
// those of teacher P1 placed one a cell from the seventh hour on (as far as
// the day reaches). Gives how many were placed.
int EscuelaConDia(int horas)
{
    tvtest::CreaEscuelaPrueba();
    Escuela().NumHoras = horas;
    ReconstruyeBloquesDia();
    EXPECT_EQ(tvtest::ConstruyeSesiones(), 1);
    int puestas = 0;
    for (int i = 0; i <= Escuela().UltimaSesion; ++i) {
        const TSesion& s = Escuela().Sesiones[i];
        if (s.Linea >= MaxLineasAsig || s.IdProf != 0 || s.Posicion >= 0 || s.Siguiente != i) continue;
        const int dia = puestas % Escuela().NumDias, hora = 6 + 2 * (puestas / Escuela().NumDias);
        if (hora + 1 >= horas) continue;
        ColocaAnillo(i, dia * 2 * Escuela().NumHoras + 2 * hora);
        ++puestas;
    }
    return puestas;
}

class HorasDelDia : public tvtest::ConTarvel
{
  protected:
    fs::path corta = carpeta / "Corta.DAT";
    fs::path larga = carpeta / "Larga.DAT";
    fs::path abrir;
    int puestas = 0;
    std::array<TFormatoCelda, NumFormatosCelda> formatos_{};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        std::copy(std::begin(PresentacionActual().FormatosCelda),
                  std::end(PresentacionActual().FormatosCelda), formatos_.begin());
        Fabricas().DialogoAbrir = [this](TMainForm&, const std::string&, const std::string&) {
            return abrir.string();
        };
        EscuelaConDia(5);
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(corta.string()));
        puestas = EscuelaConDia(12);
        ASSERT_GT(puestas, 0);
        ASSERT_EQ(1, entorno::SalvarArchivoDatos(larga.string()));
        CreaVentana();
        w->resize(1300, 900);
        w->show();
    }
    void TearDown() override
    {
        ConTarvel::TearDown();
        std::copy(formatos_.begin(), formatos_.end(), PresentacionActual().FormatosCelda);
    }
    void Abre(const fs::path& ruta)
    {
        abrir = ruta;
        w->Archivo().Abre();
        QApplication::processEvents();
    }
    TMarcoSoluc* Solucion() { return qobject_cast<TMarcoSoluc*>(w->VentanaSoluc()); }
};

TEST_F(HorasDelDia, LasVistasYElHorarioImpresoMuestranCadaHora)
{
    Abre(corta);
    ASSERT_EQ(Escuela().NumHoras, 5);
    Abre(larga);
    ASSERT_EQ(Escuela().NumHoras, 12);
    TMarcoSoluc* s = Solucion();
    ASSERT_TRUE(s);
    w->MarcoSolucActivado(s->Slot());

    s->MuestraVista(1);
    QApplication::processEvents();
    ASSERT_TRUE(s->Rejilla());
    EXPECT_EQ(s->Rejilla()->Geometria().NumFilas(), 12 + 1) << "a row for every hour of the day";
    s->MuestraVista(4);
    QApplication::processEvents();
    EXPECT_EQ(s->Rejilla()->Geometria().NumColumnas(), Escuela().NumDias * 12 + 1);
    s->MuestraVista(1);
    QApplication::processEvents();

    // P1's timetable printed: every session placed in the late hours is on paper.
    ServiciosVentanasImpresion ventanas = VentanasImpresion();
    tvtest::AlSalir vuelveVentanas([&] { VentanasImpresion() = ventanas; });
    VentanasImpresion().Ejecuta = [](QDialog& d) {
        auto* sel = qobject_cast<TFormSelecImprimir*>(&d);
        if (!sel) return static_cast<int>(QDialog::Rejected);
        sel->findChild<QLineEdit*>(QStringLiteral("EdAbrevHorarios"))->setText(QStringLiteral("P1"));
        sel->BOKClick();
        return sel->result();
    };
    std::vector<std::string> textos;
    const inf::EjecutorInforme ejecutor = inf::InstalaEjecutorInforme([&](inf::Informe& i) {
        const inf::Documento d = inf::Maqueta(i, {"01/02/2026", "10:20:30"});
        for (const inf::PaginaMaquetada& p : d.paginas)
            for (const inf::Primitiva& t : p.primitivas)
                if (t.tipo == inf::TipoPrimitiva::Texto) textos.push_back(t.texto);
    });
    tvtest::AlSalir vuelveEjecutor([&] { inf::InstalaEjecutorInforme(ejecutor); });
    w->FilePrint();
    ASSERT_FALSE(textos.empty()) << "the timetable was printed";
    EXPECT_EQ(std::count(textos.begin(), textos.end(), std::string("MAT")), puestas)
        << "every placed session of the teacher, the last hours' included";
}

} // namespace
