#pragma once
// The wait box of step 5: a small box with a gradient and a line of text,
// shown while the step recomputes. It is painted once before the work starts;
// the work itself runs without processing events.
#include <QDialog>
#include <QPointer>

class QLabel;

class TEsperaForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TEsperaForm(QWidget* owner);

    // Shows it modeless with `texto` and paints it at once.
    void Muestra(const QString& texto);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QLabel* Texto = nullptr;
};

// The box for the length of a scope: created with `owner`, shown with
// `texto`, closed and freed at the end, however the scope is left.
class EsperaEnCurso
{
  public:
    EsperaEnCurso(QWidget* owner, const QString& texto);
    ~EsperaEnCurso();
    EsperaEnCurso(const EsperaEnCurso&) = delete;
    EsperaEnCurso& operator=(const EsperaEnCurso&) = delete;

    // The box, while it is up (guarded: its owner may free it first).
    TEsperaForm* Caja() const { return caja_.data(); }

  private:
    QPointer<TEsperaForm> caja_;
};
