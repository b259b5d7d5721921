// A work table that another program keeps (it holds the table's lock and is
// stopped) while each command of the menus runs through the program's own
// wiring: the command says that another program is using the table and
// stops, the program goes on with the data set in memory and its frames as
// they were, and once that program is gone the same command works. Then the
// same for values typed into the data frame: refused, shown as they were, the
// data set not marked changed; typed again once the table is free, they reach
// the saved file.
#include "common/DuenoDetenido.h"
#include "common/EscuelaPrueba.h"
#include "common/ModalPrueba.h"
#include "common/NodosRetenidos.h"
#include "common/OtroEnElHueco.h"
#include "common/Restaura.h"
#include "common/TablasDbf.h"
#include "common/TarvelActivo.h"
#include "common/TeclasAlFoco.h"
#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/CerrojoTabla.h"
#include "printing/Impresion.h"
#include "printing/informe/Render.h"
#include "printing/ui/VentanasImpresion.h"
#include "shell/ArchivoDatos.h"
#include "shell/Estados.h"
#include "shell/ui/MainForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <variant>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace {

// What every box about a table another program keeps says.
bool DiceEnUso(const plat::CajaMensaje& c)
{
    if (c.texto.find(plat::TextoCerrojoOcupado()) == std::string::npos) return false;
    // Every command tells it as one sentence closed by one full stop.
    EXPECT_NE(c.texto.find("cuando ese programa acabe."), std::string::npos) << c.texto;
    EXPECT_EQ(c.texto.find(".."), std::string::npos) << c.texto;
    return true;
}

// Every work table of a folder kept by a stopped program of its own.
class Retenidas
{
  public:
    explicit Retenidas(const fs::path& carpeta)
    {
        for (const fs::directory_entry& e : fs::directory_iterator(carpeta))
            if (plat::IgualesSinCasoAscii(e.path().extension().string(), ".dbf"))
                duenos_.push_back(std::make_unique<tvtest::DuenoDetenido>(e.path()));
    }
    bool Detenidas() const
    {
        for (const auto& d : duenos_)
            if (!d->Detenido()) return false;
        return !duenos_.empty();
    }

  private:
    std::vector<std::unique_ptr<tvtest::DuenoDetenido>> duenos_;
};

class TablaRetenida;

// A command of the menus: the item or tool button that runs it, whether it
// starts from the open school or from the start menu, what its dialogs are
// answered (armed again before each run) and what shows that it worked.
struct Orden
{
    const char* nombre;
    std::variant<ItemMenu, BotonBarra> control;
    bool conDatos = true;
    std::function<void(TablaRetenida&)> prepara = [](TablaRetenida&) {};
    std::function<void(TablaRetenida&)> hecho = [](TablaRetenida&) {};
    // Where the user stands before the table is taken (a page of the frame).
    std::function<void(TablaRetenida&)> desde = [](TablaRetenida&) {};
};

// A frame as it stood when the picture was taken. Told from another by the
// object itself, never by its address: a frame made again may well take the
// freed one's.
struct FotoMarco
{
    QPointer<QWidget> marco;
    bool habia = false; // there was one then

    explicit FotoMarco(QWidget* w = nullptr) : marco(w), habia(w != nullptr) {}
    // The same frame as then: no frame then and now, or the one of then,
    // still alive, shown now.
    bool EsEl(QWidget* ahora) const { return habia ? marco && marco.data() == ahora : ahora == nullptr; }
};

// What the user sees of the program and the data set in memory.
struct Foto
{
    std::string imagen, ruta, titulo;
    FotoMarco datos;
    FotoMarco soluc;
    bool menuDatos = false;
};

void ComparaFoto(const Foto& ahora, const Foto& antes)
{
    EXPECT_TRUE(ahora.imagen == antes.imagen) << "the data set in memory changed";
    EXPECT_EQ(ahora.ruta, antes.ruta);
    EXPECT_EQ(ahora.titulo, antes.titulo);
    EXPECT_TRUE(antes.datos.EsEl(ahora.datos.marco)) << "the data frame changed";
    EXPECT_TRUE(antes.soluc.EsEl(ahora.soluc.marco)) << "the solution window changed";
    EXPECT_EQ(ahora.menuDatos, antes.menuDatos);
}

void PrintTo(const Orden& o, std::ostream* os)
{
    *os << o.nombre;
}

class TablaRetenida : public tvtest::ConTarvel, public ::testing::WithParamInterface<Orden>
{
  public:
    TMainForm& Ventana() const { return *w; }
    const fs::path& Programa() const { return prog; }
    const fs::path& Intercambio() const { return qtemp; }
    // The data frame's tool-bar group shows: it is the frame in front.
    bool DatosAlFrente() const
    {
        const QWidget* grupo = w->Controles().PanelSBDatos;
        return grupo && grupo->isVisibleTo(w.get());
    }
    bool MenuVisible(const char* nombre) const
    {
        const auto* m = w->findChild<QMenuBar*>(QString::fromLatin1(nombre));
        return m && m->isVisible();
    }
    fs::path ruta = carpeta / "Escuela.DAT";
    fs::path otra = carpeta / "Otra.DAT";
    Foto antes;
    int dialogos = 0;                             // dialogs a command ran through the factory
    int parametros = 0;                           // general-parameters dialogs
    int informes = 0;                             // reports made, instead of their preview
    std::vector<impresion::TipoInforme> elegidos; // what "Imprimir" chose to print

    Foto Fotografia() const
    {
        return {Escuela().HayDatos ? entorno::ImagenArchivoDatos() : std::string(),
                RutaArchivoDatos,
                w->windowTitle().toStdString(),
                FotoMarco(w->VentanaDatos()),
                FotoMarco(w->VentanaSoluc()),
                MenuVisible("MenuDatos")};
    }

  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvel::SetUp());
        ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
        fs::copy_file(ruta, otra);
        Fabricas().ParametrosGenerales = [this](TMainForm&) {
            ++parametros;
            return 1;
        };
        // Any dialog run through the factory is counted and closed.
        Fabricas().EjecutaDialogo = [this](QDialog&) {
            ++dialogos;
            return int(QDialog::Rejected);
        };
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // A report's settings are taken as offered, and the report counted.
        VentanasImpresion().Ejecuta = [](QDialog&) { return int(QDialog::Accepted); };
        inf::InstalaEjecutorInforme([this](inf::Informe&) { ++informes; });
        Fabricas().Imprime = [this, imprime = Fabricas().Imprime](const impresion::EleccionInforme& e,
                                                                  const impresion::InstantaneaImpresion& s) {
            elegidos.push_back(e.tipo);
            imprime(e, s);
        };
        if (GetParam().conDatos) {
            w->Archivo().Abre();
            ASSERT_NE(w->VentanaDatos(), nullptr);
            ASSERT_NE(w->VentanaSoluc(), nullptr);
        }
        GetParam().desde(*this);
        // What the windows do once shown (the solution window's first
        // activation checks the data) is done before the command.
        QTest::qWait(50);
        Escuela().DatosModificados = Escuela().SolucionModificada = 0;
        caja->Limpia();
    }
    void Usa(const Orden& o)
    {
        dialogos = parametros = informes = 0;
        elegidos.clear();
        o.prepara(*this);
        try {
            if (const auto* i = std::get_if<ItemMenu>(&o.control)) {
                QAction& a = w->Item(*i);
                ASSERT_TRUE(a.isEnabled()) << o.nombre;
                a.trigger();
            } else {
                QToolButton& b = w->Boton(std::get<BotonBarra>(o.control));
                ASSERT_TRUE(b.isVisibleTo(w.get()) && b.isEnabled()) << o.nombre;
                b.click();
            }
            QApplication::processEvents();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "it left the command: " << e.what();
        }
    }

  private:
    // A short wait for a lock: the holders never let go while they live.
    decltype(tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds())) espera_ =
        tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
};

TEST_P(TablaRetenida, LaOrdenLoDiceDejaLosDatosYLuegoFunciona)
{
    const Orden& o = GetParam();
    antes = Fotografia();
    {
        const Retenidas retenidas(prog);
        ASSERT_TRUE(retenidas.Detenidas());
        ASSERT_NO_FATAL_FAILURE(Usa(o));
        bool dicho = false;
        for (const plat::CajaMensaje& c : caja->Cajas())
            dicho |= DiceEnUso(c);
        EXPECT_TRUE(dicho) << "no box says another program is using a table";
        EXPECT_TRUE(w->isVisible());
        ComparaFoto(Fotografia(), antes);
        EXPECT_EQ(parametros, 0) << "nothing is asked once the command has stopped";
        EXPECT_EQ(informes, 0) << "nothing is printed from a table that could not be read";
    }
    caja->Limpia();
    ASSERT_NO_FATAL_FAILURE(Usa(o));
    for (const plat::CajaMensaje& c : caja->Cajas())
        EXPECT_FALSE(DiceEnUso(c)) << c.texto;
    o.hecho(*this);
}

// The open dialog chooses the other data file.
void EligeOtra(TablaRetenida& t)
{
    Fabricas().DialogoAbrir = [&t](TMainForm&, const std::string&, const std::string&) {
        return t.otra.string();
    };
}

// The management system's tables in the exchange folder, and its routine
// chosen in the import wizard.
void PreparaImportacion(TablaRetenida& t)
{
    tvtest::EscribeTablasDeGestion(t.Intercambio());
    tvtest::AlAparecerModal([](QWidget* m) {
        if (auto* r = m->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_0"))) r->setChecked(true);
        if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BSiguiente"))) b->click();
    });
}

// The frames made again from the model: the command went through.
void MarcosNuevos(TablaRetenida& t)
{
    EXPECT_NE(t.Ventana().VentanaDatos(), nullptr);
    EXPECT_FALSE(t.antes.datos.EsEl(t.Ventana().VentanaDatos()));
}

const Orden Ordenes[] = {
    {"NuevosDatos", ItemMenu::MNuevosDatos, true, [](TablaRetenida&) {},
     [](TablaRetenida& t) {
         EXPECT_EQ(t.parametros, 1);
         EXPECT_EQ(plat::MinusculasAscii(NombreArchivoDatos), "anonimo");
         MarcosNuevos(t);
     }},
    {"AbrirDatos", BotonBarra::SpeedButton8, true, EligeOtra,
     [](TablaRetenida& t) {
         EXPECT_EQ(RutaArchivoDatos, t.otra.string());
         MarcosNuevos(t);
     }},
    {"Historia", ItemMenu::MHist1, true, [](TablaRetenida&) {},
     [](TablaRetenida& t) {
         EXPECT_EQ(RutaArchivoDatos, t.ruta.string());
         MarcosNuevos(t);
     }},
    {"CombinarHorarios", ItemMenu::MAsistenteCombinarHorarios2, true, [](TablaRetenida&) {},
     [](TablaRetenida& t) {
         EXPECT_EQ(t.dialogos, 1) << "the merge wizard";
         EXPECT_EQ(entorno::ImagenArchivoDatos(), t.antes.imagen) << "nothing was merged";
         MarcosNuevos(t);
     }},
    {"RecuperarEstado", ItemMenu::MRecuperarEstadosAnteriores, true,
     [](TablaRetenida& t) {
         ASSERT_GT(entorno::SalvarEstadoActual(t.ruta.string()), 0);
         // The saved state chosen, and "Recuperar".
         Fabricas().EjecutaDialogo = [&t](QDialog& d) {
             ++t.dialogos;
             auto* lista = d.findChild<QListWidget*>(QStringLiteral("ListBoxEstados"));
             auto* recuperar = d.findChild<QPushButton*>(QStringLiteral("BRecuperar"));
             if (!lista || !recuperar || lista->count() == 0) return int(QDialog::Rejected);
             lista->item(0)->setSelected(true);
             recuperar->click();
             return d.result();
         };
     },
     [](TablaRetenida& t) {
         EXPECT_EQ(RutaArchivoDatos, t.ruta.string());
         MarcosNuevos(t);
     }},
    {"ImportarDatos", ItemMenu::MImportarDatos, true, PreparaImportacion,
     [](TablaRetenida& t) {
         EXPECT_EQ(plat::MinusculasAscii(NombreArchivoDatos), "anonimo");
         EXPECT_EQ(Escuela().NumLineasAsig, 1) << "the line imported";
         MarcosNuevos(t);
     }},
    {"ParametrosGenerales", ItemMenu::MParametrosGenerales, true, [](TablaRetenida&) {},
     [](TablaRetenida& t) {
         EXPECT_EQ(t.parametros, 1);
         MarcosNuevos(t);
     }},
    {"PonerTodas", ItemMenu::MPonerTodas, true,
     [](TablaRetenida& t) {
         // The generation dialog, once up, is left with "Salir".
         tvtest::AlAparecerModal([&t](QWidget* m) {
             ++t.dialogos;
             if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BSalir"))) b->click();
         });
     },
     [](TablaRetenida& t) { EXPECT_EQ(t.dialogos, 1) << "the generation dialog"; }},
    {"Exportar", ItemMenu::MExportar, true,
     [](TablaRetenida&) {
         tvtest::AlAparecerModal([](QWidget* m) {
             if (auto* b = m->findChild<QPushButton*>(QStringLiteral("BCerrar"))) b->click();
         });
     },
     [](TablaRetenida& t) {
         EXPECT_TRUE(plat::ExisteArchivo(plat::BuscaEnCarpeta(t.Programa() / "Export", "NomAsg.dbf")));
     }},
    // The connections' list reads its tables from the folder.
    {"Imprimir", ItemMenu::MImprimir, true,
     [](TablaRetenida& t) {
         // What is printed is what is in front: the list of the page the user is on.
         ASSERT_TRUE(t.DatosAlFrente());
     },
     [](TablaRetenida& t) {
         EXPECT_EQ(t.elegidos, std::vector{impresion::TipoInforme::ConexPrint});
         EXPECT_EQ(t.informes, 1) << "the connections' list";
     },
     [](TablaRetenida& t) {
         auto* marco = qobject_cast<TMarcoDatos*>(t.Ventana().VentanaDatos());
         ASSERT_NE(marco, nullptr);
         marco->MuestraPagina(PaginaMarco::Conex);
         ASSERT_EQ(marco->PaginaActiva(), PaginaMarco::Conex);
         // The user clicks into the page's lines, which brings the data frame in front.
         plat::RejillaTabla* r = marco->Rejilla("DBGridConex");
         ASSERT_NE(r, nullptr);
         QApplication::setActiveWindow(&t.Ventana());
         QApplication::processEvents();
         QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
         QApplication::processEvents();
         ASSERT_TRUE(t.DatosAlFrente());
     }},
    {"NuevosDatosDesdeElInicio", BotonBarra::SpeedButton4, false, [](TablaRetenida&) {},
     [](TablaRetenida& t) {
         EXPECT_EQ(plat::MinusculasAscii(NombreArchivoDatos), "anonimo");
         EXPECT_NE(t.Ventana().VentanaDatos(), nullptr);
     }},
    {"AbrirDatosDesdeElInicio", ItemMenu::MAbrirDatos0, false, EligeOtra,
     [](TablaRetenida& t) {
         EXPECT_EQ(RutaArchivoDatos, t.otra.string());
         EXPECT_NE(t.Ventana().VentanaDatos(), nullptr);
     }},
    {"CombinarDesdeElInicio", ItemMenu::MAsistenteCombinarHorarios1, false, [](TablaRetenida&) {},
     [](TablaRetenida& t) { EXPECT_EQ(t.dialogos, 1) << "the merge wizard"; }},
    {"ImportarDesdeElInicio", ItemMenu::MImportarDatos0, false, PreparaImportacion,
     [](TablaRetenida& t) {
         EXPECT_EQ(Escuela().NumLineasAsig, 1) << "the line imported";
         EXPECT_NE(t.Ventana().VentanaDatos(), nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Menus, TablaRetenida, ::testing::ValuesIn(Ordenes),
                         [](const ::testing::TestParamInfo<Orden>& i) {
                             return std::string(i.param.nombre);
                         });

// ---- values typed into the data frame ----

class TecleoRetenido : public tvtest::ConTarvelActivo
{
  protected:
    void Pagina(PaginaMarco p)
    {
        Datos()->MuestraPagina(p);
        QApplication::processEvents();
    }
    // The grid's cell of the row whose `clave` is `valor`, typed over and left
    // with Enter.
    void Celda(const char* rejilla, const char* clave, const std::string& valor, const char* campo,
               const QString& texto)
    {
        plat::RejillaTabla* r = Datos()->Rejilla(rejilla);
        ASSERT_NE(r, nullptr) << rejilla;
        plat::ModeloTabla& m = *r->Modelo();
        int fila = -1;
        for (int f = 0; f < m.rowCount() && fila < 0; ++f)
            if (plat::DeQString(m.data(m.index(f, m.ColumnaDeCampo(clave))).toString()) == valor) fila = f;
        ASSERT_GE(fila, 0) << valor;
        r->setFocus();
        r->setCurrentIndex(m.index(fila, m.ColumnaDeCampo(campo)));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(tvtest::TecleaAlFoco(texto));
        ASSERT_NO_FATAL_FAILURE(tvtest::TeclaAlFoco(Qt::Key_Return));
    }
    // An edit box of the page typed over and left with Tab.
    void Edit(const char* nombre, const QString& texto)
    {
        auto* e = Datos()->findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(e, nullptr) << nombre;
        e->setFocus();
        e->selectAll();
        ASSERT_NO_FATAL_FAILURE(tvtest::TecleaAlFoco(texto));
        ASSERT_NO_FATAL_FAILURE(tvtest::TeclaAlFoco(Qt::Key_Tab));
    }
    static int Profe(const char* abrev)
    {
        for (int i = 0; i < Escuela().NumProfes; ++i)
            if (Escuela().Profes[i].Id != VACIO && std::strcmp(Escuela().Profes[i].ABREV, abrev) == 0)
                return i;
        return -1;
    }
    static int NomAsig(const char* abrev)
    {
        for (int i = 0; i < Escuela().NumNomAsig; ++i)
            if (Escuela().NomAsig[i].Id != VACIO && std::strcmp(Escuela().NomAsig[i].ABREV, abrev) == 0)
                return i;
        return -1;
    }
};

// A value typed while another program keeps its table: the table refuses it,
// which a box says; the control, the model, the table's file and the data
// set's mark of a change stay as they were, and the next command asks no
// save question. Typed again once that program is gone, it is written, marks
// the data set changed and reaches the saved file, where no other record of
// its kind changed.
TEST_F(TecleoRetenido, UnValorRehusadoNoCambiaNadaYLuegoLlegaAlArchivo)
{
    struct Caso
    {
        const char* que;
        const char* tabla; // the work table written
        std::function<void()> teclea;
        // The edited record's value as the model holds it, and every other
        // record of its kind.
        std::function<std::string()> valor, resto;
        std::string nuevo;
    };
    const auto nombres = [](int excepto) {
        std::string s;
        for (int i = 0; i < Escuela().NumNomAsig; ++i)
            if (i != excepto)
                s += std::string(Escuela().NomAsig[i].ABREV) + "=" + Escuela().NomAsig[i].NOMBRE + ";";
        return s;
    };
    const auto profes = [](int excepto) {
        std::string s;
        for (int i = 0; i < Escuela().NumProfes; ++i)
            if (i != excepto)
                s += std::string(Escuela().Profes[i].ABREV) + "=" + Escuela().Profes[i].Nombre + "/" +
                     std::string(Escuela().Profes[i].Cuadro, 40) + ";";
        return s;
    };
    // The subject line LEN of 1B, and every other line.
    const auto linea = [](bool esta) {
        std::string s;
        for (int i = 0; i < Escuela().NumLineasAsig; ++i) {
            const TLineaAsig& l = Escuela().LineasAsig[i];
            if (l.ID == VACIO) continue;
            const bool es = std::strcmp(l.ASIG, "LEN") == 0 && std::strcmp(l.GRUP, "1B") == 0;
            if (es != esta) continue;
            s += esta ? std::to_string(l.NALUM)
                      : std::string(l.ASIG) + " " + l.GRUP + " " + l.PROF + " " + l.SESI + " " +
                            std::to_string(l.NALUM) + ";";
        }
        return s;
    };
    const std::vector<Caso> casos = {
        {"nombre de asignatura en su rejilla", "NomAsg.dbf",
         [&] {
             Pagina(PaginaMarco::NomAsg);
             Celda("DBGridNomAsg", "ABREV", "ING", "NOMBRE", QStringLiteral("Ingles"));
         },
         [] { return std::string(Escuela().NomAsig[NomAsig("ING")].NOMBRE); },
         [&] { return nombres(NomAsig("ING")); }, "Ingles"},
        {"linea de asignatura en su rejilla", "Asig.dbf",
         [&] {
             Pagina(PaginaMarco::Asig);
             Celda("DBGridAsig", "SESI", "111", "NALUM", QStringLiteral("987"));
         },
         [&] { return linea(true); }, [&] { return linea(false); }, "987"},
        {"nombre de profesor en su casilla", "Prof.dbf",
         [&] {
             Pagina(PaginaMarco::Profes);
             ASSERT_TRUE(DataMod->TablaProf.Localiza(plat::Filtro("ABREV", "P2")));
             QApplication::processEvents();
             Edit("wwDBEditNombreProf", QStringLiteral("Ana Garcia"));
         },
         [] { return std::string(Escuela().Profes[Profe("P2")].Nombre); },
         [&] { return profes(Profe("P2")); }, "Ana Garcia"},
        {"preferencia en el panel del profesor", "Prof.dbf",
         [&] {
             Pagina(PaginaMarco::Profes);
             ASSERT_TRUE(DataMod->TablaProf.Localiza(plat::Filtro("ABREV", "P3")));
             QApplication::processEvents();
             auto* cuadro = w->findChild<QAbstractItemView*>(QStringLiteral("gridPref"));
             ASSERT_NE(cuadro, nullptr);
             ASSERT_TRUE(cuadro->isVisible());
             cuadro->setFocus();
             cuadro->setCurrentIndex(cuadro->model()->index(0, 0));
             QTest::keyClick(cuadro, 'x');
             QApplication::processEvents();
         },
         [] { return std::string(Escuela().Profes[Profe("P3")].Cuadro, 2); },
         [&] { return profes(Profe("P3")); }, "xx"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const fs::path tabla = plat::BuscaEnCarpeta(prog, c.tabla);
        const std::string valor = c.valor(), resto = c.resto();
        ASSERT_NE(valor, c.nuevo);
        std::string archivo;
        ASSERT_TRUE(plat::LeeArchivo(tabla, archivo));
        Escuela().DatosModificados = 0;
        caja->Limpia();
        {
            const auto espera =
                tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
            const tvtest::DuenoDetenido dueno(tabla);
            ASSERT_TRUE(dueno.Detenido());
            ASSERT_NO_FATAL_FAILURE(c.teclea());
            ASSERT_FALSE(caja->Cajas().empty()) << "nothing said the value was refused";
            EXPECT_TRUE(DiceEnUso(caja->Cajas().front())) << caja->Cajas().front().texto;
            EXPECT_EQ(c.valor(), valor);
            EXPECT_EQ(c.resto(), resto);
            EXPECT_EQ(Escuela().DatosModificados, 0) << "a refused value marks nothing";
        }
        std::string ahora;
        ASSERT_TRUE(plat::LeeArchivo(tabla, ahora));
        EXPECT_TRUE(ahora == archivo) << "the table's file changed";
        caja->Limpia();
        EXPECT_TRUE(w->Archivo().PreguntaAntesDeSustituir());
        for (const plat::CajaMensaje& m : caja->Cajas())
            ADD_FAILURE() << "the next command asked: " << m.texto;

        // The other program gone: the same keys are written.
        caja->Limpia();
        ASSERT_NO_FATAL_FAILURE(c.teclea());
        for (const plat::CajaMensaje& m : caja->Cajas())
            ADD_FAILURE() << m.texto;
        EXPECT_EQ(c.valor(), c.nuevo);
        EXPECT_EQ(Escuela().DatosModificados, 1);
        w->Archivo().Salva();
        w->Archivo().Abre();
        ASSERT_NE(Datos(), nullptr);
        EXPECT_EQ(c.valor(), c.nuevo) << "in the saved file";
        EXPECT_EQ(c.resto(), resto) << "another record changed";
        QTest::qWait(20);
    }
}

} // namespace

// Another program takes a work table between the open's check and the data
// frame's making: the frame is not made, which a box says; the data set read
// is the open one (its title names it, it can be saved), and "Datos" brings
// its frames once that program is gone.
TEST_F(TecleoRetenido, UnaTablaTomadaAlHacerElMarcoLoDiceYDatosLoHaceLuego)
{
    const fs::path otra = carpeta / "Otra.DAT";
    fs::copy_file(ruta, otra);
    Fabricas().DialogoAbrir = [&](TMainForm&, const std::string&, const std::string&) {
        return otra.string();
    };
    const auto espera = tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
    const auto marco = Fabricas().MarcoDatos;
    std::unique_ptr<tvtest::DuenoDetenido> dueno;
    Fabricas().MarcoDatos = [&](TMainForm& v, QWidget* panel, int modo) {
        if (!dueno) dueno = std::make_unique<tvtest::DuenoDetenido>(plat::BuscaEnCarpeta(prog, "NomAsg.dbf"));
        return marco(v, panel, modo);
    };
    try {
        w->Boton(BotonBarra::SpeedButton8).click();
        QApplication::processEvents();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "it left the command: " << e.what();
    }
    ASSERT_TRUE(dueno && dueno->Detenido());
    ASSERT_FALSE(caja->Cajas().empty());
    EXPECT_TRUE(DiceEnUso(caja->Cajas().front())) << caja->Cajas().front().texto;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->VentanaDatos(), nullptr);
    EXPECT_EQ(RutaArchivoDatos, otra.string());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("/Otra"))) << w->windowTitle().toStdString();
    const fs::path copia = carpeta / "Copia.DAT";
    EXPECT_EQ(1, w->Archivo().Escribe(copia.string()));

    dueno.reset();
    Fabricas().MarcoDatos = marco;
    caja->Limpia();
    w->Item(ItemMenu::MMarcoDatos).trigger();
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << m.texto;
    EXPECT_NE(Datos(), nullptr);
    EXPECT_NE(Solucion(), nullptr);
}

namespace {

// ---- the work tables made afresh ----

class TablasDeTrabajoRetenidas : public tvtest::ConTarvel
{
  protected:
    fs::path ruta = carpeta / "Escuela.DAT";
    // A short wait for a lock: the holders never let go while they live.
    decltype(tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds())) espera_ =
        tvtest::Instalado(plat::FijaEsperaMaximaCerrojo, std::chrono::milliseconds(150));
};

// The inode and bytes of the file at `p`.
std::pair<ino_t, std::string> Huella(const fs::path& p)
{
    struct stat st
    {
    };
    std::string bytes;
    if (::stat(p.c_str(), &st) != 0 || !plat::LeeArchivo(p, bytes)) return {0, "<no hay>"};
    return {st.st_ino, bytes};
}

// Tarvel started while another program keeps one of its work tables
// (stopped while it holds the lock): after the bounded wait the start says
// which table another program is using, that it left it as it was and made
// every other work table afresh, and what to do; it leaves that table's file
// as it is (inode and bytes) and goes on, every other work table made afresh. Once
// that program is gone, "Abrir datos" makes that table too and opens the
// data set.
TEST_F(TablasDeTrabajoRetenidas, ElArranqueLaDiceYLaDejaComoEsta)
{
    std::string error;
    ASSERT_EQ(1, entrada::CreaTablasTrabajo(prog, qtemp, &error)) << error;
    const fs::path asig = plat::BuscaEnCarpeta(prog, "Asig.dbf");
    const auto antes = Huella(asig);
    const auto otra = Huella(plat::BuscaEnCarpeta(prog, "Prof.dbf"));
    const tvtest::NodosRetenidos viejos({asig, plat::BuscaEnCarpeta(prog, "Prof.dbf")});
    Fabricas().DialogoAbrir = [this](TMainForm&, const std::string&, const std::string&) {
        return ruta.string();
    };
    tvtest::CreaEscuelaPrueba();
    ASSERT_EQ(1, entorno::SalvarArchivoDatos(ruta.string()));
    {
        const tvtest::DuenoDetenido dueno(asig);
        ASSERT_TRUE(dueno.Detenido());
        CreaVentana();
        w->show();
        ASSERT_EQ(caja->Cajas().size(), 1u);
        // What the start did, not a refusal that changed nothing: that table
        // left as it was, the others made afresh, and what to do.
        const std::string& texto = caja->Cajas().front().texto;
        EXPECT_EQ(texto.rfind("La tabla Asig.dbf la est\xE1 usando otro programa", 0), 0u) << texto;
        EXPECT_NE(texto.find("se ha dejado como estaba"), std::string::npos) << texto;
        EXPECT_NE(texto.find("las dem\xE1s tablas de trabajo se han hecho de nuevo"), std::string::npos)
            << texto;
        EXPECT_NE(texto.find("Cuando ese programa acabe, abra unos datos o empiece unos nuevos"),
                  std::string::npos)
            << texto;
        EXPECT_EQ(texto.find("no se ha cambiado nada"), std::string::npos) << texto;
        EXPECT_TRUE(Huella(asig) == antes) << "the table another program keeps was written";
        EXPECT_NE(Huella(plat::BuscaEnCarpeta(prog, "Prof.dbf")).first, otra.first)
            << "the other work tables were not made";
        EXPECT_TRUE(w->isVisible());
    }
    caja->Limpia();
    w->Archivo().Abre();
    for (const plat::CajaMensaje& m : caja->Cajas())
        ADD_FAILURE() << m.texto;
    EXPECT_NE(w->VentanaDatos(), nullptr);
    EXPECT_NE(Huella(asig).first, antes.first) << "made afresh once free";
}

// While "Parámetros generales" is open, the work tables it makes afresh on
// OK are held for it: another program that asks for one meanwhile does not
// get it, and OK makes them and rebuilds the frames, saying nothing.
TEST_F(TablasDeTrabajoRetenidas, NingunaSeTomaConLosParametrosAbiertos)
{
    ASSERT_NO_FATAL_FAILURE(PreparaEscuelaYVentana(ruta));
    w->Archivo().Abre();
    ASSERT_NE(w->VentanaDatos(), nullptr);
    caja->Limpia();
    const QPointer<QWidget> datos = w->VentanaDatos();
    for (const char* tabla : {"Asig.dbf", "NomAsg.dbf", "inciden.dbf"}) {
        SCOPED_TRACE(tabla);
        tvtest::OtroEnElHueco otro(plat::BuscaEnCarpeta(prog, tabla));
        int parametros = 0;
        Fabricas().ParametrosGenerales = [&](TMainForm&) {
            ++parametros;
            otro.Intenta();
            return 1;
        };
        w->Item(ItemMenu::MParametrosGenerales).trigger();
        QApplication::processEvents();
        EXPECT_EQ(parametros, 1);
        ASSERT_TRUE(otro.Intento());
        EXPECT_FALSE(otro.LaTomo()) << "another program took " << tabla << " while the dialog was open";
        otro.Suelta();
        for (const plat::CajaMensaje& m : caja->Cajas())
            ADD_FAILURE() << m.texto;
        caja->Limpia();
        EXPECT_NE(w->VentanaDatos(), nullptr);
    }
    EXPECT_TRUE(datos.isNull() || datos != w->VentanaDatos()) << "the frames were not rebuilt";
}

} // namespace
