/*
 * Fills the message template with what was kept, then the error's number and description, in that
 * order.
 */
#include "common/avisoconfirmar.h"

QString fAvisoAlConfirmar(const QString &hecho, const DbError &error)
{
    return QStringLiteral("%1, pero el disco o la red informó el error %2 al confirmar los cambios: %3\n"
                          "Revise el disco antes de continuar.")
        .arg(hecho)
        .arg(error.number)
        .arg(error.description);
}
