#pragma once
// What a run wants known without failing because of it (an error after its
// work was stored, a file it left alone): one line on standard error,
// "<program>: <text>". Tests install a handler that records the lines.
#include <QString>
#include <functional>

namespace runlog {

using Handler = std::function<void(const QString &line)>;

void write(const QString &line);

// Installs a handler; returns the previous one.
Handler setHandler(Handler h);

} // namespace runlog
