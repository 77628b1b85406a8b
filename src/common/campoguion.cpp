/*
 * Copies the text and swaps each CR or LF for a blank, keeping its length.
 */
#include "common/campoguion.h"

QString fCampoGuion(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return r;
}
