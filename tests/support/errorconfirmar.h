#pragma once
// A COMMIT that reports an error after it took effect, as one whose rows
// reached the disk before the folder's sync failed: the next COMMIT on the
// connection throws the disk error once it has committed, and the lines the
// run writes to its log are kept.
#include "platform/database.h"
#include "platform/runlog.h"
#include <QStringList>

class ErrorAlConfirmar {
public:
    explicit ErrorAlConfirmar(Database &db) : m_db(db)
    {
        m_antes = runlog::setHandler([this](const QString &l) { lineas << l; });
        m_db.setAfterHook([this](const QString &sql) {
            if (sql == QLatin1String("COMMIT") && !ocurrio) {
                ocurrio = true;
                throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco o de red (disk I/O error)."));
            }
        });
    }
    ~ErrorAlConfirmar()
    {
        m_db.setAfterHook({});
        runlog::setHandler(m_antes);
    }
    ErrorAlConfirmar(const ErrorAlConfirmar &) = delete;
    ErrorAlConfirmar &operator=(const ErrorAlConfirmar &) = delete;

    bool ocurrio = false;
    QStringList lineas;

private:
    Database &m_db;
    runlog::Handler m_antes;
};
