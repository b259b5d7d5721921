#pragma once
// The "Resumen de pref." page: for every day and hour, how many of the chosen
// subject lines, groups, teachers or rooms allow and forbid that cell.
#include <QWidget>

class QComboBox;
class QTableWidget;
namespace plat {
class Tabla;
}

class PaginaResumenPref : public QWidget
{
    Q_OBJECT

  public:
    explicit PaginaResumenPref(QWidget* padre);
    // The page is shown: the patterns back to "*", their lists from the
    // subject-name, teacher, group and room list tables.
    void TabResPrefShow(plat::Tabla& nomAsg, plat::Tabla& prof, plat::Tabla& grup, plat::Tabla& aula);
    // tag 1 subject lines, 2 groups, 3 teachers, 4 rooms.
    void BResPrefClick(int tag);
    QTableWidget* Rejilla() const { return rejilla_; }

  private:
    QComboBox *asig_ = nullptr, *prof_ = nullptr, *grup_ = nullptr, *aula_ = nullptr;
    QTableWidget* rejilla_ = nullptr;
};
