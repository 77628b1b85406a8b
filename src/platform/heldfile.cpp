/*
 * Creates, takes and clears files guarded by an exclusive flock, working on names relative to an
 * open folder descriptor. createAt tries random names through createNamedAt, which creates with
 * O_EXCL and then locks. takeAt repeats open, lock and check until it holds the file then under
 * the name or its deadline passes. removeOrphansAt unlinks each matching name only while holding
 * it. After every lock, sameFile confirms the descriptor is still the file called name.
 */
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

// The descriptor still names the file called name in the folder (a cleaner
// may have removed it between the open and the lock).
bool sameFile(int fd, int dirfd, const char *name)
{
    struct stat open {}, named {};
    // st_nlink of 0 marks a file unlinked while open. The device and inode of the entry, with no
    // link followed, must equal the descriptor's, so a file or link put in its place does not
    // match.
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::fstatat(dirfd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QString joined(const QString &folderPath, const QByteArray &name)
{
    return QDir(folderPath).absoluteFilePath(QFile::decodeName(name));
}

// The folder at path, open for the calls on its names; -1 with errno set.
int openFolder(const QString &folder)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return ::open(QFile::encodeName(QDir(folder).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

class FolderFd {
public:
    // m_fd is declared before m_error, so errno is read right after the open, before anything can
    // overwrite it.
    explicit FolderFd(const QString &folder) : m_fd(openFolder(folder)), m_error(m_fd < 0 ? errno : 0) {}
    ~FolderFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFd(const FolderFd &) = delete;
    FolderFd &operator=(const FolderFd &) = delete;
    int fd() const { return m_fd; }
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error;
};

} // namespace

namespace heldfile {

Held::Held(Held &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_name(std::move(other.m_name)),
      m_error(other.m_error)
{
}

Held &Held::operator=(Held &&other) noexcept
{
    // Without the self-check, close() would shut the very descriptor being kept.
    if (this != &other) {
        // The file held until now is released before the other's is taken over.
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_name = std::move(other.m_name);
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
    // The path is resolved from the working directory, and its final link is not followed.
    return m_fd >= 0 && sameFile(m_fd, AT_FDCWD, QFile::encodeName(path).constData());
}

Held Held::failed(int errnum)
{
    Held h;
    h.m_error = errnum;
    return h;
}

Held create(const QString &folder, const QString &prefix, const QString &suffix)
{
    const FolderFd dir(folder);
    if (dir.fd() < 0)
        return Held::failed(dir.error());
    return createAt(dir.fd(), folder, prefix, suffix);
}

Held createAt(int dirfd, const QString &folderPath, const QString &prefix, const QString &suffix, mode_t mode)
{
    const QByteArray pre = QFile::encodeName(prefix), suf = QFile::encodeName(suffix);
    // Up to 100 random names are tried. EEXIST (name taken, or lost between creation and lock) and
    // EINTR retry, and any other error returns at once. The number is hex without leading zeros:
    // 255 gives "ff".
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = pre + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + suf;
        Held h = createNamedAt(dirfd, folderPath, name, mode);
        if (h.isHeld() || (h.error() != EEXIST && h.error() != EINTR))
            return h;
    }
    return Held::failed(EEXIST);
}

Held createNamedAt(int dirfd, const QString &folderPath, const QByteArray &name, mode_t mode)
{
    if (dirfd < 0)
        return Held::failed(EBADF);
    // O_EXCL fails with EEXIST whenever the name exists, a dangling link included.
    const int fd = ::openat(dirfd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return Held::failed(errno);
    // Made just now, so no other process holds it; a cleaner may still have
    // removed it between the two calls.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, dirfd, name.constData())) {
        ::close(fd);
        // Reported as EEXIST so that createAt moves on to another name.
        return Held::failed(EEXIST);
    }
    Held h;
    h.m_fd = fd;
    h.m_name = name;
    h.m_path = joined(folderPath, name);
    return h;
}

QList<QByteArray> listAt(int dirfd, const QString &prefix, const QString &suffix)
{
    // Read straight from the folder: a name filter would compile a regular
    // expression, costlier than the whole listing.
    const QByteArray pre = QFile::encodeName(prefix), suf = QFile::encodeName(suffix);
    QList<QByteArray> names;
    // fdopendir takes ownership of its descriptor and closedir closes it, so a fresh one is opened
    // on the same folder and the caller's dirfd stays open.
    const int own = dirfd < 0 ? -1 : ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return names;
    DIR *d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return names;
    }
    while (const dirent *e = ::readdir(d)) {
        // DT_UNKNOWN is kept because not every filesystem fills d_type. A name that is not a
        // regular file is later refused by takeAt with EISDIR.
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN)
            continue;
        const QByteArray name(e->d_name);
        // The length check stops prefix and suffix from overlapping. With "ab" and "ba", the name
        // "aba" (3 bytes, fewer than 4) is refused.
        if (name.size() >= pre.size() + suf.size() && name.startsWith(pre) && name.endsWith(suf))
            names << name;
    }
    ::closedir(d);
    return names;
}

int removeOrphansAt(int dirfd, const QString &prefix, const QString &suffix)
{
    int removed = 0;
    for (const QByteArray &name : listAt(dirfd, prefix, suffix)) {
        // A wait of 0 gives one try, so a file some process holds fails with EWOULDBLOCK and is
        // left alone.
        const Held h = takeAt(dirfd, name, QString(), 0);
        // The name is unlinked while the lock is held, and h releases it at the end of the
        // iteration.
        if (h.isHeld() && ::unlinkat(dirfd, name.constData(), 0) == 0)
            ++removed;
    }
    return removed;
}

int removeOrphans(const QString &folder, const QString &prefix, const QString &suffix)
{
    const FolderFd dir(folder);
    // A folder that cannot be opened counts as nothing removed.
    return dir.fd() < 0 ? 0 : removeOrphansAt(dir.fd(), prefix, suffix);
}

Held takeAt(int dirfd, const QByteArray &name, const QString &folderPath, int waitMs)
{
    if (dirfd < 0)
        return Held::failed(EBADF);
    // 0 has already expired, so only one attempt is made. A negative wait never expires.
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        // O_NONBLOCK keeps a FIFO or device from blocking the open before its type is checked.
        // O_NOFOLLOW fails with ELOOP on a link.
        const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return Held::failed(errno);
        struct stat st {};
        // Anything but a regular file fails as EISDIR.
        const int e = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EISDIR);
        if (e != 0) {
            ::close(fd);
            return Held::failed(e);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Whoever held it may have removed it, or put another file in its place.
            if (sameFile(fd, dirfd, name.constData())) {
                Held h;
                h.m_fd = fd;
                h.m_name = name;
                h.m_path = joined(folderPath, name);
                return h;
            }
            ::close(fd);
            // The name now holds another file or nothing, so the loop opens again. A vanished name
            // ends with ENOENT from openat.
            continue;
        }
        const int bloqueo = errno;
        ::close(fd);
        // Only a held lock or an interruption is waited out; any other lock error fails.
        if (bloqueo != EWOULDBLOCK && bloqueo != EINTR)
            return Held::failed(bloqueo);
        if (deadline.hasExpired())
            return Held::failed(EWOULDBLOCK);
        // Polls every 5 ms: a wait of 100 ms gives about 20 tries.
        QThread::msleep(5);
    }
}

} // namespace heldfile
