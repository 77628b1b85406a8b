/*
 * Publishes files into the run's folders through a journal kept in each folder's temporaries.
 * Renames queued by renombrar or nombrarSinReemplazo wait as pendientes. anotar looks at every
 * destination, takes the digests and writes one line per rename. copiar keeps each file about to
 * be replaced under a copy name. sincronizarDiarios puts the journals and the temporaries folders
 * on disk. nombrarLote renames, and sincronizarCarpetas syncs the folders renamed into. quitar
 * then removes the copies and journals, deshacer undoes from what was written, and soltar only
 * closes. copiar must run between anotar and nombrarLote, because nombrarLote empties m_lote.
 */
#include "common/publicacion/diariopublicacion.h"
#include "common/errorarchivo.h"
#include "common/publicacion/huella.h"
#include "platform/noreplace.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using diario::Nombre;

namespace {

// A second name of the file hacia (in the folder at dirfd) as copia in the
// temporaries at subfd: a hard link (nothing is copied), or a copy of its
// bytes where the file system has no hard links, synced. 0 or the errno.
int fGuardarCopia(int dirfd, const QByteArray &hacia, int subfd, const QByteArray &copia)
{
    // A hard link names the same file, so the copy holds the replaced bytes after the rename
    // without reading anything.
    if (::linkat(dirfd, hacia.constData(), subfd, copia.constData(), 0) == 0)
        return 0;
    const int e = errno;
    // Only the errors that mean a link cannot be made here fall back to copying. Any other errno
    // is returned as it is.
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK && e != EXDEV)
        return e;
    struct stat st {};
    const int entrada = ::openat(dirfd, hacia.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (entrada < 0)
        return errno;
    int error = ::fstat(entrada, &st) == 0 ? 0 : errno;
    const int salida = error ? -1
                             : ::openat(subfd, copia.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        st.st_mode & 07777);
    if (!error && salida < 0)
        error = errno;
    char bloque[65536];
    // Reads until end of file, retrying a read cut short by a signal. Each block is written whole.
    while (!error) {
        const ssize_t n = ::read(entrada, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        error = wholefile::writeAll(salida, QByteArray::fromRawData(bloque, int(n)));
    }
    // The copy must be on disk before success is reported, since the rename that follows replaces
    // the original.
    if (!error && ::fsync(salida) != 0)
        error = errno;
    ::close(entrada);
    if (salida >= 0)
        ::close(salida);
    // On failure the copy name is unlinked, so no half-written file is left there.
    if (error)
        ::unlinkat(subfd, copia.constData(), 0);
    return error;
}

} // namespace

DiarioPublicacion::DiarioPublicacion(CarpetasPublicacion &carpetas, const QByteArray &base)
    : m_carpetas(carpetas), m_base(base), m_clave(diario::fClaveNueva())
{
    if (carpetas.cuantas() == 0)
        throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta de reportes."));
}

DiarioPublicacion::~DiarioPublicacion()
{
    // A journal that names no rename holds only its header and is removed. One that names renames
    // is left for recovery.
    for (Diario &d : m_diarios) {
        if (d.archivo.isHeld() && d.escrito.nombres.empty())
            ::unlinkat(d.temporales.fd, d.archivo.name().constData(), 0);
    }
}

registro::Registro DiarioPublicacion::registro() const
{
    registro::Registro r{m_clave, {}};
    for (const Diario &d : m_diarios) {
        // One mark for each journal that names renames.
        if (!d.escrito.nombres.empty())
            r.marcas << (d.marca.isEmpty() ? QByteArray("-") : d.marca);   // "-": no run can tell that one gone
    }
    return r;
}

void DiarioPublicacion::sincronizarAntesDeNombrar(int carpeta, const Temporales &t)
{
    // Keyed by folder and temporaries name, so a second call for the same pair replaces the first,
    // and sincronizarDiarios syncs each pair once.
    m_antes[{carpeta, t.nombre}] = t;
}

DiarioPublicacion::Diario &DiarioPublicacion::diarioDe(int carpeta)
{
    // Journals are made lazily, one per folder, on the first rename that needs one.
    for (Diario &d : m_diarios) {
        if (d.carpeta == carpeta)
            return d;
    }
    CarpetaPublicacion &c = m_carpetas.carpeta(carpeta);
    Diario d;
    d.carpeta = carpeta;
    d.temporales = c.temporales();
    d.marca = c.marca(d.temporales);
    // The name comes from the run's key, so this run's journal has the same name in every folder.
    d.archivo = heldfile::createNamedAt(d.temporales.fd, c.rutaDe(d.temporales.nombre), diario::fNombreDiario(m_clave));
    if (!d.archivo.isHeld())
        throw fErrorArchivo(QStringLiteral("No se pudo crear un archivo temporal en"), c.ruta(), d.archivo.error());
    d.escrito.base = m_base;
    d.escrito.clave = m_clave;
    // The header is only queued here; anotar writes it together with the first lines.
    d.porEscribir = diario::fCabecera(m_base, m_clave);
    // The journal is a new entry in the temporaries, so that folder is synced before any rename.
    m_antes[{carpeta, d.temporales.nombre}] = d.temporales;
    m_diarios.push_back(std::move(d));
    return m_diarios.back();
}

recuperacion::Lugar DiarioPublicacion::lugarDe(const Diario &d) const
{
    CarpetaPublicacion &c = m_carpetas.carpeta(d.carpeta);
    return {c.fd(), d.temporales.fd, d.temporales.propia || c.guardaDuenos()};
}

// Writes the lines down, on the disk when it returns. 0 or errno.
int DiarioPublicacion::anotarEn(Diario &d, const QByteArray &lineas)
{
    int e = wholefile::writeAll(d.archivo.fd(), lineas);
    // fdatasync makes the lines durable before the caller acts on what they announce.
    if (e == 0 && ::fdatasync(d.archivo.fd()) != 0)
        e = errno;
    return e;
}

void DiarioPublicacion::renombrar(const CarpetaPublicacion &carpeta, const Temporales &t, const QByteArray &desde,
                                  int fd, const QByteArray &hacia, std::function<void()> hecho)
{
    const int i = m_carpetas.indiceDe(carpeta);
    if (i < 0)
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre a un archivo de la carpeta '%1': no es una de las "
                                          "carpetas en que publica esta corrida.")
                               .arg(carpeta.ruta()));
    // Refused when the folder's temporaries are no longer the ones this file was composed in.
    if (m_carpetas.carpeta(i).temporales().nombre != t.nombre)
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre a un archivo de la carpeta '%1': sus temporales "
                                          "cambiaron durante la corrida.")
                               .arg(carpeta.ruta()));
    Pendiente p;
    p.carpeta = i;
    // The source is in the temporaries. fd, when not -1, is the open file whose digest is taken.
    p.n.desdeTemporales = true;
    p.n.desde = desde;
    p.n.hacia = hacia;
    p.fd = fd;
    p.hecho = std::move(hecho);
    m_pendientes.push_back(std::move(p));
}

diario::Huella DiarioPublicacion::huellaDe(const Pendiente &p) const
{
    CarpetaPublicacion &c = m_carpetas.carpeta(p.carpeta);
    int fd = p.fd;
    // Without a descriptor, the source is opened in the folder itself.
    if (fd < 0)
        fd = ::openat(c.fd(), p.n.desde.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    diario::Huella h;
    const int e = fd < 0 ? errno : diario::fHuella(fd, &h);
    // Only a descriptor opened here is closed; a given one stays the caller's.
    if (p.fd < 0 && fd >= 0)
        ::close(fd);
    if (e != 0)
        throw fErrorArchivo(QStringLiteral("No se pudo leer el archivo"), c.rutaDe(p.n.desde), e);
    return h;
}

// What the name of a rename holds now: nothing, or a file to be replaced
// and kept meanwhile. Raises ErrorArchivo for anything else, and for
// another account's file where only its owner may replace it.
void DiarioPublicacion::mirarDestino(Pendiente &p) const
{
    CarpetaPublicacion &carpeta = m_carpetas.carpeta(p.carpeta);
    struct stat st {};
    // No entry means the name is free: a NUEVO rename, and reemplaza stays false.
    if (::fstatat(carpeta.fd(), p.n.hacia.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), carpeta.rutaDe(p.n.hacia), errno);
        return;
    }
    const QString ruta = QDir::cleanPath(carpeta.rutaDe(p.n.hacia));
    // Only a file is replaced, and kept: anything else under the name
    // could not be put back as it was.
    if (S_ISDIR(st.st_mode))
        throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), ruta, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw ErrorArchivo(vbFileError(EISDIR),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1' (con ese nombre hay un enlace "
                                          "simbólico u otra cosa que no es un archivo, y no se reemplaza).")
                               .arg(ruta));
    if (carpeta.ajeno(p.n.hacia))
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1': con ese nombre hay un archivo de "
                                          "otra cuenta, y en esa carpeta solo su dueño puede reemplazarlo.")
                               .arg(ruta));
    const int fd = ::openat(carpeta.fd(), p.n.hacia.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // The old bytes' size and digest go into the REEMPLAZA line.
    const int e = fd < 0 ? errno : diario::fHuella(fd, &p.n.anterior);
    if (fd >= 0)
        ::close(fd);
    if (e != 0)
        throw fErrorArchivo(QStringLiteral("No se pudo guardar una copia del archivo"), ruta, e);
    p.n.reemplaza = true;
}

void DiarioPublicacion::anotar()
{
    if (m_pendientes.empty())
        return;
    // Everything looked at before anything is written. A no-replace name is
    // never replaced: its rename refuses a name taken since.
    for (Pendiente &p : m_pendientes) {
        // A no-replace rename keeps reemplaza false, so copiar makes no copy for it.
        if (!p.sinReemplazo)
            mirarDestino(p);
        p.n.nuevo = huellaDe(p);
    }
    for (Pendiente &p : m_pendientes) {
        Diario &d = diarioDe(p.carpeta);
        // The rename's place in this folder's journal, used as the i of its copy name and of a
        // RESERVA line.
        p.indice = d.escrito.nombres.size();
        d.escrito.nombres.push_back(p.n);
        d.porEscribir += diario::fLinea(p.n);
    }
    // One write for each journal; they go to the disk together, below.
    for (Diario &d : m_diarios) {
        // Journals with nothing new in this batch are skipped.
        if (d.porEscribir.isEmpty())
            continue;
        if (const int e = wholefile::writeAll(d.archivo.fd(), d.porEscribir))
            throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), d.archivo.path(), e);
        d.porEscribir.clear();
        // Not synced here. sincronizarDiarios syncs every journal marked this way, after copiar.
        d.porSincronizar = true;
    }
    // The batch is appended to m_lote, so a later anotar adds to it rather than replacing it.
    std::move(m_pendientes.begin(), m_pendientes.end(), std::back_inserter(m_lote));
    m_pendientes.clear();
}

void DiarioPublicacion::copiar()
{
    for (const Pendiente &p : m_lote) {
        // Only replacements get a copy. For example, the third rename in key K's journal is kept
        // as .qx-K-2.ant.
        if (!p.n.reemplaza)
            continue;
        Diario &d = diarioDe(p.carpeta);
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(p.carpeta);
        if (const int e = fGuardarCopia(carpeta.fd(), p.n.hacia, d.temporales.fd, diario::fNombreCopia(m_clave, p.indice)))
            throw fErrorArchivo(QStringLiteral("No se pudo guardar una copia del archivo"), carpeta.rutaDe(p.n.hacia), e);
    }
}

void DiarioPublicacion::sincronizarDiarios()
{
    for (Diario &d : m_diarios) {
        if (!d.porSincronizar)
            continue;
        // Each journal written since the last sync goes to the disk first.
        if (::fdatasync(d.archivo.fd()) != 0)
            throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), d.archivo.path(), errno);
        d.porSincronizar = false;
    }
    // Then each temporaries folder gathered in m_antes is synced, so the entries for journals and
    // copies are on disk before any rename they guard.
    for (const auto &a : m_antes) {
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(a.first.first);
        if (const int e = CarpetaPublicacion::sincronizar(a.second))
            throw fErrorArchivo(QStringLiteral("No se pudo guardar la carpeta"), carpeta.rutaDe(a.second.nombre), e);
    }
    m_antes.clear();
}

// The renames written down; a no-replace one (the last, when there is one)
// gives back its errno instead of raising it.
int DiarioPublicacion::nombrarLote()
{
    std::vector<Pendiente> lote;
    // Swapped out first, so a rename that throws leaves m_lote empty rather than queued to run
    // again.
    lote.swap(m_lote);
    for (Pendiente &p : lote) {
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(p.carpeta);
        if (p.sinReemplazo) {
            Diario &d = diarioDe(p.carpeta);
            noreplace::Reservation reserva;
            // When renameAt calls this before reserving the name, the RESERVA line is written and
            // synced, and escrito records the reservation for deshacer.
            reserva.before = [this, &d, &p] {
                d.escrito.nombres[p.indice].reserva = true;
                return anotarEn(d, diario::fLineaReserva(p.indice));
            };
            const int e = noreplace::renameAt(carpeta.fd(), p.n.desde, carpeta.fd(), p.n.hacia,
                                              noreplace::realFileSystem(), reserva);
            if (e == 0)
                m_destinos.insert(p.carpeta);
            // The no-replace rename's errno, or 0, goes back to the caller instead of raising.
            return e;
        }
        // A source from the temporaries is renamed through their descriptor; otherwise the source
        // is in the folder itself.
        const int origen = p.n.desdeTemporales ? diarioDe(p.carpeta).temporales.fd : carpeta.fd();
        if (::renameat(origen, p.n.desde.constData(), carpeta.fd(), p.n.hacia.constData()) != 0)
            throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), carpeta.rutaDe(p.n.hacia), errno);
        m_destinos.insert(p.carpeta);
        // hecho runs only after its own rename succeeded.
        if (p.hecho)
            p.hecho();
    }
    return 0;
}

void DiarioPublicacion::nombrar()
{
    // The errno is ignored, because renames queued by renombrar raise on failure instead.
    nombrarLote();
}

int DiarioPublicacion::nombrarSinReemplazo(const QString &desde, const QString &hacia)
{
    const QFileInfo de(desde), a(hacia);
    const int i = m_carpetas.indiceDe(a.absolutePath());
    // Source and destination must be in the same publication folder, since the rename happens on
    // that single descriptor.
    if (i < 0 || m_carpetas.indiceDe(de.absolutePath()) != i)
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1': su carpeta no es una de las "
                                          "carpetas en que publica esta corrida.")
                               .arg(QDir::cleanPath(hacia)));
    CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
    Pendiente p;
    p.carpeta = i;
    p.sinReemplazo = true;
    p.n.desdeTemporales = false;
    p.n.desde = QFile::encodeName(de.fileName());
    p.n.hacia = QFile::encodeName(a.fileName());
    // A name already taken is not written down: reprinting a document
    // passes over its earlier files at no cost.
    struct stat st {};
    // A name that already exists returns EEXIST without a journal line. Any stat error other than
    // ENOENT is returned as well.
    if (::fstatat(carpeta.fd(), p.n.hacia.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    m_pendientes.push_back(std::move(p));
    // Runs the full sequence for this single rename: look and write, copy (none here), sync, then
    // rename.
    anotar();
    copiar();
    sincronizarDiarios();
    return nombrarLote();
}

void DiarioPublicacion::sincronizarCarpetas()
{
    // Only the folders that received a new name are synced.
    for (const int i : m_destinos) {
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
        if (const int e = carpeta.sincronizar())
            throw fErrorArchivo(QStringLiteral("No se pudo guardar la carpeta"), carpeta.ruta(), e);
    }
}

void DiarioPublicacion::quitar()
{
    for (Diario &d : m_diarios) {
        bool ok = true;
        for (size_t i = 0; i < d.escrito.nombres.size(); ++i) {
            const QByteArray copia = diario::fNombreCopia(m_clave, i);
            // A copy that is already gone counts as removed. Any other failure leaves ok false.
            if (d.escrito.nombres[i].reemplaza && ::unlinkat(d.temporales.fd, copia.constData(), 0) != 0)
                ok = ok && errno == ENOENT;
        }
        // A copy that could not go keeps its journal, which names it.
        if (ok)
            ::unlinkat(d.temporales.fd, d.archivo.name().constData(), 0);
        d.archivo.close();
    }
}

void DiarioPublicacion::deshacer()
{
    for (Diario &d : m_diarios) {
        if (!d.archivo.isHeld())
            continue;
        const recuperacion::Lugar l = lugarDe(d);
        // The undo works from d.escrito, the renames as written, including the reserva flags.
        const bool ok = recuperacion::fDeshacer(d.escrito, l, false);
        // fSincronizar runs even when the undo failed. The journal is removed only when both
        // succeeded, so a failed undo leaves it for recovery.
        if (recuperacion::fSincronizar(l) && ok)
            ::unlinkat(d.temporales.fd, d.archivo.name().constData(), 0);
        d.archivo.close();
    }
}

void DiarioPublicacion::soltar()
{
    // Closes the files only; every journal and copy stays on disk.
    for (Diario &d : m_diarios)
        d.archivo.close();
}
