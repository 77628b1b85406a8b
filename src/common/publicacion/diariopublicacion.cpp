#include "common/publicacion/diariopublicacion.h"
#include "common/errorarchivo.h"
#include "common/publicacion/recuperacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/noreplace.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using diario::Nombre;

namespace {

// A second name of the file hacia (in the folder at dirfd) as copia in the
// temporaries at subfd: a hard link (nothing is copied), or a copy of its
// bytes where the file system has no hard links, synced. 0 or the errno;
// *bytes set for a copy of bytes, *id its file.
int fGuardarCopia(int dirfd, const QByteArray &hacia, int subfd, const QByteArray &copia, bool *bytes,
                  fileid::FileId *id)
{
    *bytes = false;
    if (::linkat(dirfd, hacia.constData(), subfd, copia.constData(), 0) == 0)
        return 0;
    const int e = errno;
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK && e != EXDEV)
        return e;
    *bytes = true;
    struct stat st {};
    const int entrada = ::openat(dirfd, hacia.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (entrada < 0)
        return errno;
    int error = ::fstat(entrada, &st) == 0 ? 0 : errno;
    const int salida = error ? -1
                             : ::openat(subfd, copia.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        st.st_mode & 07777);
    if (!error && salida < 0)
        error = errno;
    char bloque[65536];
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
    if (!error && ::fsync(salida) != 0)
        error = errno;
    fileid::Entry hecha;
    if (!error)
        error = fileid::lookFd(salida, &hecha);
    ::close(entrada);
    if (salida >= 0)
        ::close(salida);
    if (error) {
        ::unlinkat(subfd, copia.constData(), 0);
        return error;
    }
    *id = hecha.id;
    return 0;
}

QByteArray fNombreAlAzar(const char *sufijo)
{
    return diario::kPrefijo + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + sufijo;
}

} // namespace

DiarioPublicacion::DiarioPublicacion(CarpetasPublicacion &carpetas, const QByteArray &base)
    : m_carpetas(carpetas), m_base(base), m_anotadas(size_t(carpetas.cuantas()), -1)
{
    if (carpetas.cuantas() == 0)
        throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta de reportes."));
    // Where no other account can write, when one of the run's folders has
    // such a place: a journal there is this account's own.
    m_carpetaDiario = 0;
    for (int i = 0; i < carpetas.cuantas(); ++i) {
        if (carpetas.carpeta(i).guardaDuenos()) {
            m_carpetaDiario = i;
            break;
        }
    }
    CarpetaPublicacion &carpeta = carpetas.carpeta(m_carpetaDiario);
    m_temporales = carpeta.temporales();
    m_diario = heldfile::createAt(m_temporales.fd, carpeta.rutaDe(m_temporales.nombre), QLatin1String(diario::kPrefijo),
                                  QLatin1String(diario::kSufijoDiario));
    if (!m_diario.isHeld())
        throw fErrorArchivo(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta.ruta(), m_diario.error());
    sincronizarTambien(m_carpetaDiario, m_temporales);
}

void DiarioPublicacion::sincronizarTambien(int carpeta, const Temporales &t)
{
    m_antes[{carpeta, t.nombre}] = t;
}

DiarioPublicacion::~DiarioPublicacion()
{
    if (m_diario.isHeld() && !m_cabecera)
        ::unlinkat(m_temporales.fd, m_diario.name().constData(), 0);
}

QString DiarioPublicacion::clave() const
{
    return registro::fClave(m_diario.name(), m_temporales);
}

int DiarioPublicacion::indiceDe(const CarpetaPublicacion &carpeta) const
{
    const int i = m_carpetas.indice(carpeta.id());
    if (i < 0)
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre a un archivo de la carpeta '%1': no es una de las "
                                          "carpetas en que publica esta corrida.")
                               .arg(carpeta.ruta()));
    return i;
}

int DiarioPublicacion::carpetaAnotada(int i, const Temporales *t)
{
    int k = m_anotadas[size_t(i)];
    if (k < 0) {
        k = int(m_escrito.carpetas.size());
        diario::CarpetaAnotada a;
        a.id = m_carpetas.carpeta(i).id();
        m_escrito.carpetas.push_back(a);
        m_anotadas[size_t(i)] = k;
        m_deAnotada.push_back(i);
        m_porAnotar += diario::fLineaCarpeta(k, a.id);
    }
    diario::CarpetaAnotada &a = m_escrito.carpetas[size_t(k)];
    if (t && a.temporales.isEmpty()) {
        a.temporales = t->nombre;
        a.idTemporales = t->id;
        m_porAnotar += diario::fLineaTemporales(k, t->nombre, t->id);
    } else if (t && !a.idTemporales.sameAs(t->id)) {
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre a un archivo de la carpeta '%1': sus temporales "
                                          "cambiaron durante la corrida.")
                               .arg(m_carpetas.carpeta(i).ruta()));
    }
    return k;
}

// What a journal read back must hold, held by what is written down.
void DiarioPublicacion::comprobar(const Nombre &n) const
{
    const QString porque = diario::fFueraDeLugar(n, m_escrito.carpetas[size_t(n.carpeta)]);
    if (!porque.isEmpty())
        throw ErrorArchivo(vbFileError(EACCES), QStringLiteral("No se pudo dar su nombre al archivo '%1' (%2).")
                                                    .arg(QFile::decodeName(n.hacia), porque));
}

// Writes the lines down, on the disk when it returns. 0 or errno.
int DiarioPublicacion::anotar(const QByteArray &lineas)
{
    int e = wholefile::writeAll(m_diario.fd(), lineas);
    if (e == 0 && ::fdatasync(m_diario.fd()) != 0)
        e = errno;
    return e;
}

diario::Lugares DiarioPublicacion::lugares() const
{
    diario::Lugares l;
    for (size_t k = 0; k < m_escrito.carpetas.size(); ++k) {
        CarpetaPublicacion &c = m_carpetas.carpeta(m_deAnotada[k]);
        diario::Lugar lugar;
        lugar.indice = m_deAnotada[k];
        lugar.carpeta = c.fd();
        lugar.publicacion = &c;
        if (!m_escrito.carpetas[k].temporales.isEmpty())
            lugar.temporales = c.abrirTemporales(m_escrito.carpetas[k].temporales).fd;
        l.push_back(lugar);
    }
    return l;
}

void DiarioPublicacion::renombrar(const CarpetaPublicacion &carpeta, const Temporales &t, const QByteArray &desde,
                                  int fd, const QByteArray &hacia, std::function<void()> hecho)
{
    fileid::Entry e;
    if (const int error = fileid::lookFd(fd, &e))
        throw fErrorArchivo(QStringLiteral("No se pudo guardar el archivo"), carpeta.rutaDe(desde), error);
    Pendiente p;
    const int i = indiceDe(carpeta);
    p.n.carpeta = carpetaAnotada(i, &t);
    p.n.desdeTemporales = true;
    p.n.archivo = e.id;
    p.n.desde = desde;
    p.n.hacia = hacia;
    comprobar(p.n);
    p.hecho = std::move(hecho);
    m_pendientes.push_back(std::move(p));
}

int DiarioPublicacion::nombrarSinReemplazo(const QString &desde, const QString &hacia)
{
    const QFileInfo de(desde), a(hacia);
    const int i = m_carpetas.indiceDe(a.absolutePath());
    if (i < 0 || m_carpetas.indiceDe(de.absolutePath()) != i)
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1': su carpeta no es una de las "
                                          "carpetas en que publica esta corrida.")
                               .arg(QDir::cleanPath(hacia)));
    CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
    Nombre n;
    n.sinReemplazo = true;
    n.desde = QFile::encodeName(de.fileName());
    n.hacia = QFile::encodeName(a.fileName());
    // A name already taken is not written down: reprinting a document
    // passes over its earlier files at no cost.
    fileid::Entry e;
    const int mira = fileid::lookAt(carpeta.fd(), n.hacia.constData(), &e);
    if (mira == 0)
        return EEXIST;
    if (mira != ENOENT)
        return mira;
    if (const int error = fileid::lookAt(carpeta.fd(), n.desde.constData(), &e))
        return error;
    n.archivo = e.id;
    n.carpeta = carpetaAnotada(i, nullptr);
    comprobar(n);
    nombrar(&n);
    const size_t k = m_escrito.nombres.size() - 1;
    noreplace::Reservation reserva;
    reserva.before = [this, k] {
        m_escrito.nombres[k].reservaAnunciada = true;
        return anotar(diario::fLineaReserva(k));
    };
    reserva.made = [this, k, &carpeta](dev_t dispositivo, ino_t nodo) {
        // Its birth too, when the file under the name is still the one made.
        fileid::Entry hecha;
        fileid::FileId &id = m_escrito.nombres[k].reserva;
        id = {dispositivo, nodo};
        if (fileid::lookAt(carpeta.fd(), m_escrito.nombres[k].hacia.constData(), &hecha) == 0
            && hecha.id.device == dispositivo && hecha.id.inode == nodo)
            id = hecha.id;
        return anotar(diario::fLineaReserva(k, id));
    };
    const int error = noreplace::renameAt(carpeta.fd(), n.desde, carpeta.fd(), n.hacia, noreplace::realFileSystem(), reserva);
    if (error == 0)
        m_destinos.insert(i);
    return error;
}

// The renames handed and extra written down with one sync, the files they
// replace kept, the journal and the copies on the disk, then the renames
// made (extra is the caller's to make). Raises ErrorArchivo.
void DiarioPublicacion::nombrar(Nombre *extra)
{
    if (m_pendientes.empty() && !extra)
        return;
    std::vector<Pendiente> lote;
    lote.swap(m_pendientes);
    QByteArray nombres;
    for (Pendiente &p : lote) {
        const int i = m_deAnotada[size_t(p.n.carpeta)];
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
        fileid::Entry e;
        const int mira = fileid::lookAt(carpeta.fd(), p.n.hacia.constData(), &e);
        if (mira == 0) {
            // Only a file is replaced, and kept: anything else under the
            // name could not be put back as it was.
            if (S_ISDIR(e.mode))
                throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), carpeta.rutaDe(p.n.hacia),
                                    EISDIR);
            if (!S_ISREG(e.mode))
                throw ErrorArchivo(vbFileError(EISDIR),
                                   QStringLiteral("No se pudo dar su nombre al archivo '%1' (con ese nombre hay un "
                                                  "enlace simbólico u otra cosa que no es un archivo, y no se "
                                                  "reemplaza).")
                                       .arg(QDir::cleanPath(carpeta.rutaDe(p.n.hacia))));
            carpetaAnotada(i, &carpeta.temporales());
            p.n.reemplazado = e.id;
            p.n.copiaId = p.n.reemplazado;
            p.n.copia = fNombreAlAzar(diario::kSufijoCopia);
        } else if (mira != ENOENT) {
            throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), carpeta.rutaDe(p.n.hacia), mira);
        }
        nombres += diario::fLineaNombre(p.n);
    }
    if (extra)
        nombres += diario::fLineaNombre(*extra);
    const QByteArray lineas = (m_cabecera ? QByteArray() : diario::fCabecera(m_base)) + m_porAnotar + nombres;
    if (const int e = anotar(lineas))
        throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), m_diario.path(), e);
    m_cabecera = true;
    m_porAnotar.clear();
    const size_t primero = m_escrito.nombres.size();
    for (const Pendiente &p : lote)
        m_escrito.nombres.push_back(p.n);
    if (extra)
        m_escrito.nombres.push_back(*extra);

    // The folders to be on the disk before any rename: the journal's, and
    // those that took copies.
    QByteArray copias;
    for (size_t j = primero; j < primero + lote.size(); ++j) {
        Nombre &n = m_escrito.nombres[j];
        if (n.copia.isEmpty())
            continue;
        const int i = m_deAnotada[size_t(n.carpeta)];
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
        const Temporales &t = carpeta.temporales();
        bool bytes = false;
        if (const int e = fGuardarCopia(carpeta.fd(), n.hacia, t.fd, n.copia, &bytes, &n.copiaId))
            throw fErrorArchivo(QStringLiteral("No se pudo guardar una copia del archivo"), carpeta.rutaDe(n.hacia), e);
        if (bytes)
            copias += diario::fLineaCopia(j, n.copiaId);
        m_antes[{i, t.nombre}] = t;
    }
    if (!copias.isEmpty()) {
        if (const int e = anotar(copias))
            throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), m_diario.path(), e);
    }
    sincronizarAntes();

    for (size_t j = 0; j < lote.size(); ++j) {
        const Nombre &n = m_escrito.nombres[primero + j];
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(m_deAnotada[size_t(n.carpeta)]);
        const int origen = carpeta.abrirTemporales(m_escrito.carpetas[size_t(n.carpeta)].temporales).fd;
        if (::renameat(origen, n.desde.constData(), carpeta.fd(), n.hacia.constData()) != 0) {
            const int e = errno;
            throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), carpeta.rutaDe(n.hacia), e);
        }
        m_destinos.insert(m_deAnotada[size_t(n.carpeta)]);
        if (lote[j].hecho)
            lote[j].hecho();
    }
}

void DiarioPublicacion::sincronizarAntes()
{
    for (const auto &a : m_antes) {
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(a.first.first);
        if (const int e = carpeta.sincronizarTemporales(a.second))
            throw fErrorArchivo(QStringLiteral("No se pudo guardar la carpeta"), carpeta.rutaDe(a.second.nombre), e);
    }
    m_antes.clear();
}

void DiarioPublicacion::ejecutar()
{
    nombrar(nullptr);
    // A journal that named nothing: its folder, and those where journals
    // were resolved, still go to the disk before the commit.
    sincronizarAntes();
    for (const int i : m_destinos) {
        CarpetaPublicacion &carpeta = m_carpetas.carpeta(i);
        if (const int e = carpeta.sincronizar())
            throw fErrorArchivo(QStringLiteral("No se pudo guardar la carpeta"), carpeta.ruta(), e);
    }
}

void DiarioPublicacion::terminar()
{
    if (recuperacion::fQuitarCopias(m_escrito.nombres, lugares()))
        ::unlinkat(m_temporales.fd, m_diario.name().constData(), 0);
    m_diario.close();
}

void DiarioPublicacion::deshacer()
{
    const diario::Lugares l = lugares();
    const bool ok = recuperacion::fDeshacer(m_escrito.nombres, l, false);
    if (recuperacion::fSincronizar(m_escrito.nombres, l) && ok)
        ::unlinkat(m_temporales.fd, m_diario.name().constData(), 0);
    m_diario.close();
}
