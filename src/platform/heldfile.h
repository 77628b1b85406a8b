#pragma once
// Files that a running process holds: created under a random name with an
// exclusive flock that the kernel releases when the process dies, so that a
// later run can tell the files a killed run left behind from those still in use.
//
// The calls on a folder already open (its descriptor) never follow a link
// put in the folder's place since it was opened.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace heldfile {

// A held file: its open descriptor, closed (and so released) with the
// object, and the name it was held under. An object that failed to hold a
// file holds nothing and keeps the failure's errno.
class Held {
public:
    Held() = default;
    ~Held() { close(); }
    Held(Held &&other) noexcept;
    Held &operator=(Held &&other) noexcept;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The path as the folder was named (for messages and path calls), and
    // the plain name within the folder.
    QString path() const { return m_path; }
    QByteArray name() const { return m_name; }
    int error() const { return m_error; }

    // True while path names the very file this holds open (not one put in
    // its place since).
    bool names(const QString &path) const;
    // Releases the file now (it stays where it is).
    void close();

private:
    friend Held create(const QString &, const QString &, const QString &);
    friend Held createAt(int, const QString &, const QString &, const QString &, mode_t);
    friend Held createNamedAt(int, const QString &, const QByteArray &, mode_t);
    friend Held takeAt(int, const QByteArray &, const QString &, int);
    static Held failed(int errnum);
    int m_fd = -1;
    QString m_path;
    QByteArray m_name;
    int m_error = 0;
};

// Creates "<prefix><random><suffix>" in folder (mode 0666, or the one given,
// less the umask) and holds it. In the form on a descriptor, folderPath is
// only what path() tells.
Held create(const QString &folder, const QString &prefix, const QString &suffix);
Held createAt(int dirfd, const QString &folderPath, const QString &prefix, const QString &suffix,
              mode_t mode = 0666);
// The same under the very name given: EEXIST when it is taken.
Held createNamedAt(int dirfd, const QString &folderPath, const QByteArray &name, mode_t mode = 0666);

// Removes the files "<prefix>*<suffix>" of folder that no process holds, each
// while holding it, so that nobody takes it up in between. Returns how many.
int removeOrphans(const QString &folder, const QString &prefix, const QString &suffix);
int removeOrphansAt(int dirfd, const QString &prefix, const QString &suffix);

// The names "<prefix>*<suffix>" of the regular files of the folder open at
// dirfd, held or not: a look that takes nothing, so that it never keeps a
// file from whoever resolves it meanwhile. None when dirfd is not open.
QList<QByteArray> listAt(int dirfd, const QString &prefix, const QString &suffix);

// Holds the regular file name (not a link) of the folder open at dirfd once
// no process holds it, waiting up to waitMs for a holder to let it go;
// folderPath is only what path() tells. Fails with EWOULDBLOCK when it is
// held longer, ENOENT when it is gone (also when it went while we waited),
// ELOOP for a link, EISDIR for anything but a regular file.
Held takeAt(int dirfd, const QByteArray &name, const QString &folderPath, int waitMs);

} // namespace heldfile
