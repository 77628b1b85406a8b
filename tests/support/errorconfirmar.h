#pragma once
// A COMMIT that reports an error after it took effect, as one whose rows
// reached the disk before the folder's sync failed: the next COMMIT on the
// connection throws the disk error once it has committed, and the lines the
// run writes to its log are kept. Asked for, the COMMIT fails before it
// stores instead, and the read that follows it fails at its BEGIN, so that
// the writer cannot tell whether its rows are stored.
#include "platform/database.h"
#include "platform/runlog.h"
#include <QStringList>

class ErrorAlConfirmar {
public:
    enum class Commit { Guarda, NoGuarda };
    enum class Relectura { Posible, Falla };

    explicit ErrorAlConfirmar(Database &db, Commit commit = Commit::Guarda, Relectura relectura = Relectura::Posible)
        : m_db(db)
    {
        m_antes = runlog::setHandler([this](const QString &l) { lineas << l; });
        const auto fallar = [this, relectura] {
            ocurrio = true;
            m_relecturaFalla = relectura == Relectura::Falla;
            throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco o de red (disk I/O error)."));
        };
        const auto esCommit = [this](const QString &sql) { return sql == QLatin1String("COMMIT") && !ocurrio; };
        m_antesDeEjecutar = commit == Commit::NoGuarda || relectura == Relectura::Falla;
        if (m_antesDeEjecutar)
            m_db.setFaultHook([this, commit, fallar, esCommit](const QString &sql) {
                if (m_relecturaFalla && sql == QLatin1String("BEGIN")) {
                    m_relecturaFalla = false;
                    throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco o de red (disk I/O error)."));
                }
                if (commit == Commit::NoGuarda && esCommit(sql))
                    fallar();
            });
        m_db.setAfterHook([commit, fallar, esCommit](const QString &sql) {
            if (commit == Commit::Guarda && esCommit(sql))
                fallar();
        });
    }
    ~ErrorAlConfirmar()
    {
        m_db.setAfterHook({});
        if (m_antesDeEjecutar)
            m_db.setFaultHook({});
        runlog::setHandler(m_antes);
    }
    ErrorAlConfirmar(const ErrorAlConfirmar &) = delete;
    ErrorAlConfirmar &operator=(const ErrorAlConfirmar &) = delete;

    bool ocurrio = false;
    QStringList lineas;

private:
    Database &m_db;
    runlog::Handler m_antes;
    bool m_antesDeEjecutar = false;
    bool m_relecturaFalla = false;
};
