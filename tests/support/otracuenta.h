#pragma once
// Programs a test runs as another account, which needs root. What such a
// program runs is copied where that account can reach it: the build folder
// may not be reachable (a checkout under /root, or inside a folder only its
// owner can enter), and so may not the test's own temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace otracuenta {

constexpr int kNadie = 65534;   // nobody
constexpr int kOtra = 1;        // daemon: a second account, another than nobody

// "" when this process can run programs as other accounts; otherwise why not.
inline QString porQueNo()
{
    return ::geteuid() == 0 ? QString() : QStringLiteral("needs root, to run programs as other accounts");
}

// Makes every folder from carpeta up to (not including) hasta searchable
// by every account, and checks that hasta and each folder above it is.
// "" when carpeta can be reached; otherwise why not.
inline QString abrirCamino(const QString &carpeta, const QString &hasta)
{
    const QString tope = QDir::cleanPath(QDir(hasta).absolutePath());
    for (QString d = QDir::cleanPath(QDir(carpeta).absolutePath()); d != tope && d != QLatin1String("/");
         d = QFileInfo(d).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(d).constData(), &st) != 0
            || ::chmod(QFile::encodeName(d).constData(), (st.st_mode & 07777) | 0011) != 0)
            return QStringLiteral("cannot open the folder '%1' to other accounts").arg(d);
    }
    for (QString d = tope;; d = QFileInfo(d).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(d).constData(), &st) != 0 || (st.st_mode & 0001) == 0)
            return QStringLiteral("the folder '%1' does not let other accounts through").arg(d);
        if (d == QLatin1String("/"))
            break;
    }
    return QString();
}

// Copies of files (the test's program, a preloaded library) in the folder
// destino, readable and runnable by every account.
inline QString copiar(const QStringList &archivos, const QString &destino, QStringList *copias)
{
    if (!QDir().mkpath(destino) || ::chmod(QFile::encodeName(destino).constData(), 0755) != 0)
        return QStringLiteral("cannot make the folder '%1'").arg(destino);
    for (const QString &a : archivos) {
        const QString copia = QDir(destino).filePath(QFileInfo(a).fileName());
        QFile::remove(copia);
        if (!QFile::copy(a, copia) || ::chmod(QFile::encodeName(copia).constData(), 0755) != 0)
            return QStringLiteral("cannot copy '%1' to '%2'").arg(a, destino);
        *copias << copia;
    }
    return QString();
}

// What a child process runs first to become the account uid (its group the
// same number); it ends with 98 when it cannot.
inline std::function<void()> como(int uid)
{
    return [uid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid_t(uid)) != 0)
            ::_exit(98);
    };
}

} // namespace otracuenta
