#include "platform/heldfile.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The descriptor still names the file at path (a cleaner may have removed it
// between the open and the lock).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A new random name "<prefix><hex><suffix>" in dir.
QString candidateIn(const QDir &dir, const QString &prefix, const QString &suffix)
{
    return dir.absoluteFilePath(prefix + QString::number(QRandomGenerator::system()->generate64(), 16) + suffix);
}

} // namespace

namespace heldfile {

Held::Held(Held &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_error(other.m_error)
{
}

Held &Held::operator=(Held &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_error = other.m_error;
    }
    return *this;
}

void Held::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool Held::names(const QString &path) const
{
    return m_fd >= 0 && sameFile(m_fd, QFile::encodeName(path));
}

Held Held::failed(int errnum)
{
    Held h;
    h.m_error = errnum;
    return h;
}

Held create(const QString &folder, const QString &prefix, const QString &suffix)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = candidateIn(dir, prefix, suffix);
        const QByteArray native = QFile::encodeName(candidate);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            return Held::failed(errno);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, native)) {
            ::close(fd);
            continue;
        }
        Held h;
        h.m_fd = fd;
        h.m_path = candidate;
        return h;
    }
    return Held::failed(EEXIST);
}

namespace {

// The names "<prefix>*<suffix>" of folder's regular files, read straight from
// the folder: a name filter would compile a regular expression, costlier
// than the whole listing.
QList<QByteArray> namesIn(const QByteArray &base, const QString &prefix, const QString &suffix)
{
    const QByteArray pre = QFile::encodeName(prefix), suf = QFile::encodeName(suffix);
    QList<QByteArray> names;
    if (DIR *d = ::opendir(base.constData())) {
        while (const dirent *e = ::readdir(d)) {
            if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN)
                continue;
            const QByteArray name(e->d_name);
            if (name.size() >= pre.size() + suf.size() && name.startsWith(pre) && name.endsWith(suf))
                names << name;
        }
        ::closedir(d);
    }
    return names;
}

} // namespace

int removeOrphans(const QString &folder, const QString &prefix, const QString &suffix)
{
    int removed = 0;
    const QByteArray base = QFile::encodeName(QDir(folder).absolutePath()) + '/';
    for (const QByteArray &name : namesIn(base, prefix, suffix)) {
        const QByteArray native = base + name;
        const Held h = take(QFile::decodeName(native), 0);
        if (h.isHeld() && ::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

QStringList list(const QString &folder, const QString &prefix, const QString &suffix)
{
    QStringList l;
    for (const QByteArray &name : namesIn(QFile::encodeName(QDir(folder).absolutePath()) + '/', prefix, suffix))
        l << QFile::decodeName(name);
    return l;
}

Held take(const QString &path, int waitMs)
{
    const QByteArray native = QFile::encodeName(path);
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return Held::failed(errno);
        struct stat st {};
        const int e = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EISDIR);
        if (e != 0) {
            ::close(fd);
            return Held::failed(e);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Whoever held it may have removed it, or put another file in its place.
            if (sameFile(fd, native)) {
                Held h;
                h.m_fd = fd;
                h.m_path = QFile::decodeName(native);
                return h;
            }
            ::close(fd);
            continue;
        }
        const int bloqueo = errno;
        ::close(fd);
        if (bloqueo != EWOULDBLOCK && bloqueo != EINTR)
            return Held::failed(bloqueo);
        if (deadline.hasExpired())
            return Held::failed(EWOULDBLOCK);
        QThread::msleep(5);
    }
}

} // namespace heldfile
