// The table of weight presets "confgen.DBF", the conditions-tree files and
// the generation wizard's levels.
#include "model/Escuela.h"
#include "model/ParamGen.h"

#include "platform/Archivos.h"
#include "platform/tablas/Tabla.h"

namespace modelo {

namespace {

// An empty folder name stands for the program folder. Each function below that takes `carpeta`
// passes it through here, so the default argument leads them all to the same table.
std::string Carpeta(const std::string& carpeta)
{
    return carpeta.empty() ? plat::DirPrograma().string() : carpeta;
}

// Needed before CreaTabla. LeePresets and BuscaOAnadePreset open the table without it, and
// LeeCamposPreset and PonCamposPreset look fields up by these names, so a renamed field has to
// change in all three places.
void DefineConfGen(plat::Tabla& t)
{
    using plat::TipoCampo;
    t.DefCampos() = {{"DESCRIP", TipoCampo::Caracter, AnchoDescripConfGen},
                     {"HUECOS", TipoCampo::EnteroCorto, 0},
                     {"PROHIB", TipoCampo::EnteroCorto, 0},
                     {"PREFER", TipoCampo::EnteroCorto, 0},
                     {"ALTER", TipoCampo::EnteroCorto, 0},
                     {"PONDER", TipoCampo::EnteroCorto, 0}};
}

// What a new program folder offers in the advanced search: weights in the
// order gaps, forbidden hours, preferences, alternation, weighting.
const TPresetPesos PresetsDeSerie[] = {
    {"Equilibrado: los valores del programa (50,20,10,50,5)", 50, 20, 10, 50, 5},
    {"M\xEDnimo de huecos en los horarios (100,20,5,20,5)", 100, 20, 5, 20, 5},
    {"Respetar ante todo las horas prohibidas (40,100,10,30,5)", 40, 100, 10, 30, 5},
    {"Atender las preferencias horarias (40,40,100,30,10)", 40, 40, 100, 30, 10},
    {"Alternar las asignaturas a lo largo de la semana (40,20,10,100,10)", 40, 20, 10, 100, 10},
    {"Repartir primero las asignaturas de mayor ponderaci\xF3n (40,20,10,40,100)", 40, 20, 10, 40, 100},
};

// Appends one row to a table that is already open. The fields have to be set between Anade and
// Publica, the step that ends the edit.
void EscribeFila(plat::Tabla& t, const TPresetPesos& p)
{
    t.Anade();
    PonCamposPreset(t, p);
    t.Publica();
}

} // namespace

TPresetPesos LeeCamposPreset(plat::Tabla& t)
{
    TPresetPesos p;
    p.Descripcion = t("DESCRIP").ComoTexto();
    p.Huecos = t("HUECOS").ComoEntero();
    p.Prohib = t("PROHIB").ComoEntero();
    p.Prefer = t("PREFER").ComoEntero();
    p.Alter = t("ALTER").ComoEntero();
    p.Ponder = t("PONDER").ComoEntero();
    return p;
}

void PonCamposPreset(plat::Tabla& t, const TPresetPesos& p)
{
    // Cut to the width of the field. In Windows-1252 a character is one byte, so the cut cannot
    // split one.
    t("DESCRIP").FijaTexto(p.Descripcion.substr(0, AnchoDescripConfGen));
    t("HUECOS").FijaEntero(p.Huecos);
    t("PROHIB").FijaEntero(p.Prohib);
    t("PREFER").FijaEntero(p.Prefer);
    t("ALTER").FijaEntero(p.Alter);
    t("PONDER").FijaEntero(p.Ponder);
}

TPresetPesos PesosActuales()
{
    TPresetPesos p;
    p.Huecos = Escuela().PesoHuecos;
    p.Prohib = Escuela().PesoProhib;
    p.Prefer = Escuela().PesoPrefer;
    p.Alter = Escuela().PesoAlter;
    p.Ponder = Escuela().PesoPonder;
    return p;
}

void AplicaPesos(const TPresetPesos& p)
{
    Escuela().PesoHuecos = p.Huecos;
    Escuela().PesoProhib = p.Prohib;
    Escuela().PesoPrefer = p.Prefer;
    Escuela().PesoAlter = p.Alter;
    Escuela().PesoPonder = p.Ponder;
}

// The description takes no part: two presets with different texts and equal weights count as the
// same one, which is what lets BuscaOAnadePreset reuse a row.
bool MismosPesos(const TPresetPesos& a, const TPresetPesos& b)
{
    return a.Huecos == b.Huecos && a.Prohib == b.Prohib && a.Prefer == b.Prefer && a.Alter == b.Alter &&
           a.Ponder == b.Ponder;
}

int CreaConfGenSiFalta(const std::string& carpeta)
{
    try {
        plat::Tabla t(Carpeta(carpeta), TablaConfGenNombre);
        DefineConfGen(t);
        // A table the user has, even an emptied one, is never touched.
        if (t.Existe()) return 1;
        // The order matters: the table is created from the definitions set above, then opened, and
        // after that takes rows. A table error at any of these steps ends in the 0 below.
        t.CreaTabla();
        t.Abre();
        for (const TPresetPesos& p : PresetsDeSerie)
            EscribeFila(t, p);
        t.Cierra();
        return 1;
    } catch (const plat::ErrorTabla&) {
        return 0;
    }
}

bool LeePresets(std::vector<TPresetPesos>& filas, const std::string& carpeta)
{
    // Emptied before anything can fail, so old rows of the caller never mix with the table's.
    // After an error part way through, `filas` holds the rows read up to then.
    filas.clear();
    if (!CreaConfGenSiFalta(carpeta)) return false;
    try {
        plat::Tabla t(Carpeta(carpeta), TablaConfGenNombre);
        t.Abre();
        for (t.Primero(); !t.Eof(); t.Siguiente())
            filas.push_back(LeeCamposPreset(t));
        t.Cierra();
        return true;
    } catch (const plat::ErrorTabla&) {
        return false;
    }
}

// Walks the rows in table order and counts them in `fila`. In a table with just the six stock
// presets, weights (50,20,10,50,5) are found at once and give 0, while (100,0,0,0,0) matches no
// row and is appended.
int BuscaOAnadePreset(const TPresetPesos& p, const std::string& carpeta)
{
    if (!CreaConfGenSiFalta(carpeta)) return -1;
    try {
        plat::Tabla t(Carpeta(carpeta), TablaConfGenNombre);
        t.Abre();
        int fila = 0;
        for (t.Primero(); !t.Eof(); t.Siguiente(), ++fila)
            if (MismosPesos(LeeCamposPreset(t), p)) {
                t.Cierra();
                return fila;
            }
        EscribeFila(t, p);
        // The new row is taken to be the last one, so its 0-based number is the count less one:
        // six stock rows and one more make 7, and the result is 6.
        const int n = t.NumRegistros();
        t.Cierra();
        return n - 1;
    } catch (const plat::ErrorTabla&) {
        return -1;
    }
}

bool LeeArchivoArbol(const std::string& ruta, TArbolCondiciones& arbol, std::string* error)
{
    std::string datos;
    // The two failures, an unreadable file and a malformed text, differ for the caller in the
    // message alone; `error` may be null.
    if (!plat::LeeArchivo(ruta, datos)) {
        if (error) *error = "No se puede leer " + ruta;
        return false;
    }
    if (!AnalizaTextoArbol(datos, arbol)) {
        if (error) *error = "Formato incorrecto en " + ruta;
        return false;
    }
    return true;
}

bool ArbolCompleto(const TArbolCondiciones& arbol)
{
    if (arbol.empty()) return false;
    // The built-in tree is the measure, matched by node text. A known node that is absent, a node
    // with an unknown text and surplus children all pass; too few children in one known node
    // reject the whole tree.
    const TArbolCondiciones base = ArbolCondicionesPorDefecto();
    for (const TNodoCondicion& n : arbol)
        for (const TNodoCondicion& b : base)
            if (n.Texto == b.Texto && n.Hijos.size() < b.Hijos.size()) return false;
    return true;
}

TArbolCondiciones ArbolCondicionesDeArchivo(const std::string& ruta)
{
    TArbolCondiciones arbol;
    // The result is wholly the file's tree or wholly the built-in one. Whatever a failed read left
    // in `arbol` is dropped.
    if (!LeeArchivoArbol(ruta, arbol) || !ArbolCompleto(arbol)) return ArbolCondicionesPorDefecto();
    return arbol;
}

bool EscribeArchivoArbol(const std::string& ruta, const TArbolCondiciones& arbol, std::string* error)
{
    // The user's own file of conditions: a link to it is written where it points.
    return plat::EscribeArchivoAtomico(ruta, TextoArbol(arbol), plat::Enlace::Sigue, error);
}

// ---- the generation wizard ----

TAjusteAsistente AjusteAsistente(NivelAsistente n)
{
    // The values follow the member order of TAjusteAsistente: conditions off, minutes, Potencia,
    // advanced search, weights. Prueba alone switches the five conditions off and takes the basic
    // search.
    switch (n) {
    case NivelAsistente::Prueba:
        return {true, 1, 2, false, {"M\xEDnimo de huecos (100,0,0,0,0)", 100, 0, 0, 0, 0}};
    case NivelAsistente::Media1:
        return {
            false, 1, 3, true, {"M\xEDnimo de huecos y prohibiciones (100,100,0,0,0)", 100, 100, 0, 0, 0}};
    case NivelAsistente::Media2:
        return {false,
                0,
                4,
                true,
                {"M\xEDnimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
                 "preferencias "
                 "con alternancia y ponderaci\xF3n (100,80,50,100,50)",
                 100, 80, 50, 100, 50}};
    // Shares its branch with `default`, so a value outside the enumeration gets the settings of
    // Alta.
    case NivelAsistente::Alta:
    default:
        return {false,
                0,
                6,
                true,
                {"M\xEDnimo de huecos y prohibiciones con preferencias, alternancia y ponderaci\xF3n "
                 "(100,100,25,100,25)",
                 100, 100, 25, 100, 25}};
    }
}

int AplicaAsistente(TArbolCondiciones& arbol, NivelAsistente n, bool mostrarCambios,
                    const std::string& carpeta)
{
    const TAjusteAsistente a = AjusteAsistente(n);
    // Checks child `hijo` in the nodes with this text. A node that is missing or has too few
    // children is passed over, so a partial tree from a file can be used here.
    auto marca = [&](const char* nodoTexto, int hijo) {
        for (TNodoCondicion& nd : arbol)
            if (nd.Texto == nodoTexto && hijo < static_cast<int>(nd.Hijos.size())) nd.Marcado = hijo;
    };
    marca(nodo::MostrarCambios, mostrarCambios ? 1 : 0);
    marca(nodo::AsigPondAlta, 0);
    marca(nodo::SesionesMitadHora, 0);
    marca(nodo::EdificioEnCortes, 0);
    marca(nodo::MinimoSesiones, 1);
    // With CondicionesNo false these five nodes keep the child they had checked, so the user's own
    // choices stay. Child 0 is their "No".
    if (a.CondicionesNo)
        for (const char* c : {nodo::Ponderacion, nodo::Alternancia, nodo::Contiguidad, nodo::Preferencias,
                              nodo::Prohibiciones})
            marca(c, 0);
    // The marks above change the tree alone; getting them into ParamGen is the work of
    // LeeArbolCondiciones. These values go straight to the globals.
    Escuela().ParamGen.MinutosSesion = a.Minutos;
    Escuela().Potencia = a.Potencia;
    Escuela().ParamGen.Avanzada = a.Avanzada ? 1 : 0;
    AplicaPesos(a.Pesos);
    // Runs after the globals are set, and a failure does not undo them: on -1 the weights are in
    // force but no preset row is current.
    return BuscaOAnadePreset(a.Pesos, carpeta);
}

} // namespace modelo
