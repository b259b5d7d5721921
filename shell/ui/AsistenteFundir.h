#pragma once
// The merge wizard: combines two data files into one new, unnamed data set.
// Page 1 chooses the two files, page 2 shows their hours per day and the
// start hour of each in the combined day (editable), page 3 merges and the
// window closes. Its result is 1 after a completed merge, 0 otherwise
// (cancelled or refused: the data set that was open stays as it was).
#include "shell/ui/FormRespaldo.h" // EjecutaDialogo

#include <QDialog>

#include <functional>
#include <string>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormAsistenteFundirHorarios : public QDialog
{
    Q_OBJECT
  public:
    explicit TFormAsistenteFundirHorarios(QWidget* owner);

    void MostrarPagina();
    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();
    void BHorario1Click(QPushButton* emisor);
    void EdComChange();
    // 1 when the file opens and its header is acceptable (its hours per day
    // kept for the page of hours); 0 after a message.
    int CompruebaCabecera(const std::string& ruta);

    // The page shown (1..3).
    int Pagina() const { return pagina_; }
    // 1 after a completed merge, 0 otherwise.
    int Resultado() const { return Tag; }
    // The open dialog: the chosen path, empty when cancelled. Tests put their own.
    void AlElegirArchivo(std::function<std::string(const std::string& carpeta)> elige)
    {
        EligeArchivo = std::move(elige);
    }
    // The folder the open dialog starts in (the last data folder).
    void FijaCarpeta(const std::string& carpeta) { Carpeta = carpeta; }

  private:
    void MuestraDiaCombinado();
    void Cierra(int tag);
    void ActualizaBotones();

    int pagina_ = 1;
    int HorasLeidas = 0;
    int Horas1 = 0, Horas2 = 0;
    int Comienzo1 = 0, Comienzo2 = 0;
    int ComienzoCombinado = 0, FinCombinado = 0;
    int Tag = 0;
    std::function<std::string(const std::string& carpeta)> EligeArchivo;
    std::string Carpeta;
    // The chosen files (file-system bytes), as the labels show them.
    std::string Ruta1, Ruta2;

    QWidget* Draw3D1;
    QPushButton* BHorario1;
    QPushButton* BHorario2;
    QLabel* LHorario11;
    QLabel* LHorario12;
    QWidget* Draw3D2;
    QLabel* LHorario21;
    QLabel* LHorario22;
    QLabel* LnHoras1;
    QLabel* LnHoras2;
    QLineEdit* EdCom1;
    QLineEdit* EdCom2;
    QLabel* LComHor;
    QLabel* LFinHor;
    QWidget* Draw3D3;
    QWidget* Draw3Dbajo;
    QLabel* LTitulo;
    QPushButton* BAnterior;
    QPushButton* BSiguiente;
    QPushButton* BAyuda;
    QPushButton* BCerrar;
};

// The merge wizard, modal over `owner`, translated, its files chosen from
// `carpeta`; its Tag when it closes (1 after a completed merge). `ejecuta`
// runs it (empty: its own exec()).
int EjecutaAsistenteFundir(QWidget* owner, const std::string& carpeta, const EjecutaDialogo& ejecuta);
