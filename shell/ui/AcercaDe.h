#pragma once
// The about box: program, edition, version and the school's name.
#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercade : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormAcercade(QWidget* owner = nullptr);

    QLabel* OvcLabelNombre = nullptr;
    QPushButton* BOK = nullptr;

  protected:
    void changeEvent(QEvent* e) override;

  private:
    // Wide enough for its title (also a translated one) and its texts.
    void AjustaAncho();
};
