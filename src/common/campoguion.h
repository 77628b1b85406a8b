#pragma once
// A text typed or stored (a name, a cheque number, a key from the command
// line) as a field of a line of a file the host reads (a print script, a
// receipt): as it is, "|", "<!" and tabs included, but for its line ends:
// each CR and each LF becomes a blank in its place, so that the text adds no
// line (no command of its own) and fixed-pitch columns stay where they were.
#include <QString>

QString fCampoGuion(const QString &texto);
