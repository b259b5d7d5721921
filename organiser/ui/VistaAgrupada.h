#pragma once
// A report view of step 5: the rows of a table grouped by one field, each
// group under a header with the students' total, in one of several named
// views (which field groups, which columns show). The grouping field is the
// first column, under its own title, filled on the headers only. Either a row
// or a group header is selected; a header stands for the rows under it. Every
// group is expanded after each refresh. Column texts are laid out for a
// fixed-pitch font.
#include "organiser/Tipos.h"

#include <QTreeWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ColumnaVista
{
    std::string Campo;
    QString Titulo;
    bool Total = false; // summed on the group's header
};

struct DefVista
{
    QString Nombre; // the view's name ("simple", "A", ...)
    QString Titulo; // as the view chooser shows it
    std::string CampoGrupo;
    QString TituloGrupo; // the grouping field's title
    std::vector<ColumnaVista> Columnas;
};

// A row as the view reads it: field name to text (Windows-1252); "N" names it.
using FilaVista = std::map<std::string, std::string>;

class TVistaAgrupada : public QTreeWidget
{
    Q_OBJECT
  public:
    explicit TVistaAgrupada(QWidget* parent = nullptr);

    void FijaVistas(std::vector<DefVista> vistas, int activa);
    const std::vector<DefVista>& Vistas() const { return vistas_; }
    int VistaActiva() const { return activa_; }
    void ActivaVista(int i);

    // New rows: the view is rebuilt, every group expanded.
    void FijaFilas(std::vector<FilaVista> filas);
    const std::vector<FilaVista>& Filas() const { return filas_; }

    // What is selected: a row, or a header with the N of its first row.
    std::optional<organizador::SeleccionVista> Seleccion() const;
    // The grouping text of the selection (the header's or the row's group).
    std::string GrupoSeleccionado() const;
    // The N of every selected row, the rows of a selected header included.
    std::vector<int> NsSeleccionados() const;

    // The header of a group, or the row of an N (null when absent).
    QTreeWidgetItem* Cabecera(const std::string& grupo) const;
    QTreeWidgetItem* FilaDeN(int n) const;

  private:
    void Reconstruye();

    std::vector<DefVista> vistas_;
    int activa_ = 0;
    std::vector<FilaVista> filas_;
};
