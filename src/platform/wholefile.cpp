/*
 * Replaces a file by writing a temporary beside it, syncing it and renaming it over the target, so
 * the target holds either its old bytes or its new ones. replace chains writeAll, fchmod, fsync,
 * close and rename, keeps the first error and unlinks the temporary on any failure after it is
 * created. readAll reads from offset 0 with pread, under an optional limit.
 */
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wholefile {
namespace {

// A new file beside target under a short hidden name (one that fits
// wherever the target's name fits), mode 0666 less the umask; its
// descriptor, or -errno.
int createBeside(const QByteArray &target, QByteArray *temporary)
{
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    // O_EXCL makes a taken name fail with EEXIST, and then another random name is tried; after 100
    // collisions or interruptions the call gives up with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = folder + ".qx-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
        const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            return -errno;
    }
    return -EEXIST;
}

} // namespace

int replace(const QString &path, const QByteArray &bytes, Link link)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(link == Link::Follow && info.isSymLink() ? info.symLinkTarget() : path);
    struct stat old {};
    // Follow stats through the link. Replace uses lstat, so a link has no regular mode and no
    // permissions are copied from it.
    const bool existed = (link == Link::Follow ? ::stat(target.constData(), &old) : ::lstat(target.constData(), &old)) == 0;
    // A file its owner made read-only is not replaced behind their back.
    if (existed && S_ISREG(old.st_mode) && ::access(target.constData(), W_OK) != 0)
        return errno;

    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0)
        return -fd;
    int error = writeAll(fd, bytes);
    if (error == 0 && existed && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

int readAll(int fd, QByteArray *bytes, qint64 limit)
{
    bytes->clear();
    char block[65536];
    for (;;) {
        // Asking for at most limit + 1 bytes tells an oversized file from one exactly at the
        // limit. With limit 10, a 10-byte file reads 10 and then gets 0, returning 0. An 11-byte
        // file fills 11, and the next pass has room 0, giving EFBIG.
        const qint64 room = limit < 0 ? qint64(sizeof block) : qMin(qint64(sizeof block), limit + 1 - bytes->size());
        if (room <= 0)
            return EFBIG;
        const ssize_t n = ::pread(fd, block, size_t(room), bytes->size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes->append(block, n);
    }
}

int writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 rest = bytes.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        rest -= n;
    }
    return 0;
}

} // namespace wholefile
