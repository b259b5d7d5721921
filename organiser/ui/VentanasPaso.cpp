#include "organiser/ui/VentanasPaso.h"

#include "organiser/ui/FormPaso.h"
#include "platform/qt/TextoQt.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <map>

using organizador::VentanaPaso;

namespace {

std::map<VentanaPaso, FabricaVentanaPaso>& Tabla()
{
    static std::map<VentanaPaso, FabricaVentanaPaso> t;
    return t;
}

} // namespace

FabricaVentanaPaso& FabricaDe(VentanaPaso v)
{
    return Tabla()[v];
}

const char* NombreVentanaPaso(VentanaPaso v)
{
    switch (v) {
    case VentanaPaso::Introduccion:
        return "";
    case VentanaPaso::Datos:
        return "DatosForm";
    case VentanaPaso::Cursos:
        return "CursosForm";
    case VentanaPaso::Alumnos:
        return "AlumForm";
    case VentanaPaso::AsigCur:
        return "AsigCurForm";
    case VentanaPaso::Tipos:
        return "TiposForm";
    case VentanaPaso::Exportar:
        return "ExportarForm";
    case VentanaPaso::NomAsg:
        return "NomAsgForm";
    case VentanaPaso::Profes:
        return "ProfesForm";
    case VentanaPaso::Grupos:
        return "GrupForm";
    case VentanaPaso::Aulas:
        return "AulasForm";
    case VentanaPaso::Listados:
        return "SelecListadosForm";
    }
    return "";
}

QWidget* VentanaProvisional(const organizador::DefPaso& d, QWidget* duenio)
{
    QWidget* w = nullptr;
    if (d.Modal) {
        auto* dialogo = new QDialog(duenio);
        auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), dialogo);
        cerrar->setObjectName(QStringLiteral("BCerrar"));
        QObject::connect(cerrar, &QPushButton::clicked, dialogo, &QDialog::accept);
        auto* capa = new QVBoxLayout(dialogo);
        capa->addStretch();
        capa->addWidget(cerrar, 0, Qt::AlignRight);
        dialogo->resize(420, 220);
        w = dialogo;
    } else {
        w = new TFormPaso(duenio);
    }
    w->setObjectName(QString::fromLatin1(NombreVentanaPaso(d.Ventana)));
    w->setWindowTitle(plat::AQString(d.Titulo));
    return w;
}
