#pragma once
// Waiting in a test for what another process, an X server or a window
// manager does in its own time.
#include <QElapsedTimer>
#include <QtTest>
#include <functional>

// Waits, events running, until condicion holds; false once ms have gone by.
inline bool esperar(const std::function<bool()> &condicion, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}
