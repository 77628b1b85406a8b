#pragma once
// A file that could not be created, written or renamed: the runtime's error
// number as the rest of the system gives it (vbFileError: 61 disk full,
// 75 access to the path or file, 76 path not found, 57 input/output
// otherwise) and a Spanish description that names the file.
#include <QDir>
#include <QString>
#include <stdexcept>

#include "platform/syserror.h"

struct ErrorArchivo : std::runtime_error {
    ErrorArchivo(int numero, const QString &descripcion)
        : std::runtime_error(descripcion.toStdString()), numero(numero), descripcion(descripcion) {}
    int numero;
    QString descripcion;
};

// "<que> '<ruta>' (<cause>)." with the number of errnum's cause; the file
// named as a reader writes it ("RPT//x.txt" is "RPT/x.txt").
inline ErrorArchivo fErrorArchivo(const QString &que, const QString &ruta, int errnum)
{
    return ErrorArchivo(vbFileError(errnum),
                        QStringLiteral("%1 '%2' (%3).").arg(que, QDir::cleanPath(ruta), sysCause(errnum)));
}
