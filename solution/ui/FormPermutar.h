#pragma once
// The permute command's choice: list the session of the cell ("&Marcar"),
// rotate the listed sessions ("&Permutar"), empty the list ("&Limpiar") or
// nothing ("&Cerrar"). Its modal result says which.
#include <QDialog>

class TFormPermutar : public QDialog
{
    Q_OBJECT

  public:
    explicit TFormPermutar(QWidget* owner = nullptr);
};
