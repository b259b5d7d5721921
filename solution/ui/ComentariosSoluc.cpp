/*
 * Builds the comments page and moves its texts between the controls and the model. TabComentShow
 * loads them when the page becomes current; typing then sets a pending flag, and TabComentExit
 * stores the texts once the page or the focus is left. A second flag marks loading, so that
 * filling the controls does not count as typing. Both flags must be kept in step with any new
 * control whose content is stored.
 */
#include "solution/ui/ComentariosSoluc.h"

#include "model/Escuela.h"
#include "model/Estado.h"
#include "platform/qt/TextoQt.h"
#include "solution/ComentariosSoluc.h"
#include "solution/ui/LadoMarcoSoluc.h"
#include "solution/ui/ListasSoluc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

using namespace solucion;
using namespace modelo;

namespace {

std::string ParaModelo(const QString& texto)
{
    return plat::DeQString(texto);
}

QString ParaMemo(const std::string& texto)
{
    // The memo works with bare "\n", so each "\r\n" pair becomes a single character.
    QString t = plat::AQString(SinLineaFinalVacia(texto));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// A memo that keeps at most `maximo` characters, as the model stores them.
void LimitaMemo(QPlainTextEdit* memo, int maximo)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
        const QString t = memo->toPlainText();
        if (t.size() <= maximo) return;
        // Setting the text would emit textChanged again and re-enter this handler. It also moves
        // the cursor to the start, hence the saved position, held within the shortened text.
        const QSignalBlocker bloqueo(memo);
        QTextCursor c = memo->textCursor();
        const int pos = std::min(c.position(), static_cast<int>(maximo));
        memo->setPlainText(t.left(maximo));
        c = memo->textCursor();
        c.setPosition(pos);
        memo->setTextCursor(c);
    });
}

} // namespace

ComentariosMarcoSoluc::ComentariosMarcoSoluc(LadoMarcoSoluc& marco) : marco_(marco) {}

void ComentariosMarcoSoluc::Crea(QTabWidget* paginas, QWidget* pagina)
{
    tabComent_ = pagina;
    auto* l = new QVBoxLayout(tabComent_);
    auto etiqueta = [&](const char* nombre, const char* texto) {
        auto* e = new QLabel(plat::AQString(texto));
        e->setObjectName(QString::fromLatin1(nombre));
        l->addWidget(e);
        return e;
    };
    // Captions are Windows-1252 bytes, here \xF3 for an accented o, and AQString converts them for
    // Qt.
    etiqueta("Label1", "Comentarios privados a toda la soluci\xF3n");
    MemoComent = new QPlainTextEdit;
    MemoComent->setObjectName(QStringLiteral("MemoComent"));
    MemoComent->setTabChangesFocus(false);
    MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(MemoComent, 2);
    etiqueta("Label2", "Comentarios individuales a un horario (pueden aparecer al imprimir)");
    MemoComentIndiv = new QPlainTextEdit;
    MemoComentIndiv->setObjectName(QStringLiteral("MemoComentIndiv"));
    MemoComentIndiv->setTabChangesFocus(false);
    l->addWidget(MemoComentIndiv, 1);
    auto* fila = new QHBoxLayout;
    auto* aplicar = new QLabel(plat::AQString("Aplicar a:"));
    aplicar->setObjectName(QStringLiteral("Label3"));
    fila->addWidget(aplicar);
    EdAplicar = new QLineEdit;
    EdAplicar->setObjectName(QStringLiteral("EdAplicar"));
    EdAplicar->setMaxLength(4);
    EdAplicar->setProperty(plat::PropiedadDato, true);
    fila->addWidget(EdAplicar);
    fila->addStretch(1);
    l->addLayout(fila);
    LimitaMemo(MemoComent, MaxComentarioSolucion);
    LimitaMemo(MemoComentIndiv, MaxComentarioIndividual);

    // What the user types is pending until stored; the page's own loading is not.
    auto edicion = [this] {
        if (!cargandoComentario_) comentarioPendiente_ = true;
    };
    connect(MemoComent, &QPlainTextEdit::textChanged, this, edicion);
    connect(MemoComentIndiv, &QPlainTextEdit::textChanged, this, edicion);
    connect(EdAplicar, &QLineEdit::textChanged, this, edicion);
    // A change between two other pages also ends in TabComentExit, which does nothing unless an
    // edit is pending.
    connect(paginas, &QTabWidget::currentChanged, this, [this, paginas] {
        if (paginas->currentWidget() == tabComent_)
            TabComentShow();
        else
            TabComentExit();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // Moving between controls of the page is not leaving it. Focus going to no widget at all,
        // as when another application is activated, does count.
        if (antes && tabComent_->isAncestorOf(antes) && !(ahora && tabComent_->isAncestorOf(ahora)))
            TabComentExit();
    });
}

void ComentariosMarcoSoluc::TabComentShow()
{
    const TTipoEntidades entidades = marco_.TipoEntidades();
    const int entidad = marco_.Entidad();
    // The setters below emit textChanged at once, so the flag has to span all of them.
    cargandoComentario_ = true;
    MemoComent->setPlainText(ParaMemo(ComentarioDeSolucion()));
    MemoComentIndiv->setPlainText(ParaMemo(ComentarioDeEntidad(entidades, entidad)));
    const TEntidad* arr = ArrayEntidades(entidades);
    // An index outside the table leaves the key empty. The length bound covers an ABREV without a
    // terminator.
    EdAplicar->setText(arr && IndiceValido(entidad, NumEntidades(entidades))
                           ? plat::AQString(std::string(arr[entidad].ABREV, strnlen(arr[entidad].ABREV, 5)))
                           : QString());
    cargandoComentario_ = false;
    comentarioPendiente_ = false;
    OcultaPanelesLaterales(marco_.Servicios());
}

void ComentariosMarcoSoluc::TabComentExit()
{
    // Crea may not have run yet, in which case there are no controls to read.
    if (!comentarioPendiente_ || !MemoComent) return;
    // One departure can arrive as both a page change and a focus change; with the flag cleared,
    // the second call returns at once.
    comentarioPendiente_ = false;
    bool cambio = GuardaComentarioSolucion(ParaModelo(MemoComent->toPlainText()));
    // The call stands before `|| cambio` on purpose: the other way round, a changed solution
    // comment would skip storing the individual one. The target is the key typed in EdAplicar,
    // which may differ from the window's own entity.
    cambio = GuardaComentarioIndividual(marco_.TipoEntidades(), ParaModelo(EdAplicar->text()),
                                        ParaModelo(MemoComentIndiv->toPlainText())) > 0 ||
             cambio;
    if (cambio) Escuela().SolucionModificada = 1;
}
