#pragma once
// The about box: program, edition, version and the school's name.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TFormAcercade : public QDialog
{
    Q_OBJECT
  public:
    // `centro`: the school's name (Windows-1252).
    TFormAcercade(QWidget* owner, const std::string& centro);

  protected:
    void changeEvent(QEvent* e) override;

  private:
    // Wide enough for its title (also a translated one) and its texts.
    void AjustaAncho();

    QLabel* OvcLabelNombre = nullptr;
    QPushButton* BOK = nullptr;
};

// The about box of the school `centro`, translated, modal over `owner`.
void MuestraAcercaDe(QWidget* owner, const std::string& centro);
