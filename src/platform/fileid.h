#pragma once
// What tells one file from another over time: its device and inode number,
// and its birth time where the file system keeps one. An inode number alone
// does not: ext4 hands a freed number to the next new file at once, so a
// file removed and made again under the same name can carry it.
#include <QByteArray>
#include <sys/types.h>

namespace fileid {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool hasBirth = false;   // the file system told its birth time
    qint64 birthSec = 0;
    quint32 birthNsec = 0;

    bool valid() const { return inode != 0; }
    // The same file: device and inode, and the birth time where both know it.
    bool sameAs(const FileId &o) const;
};

// What a look at an entry tells, without following a link.
struct Entry {
    FileId id;
    mode_t mode = 0;
    uid_t owner = 0;
    nlink_t links = 0;
    off_t size = 0;
};

// The entry name of the folder open at dirfd (no link followed), or of the
// open file fd itself. 0 or errno.
int lookAt(int dirfd, const char *name, Entry *entry);
int lookFd(int fd, Entry *entry);
// The entry a path names, links followed (a folder as a program's settings name it).
int lookPath(const char *path, Entry *entry);

// As a journal writes a file's identity: "<device> <inode> <birth>", the
// birth "<seconds>.<nanoseconds>" or "-" when unknown; three fields.
QByteArray text(const FileId &id);
// Reads the three fields back; false when they are not that.
bool parse(const QByteArray &device, const QByteArray &inode, const QByteArray &birth, FileId *id);

} // namespace fileid
