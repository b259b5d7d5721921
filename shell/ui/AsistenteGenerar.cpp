/*
 * Drives a two-page dialog from one counter, paso_: the buttons and IrAPaso change it, and
 * MostrarPaso turns it into a page or, from 3 on, into a run. The radio buttons themselves hold
 * the user's choice, so Elegido and Opciones read them back instead of keeping a copy. Showing
 * step 1 recounts the sessions and disables what cannot run, and Ejecuta tests the choice again
 * before it calls genera_. Translation has to come before the first show, because FormActivate
 * then saves the captions as the base for the counted texts.
 */
#include "shell/ui/AsistenteGenerar.h"

#include "model/Escuela.h"
#include "model/Modelo.h"
#include "model/ServiciosSolucion.h"
#include "model/SesionesBusqueda.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/Asistentes.h"
#include "shell/ui/Traduccion.h"
#include "solution/Seleccion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace modelo;
using solucion::SeleccionEdicion;

namespace {

// The page must already have its layout, as PaginaAsistente gives it. Radio buttons with the same
// parent exclude each other in Qt, so each page is one group without a QButtonGroup.
QRadioButton* Opcion(QWidget* padre, const char* nombre, const char* titulo)
{
    auto* r = new QRadioButton(plat::AQString(titulo), padre);
    r->setObjectName(QString::fromLatin1(nombre));
    padre->layout()->addWidget(r);
    return r;
}

// A session of the current timetable, or null.
const TSesion* SesionUsada(int s)
{
    // The range is tested before the entry is read: UltimaSesion is the last valid index, while
    // MaxSesiones is one past the end.
    if (!Escuela().Sesiones || s < 0 || s > Escuela().UltimaSesion || s >= MaxSesiones ||
        !LineaReal(Escuela().Sesiones[s]))
        return nullptr;
    return &Escuela().Sesiones[s];
}

QString ConDescripcion(const QString& titulo, const TSesion& s)
{
    char buffer[64] = {};
    DescribeSesion(&s, buffer);
    return titulo + QStringLiteral(" (") + plat::AQString(buffer) + QStringLiteral(")");
}

} // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAsistenteGenerar"));
    setWindowTitle(QStringLiteral("Asistente para generar horarios"));
    setProperty("HelpContext", 10046);
    setFixedSize(507, 270);

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    Draw3D1 = PaginaAsistente(this, "Draw3D1", 3);
    RBPonerTodas = Opcion(Draw3D1, "RBPonerTodas", "Poner todas las sesiones.");
    RBPonerNoColocadas = Opcion(Draw3D1, "RBPonerNoColocadas", "Poner las sesiones no colocadas.");
    RBPonerEditada = Opcion(Draw3D1, "RBPonerEditada", "Poner sesi\xF3n editada.");
    RBPonerActual = Opcion(Draw3D1, "RBPonerActual", "Poner sesi\xF3n actual (de lista de no colocadas)");
    RBMoverNoCondic =
        Opcion(Draw3D1, "RBMoverNoCondic", "Mover las sesiones que no cumplen las condiciones.");
    RBMoverMarcadas = Opcion(Draw3D1, "RBMoverMarcadas", "Mover las sesiones marcadas.");
    RBMoverEditada = Opcion(Draw3D1, "RBMoverEditada", "Mover sesi\xF3n editada.");
    RBMoverActual = Opcion(Draw3D1, "RBMoverActual", "Mover sesi\xF3n actual.");
    // The cast holds because PaginaAsistente gives the page a QVBoxLayout; the stretch keeps the
    // options together at the top.
    static_cast<QVBoxLayout*>(Draw3D1->layout())->addStretch(1);
    RBPonerNoColocadas->setChecked(true);

    Draw3D2 = PaginaAsistente(this, "Draw3D2", 6);
    RBPrueba =
        Opcion(Draw3D2, "RBPrueba", "Hacer un generaci\xF3n r\xE1pida para comprobar incompatibilidades.");
    RBMedia1 = Opcion(Draw3D2, "RBMedia1", "Generar a potencia media y condiciones normales.");
    RBMedia2 = Opcion(Draw3D2, "RBMedia2", "Generar a potencia media y condiciones fuertes.");
    RBAlta = Opcion(Draw3D2, "RBAlta", "Generar a potencia alta y condiciones fuertes.");
    CBMostrarCambios = new QCheckBox(plat::AQString("Mostrar cambios."), Draw3D2);
    CBMostrarCambios->setObjectName(QStringLiteral("CBMostrarCambios"));
    auto* l2 = static_cast<QVBoxLayout*>(Draw3D2->layout());
    l2->addSpacing(6);
    l2->addWidget(CBMostrarCambios);
    l2->addStretch(1);
    RBMedia1->setChecked(true);

    BotonesAsistente b;
    Draw3Dbajo = BarraAsistente(this, "Asistente para generar horarios", b);
    LTitulo = b.LTitulo;
    BAnterior = b.BAnterior;
    BSiguiente = b.BSiguiente;
    BAyuda = b.BAyuda;
    BCerrar = b.BCerrar;

    caja->addWidget(Draw3D1, 1);
    caja->addWidget(Draw3D2, 1);
    caja->addWidget(Draw3Dbajo);
    Draw3D2->hide();

    // BAyuda is not connected here because PonBotonesAsistente has already done it.
    ConectaPaso(BAnterior, this, [this] { BAnteriorClick(); });
    ConectaPaso(BSiguiente, this, [this] { BSiguienteClick(); });
    ConectaPaso(BCerrar, this, [this] { BCerrarClick(); });
}

// The option returned may be disabled, since disabling a radio button leaves it checked; whoever
// acts on it must test isEnabled as well.
QRadioButton* TFormAsistenteGenerar::Elegido() const
{
    for (QRadioButton* r : {RBPonerTodas, RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
                            RBMoverMarcadas, RBMoverEditada, RBMoverActual})
        if (r->isChecked()) return r;
    return nullptr;
}

void TFormAsistenteGenerar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Runs at each show event, so a dialog shown again starts at step 1 with fresh counts.
void TFormAsistenteGenerar::FormActivate()
{
    // Saved once only: MostrarPaso adds counts to these same buttons, and saving them again would
    // take a caption ending in "(3)" as the base and add a second count to it.
    if (!titulosGuardados_) {
        QRadioButton* r[7] = {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
                              RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
        for (int i = 0; i < 7; ++i)
            titulos_[i] = r[i]->text();
        titulosGuardados_ = true;
    }
    // Preselected before MostrarPaso, which replaces the choice if it turns out that it cannot
    // run.
    if (etiqueta_ == 2) RBPonerActual->setChecked(true);
    if (etiqueta_ == 3) RBMoverActual->setChecked(true);
    paso_ = 1;
    MostrarPaso();
}

void TFormAsistenteGenerar::MostrarPaso()
{
    Draw3D1->hide();
    Draw3D2->hide();
    if (paso_ == 1) {
        int colocadas = 0, sinColocar = 0, marcadas = 0;
        for (int s = 0; Escuela().Sesiones && s <= Escuela().UltimaSesion && s < MaxSesiones; ++s) {
            const TSesion& x = Escuela().Sesiones[s];
            if ((x.Marcas & MarcaMarcada) != 0) ++marcadas;
            if (!LineaReal(x)) continue;
            // A Posicion of 0 or more is a placed session; a negative one is still to be placed.
            if (x.Posicion >= 0)
                ++colocadas;
            else
                ++sinColocar;
        }
        if (colocadas == 0) {
            // Nothing placed: the timetable can only be built from the start.
            RBPonerTodas->setChecked(true);
            // The nested call takes the step 2 branch, so it goes one level deep. This also
            // overrides the option preselected by FormActivate, and "Anterior" on page 2 leads
            // straight back to page 2 while nothing is placed.
            paso_ = 2;
            MostrarPaso();
            return;
        }
        RBPonerNoColocadas->setText(titulos_[0]);
        for (QRadioButton* r : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual})
            r->setEnabled(sinColocar > 0);
        if (sinColocar > 0)
            RBPonerNoColocadas->setText(titulos_[0] + QStringLiteral(" (%1)").arg(sinColocar));
        // One session: enabled only with a session of the right kind.
        struct
        {
            QRadioButton* rb;
            // Index into titulos_, which follows the order of the array in FormActivate; change
            // both together.
            int titulo;
            int sesion;
            // The state the session must be in: unplaced to be placed, placed to be moved.
            bool colocada;
        } unas[] = {
            {RBPonerActual, 2, SeleccionEdicion().SesionSeleccionada, false},
            {RBPonerEditada, 1, SeleccionEdicion().SesionEditada, false},
            {RBMoverEditada, 5, SeleccionEdicion().SesionEditada, true},
            {RBMoverActual, 6, SeleccionEdicion().SesionSeleccionada, true},
        };
        for (const auto& u : unas) {
            u.rb->setText(titulos_[u.titulo]);
            u.rb->setEnabled(false);
            const TSesion* s = SesionUsada(u.sesion);
            // With an edited session whose Posicion is 12, the test is true for RBMoverEditada and
            // false for RBPonerEditada, so the same session never enables both.
            if (s && (s->Posicion >= 0) == u.colocada) {
                u.rb->setText(ConDescripcion(titulos_[u.titulo], *s));
                u.rb->setEnabled(true);
            }
        }
        RBMoverMarcadas->setText(titulos_[4]);
        RBMoverMarcadas->setEnabled(marcadas > 0);
        if (marcadas > 0) RBMoverMarcadas->setText(titulos_[4] + QStringLiteral(" (%1)").arg(marcadas));
        // The choice made must be one that can run.
        if (!Elegido() || !Elegido()->isEnabled())
            for (QRadioButton* r : {RBPonerTodas, RBPonerNoColocadas, RBPonerEditada, RBPonerActual,
                                    RBMoverNoCondic, RBMoverMarcadas, RBMoverEditada, RBMoverActual})
                if (r->isEnabled()) {
                    // RBPonerTodas heads the list and is not disabled by this class, so it is the
                    // choice fallen back on.
                    r->setChecked(true);
                    break;
                }
        Draw3D1->show();
    } else if (paso_ == 2) {
        // The quick trial is offered only when all sessions are to be placed. If it was checked
        // and the user went back to pick something else, the level returns to RBMedia1.
        RBPrueba->setEnabled(RBPonerTodas->isChecked());
        if (!RBPrueba->isEnabled() && RBPrueba->isChecked()) RBMedia1->setChecked(true);
        Draw3D2->show();
    } else if (paso_ >= 3) {
        // Both pages are already hidden at this point; Ejecuta shows page 2 again if the choice
        // cannot run.
        Ejecuta();
    }
}

void TFormAsistenteGenerar::Ejecuta()
{
    QRadioButton* r = Elegido();
    // BSiguienteClick stops such a choice at step 1, but IrAPaso(3) comes here without that test.
    if (!r || !r->isEnabled()) {
        paso_ = 2;
        Draw3D2->show();
        return;
    }
    TModoGeneracion modo = TModoGeneracion::Ninguno;
    if (r == RBPonerTodas) modo = TModoGeneracion::PonerTodas;
    if (r == RBPonerNoColocadas) modo = TModoGeneracion::PonerNoColocadas;
    if (r == RBPonerEditada) modo = TModoGeneracion::PonerEditada;
    if (r == RBPonerActual) {
        // The modes for one session work on the edited one, so the selected session is made the
        // edited one first. It stays so after the run.
        SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada;
        modo = TModoGeneracion::PonerEditada;
    }
    if (r == RBMoverNoCondic) modo = TModoGeneracion::MoverNoCondic;
    if (r == RBMoverMarcadas) modo = TModoGeneracion::MoverMarcadas;
    if (r == RBMoverEditada) modo = TModoGeneracion::MoverEditada;
    if (r == RBMoverActual) {
        SeleccionEdicion().SesionEditada = SeleccionEdicion().SesionSeleccionada;
        modo = TModoGeneracion::MoverEditada;
    }
    // Called before accept, while the dialog is still open and the caller's pointer to it is set,
    // so that Opciones can be read during the run.
    if (genera_) genera_(modo);
    accept();
}

// Skips the test that BSiguienteClick makes. After IrAPaso(1), Paso() may give 2, because
// MostrarPaso moves on when nothing is placed.
void TFormAsistenteGenerar::IrAPaso(int paso)
{
    paso_ = paso;
    MostrarPaso();
}

void TFormAsistenteGenerar::BSiguienteClick()
{
    if (paso_ >= 9) return;
    // A choice that cannot run goes no further.
    if (paso_ == 1 && (!Elegido() || !Elegido()->isEnabled())) return;
    ++paso_;
    MostrarPaso();
}

void TFormAsistenteGenerar::BAnteriorClick()
{
    if (paso_ <= 1) return;
    --paso_;
    MostrarPaso();
}

void TFormAsistenteGenerar::BCerrarClick()
{
    reject();
}

OpcionesAsistente TFormAsistenteGenerar::Opciones() const
{
    OpcionesAsistente o;
    // RBPrueba counts only while enabled, the same rule that MostrarPaso applies to page 2.
    // RBMedia1 is what remains when no other level is checked.
    o.Nivel = RBPrueba->isChecked() && RBPrueba->isEnabled() ? NivelAsistente::Prueba
              : RBMedia2->isChecked()                        ? NivelAsistente::Media2
              : RBAlta->isChecked()                          ? NivelAsistente::Alta
                                                             : NivelAsistente::Media1;
    o.MostrarCambios = CBMostrarCambios->isChecked();
    return o;
}

void EjecutaAsistenteGenerar(QWidget* owner, int etiqueta,
                             const std::function<void(TModoGeneracion modo)>& genera,
                             TFormAsistenteGenerar*& activo, const EjecutaDialogo& ejecuta)
{
    TFormAsistenteGenerar f(owner);
    // The mode runner, the label and the translation all go in before the dialog is shown, since
    // its first show reads the label and saves the captions.
    f.AlGenerar(genera);
    f.FijaEtiqueta(etiqueta);
    TraduceFormulario(&f);
    // The dialog lives on this stack frame, so the pointer serves only until the call below
    // returns.
    activo = &f;
    if (ejecuta)
        ejecuta(f);
    else
        f.exec();
    activo = nullptr;
}
