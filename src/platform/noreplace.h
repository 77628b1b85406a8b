#pragma once
// Giving a finished file its name without ever replacing another file of
// that name, which a plain rename (and QFile::rename's copying fallback) does
// when someone takes the name between the check and the rename.
#include <QString>
#include <functional>
#include <sys/types.h>

namespace noreplace {

// What rename() asks of the file system, each call as the system's (0, or -1
// with errno set), on names of folders open at the descriptors (AT_FDCWD for
// paths). Tests stand in for a file system that refuses the no-replace
// rename, or hard links too.
struct FileSystem {
    int (*renameNoReplace)(int fromDir, const char *from, int toDir, const char *to);
    int (*link)(int fromDir, const char *from, int toDir, const char *to);
};
// The system's own calls.
const FileSystem &realFileSystem();

// The empty file with which rename() may take the name on a file system with
// neither, told before it is made to whoever must be able to remove it
// should the run die before the rename replaces it. A call that returns an
// errno gives up, and rename() returns that errno.
struct Reservation {
    std::function<int()> before;
};

// Renames from onto to only while no entry at all (file, folder, link, a
// dangling one included) is named to. Returns 0, or the errno of the failure:
// EEXIST when the name is taken; then from is still where it was.
// Where the file system has no no-replace rename, a hard link takes the name
// (then from goes); where it has no hard links either, an empty file of our
// own reserves the name and the rename replaces only that.
int rename(const QString &from, const QString &to, const FileSystem &fs = realFileSystem(),
           const Reservation &reservation = {});
// The same on plain names of folders open at fromDir and toDir.
int renameAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to,
             const FileSystem &fs = realFileSystem(), const Reservation &reservation = {});

} // namespace noreplace
