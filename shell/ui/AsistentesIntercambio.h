#pragma once
// The import and export wizards: two pages, the school-management system on
// the first; on the second the chosen system's converter program is started
// and the wizard waits until it reports through the key `Transformado` of
// section "Transformadores" of Velmora.ini in the program folder.
//
// Converters are outside programs: the one a system uses is named by the
// installation's Velmora.ini (BuscaConvertidor), started with an argument
// list and never through a shell; nothing read from the exchange tables
// takes part in what is run. The wait is a timer, not a nested loop.
#include "platform/Procesos.h"

#include <QDialog>

#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class LadoPrincipal;

class TAsistenteIntercambio : public QDialog
{
    Q_OBJECT
  public:
    // The chosen item (-1 when none), after the wizard closed.
    int Eleccion() const;
    // The page shown (1: the choice; 2: the wait for the converter).
    int Pagina() const { return pagina_; }
    // The converter started last; no longer valid once it was ended.
    const plat::Proceso& ProcesoDelConvertidor() const { return ProcesoConvertidor; }

    void MostrarPagina();
    // Starts `programa` (file name of the system's converter); 1 when a process runs.
    int ArrancarConvertidor(const std::string& programa);
    void BSiguienteClick();
    void BAnteriorClick();
    virtual void BCerrarClick();
    // The help's contents, as every other "Ayuda" of the program opens them.
    void BAyudaClick();

  protected:
    TAsistenteIntercambio(QWidget* owner, const char* nombre, const QString& titulo, const QString& texto,
                          const QStringList& items, int inicial, const char* verbo, const QString& cerrar);
    ~TAsistenteIntercambio() override;
    void reject() override;
    // Items that start nothing and close the wizard at once.
    virtual bool SinConvertidor(int item) const = 0;
    virtual std::string Convertidor(int item) const = 0;
    virtual void AlElegir(int /*item*/) {}

    QGroupBox* GrupoProgramas = nullptr;
    QButtonGroup* botones_ = nullptr;
    QLabel* LTitulo = nullptr;
    QLabel* LTexto11 = nullptr;
    QPushButton* BAnterior = nullptr;
    QPushButton* BSiguiente = nullptr;
    QPushButton* BAyuda = nullptr;
    QPushButton* BCerrar = nullptr;

  private:
    // One tick of the wait: false once it has ended.
    bool Espera();
    void TerminaConvertidor();
    int pagina_ = 1;
    bool EsperaCancelada = false;
    plat::Proceso ProcesoConvertidor;
    const char* verbo_;
    QTimer* reloj_ = nullptr;
    int ticksSalida_ = -1; // counting the converter's way out after it reported
};

class TFormAsistenteImportarDatos : public TAsistenteIntercambio
{
    Q_OBJECT
  public:
    explicit TFormAsistenteImportarDatos(QWidget* owner = nullptr);
    // The chosen item, -1 for cancelled ("IES 2000" keeps its choice).
    int Resultado() const { return Tag; }
    void BCerrarClick() override;

  protected:
    bool SinConvertidor(int item) const override { return item >= 0 && item <= 3; }
    std::string Convertidor(int item) const override;
    void AlElegir(int item) override { Tag = item; }

  private:
    int Tag = -1;
};

class TFormAsistenteExportar : public TAsistenteIntercambio
{
    Q_OBJECT
  public:
    explicit TFormAsistenteExportar(QWidget* owner = nullptr);

  protected:
    bool SinConvertidor(int item) const override { return item >= 0 && item <= 2; }
    std::string Convertidor(int item) const override;
};

// The commands of the main window, over the door it opens to its pieces.
namespace comandos {
void MImportardatosClick(LadoPrincipal& w);
void MExportarClick(LadoPrincipal& w);
} // namespace comandos
