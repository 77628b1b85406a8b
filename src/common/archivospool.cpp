#include "common/archivospool.h"
#include "common/spool.h"

#include "platform/heldfile.h"
#include "platform/noreplace.h"
#include "platform/syserror.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kPrefijo = QStringLiteral(".qx-");
const QString kSufijo = QStringLiteral(".tmp");
// A registration's journal, and the second names it keeps of the files it
// replaces: names the cleaning of temporaries passes over, which only the
// resolution of a journal removes.
const QString kSufijoDiario = QStringLiteral(".dia");
const QString kSufijoCopia = QStringLiteral(".ant");
// The temporaries live apart from the files of the folder, which a report
// folder keeps by the thousand: the cleaning lists them alone. A subfolder,
// so that they stay on the folder's file system for the atomic rename.
const QString kSubcarpeta = QStringLiteral(".qx-temporales");
const QByteArray kCabecera = "QX-DIARIO 1";

QString fSubcarpeta(const QString &carpeta)
{
    return QDir(carpeta).absoluteFilePath(kSubcarpeta);
}

QByteArray fNativo(const QString &ruta)
{
    return QFile::encodeName(ruta);
}

// The error number as the rest of the system gives it, and the file named
// (as a reader writes it: "RPT//x.txt" is "RPT/x.txt").
ErrorArchivo fError(const QString &que, const QString &ruta, int errnum)
{
    return ErrorArchivo(vbFileError(errnum),
                        QStringLiteral("%1 '%2' (%3).").arg(que, QDir::cleanPath(ruta), sysCause(errnum)));
}

QByteArray fCarpetaDe(const QByteArray &ruta)
{
    const int i = ruta.lastIndexOf('/');
    return i > 0 ? ruta.left(i) : QByteArray(i == 0 ? "/" : ".");
}

// Puts the folder's entries (names added, renamed, removed) on the disk.
int fSincronizarCarpeta(const QByteArray &carpeta)
{
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e;
}

// The folder's temporaries subfolder, made when missing as open to others
// as the folder itself (for every program that writes there), its name on
// the disk before anything is written down in it. 0 or errno.
int fAsegurarSubcarpeta(const QString &carpeta)
{
    const QByteArray nativa = fNativo(fSubcarpeta(carpeta));
    if (::mkdir(nativa.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    struct stat padre {};
    if (::stat(fNativo(carpeta).constData(), &padre) == 0)
        ::chmod(nativa.constData(), padre.st_mode & 07777);
    fSincronizarCarpeta(fNativo(QDir(carpeta).absolutePath()));
    return 0;
}

// A new file of the folder's temporaries, held. Raises ErrorArchivo.
heldfile::Held fCrearEnTemporales(const QString &carpeta, const QString &sufijo)
{
    if (const int e = fAsegurarSubcarpeta(carpeta))
        throw fError(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, e);
    heldfile::Held h = heldfile::create(fSubcarpeta(carpeta), kPrefijo, sufijo);
    if (!h.isHeld())
        throw fError(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, h.error());
    return h;
}

bool fExiste(const QByteArray &ruta)
{
    struct stat st {};
    return ::lstat(ruta.constData(), &st) == 0;
}

// One rename that a registration writes down before making it.
struct Nombre {
    bool sinReemplazo = false;   // the name is taken only while free
    dev_t dispositivo = 0;       // the file renamed
    ino_t nodo = 0;
    QByteArray desde, hacia;     // absolute paths as the system takes them
    QByteArray copia;            // the second name kept of the file hacia named before ("" none)
};

bool fEsElArchivo(const QByteArray &ruta, const Nombre &n)
{
    struct stat st {};
    return ::lstat(ruta.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == n.dispositivo
           && st.st_ino == n.nodo;
}

// A field of a journal line: no blank, no line end; "-" for an empty one.
QByteArray fCampo(const QByteArray &valor)
{
    return valor.isEmpty() ? QByteArray("-") : valor.toPercentEncoding(QByteArray(), "-");
}

QByteArray fValor(const QByteArray &campo)
{
    return campo == "-" ? QByteArray() : QByteArray::fromPercentEncoding(campo);
}

QByteArray fLinea(const Nombre &n)
{
    return "NOMBRE " + QByteArray(n.sinReemplazo ? "N " : "R ") + QByteArray::number(quint64(n.dispositivo)) + ' '
           + QByteArray::number(quint64(n.nodo)) + ' ' + fCampo(n.desde) + ' ' + fCampo(n.hacia) + ' '
           + fCampo(n.copia) + '\n';
}

// What a journal says: the SPOOL row of its registration (CodRep,
// Secuencia, Archivo, Fecha, Usuario as stored), the renames written down,
// and whether its COMMIT was written down as done. A line not ended (the
// last write of a run cut off) was never synced, so its rename was never
// made: it is left out.
struct Diario {
    QStringList fila;
    std::vector<Nombre> nombres;
    bool confirmada = false;
};

// Written down once the COMMIT returned: from then on the registration is
// finished whatever becomes of its row (the host deletes the rows it has
// dealt with).
const QByteArray kConfirmada = "CONFIRMADA";

Diario fLeerDiario(int fd)
{
    QByteArray datos;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, datos.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        datos.append(bloque, n);
    }
    Diario d;
    QList<QByteArray> lineas = datos.split('\n');
    lineas.removeLast();
    if (lineas.isEmpty() || lineas.first() != kCabecera)
        return d;
    for (const QByteArray &linea : lineas) {
        const QList<QByteArray> c = linea.split(' ');
        if (c.first() == "FILA" && c.size() == 6 && d.fila.isEmpty()) {
            for (int i = 1; i < 6; ++i)
                d.fila << QString::fromUtf8(fValor(c[i]));
        } else if (linea == kConfirmada) {
            d.confirmada = true;
        } else if (c.first() == "NOMBRE" && c.size() == 7 && (c[1] == "R" || c[1] == "N")) {
            Nombre n;
            n.sinReemplazo = c[1] == "N";
            n.dispositivo = dev_t(c[2].toULongLong());
            n.nodo = ino_t(c[3].toULongLong());
            n.desde = fValor(c[4]);
            n.hacia = fValor(c[5]);
            n.copia = fValor(c[6]);
            if (!n.desde.isEmpty() && !n.hacia.isEmpty())
                d.nombres.push_back(n);
        }
    }
    return d;
}

// The folders whose entries the renames written down touch.
std::set<QByteArray> fCarpetas(const std::vector<Nombre> &nombres)
{
    std::set<QByteArray> c;
    for (const Nombre &n : nombres) {
        c.insert(fCarpetaDe(n.desde));
        c.insert(fCarpetaDe(n.hacia));
        if (!n.copia.isEmpty())
            c.insert(fCarpetaDe(n.copia));
    }
    return c;
}

// A folder gone since has nothing left to sync.
bool fSincronizarTodas(const std::set<QByteArray> &carpetas)
{
    bool ok = true;
    for (const QByteArray &c : carpetas) {
        const int e = fSincronizarCarpeta(c);
        ok = (e == 0 || e == ENOENT || e == ENOTDIR) && ok;
    }
    return ok;
}

// A committed registration: a rename written down that is not on the disk
// (a power cut lost it) is made again, the last one written down for each
// file (the earlier ones are names that were taken), and the copies of the
// replaced files go. False when something could not be done.
bool fCompletar(const std::vector<Nombre> &nombres)
{
    bool ok = true;
    for (size_t i = 0; i < nombres.size(); ++i) {
        const Nombre &n = nombres[i];
        bool ultimo = true;
        for (size_t j = i + 1; j < nombres.size(); ++j)
            ultimo = ultimo && !(nombres[j].dispositivo == n.dispositivo && nombres[j].nodo == n.nodo);
        if (!ultimo || fEsElArchivo(n.hacia, n) || !fEsElArchivo(n.desde, n))
            continue;
        const int e = n.sinReemplazo ? noreplace::rename(QFile::decodeName(n.desde), QFile::decodeName(n.hacia))
                                     : (::rename(n.desde.constData(), n.hacia.constData()) == 0 ? 0 : errno);
        ok = e == 0 && ok;
    }
    for (const Nombre &n : nombres) {
        if (!n.copia.isEmpty() && ::unlink(n.copia.constData()) != 0 && errno != ENOENT)
            ok = false;
    }
    return ok;
}

// A registration that did not commit, taken back last rename first: a name
// that holds the file renamed onto it gets back the file it replaced, or
// goes; a copy whose file was not replaced goes. The temporaries left go too
// when borrarTemporales (a killed run's: a living run's belong to their
// objects). False when something could not be undone; then the copy of a
// file not put back stays.
bool fDeshacer(const std::vector<Nombre> &nombres, bool borrarTemporales)
{
    bool ok = true;
    for (auto it = nombres.rbegin(); it != nombres.rend(); ++it) {
        const Nombre &n = *it;
        if (fEsElArchivo(n.hacia, n)) {
            const bool vuelve = !n.copia.isEmpty() && fExiste(n.copia);
            const int r = vuelve ? ::rename(n.copia.constData(), n.hacia.constData()) : ::unlink(n.hacia.constData());
            if (r != 0) {
                ok = false;
                continue;
            }
        } else if (!n.copia.isEmpty() && ::unlink(n.copia.constData()) != 0 && errno != ENOENT) {
            ok = false;
        }
        if (borrarTemporales && fEsElArchivo(n.desde, n))
            ::unlink(n.desde.constData());
    }
    return ok;
}

// The write lock is held (no registration runs meanwhile) and so is the
// journal (its run is dead): its registration is finished or taken back,
// made sure of on the disk, and the journal goes. False when it stays.
bool fResolverDiario(Database &db, const heldfile::Held &diario)
{
    const Diario d = fLeerDiario(diario.fd());
    bool ok = true;
    if (d.fila.size() == 5 && !d.nombres.empty()) {
        QVariantList valores;
        for (const QString &v : d.fila)
            valores << v;
        const bool confirmada =
            d.confirmada
            || db.scalar(QStringLiteral("SELECT count(*) FROM SPOOL WHERE CodRep IS ? AND Secuencia IS ?"
                                        " AND Archivo IS ? AND Fecha IS ? AND Usuario IS ?"),
                         valores)
                       .toInt()
                   > 0;
        ok = confirmada ? fCompletar(d.nombres) : fDeshacer(d.nombres, true);
        ok = fSincronizarTodas(fCarpetas(d.nombres)) && ok;
    }
    return ok && ::unlink(fNativo(diario.path()).constData()) == 0;
}

int fResolverDiarios(Database &db, const QString &subcarpeta)
{
    int resueltos = 0;
    for (const heldfile::Held &diario : heldfile::takeOrphans(subcarpeta, kPrefijo, kSufijoDiario))
        resueltos += fResolverDiario(db, diario) ? 1 : 0;
    return resueltos;
}

// The row just added, as stored, to tell later whether it was committed.
QStringList fFilaRegistrada(Database &db, const QString &archivo)
{
    const QList<QVariantList> filas =
        db.selectValues(QStringLiteral("SELECT CodRep, Secuencia, Archivo, Fecha, Usuario FROM SPOOL"
                                       " WHERE rowid = last_insert_rowid() AND Archivo = ?"),
                        {archivo});
    if (filas.isEmpty())
        throw DbError(dberr::ErrorMotor,
                      QStringLiteral("No se encontró en SPOOL la fila recién registrada del archivo %1.").arg(archivo));
    QStringList fila;
    for (const QVariant &v : filas.first())
        fila << v.toString();
    return fila;
}

// A second name of the file at ruta, at copia (a hard link: nothing is
// copied); a copy of its bytes where the file system has no hard links. On
// the disk, with its folder, when it returns 0.
int fGuardarCopia(const QByteArray &ruta, const QByteArray &copia)
{
    if (::link(ruta.constData(), copia.constData()) != 0) {
        const int e = errno;
        if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK && e != EXDEV)
            return e;
        struct stat st {};
        const int entrada = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (entrada < 0)
            return errno;
        int error = ::fstat(entrada, &st) == 0 ? 0 : errno;
        const int salida = error ? -1 : ::open(copia.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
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
        ::close(entrada);
        if (salida >= 0)
            ::close(salida);
        if (error) {
            ::unlink(copia.constData());
            return error;
        }
    }
    return fSincronizarCarpeta(fCarpetaDe(copia));
}

} // namespace

// The journal of one registration, in the report folder's temporaries and
// held while the registration runs: each rename is written there, and synced
// with the journal's own name, before it is made, so that whatever the
// moment a run is stopped at the next one finds what it named.
class DiarioPublicacion {
public:
    // fila: the registration's SPOOL row as stored. Raises ErrorArchivo.
    DiarioPublicacion(const QString &carpeta, const QStringList &fila)
        : m_diario(fCrearEnTemporales(carpeta, kSufijoDiario))
    {
        m_ruta = fNativo(m_diario.path());
        QByteArray inicio = kCabecera + "\nFILA";
        for (const QString &valor : fila)
            inicio += ' ' + fCampo(valor.toUtf8());
        inicio += '\n';
        if (const int e = wholefile::writeAll(m_diario.fd(), inicio)) {
            ::unlink(m_ruta.constData());
            throw fError(QStringLiteral("No se pudo escribir el archivo"), m_diario.path(), e);
        }
    }

    // ArchivoTemporal::publicar's rename of the file open at fd. Raises
    // ErrorArchivo.
    void renombrar(int fd, const QString &desde, const QString &hacia)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            throw fError(QStringLiteral("No se pudo guardar el archivo"), desde, e);
        }
        Nombre n;
        n.dispositivo = st.st_dev;
        n.nodo = st.st_ino;
        n.desde = fNativo(QFileInfo(desde).absoluteFilePath());
        n.hacia = fNativo(QFileInfo(hacia).absoluteFilePath());
        struct stat previo {};
        const bool reemplaza = ::lstat(n.hacia.constData(), &previo) == 0 && S_ISREG(previo.st_mode);
        if (reemplaza) {
            const QString carpeta = QFileInfo(hacia).absolutePath();
            if (const int e = fAsegurarSubcarpeta(carpeta))
                throw fError(QStringLiteral("No se pudo guardar una copia del archivo"), hacia, e);
            n.copia = fNativo(fSubcarpeta(carpeta) + QLatin1Char('/') + kPrefijo
                              + QString::number(QRandomGenerator::system()->generate64(), 16) + kSufijoCopia);
        }
        if (const int e = anotar(n))
            throw fError(QStringLiteral("No se pudo escribir el archivo"), m_diario.path(), e);
        if (reemplaza) {
            if (const int e = fGuardarCopia(n.hacia, n.copia))
                throw fError(QStringLiteral("No se pudo guardar una copia del archivo"), hacia, e);
        }
        if (::rename(n.desde.constData(), n.hacia.constData()) != 0) {
            const int e = errno;
            throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), hacia, e);
        }
    }

    int nombrarSinReemplazo(const QString &desde, const QString &hacia)
    {
        Nombre n;
        n.sinReemplazo = true;
        n.desde = fNativo(QFileInfo(desde).absoluteFilePath());
        n.hacia = fNativo(QFileInfo(hacia).absoluteFilePath());
        // A name already taken is not written down: reprinting a document
        // passes over its earlier files at no cost.
        struct stat st {};
        if (::lstat(n.hacia.constData(), &st) == 0)
            return EEXIST;
        if (errno != ENOENT)
            return errno;
        if (::lstat(n.desde.constData(), &st) != 0)
            return errno;
        n.dispositivo = st.st_dev;
        n.nodo = st.st_ino;
        if (const int e = anotar(n))
            return e;
        return noreplace::rename(desde, hacia);
    }

    // The folders of the renamed files and of their temporaries on the
    // disk, before the commit makes the row durable. Raises ErrorArchivo.
    void sincronizar()
    {
        for (const QByteArray &c : fCarpetas(m_nombres)) {
            if (const int e = fSincronizarCarpeta(c))
                throw fError(QStringLiteral("No se pudo guardar la carpeta"), QFile::decodeName(c), e);
        }
    }

    // Committed: that is written down first, so that a later run finishes
    // the registration even once the host has removed its row; then the
    // copies of the replaced files go, then the journal. Where the mark
    // cannot be written the row still tells.
    void terminar()
    {
        if (wholefile::writeAll(m_diario.fd(), kConfirmada + '\n') == 0)
            ::fdatasync(m_diario.fd());
        if (fCompletar(m_nombres))
            ::unlink(m_ruta.constData());
    }

    // Not committed, under the write lock still: every name given is taken
    // back and that made sure of on the disk, then the journal goes. What
    // cannot be undone now is left with the journal, for the next run.
    void deshacer()
    {
        const bool ok = fDeshacer(m_nombres, false);
        if (fSincronizarTodas(fCarpetas(m_nombres)) && ok)
            ::unlink(m_ruta.constData());
    }

private:
    // Writes the rename down, on the disk with the journal's name. 0 or errno.
    int anotar(const Nombre &n)
    {
        int e = wholefile::writeAll(m_diario.fd(), fLinea(n));
        if (e == 0 && ::fdatasync(m_diario.fd()) != 0)
            e = errno;
        if (e == 0 && !m_nombreEnDisco) {
            e = fSincronizarCarpeta(fCarpetaDe(m_ruta));
            m_nombreEnDisco = e == 0;
        }
        if (e == 0)
            m_nombres.push_back(n);
        return e;
    }

    heldfile::Held m_diario;
    QByteArray m_ruta;
    bool m_nombreEnDisco = false;   // the journal's name synced with its folder
    std::vector<Nombre> m_nombres;
};

ArchivoTemporal::ArchivoTemporal(const QString &carpeta)
{
    const QDir dir(carpeta);
    if (!dir.exists())
        throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta '%1'.").arg(carpeta));
    m_archivo = fCrearEnTemporales(carpeta, kSufijo);
    m_ruta = m_archivo.path();
}

ArchivoTemporal::~ArchivoTemporal()
{
    if (m_archivo.isHeld() && !m_publicado)
        ::unlink(fNativo(m_ruta).constData());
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
        throw fError(QStringLiteral("No se pudo escribir el archivo"), m_ruta, errnum);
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
    if (::fsync(m_archivo.fd()) != 0) {
        const int e = errno;
        throw fError(QStringLiteral("No se pudo guardar el archivo"), m_ruta, e);
    }
    if (diario) {
        diario->renombrar(m_archivo.fd(), m_ruta, destino);
    } else if (::rename(fNativo(m_ruta).constData(), fNativo(destino).constData()) != 0) {
        const int e = errno;
        throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), destino, e);
    }
    m_ruta = destino;
    m_publicado = true;
}

int ArchivoTemporal::limpiarHuerfanos(const QString &carpeta)
{
    return heldfile::removeOrphans(fSubcarpeta(carpeta), kPrefijo, kSufijo);
}

QString ArchivoTemporal::subcarpeta(const QString &carpeta)
{
    return fSubcarpeta(carpeta);
}

int fNombrarSinReemplazo(DiarioPublicacion &diario, const QString &desde, const QString &hacia)
{
    return diario.nombrarSinReemplazo(desde, hacia);
}

int fRecuperarPublicaciones(Database &db, const QString &carpeta)
{
    const QString sub = fSubcarpeta(carpeta);
    // A look without the lock first: almost always there is none.
    if (heldfile::takeOrphans(sub, kPrefijo, kSufijoDiario).empty())
        return 0;
    // Under the write lock, so that no registration hands out a name of
    // theirs again while they are resolved; held again, since another run
    // may have resolved them meanwhile.
    Transaction transaccion(db, true);
    const int resueltos = fResolverDiarios(db, sub);
    transaccion.commit();
    return resueltos;
}

QString fRegistrarYPublicar(Database &db, const QString &carpeta, const QString &codRep, const QVariant &tipDoc,
                            const QString &docId, const QString &usuario, const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar)
{
    Transaction transaccion(db, true);
    fResolverDiarios(db, fSubcarpeta(carpeta));
    const QString archivo = fRegistrarSpool(db, codRep, tipDoc, docId, usuario, tipDocColumn);
    DiarioPublicacion diario(carpeta, fFilaRegistrada(db, archivo));
    try {
        publicar(archivo, diario);
        diario.sincronizar();
        transaccion.commit();
    } catch (...) {
        // Still under the write lock: nobody has seen the name yet.
        diario.deshacer();
        throw;
    }
    diario.terminar();
    return archivo;
}
