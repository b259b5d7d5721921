// The solution commands of the data file: the old solution file of an old
// data file, and a new empty solution.
#include "shell/ui/ComandosSolucion.h"
#include "shell/ui/FormEstados.h"

#include "common/CarpetaTemporal.h"
#include "common/ControlDeVentana.h"
#include "common/EscuelaPrueba.h"
#include "common/VentanaPrincipal.h"
#include "dataentry/Modulo.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Numerar.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "shell/ui/MainForm.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// One session record of an old solution file of letters 'E' to 'G' (78 bytes).
std::string SesionE(const char* asig, const char* grup, const char* prof, const char* aula, int posicion,
                    int duracion)
{
    std::string r(78, '\0');
    auto texto = [&](int off, const char* t) { r.replace(off, std::strlen(t), t); };
    auto i16 = [&](int off, int v) {
        r[off] = static_cast<char>(v & 0xFF);
        r[off + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    texto(0, asig);
    texto(5, grup);
    texto(10, prof);
    texto(20, aula);
    i16(46, 0); // a ring of one
    i16(50, posicion);
    r[52] = static_cast<char>(duracion);
    i16(54, 25);
    r[56] = 'N';
    for (int off : {58, 66, 70, 72})
        i16(off, VACIO);
    i16(64, 1);
    return r;
}

std::string SolucionE(int posicion)
{
    std::string comentario(1200, '\0');
    comentario.replace(0, 3, "Sol");
    return "TARVEL-VE.10E 0 " + SesionE("MAT", "1A", "P1", "A1", posicion, 2) + comentario;
}

class ComandosSolucion : public ::testing::Test
{
  protected:
    tvtest::CarpetaTemporal dir;
    std::vector<std::string> llamadas;
    std::string carpetaPedida, filtroPedido, elegido;
    int salvados = 0;
    int resultadoSalvar = 1; // what the save returns

    void SetUp() override
    {
        tvtest::CreaEscuelaPrueba();
        RutaArchivoDatos = (dir / "CENTRO.DAT").string();
        NombreArchivoDatos = "CENTRO";
        UltimoDirDatos = dir.Ruta().string();
    }
    void TearDown() override
    {
        LiberaArraysNumerar(Escuela());
        LiberaModelo();
        ReiniciaEstado();
        RutaArchivoDatos.clear();
        NombreArchivoDatos.clear();
        UltimoDirDatos.clear();
    }

    VentanaPrincipal Ventana()
    {
        VentanaPrincipal v;
        v.CerrarMarcosSoluc = [this] {
            // The frames go while events are off.
            llamadas.push_back(Escuela().EventosActivos ? "CerrarMarcosSoluc con eventos"
                                                        : "CerrarMarcosSoluc");
        };
        v.CerrarVentanasHijas = [this] { llamadas.push_back("CerrarVentanasHijas"); };
        v.AbrirMarcoDatos = [this](int modo) {
            llamadas.push_back("AbrirMarcoDatos " + std::to_string(modo));
        };
        v.AbrirMarcoSoluc = [this] { llamadas.push_back("AbrirMarcoSoluc"); };
        v.ActualizarTitulo = [this] { llamadas.push_back("ActualizarTitulo"); };
        v.SalvarArchivoDatos = [this] {
            ++salvados;
            return resultadoSalvar;
        };
        v.DialogoAbrir = [this](const std::string& carpeta, const std::string& filtro) {
            carpetaPedida = carpeta;
            filtroPedido = filtro;
            return elegido;
        };
        return v;
    }

    // A generated solution with every ring placed where it fits.
    static int SolucionColocada()
    {
        Escuela().RecalcularClaves = 1;
        Escuela().PreguntarComprobaciones = 0;
        EXPECT_EQ(1, Numerar(Escuela()));
        EXPECT_EQ(1, Apila(Escuela()));
        EXPECT_EQ(0, tvtest::ColocaTodoSinChoques());
        return Colocadas();
    }
    static int Colocadas()
    {
        int n = 0;
        for (int s = 0; s <= Escuela().UltimaSesion; ++s)
            if (Escuela().Sesiones[s].Posicion >= 0) ++n;
        return n;
    }
};

// ---- the old solution ----

TEST_F(ComandosSolucion, PideLaSolucionAntiguaConElNombreDeLosDatos)
{
    plat::Contestador caja;
    Escuela().EventosActivos = 1;
    EXPECT_EQ(0, comandos::MAbrirSolClick(Ventana()));
    EXPECT_EQ(dir.Ruta().string(), carpetaPedida);
    EXPECT_EQ("Archivos de soluciones de Tarvel (CENTRO.R\?\?)|CENTRO.R\?\?", filtroPedido);
    // Cancelled: the solution windows are gone, nothing else happens.
    EXPECT_EQ(std::vector<std::string>{"CerrarMarcosSoluc"}, llamadas);
    EXPECT_EQ(1, Escuela().EventosActivos);
    EXPECT_TRUE(caja.Cajas().empty());
}

TEST_F(ComandosSolucion, ElArchivoElegidoSeCompruebaYSeLee)
{
    std::ofstream(dir / "centro.r01", std::ios::binary) << SolucionE(4);
    std::ofstream(dir / "OTRO.R01", std::ios::binary) << SolucionE(4);
    std::ofstream(dir / "CENTRO.S01", std::ios::binary) << SolucionE(4);
    const struct
    {
        const char* archivo;
        const char* mensaje; // null: read
    } casos[] = {
        {"OTRO.R01", "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'."},
        {"CENTRO.S01", "La primera letra de la extensi\xF3n debe ser 'R'"},
        {"CENTRO.R02", "Imposible abrir archivo."},
        {"centro.r01", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        BorraSolucion(1);
        Escuela().HaySolucion = 0;
        llamadas.clear();
        plat::Contestador caja;
        elegido = (dir / c.archivo).string();
        const int r = comandos::MAbrirSolClick(Ventana());
        EXPECT_EQ(c.mensaje ? 0 : 1, r);
        if (c.mensaje) {
            ASSERT_EQ(1u, caja.Cajas().size());
            EXPECT_EQ(c.mensaje, caja.Cajas()[0].texto);
            EXPECT_EQ(plat::TipoMensaje::Error, caja.Cajas()[0].tipo);
            EXPECT_EQ(IdiomaActual().TituloAtencion, caja.Cajas()[0].titulo);
            EXPECT_EQ(0, Escuela().HaySolucion);
            EXPECT_EQ(-1, Escuela().Grupos[0].Ocupacion[4]);
            EXPECT_EQ(std::vector<std::string>{"CerrarMarcosSoluc"}, llamadas);
        } else {
            EXPECT_TRUE(caja.Cajas().empty());
            EXPECT_EQ(1, Escuela().HaySolucion);
            EXPECT_EQ(0, Escuela().UltimaSesion);
            EXPECT_EQ(4, Escuela().Sesiones[0].Posicion);
            EXPECT_EQ(0, Escuela().Sesiones[0].Linea);
            EXPECT_EQ(0, Escuela().Grupos[0].Ocupacion[4]);
            EXPECT_STREQ("Sol", Escuela().ComentarioSolucion);
            const std::vector<std::string> esperado = {"CerrarMarcosSoluc", "ActualizarTitulo",
                                                       "AbrirMarcoSoluc"};
            EXPECT_EQ(esperado, llamadas);
        }
    }
}

// ---- the new solution ----

struct CasoNueva
{
    const char* nombre;
    int datosModificados;
    int solucionModificada;
    std::vector<plat::Respuesta> respuestas;
    bool salva;
    bool nueva;
    int resultadoSalvar = 1;
};

TEST_F(ComandosSolucion, NuevaSolucionPreguntaYConstruye)
{
    using R = plat::Respuesta;
    const CasoNueva casos[] = {
        {"sin cambios, si", 0, 0, {R::Si}, false, true},
        {"sin cambios, no", 0, 0, {R::No}, false, false},
        {"datos cambiados, guarda y sigue", 1, 0, {R::Si, R::Si}, true, true},
        {"solucion cambiada, sin guardar sigue", 0, 1, {R::No, R::Si}, false, true},
        {"guarda pero no sigue", 1, 1, {R::Si, R::No}, true, false},
        // What the user wanted kept could not be written: it stays, with
        // the solution it belongs to.
        {"el guardado falla", 1, 1, {R::Si}, true, false, 0},
    };
    const std::string textoGuardar = "Archivo actual (CENTRO) ha sido modificado. \xBFSalvar?";
    const std::string textoEliminar = "La soluci\xF3n actual ser\xE1 eliminada. \xBF"
                                      "Continuar?";
    for (const CasoNueva& c : casos) {
        SCOPED_TRACE(c.nombre);
        tvtest::CreaEscuelaPrueba();
        const int colocadas = SolucionColocada();
        ASSERT_GT(colocadas, 0);
        const int sesiones = Escuela().UltimaSesion;
        Escuela().HaySolucion = 1;
        Escuela().DatosModificados = static_cast<uint8_t>(c.datosModificados);
        Escuela().SolucionModificada = static_cast<uint8_t>(c.solucionModificada);
        Escuela().SistemaReorganizado = 1;
        Escuela().RecalcularClaves = 0;
        llamadas.clear();
        salvados = 0;
        resultadoSalvar = c.resultadoSalvar;
        plat::Contestador caja;
        for (R r : c.respuestas)
            caja.Encola(r);

        EXPECT_EQ(c.nueva ? 1 : 0, comandos::NuevaSolucClick(Ventana()));

        ASSERT_EQ(c.respuestas.size(), caja.Cajas().size());
        for (const plat::CajaMensaje& b : caja.Cajas()) {
            EXPECT_EQ(plat::TipoMensaje::Confirmacion, b.tipo);
            EXPECT_EQ(plat::Botones::SiNo, b.botones);
            EXPECT_EQ(IdiomaActual().TituloAdvertencia, b.titulo);
        }
        if (c.datosModificados || c.solucionModificada) {
            EXPECT_EQ(textoGuardar, caja.Cajas()[0].texto);
        }
        if (c.resultadoSalvar) {
            EXPECT_EQ(textoEliminar, caja.Cajas().back().texto);
        }
        EXPECT_EQ(c.salva ? 1 : 0, salvados);
        if (c.nueva) {
            EXPECT_EQ(sesiones, Escuela().UltimaSesion) << "the same sessions, built again";
            EXPECT_EQ(0, Colocadas());
            EXPECT_EQ(-1, Escuela().Grupos[0].Ocupacion[0]);
            EXPECT_EQ(1, Escuela().HaySolucion);
            EXPECT_EQ(0, Escuela().SolucionModificada);
            EXPECT_EQ(0, Escuela().SistemaReorganizado);
            EXPECT_EQ(1, Escuela().RecalcularClaves);
            EXPECT_EQ(1, Escuela().PreguntarComprobaciones);
            const std::vector<std::string> esperado = {"CerrarMarcosSoluc", "ActualizarTitulo",
                                                       "AbrirMarcoSoluc"};
            EXPECT_EQ(esperado, llamadas);
        } else {
            EXPECT_EQ(colocadas, Colocadas()) << "the solution stays";
            EXPECT_TRUE(llamadas.empty());
        }
        LiberaArraysNumerar(Escuela());
    }
}

TEST_F(ComandosSolucion, NuevaSolucionConDatosErroneosMuestraLosDatos)
{
    Escuela().NumLineasAsig = 0; // nothing to place: the checks refuse it
    Escuela().RecalcularClaves = 1;
    Escuela().HaySolucion = 1;
    plat::Contestador caja(plat::Respuesta::Si);
    EXPECT_EQ(0, comandos::NuevaSolucClick(Ventana()));
    EXPECT_NE(0, Escuela().HayErrores);
    const std::vector<std::string> esperado = {"CerrarMarcosSoluc", "AbrirMarcoDatos 0"};
    EXPECT_EQ(esperado, llamadas);
    EXPECT_EQ(0, Escuela().PreguntarComprobaciones);
}

// ---- with the real main window ----

class ComandosConVentana : public tvtest::ConVentanaPrincipal
{
  protected:
    int marcosSoluc = 0;

    void SetUp() override
    {
        ConVentanaPrincipal::SetUp();
        Fabricas().MarcoDatos = [](TMainForm&, QWidget* panel, int) {
            return tvtest::SinPuerta{new QWidget(panel)};
        };
        Fabricas().MarcoSoluc = [this](TMainForm&, QWidget* panel, int) {
            ++marcosSoluc;
            return tvtest::SinPuerta{new QWidget(panel)};
        };
        CreaVentana();
    }
};

TEST_F(ComandosConVentana, LaSolucionAntiguaCierraSoloLosMarcosDeSolucion)
{
    w->Archivo().Nuevo();
    w->AbrirMarcoSoluc();
    w->AbrirMarcoSoluc();
    ASSERT_EQ(3, marcosSoluc);
    // Held by the object: a frame made again may take the freed one's address.
    const QPointer<QWidget> datos = w->VentanaDatos();
    ASSERT_NE(nullptr, datos);
    std::string filtro;
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string& f) {
        filtro = f;
        return std::string();
    };
    EXPECT_EQ(0, comandos::MAbrirSolClick(ServiciosDe(*w)));
    EXPECT_EQ("Archivos de soluciones de Tarvel (anonimo.R\?\?)|anonimo.R\?\?", filtro);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(w->SlotSolucAbierto(i)) << i;
        EXPECT_EQ(nullptr, w->VentanaSolucDeSlot(i)) << i;
    }
    EXPECT_EQ(nullptr, w->VentanaSoluc());
    EXPECT_TRUE(datos && datos.data() == w->VentanaDatos()) << "the data frame stays";
    // The slots are free again for the next solution window.
    w->AbrirMarcoSoluc();
    EXPECT_TRUE(w->SlotSolucAbierto(0));
}

TEST_F(ComandosConVentana, NuevaSolucionAbreUnMarcoNuevo)
{
    w->Archivo().Nuevo();
    tvtest::CreaEscuelaPrueba();
    RutaArchivoDatos = (carpeta / "CENTRO.DAT").string();
    w->ActualizarTitulo();
    caja->Encola(plat::Respuesta::Si);
    const int antes = marcosSoluc;
    EXPECT_EQ(1, comandos::NuevaSolucClick(ServiciosDe(*w)));
    EXPECT_EQ(antes + 1, marcosSoluc);
    EXPECT_TRUE(w->SlotSolucAbierto(0));
    EXPECT_GE(Escuela().UltimaSesion, 0);
}

TEST_F(ComandosConVentana, RecuperarUnEstadoVuelveAlArchivoDeDatos)
{
    w->Archivo().Nuevo();
    tvtest::CreaEscuelaPrueba();
    RutaArchivoDatos = (carpeta / "Centro.DAT").string();
    w->ActualizarTitulo();
    ASSERT_EQ(1, comandos::MSalvarestadoactualClick());
    Escuela().NumHoras = 8;
    Escuela().DatosModificados = 0;
    w->CerrarVentanasHijas();
    const int antes = marcosSoluc;
    // The window's own dialog runner, which the menu item uses.
    Fabricas().EjecutaDialogo = [](QDialog& d) {
        auto* f = qobject_cast<TFormEstados*>(&d);
        EXPECT_NE(nullptr, f);
        if (!f) return 0;
        auto& lista = tvtest::Control<QListWidget>(*f, "ListBoxEstados");
        if (lista.count() != 1) return 0;
        lista.item(0)->setSelected(true);
        tvtest::Control<QPushButton>(*f, "BRecuperar").click();
        return f->result();
    };
    w->Item(ItemMenu::MRecuperarEstadosAnteriores).trigger();
    EXPECT_EQ(6, Escuela().NumHoras);
    EXPECT_EQ((carpeta / "Centro.DAT").string(), RutaArchivoDatos);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("/Centro"))) << w->windowTitle().toStdString();
    EXPECT_NE(nullptr, w->VentanaDatos());
    EXPECT_EQ(antes + 1, marcosSoluc);
    EXPECT_EQ(1, Escuela().HaySolucion);
}

} // namespace
