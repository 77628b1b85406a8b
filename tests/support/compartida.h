#pragma once
// A folder seen as an office's network share: every entry shows as root's
// with mode 0777 and chmod is refused, whoever made it (bindfs, as a
// mount with fixed owner and modes does; a FAT or exFAT stick behaves
// alike). Underneath, every account may change every file of the folder
// shared (made so first), as the share's server lets the mount's own
// account do. It needs root (-o allow_other), FUSE and bindfs; a test that
// cannot have them skips with the reason.
//
// Chmod::Pasa mounts a share whose chmod reaches the folder underneath
// (its modes are still shown as 0777), as some servers do. remontar() brings
// the share back the way a network share comes back after a crash: at the
// same place, under another device number.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

class Compartida {
public:
    enum class Chmod { Negado, Pasa };

    Compartida(const QString &origen, const QString &montaje, Chmod chmod = Chmod::Negado)
        : m_origen(origen), m_montaje(montaje), m_chmod(chmod)
    {
        if (::geteuid() != 0) {
            porque = QStringLiteral("needs root, to mount a share for every account (bindfs -o allow_other)");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            porque = QStringLiteral("no FUSE here (/dev/fuse)");
            return;
        }
        m_bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (m_bindfs.isEmpty()) {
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
        m_montada = montarCompartida();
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

    // The device number the mount point shows (0 when it cannot be read).
    dev_t dispositivo() const
    {
        struct stat st {};
        return ::stat(QFile::encodeName(m_montaje).constData(), &st) == 0 ? st.st_dev : 0;
    }

    // Unmounts the share and mounts it again at the same place, another
    // FUSE mount holding the number it had meanwhile, so that the kernel
    // hands the share another one. False, with porque set, when it could
    // not be unmounted or mounted again.
    bool remontar()
    {
        if (!m_montada)
            return false;
        const dev_t antes = dispositivo();
        if (QProcess::execute(QStringLiteral("umount"), {m_montaje}) != 0) {
            porque = QStringLiteral("the share could not be unmounted (busy?)");
            return false;
        }
        m_montada = false;
        // Numbers are handed out lowest first: throw-away mounts until one
        // holds the number freed (one is usually enough).
        QTemporaryDir relleno;
        QStringList rellenos;
        for (int i = 0; i < 8 && relleno.isValid(); ++i) {
            const QString origen = relleno.filePath(QStringLiteral("origen%1").arg(i));
            const QString montaje = relleno.filePath(QStringLiteral("montaje%1").arg(i));
            QDir().mkpath(origen);
            QDir().mkpath(montaje);
            if (!montar({origen, montaje}))
                break;
            rellenos << montaje;
            struct stat st {};
            if (::stat(QFile::encodeName(montaje).constData(), &st) == 0 && st.st_dev == antes)
                break;
        }
        m_montada = montarCompartida();
        for (const QString &r : std::as_const(rellenos)) {
            if (QProcess::execute(QStringLiteral("umount"), {r}) != 0)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), r});
        }
        return m_montada;
    }

private:
    // bindfs with these arguments; false, with what it said in *salida, when it did not mount.
    bool montar(const QStringList &argumentos, QString *salida = nullptr) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_bindfs, argumentos);
        const bool ok = p.waitForFinished(20000) && p.exitCode() == 0;
        if (!ok && salida)
            *salida = QString::fromLocal8Bit(p.readAll()).trimmed();
        return ok;
    }
    bool montarCompartida()
    {
        QStringList argumentos = {QStringLiteral("--force-user=root"), QStringLiteral("--force-group=root"),
                                  QStringLiteral("--perms=a=rwx")};
        if (m_chmod == Chmod::Negado)
            argumentos << QStringLiteral("--chmod-deny");
        argumentos << QStringLiteral("--create-with-perms=a+rwX") << QStringLiteral("-o") << QStringLiteral("allow_other")
                   << m_origen << m_montaje;
        QString salida;
        if (!montar(argumentos, &salida)) {
            porque = QStringLiteral("bindfs did not mount the share: ") + salida;
            return false;
        }
        struct statfs fs {};
        const bool montada = ::statfs(QFile::encodeName(m_montaje).constData(), &fs) == 0 && fs.f_type == 0x65735546;   // FUSE
        if (!montada)
            porque = QStringLiteral("the share is not mounted");
        return montada;
    }

    QString m_origen, m_montaje, m_bindfs;
    Chmod m_chmod = Chmod::Negado;
    bool m_montada = false;
};
