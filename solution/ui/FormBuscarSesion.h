#pragma once
// The dialog in which a session is described by subject, teacher, group,
// room, length and type. The callers show it modally and, on OK, copy the
// description into TextosEditados (CopiaDescripcion) and search it.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TComboBusqueda;

class TFormBuscarSesion : public QDialog
{
    Q_OBJECT

  public:
    // The lookups read the data module's list tables (empty without a module).
    explicit TFormBuscarSesion(QWidget* owner = nullptr);
    ~TFormBuscarSesion() override;

    // The first four characters of each text, trimmed at both ends, into
    // TextosEditados (subject, teacher, group, room, length; and the type).
    void CopiaDescripcion() const;

    TComboBusqueda* ComboAsig() const { return asig_; }
    TComboBusqueda* ComboProf() const { return prof_; }
    TComboBusqueda* ComboGrupo() const { return grupo_; }
    TComboBusqueda* ComboAula() const { return aula_; }
    QLineEdit* EdSesion() const { return sesion_; }
    QComboBox* ComboTipo() const { return tipo_; }
    QPushButton* BotonOK() const { return ok_; }
    QPushButton* BotonCancelar() const { return cancelar_; }

  private:
    TComboBusqueda *asig_, *prof_, *grupo_, *aula_;
    QLineEdit* sesion_;
    QComboBox* tipo_;
    QPushButton *ok_, *cancelar_;
};
