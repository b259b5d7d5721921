// The subject-line filter dialog in the data frame: criteria set through the
// dialog as a user does, the message and the bar after them, the rows shown
// numbered from 1, the exclusion with the filter bar, and the criteria kept
// across the reading of every line.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "dataentry/EstadoMarco.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/FormFiltro.h"
#include "dataentry/ui/MarcoDatos.h"
#include "model/Escuela.h"
#include "model/Modelo.h"
#include "platform/Mensajes.h"
#include "platform/qt/RejillaTabla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace entrada;
using namespace modelo;

namespace {

class FiltroMarco : public tvtest::ConMarco
{
  protected:
    bool Activa(const char* nombre)
    {
        QAction* a = marcoDatos->findChild<QAction*>(QString::fromLatin1(nombre));
        return a && a->isEnabled();
    }
    QWidget* Barra() { return marcoDatos->findChild<QWidget*>(QStringLiteral("Draw3D8")); }
    QToolButton* Indicador()
    {
        return marcoDatos->findChild<QToolButton*>(QStringLiteral("DBGridAsigIButton"));
    }
    // The subject-line grid has the focus, as when the user works in it.
    TMarcoDatos& EnLineas()
    {
        TMarcoDatos& f = CreaEnPagina(PaginaMarco::Asig);
        f.Rejilla("DBGridAsig")->setFocus();
        return f;
    }
    // Runs the filter command; `enDialogo` acts on the dialog, then OK.
    std::string Filtra(const std::function<void(TFormFiltro&)>& enDialogo, bool cancela = false)
    {
        bool visto = false;
        tvtest::AlAparecerModal([&](QWidget* w) {
            auto* d = qobject_cast<TFormFiltro*>(w);
            if (!d) return;
            visto = true;
            enDialogo(*d);
            d->findChild<QPushButton*>(QString::fromLatin1(cancela ? "BCancelar" : "BOK"))->click();
        });
        plat::Contestador c;
        marcoDatos->Filtra();
        EXPECT_TRUE(visto);
        return c.Cajas().size() == 1 ? c.Cajas()[0].texto : std::string("(sin mensaje)");
    }
    static void Valor(TFormFiltro& d, const char* campo, const char* valor, const char* coincidencia)
    {
        d.MuestraCampo(campo);
        ASSERT_EQ(d.CampoActual(), campo);
        d.findChild<QRadioButton*>(QStringLiteral("ByValueLabel"))->setChecked(true);
        d.findChild<QRadioButton*>(QString::fromLatin1(coincidencia))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("EditValor"))->setText(QString::fromLatin1(valor));
    }
    // The shown rows' field, and that they are numbered 1, 2, 3 ...
    std::vector<std::string> Filas(const char* campo)
    {
        plat::Tabla& t = M().TablaAsig;
        std::vector<std::string> v;
        int n = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente()) {
            EXPECT_EQ(t("N").ComoEntero(), ++n);
            v.push_back(t(campo).ComoTexto());
        }
        return v;
    }
    using V = std::vector<std::string>;
    static V Ordenadas(V v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(FiltroMarco, FueraDeLaRejillaDeLineasNoHaceNada)
{
    TMarcoDatos& f = CreaEnPagina(PaginaMarco::Profes);
    plat::Contestador c;
    f.Filtra();
    EXPECT_TRUE(c.Cajas().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FiltroMarco, UnCriterioFiltraYSuLimpiezaDevuelveLaBarra)
{
    EnLineas();
    EXPECT_FALSE(Indicador()->isEnabled());
    // Teacher P1, whole value, any case: three lines, numbered from 1.
    const std::string activado = Filtra([](TFormFiltro& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtrar asignaturas"));
        EXPECT_EQ(d.CampoActual(), "ASIG") << "the default field";
        Valor(d, "PROF", "p1", "MatchExactLabel");
        d.resize(600, 440);
        tvtest::Captura(&d, "dialogo_filtro.png");
    });
    EXPECT_EQ(activado, "Filtro activado");
    EXPECT_EQ(Filas("PROF"), (V{"P1", "P1", "P1"}));
    EXPECT_FALSE(Barra()->isVisibleTo(marcoDatos.get())) << "the bar gives way to the dialog";
    EXPECT_TRUE(Indicador()->isEnabled());
    EXPECT_EQ(Indicador()->toolTip(), QStringLiteral("Filtro activado"));
    marcoDatos->EstadoFiltro(); // entering the grid again
    EXPECT_TRUE(Activa("MFiltro")) << "the dialog can be opened again to clear it";
    EXPECT_FALSE(Barra()->isVisibleTo(marcoDatos.get()));

    // Cancel keeps the criteria; the message says so.
    EXPECT_EQ(
        Filtra([](TFormFiltro& d) { d.findChild<QLineEdit*>(QStringLiteral("EditValor"))->setText("X"); },
               true),
        "Filtro activado");
    EXPECT_EQ(Filas("PROF").size(), 3u);

    // "Otra búsqueda" clears every criterion: all lines, the bar back.
    EXPECT_EQ(Filtra([](TFormFiltro& d) {
                  EXPECT_EQ(d.CampoActual(), "PROF") << "the field with a criterion first";
                  d.OtraBusqueda();
              }),
              "Filtro desactivado");
    EXPECT_EQ(Filas("PROF").size(), 10u);
    EXPECT_FALSE(M().TablaAsig.Filtrada());
    EXPECT_TRUE(Barra()->isVisibleTo(marcoDatos.get()));
    EXPECT_FALSE(Indicador()->isEnabled());
    EXPECT_EQ(Indicador()->toolTip(), QStringLiteral("Filtro desactivado"));
}

// The grid's pop-up menu takes the focus for a while: its Filter item stays
// available; leaving the grid for good turns it off.
TEST_F(FiltroMarco, ElMenuEmergenteNoApagaElFiltro)
{
    TMarcoDatos& f = EnLineas();
    f.EstadoFiltro();
    ASSERT_TRUE(Activa("MFiltro"));
    plat::RejillaTabla* r = f.Rejilla("DBGridAsig");
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(r, &menu);
    EXPECT_TRUE(Activa("MFiltro"));
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(r, &sale);
    EXPECT_FALSE(Activa("MFiltro"));
}

TEST_F(FiltroMarco, RangosComodinYVariosCriterios)
{
    EnLineas();
    // Subject starting with "M", group from 1B to 2A: 1B and 2A's MAT.
    Filtra([](TFormFiltro& d) {
        Valor(d, "ASIG", "m", "MatchStartLabel");
        d.MuestraCampo("GRUP");
        d.findChild<QRadioButton*>(QStringLiteral("ByRangeLabel"))->setChecked(true);
        d.findChild<QLineEdit*>(QStringLiteral("EditDesde"))->setText("1B");
        d.findChild<QLineEdit*>(QStringLiteral("EditHasta"))->setText("2A");
        EXPECT_EQ(d.Criterios().Condiciones().size(), 2u);
    });
    EXPECT_EQ(Ordenadas(Filas("GRUP")), (V{"1B", "2A"}));
    // '%' stands for any run of characters; a case-sensitive value.
    Filtra([](TFormFiltro& d) {
        d.OtraBusqueda();
        Valor(d, "SESI", "1%1", "MatchExactLabel");
    });
    EXPECT_EQ(Ordenadas(Filas("SESI")), (V{"11", "11", "11", "111", "1111"}));
    Filtra([](TFormFiltro& d) {
        d.OtraBusqueda();
        Valor(d, "ASIG", "le", "MatchAnyLabel");
        d.findChild<QCheckBox*>(QStringLiteral("CaseSensitiveLabel"))->setChecked(true);
    });
    EXPECT_TRUE(Filas("ASIG").empty());
}

TEST_F(FiltroMarco, LaBarraYElDialogoSeExcluyen)
{
    TMarcoDatos& f = EnLineas();
    Filtra([](TFormFiltro& d) { Valor(d, "ASIG", "MAT", "MatchExactLabel"); });
    ASSERT_EQ(Filas("ASIG").size(), 3u);
    // Entering the page again keeps the dialog's filter while the bar is empty.
    f.MuestraPagina(PaginaMarco::NomAsg);
    f.MuestraPagina(PaginaMarco::Asig);
    EXPECT_EQ(Filas("ASIG").size(), 3u);
    EXPECT_FALSE(f.CriteriosFiltro().Vacio());
    // A text in the bar: its filter replaces the dialog's, whose command goes off.
    auto* cb = f.findChild<QComboBox*>(QStringLiteral("CBProfFiltro"));
    cb->setEditText(QStringLiteral("P2"));
    f.CBFiltroChange();
    EXPECT_TRUE(f.CriteriosFiltro().Vacio());
    EXPECT_EQ(Filas("PROF"), (V{"P2", "P2"}));
    EXPECT_FALSE(Activa("MFiltro"));
    // The dialog's criteria empty the bar.
    f.FijaCriteriosFiltro(plat::Filtro("ASIG", "LEN"));
    EXPECT_EQ(f.TextoFiltro(CajaFiltro::Prof), "");
    EXPECT_EQ(Filas("ASIG"), (V{"LEN", "LEN"}));
    // Lines with errors clear the dialog's criteria too.
    ErroresEnAsig = 1;
    f.EstadoFiltro();
    ErroresEnAsig = 0;
    EXPECT_TRUE(f.CriteriosFiltro().Vacio());
    EXPECT_FALSE(M().TablaAsig.Filtrada());
    EXPECT_FALSE(Indicador()->isEnabled());
}

TEST_F(FiltroMarco, LosCriteriosSobrevivenALaLecturaDeLasLineas)
{
    TMarcoDatos& f = EnLineas();
    Filtra([](TFormFiltro& d) { Valor(d, "PROF", "P1", "MatchExactLabel"); });
    ASSERT_EQ(Filas("PROF").size(), 3u);
    LeeAsig(M());
    EXPECT_EQ(Escuela().NumLineasAsig, 10) << "every line read";
    EXPECT_EQ(Filas("PROF"), (V{"P1", "P1", "P1"}));
    EXPECT_EQ(f.CriteriosFiltro().Condiciones().size(), 1u);
    EXPECT_TRUE(Indicador()->isEnabled());

    // Twenty-one criteria, each letting every row through: twenty are kept.
    plat::Filtro muchos;
    for (int i = 0; i < M().TablaAsig.NumCampos(); ++i)
        muchos.YEntre(M().TablaAsig.Campos(i).Nombre(), "", "");
    ASSERT_EQ(muchos.Condiciones().size(), 21u);
    f.FijaCriteriosFiltro(muchos);
    LeeAsig(M());
    EXPECT_EQ(f.CriteriosFiltro().Condiciones().size(), 20u);
    EXPECT_EQ(M().TablaAsig.NumRegistros(), 10);
}

// The dialog on its own: the field list's order and choice, the summary.
TEST(FormFiltro, ListaDeCamposYResumen)
{
    std::vector<TFormFiltro::CampoFiltro> campos{
        {"N", "N\xBA", 0}, {"ASIG", "Asig.", 3}, {"PROF", "Prof.", 5}, {"AULA", "Aula", 6}};
    TFormFiltro d(campos, plat::Filtro().YEntre("AULA", "A1", "A2", true), "ASIG");
    EXPECT_EQ(d.CampoActual(), "AULA");
    auto* lista = d.findChild<QListWidget*>(QStringLiteral("ListaCampos"));
    auto textos = [lista] {
        std::vector<std::string> v;
        for (int i = 0; i < lista->count(); ++i)
            v.push_back(lista->item(i)->text().toStdString());
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(textos(), (V{"N\u00BA", "Asig.", "Prof.", "Aula"})) << "by field number";
    d.findChild<QRadioButton*>(QStringLiteral("AlphabeticLabel"))->setChecked(true);
    EXPECT_EQ(textos(), (V{"Asig.", "Aula", "N\u00BA", "Prof."}));
    d.findChild<QRadioButton*>(QStringLiteral("SearchedFieldsLabel"))->setChecked(true);
    EXPECT_EQ(textos(), (V{"Aula"})) << "only the fields with a criterion";
    EXPECT_EQ(d.CampoActual(), "AULA");
    {
        plat::Contestador c;
        d.VerResumen();
        ASSERT_EQ(c.Cajas().size(), 1u);
        EXPECT_EQ(c.Cajas()[0].texto, "Aula: desde 'A1' hasta 'A2'");
    }
    // Each clear button goes with its edit, whatever the buttons are named.
    const char* botones[] = {"BtnClearFilterValue", "BtnClearMin", "BtnClearMax"};
    std::vector<QPushButton*> limpiar;
    for (const char* b : botones) {
        limpiar.push_back(d.findChild<QPushButton*>(QString::fromLatin1(b)));
        ASSERT_NE(limpiar.back(), nullptr) << b;
        limpiar.back()->setObjectName(QString::fromLatin1(b) + QStringLiteral("Renombrado"));
    }
    for (const bool rango : {false, true}) {
        SCOPED_TRACE(rango ? "by range" : "by value");
        d.findChild<QRadioButton*>(rango ? QStringLiteral("ByRangeLabel") : QStringLiteral("ByValueLabel"))
            ->click();
        EXPECT_EQ(limpiar[0]->isEnabled(), !rango);
        EXPECT_EQ(limpiar[1]->isEnabled(), rango);
        EXPECT_EQ(limpiar[2]->isEnabled(), rango);
    }
    d.OtraBusqueda();
    EXPECT_TRUE(d.Criterios().Vacio());
    plat::Contestador c;
    d.VerResumen();
    ASSERT_EQ(c.Cajas().size(), 1u);
    EXPECT_EQ(c.Cajas()[0].texto, "No ha seleccionado ning\xFAn criterio de b\xFAsqueda");
}

} // namespace
