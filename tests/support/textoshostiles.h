#pragma once
// Texts that hold the markers of the files they go into, as a taxpayer's
// name or a cheque number may: the text receipt's tag opening "<!", the
// print script's separator "|", line ends, a tab and other control
// characters. Each with what a line of those files must hold for it, the
// same in the text receipt and in a field of a print script for the host:
// the text as it stands, "|", "<!" and tab included, but each CR and each
// LF as a blank in its place, so that it adds no line.
#include <QList>
#include <QString>

namespace textoshostiles {

struct Caso {
    const char *fila;
    QString texto, enLinea;
};

inline QList<Caso> casos()
{
    return {
        {"etiqueta sin cierre", "12345<!6", "12345<!6"},
        {"etiqueta desconocida", "123<!b!>45", "123<!b!>45"},
        {"salto de pagina", "ACME <!np!> S.A.", "ACME <!np!> S.A."},
        {"etiqueta al comienzo", "<!ACME", "<!ACME"},
        {"orden del guion en otra linea", "ACME|S.A.\r\npCuadro|0|0|10500|15000|0|",
         "ACME|S.A.  pCuadro|0|0|10500|15000|0|"},
        {"menor que solo", "ACME < S.A.", "ACME < S.A."},
        {"cierre solo", "ACME !> S.A.", "ACME !> S.A."},
        {"retorno de carro", "ACME\rS.A.", "ACME S.A."},
        {"salto de linea", "ACME\nS.A.", "ACME S.A."},
        {"barra", "ACME|S.A.", "ACME|S.A."},
        {"barra entre blancos y acento", "TRANSPORTES EL CÓNDOR | SUR S.R.L.", "TRANSPORTES EL CÓNDOR | SUR S.R.L."},
        {"tabulador", "ACME\tS.A.", "ACME\tS.A."},
        {"avance de hoja", "ACME\fS.A.", "ACME\fS.A."},
        {"tabulador, barra y etiqueta con fin de linea", "A\t|<!np!>\r\nB", "A\t|<!np!>  B"},
    };
}

} // namespace textoshostiles
