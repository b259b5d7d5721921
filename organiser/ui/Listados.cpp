/*
 * Builds the student listings: a dialog collects the filters and two switches, and Listar creates
 * one of two report layouts from them and sends it to the preview. The base report's constructor
 * loads the students once into alumnos_; the data source and the detail band's row filter then
 * both work on that vector through the shared index actual_. The derived constructors differ in
 * the student order they ask for and in the bands they add. Positions are written in millimetres
 * and turned into pixels as each element is made.
 */
#include "organiser/ui/Listados.h"

#include "organiser/ui/Fondo.h"
#include "platform/qt/TextoQt.h"
#include "printing/informe/Render.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using organizador::AlumnoListado;
using organizador::OpcionesListado;

namespace {

double Mm(double mm)
{
    return inf::MmAPixeles(mm);
}

using inf::Arial;

// The students as the report's rows: their fields and the subjects column.
class FuenteAlumnos : public inf::FuenteDatos
{
  public:
    // The source keeps references, not copies: the vector and the index belong to the report, so
    // the row filter sees each step the source takes.
    FuenteAlumnos(const std::vector<AlumnoListado>& v, long& actual, bool mostrar)
        : alumnos_(v), actual_(actual), mostrar_(mostrar)
    {
    }
    void Inicia() override { actual_ = -1; }
    // Steps first and tests afterwards, which is why Inicia sets -1: with 3 students the first
    // call gives index 0, and the fourth leaves 3 and returns false.
    bool Siguiente() override { return ++actual_ < static_cast<long>(alumnos_.size()); }
    bool Valor(std::string_view campo, std::string& texto, bool& esNumero) const override
    {
        // The outputs are reset before any return, so an unknown field or a missing row gives an
        // empty text and not the previous one. All the fields count as text.
        esNumero = false;
        texto.clear();
        // Before the first Siguiente (-1) and after the last row there is no student to read.
        if (actual_ < 0 || actual_ >= static_cast<long>(alumnos_.size())) return false;
        const AlumnoListado& a = alumnos_[static_cast<size_t>(actual_)];
        // These four names are the ones the bands may ask for. ASIGS is not a stored field: its
        // text is worked out at each request, with the choice fixed when the report was created.
        if (campo == "NOMBRE")
            texto = a.Nombre;
        else if (campo == "GRUPO")
            texto = a.Grupo;
        else if (campo == "ASIGS")
            texto = organizador::AsignaturasListado(a, mostrar_);
        else if (campo == "TNC")
            texto = a.Tnc;
        else
            return false;
        return true;
    }

  private:
    const std::vector<AlumnoListado>& alumnos_;
    long& actual_;
    bool mostrar_;
};

// A width of 0 or less lets the element fit its text; a positive one fixes it in millimetres.
size_t Texto(inf::Banda& b, std::string texto, double x, double y, double ancho, const inf::FuenteInforme& f)
{
    inf::Elemento e;
    e.tipo = inf::TipoElemento::Etiqueta;
    e.texto = std::move(texto);
    e.x = Mm(x);
    e.y = Mm(y);
    e.ancho = ancho > 0 ? Mm(ancho) : 0;
    e.alto = Mm(5);
    e.ajustaAlTexto = ancho <= 0;
    e.fuente = f;
    return b.Anade(std::move(e));
}

// Here e.texto carries a field name, not a text to print: it has to be one of the names that
// FuenteAlumnos::Valor answers to.
size_t Dato(inf::Banda& b, const char* campo, double x, double y, double ancho, double alto,
            const inf::FuenteInforme& f)
{
    inf::Elemento e;
    e.tipo = inf::TipoElemento::TextoDato;
    e.texto = campo;
    e.x = Mm(x);
    e.y = Mm(y);
    e.ancho = Mm(ancho);
    e.alto = Mm(alto);
    e.multilinea = true;
    e.fuente = f;
    return b.Anade(std::move(e));
}

// The report engine supplies this number, so no field of the data source stands behind it.
size_t Numero(inf::Banda& b, const inf::FuenteInforme& f)
{
    inf::Elemento e;
    e.tipo = inf::TipoElemento::Sistema;
    e.sistema = inf::DatoSistema::NumeroDetalle;
    e.x = 0;
    e.y = 0;
    e.ancho = Mm(11.6);
    e.alto = Mm(5);
    e.fuente = f;
    return b.Anade(std::move(e));
}

} // namespace

// ---- the options dialog --------------------------------------------------------

TSelecListadosForm::TSelecListadosForm(QWidget* duenio) : QDialog(duenio)
{
    setObjectName(QStringLiteral("SelecListadosForm"));
    setWindowTitle(QStringLiteral("Configurar listado"));
    setFixedSize(434, 166);
    move(50, 100); // below the wizard's bar, like the other dialogs
    auto* fondo = new PanelDegradado(this);
    fondo->setGeometry(0, 0, 434, 166);
    auto etiqueta = [&](const QString& t, int x, int y) {
        auto* l = new QLabel(t, fondo);
        l->move(x, y);
    };
    auto edicion = [&](QLineEdit*& e, const char* nombre, int x, int y, int ancho) {
        e = new QLineEdit(fondo);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setGeometry(x, y, ancho, 22);
    };
    etiqueta(QStringLiteral("Grupo:"), 16, 20);
    edicion(EditGrup, "EditGrup", 64, 16, 40);
    etiqueta(QStringLiteral("con asignatura:"), 120, 20);
    edicion(EditAsig, "EditAsig", 216, 16, 60);
    etiqueta(QStringLiteral("división:"), 290, 20);
    edicion(EditDiv, "EditDiv", 350, 16, 40);
    CBMostrarAsig = new QCheckBox(QStringLiteral("Mostrar asignaturas"), fondo);
    CBMostrarAsig->setObjectName(QStringLiteral("CBMostrarAsig"));
    CBMostrarAsig->setGeometry(16, 60, 200, 22);
    // Both boxes start ticked, so accepting the dialog untouched gives the report by groups with
    // the subjects shown.
    CBMostrarAsig->setChecked(true);
    CBSepararGrupos = new QCheckBox(QStringLiteral("Separar grupos"), fondo);
    CBSepararGrupos->setObjectName(QStringLiteral("CBSepararGrupos"));
    CBSepararGrupos->setGeometry(16, 88, 200, 22);
    CBSepararGrupos->setChecked(true);
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), fondo);
    BotonAceptar->setObjectName(QStringLiteral("BitBtn1"));
    BotonAceptar->setGeometry(330, 124, 88, 28);
    BotonAceptar->setDefault(true);
    // Accepting just closes the dialog; the listing starts when the caller then calls Listar.
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the widgets as they stand, with no trimming or checking of the three texts. The choice to
// separate groups is not among these options: Listar reads that box itself, to pick the report
// class.
OpcionesListado TSelecListadosForm::Opciones() const
{
    OpcionesListado o;
    o.MostrarAsignaturas = CBMostrarAsig->isChecked();
    o.GrupoListado = plat::DeQString(EditGrup->text());
    o.AsignaturaListado = plat::DeQString(EditAsig->text());
    o.DivisionListado = plat::DeQString(EditDiv->text());
    return o;
}

void TSelecListadosForm::Listar(const std::string& tnc, const std::string& baseDatos)
{
    // The previous report goes: one listing at a time.
    delete listado_.data();
    // The QPointer is null before the first listing and clears itself when its report is deleted.
    // If a constructor below throws, Listado() therefore returns null and not a dead report.
    TListado* l = nullptr;
    if (CBSepararGrupos->isChecked())
        l = new TListadosbForm(this, Opciones(), tnc, baseDatos);
    else
        l = new TListadosForm(this, Opciones(), tnc, baseDatos);
    listado_ = l;
    inf::MuestraInforme(l->QR);
}

// ---- the reports -----------------------------------------------------------------

TListado::TListado(QObject* duenio, const OpcionesListado& o, const std::string& tnc,
                   const std::string& baseDatos, bool porGrupos)
    : QObject(duenio), Opciones(o)
{
    // The title and the students are set here because the derived constructors, which run
    // afterwards, print Titulo in their first band.
    Titulo = organizador::TituloListado(tnc, o);
    alumnos_ = organizador::AlumnosListado(baseDatos, tnc, o, porGrupos);
    QR.titulo = Titulo;
    QR.pagina.papel = inf::Papel::A4;
    QR.pagina.orientacion = inf::Orientacion::Vertical;
    QR.pagina.margenMm = 10;
    QR.fuente = Arial(10);
    QR.imprimeSiVacio = false;
    // QR owns the source, while the source refers to alumnos_ and actual_ of this same object.
    QR.datos = QR.Posee(std::make_unique<FuenteAlumnos>(alumnos_, actual_, o.MostrarAsignaturas));
}

inf::Banda& TListado::Detalle()
{
    inf::Banda& detalle = QR.AnadeBanda(inf::TipoBanda::Detalle, Mm(5.0)); // QRBand2
    detalle.fuente = Arial(9);
    Numero(detalle, detalle.fuente);
    // The row filter: the running number counts only the rows printed.
    detalle.antesDeImprimir = [this](inf::Banda&) {
        // Index -1, before the first row, prints nothing. Opciones is the report's own copy, so
        // later changes in the dialog do not alter the filter.
        return actual_ >= 0 && organizador::FilaListada(alumnos_[static_cast<size_t>(actual_)], Opciones);
    };
    return detalle;
}

TListadosForm::TListadosForm(QObject* duenio, const OpcionesListado& o, const std::string& tnc,
                             const std::string& baseDatos)
    : TListado(duenio, o, tnc, baseDatos, false)
{
    inf::Banda& titulo = QR.AnadeBanda(inf::TipoBanda::Titulo, Mm(22.0));
    Texto(titulo, Titulo, 2.1, 4.2, 0, Arial(12)); // LabelTitulo
    const inf::FuenteInforme negrita = Arial(10, true);
    // Byte BA is the ordinal sign in the single-byte Windows code page; these literals are not
    // UTF-8.
    Texto(titulo, "N\xBA", 0, 16.9, 0, negrita);
    Texto(titulo, "Grupo", 10.8, 16.9, 0, negrita);
    Texto(titulo, "Nombre", 25.7, 16.9, 0, negrita);
    Texto(titulo, "Asignaturas", 93.1, 16.9, 0, negrita);

    inf::Banda& detalle = Detalle();
    Dato(detalle, "GRUPO", 10.6, 0, 13.0, 5.0, detalle.fuente);
    Dato(detalle, "NOMBRE", 25.4, 0, 68.0, 5.0, detalle.fuente);
    // A4 less two 10 mm margins leaves 190 mm; this column starts at 93.1 and ends at 188.6,
    // inside that width.
    Dato(detalle, "ASIGS", 93.1, 0, 95.5, 5.0, detalle.fuente);
}

TListadosbForm::TListadosbForm(QObject* duenio, const OpcionesListado& o, const std::string& tnc,
                               const std::string& baseDatos)
    : TListado(duenio, o, tnc, baseDatos, true)
{
    inf::Banda& titulo = QR.AnadeBanda(inf::TipoBanda::Titulo, Mm(17.7));
    Texto(titulo, Titulo, 0, 2.1, 0, Arial(12)); // LabelTitulo

    inf::Banda& grupo = QR.AnadeBanda(inf::TipoBanda::CabeceraGrupo, Mm(14.8)); // QRGroup1
    // A new group starts when GRUPO changes from one row to the next, so the students must come
    // sorted by group. That is what the true passed to TListado asks for; unsorted rows would
    // split a group under several headings.
    grupo.expresionGrupo = "GRUPO";
    grupo.nuevaPagina = true;
    // A group that runs over the page has its heading and column titles again on the next one.
    grupo.repiteEnPaginas = true;
    grupo.lineaAbajo = true;
    Texto(grupo, "Grupo:", 0, 2.1, 0, Arial(10));
    Dato(grupo, "GRUPO", 12.7, 2.1, 20, 5.0, Arial(10));
    const inf::FuenteInforme negrita = Arial(10, true);
    Texto(grupo, "N\xBA", 2.1, 8.5, 0, negrita);
    Texto(grupo, "Nombre", 17.2, 8.5, 0, negrita);
    Texto(grupo, "Asignaturas", 93.1, 8.5, 0, negrita);

    inf::Banda& detalle = Detalle();
    Dato(detalle, "NOMBRE", 16.9, 0, 74.3, 5.0, detalle.fuente);
    Dato(detalle, "ASIGS", 93.1, 0, 95.5, 5.0, detalle.fuente);
}
