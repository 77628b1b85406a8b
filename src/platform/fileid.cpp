/*
 * Fills an Entry from one fstatat call; the three public calls differ only in where they start and
 * whether a final link is followed, and a failure returns errno with the entry unchanged.
 */
#include "platform/fileid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace fileid {

namespace {

int fill(int dirfd, const char *name, int flags, Entry *entry)
{
    struct stat st {};
    if (::fstatat(dirfd, name, &st, flags) != 0)
        return errno;
    entry->id.device = st.st_dev;
    entry->id.inode = st.st_ino;
    entry->mode = st.st_mode;
    entry->owner = st.st_uid;
    entry->links = st.st_nlink;
    entry->size = st.st_size;
    return 0;
}

} // namespace

int lookAt(int dirfd, const char *name, Entry *entry)
{
    return fill(dirfd, name, AT_SYMLINK_NOFOLLOW, entry);
}

int lookFd(int fd, Entry *entry)
{
    // An empty name with AT_EMPTY_PATH makes fstatat describe fd itself.
    return fill(fd, "", AT_EMPTY_PATH, entry);
}

int lookPath(const char *path, Entry *entry)
{
    return fill(AT_FDCWD, path, 0, entry);
}

} // namespace fileid
