// The hand edits of a timetable as Tarvel shows them.
#include "apps/Tarvel/EdicionSesiones.h"

#include "model/EdicionSesiones.h"
#include "model/PruebaCeldaManual.h"
#include "model/ui/FormVerCambios.h"
#include "platform/qt/TextoQt.h"
#include "shell/ui/FormEstados.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Traduccion.h"
#include "shell/ui/VentanasTarvel.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormInforme.h"
#include "solution/ui/FormSelecAula.h"

#include <QLabel>

using namespace modelo;

namespace {

class EdicionTarvel : public InterfazEdicion
{
  public:
    int MuestraInforme(const TInformeColocacion& informe) override
    {
        return MuestraFormInforme(VentanaDeLaPrincipal(&TMainForm::VentanaSoluc), informe, TraduceFormulario);
    }
    void MuestraTextosEditados(const std::string& estado, const std::string& panel) override
    {
        TMainForm* w = VentanasTarvel().Principal();
        if (!w) return;
        if (QLabel* p = w->PanelDeEstado(2)) {
            p->setText(plat::AQString(estado));
            p->repaint();
        }
        if (auto* info =
                qobject_cast<TFormInfoSesion*>(w->PanelLateral(entrada::PanelAcoplado::InfoSesion).data()))
            info->MuestraSesionAlmacenada(plat::AQString(panel));
    }
    void GeneraHorario(modelo::TModoGeneracion modo) override { ::GeneraHorario(modo); }
};

} // namespace

void InstalaEdicionSesiones()
{
    static EdicionTarvel edicion;
    InstalaInterfazEdicion(&edicion);
    ServiciosFormInforme().VerCambios = [](QWidget* dueno) {
        TFormVerCambios visor(dueno);
        TraduceFormulario(&visor);
        visor.FijaOrigen(OrigenVerCambios::Informe);
        return visor.exec();
    };
    ServiciosFormInforme().SalvarEstado = [] { comandos::MSalvarestadoactualClick(); };
    // A session whose room is still to be chosen, put by hand where its room
    // is busy (or it has none), asks for one; the main window owns the dialog.
    InstalaElectorAula([](const PeticionAula& p) {
        return ElectorAulaDialogo(VentanasTarvel().Principal(), TraduceFormulario)(p);
    });
}
