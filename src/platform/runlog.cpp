/*
 * Sends each line to the installed handler, or else to standard error prefixed with the program's
 * short name; setHandler() swaps the handler, which is held in one function-local static.
 */
#include "platform/runlog.h"

#include <cerrno>
#include <cstdio>

namespace runlog {
namespace {

Handler &installed()
{
    static Handler h;
    return h;
}

} // namespace

void write(const QString &line)
{
    if (const Handler &h = installed()) {
        h(line);
        return;
    }
    const QByteArray texto = (QString::fromLocal8Bit(program_invocation_short_name) + QStringLiteral(": ") + line).toLocal8Bit();
    std::fprintf(stderr, "%s\n", texto.constData());
    std::fflush(stderr);
}

Handler setHandler(Handler h)
{
    Handler previous = installed();
    installed() = std::move(h);
    return previous;
}

} // namespace runlog
