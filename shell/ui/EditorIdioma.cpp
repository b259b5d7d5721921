#include "shell/ui/EditorIdioma.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "platform/Archivos.h"
#include "platform/ComparaTexto.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "platform/qt/PlataformaQt.h"
#include "platform/qt/TextoQt.h"
#include "shell/Configuracion.h"
#include "shell/ui/Traduccion.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

using namespace entorno;
using namespace modelo;

std::string SeccionActual;
std::string RutaIdioma;

namespace {

// A cell keeps the text it was shown with, so that only what the user
// changed is written back.
constexpr int RolMostrado = Qt::UserRole;

QTableWidgetItem* Celda(const std::string& texto)
{
    auto* it = new QTableWidgetItem(plat::AQString(texto));
    it->setData(RolMostrado, it->text());
    return it;
}

bool Cambiada(const QTableWidget* t, int fila, int columna)
{
    const QTableWidgetItem* it = t->item(fila, columna);
    const QVariant mostrado = it ? it->data(RolMostrado) : QVariant();
    return !mostrado.isValid() || it->text() != mostrado.toString();
}

std::string TextoCelda(const QTableWidget* t, int fila, int columna)
{
    const QTableWidgetItem* it = t->item(fila, columna);
    return it ? plat::DeQString(it->text()) : std::string();
}

// Languages are the .IDI files of the program folder, in lower case. A
// folder or a file that cannot be looked at goes to `error`: a language the
// list leaves out for a disk's fault is said, not passed over.
std::vector<std::string> Idiomas(std::string& error)
{
    std::vector<std::string> r;
    const std::filesystem::path dir = plat::DirPrograma();
    std::vector<std::string> nombres;
    if (const int err = plat::LeeCarpeta(dir, nombres); err != 0) {
        error = plat::TextoNoSeLeeCarpeta(dir, err);
        return r;
    }
    for (const std::string& entrada : nombres) {
        const std::string nombre = plat::RutaMostrable(std::filesystem::path(entrada));
        if (nombre.size() <= 4 || !plat::IgualesSinCaso(nombre.substr(nombre.size() - 4), ".IDI")) continue;
        const plat::Mirada m = plat::Mira(dir / entrada);
        if (!m) {
            if (error.empty()) error = plat::TextoNoSeVe(dir / entrada, m.error);
            continue;
        }
        if (m.presencia != plat::Presencia::Archivo) continue;
        std::string base = nombre.substr(0, nombre.size() - 4);
        for (char& c : base)
            c = plat::MinusculaCp1252(c);
        r.push_back(base);
    }
    std::sort(r.begin(), r.end(), plat::OrdenNombres());
    return r;
}

} // namespace

TFormCambioIdioma2::TFormCambioIdioma2(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormCambioIdioma2");
    setWindowTitle("Cambio de idioma");
    plat::MaximizaVentana(this);
    auto* l = new QVBoxLayout(this);

    auto* filaIdioma = new QHBoxLayout;
    LIdiomaActual = new QLabel("Idioma actual: ", this);
    LIdiomaActual->setObjectName("LIdiomaActual");
    labIdioma = new QLabel(this);
    labIdioma->setObjectName("labIdioma");
    filaIdioma->addWidget(LIdiomaActual);
    filaIdioma->addWidget(labIdioma);
    filaIdioma->addStretch();
    l->addLayout(filaIdioma);

    LParaCambiar = new QLabel("Para cambiar a otro idioma, despliege la siguiente lista:", this);
    LParaCambiar->setObjectName("LParaCambiar");
    ComboBoxIdiomas = new QComboBox(this);
    ComboBoxIdiomas->setObjectName("ComboBoxIdiomas");
    l->addWidget(LParaCambiar);
    l->addWidget(ComboBoxIdiomas);

    LSelecSeccion = new QLabel("Seleccione la seccion (pantalla) cuyos textos quiere cambiar:", this);
    LSelecSeccion->setObjectName("LSelecSeccion");
    ComboBoxSecciones = new QComboBox(this);
    ComboBoxSecciones->setObjectName("ComboBoxSecciones");
    l->addWidget(LSelecSeccion);
    l->addWidget(ComboBoxSecciones);

    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName("ValueListEditor1");
    ValueListEditor1->setColumnWidth(0, 160);
    ValueListEditor1->setColumnWidth(1, 504);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->verticalHeader()->setVisible(false);
    l->addWidget(ValueListEditor1, 1);

    auto* botones = new QHBoxLayout;
    BRecuperar = new QPushButton(plat::AQString("&Recuperar l\xEDnea"), this);
    BRecuperar->setObjectName("BRecuperar");
    BSalir = new QPushButton("&Salir", this);
    BSalir->setObjectName("BSalir");
    botones->addStretch();
    botones->addWidget(BRecuperar);
    botones->addWidget(BSalir);
    l->addLayout(botones);

    // Only the user's choices act, as the program fills the lists itself.
    connect(ComboBoxSecciones, &QComboBox::activated, this, [this] { ComboBoxSeccionesChange(); });
    connect(ComboBoxIdiomas, &QComboBox::activated, this, [this] { ComboBoxIdiomasChange(); });
    connect(BSalir, &QPushButton::clicked, this, [this] { BSalirClick(); });
    connect(BRecuperar, &QPushButton::clicked, this, [this] { BRecuperarClick(); });

    TitulosColumnas();
    FormCreate();
}

void TFormCambioIdioma2::TitulosColumnas()
{
    ValueListEditor1->setHorizontalHeaderLabels({plat::AQString(TraduceTexto("SElemento", "Elemento")),
                                                 plat::AQString(TraduceTexto("STexto", "Texto"))});
}

void TFormCambioIdioma2::LlenaSecciones()
{
    const QSignalBlocker bloqueo(ComboBoxSecciones);
    ComboBoxSecciones->clear();
    for (const std::string& s : plat::ArchivoIni(RutaIdioma).Secciones()) {
        if (!s.empty()) ComboBoxSecciones->addItem(plat::AQString(s));
    }
    ComboBoxSecciones->setCurrentIndex(-1);
}

void TFormCambioIdioma2::FormCreate()
{
    RutaIdioma = RutaArchivoIdioma(IdiomaActual().NombreIdioma).string();
    LlenaSecciones();
    const QSignalBlocker bloqueo(ComboBoxIdiomas);
    ComboBoxIdiomas->clear();
    std::string error;
    for (const std::string& i : Idiomas(error))
        ComboBoxIdiomas->addItem(plat::AQString(i));
    labIdioma->setText(plat::AQString(IdiomaActual().NombreIdioma));
    ComboBoxIdiomas->setCurrentIndex(
        ComboBoxIdiomas->findText(plat::AQString(IdiomaActual().NombreIdioma), Qt::MatchFixedString));
    if (!error.empty()) plat::MuestraMensaje(plat::TipoMensaje::Error, IdiomaActual().TituloAtencion, error);
}

void TFormCambioIdioma2::ComboBoxSeccionesChange()
{
    GuardarSeccion();
    ValueListEditor1->setRowCount(0);
    SeccionActual = plat::DeQString(ComboBoxSecciones->currentText());
    const plat::ArchivoIni ini(RutaIdioma);
    const auto valores = ini.Valores(SeccionActual);
    ValueListEditor1->setRowCount(static_cast<int>(valores.size()));
    for (int f = 0; f < static_cast<int>(valores.size()); ++f) {
        ValueListEditor1->setItem(f, 0, Celda(valores[f].first));
        // The text as the program reads it, without the quotes that keep its
        // blanks in the file: what the user edits is what the windows show.
        ValueListEditor1->setItem(f, 1, Celda(ini.LeeCadena(SeccionActual, valores[f].first, "")));
    }
}

void TFormCambioIdioma2::ComboBoxIdiomasChange()
{
    // The shown section belongs to the old language's file: save it there first.
    GuardarSeccion();
    CierraIdioma();
    ValueListEditor1->setRowCount(0);
    CopiaCampo(IdiomaActual().NombreIdioma, plat::DeQString(ComboBoxIdiomas->currentText()).c_str());
    labIdioma->setText(plat::AQString(IdiomaActual().NombreIdioma));
    RutaIdioma = RutaArchivoIdioma(IdiomaActual().NombreIdioma).string();
    AbreIdioma(RutaIdioma);
    LlenaSecciones();
    GuardarSeccion(); // nothing to write; translates everything into the new language
}

void TFormCambioIdioma2::GuardarSeccion()
{
    RutaIdioma = RutaArchivoIdioma(IdiomaActual().NombreIdioma).string();
    if (!SeccionActual.empty()) {
        plat::ArchivoIni ini(RutaIdioma);
        for (int f = 0; f < ValueListEditor1->rowCount(); ++f) {
            const std::string clave = TextoCelda(ValueListEditor1, f, 0);
            if (clave.empty()) continue;
            // A row the user left alone stays in the file byte for byte.
            if (!Cambiada(ValueListEditor1, f, 0) && !Cambiada(ValueListEditor1, f, 1)) continue;
            // Quoted where it must be, so that it reads back as typed.
            ini.EscribeCadena(SeccionActual, clave, TextoCelda(ValueListEditor1, f, 1));
        }
    }
    // The titles, day names and printed words first: the windows translated
    // next draw them (a solution window's header shows the day names).
    TraduceTitulosYDias();
    TraduceTextosImpresion();
    TraduceFormulario(this);
    RetraduceVentanas();
    TitulosColumnas();
}

void TFormCambioIdioma2::BRecuperarClick()
{
    const int fila = ValueListEditor1->currentRow();
    if (fila < 0) return;
    const plat::ArchivoIni stock(RutaArchivoIdioma(IdiomaActual().NombreIdioma, ".INI"));
    const std::string clave = TextoCelda(ValueListEditor1, fila, 0);
    const QString texto = plat::AQString(stock.LeeCadena(SeccionActual, clave, ""));
    // Over the row's own cell, which remembers what it showed.
    if (QTableWidgetItem* it = ValueListEditor1->item(fila, 1))
        it->setText(texto);
    else
        ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(texto));
}

void TFormCambioIdioma2::BSalirClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    GuardarSeccion();
    SalvarConfiguracion(ModoGlobal); // the chosen language is kept
    if (Escuela().HayDatos) SalvarConfiguracion(ModoArchivo);
    QGuiApplication::restoreOverrideCursor();
    QDialog::done(QDialog::Rejected);
}

void TFormCambioIdioma2::reject()
{
    BSalirClick();
}

void MCambioIdioma(QWidget* owner, const EjecutaDialogo& ejecuta)
{
    TFormCambioIdioma2 editor(owner);
    TraduceFormulario(&editor);
    if (ejecuta)
        ejecuta(editor);
    else
        editor.exec();
}
