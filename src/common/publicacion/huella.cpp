/*
 * Recognises a file by its size and the hex Blake2b-256 digest of its bytes: fHuella reads them
 * with pread from offset 0, fContiene opens a name in a folder and compares, and fLibre checks
 * that a name has no entry.
 */
#include "common/publicacion/huella.h"

#include <QCryptographicHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diario {

int fHuella(int fd, Huella *h)
{
    QCryptographicHash resumen(QCryptographicHash::Blake2b_256);
    char bloque[65536];
    qint64 leidos = 0;
    for (;;) {
        // pread reads at its own offset, leaving the descriptor's position untouched.
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, leidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        resumen.addData(QByteArrayView(bloque, n));
        leidos += n;
    }
    h->tamano = leidos;
    h->resumen = resumen.result().toHex();
    return 0;
}

bool fContiene(int dirfd, const QByteArray &nombre, const Huella &h)
{
    if (dirfd < 0 || !h.valida())
        return false;
    // With O_NOFOLLOW, a symbolic link fails to open and reads as false.
    const int fd = ::openat(dirfd, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    Huella leida;
    // The size is checked first, so a file of another size is never read.
    const bool es = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == h.tamano && fHuella(fd, &leida) == 0
                    && leida == h;
    ::close(fd);
    return es;
}

bool fLibre(int dirfd, const QByteArray &nombre)
{
    struct stat st {};
    // Only ENOENT counts as free; any other failure of fstatat reads as taken.
    return ::fstatat(dirfd, nombre.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

} // namespace diario
