#include "platform/fileid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fileid {

namespace {

int fill(int dirfd, const char *name, int flags, Entry *entry)
{
    struct statx sx {};
    if (::statx(dirfd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return errno;
    entry->id.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    entry->id.inode = sx.stx_ino;
    entry->id.hasBirth = (sx.stx_mask & STATX_BTIME) != 0 && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0);
    entry->id.birthSec = entry->id.hasBirth ? sx.stx_btime.tv_sec : 0;
    entry->id.birthNsec = entry->id.hasBirth ? sx.stx_btime.tv_nsec : 0;
    entry->mode = sx.stx_mode;
    entry->owner = sx.stx_uid;
    entry->links = sx.stx_nlink;
    entry->size = off_t(sx.stx_size);
    return 0;
}

} // namespace

bool FileId::sameAs(const FileId &o) const
{
    if (!valid() || device != o.device || inode != o.inode)
        return false;
    return !hasBirth || !o.hasBirth || (birthSec == o.birthSec && birthNsec == o.birthNsec);
}

int lookAt(int dirfd, const char *name, Entry *entry)
{
    return fill(dirfd, name, AT_SYMLINK_NOFOLLOW, entry);
}

int lookFd(int fd, Entry *entry)
{
    return fill(fd, "", AT_EMPTY_PATH, entry);
}

int lookPath(const char *path, Entry *entry)
{
    return fill(AT_FDCWD, path, 0, entry);
}

QByteArray text(const FileId &id)
{
    QByteArray t = QByteArray::number(quint64(id.device)) + ' ' + QByteArray::number(quint64(id.inode)) + ' ';
    if (!id.hasBirth)
        return t + '-';
    return t + QByteArray::number(id.birthSec) + '.' + QByteArray::number(id.birthNsec);
}

bool parse(const QByteArray &device, const QByteArray &inode, const QByteArray &birth, FileId *id)
{
    bool ok1 = false, ok2 = false;
    const quint64 d = device.toULongLong(&ok1);
    const quint64 i = inode.toULongLong(&ok2);
    if (!ok1 || !ok2)
        return false;
    FileId r;
    r.device = dev_t(d);
    r.inode = ino_t(i);
    if (birth != "-") {
        const int punto = birth.indexOf('.');
        bool ok3 = false, ok4 = false;
        r.birthSec = punto > 0 ? birth.left(punto).toLongLong(&ok3) : 0;
        const quint64 ns = punto > 0 ? birth.mid(punto + 1).toULongLong(&ok4) : 0;
        if (!ok3 || !ok4 || ns >= 1000000000ULL)
            return false;
        r.birthNsec = quint32(ns);
        r.hasBirth = true;
    }
    *id = r;
    return true;
}

} // namespace fileid
