#include "platform/noreplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace noreplace {

const FileSystem &realFileSystem()
{
    static const FileSystem fs{
        [](int fromDir, const char *from, int toDir, const char *to) {
            return ::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE);
        },
        [](int fromDir, const char *from, int toDir, const char *to) { return ::linkat(fromDir, from, toDir, to, 0); },
    };
    return fs;
}

int renameAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to, const FileSystem &fs,
             const Reservation &reservation)
{
    const char *f = from.constData();
    const char *t = to.constData();
    if (fs.renameNoReplace(fromDir, f, toDir, t) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the flag: a hard link takes a name only when it is free.
    if (fs.link(fromDir, f, toDir, t) == 0) {
        ::unlinkat(fromDir, f, 0);   // should this fail, the file has both names; the new one counts
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor hard links: take the name with an empty file of our own, then
    // rename over it (only that reservation is ever replaced).
    if (reservation.before) {
        if (const int e = reservation.before())
            return e;
    }
    const int fd = ::openat(toDir, t, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (::renameat(fromDir, f, toDir, t) == 0)
        return 0;
    const int error = errno;
    ::unlinkat(toDir, t, 0);
    return error;
}

int rename(const QString &from, const QString &to, const FileSystem &fs, const Reservation &reservation)
{
    return renameAt(AT_FDCWD, QFile::encodeName(from), AT_FDCWD, QFile::encodeName(to), fs, reservation);
}

} // namespace noreplace
