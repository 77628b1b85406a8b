/*
 * Changes the program's current folder, first rewriting any relative user-folder environment
 * variables as absolute paths against the folder the program was in.
 */
#include "platform/carpetaactual.h"

#include <QDir>
#include <QFile>

namespace carpetaactual {

void fijarCarpetasDelUsuario()
{
    for (const char *variable : {"QX_WINDIR", "QX_PRINTER_PDF"}) {
        const QString valor = qEnvironmentVariable(variable);
        if (!valor.isEmpty() && QDir::isRelativePath(valor))
            qputenv(variable, QFile::encodeName(QDir::current().absoluteFilePath(valor)));
    }
}

bool cambiar(const QString &folder)
{
    if (!QDir(folder).exists())
        return false;
    // Must run before setCurrent, or a relative value would be resolved against the new folder.
    fijarCarpetasDelUsuario();
    return QDir::setCurrent(folder);
}

} // namespace carpetaactual
