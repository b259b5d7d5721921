/*
 * Holds the generation conditions as a tree of named nodes, each with at most one checked child,
 * and converts it to and from the school's parameters. LeeArbolCondiciones applies a tree to
 * Escuela(); CargaArbolCondiciones checks the children that match the current values and returns
 * an image number per node. TextoArbol and AnalizaTextoArbol carry the same tree to and from text.
 * Nodes are found by their text, children by their position.
 */
#include "model/ParamGen.h"

#include "model/Escuela.h"

namespace modelo {

// The five weights are defined with the presentation settings, which the
// configuration files store together (model/FormatoCelda).

void ReiniciaParamGen()
{
    Escuela().ParamGen = TParamGen{};
    Escuela().Potencia = PotenciaInicial;
    Escuela().PesoHuecos = PesoHuecosInicial;
    Escuela().PesoProhib = PesoProhibInicial;
    Escuela().PesoPrefer = PesoPreferInicial;
    Escuela().PesoPonder = PesoPonderInicial;
    Escuela().PesoAlter = PesoAlterInicial;
}

// ---- the conditions tree ----

namespace {

TNodoCondicion Nodo(const char* texto, std::vector<std::string> hijos)
{
    return {texto, std::move(hijos), -1};
}

TNodoCondicion* Busca(TArbolCondiciones& arbol, const char* texto)
{
    for (auto& n : arbol)
        if (n.Texto == texto) return &n;
    return nullptr;
}

// The checked child of a node that has at least `hijos` children; -1 when the
// node is missing, malformed or has none checked.
int Elegido(TArbolCondiciones& arbol, const char* texto, size_t hijos, bool& malformado)
{
    TNodoCondicion* n = Busca(arbol, texto);
    if (!n) return -1;
    // A missing node is no error and leaves its setting as it was, while one with too few children
    // flags the whole tree as malformed.
    if (n->Hijos.size() < hijos) {
        malformado = true;
        return -1;
    }
    if (n->Marcado < 0 || n->Marcado >= static_cast<int>(n->Hijos.size())) return -1;
    return n->Marcado;
}

void Marca(TArbolCondiciones& arbol, const char* texto, int hijo, std::vector<int>& imagenes, int imagen)
{
    for (size_t i = 0; i < arbol.size(); ++i)
        if (arbol[i].Texto == texto) {
            if (hijo >= 0 && hijo < static_cast<int>(arbol[i].Hijos.size())) arbol[i].Marcado = hijo;
            imagenes[i] = imagen;
            return;
        }
}

// LeeArbolCondiciones turns the position of the checked child into the level, so the order of
// these texts matters and their wording does not.
const std::vector<std::string> TresNiveles{"No", "Si", "Obligatoria"};
const std::vector<std::string> DosNiveles{"No", "Si"};

} // namespace

TArbolCondiciones ArbolCondicionesPorDefecto()
{
    return {
        Nodo(nodo::Ponderacion, TresNiveles),
        Nodo(nodo::Alternancia, TresNiveles),
        Nodo(nodo::Contiguidad, TresNiveles),
        Nodo(nodo::Preferencias, TresNiveles),
        Nodo(nodo::Prohibiciones, DosNiveles),
        Nodo(nodo::MostrarCambios, DosNiveles),
        Nodo(nodo::AsigPondAlta, {"?", "Principio", "Final", "Alternas"}),
        Nodo(nodo::SesionesMitadHora, DosNiveles),
        Nodo(nodo::EdificioEnCortes, DosNiveles),
        Nodo(nodo::MinimoSesiones, DosNiveles),
    };
}

int LeeArbolCondiciones(TArbolCondiciones& arbol, TModoGeneracion modo)
{
    bool malformado = false;
    const bool mover = ModoMueve(modo);
    int h;
    if ((h = Elegido(arbol, nodo::Ponderacion, 3, malformado)) >= 0) {
        // The position picks one value from each table: No gives (0, 0), Si (1, 0) and Obligatoria
        // (1, 1). A node with extra children uses the last pair for any position past 2.
        static const int8_t d[3] = {0, 1, 1}, a[3] = {0, 0, 1};
        Escuela().ParamGen.PondDesde = d[h < 3 ? h : 2];
        Escuela().ParamGen.PondHasta = a[h < 3 ? h : 2];
    }
    if ((h = Elegido(arbol, nodo::Alternancia, 3, malformado)) >= 0) {
        static const int8_t d[3] = {0, 2, 2}, a[3] = {0, 0, 2};
        Escuela().ParamGen.AlterDesde = d[h < 3 ? h : 2];
        Escuela().ParamGen.AlterHasta = a[h < 3 ? h : 2];
    }
    if ((h = Elegido(arbol, nodo::Contiguidad, 3, malformado)) >= 0) {
        static const int8_t d[3] = {0, 2, 2}, a[3] = {0, 0, 2};
        Escuela().ParamGen.ContigDesde = d[h < 3 ? h : 2];
        Escuela().ParamGen.ContigHasta = a[h < 3 ? h : 2];
        // The tables have just set (2, 0) for Si; a moving run raises the second value to 1, so
        // this has to come after them.
        if (h == 1 && mover) Escuela().ParamGen.ContigHasta = 1;
    }
    if ((h = Elegido(arbol, nodo::Preferencias, 3, malformado)) >= 0) {
        static const int8_t d[3] = {0, 1, 1}, a[3] = {0, 0, 1};
        Escuela().ParamGen.PrefDesde = d[h < 3 ? h : 2];
        Escuela().ParamGen.PrefHasta = a[h < 3 ? h : 2];
    }
    if ((h = Elegido(arbol, nodo::Prohibiciones, 2, malformado)) >= 0) Escuela().ParamGen.Prohib = h ? 1 : 0;
    if ((h = Elegido(arbol, nodo::MostrarCambios, 2, malformado)) >= 0)
        Escuela().ParamGen.MostrarCambios = h ? 1 : 0;
    // Tests the stored value, so it also applies when the tree lacks the node; Avanzada is only
    // switched on here, never off.
    if (Escuela().ParamGen.MostrarCambios == 1)
        Escuela().ParamGen.Avanzada = 1; // choosing among changes needs the advanced search
    if ((h = Elegido(arbol, nodo::AsigPondAlta, 4, malformado)) >= 0) {
        static const char v[4] = {'?', 'P', 'F', 'A'};
        Escuela().ParamGen.AsigPondAlta = v[h < 4 ? h : 3];
    }
    if ((h = Elegido(arbol, nodo::SesionesMitadHora, 2, malformado)) >= 0)
        Escuela().SesionesMitadHora = h ? 1 : 0;
    // Without half hours the option cannot hold: the setting is cleared and the tree's mark moved
    // to its first child, so that both agree.
    if (!Escuela().MediasHoras) {
        Escuela().SesionesMitadHora = 0;
        if (TNodoCondicion* n = Busca(arbol, nodo::SesionesMitadHora); n && !n->Hijos.empty()) n->Marcado = 0;
    }
    if ((h = Elegido(arbol, nodo::EdificioEnCortes, 2, malformado)) >= 0)
        Escuela().ParamGen.EdificioEnCortes = h ? 1 : 0;
    if ((h = Elegido(arbol, nodo::MinimoSesiones, 2, malformado)) >= 0)
        Escuela().ParamGen.MinimoSesiones = h ? 1 : 0;
    // A malformed node does not stop the others: their values have been applied by the time 0 is
    // returned.
    return malformado ? 0 : 1;
}

std::vector<int> CargaArbolCondiciones(TArbolCondiciones& arbol)
{
    std::vector<int> img(arbol.size(), -1);
    const TParamGen& p = Escuela().ParamGen;
    // The pairs (0, 0), (1, 0) and (1, 1) add up to 0, 1 and 2, which is the child's position.
    auto suma = [](int8_t d, int8_t h) { return d + h; };
    int v = suma(p.PondDesde, p.PondHasta);
    if (v >= 0 && v <= 2) Marca(arbol, nodo::Ponderacion, v, img, v);
    // These pairs are built with 2, so their sum is not a position; any unknown pair counts as No.
    v = (p.AlterDesde == 2 && p.AlterHasta == 0) ? 1 : (p.AlterDesde == 2 && p.AlterHasta == 2) ? 2 : 0;
    Marca(arbol, nodo::Alternancia, v, img, v);
    if (p.ContigDesde == 0 && p.ContigHasta == 0)
        Marca(arbol, nodo::Contiguidad, 0, img, 0);
    else if (p.ContigDesde == 2 && p.ContigHasta == 0)
        Marca(arbol, nodo::Contiguidad, 1, img, 1);
    else if (p.ContigDesde == 2 && p.ContigHasta == 2)
        Marca(arbol, nodo::Contiguidad, 2, img, 2);
    // Any other pair (the (2, 1) a moving run reads "Si" as among them)
    // leaves the node as the tree file has it.
    v = suma(p.PrefDesde, p.PrefHasta);
    if (v >= 0 && v <= 2) Marca(arbol, nodo::Preferencias, v, img, v);
    Marca(arbol, nodo::Prohibiciones, p.Prohib ? 1 : 0, img, p.Prohib ? 1 : 0);
    Marca(arbol, nodo::MostrarCambios, p.MostrarCambios ? 1 : 0, img, p.MostrarCambios ? 1 : 0);
    Marca(arbol, nodo::SesionesMitadHora, Escuela().SesionesMitadHora ? 1 : 0, img,
          Escuela().SesionesMitadHora ? 1 : 0);
    Marca(arbol, nodo::EdificioEnCortes, p.EdificioEnCortes ? 1 : 0, img, p.EdificioEnCortes ? 1 : 0);
    Marca(arbol, nodo::MinimoSesiones, p.MinimoSesiones ? 1 : 0, img, p.MinimoSesiones ? 1 : 0);
    int k = p.AsigPondAlta == 'P' ? 1 : p.AsigPondAlta == 'F' ? 2 : p.AsigPondAlta == 'A' ? 3 : 0;
    // This node has its own images, 3 to 6: 'F' gives child 2 and image 5.
    Marca(arbol, nodo::AsigPondAlta, k, img, 3 + k);
    return img;
}

// ---- tree files ----

std::string TextoArbol(const TArbolCondiciones& arbol)
{
    std::string t;
    for (const TNodoCondicion& n : arbol) {
        t += n.Texto + "\r\n";
        // A child is written as a tab, a star if it is the checked one, and its text, the form
        // AnalizaTextoArbol reads back.
        for (size_t i = 0; i < n.Hijos.size(); ++i)
            t += std::string("\t") + (static_cast<int>(i) == n.Marcado ? "*" : "") + n.Hijos[i] + "\r\n";
    }
    return t;
}

bool AnalizaTextoArbol(const std::string& texto, TArbolCondiciones& arbol)
{
    // The tree is built aside and handed over at the end, so a failed reading leaves `arbol` as it
    // was; an empty text succeeds and gives an empty tree.
    TArbolCondiciones nuevo;
    size_t p = 0;
    while (p < texto.size()) {
        size_t f = texto.find('\n', p);
        if (f == std::string::npos) f = texto.size();
        std::string linea = texto.substr(p, f - p);
        p = f + 1;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty()) continue;
        if (linea[0] == '\t') {
            if (nuevo.empty()) return false; // a child before any node
            std::string hijo = linea.substr(1);
            TNodoCondicion& n = nuevo.back();
            if (!hijo.empty() && hijo[0] == '*') {
                hijo.erase(0, 1);
                // The first star wins; later ones are removed from the text without moving the
                // mark. The index is taken before push_back, when the number of children equals
                // the position this one will get.
                if (n.Marcado < 0) n.Marcado = static_cast<int>(n.Hijos.size());
            }
            n.Hijos.push_back(hijo);
        } else {
            nuevo.push_back({linea, {}, -1});
        }
    }
    arbol = std::move(nuevo);
    return true;
}

} // namespace modelo
