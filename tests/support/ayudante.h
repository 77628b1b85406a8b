#pragma once
// A test program's helper mode: what one of its tests runs in another
// process, the program started again with "--<mode>" and its arguments,
// which main() hands to a plain function instead of QTest::qExec. It tells
// how it went by its exit status alone: 0, or 2 with the error on standard
// error, for the test to check.
#include "common/errorarchivo.h"
#include "platform/database.h"
#include <QString>
#include <cstdio>
#include <functional>
#include <stdexcept>

// A check of a helper mode that did not hold, as the error it reports.
struct FalloAyudante : std::runtime_error {
    explicit FalloAyudante(const QString &que) : std::runtime_error(que.toStdString()) {}
};

// Stops the helper mode with `que` unless `cierto`.
inline void exigir(bool cierto, const QString &que)
{
    if (!cierto)
        throw FalloAyudante(que);
}

// What a helper mode runs: exit status 0, or 2 with the error on standard
// error (a file's or the database's with its number first).
inline int comoAyudante(const std::function<void()> &f)
{
    try {
        f();
        return 0;
    } catch (const ErrorArchivo &e) {
        std::fprintf(stderr, "%d %s\n", e.numero, qPrintable(e.descripcion));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
    } catch (const FalloAyudante &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 2;
}
