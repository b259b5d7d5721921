// The preference summary page over the test school: the counts of each kind
// of record, the patterns, and the second half-hour columns only in
// half-hour mode.
#include "common/MarcoPrueba.h"
#include "common/ModalPrueba.h"
#include "common/Restaura.h"
#include "dataentry/ui/ResumenPrefPagina.h"
#include "model/Escuela.h"

#include <QComboBox>
#include <QStyle>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstring>

using namespace entrada;
using namespace modelo;

using tvtest::ConMarco;

namespace {

QString Celda(QTableWidget* r, int fila, int columna)
{
    QTableWidgetItem* i = r->item(fila, columna);
    return i ? i->text() : QStringLiteral("<none>");
}

TEST_F(ConMarco, ElResumenCuentaCadaClaseDeRegistro)
{
    tvtest::CreaEscuelaPrueba();
    for (int p = 0; p < Escuela().NumProfes; ++p)
        std::memset(Escuela().Profes[p].Cuadro, '.', MaxCeldasSemana);
    for (int g = 0; g < Escuela().NumGrupos; ++g)
        std::memset(Escuela().Grupos[g].Cuadro, '.', MaxCeldasSemana);
    for (int a = 0; a < Escuela().NumAulas; ++a)
        std::memset(Escuela().Aulas[a].Cuadro, '.', MaxCeldasSemana);
    // P1 may not teach on Monday's first hour.
    Escuela().Profes[0].Cuadro[0] = Escuela().Profes[0].Cuadro[1] = 'x';
    TMarcoDatos& f = Crea(0);
    f.show();
    f.MuestraPagina(PaginaMarco::ResumenPref);
    auto* pagina = f.findChild<PaginaResumenPref*>();
    ASSERT_NE(pagina, nullptr);
    QTableWidget* r = pagina->Rejilla();
    struct Caso
    {
        int tag;
        const char* lunesPrimera; // Monday, first hour
        const char* martesPrimera;
    };
    const Caso casos[] = {{3, "5/1", "6/0"}, {2, "3/0", "3/0"}, {4, "4/0", "4/0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        pagina->BResPrefClick(c.tag);
        ASSERT_EQ(r->rowCount(), Escuela().NumHoras + 3);
        ASSERT_EQ(r->columnCount(), 2 * Escuela().NumDias + 1);
        EXPECT_EQ(Celda(r, 3, 1), QString::fromLatin1(c.lunesPrimera));
        EXPECT_EQ(Celda(r, 3, 3), QString::fromLatin1(c.martesPrimera));
        EXPECT_EQ(Celda(r, 3, 0), QStringLiteral(" 1"));
        EXPECT_EQ(Celda(r, 2, 1), QStringLiteral(".p/xz"));
        EXPECT_EQ(Celda(r, 1, 0), QStringLiteral("Hora"));
        EXPECT_TRUE(r->isColumnHidden(2)) << "whole hours hide the second halves";
        EXPECT_FALSE(r->isColumnHidden(1));
        // No text is cut: a column is as wide as its widest cell ("MIERCOLES").
        const int margen = 2 * (r->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, r) + 1);
        for (int col = 0; col < r->columnCount(); ++col)
            for (int fila = 0; fila < r->rowCount() && !r->isColumnHidden(col); ++fila) {
                if (!r->item(fila, col)) continue;
                EXPECT_GE(r->columnWidth(col),
                          r->fontMetrics().horizontalAdvance(Celda(r, fila, col)) + margen)
                    << Celda(r, fila, col).toStdString();
            }
    }
    // Subject lines: P1's lines take its forbidden hour; a pattern narrows them.
    pagina->BResPrefClick(1);
    const QString todas = Celda(r, 3, 1);
    EXPECT_TRUE(todas.endsWith(QStringLiteral("/3"))) << todas.toStdString();
    auto* prof = pagina->findChild<QComboBox*>(QStringLiteral("CBResProf"));
    prof->setEditText(QStringLiteral("P2  "));
    pagina->BResPrefClick(1);
    EXPECT_EQ(Celda(r, 3, 1), QStringLiteral("2/0"));
    tvtest::Captura(&f, "resumen-pref.png");
    // Showing the page again puts the patterns back; the lists are the list
    // tables' abbreviations in their order, a row added there included.
    plat::Tabla& lista = M().TablaProfList;
    lista.Anade();
    lista("ABREV").FijaTexto("NUEV");
    lista.Publica();
    f.MuestraPagina(PaginaMarco::Asig);
    f.MuestraPagina(PaginaMarco::ResumenPref);
    EXPECT_EQ(prof->currentText(), QStringLiteral("*"));
    QStringList esperados{QStringLiteral("*")};
    for (lista.Primero(); !lista.Eof(); lista.Siguiente())
        esperados << QString::fromLatin1(lista("ABREV").ComoTexto().c_str());
    QStringList vistos;
    for (int i = 0; i < prof->count(); ++i)
        vistos << prof->itemText(i);
    EXPECT_EQ(vistos, esperados);
    EXPECT_TRUE(vistos.contains(QStringLiteral("NUEV")));
    // Half hours: both halves shown, with their headings.
    tvtest::Restaura medias(Escuela().MediasHoras, 1);
    pagina->BResPrefClick(3);
    EXPECT_FALSE(r->isColumnHidden(2));
    EXPECT_EQ(Celda(r, 3, 2), QStringLiteral("5/1"));
    EXPECT_EQ(Celda(r, 1, 2), QString::fromUtf8("2\xC2\xAA/2"));
}

} // namespace
