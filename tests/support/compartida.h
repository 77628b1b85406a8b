#pragma once
// A folder seen as an office's network share: every entry shows as root's
// with mode 0777 and chmod is refused, whoever made it (bindfs, as a
// mount with fixed owner and modes does; a FAT or exFAT stick behaves
// alike). Underneath, every account may change every file of the folder
// shared (made so first), as the share's server lets the mount's own
// account do. It needs root (-o allow_other), FUSE and bindfs; a test that
// cannot have them skips with the reason.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

class Compartida {
public:
    Compartida(const QString &origen, const QString &montaje) : m_montaje(montaje)
    {
        if (::geteuid() != 0) {
            porque = QStringLiteral("needs root, to mount a share for every account (bindfs -o allow_other)");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            porque = QStringLiteral("no FUSE here (/dev/fuse)");
            return;
        }
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty()) {
            porque = QStringLiteral("bindfs is not installed");
            return;
        }
        ::chmod(QFile::encodeName(origen).constData(), 0777);
        QDirIterator todo(origen, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (todo.hasNext()) {
            const QString ruta = todo.next();
            ::chmod(QFile::encodeName(ruta).constData(), todo.fileInfo().isDir() ? 0777 : 0666);
        }
        QDir().mkpath(montaje);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(bindfs, {QStringLiteral("--force-user=root"), QStringLiteral("--force-group=root"),
                         QStringLiteral("--perms=a=rwx"), QStringLiteral("--chmod-deny"),
                         QStringLiteral("--create-with-perms=a+rwX"), QStringLiteral("-o"),
                         QStringLiteral("allow_other"), origen, montaje});
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            porque = QStringLiteral("bindfs did not mount the share: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
            return;
        }
        struct statfs fs {};
        m_montada = ::statfs(QFile::encodeName(montaje).constData(), &fs) == 0 && fs.f_type == 0x65735546;   // FUSE
        if (!m_montada)
            porque = QStringLiteral("the share is not mounted");
    }
    ~Compartida()
    {
        if (m_montada)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_montaje});
    }
    Compartida(const Compartida &) = delete;
    Compartida &operator=(const Compartida &) = delete;

    bool montada() const { return m_montada; }
    QString porque;

private:
    QString m_montaje;
    bool m_montada = false;
};
