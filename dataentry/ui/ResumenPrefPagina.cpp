/*
 * Lays out four pattern combos, four buttons and a grid, and fills the grid with counts of
 * preferences. The combos have no lists until TabResPrefShow loads them from the list tables. A
 * button passes its tag to BResPrefClick, which reads the four patterns, lets CalculaResumenPref
 * fill a flat array of counters and turns that array into the grid's texts. The counters last for
 * one click, so the grid keeps its old figures after a change of patterns or data until a button
 * is pressed again.
 */
#include "dataentry/ui/ResumenPrefPagina.h"

#include "dataentry/ResumenPref.h"
#include "model/Escuela.h"
#include "model/Idioma.h"
#include "model/Modelo.h"
#include "model/Preferencias.h"
#include "platform/qt/TextoQt.h"
#include "platform/tablas/Tabla.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace entrada;
using namespace modelo;

PaginaResumenPref::PaginaResumenPref(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("PanelResPref"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* patrones = new QHBoxLayout;
    auto combo = [&](const char* nombre, const char* etiqueta) {
        auto* l = new QLabel(QString::fromLatin1(etiqueta), this);
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setMinimumContentsLength(5);
        patrones->addWidget(l);
        patrones->addWidget(c);
        return c;
    };
    asig_ = combo("CBResAsig", "Asig:");
    prof_ = combo("CBResProf", "Profesor:");
    grup_ = combo("CBResGrup", "Grupo:");
    aula_ = combo("CBResAula", "Aula:");
    patrones->addStretch(1);
    v->addLayout(patrones);
    auto* botones = new QHBoxLayout;
    botones->addWidget(new QLabel(QStringLiteral("Preferencias de:"), this));
    const struct
    {
        const char* nombre;
        const char* texto;
        int tag;
    } bs[] = {{"BPrefAsig", "Asignaturas", 1},
              {"BPrefGrup", "Grupos", 2},
              {"BPrefProf", "Profesores", 3},
              {"BPrefAula", "Aulas", 4}};
    for (const auto& b : bs) {
        auto* p = new QPushButton(QString::fromLatin1(b.texto), this);
        p->setObjectName(QString::fromLatin1(b.nombre));
        // Captured by value, since the slot runs long after bs and the loop's reference are gone.
        const int tag = b.tag;
        connect(p, &QPushButton::clicked, this, [this, tag] { BResPrefClick(tag); });
        botones->addWidget(p);
    }
    botones->addStretch(1);
    v->addLayout(botones);
    rejilla_ = new QTableWidget(this);
    rejilla_->setObjectName(QStringLiteral("SGResPref"));
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->horizontalHeader()->hide();
    rejilla_->verticalHeader()->hide();
    v->addWidget(rejilla_, 1);
}

void PaginaResumenPref::TabResPrefShow(plat::Tabla& nomAsg, plat::Tabla& prof, plat::Tabla& grup,
                                       plat::Tabla& aula)
{
    // The lookups offer the list tables' abbreviations in their order; a
    // pattern may still be typed.
    // Each list goes in at once: one insertion, where an item at a time
    // costs a view update each on lists of hundreds.
    auto llena = [](QComboBox* c, plat::Tabla& lista) {
        // A table that is closed or has no file gives -1; a negative index leaves n at 0, so the
        // list then holds just "*".
        const int campo = lista.Activa() && lista.Archivo() ? lista.Archivo()->IndiceCampo("ABREV") : -1;
        const int n = campo >= 0 ? lista.FilasVisibles() : 0;
        QStringList l;
        l.reserve(n + 1);
        l.append(QStringLiteral("*"));
        for (int f = 0; f < n; ++f)
            l.append(plat::AQString(lista.TextoEnFila(f, campo)));
        c->clear();
        c->addItems(l);
        c->setCurrentIndex(0);
    };
    llena(asig_, nomAsg);
    llena(prof_, prof);
    llena(grup_, grup);
    llena(aula_, aula);
}

void PaginaResumenPref::BResPrefClick(int tag)
{
    // The kind goes on as tag - 1, from 0 to 3, so other values stop here before the grid is
    // touched.
    if (tag < 1 || tag > 4) return;
    auto patron = [](QComboBox* c) { return PatronResumen(plat::DeQString(c->currentText())); };
    const std::string a = patron(asig_), g = patron(grup_), p = patron(prof_), u = patron(aula_);
    // Four counters for each day and hour, all starting at zero: 5 days of 6 hours make 5 * 6 * 4
    // = 120.
    std::vector<int> contadores(static_cast<size_t>(Escuela().NumDias * Escuela().NumHoras * 4));
    // Qt stacks override cursors, so a return added before the restore below would leave the wait
    // cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    IndiceLineasAsig indice;
    // Built for the subject lines alone; the other kinds pass a null pointer.
    if (tag == 1) indice.Construye(Escuela());
    CalculaResumenPref(a.c_str(), g.c_str(), p.c_str(), u.c_str(), tag - 1, contadores.data(),
                       tag == 1 ? &indice : nullptr);
    QApplication::restoreOverrideCursor();
    const auto textos = TextosResumenPref(contadores.data(), TraduceTexto("SHora", "Hora"));
    rejilla_->clear();
    // Three heading rows above the hours, and one heading column before two columns per day: 6
    // hours and 5 days give 9 rows and 11 columns. The size must be set before the items, as
    // setItem needs an existing cell.
    rejilla_->setRowCount(Escuela().NumHoras + 3);
    rejilla_->setColumnCount(2 * Escuela().NumDias + 1);
    const int ancho = rejilla_->fontMetrics().horizontalAdvance(QStringLiteral("O0000000"));
    const QBrush fijo = palette().button();
    for (int f = 0; f < static_cast<int>(textos.size()); ++f)
        for (int c = 0; c < static_cast<int>(textos[static_cast<size_t>(f)].size()); ++c) {
            auto* item =
                new QTableWidgetItem(plat::AQString(textos[static_cast<size_t>(f)][static_cast<size_t>(c)]));
            // The view's own headers are hidden, so the top three rows and the first column are
            // coloured to look like them.
            if (f < 3 || c == 0) item->setBackground(fijo);
            rejilla_->setItem(f, c, item);
        }
    // The cast is needed because QTableView makes sizeHintForColumn protected, while it is public
    // in QAbstractItemView. Day 1 takes columns 1 and 2, day 2 takes 3 and 4, so the even columns
    // above 0 are the second halves.
    for (int c = 0; c < rejilla_->columnCount(); ++c) {
        // As wide as its widest text too: a day's name is never cut.
        rejilla_->setColumnWidth(
            c, std::max(ancho, static_cast<QAbstractItemView*>(rejilla_)->sizeHintForColumn(c)));
        // Whole hours: the second half of each day has nothing to say.
        rejilla_->setColumnHidden(c, !Escuela().MediasHoras && c > 0 && c % 2 == 0);
    }
}
