// The conditions side of the generation dialog: the tree loaded from and
// read into the generation parameters, the advanced box, the weight presets
// with their navigator and editor, and the generation wizard's choices.
#include "common/ControlDeVentana.h"
#include "common/FormularioGeneracion.h"
#include "common/ModalPrueba.h"

#include "common/Restaura.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/ui/ArbolCondiciones.h"
#include "model/ui/FormGenerar.h"
#include "platform/Archivos.h"
#include "platform/Mensajes.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>

using namespace form_prueba;
using namespace modelo;

namespace {

using tvtest::Control;

// The tests set the parameters, build a dialog that loads them, change its widgets and call
// LeeCondiciones to write them back. The helpers find nodes by their fixed keys, so they work
// whatever caption is on screen.
class CondicionesDialogo : public FormularioGeneracion
{
  protected:
    // These cases build their own presets: they start from a table the user emptied.
    void SetUp() override
    {
        FormularioGeneracion::SetUp();
        // The table has to exist before its rows can be removed, so it is created first. A failed
        // ASSERT in SetUp keeps the test body from running on a table in another state.
        ASSERT_EQ(1, CreaConfGenSiFalta());
        plat::Tabla t(plat::DirPrograma().string(), TablaConfGenNombre);
        t.VaciaTabla();
        ASSERT_EQ(0, Filas());
    }
    static QTreeWidget* Arbol(const TFormGenerar& f) { return &Control<QTreeWidget>(f, "TreeCondiciones"); }
    // The presets' navigator of the dialog: the description it shows, and its buttons.
    static QString PresetMostrado(const TFormGenerar& f)
    {
        // The description editor is looked up inside the navigator widget, not directly in the
        // dialog, because it is one of the navigator's own children.
        return Control<QLineEdit>(Control<QWidget>(f, "DataSourceConfGen"), "wwDBEditConfGen").text();
    }
    static QPushButton* BotonPresets(const TFormGenerar& f, const char* nombre)
    {
        return &Control(Control<QWidget>(f, "DataSourceConfGen"), nombre);
    }
    static int Marcado(TFormGenerar& f, const char* nodoTexto)
    {
        // The result is the position of the checked child, counted from zero, or -1 when no child
        // is checked.
        return HijoMarcado(BuscaNodoCondicion(Arbol(f), nodoTexto));
    }
    static int Imagen(TFormGenerar& f, const char* nodoTexto)
    {
        return ImagenNodo(BuscaNodoCondicion(Arbol(f), nodoTexto));
    }
    // The user checks child `hijo` of a node.
    static void Elige(TFormGenerar& f, const char* nodoTexto, int hijo)
    {
        QTreeWidgetItem* n = BuscaNodoCondicion(Arbol(f), nodoTexto);
        ASSERT_NE(n, nullptr);
        // Changing the check state from code emits the tree's itemChanged signal just as a mouse
        // click does, so the dialog's own handling of the choice runs.
        n->child(hijo)->setCheckState(0, Qt::Checked);
    }
    static int Filas()
    {
        // The rows are read again on each call, so the count reflects what was written to the
        // table and not what a dialog holds in memory.
        std::vector<TPresetPesos> v;
        LeePresets(v);
        return static_cast<int>(v.size());
    }
};

TEST_F(CondicionesDialogo, ElArbolMuestraLasOpcionesQueCasanConLosParametros)
{
    // The parameters are set before the dialog is built, because its construction loads them into
    // the tree, the slider and the time box.
    Escuela().ParamGen.PondDesde = 1;
    Escuela().ParamGen.PondHasta = 1;
    Escuela().ParamGen.AlterDesde = 2;
    Escuela().ParamGen.AlterHasta = 0;
    Escuela().ParamGen.ContigDesde = 2;
    Escuela().ParamGen.ContigHasta = 2;
    Escuela().ParamGen.PrefDesde = 1;
    Escuela().ParamGen.PrefHasta = 0;
    Escuela().ParamGen.Prohib = 0;
    Escuela().ParamGen.AsigPondAlta = 'F';
    Escuela().ParamGen.EdificioEnCortes = 1;
    Escuela().ParamGen.MinimoSesiones = 1;
    Escuela().Potencia = 4;
    Escuela().ParamGen.MinutosSesion = 7;
    TFormGenerar f;

    struct Caso
    {
        const char* nodo;
        int hijo;
        int imagen;
    };
    // A pair of levels selects one child: (1, 1) and (2, 2) give the mandatory choice at position
    // 2, while (2, 0) and (1, 0) give position 1. The node's image equals that position except for
    // AsigPondAlta, where it is three higher: child 2 shows image 5.
    for (const Caso& c :
         {Caso{nodo::Ponderacion, 2, 2}, Caso{nodo::Alternancia, 1, 1}, Caso{nodo::Contiguidad, 2, 2},
          Caso{nodo::Preferencias, 1, 1}, Caso{nodo::Prohibiciones, 0, 0}, Caso{nodo::MostrarCambios, 0, 0},
          Caso{nodo::AsigPondAlta, 2, 5}, Caso{nodo::SesionesMitadHora, 0, 0},
          Caso{nodo::EdificioEnCortes, 1, 1}, Caso{nodo::MinimoSesiones, 1, 1}}) {
        SCOPED_TRACE(c.nodo);
        EXPECT_EQ(Marcado(f, c.nodo), c.hijo);
        EXPECT_EQ(Imagen(f, c.nodo), c.imagen);
    }
    EXPECT_EQ(Control<QSlider>(f, "TrackBarPotencia").value(), 4);
    EXPECT_EQ(Control<QSpinBox>(f, "EdTiempoMaxSesion").value(), 7);
    EXPECT_FALSE(Control<QCheckBox>(f, "CBGenAvanzada").isChecked());
    // The tree is taller in the basic search, 177 against 144 in the advanced one, where the
    // preset controls are also on show.
    EXPECT_EQ(Arbol(f)->height(), 177);
    EXPECT_FALSE(Control(f, "BConfGenAv").isVisibleTo(&f)) << "presets belong to the advanced search";
    EXPECT_FALSE(Control<QLabel>(f, "labCombEncontradas").isVisibleTo(&f));
    EXPECT_EQ(Arbol(f)->topLevelItem(0)->child(2)->text(0), "Obligatoria");
}

TEST_F(CondicionesDialogo, LosTitulosVienenDelIdiomaYLosNodosSeSiguenHallandoPorSuTexto)
{
    const auto ruta = carpeta_ / "Prueba.IDI";
    {
        // The inner block closes the stream, so the whole text is on disk before AbreIdioma reads
        // it.
        std::ofstream o(ruta);
        o << "[Otros]\nSGenParPonder=Weighting\nSSi=Yes\nSPrincipio=Start\n";
    }
    AbreIdioma(ruta);
    TFormGenerar f;
    // The search uses the node's fixed key although the screen shows "Weighting", so code that
    // looks nodes up does not depend on the language in use.
    QTreeWidgetItem* n = BuscaNodoCondicion(Arbol(f), nodo::Ponderacion);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text(0), "Weighting");
    EXPECT_EQ(n->child(1)->text(0), "Yes");
    // "Alternancia" keeps its own captions; the first heavy-subject place too.
    EXPECT_EQ(BuscaNodoCondicion(Arbol(f), nodo::Alternancia)->child(1)->text(0), "Si");
    EXPECT_EQ(BuscaNodoCondicion(Arbol(f), nodo::AsigPondAlta)->child(0)->text(0), "?");
    EXPECT_EQ(BuscaNodoCondicion(Arbol(f), nodo::AsigPondAlta)->child(1)->text(0), "Start");
    // The language file applies to more than this dialog, so it is closed again to keep its titles
    // out of the tests that follow.
    CierraIdioma();
}

TEST_F(CondicionesDialogo, LasOpcionesSonExclusivasYElNodoTomaLaImagenElegida)
{
    TFormGenerar f;
    // Choosing 2 and then 1 shows that each new choice clears the one before it, and that the
    // node's image follows in both directions.
    Elige(f, nodo::Alternancia, 2);
    EXPECT_EQ(Marcado(f, nodo::Alternancia), 2);
    EXPECT_EQ(Imagen(f, nodo::Alternancia), 2);
    Elige(f, nodo::Alternancia, 1);
    EXPECT_EQ(Marcado(f, nodo::Alternancia), 1);
    EXPECT_EQ(Imagen(f, nodo::Alternancia), 1);
    // Unchecking the chosen one keeps it: a condition always has its choice.
    BuscaNodoCondicion(Arbol(f), nodo::Alternancia)->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Marcado(f, nodo::Alternancia), 1);
    Elige(f, nodo::AsigPondAlta, 3);
    EXPECT_EQ(Imagen(f, nodo::AsigPondAlta), 6);
}

TEST_F(CondicionesDialogo, LeerElArbolFijaLosNivelesDeCadaOpcion)
{
    struct Caso
    {
        const char* modo;
        const char* nodo;
        int hijo;
        // Pointers to members let one loop check a different pair of fields for each row of the
        // table.
        int8_t TParamGen::*desde;
        int8_t TParamGen::*hasta;
        int d, h;
    };
    // The contiguity node appears twice because its middle choice depends on the mode: (2, 0) when
    // placing everything, but (2, 1) in "MoverNoCondic".
    const Caso casos[] = {
        {"PonerTodas", nodo::Ponderacion, 1, &TParamGen::PondDesde, &TParamGen::PondHasta, 1, 0},
        {"PonerTodas", nodo::Alternancia, 2, &TParamGen::AlterDesde, &TParamGen::AlterHasta, 2, 2},
        {"PonerTodas", nodo::Contiguidad, 1, &TParamGen::ContigDesde, &TParamGen::ContigHasta, 2, 0},
        {"MoverNoCondic", nodo::Contiguidad, 1, &TParamGen::ContigDesde, &TParamGen::ContigHasta, 2, 1},
        {"PonerTodas", nodo::Preferencias, 2, &TParamGen::PrefDesde, &TParamGen::PrefHasta, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.nodo);
        // The reset keeps the levels written by one case from passing for the result of the next.
        // The mode is set before LeeCondiciones because the reading depends on it.
        ReiniciaParamGen();
        RunEnCurso().ModoGeneracion = ModoPorNombre(c.modo);
        TFormGenerar f;
        Elige(f, c.nodo, c.hijo);
        f.LeeCondiciones();
        EXPECT_EQ(Escuela().ParamGen.*(c.desde), c.d);
        EXPECT_EQ(Escuela().ParamGen.*(c.hasta), c.h);
    }
}

// "Mover no condicionadas" with Contiguidad "Si" stores (2, 1): the next
// dialog shows the contiguity node as the tree file has it (the stock trees
// mark "No"), its image as loaded, and a placing run reads what is shown.
TEST_F(CondicionesDialogo, TrasUnaCorridaQueMueveLaContiguidadMuestraElArchivo)
{
    // The stock trees are copied over whatever the program folder holds, so the marks expected
    // below come from known files.
    for (const char* a : {ArchivoArbolBasico, ArchivoArbolAvanzado})
        plat::fs::copy_file(plat::fs::path(TV_SOURCE_DIR) / "resources" / a, plat::DirPrograma() / a,
                            plat::fs::copy_options::overwrite_existing);
    Escuela().ParamGen.ContigDesde = 2;
    Escuela().ParamGen.ContigHasta = 1;
    TFormGenerar f;
    // The pair (2, 1) matches none of the choices the tree can load, which are the ones a placing
    // run uses, so the mark in the file decides.
    EXPECT_EQ(Marcado(f, nodo::Contiguidad), 0);
    EXPECT_EQ(Imagen(f, nodo::Contiguidad), 0) << "as the file's check gave it";
    // Reading writes what is on screen, so the (2, 1) left by the moving run is replaced by the
    // (0, 0) of "No".
    f.LeeCondiciones(); // the run's mode is "PonerTodas"
    EXPECT_EQ(Escuela().ParamGen.ContigDesde, 0);
    EXPECT_EQ(Escuela().ParamGen.ContigHasta, 0);
}

// The dialog shows the tree file of its search from the program folder: its
// nodes, its captions where the language file leaves them (Alternancia's
// children), its checks where the parameters decide nothing; a file that
// lacks a child gives the built-in tree.
TEST_F(CondicionesDialogo, ElArbolVieneDelArchivoDeLaBusqueda)
{
    // Both trees start as the built-in one and differ in the first caption of Alternancia, so that
    // caption tells which file was loaded.
    TArbolCondiciones basico = ArbolCondicionesPorDefecto(), avanzado = basico;
    for (TArbolCondiciones* a : {&basico, &avanzado})
        for (TNodoCondicion& n : *a)
            if (n.Texto == nodo::Alternancia) n.Hijos = {a == &basico ? "Nunca" : "Jamas", "Si", "Siempre"};
    // A pair no choice gives: the file's check stands.
    for (TNodoCondicion& n : avanzado)
        if (n.Texto == nodo::Contiguidad) n.Marcado = 2;
    // Contiguity choices start from level 2 or are (0, 0), so (1, 1) fits none of them and the
    // check in the file shows through.
    Escuela().ParamGen.ContigDesde = 1;
    Escuela().ParamGen.ContigHasta = 1;
    const plat::fs::path dir = plat::DirPrograma();
    ASSERT_TRUE(EscribeArchivoArbol((dir / ArchivoArbolBasico).string(), basico));
    ASSERT_TRUE(EscribeArchivoArbol((dir / ArchivoArbolAvanzado).string(), avanzado));
    const auto hijo0 = [](TFormGenerar& f) {
        return BuscaNodoCondicion(Arbol(f), nodo::Alternancia)->child(0)->text(0);
    };

    TFormGenerar f;
    ASSERT_FALSE(Control<QCheckBox>(f, "CBGenAvanzada").isChecked());
    EXPECT_EQ(hijo0(f), QStringLiteral("Nunca"));
    // The basic file marks no contiguity child either, so none ends up checked. The advanced file
    // marks child 2, and the same parameters then show 2.
    EXPECT_EQ(Marcado(f, nodo::Contiguidad), -1);
    Control<QCheckBox>(f, "CBGenAvanzada").click();
    EXPECT_EQ(hijo0(f), QStringLiteral("Jamas"));
    EXPECT_EQ(Marcado(f, nodo::Contiguidad), 2);
    EXPECT_EQ(Imagen(f, nodo::Contiguidad), 2);

    // One child short: the built-in tree, its ten nodes.
    for (TNodoCondicion& n : basico)
        if (n.Texto == nodo::Preferencias) n.Hijos.pop_back();
    ASSERT_TRUE(EscribeArchivoArbol((dir / ArchivoArbolBasico).string(), basico));
    // The second click goes back to the basic search and loads its file again, so the shortened
    // version written just above is the one tried.
    Control<QCheckBox>(f, "CBGenAvanzada").click();
    EXPECT_EQ(hijo0(f), QStringLiteral("No"));
    EXPECT_EQ(Arbol(f)->topLevelItemCount(), 10);
    // The file now has only two children for this node. Finding three shows that the whole
    // built-in tree was used, not the file's tree with gaps.
    EXPECT_EQ(BuscaNodoCondicion(Arbol(f), nodo::Preferencias)->childCount(), 3);
}

TEST_F(CondicionesDialogo, SinMediasHorasLaMitadDeLaHoraSiempreDaNo)
{
    tvtest::Restaura medias(Escuela().MediasHoras, 0);
    TFormGenerar f;
    // The choice can be made on screen, but the reading turns it down: the parameter becomes 0 and
    // the tree goes back to its first child, so the two agree.
    Elige(f, nodo::SesionesMitadHora, 1);
    f.LeeCondiciones();
    EXPECT_EQ(Escuela().SesionesMitadHora, 0);
    EXPECT_EQ(Marcado(f, nodo::SesionesMitadHora), 0);

    Escuela().MediasHoras = 1;
    Elige(f, nodo::SesionesMitadHora, 1);
    f.LeeCondiciones();
    EXPECT_EQ(Escuela().SesionesMitadHora, 1);
}

TEST_F(CondicionesDialogo, MostrarCambiosEnciendeLaBusquedaAvanzada)
{
    TFormGenerar f;
    // Showing changes needs the advanced search, so reading this choice ticks the box by itself.
    // That reloads the tree, and the depth and minutes set below have to survive it.
    Elige(f, nodo::MostrarCambios, 1);
    Control<QSlider>(f, "TrackBarPotencia").setValue(5);
    Control<QSpinBox>(f, "EdTiempoMaxSesion").setValue(3);
    f.LeeCondiciones();
    EXPECT_EQ(Escuela().ParamGen.MostrarCambios, 1);
    EXPECT_TRUE(Control<QCheckBox>(f, "CBGenAvanzada").isChecked());
    EXPECT_EQ(Escuela().ParamGen.Avanzada, 1);
    EXPECT_EQ(Escuela().Potencia, 5);
    EXPECT_EQ(Escuela().ParamGen.MinutosSesion, 3);
    EXPECT_TRUE(Control(f, "BConfGenAv").isVisibleTo(&f));
    EXPECT_TRUE(Control<QWidget>(f, "DataSourceConfGen").isVisibleTo(&f));
    EXPECT_EQ(Arbol(f)->height(), 144);
    EXPECT_EQ(Marcado(f, nodo::MostrarCambios), 1) << "the reloaded tree keeps what was read";

    // During the review pass the search's depth is 1 whatever the slider
    // says, and the slider's depth is kept for after it.
    Escuela().ParamGen.Repaso = 1;
    f.LeeCondiciones();
    EXPECT_EQ(PotenciaBusqueda(Escuela()), 1);
    EXPECT_EQ(Escuela().Potencia, 5);
    Escuela().ParamGen.Repaso = 0;
    EXPECT_EQ(PotenciaBusqueda(Escuela()), 5);
}

TEST_F(CondicionesDialogo, CambiarLaCasillaAvanzadaRecargaElArbolDeLosParametros)
{
    TFormGenerar f;
    Elige(f, nodo::Ponderacion, 2); // not read yet
    Control<QCheckBox>(f, "CBGenAvanzada").setChecked(true);
    EXPECT_EQ(Marcado(f, nodo::Ponderacion), 0) << "choices made since the last reading are lost";

    Elige(f, nodo::MostrarCambios, 1);
    f.LeeCondiciones();
    // Leaving the advanced search also sets MostrarCambios to 0 in the parameters. If it stayed at
    // 1, the next reading would switch the advanced search on again.
    Control<QCheckBox>(f, "CBGenAvanzada").setChecked(false);
    EXPECT_EQ(Escuela().ParamGen.MostrarCambios, 0);
    EXPECT_EQ(Marcado(f, nodo::MostrarCambios), 0);
    EXPECT_FALSE(Control(f, "BConfGenAv").isVisibleTo(&f));
}

TEST_F(CondicionesDialogo, CerrarElDialogoGuardaLasEleccionesParaLaSiguienteCorrida)
{
    CierraIncidencias cierra;
    // The call is queued first because GeneraHorarioVentana does not return until the dialog
    // closes. No run is started, so the values checked afterwards can only have been stored on
    // closing.
    QTimer::singleShot(0, [] {
        auto* dialogo = tvtest::VentanaViva<TFormGenerar>("FormGenerar");
        ASSERT_NE(dialogo, nullptr);
        QTreeWidgetItem* n = BuscaNodoCondicion(Arbol(*dialogo), nodo::Alternancia);
        n->child(2)->setCheckState(0, Qt::Checked);
        Control<QSlider>(*dialogo, "TrackBarPotencia").setValue(3);
        Control(*dialogo, "BSalir").click();
    });
    GeneraHorarioVentana(TModoGeneracion::PonerTodas, nullptr, {});
    EXPECT_EQ(Escuela().ParamGen.AlterDesde, 2);
    EXPECT_EQ(Escuela().ParamGen.AlterHasta, 2);
    EXPECT_EQ(Escuela().Potencia, 3);
    EXPECT_EQ(Escuela().RecalcularClaves, 1);

    TFormGenerar otra;
    EXPECT_EQ(Marcado(otra, nodo::Alternancia), 2) << "reopened with Obligatoria";
    EXPECT_EQ(Control<QSlider>(otra, "TrackBarPotencia").value(), 3);
}

TEST_F(CondicionesDialogo, ElDialogoAbreEnElPresetVigenteYLeeLosPesosDeLaFilaMostrada)
{
    BuscaOAnadePreset({"uno", 10, 20, 30, 40, 50});
    BuscaOAnadePreset({"dos", 100, 100, 0, 0, 0});
    BuscaOAnadePreset({"tres", 1, 2, 3, 4, 5});
    // The description is left empty on purpose: the current preset is found by comparing the five
    // weights, and 100, 100, 0, 0, 0 belongs to "dos".
    AplicaPesos({"", 100, 100, 0, 0, 0});
    Escuela().ParamGen.Avanzada = 1;
    TFormGenerar f;
    EXPECT_EQ(PresetMostrado(f), "dos");

    BotonPresets(f, "nbNext")->click();
    EXPECT_EQ(PresetMostrado(f), "tres");
    BotonPresets(f, "nbNext")->click();
    EXPECT_EQ(PresetMostrado(f), "tres") << "the last row stays";
    // Moving through the rows only changes what is shown, and the weights are taken from the row
    // on display when the conditions are read. The preset's numbers go, in order, to gaps,
    // prohibitions, preferences, alternation and weighting.
    f.LeeCondiciones();
    EXPECT_EQ(Escuela().PesoHuecos, 1);
    EXPECT_EQ(Escuela().PesoProhib, 2);
    EXPECT_EQ(Escuela().PesoPrefer, 3);
    EXPECT_EQ(Escuela().PesoAlter, 4);
    EXPECT_EQ(Escuela().PesoPonder, 5);

    BotonPresets(f, "nbFirst")->click();
    EXPECT_EQ(PresetMostrado(f), "uno");
    // Going back from the first row leaves it in place, just as going forward from the last one
    // did.
    BotonPresets(f, "nbPrior")->click();
    EXPECT_EQ(PresetMostrado(f), "uno");
    BotonPresets(f, "nbLast")->click();
    EXPECT_EQ(PresetMostrado(f), "tres");
}

// A presets table that is there and cannot be read is said when the dialog
// opens, never shown as a folder without presets, and never made over when
// the run has read the data: the navigator offers nothing, and the file
// stays as it is.
TEST_F(CondicionesDialogo, UnaTablaDePresetsIlegibleSeDiceYNoSeRehace)
{
    const plat::fs::path ruta = plat::BuscaEnCarpeta(plat::DirPrograma(), TablaConfGenNombre);
    // Each case pairs a function that puts an unreadable entry at the table's path with one that
    // checks that the entry is still there, unchanged in kind or content.
    const struct
    {
        const char* que;
        std::function<void()> pon;
        std::function<bool()> sigue;
    } casos[] = {
        {"no es una tabla",
         [&] { std::ofstream(ruta, std::ios::binary | std::ios::trunc) << "no es una tabla"; },
         [&] {
             std::ifstream leido(ruta, std::ios::binary);
             return std::string(std::istreambuf_iterator<char>(leido), {}) == "no es una tabla";
         }},
        {"una tuberia",
         [&] {
             // mkfifo fails if the path already exists, so the previous file is removed. A pipe is
             // a hard case because an ordinary open for reading waits until someone writes to it.
             plat::fs::remove(ruta);
             ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
         },
         [&] { return plat::fs::is_fifo(plat::fs::symlink_status(ruta)); }},
    };
    Escuela().ParamGen.Avanzada = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // An ASSERT inside the lambda leaves only the lambda. This wrapper passes the failure on,
        // so the test does not go ahead with an entry that was not set up.
        ASSERT_NO_FATAL_FAILURE(c.pon());
        // A new answerer for each case starts with an empty list of boxes, so the count of one
        // belongs to this dialog alone.
        plat::Contestador caja;
        TFormGenerar f;
        ASSERT_EQ(caja.Cajas().size(), 1u);
        EXPECT_EQ(caja.Cajas()[0].tipo, plat::TipoMensaje::Error);
        EXPECT_EQ(f.TablaConfGen(), nullptr);
        EXPECT_EQ(PresetMostrado(f), QString());
        for (const char* b : {"nbFirst", "nbPrior", "nbNext", "nbLast"})
            EXPECT_FALSE(BotonPresets(f, b)->isEnabled()) << b;
        // The second reading fails like the first. It must neither repeat the message nor create a
        // fresh table in place of the entry, which sigue then confirms.
        f.LeeTablas(); // as the run does once it has read the data
        EXPECT_EQ(caja.Cajas().size(), 1u) << "said once";
        EXPECT_EQ(f.TablaConfGen(), nullptr);
        EXPECT_TRUE(c.sigue()) << "the file was made over";
    }
}

TEST_F(CondicionesDialogo, ElEditorDePresetsAbreConLosPesosVigentesYEscribeSuFila)
{
    BuscaOAnadePreset({"uno", 10, 20, 30, 40, 50});
    BuscaOAnadePreset({"dos", 100, 100, 0, 0, 0});
    AplicaPesos({"", 100, 100, 0, 0, 0});
    auto t = AbreTablaConfGen();
    ASSERT_TRUE(t);
    {
        // The editor works on the caller's table object, not on one of its own. The inner block
        // ends the editor's life while the table stays open, so its position and contents can be
        // checked afterwards.
        TFormConfGenAv2 e(*t);
        EXPECT_EQ(e.windowTitle(), QString::fromUtf8("Configurar generación avanzada"));
        EXPECT_EQ(Control<QLineEdit>(e, "DBEditDescrip").text(), "dos");
        EXPECT_EQ(Control<QSpinBox>(e, "SEHuecos").value(), 100);
        EXPECT_EQ(Control<QSpinBox>(e, "SEHuecos").maximum(), 100);
        Control<QSpinBox>(e, "SEPrefer").setValue(25);
        // The text enters as Unicode and is stored with one byte per letter, so the ñ comes back
        // below as \xF1.
        Control<QLineEdit>(e, "DBEditDescrip").setText(QString::fromUtf8("dos bis, con ñ"));
        e.BOKClick();
        EXPECT_EQ(e.result(), QDialog::Accepted);
    }
    TPresetPesos p;
    ASSERT_TRUE(PresetActual(*t, p)) << "the caller stays on the edited row";
    EXPECT_EQ(p.Prefer, 25);
    EXPECT_EQ(p.Descripcion, "dos bis, con \xF1");

    {
        TFormConfGenAv2 e(*t);
        e.Inserta();
        Control<QLineEdit>(e, "DBEditDescrip").setText("nueva");
        Control<QSpinBox>(e, "SEHuecos").setValue(7);
        e.Primero(); // leaving the new row writes it
        EXPECT_EQ(Control<QLineEdit>(e, "DBEditDescrip").text(), "uno");
        e.Ultimo();
        EXPECT_EQ(Control<QLineEdit>(e, "DBEditDescrip").text(), "nueva");
        // The new row was written when the editor moved off it, so it has to be deleted
        // explicitly. The count goes 2, 3 and back to 2, leaving the original presets.
        e.Borra();
    }
    EXPECT_EQ(Filas(), 2);
}

TEST_F(CondicionesDialogo, ModificarLasConfiguracionesLeeLosPesosDeLaFilaQueDejaElEditor)
{
    BuscaOAnadePreset({"uno", 10, 20, 30, 40, 50});
    BuscaOAnadePreset({"dos", 60, 70, 80, 90, 100});
    Escuela().ParamGen.Avanzada = 1;
    TFormGenerar f;
    // The editor opens modally inside the BConfGenAv click, so the code that drives it is queued
    // before. It moves to the last row and accepts, and the click returns once the editor has
    // closed.
    QTimer::singleShot(0, [] {
        auto* e = qobject_cast<TFormConfGenAv2*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        e->Ultimo();
        e->BOKClick();
    });
    Control(f, "BConfGenAv").click();
    // No call to LeeCondiciones is made here: accepting the editor is enough to take over the
    // weights of the row it was left on, 60 to 100 from "dos".
    EXPECT_EQ(Escuela().PesoHuecos, 60);
    EXPECT_EQ(Escuela().PesoPonder, 100);
    EXPECT_EQ(PresetMostrado(f), "dos");
}

TEST_F(CondicionesDialogo, ElAsistenteFijaElDialogoYAnadeSuPresetUnaSolaVez)
{
    struct Caso
    {
        NivelAsistente nivel;
        bool avanzada;
        int potencia, minutos, huecos, prohib;
    };
    for (const Caso& c : {Caso{NivelAsistente::Prueba, false, 2, 1, 100, 0},
                          Caso{NivelAsistente::Media2, true, 4, 0, 100, 80}}) {
        SCOPED_TRACE(static_cast<int>(c.nivel));
        int ocultado = 0;
        ServiciosGeneracion s;
        // This service stands in for the wizard's window: it fills in the chosen level and returns
        // true, as if the user had accepted.
        s.Asistente = [&](OpcionesAsistente& o) {
            o.Nivel = c.nivel;
            o.MostrarCambios = false;
            return true;
        };
        s.OcultaAsistente = [&] { ++ocultado; };
        const int antes = Filas();
        // The first pass adds the preset for the level and the second finds the same weights
        // already in the table. That is why the count grows by one while the wizard is hidden
        // twice.
        for (int vez = 0; vez < 2; ++vez) {
            TFormGenerar f(nullptr, s);
            f.AplicaAsistente();
            EXPECT_EQ(Control<QCheckBox>(f, "CBGenAvanzada").isChecked(), c.avanzada);
            EXPECT_EQ(Control<QSlider>(f, "TrackBarPotencia").value(), c.potencia);
            EXPECT_EQ(Control<QSpinBox>(f, "EdTiempoMaxSesion").value(), c.minutos);
            EXPECT_EQ(Escuela().PesoHuecos, c.huecos);
            EXPECT_EQ(Escuela().PesoProhib, c.prohib);
            EXPECT_EQ(Marcado(f, nodo::MinimoSesiones), 1);
            EXPECT_EQ(Marcado(f, nodo::MostrarCambios), 0);
            if (c.nivel == NivelAsistente::Prueba) {
                EXPECT_EQ(Marcado(f, nodo::Ponderacion), 0);
            }
            TPresetPesos p;
            // The table pointer can be null, so it is tested before it is dereferenced. The
            // table's current row must hold the wizard's weights and be the one the navigator
            // shows.
            ASSERT_TRUE(f.TablaConfGen() && PresetActual(*f.TablaConfGen(), p));
            EXPECT_EQ(p.Huecos, c.huecos);
            EXPECT_EQ(PresetMostrado(f), plat::AQString(p.Descripcion));
        }
        EXPECT_EQ(Filas(), antes + 1);
        EXPECT_EQ(ocultado, 2);
    }
}

} // namespace
