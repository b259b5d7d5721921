// The data frame's side panels of subject-name colours and of connections:
// created on first need, kept for the frame's life and only hidden after.
#include "dataentry/DistriConex.h"
#include "dataentry/Modulo.h"
#include "dataentry/Transferencia.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/PanelColor.h"
#include "dataentry/ui/PanelConex.h"
#include "model/Idioma.h"
#include "platform/Tabla.h"
#include "platform/qt/RejillaTabla.h"
#include "platform/qt/TextoQt.h"

#include <QLabel>
#include <QLayout>

#include <cstdlib>

namespace {

// Puts `panel` in the side column as its only visible panel.
void MuestraSolo(QWidget* lateral, QWidget* panel)
{
    for (QWidget* w : lateral->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != panel) w->hide();
    if (panel) {
        if (lateral->layout()->indexOf(panel) < 0) lateral->layout()->addWidget(panel);
        panel->show();
    }
    lateral->setVisible(panel != nullptr);
}

} // namespace

void TMarcoDatos::MuestraPanelColor()
{
    if (!lateral_) return;
    if (PaginaActiva() != PaginaMarco::NomAsg) {
        if (panelColor_) {
            panelColor_->hide();
            if (!panelConex_ || panelConex_->isHidden()) lateral_->hide();
        }
        return;
    }
    if (!panelColor_) {
        panelColor_ = new TFormColorNomAsg(m_.TablaNomAsg, lateral_);
        panelColor_->setMinimumWidth(180);
        // The subject name's record follows its row, and the grids that
        // paint subjects in their colours show the new ones.
        panelColor_->TrasColor = [this] {
            plat::Tabla& t = m_.TablaNomAsg;
            LeeRegistroNomAsig(m_, t("ID").ComoEntero());
            for (auto& [nombre, r] : rejillas_)
                if (r) r->viewport()->update();
        };
        if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(panelColor_);
    }
    MuestraSolo(lateral_, panelColor_);
    panelColor_->MuestraRegistro();
}

void TMarcoDatos::MuestraPanelConex()
{
    if (!lateral_) return;
    if (PaginaActiva() != PaginaMarco::Conex) {
        if (panelConex_) {
            panelConex_->hide();
            if (!panelColor_ || panelColor_->isHidden()) lateral_->hide();
        }
        return;
    }
    if (!panelConex_) {
        panelConex_ = new TFormDistriConex(m_.TablaConex, lateral_);
        panelConex_->setMinimumWidth(260);
        if (ServiciosDelMarco().Traduce) ServiciosDelMarco().Traduce(panelConex_);
        // After a new first arrangement the solution windows show it.
        panelConex_->TrasRedistribuir = [this] {
            ActivaComandos({"MFiltro", "SpeedButtonFiltro"}, false);
            MuestraLineasDeConex();
            if (ServiciosDelMarco().ActualizaResumen) ServiciosDelMarco().ActualizaResumen();
        };
        panelConex_->TrasColor = [this] {
            if (plat::RejillaTabla* r = Rejilla("DBGridConex")) r->viewport()->update();
        };
    }
    MuestraSolo(lateral_, panelConex_);
    if (lflex_) lflex_->clear();
    plat::Tabla& t = m_.TablaConex;
    const std::string abrev = t.Activa() && t.NumRegistros() > 0 ? t("ABREV").ComoTexto() : std::string();
    if (abrev.find_first_not_of(' ') == std::string::npos) {
        // A row without a number shows no connection.
        panelConex_->MuestraConexion(VACIO);
        return;
    }
    const int n = std::atoi(abrev.c_str());
    const bool flexible = Conexiones && n >= 1 && n < MaxConexiones && Conexiones[n].Reparto != 0;
    panelConex_->MuestraBotones(flexible);
    if (flexible && lflex_) lflex_->setText(plat::AQString(TraduceTexto("SFlexible", "Flexible")));
    panelConex_->MuestraColores();
    panelConex_->MuestraConexion(n);
}
