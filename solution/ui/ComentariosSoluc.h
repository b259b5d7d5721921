#pragma once
// The comments page of a solution window (ComentariosMarcoSoluc, owned by the
// window): the solution's comment and the individual comment of the
// window's teacher, group or room, read when the page shows and stored when
// the focus leaves it, before a save and when the window closes. What is
// stored is plain code (solution/ComentariosSoluc.h).
#include <QObject>

class LadoMarcoSoluc;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

class ComentariosMarcoSoluc : public QObject
{
  public:
    // The page reaches its window only as `marco`.
    explicit ComentariosMarcoSoluc(LadoMarcoSoluc& marco);

    // The page's controls in `pagina`, one of the pages of `paginas`.
    void Crea(QTabWidget* paginas, QWidget* pagina);
    void TabComentShow();
    // Stores what the page holds when it was edited.
    void TabComentExit();

    QPlainTextEdit* MemoComent = nullptr;
    QPlainTextEdit* MemoComentIndiv = nullptr;
    QLineEdit* EdAplicar = nullptr;

  private:
    LadoMarcoSoluc& marco_;
    QWidget* tabComent_ = nullptr;
    bool comentarioPendiente_ = false;
    bool cargandoComentario_ = false;
};
