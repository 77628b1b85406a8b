#include "common/archivospool.h"
#include "common/publicacion/diariopublicacion.h"
#include "common/publicacion/recuperacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "common/spool.h"

#include "platform/runlog.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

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
    if (m_archivo.isHeld() && !m_publicado)
        ::unlinkat(m_temporales.fd, m_archivo.name().constData(), 0);
    // m_archivo releases the lock after.
}

void ArchivoTemporal::escribir(const QByteArray &datos)
{
    int errnum = 0;
    const int fd = m_archivo.fd();
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        errnum = errno;
    else
        errnum = wholefile::writeAll(fd, datos);
    if (errnum != 0)
        throw fErrorArchivo(QStringLiteral("No se pudo escribir el archivo"), m_ruta, errnum);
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
    if (!carpeta.id.sameAs(m_carpeta->id()) || info.fileName().isEmpty())
        throw ErrorArchivo(vbFileError(EACCES),
                           QStringLiteral("No se pudo dar su nombre al archivo '%1': no es un nombre de la carpeta '%2'.")
                               .arg(QDir::cleanPath(destino), m_carpeta->ruta()));
    const QByteArray nombre = QFile::encodeName(info.fileName());
    if (::fsync(m_archivo.fd()) != 0) {
        const int e = errno;
        throw fErrorArchivo(QStringLiteral("No se pudo guardar el archivo"), m_ruta, e);
    }
    if (diario) {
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

QString ArchivoTemporal::subcarpeta(const QString &carpeta)
{
    try {
        return CarpetaPublicacion::abrir(carpeta)->rutaTemporales();
    } catch (const ErrorArchivo &) {
        return QDir(carpeta).absoluteFilePath(QLatin1String(kNombreTemporales));
    }
}

int fRecuperarPublicaciones(Database &db, CarpetasPublicacion &carpetas)
{
    // A look without the lock first, that holds nothing: almost always
    // there is nothing to resolve.
    if (!recuperacion::fHayQueResolver(carpetas))
        return 0;
    const QByteArray base = registro::fBase(db);
    // Under the write lock, so that no registration hands out a name of
    // theirs again while they are resolved.
    Transaction transaccion(db, true);
    int resueltos = 0;
    // The journals' removal on the disk before their records go; when it
    // cannot be, the records stay (the transaction rolls back).
    for (const recuperacion::Tocada &t : recuperacion::fResolver(db, base, carpetas, &resueltos)) {
        if (carpetas.carpeta(t.carpeta).sincronizarTemporales(t.temporales) != 0)
            return resueltos;
    }
    transaccion.commit();
    return resueltos;
}

int fRecuperarPublicaciones(Database &db, const QStringList &rutas)
{
    CarpetasPublicacion carpetas(rutas);
    return fRecuperarPublicaciones(db, carpetas);
}

namespace {

enum class Desenlace { Registrada, NoRegistrada, Desconocido };

// After a COMMIT that reported an error (its transaction over): whether the
// registration's record reads as stored now, under the write lock. Only
// for the report: what reaches the disk may still differ (a folder whose
// sync failed), so the journal stays either way.
Desenlace fDesenlace(Database &db, const DiarioPublicacion &diario)
{
    try {
        Transaction lectura(db, true);
        registro::fAsegurar(db);   // the table too may have gone with the rollback
        return registro::fRegistrada(db, diario.nombre()) ? Desenlace::Registrada : Desenlace::NoRegistrada;
    } catch (const DbError &) {
        return Desenlace::Desconocido;
    }
}

} // namespace

QString fRegistrarYPublicar(Database &db, CarpetasPublicacion &carpetas, const QString &codRep,
                            const QVariant &tipDoc, const QString &docId, const QString &usuario,
                            const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar,
                            std::optional<DbError> *errorAlConfirmar)
{
    const QByteArray base = registro::fBase(db);
    std::optional<Transaction> transaccion(std::in_place, db, true);
    const std::vector<recuperacion::Tocada> tocadas = recuperacion::fResolver(db, base, carpetas);
    if (carpetas.cuantas() == 0)
        throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta de reportes."));
    CarpetaPublicacion &reportes = carpetas.carpeta(0);
    const QString archivo = fRegistrarSpool(db, codRep, tipDoc, docId, usuario, tipDocColumn,
                                            [&](const QString &nombre) { return reportes.ajeno(QFile::encodeName(nombre)); });
    DiarioPublicacion diario(carpetas, base);
    // The journals resolved, on the disk before the commit removes their
    // records: with the new journal's folder, once.
    for (const recuperacion::Tocada &t : tocadas)
        diario.sincronizarTambien(t.carpeta, t.temporales);
    registro::fAnotar(db, diario.clave());
    try {
        publicar(archivo, diario);
        diario.ejecutar();
    } catch (...) {
        // Still under the write lock: nobody has seen the names yet.
        diario.deshacer();
        throw;
    }
    try {
        transaccion->commit();
    } catch (const DbError &e) {
        // The COMMIT may or may not have reached the disk: the record that
        // did decides at the next run, with the journal and the copies.
        transaccion.reset();
        diario.soltar();
        switch (fDesenlace(db, diario)) {
        case Desenlace::Registrada:
            runlog::write(QStringLiteral("El archivo %1 quedó registrado y publicado, aunque la base de datos "
                                         "informó el error %2 al confirmarlo: %3")
                              .arg(archivo)
                              .arg(e.number)
                              .arg(e.description));
            if (errorAlConfirmar)
                *errorAlConfirmar = e;
            return archivo;
        case Desenlace::NoRegistrada:
            throw;
        case Desenlace::Desconocido:
            runlog::write(QStringLiteral("No se pudo saber si el archivo %1 quedó registrado; la próxima corrida lo "
                                         "decide por el diario '%2'.")
                              .arg(archivo, diario.ruta()));
            throw;
        }
    }
    diario.terminar();
    return archivo;
}
