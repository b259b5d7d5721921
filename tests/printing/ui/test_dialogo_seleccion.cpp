// The department box of the selection dialogs (print and clipboard): it
// offers the departments of the program's table; a table that cannot be read
// is said, and in place of the list the dialog says why, never offering part
// of a list, or none, as if it were all there is. A department can still be
// typed.
#include "common/ControlDeVentana.h"
#include "common/ModuloPrueba.h"
#include "dataentry/Modulo.h"
#include "model/FormatoCelda.h"
#include "platform/Mensajes.h"
#include "platform/tablas/Tabla.h"
#include "printing/ui/FormSelecClip.h"
#include "printing/ui/FormSelecImprimir.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class DialogoSeleccion : public tvtest::ConModulo
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConModulo::SetUp());
        // The dialogs read the file as it is now.
        M().TablaDepart.Cierra();
        depart = M().TablaDepart.Ruta();
        ASSERT_TRUE(fs::exists(depart)) << depart;
    }
    fs::path depart;
};

QStringList Lista(const QComboBox& c)
{
    QStringList v;
    for (int i = 0; i < c.count(); ++i)
        v << c.itemText(i);
    return v;
}

TEST_F(DialogoSeleccion, NuncaMuestraUnaListaQueNoHaPodidoLeer)
{
    const struct
    {
        const char* que;
        std::function<void(const fs::path&)> prepara;
        QStringList departamentos; // the table's, in its order
        bool leida;
    } casos[] = {
        {"vacia", [](const fs::path&) {}, {}, true},
        {"con filas",
         [](const fs::path&) {
             plat::Tabla t("Tarvel", "Depart.dbf");
             t.Abre();
             for (const char* d : {"M\xFAsica", "Lengua"}) {
                 t.Anade();
                 t("DEP").FijaTexto(d);
                 t.Publica();
             }
         },
         {QStringLiteral("Música"), QStringLiteral("Lengua")},
         true},
        {"no es una tabla",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "no es una tabla"; },
         {},
         false},
        {"una tuberia",
         [](const fs::path& p) {
             fs::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         {},
         false},
        {"sin tabla", [](const fs::path& p) { fs::remove(p); }, {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_NO_FATAL_FAILURE(c.prepara(depart));
        modelo::TFormatoCelda formato;
        plat::Contestador caja;
        const auto imprimir = std::make_unique<TFormSelecImprimir>(1, formato);
        const auto clip = std::make_unique<TFormSelecClip>(QStringLiteral("TabProfe"));
        for (QDialog* d : {static_cast<QDialog*>(imprimir.get()), static_cast<QDialog*>(clip.get())}) {
            SCOPED_TRACE(d->objectName().toStdString());
            const auto& box = tvtest::Control<QComboBox>(*d, "EdDepart");
            const auto& aviso = tvtest::Control<QLabel>(*d, "labListaNoHecha");
            QStringList esperada = c.departamentos;
            if (d == clip.get()) {
                // The clipboard's: a blank first, the rest by name.
                esperada.sort();
                esperada.prepend(QString());
            }
            if (c.leida) {
                EXPECT_EQ(Lista(box), esperada);
                EXPECT_TRUE(aviso.isHidden());
            } else {
                EXPECT_EQ(Lista(box), d == clip.get() ? QStringList{QString()} : QStringList{});
                EXPECT_FALSE(aviso.isHidden());
                EXPECT_TRUE(aviso.text().startsWith(QStringLiteral("No se ha podido hacer la lista.\n")))
                    << aviso.text().toStdString();
                EXPECT_TRUE(box.isEditable()) << "a department is still typed";
            }
        }
        // One box for each dialog that could not read the table, saying why,
        // as the place of its list does.
        ASSERT_EQ(caja.Cajas().size(), c.leida ? 0u : 2u);
        for (const plat::CajaMensaje& m : caja.Cajas()) {
            EXPECT_NE(m.texto, "");
            EXPECT_TRUE(tvtest::Control<QLabel>(*clip, "labListaNoHecha")
                            .text()
                            .endsWith(QString::fromLatin1(m.texto.c_str())));
        }
    }
}

} // namespace
