/*
 * Works out which wizard step comes next and whether it may be entered. Siguiente, Anterior and
 * PorMenu each pick a target step and hand it to Guardas, which lets it through or sends the user
 * back to step 1 or 2 with the reason; MensajeRechazo turns that reason into text. The steps and
 * menu items are constant tables, and no current step is kept here, so the caller must pass it in
 * each time.
 */
#include "organiser/Pasos.h"

#include "organiser/Avisos.h"

#include <algorithm>

namespace organizador {
namespace {

// The folder guard lets step 1 through on its own: that is where a folder is chosen.
Transicion Guardas(int paso, bool carpeta, bool curso, bool hayCarpeta, bool hayCurso)
{
    // The folder is checked before the course: with both missing, asking for step 5 gives step 1
    // and FaltaCarpeta. With only the course missing it gives step 2 and FaltaCurso.
    if (carpeta && !(paso == 1 || hayCarpeta)) return {1, Rechazo::FaltaCarpeta};
    if (curso && !hayCurso) return {2, Rechazo::FaltaCurso};
    return {paso, Rechazo::Ninguno};
}

} // namespace

const std::vector<DefPaso>& DefinicionPasos()
{
    using V = VentanaPaso;
    static const std::vector<DefPaso> pasos = {
        {0, V::Introduccion, "", false, TrasModal::Nada},
        {1, V::Datos, "Datos", true, TrasModal::Siguiente},
        {2, V::Cursos, "Cursos", false, TrasModal::Nada},
        {3, V::Alumnos, "Alumnos", false, TrasModal::Nada},
        {4, V::AsigCur, "Asignaturas por curso", false, TrasModal::Nada},
        {5, V::Tipos, "Tipos", false, TrasModal::Nada},
        {6, V::Alumnos, "Alumnos", false, TrasModal::Nada},
        {7, V::Exportar, "Exportar", true, TrasModal::Anterior},
        {20, V::NomAsg, "Nombres de asignaturas", false, TrasModal::Nada},
        {21, V::Profes, "Profesores", false, TrasModal::Nada},
        {22, V::Grupos, "Grupos", false, TrasModal::Nada},
        {23, V::Aulas, "Aulas", false, TrasModal::Nada},
        {24, V::Listados, "Configurar listado", true, TrasModal::Nada},
    };
    return pasos;
}

const DefPaso* BuscaPaso(int paso)
{
    const auto& v = DefinicionPasos();
    // Looked up by number and not by position, since the numbers jump from 7 to 20. The pointer
    // returned stays valid because the table is static and const.
    auto it = std::find_if(v.begin(), v.end(), [paso](const DefPaso& d) { return d.Paso == paso; });
    return it == v.end() ? nullptr : &*it;
}

const std::vector<ItemMenuPaso>& MenuPasos()
{
    static const std::vector<ItemMenuPaso> menu = {
        {"MIDatos", "&1 - Abrir o importar datos", 1, false, false},
        {"MISelecCurso", "&2 - Seleccionar curso", 2, true, false},
        {"MIAlumnos", "&3 - Alumnos", 3, true, true},
        {"MIAsiCur", "&4 - Asignaturas del curso", 4, true, true},
        {"MITipos", "&5 - Organizar los grupos", 5, true, true},
        // Numbered 6 in the menu, it opens step 7: step 6 is the students
        // again, reached only with the bar's buttons.
        {"MIExportar", "6 - Exportar", 7, true, false},
        {"MINomAsg", "Nombres de las &asignaturas", 20, true, false},
        {"MIProfes", "&Profesores", 21, true, false},
        {"MIGrupos", "&Grupos", 22, true, false},
        {"MIAulas", "&Aulas", 23, true, false},
        {"MIListados", "Listados de alumnos", 24, true, false},
    };
    return menu;
}

Transicion Siguiente(int paso, bool hayCarpeta, bool hayCurso)
{
    // Step 7 and the side steps from 20 up lead to step 5; the others go up by one. The course is
    // required from step 3 on, so 1 to 2 needs only the folder.
    const int nuevo = paso >= 7 ? 5 : paso + 1;
    return Guardas(nuevo, true, nuevo > 2, hayCarpeta, hayCurso);
}

Transicion Anterior(int paso, bool hayCarpeta, bool hayCurso)
{
    // Step 0 has nothing before it, so it leads to step 5 as the side steps do; 7 goes back to 6.
    const int nuevo = (paso <= 0 || paso >= 20) ? 5 : paso - 1;
    return Guardas(nuevo, true, nuevo > 2, hayCarpeta, hayCurso);
}

Transicion PorMenu(const ItemMenuPaso& item, bool hayCarpeta, bool hayCurso)
{
    return Guardas(item.Paso, item.GuardaCarpeta, item.GuardaCurso, hayCarpeta, hayCurso);
}

std::string MensajeRechazo(Rechazo r)
{
    switch (r) {
    case Rechazo::FaltaCarpeta:
        return kMensajeFaltaCarpeta;
    case Rechazo::FaltaCurso:
        return kMensajeFaltaCurso;
    case Rechazo::Ninguno:
        break;
    }
    return {};
}

} // namespace organizador
