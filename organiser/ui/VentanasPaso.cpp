#include "organiser/ui/VentanasPaso.h"

#include "organiser/ui/AlumForm.h"
#include "organiser/ui/AsigCurForm.h"
#include "organiser/ui/ControlaForm.h"
#include "organiser/ui/DatosForm.h"
#include "organiser/ui/Editores.h"
#include "organiser/ui/ExportarForm.h"
#include "organiser/ui/Listados.h"
#include "organiser/ui/TiposForm.h"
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
    static std::map<VentanaPaso, FabricaVentanaPaso> t = {
        {VentanaPaso::Datos, [](TControlaForm* d) -> QWidget* { return new TDatosForm(d); }},
        {VentanaPaso::Tipos, [](TControlaForm* d) -> QWidget* { return new TTiposForm(d); }},
        {VentanaPaso::Exportar, [](TControlaForm* d) -> QWidget* { return new TExportarForm(d); }},
        {VentanaPaso::Cursos, [](TControlaForm* d) -> QWidget* { return new TCursosForm(d); }},
        {VentanaPaso::Alumnos, [](TControlaForm* d) -> QWidget* { return new TAlumForm(d); }},
        {VentanaPaso::AsigCur, [](TControlaForm* d) -> QWidget* { return new TAsigCurForm(d); }},
        {VentanaPaso::NomAsg, [](TControlaForm* d) -> QWidget* { return new TNomAsgForm(d); }},
        {VentanaPaso::Profes, [](TControlaForm* d) -> QWidget* { return new TProfesForm(d); }},
        {VentanaPaso::Grupos, [](TControlaForm* d) -> QWidget* { return new TGrupForm(d); }},
        {VentanaPaso::Aulas, [](TControlaForm* d) -> QWidget* { return new TAulasForm(d); }},
        {VentanaPaso::Listados, [](TControlaForm* d) -> QWidget* { return new TSelecListadosForm(d); }},
    };
    return t;
}

QWidget* Provisional(const organizador::DefPaso& d, QWidget* duenio)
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

QWidget* CreaVentanaPaso(const organizador::DefPaso& d, TControlaForm* duenio)
{
    const FabricaVentanaPaso& f = FabricaDe(d.Ventana);
    return f ? f(duenio) : Provisional(d, duenio);
}
