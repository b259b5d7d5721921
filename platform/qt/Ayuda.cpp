/*
 * Gives up before trying a browser when the page file does not exist. The caller's function
 * receives the URL as text, while Qt's desktop service receives the QUrl itself.
 */
#include "platform/qt/Ayuda.h"

#include "platform/Archivos.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace plat {

bool AbreAyudaHtml(const std::filesystem::path& carpetaPrograma, const AbreUrl& navegador)
{
    const fs::path carpeta = BuscaEnCarpeta(carpetaPrograma, "ayuda");
    const fs::path inicio = BuscaEnCarpeta(carpeta, "index.html");
    if (!ExisteArchivo(inicio)) return false;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(inicio.string()));
    return navegador ? navegador(url.toString().toStdString()) : QDesktopServices::openUrl(url);
}

} // namespace plat
