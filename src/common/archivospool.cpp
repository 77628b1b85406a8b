/*
 * Keeps one held temporary file per object in its destination folder's temporaries, found through
 * the folder that CarpetaPublicacion::abrir opens. Writing and reading go through the held
 * descriptor. publicar syncs the file and renames it to its final name, either directly or through
 * a DiarioPublicacion whose callback records the new path. Unless the file was published, the
 * destructor unlinks it, and limpiarHuerfanos removes leftovers that no process holds.
 */
#include "common/archivospool.h"
#include "common/publicacion/diariopublicacion.h"

#include "platform/textfile.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// These come from the journal's constants, so the temporaries made here and the orphans that
// limpiarHuerfanos sweeps carry the same prefix and suffix.
const QString kPrefijo = QLatin1String(diario::kPrefijo);
const QString kSufijo = QLatin1String(diario::kSufijoTemporal);

} // namespace

ArchivoTemporal::ArchivoTemporal(const QString &carpeta) : m_carpeta(CarpetaPublicacion::abrir(carpeta))
{
    m_temporales = m_carpeta->temporales();
    m_archivo = heldfile::createAt(m_temporales.fd, m_carpeta->rutaDe(m_temporales.nombre), kPrefijo, kSufijo);
    if (!m_archivo.isHeld())
        throw fErrorArchivo(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, m_archivo.error());
    m_ruta = m_archivo.path();
}

ArchivoTemporal::~ArchivoTemporal()
{
    // The unlink is relative to the temporaries descriptor rather than a path, so a parent folder
    // renamed meanwhile does not redirect the removal.
    if (m_archivo.isHeld() && !m_publicado)
        ::unlinkat(m_temporales.fd, m_archivo.name().constData(), 0);
    // m_archivo releases the lock after.
}

void ArchivoTemporal::escribir(const QByteArray &datos)
{
    int errnum = 0;
    const int fd = m_archivo.fd();
    // Truncating and rewinding first makes every call replace the whole content, even after an
    // earlier, longer write.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        errnum = errno;
    else
        errnum = wholefile::writeAll(fd, datos);
    if (errnum != 0)
        throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), m_ruta, errnum);
}

QByteArray ArchivoTemporal::leer() const
{
    QByteArray datos;
    if (const int e = wholefile::readAll(m_archivo.fd(), &datos))
        throw fErrorArchivo(QStringLiteral("No se pudo leer el archivo"), m_ruta, e);
    return datos;
}

void ArchivoTemporal::escribirLineas(const QStringList &lineas)
{
    QByteArray datos;
    for (const QString &linea : lineas) {
        datos += textfile::toCp1252(linea);
        datos += "\r\n";
    }
    escribir(datos);
}

void ArchivoTemporal::publicar(const QString &destino, DiarioPublicacion *diario)
{
    // Only a name of the folder the file was made for: the rename stays
    // within its file system, and within the run's folders.
    const QFileInfo info(destino);
    fileid::Entry carpeta;
    if (const int e = fileid::lookPath(QFile::encodeName(info.absolutePath()).constData(), &carpeta))
        throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), destino, e);
    // A destino that resolves to another folder, or that ends in a slash and so has no file name,
    // is refused before anything is touched.
    if (!m_carpeta->esLaDe(info.absolutePath()) || info.fileName().isEmpty())
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1': no es un nombre de la carpeta '%2'.")
                               .arg(QDir::cleanPath(destino), m_carpeta->ruta()));
    const QByteArray nombre = QFile::encodeName(info.fileName());
    // Syncing before the rename keeps a power cut from leaving the final name on content that is
    // not yet on disk.
    if (::fsync(m_archivo.fd()) != 0) {
        const int e = errno;
        throw fErrorArchivo(QStringLiteral("No se pudo guardar el archivo"), m_ruta, e);
    }
    if (diario) {
        // The journal performs the rename later, and ruta() and publicado() change only when it
        // calls back.
        diario->renombrar(*m_carpeta, m_temporales, m_archivo.name(), m_archivo.fd(), nombre, [this, destino] {
            m_ruta = destino;
            m_publicado = true;
        });
        return;
    }
    if (::renameat(m_temporales.fd, m_archivo.name().constData(), m_carpeta->fd(), nombre.constData()) != 0) {
        const int e = errno;
        throw fErrorArchivo(QStringLiteral("No se pudo dar su nombre al archivo"), destino, e);
    }
    m_ruta = destino;
    m_publicado = true;
}

int ArchivoTemporal::limpiarHuerfanos(const QString &carpeta)
{
    try {
        int quitados = 0;
        const auto abierta = CarpetaPublicacion::abrir(carpeta);
        for (const Temporales &t : abierta->temporalesAObedecer())
            quitados += heldfile::removeOrphansAt(t.fd, kPrefijo, kSufijo);
        return quitados;
    } catch (const ErrorArchivo &) {
        return 0;
    }
}
