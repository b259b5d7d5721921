/*
 * Lets the user find a row in a list table by typing, then moves another table to that row.
 * BuscaConDialogo settles any row being edited, runs the dialog and carries the choice across as a
 * bookmark. Inside the dialog the list's own cursor is the choice: FijaCampo sets the index, Busca
 * moves the cursor and Elegida reads it. The list is borrowed, so the index it had at opening is
 * put back when the dialog is destroyed.
 */
#include "dataentry/ui/DialogoBusqueda.h"

#include "dataentry/ui/ControlesDatos.h"
#include "model/Idioma.h"
#include "platform/qt/ModeloTabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace modelo;

DialogoBusqueda::DialogoBusqueda(plat::Tabla& lista, std::vector<CampoBusqueda> campos, QWidget* padre)
    : QDialog(padre), lista_(lista), campos_(std::move(campos)), indiceAntes_(lista.Indice())
{
    auto* v = new QVBoxLayout(this);
    auto* formulario = new QFormLayout;
    cbCampo = new QComboBox(this);
    cbCampo->setObjectName(QStringLiteral("cbCampo"));
    // Items follow the order of campos_, so a combo box position is also the position in campos_
    // that FijaCampo uses.
    for (const CampoBusqueda& c : campos_)
        cbCampo->addItem(plat::AQString(c.titulo));
    EditBuscar = new QLineEdit(this);
    EditBuscar->setObjectName(QStringLiteral("EditBuscar"));
    formulario->addRow(plat::AQString(TraduceTexto("SwwBuscarPor", "Buscar &por")), cbCampo);
    formulario->addRow(plat::AQString(TraduceTexto("SwwBuscarCar", "&Buscar caracteres")), EditBuscar);
    v->addLayout(formulario);

    std::vector<plat::ColumnaRejilla> columnas;
    for (const CampoBusqueda& c : campos_)
        columnas.push_back({c.campo, 10, c.titulo, true, true});
    modelo_ = std::make_unique<plat::ModeloTabla>(lista_, std::move(columnas));
    Rejilla = new plat::RejillaTabla(this);
    Rejilla->setObjectName(QStringLiteral("RejillaBusqueda"));
    Rejilla->FijaModelo(modelo_.get());
    Rejilla->AjustaAnchos();
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(Rejilla);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Rejilla, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // Connected only once the combo box is filled: the first addItem changes the current index,
    // and FijaCampo would then reach EditBuscar before it exists.
    connect(cbCampo, &QComboBox::currentIndexChanged, this, &DialogoBusqueda::FijaCampo);
    connect(EditBuscar, &QLineEdit::textEdited, this, &DialogoBusqueda::Busca);
    resize(420, 360);
    FijaCampo(0);
    EditBuscar->setFocus();
}

DialogoBusqueda::~DialogoBusqueda()
{
    // The wrapper shows a table error, which must not escape from a destructor.
    OperacionTabla([&] {
        if (lista_.Activa()) lista_.FijaIndice(indiceAntes_);
    });
}

plat::Marcador DialogoBusqueda::Elegida() const
{
    if (!lista_.Activa() || lista_.Vacia()) return {};
    return lista_.ObtenMarcador();
}

void DialogoBusqueda::FijaCampo(int i)
{
    // With no fields the constructor's FijaCampo(0) ends here, since 0 >= 0, and the list keeps
    // its index.
    if (i < 0 || i >= static_cast<int>(campos_.size()) || !lista_.Activa()) return;
    // This emits currentIndexChanged and re-enters FijaCampo with the same i; the positions then
    // agree, so it goes one level deep.
    if (cbCampo->currentIndex() != i) cbCampo->setCurrentIndex(i);
    OperacionTabla([&] { lista_.FijaCamposIndice(campos_[static_cast<size_t>(i)].campo); });
    Busca(EditBuscar->text());
}

void DialogoBusqueda::Busca(const QString& texto)
{
    if (!lista_.Activa()) return;
    OperacionTabla([&] {
        if (texto.isEmpty())
            lista_.Primero();
        else
            lista_.BuscaCercano({plat::DeQString(texto)});
    });
}

bool BuscaConDialogo(QWidget* padre, const char* nombre, const std::string& titulo, plat::Tabla& tabla,
                     plat::Tabla& lista, std::vector<CampoBusqueda> campos,
                     const std::function<int(QDialog&)>& ejecuta)
{
    if (!tabla.Activa() || !lista.Activa()) return false;
    // The list sees stored rows only: the one being typed is stored first.
    const bool sigue = OperacionTabla([&] {
        // A row opened but left unchanged is cancelled, so that no untouched row gets posted.
        if (tabla.Estado() != plat::EstadoTabla::Navegando && !tabla.Modificado())
            tabla.Cancela();
        else
            PublicaPendiente(tabla);
    });
    if (!sigue || tabla.Estado() != plat::EstadoTabla::Navegando) return false;
    plat::Marcador elegida;
    {
        // The dialog lives only in this block, so on either exit the list has its index back
        // before the other table moves.
        DialogoBusqueda d(lista, std::move(campos), padre);
        d.setObjectName(QString::fromLatin1(nombre));
        d.setWindowTitle(plat::AQString(titulo));
        // The list starts on the navigated table's row.
        OperacionTabla([&] {
            // Has to follow the constructor, whose search with empty text sends the list to its
            // first row.
            const plat::Marcador aqui = tabla.ObtenMarcador();
            if (lista.MarcadorValido(aqui)) lista.IrAMarcador(aqui);
        });
        if ((ejecuta ? ejecuta(d) : d.exec()) != QDialog::Accepted) return false;
        elegida = d.Elegida();
    }
    if (elegida.Vacio()) return false;
    return OperacionTabla([&] {
               // An invalid bookmark is skipped without an error, so the comparison below decides
               // whether the chosen row was reached.
               if (tabla.MarcadorValido(elegida)) tabla.IrAMarcador(elegida);
           }) &&
           tabla.ObtenMarcador() == elegida;
}
