#pragma once
// The side panels the data frame docks in the main window's information
// panel, owned by the frame: which panel each page shows, the record the
// preference panel shows, and what the colour and connection panels do
// after a change. The main window owns the panels themselves.
#include "dataentry/ComandosDatos.h"
#include "dataentry/InterfazMarco.h"

#include <functional>
#include <initializer_list>

class LadoPanelesMarco;
class QWidget;
class TFormColorNomAsg;
class TFormDistriConex;
namespace entrada {
class TDataMod;
}

class PanelesMarco
{
  public:
    PanelesMarco(entrada::TDataMod& modulo, LadoPanelesMarco& marco);

    // The side panel of that name docked in the main window's information
    // panel and shown, the others hidden; created by `crea` (given the
    // information panel) the first time. Null without an information panel.
    QWidget* AcoplaPanel(entrada::PanelAcoplado panel,
                         const std::function<QWidget*(QWidget* panelInfo)>& crea);
    // Hides the side panel of that name when it exists / every one.
    void OcultaPanel(entrada::PanelAcoplado panel);
    void OcultaPaneles();
    // The preference panel on the entity, subject-line and cross-table
    // pages; every panel hidden on the others.
    void MuestraPanelPref();
    // The subject-name colour panel on the subject-name page, the
    // connection panel on the connection page; hidden on the other pages.
    void MuestraPanelColor();
    void MuestraPanelConex();
    // The visible preference panel shows the current record (after every
    // change of the current row or cell).
    void ActualizaPanelPref();
    // The record the preference panel shows, from the active page.
    void CargaPanelPref();
    // What is typed in a side panel's box and not yet left goes to its record.
    void TerminaEdicionPaneles();
    // The panels (null until first shown, or without an information panel).
    TFormColorNomAsg* PanelColor() const;
    TFormDistriConex* PanelConex() const;
    // The panels' calls into the frame cut before it goes.
    void SueltaPaneles();
    entrada::PaginaMarco PaginaActiva() const;

  private:
    void ActivaComandos(std::initializer_list<entrada::ComandoDatos> comandos, bool activos);

    entrada::TDataMod& m_;
    LadoPanelesMarco& marco_;
};
