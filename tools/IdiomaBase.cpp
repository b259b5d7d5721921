#include "tools/IdiomaBase.h"

#include "dataentry/Esquema.h"
#include "dataentry/Modulo.h"
#include "dataentry/ReglasModulo.h"
#include "dataentry/ui/FormAnadir.h"
#include "dataentry/ui/FormAnadirGrupo.h"
#include "dataentry/ui/FormBuscar.h"
#include "dataentry/ui/FormColor.h"
#include "dataentry/ui/FormFiltro.h"
#include "dataentry/ui/FormParaGen.h"
#include "dataentry/ui/FormPref.h"
#include "dataentry/ui/MarcoDatos.h"
#include "dataentry/ui/MarcoPlanti.h"
#include "dataentry/ui/PanelColor.h"
#include "dataentry/ui/PanelConex.h"
#include "model/FormatoCelda.h"
#include "model/Idioma.h"
#include "model/ui/ArbolCondiciones.h"
#include "model/ui/FormCombinaciones.h"
#include "model/ui/FormGenerar.h"
#include "model/ui/FormIncidencias.h"
#include "model/ui/FormVerCambios.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include "platform/Mensajes.h"
#include "platform/Win1252.h"
#include "printing/informe/Informe.h"
#include "printing/informe/VistaPrevia.h"
#include "printing/ui/FormCambioIdioma.h"
#include "printing/ui/FormConfImp.h"
#include "printing/ui/FormSelecClip.h"
#include "printing/ui/FormSelecImprimir.h"
#include "shell/ui/AcercaDe.h"
#include "shell/ui/AsistenteEntrarDatos.h"
#include "shell/ui/AsistenteFundir.h"
#include "shell/ui/AsistenteGenerar.h"
#include "shell/ui/AsistentesIntercambio.h"
#include "shell/ui/ComandosSolucion.h"
#include "shell/ui/EditorIdioma.h"
#include "shell/ui/FormEstados.h"
#include "shell/ui/FormRespaldo.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Traduccion.h"
#include "solution/VistaSoluc.h"
#include "solution/ui/FormBuscarSesion.h"
#include "solution/ui/FormConfCelda.h"
#include "solution/ui/FormEditarSesion.h"
#include "solution/ui/FormInfoSesion.h"
#include "solution/ui/FormInforme.h"
#include "solution/ui/FormIntercambiar.h"
#include "solution/ui/FormPermutar.h"
#include "solution/ui/FormSelecAula.h"
#include "solution/ui/MarcoSoluc.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace solucion;
using namespace entrada;
using namespace modelo;

namespace fs = std::filesystem;

namespace idioma_base {
namespace {

// ---- the sources: C++ string literals, with adjacent ones joined ----

struct Pieza
{
    bool literal = false;
    std::string texto; // the literal's bytes, or the punctuation character
};

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of the literal that starts after the opening quote at `i`; `i`
// ends past the closing quote.
std::string LeeLiteral(const std::string& s, size_t& i)
{
    std::string r;
    while (i < s.size() && s[i] != '"') {
        char c = s[i++];
        if (c != '\\' || i >= s.size()) {
            r += c;
            continue;
        }
        c = s[i++];
        switch (c) {
        case 'n':
            r += '\n';
            break;
        case 't':
            r += '\t';
            break;
        case 'r':
            r += '\r';
            break;
        case 'x': {
            int v = 0;
            while (i < s.size() && Hex(s[i]) >= 0)
                v = v * 16 + Hex(s[i++]);
            r += static_cast<char>(v);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0';
                for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                    v = v * 8 + (s[i++] - '0');
                r += static_cast<char>(v);
            } else {
                r += c; // \" \\ \' \?
            }
        }
    }
    ++i;
    return r;
}

std::vector<Pieza> Piezas(const std::string& s)
{
    std::vector<Pieza> p;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) i = s.size();
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            i = i == std::string::npos ? s.size() : i + 2;
        } else if (c == '\'') {
            ++i;
            while (i < s.size() && s[i] != '\'')
                i += s[i] == '\\' ? 2 : 1;
            ++i;
            p.push_back({false, "'"});
        } else if (c == 'R' && s.compare(i, 2, "R\"") == 0) {
            // A raw literal: R"delim( ... )delim"
            const size_t abre = s.find('(', i);
            const std::string cierre = ")" + s.substr(i + 2, abre - i - 2) + "\"";
            const size_t fin = s.find(cierre, abre);
            const std::string t = s.substr(abre + 1, fin - abre - 1);
            i = fin == std::string::npos ? s.size() : fin + cierre.size();
            p.push_back({true, t});
        } else if (c == '"') {
            ++i;
            std::string t = LeeLiteral(s, i);
            if (!p.empty() && p.back().literal)
                p.back().texto += t;
            else
                p.push_back({true, std::move(t)});
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                ++j;
            // A prefix (u8"...", L"...") belongs to the literal that follows.
            if (j < s.size() && s[j] == '"' &&
                (s.compare(i, j - i, "u8") == 0 || s.compare(i, j - i, "L") == 0)) {
                i = j;
                continue;
            }
            p.push_back({false, s.substr(i, j - i)});
            i = j;
        } else {
            p.push_back({false, std::string(1, c)});
            ++i;
        }
    }
    return p;
}

// A message key: "S" and a capital, letters and digits after it.
bool EsClave(const std::string& t)
{
    if (t.size() < 3 || t[0] != 'S' || !std::isupper(static_cast<unsigned char>(t[1]))) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

void MensajesDe(const std::string& fuente, const std::set<std::string>& componentes,
                std::vector<Entrada>& salida)
{
    const std::vector<Pieza> p = Piezas(fuente);
    for (size_t i = 1; i + 2 < p.size(); ++i) {
        const std::string& antes = p[i - 1].texto;
        if (!p[i].literal || !EsClave(p[i].texto) || p[i - 1].literal) continue;
        if (antes != "(" && antes != "," && antes != "{") continue;
        if (antes == "," && i >= 2 && p[i - 2].literal) continue;
        if (componentes.count(p[i].texto)) continue;
        if (p[i + 1].literal || p[i + 1].texto != "," || !p[i + 2].literal) continue;
        salida.push_back({"Otros", p[i].texto, p[i + 2].texto});
    }
}

// ---- the windows ----

void Recoge(QWidget* w, std::vector<Entrada>& salida, std::set<std::string>* componentes)
{
    if (componentes) {
        componentes->insert(w->objectName().toStdString());
        for (QObject* o : w->findChildren<QObject*>())
            if (!o->objectName().isEmpty()) componentes->insert(o->objectName().toStdString());
    }
    std::vector<QWidget*> formularios{w};
    for (QWidget* a : FormulariosAnidados(w))
        formularios.push_back(a);
    for (QWidget* f : formularios)
        for (TextoFormulario& t : TextosFormulario(f))
            salida.push_back({t.seccion, t.clave, t.texto});
}

// ---- the file ----

std::string Valor(std::string t)
{
    // An ini value is one line: line breaks travel as the pair backslash-n.
    std::string v;
    for (char c : t) {
        if (c == '\r') continue;
        if (c == '\n') {
            // The display form turns the pair into a blank and a break: a blank
            // before the break is already there.
            if (!v.empty() && v.back() == ' ') v.pop_back();
            v += "\\n";
        } else {
            v += c;
        }
    }
    return plat::ArchivoIni::ValorEscrito(v);
}

} // namespace

std::vector<Entrada> MensajesEnFuentes(const fs::path& raiz, const std::set<std::string>& componentes)
{
    std::vector<fs::path> archivos;
    for (const char* carpeta : {"platform", "model", "shell", "dataentry", "solution", "printing",
                                "organiser", "launcher", "apps"}) {
        const fs::path d = raiz / carpeta;
        if (!fs::is_directory(d)) continue;
        for (const auto& e : fs::recursive_directory_iterator(d)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) archivos.push_back(e.path());
        }
    }
    std::sort(archivos.begin(), archivos.end());
    std::vector<Entrada> r;
    for (const fs::path& a : archivos) {
        std::ifstream f(a, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        MensajesDe(ss.str(), componentes, r);
    }
    return r;
}

namespace {

// Where the texts met go: the entries, and the component names when asked.
struct Recogida
{
    std::vector<Entrada>& r;
    std::set<std::string>* componentes;

    void De(QWidget* w) { Recoge(w, r, componentes); }
    // A window of type V made with `args`, its texts gathered, then closed.
    template <class V, class... A> void Ventana(A&&... args)
    {
        V f(std::forward<A>(args)...);
        De(&f);
    }
};

// The windows run on a program folder and an exchange folder of their own,
// made empty, and the previous ones come back at the end.
class CarpetasTemporales
{
  public:
    CarpetasTemporales()
        : dir_(fs::temp_directory_path() / ("idioma-base-" + std::to_string(::getpid()))),
          dirAnterior_(plat::DirPrograma())
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "QTEMP");
        const char* qtemp = std::getenv("QTEMP");
        habiaQtemp_ = qtemp != nullptr;
        qtempAnterior_ = qtemp ? qtemp : "";
        plat::FijaDirPrograma(dir_);
        ::setenv("QTEMP", (dir_ / "QTEMP").c_str(), 1);
    }
    ~CarpetasTemporales()
    {
        plat::FijaDirPrograma(dirAnterior_);
        if (habiaQtemp_)
            ::setenv("QTEMP", qtempAnterior_.c_str(), 1);
        else
            ::unsetenv("QTEMP");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    CarpetasTemporales(const CarpetasTemporales&) = delete;
    CarpetasTemporales& operator=(const CarpetasTemporales&) = delete;
    const fs::path& Dir() const { return dir_; }

  private:
    fs::path dir_;
    fs::path dirAnterior_;
    bool habiaQtemp_ = false;
    std::string qtempAnterior_;
};

// The data frame, which opens on the work tables (an empty set of them), and
// its side panels, which the main window's information panel holds.
void RecogeMarcoDatos(Recogida& g, TDataMod& modulo, TMainForm& w, const fs::path& dir)
{
    std::string error;
    if (CreaTablasTrabajo(dir, dir / "QTEMP", &error) != 1) return;
    TMarcoDatos f(modulo, 0, &w);
    f.ConstruyePaginas();
    g.De(&f);
    g.Ventana<TFormColorNomAsg>(modulo.TablaNomAsg, &w);
    g.Ventana<TFormDistriConex>(modulo.TablaConex, &w);
    g.Ventana<TFormBuscar>(nullptr, &w);
    // The filter dialog's texts are messages it looks up.
    TFormFiltro filtro({}, plat::Filtro(), "", &w);
}

// The data entry's dialogs and the assistants.
void RecogeDialogosDatos(Recogida& g, TDataMod& modulo, TMainForm& w)
{
    g.Ventana<TFormPref>(modulo, &w);
    {
        TFormColor f(&w);
        f.FormActivate();
        g.De(&f);
    }
    g.Ventana<TFormAcercade>(&w, NombreCentro);
    {
        // Every step, so each step's text is looked up once.
        TFormAsistenteEntrarDatos f(&w, w.VentanaDatos(), w);
        g.De(&f);
        for (int paso = 2; paso <= 9; ++paso)
            f.BSiguienteClick();
    }
    g.Ventana<TFormAsistenteGenerar>(&w);
    g.Ventana<TFormAsistenteFundirHorarios>(&w);
    g.Ventana<TFormRespaldo>(&w);
    g.Ventana<TFormAsistenteImportarDatos>(&w);
    g.Ventana<TFormAsistenteExportar>(&w);
    g.Ventana<TFormCambioIdioma2>(&w);
}

// The generation's, the solution's and the printing's windows.
void RecogeGeneracionSolucion(Recogida& g, TMainForm& w, const fs::path& dir)
{
    g.Ventana<TFormEstados>(&w, ServiciosDe(w));
    g.Ventana<TFormGenerar>(&w);
    if (auto t = AbreTablaConfGen()) g.Ventana<TFormConfGenAv2>(*t, &w);
    g.Ventana<TFormIncidencias>(&w, (dir / "QTEMP").string());
    g.Ventana<TFormCambios>(&w);
    g.Ventana<TFormVerCambios>(&w);
    g.Ventana<TFormBuscarSesion>(&w);
    g.Ventana<TFormSelecAula>(&w);
    g.Ventana<TFormInforme>(&w);
    g.Ventana<TFormPermutar>(&w);
    g.Ventana<TFormInfoSesion>(&w);
    g.Ventana<TFormEditarSesion1>(&w);
    g.Ventana<TFormIntercambiar>(TTipoEntidades::Ninguna, -1, &w);
    g.Ventana<TFormConfImp>(&w);
    g.Ventana<TFormCambioIdioma>(&w);
    g.Ventana<TFormSelecClip>(QString(), &w); // the caption without a page's suffix
    g.Ventana<TFormSelecImprimir>(1, PresentacionActual().FormatosCelda[FormatoProfe], &w);
    {
        inf::Informe vacio;
        g.Ventana<inf::TFormVistaPrevia>(vacio, &w);
    }
    g.Ventana<TMarcoSoluc>(nullptr, 0);
    // Each view names its noun in the dialog's caption.
    for (int vista = 1; vista <= NumVistas; ++vista) {
        TFormConfCelda f(PresentacionActual().FormatosCelda[FormatoDeVista(vista)], vista, &w);
        if (vista == 1) g.De(&f);
        f.TituloVista();
    }
}

} // namespace

std::vector<Entrada> TextosDeVentanas(std::set<std::string>* componentes)
{
    std::vector<Entrada> r;
    CarpetasTemporales carpetas;
    const fs::path& dir = carpetas.Dir();
    plat::Contestador cajas; // nothing may wait for an answer here
    // The windows are built over a presentation and a language of the tool's
    // own, with no language file open: every lookup gives its built-in text.
    modelo::TPresentacion presentacion;
    modelo::PresentacionEnUso presentacionEnUso(presentacion);
    modelo::TIdioma idioma;
    modelo::IdiomaEnUso idiomaEnUso(idioma);
    OyenteConsultas anterior =
        InstalaOyenteConsultas([&r](const std::string& s, const std::string& k, const std::string& d) {
            r.push_back({s, k, d});
        });
    {
        Recogida g{r, componentes};
        TDataMod modulo(dir);
        InstalaReglasModulo(modulo);
        TMainForm w;
        g.De(&w);
        TraduceTitulosYDias();
        TraduceTextosImpresion();
        RecogeMarcoDatos(g, modulo, w, dir);
        RecogeDialogosDatos(g, modulo, w);
        RecogeGeneracionSolucion(g, w, dir);
        // Keys these share with earlier windows keep the earlier texts.
        g.Ventana<TFormParaGen>(&w);
        g.Ventana<TMarcoPlanti>(modulo, dir, &w);
        g.Ventana<TFormAnadirProfes>(modulo, &w);
        g.Ventana<TFormAnadirAulas>(modulo, &w);
        g.Ventana<TFormAnadirGrupo>(modulo, dir, &w);
    }
    InstalaOyenteConsultas(std::move(anterior));
    return r;
}

std::string ArchivoIdioma(const std::vector<Entrada>& entradas)
{
    std::vector<std::string> orden; // window sections as met
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> secciones;
    // Section and key, without case: where its entry was put.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, size_t>> vistas;
    for (const Entrada& e : entradas) {
        if (e.clave.empty()) continue;
        const auto id = std::make_pair(plat::MayusculasCp1252(e.seccion), plat::MayusculasCp1252(e.clave));
        if (const auto v = vistas.find(id); v != vistas.end()) {
            // A message key whose places carry different built-in texts is
            // written empty: each place shows its own text, and a translation
            // still reaches them all. A window's captions keep the first.
            auto& [clave, texto] = secciones[v->second.first][v->second.second];
            if (e.seccion == "Otros" && texto != e.texto) texto.clear();
            continue;
        }
        if (!secciones.count(e.seccion) && e.seccion != "Otros") orden.push_back(e.seccion);
        vistas[id] = {e.seccion, secciones[e.seccion].size()};
        secciones[e.seccion].push_back({e.clave, e.texto});
    }
    auto& otros = secciones["Otros"];
    std::sort(otros.begin(), otros.end(), [](const auto& a, const auto& b) {
        return plat::MayusculasCp1252(a.first) < plat::MayusculasCp1252(b.first);
    });
    orden.push_back("Otros");
    std::string f;
    for (const std::string& s : orden) {
        f += "[" + s + "]\r\n";
        for (const auto& [clave, texto] : secciones[s])
            f.append(clave).append("=").append(Valor(texto)).append("\r\n");
    }
    return f;
}

std::string ArchivoIdiomaDeSerie(const fs::path& raiz)
{
    std::set<std::string> componentes;
    std::vector<Entrada> todo = TextosDeVentanas(&componentes);
    for (Entrada& e : MensajesEnFuentes(raiz, componentes))
        todo.push_back(std::move(e));
    return ArchivoIdioma(todo);
}

} // namespace idioma_base
