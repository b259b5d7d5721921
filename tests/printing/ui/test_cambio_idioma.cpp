// The printed-texts dialog: words, day names and hour rows.
#include "common/CarpetaTemporal.h"
#include "common/Compilacion.h"
#include "common/ControlDeVentana.h"
#include "common/ModalPrueba.h"
#include "model/Escuela.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "platform/Ini.h"
#include "printing/ui/FormCambioIdioma.h"
#include "printing/ui/Impresion.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace modelo;

namespace {

// Keeps the globals the dialog edits and the open language file.
struct EstadoTextos
{
    // These sizes also set how many bytes are copied in both directions, so they must match the
    // arrays of the globals.
    char textos[4][LongTextoImpresion];
    char dias[7][LongNombreDia];
    TTextoHora horas[NumTextosHoras];
    // Initialised before the constructor's body, so it holds the value from before the test
    // touches it.
    int medias = Escuela().MediasHoras;
    // The copies come first and the defaults after. The other way round the destructor would put
    // back the defaults and not what was there.
    EstadoTextos()
    {
        std::memcpy(textos, PresentacionActual().TextosImpresion, sizeof textos);
        std::memcpy(dias, IdiomaActual().NombresDias, sizeof dias);
        std::memcpy(horas, PresentacionActual().TextosHoras, sizeof horas);
        TextosPresentacionPorDefecto();
    }
    // The language file opened by a test is closed here as well, so the next test does not start
    // with it open.
    ~EstadoTextos()
    {
        std::memcpy(PresentacionActual().TextosImpresion, textos, sizeof textos);
        std::memcpy(IdiomaActual().NombresDias, dias, sizeof dias);
        std::memcpy(PresentacionActual().TextosHoras, horas, sizeof horas);
        Escuela().MediasHoras = medias;
        CierraIdioma();
    }
};

struct CambioIdioma : ::testing::Test
{
    // Declared first, so it is destroyed last. The dialogs are locals of the test bodies and are
    // gone by then, so nothing they write while closing can come after the globals are restored.
    EstadoTextos estado;
    tvtest::CarpetaTemporal dir;
    std::filesystem::path idioma = dir / "Prueba.IDI";

    // The stream is a temporary that closes at the end of its statement, so the whole text is on
    // disk before AbreIdioma reads it. Binary mode keeps the line ends as given.
    void EscribeIdioma(const std::string& texto)
    {
        std::ofstream(idioma, std::ios::binary) << texto;
        AbreIdioma(idioma);
    }
    // The length is bounded by n, so a field filled to its last byte without a zero is not read
    // past its end.
    static std::string Texto(const char* c, int n) { return std::string(c, strnlen(c, n)); }
};

// Rows are hidden in the view and stay in the model, so rowCount alone would also count the hidden
// ones.
int FilasVisibles(QTableView* t)
{
    int n = 0;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        n += !t->isRowHidden(r);
    return n;
}

// The dialog's grid of hour rows, and its box of the printed word `nombre`.
QTableView* Horas(const TFormCambioIdioma& f)
{
    return &tvtest::Control<QTableView>(f, "OvcTableHoras");
}
QLineEdit* Palabra(const TFormCambioIdioma& f, const char* nombre)
{
    return &tvtest::Control<QLineEdit>(f, nombre);
}

// Puts `texto` in cell (`fila`, `columna`) of the dialog's grid `rejilla`.
void EscribeCelda(const TFormCambioIdioma& f, const char* rejilla, int fila, int columna,
                  const QString& texto)
{
    // The text goes in through the model, without opening an editor. The result of setData is
    // dropped, so a refused write shows up only in what the test checks later.
    QAbstractItemModel* m = tvtest::Control<QTableView>(f, rejilla).model();
    m->setData(m->index(fila, columna), texto);
}

} // namespace

TEST_F(CambioIdioma, MediasHorasMuestranLasCuarentaFilas)
{
    // The flag is set before the dialog is built, and a new dialog is made for each value. Without
    // half hours the odd rows are hidden: 0, 2, 4 and so on up to 38 remain, 20 of the 40.
    for (int medias : {0, 1}) {
        Escuela().MediasHoras = medias;
        TFormCambioIdioma f;
        EXPECT_EQ(FilasVisibles(Horas(f)), medias ? 40 : 20);
        if (!medias) {
            for (int r = 0; r < 40; ++r)
                EXPECT_EQ(Horas(f)->isRowHidden(r), r % 2 == 1) << r;
        }
        EXPECT_EQ(Horas(f)->columnWidth(1), 132);
        EXPECT_EQ(Horas(f)->verticalHeader()->defaultSectionSize(), 16);
    }
}

TEST_F(CambioIdioma, CeldasDeHoras)
{
    TFormCambioIdioma f;
    QAbstractItemModel* m = Horas(f)->model();
    struct Caso
    {
        int columna;
        const char* escrito;
        const char* guardado;
    };
    // The cases write to the same row one after another. The start keeps 5 characters, the minutes
    // 3 and the text 15. The last literal is split after \xF1 because a hex escape goes on through
    // any hex digit, and the a that follows is one.
    for (const Caso& c : std::vector<Caso>{{2, "08:15", "08:15"},
                                           {2, " 8.5 ", "8.5"}, // stored as typed, blanks trimmed
                                           {2, "123456", "12345"},
                                           {3, "45", "45"},
                                           {3, "1234", "123"},
                                           {1,
                                            "Recreo largo de la ma\xF1"
                                            "ana",
                                            "Recreo largo de"}}) {
        // A text that is too long is shortened, not refused, so setData must still answer true.
        ASSERT_TRUE(m->setData(m->index(4, c.columna), QString::fromLatin1(c.escrito)));
        const TTextoHora& t = PresentacionActual().TextosHoras[4];
        if (c.columna == 2) {
            EXPECT_EQ(t.LongInicio, std::strlen(c.guardado)) << c.escrito;
            EXPECT_EQ(std::string(t.Inicio), c.guardado); // zero-terminated at the length
        } else if (c.columna == 3) {
            EXPECT_EQ(t.LongMinutos, std::strlen(c.guardado));
            EXPECT_EQ(std::string(t.Minutos), c.guardado);
        } else {
            EXPECT_EQ(std::string(t.Texto), c.guardado);
        }
    }
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable); // the number is not edited
    // The start still holds what the third case wrote, since the later ones go to other columns.
    EXPECT_EQ(InicioTextoHora(PresentacionActual().TextosHoras[4]), "12345");
}

TEST_F(CambioIdioma, OKEscribeLasOnceClavesYAcortaA20)
{
    // The file gives an empty word, a normal one and a day that is too long. Wednesday is not in
    // it and keeps its usual name.
    EscribeIdioma("[Otros]\r\nSHorario=\r\nSProfe=Docente\r\nSLunes=Un lunes de nombre muy largo\r\n");
    {
        TFormCambioIdioma f;
        // An empty key reads as the built-in text; a long one is cut at 20.
        EXPECT_EQ(Palabra(f, "EdHorario")->text(), QStringLiteral("Horario"));
        EXPECT_EQ(Palabra(f, "EdProf")->text(), QStringLiteral("Docente"));
        EXPECT_EQ(Texto(IdiomaActual().NombresDias[0], LongNombreDia), "Un lunes de nombre m");
        EXPECT_EQ(Texto(IdiomaActual().NombresDias[2], LongNombreDia), "Miercoles");
        Palabra(f, "EdHorario")->setText(QString());
        Palabra(f, "EdAula")->setText(QStringLiteral("Aula con un nombre de 25"));
        EscribeCelda(f, "OvcTableDias", 4, 1, QStringLiteral("Vendredi"));
        // OK is called directly on a dialog that was never shown, so the result has to be set by
        // the handler itself.
        f.BOKClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Texto(PresentacionActual().TextosImpresion[TextoAula], LongTextoImpresion),
              "Aula con un nombre d");
    // The file is read again from disk through an object of its own. The eleven keys are four
    // words and seven day names, though it began with three.
    plat::ArchivoIni ini(idioma);
    EXPECT_EQ(ini.Claves("Otros").size(), 11u);
    EXPECT_TRUE(ini.ExisteClave("Otros", "SHorario"));
    // The default "?" tells a missing key from an empty one: the cleared word must be there and
    // read as empty.
    EXPECT_EQ(ini.LeeCadena("Otros", "SHorario", "?"), "");
    EXPECT_EQ(ini.LeeCadena("Otros", "SAula", ""), "Aula con un nombre d");
    EXPECT_EQ(ini.LeeCadena("Otros", "SViernes", ""), "Vendredi");
    // Sunday was neither in the file nor edited, yet OK writes it too.
    EXPECT_EQ(ini.LeeCadena("Otros", "SDomingo", ""), "Domingo");
    // The word cleared comes back as the built-in text next time.
    AbreIdioma(idioma);
    // The file is reopened first, because the words shown come from what is read at that point.
    TFormCambioIdioma otra;
    EXPECT_EQ(Palabra(otra, "EdHorario")->text(), QStringLiteral("Horario"));
}

TEST_F(CambioIdioma, CerrarSinOKGuardaLasRejillasYNoLasPalabras)
{
    EscribeIdioma("[Otros]\r\nSAula=Sala\r\n");
    {
        TFormCambioIdioma f;
        Palabra(f, "EdAula")->setText(QStringLiteral("Otra"));
        EscribeCelda(f, "OvcTableDias", 1, 1, QStringLiteral("Mardi"));
        EscribeCelda(f, "OvcTableHoras", 0, 1, QStringLiteral("Primera"));
        // The grids write to the globals as their cells are edited, so there is nothing to undo
        // here. The words wait in their boxes until OK, and "Otra" is lost with the dialog.
        f.reject();
    }
    EXPECT_EQ(Texto(PresentacionActual().TextosImpresion[TextoAula], LongTextoImpresion), "Sala");
    EXPECT_EQ(Texto(IdiomaActual().NombresDias[1], LongNombreDia), "Mardi");
    EXPECT_EQ(std::string(PresentacionActual().TextosHoras[0].Texto), "Primera");
    // The new day name lives in memory only; without OK the file does not get its key.
    EXPECT_FALSE(plat::ArchivoIni(idioma).ExisteClave("Otros", "SMartes"));
}

TEST_F(CambioIdioma, SinArchivoDeIdiomaNoSeEscribeNada)
{
    AbreIdioma(dir / "NoExiste.IDI");
    // Set after AbreIdioma, so that opening a missing file cannot be what put the word there.
    CopiaCampo(PresentacionActual().TextosImpresion[TextoGrupo], "CURSO");
    {
        TFormCambioIdioma f;
        EXPECT_EQ(Palabra(f, "EdGrup")->text(), QStringLiteral("CURSO")) << "kept, not the built-in text";
        Palabra(f, "EdGrup")->setText(QStringLiteral("Clase"));
        f.BOKClick();
    }
    // OK still takes the word into the globals when there is no file to write it to, and it must
    // not create one.
    EXPECT_EQ(Texto(PresentacionActual().TextosImpresion[TextoGrupo], LongTextoImpresion), "Clase");
    EXPECT_FALSE(std::filesystem::exists(dir / "NoExiste.IDI"));
    CierraIdioma();
    // With no language open at all the dialog also starts from the word in memory.
    TFormCambioIdioma sinIdioma;
    EXPECT_EQ(Palabra(sinIdioma, "EdGrup")->text(), QStringLiteral("Clase"));
}

TEST_F(CambioIdioma, PorLaOrdenYCaptura)
{
    Escuela().MediasHoras = 0;
    // Copied here and put back after the call, because the functions installed below hold
    // references to locals of this test.
    ServiciosVentanasImpresion antes = VentanasImpresion();
    int traducidas = 0;
    bool vista = false;
    VentanasImpresion().Traduce = [&](QWidget* w) {
        traducidas += qobject_cast<TFormCambioIdioma*>(w) != nullptr;
    };
    // Takes the place of the modal loop, which would wait for a user. The dialog is shown and its
    // events processed so that it is laid out and painted before the picture is taken.
    VentanasImpresion().Ejecuta = [&](QDialog& d) {
        EXPECT_EQ(tvtest::VentanaViva<TFormCambioIdioma>("FormCambioIdioma"), &d);
        d.show();
        QApplication::processEvents();
        const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
        QDir().mkpath(carpeta);
        vista = d.grab().save(carpeta + "/cambio-textos.png");
        return static_cast<int>(QDialog::Rejected);
    };
    CambioTextosImpHorarios(nullptr);
    VentanasImpresion() = antes;
    EXPECT_EQ(traducidas, 1);
    EXPECT_TRUE(vista);
    // The command must have destroyed its dialog by the time it returns.
    EXPECT_EQ(tvtest::VentanaViva("FormCambioIdioma"), nullptr);
}
