/*
 * Prepares throw-away host folders and SQLite databases for tests, and observes what code under
 * test does to them. crearBase runs the statements that sentenciasEsquema reads from the schema
 * file. Entorno builds a temporary tree, points $QX_WINDIR at it, creates the database and then
 * writes the INI, and its destructor restores the variable and the current folder.
 * BloqueoExclusivo and EscrituraAjena each hold a SQLite lock through a connection of their own,
 * named with a counter so that none collides with another still registered. Each connection is
 * dropped in an inner scope before removeDatabase is called.
 */
#include "testdb.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <chrono>

namespace testdb {

QStringList sentenciasEsquema()
{
    // An unopenable schema file gives an empty list, which crearBase reports as an unreadable
    // schema.
    QFile f(QStringLiteral(QX_SCHEMA_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Comment lines are dropped before splitting on ';', so a ';' inside them cannot cut off a
        // fragment; a "--" after code on the same line is kept.
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    QStringList out;
    // The text after the last ';' is usually blank and is skipped here. For example, "CREATE
    // A(x);\nCREATE B(y);\n" gives two statements.
    for (const QString &s : text.split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    }
    return out;
}

bool crearBase(const QString &path, QString *error)
{
    static int counter = 0;
    const QString name = QStringLiteral("qxtest-create-%1").arg(++counter);
    bool ok = true;
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        h.setDatabaseName(path);
        if (!h.open()) {
            ok = false;
            if (error)
                *error = h.lastError().text();
        }
        const QStringList stmts = sentenciasEsquema();
        if (ok && stmts.isEmpty()) {
            ok = false;
            if (error)
                *error = QStringLiteral("schema not readable: ") + QStringLiteral(QX_SCHEMA_FILE);
        }
        // One transaction: a commit (and its syncs) per statement made every
        // test's fresh database cost most of a second on a busy disk.
        if (ok && !QSqlQuery(h).exec(QStringLiteral("BEGIN"))) {
            ok = false;
            if (error)
                *error = h.lastError().text();
        }
        // After the first failing statement, no later one runs and COMMIT is skipped. Closing the
        // connection then leaves the file without the partial schema's transaction.
        for (const QString &s : stmts) {
            if (!ok)
                break;
            QSqlQuery q(h);
            if (!q.exec(s)) {
                ok = false;
                if (error)
                    *error = q.lastError().text() + QStringLiteral(" in: ") + s;
            }
        }
        if (ok && !QSqlQuery(h).exec(QStringLiteral("COMMIT"))) {
            ok = false;
            if (error)
                *error = h.lastError().text();
        }
        h.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QStringList sentenciasDe(Database &db, const std::function<void()> &llamada)
{
    QStringList l;
    // The hook captures l by reference. It is cleared before l goes out of scope.
    db.setFaultHook([&l](const QString &sql) { l << sql; });
    llamada();
    db.setFaultHook({});
    return l;
}

QStringList plan(Database &db, const QString &sql)
{
    // One NULL is bound per '?', so a query with placeholders can be planned without real values.
    const QVariantList nulos(sql.count(QLatin1Char('?')), QVariant());
    QStringList pasos;
    for (const QSqlRecord &r : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, nulos))
        pasos << r.value(QStringLiteral("detail")).toString();
    return pasos;
}

QStringList archivos(const QString &carpeta)
{
    QStringList l = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QStringList subcarpetas = QDir(carpeta).entryList({QStringLiteral(".qx-temporales*")},
                                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sub : subcarpetas) {
        for (const QString &t : QDir(QDir(carpeta).filePath(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            // The lasting ".marca" files are left out, so that only what a run composed is listed.
            if (!t.endsWith(QLatin1String(".marca")))
                l << sub + QLatin1Char('/') + t;
        }
    }
    return l;
}

QString carpetaDeLargo(const QString &base, int largo)
{
    // Names of at most 200 characters, the last one filling up to largo.
    QString ruta = QDir(base).absolutePath();
    // Each full segment adds 201 characters. For example, a base of 10 characters and largo 300
    // gives one 'd' segment (211 characters); then resto = 300 - 211 - 2 = 87, and 211 + 1 + 87 +
    // 1 = 300.
    while (largo - ruta.size() > 201)
        ruta += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    const int resto = largo - ruta.size() - 2;
    // This happens when base is already within two characters of largo, or longer than it.
    if (resto < 1)
        return QString();
    ruta += QLatin1Char('/') + QString(resto, QLatin1Char('e')) + QLatin1Char('/');
    for (const char *sub : {"RPT", "TMP", "0951"}) {
        if (!QDir().mkpath(ruta + QLatin1String(sub)))
            return QString();
    }
    return ruta.size() == largo ? ruta : QString();
}

bool escribirIni(const QString &path, const QString &sysPath, const QString &dbPath,
                 const QString &dbName, const QString &sysUser)
{
    const QStringList lines = {
        QStringLiteral("[Options]"),
        QStringLiteral("SysPath=") + sysPath,
        QStringLiteral("SysVersion=1.0"),
        QStringLiteral("DBPath=") + dbPath,
        QStringLiteral("DBName=") + dbName,
        QStringLiteral("SysMenu=1"),
        QStringLiteral("SysUser=") + sysUser,
    };
    return textfile::writeLines(path, lines);
}

BloqueoExclusivo::BloqueoExclusivo(const QString &path)
{
    static int counter = 0;
    m_connection = QStringLiteral("qxtest-lock-%1").arg(++counter);
    QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    h.setDatabaseName(path);
    // If the open fails, m_ok stays false, but the connection is still registered, so the
    // destructor removes it.
    m_ok = h.open();
    QSqlQuery q(h);
    // locking_mode=EXCLUSIVE keeps the lock after a transaction ends; BEGIN EXCLUSIVE takes it at
    // once.
    m_ok = m_ok && q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
        && q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

BloqueoExclusivo::~BloqueoExclusivo()
{
    {
        QSqlDatabase h = QSqlDatabase::database(m_connection, false);
        if (h.isOpen()) {
            // ROLLBACK ends the held transaction, and close releases the exclusive lock.
            QSqlQuery(h).exec(QStringLiteral("ROLLBACK"));
            h.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
}

EscrituraAjena::EscrituraAjena(const QString &path, int ms)
{
    m_hilo = std::thread([this, path, ms] { correr(path, ms); });
    std::unique_lock<std::mutex> l(m_mutex);
    // The predicate covers a notify that correr sends before this wait begins.
    m_cambio.wait(l, [this] { return m_listo; });
}

EscrituraAjena::~EscrituraAjena()
{
    // With a negative ms the thread waits only for soltar, so join without it would never return.
    soltar();
    m_hilo.join();
}

void EscrituraAjena::soltar()
{
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_soltar = true;
    }
    m_cambio.notify_all();
}

void EscrituraAjena::correr(const QString &path, int ms)
{
    // This counter is atomic because correr runs on a separate thread per EscrituraAjena.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("qxtest-writer-%1").arg(++counter);
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        h.setDatabaseName(path);
        // Its commit waits for the readers of the program under test.
        h.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
        // BEGIN IMMEDIATE takes the write lock now, so others can still read but cannot write
        // until the COMMIT.
        const bool ok = h.open() && QSqlQuery(h).exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            const std::lock_guard<std::mutex> l(m_mutex);
            m_activa = ok;
            m_listo = true;
        }
        m_cambio.notify_all();
        if (ok) {
            std::unique_lock<std::mutex> l(m_mutex);
            const auto soltado = [this] { return m_soltar; };
            // wait_for with the predicate returns early on soltar(); ms = 0 commits at once.
            if (ms < 0)
                m_cambio.wait(l, soltado);
            else
                m_cambio.wait_for(l, std::chrono::milliseconds(ms), soltado);
            // Unlocking first lets soltar() and the destructor go on while COMMIT waits up to the
            // 20 s busy timeout.
            l.unlock();
            QSqlQuery(h).exec(QStringLiteral("COMMIT"));
        }
        h.close();
    }
    QSqlDatabase::removeDatabase(name);
}

Entorno::Entorno(bool withDatabase, const QString &u) : usuario(u)
{
    // These are saved before the validity check, so the destructor restores them even when the
    // temporary folder failed.
    m_oldCwd = QDir::currentPath();
    m_hadWindir = qEnvironmentVariableIsSet("QX_WINDIR");
    m_oldWindir = qgetenv("QX_WINDIR");
    if (!m_dir.isValid())
        return;
    const QString root = m_dir.path();
    sysPath = root + QStringLiteral("/sistema/");
    windir = root + QStringLiteral("/windows/");
    dbPath = sysPath;
    dbName = QStringLiteral("QX000.MDB");
    rutaBase = dbPath + dbName;
    rutaIni = windir + QStringLiteral("QX000.INI");
    QDir d;
    m_ok = d.mkpath(sysPath + QStringLiteral("RPT")) && d.mkpath(sysPath + QStringLiteral("TMP"))
        && d.mkpath(sysPath + QStringLiteral("0951")) && d.mkpath(windir);
    qputenv("QX_WINDIR", windir.toLocal8Bit());
    // Each step runs only if the previous one succeeded, and the database is made before the INI
    // is written.
    if (m_ok && withDatabase)
        m_ok = crearBase(rutaBase);
    if (m_ok)
        m_ok = escribirIni(rutaIni, sysPath, dbPath, dbName, usuario);
}

Entorno::~Entorno()
{
    QDir::setCurrent(m_oldCwd);
    if (m_hadWindir)
        qputenv("QX_WINDIR", m_oldWindir);
    else
        qunsetenv("QX_WINDIR");
}

std::shared_ptr<Database> Entorno::abrir() const
{
    return Database::open(rutaBase);
}

} // namespace testdb
