#pragma once
// What a look at a folder's entry tells, never following a link; and
// whether two open entries are the same file while this run looks at them.
// The numbers are the kernel's of the moment: nothing here is written down
// for a later run, which may see them handed out anew.
#include <QByteArray>
#include <sys/types.h>

namespace fileid {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;

    bool valid() const { return inode != 0; }
    bool sameAs(const FileId &o) const { return valid() && device == o.device && inode == o.inode; }
};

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

} // namespace fileid
