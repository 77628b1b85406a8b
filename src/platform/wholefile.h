#pragma once
// Files replaced whole or not at all (the settings file, Mens.txt, ...).
#include <QByteArray>
#include <QString>

namespace wholefile {

// What replace() does with a link under the name.
enum class Link {
    Follow,    // the file it names is replaced, the link stays (a user's own settings file, as an editor does)
    Replace,   // the link itself is replaced, what it names never touched (a folder others may write in)
};

// Replaces the file at path with bytes: composed under a hidden temporary
// name beside it (".qx-<random>.tmp"), every byte written and synced to
// disk, then renamed over it (the old file's permissions kept). Returns 0,
// or the errno of the very call that failed; then the old file, or its
// absence, is as it was. A read-only file is not replaced (EACCES).
// QSaveFile is not used: its commit() renames a file whose buffered write
// failed on a full disk, passes over a failed sync, and leaves no errno of
// its own to tell why it failed.
int replace(const QString &path, const QByteArray &bytes, Link link = Link::Follow);

// Reads the whole file open at fd, from its start (whatever its offset),
// into *bytes. Returns 0, EFBIG when it holds more than limit bytes (when
// limit is not negative; *bytes then holds no more than limit + 1), or the
// errno of the read that failed.
int readAll(int fd, QByteArray *bytes, qint64 limit = -1);

// Writes every byte to fd, going on after a short write or an interrupted
// one. Returns 0, or the errno of the write that failed, taken right after
// it (a later call, a cleanup, may set errno again).
int writeAll(int fd, const QByteArray &bytes);

} // namespace wholefile
