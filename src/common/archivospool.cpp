#include "common/archivospool.h"
#include "common/spool.h"

#include "platform/heldfile.h"
#include "platform/noreplace.h"
#include "platform/runlog.h"
#include "platform/syserror.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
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
const QByteArray kSubcarpeta = ".qx-temporales";
const QByteArray kCabecera = "QX-DIARIO 2";
// Which registrations committed, in their own transaction: a table of the
// programs' own, since the host deletes the SPOOL rows it has dealt with.
const QString kTablaRegistro = QStringLiteral("QX_PUBLICACIONES");
// How long a registration waits for a journal that another run holds for a
// moment (one that finishes its own after its commit) before passing it over.
constexpr int kEsperaDiarioMs = 2000;

QByteArray fNativo(const QString &ruta)
{
    return QFile::encodeName(ruta);
}

QString fLegible(const QByteArray &ruta)
{
    return QFile::decodeName(ruta);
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

QByteArray fNombreDe(const QByteArray &ruta)
{
    return ruta.mid(ruta.lastIndexOf('/') + 1);
}

// The path with every link and ".." resolved, as the system reaches it; ""
// with errno set when it cannot be.
QByteArray fReal(const QByteArray &ruta)
{
    char real[PATH_MAX];
    return ::realpath(ruta.constData(), real) ? QByteArray(real) : QByteArray();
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

// ---------------------------------------------------------------------------
// The temporaries subfolder

// The names a user's temporaries of a folder may have: the shared one, and
// one of the user's own where the shared one is another account's (a report
// folder an office shares, open to all).
QList<QByteArray> fNombresSubcarpeta()
{
    return {kSubcarpeta, kSubcarpeta + '-' + QByteArray::number(quint64(::geteuid()))};
}

// A real folder (no link) of this user's that no other account can add
// files to or take them from.
bool fPropiaYCerrada(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// Temporaries subfolders this process made whose names are not on the disk
// yet: synced with their folder before anything written down in them counts.
std::set<QByteArray> &fNuevas()
{
    static std::set<QByteArray> nuevas;
    return nuevas;
}

struct Subcarpeta {
    QByteArray ruta;   // "" when there is none to use
    int error = 0;
};

// This user's temporaries subfolder of carpeta: the first of its names that
// is a real folder of ours closed to other accounts. One of ours left open
// by an earlier version (made as open as its folder) is closed when crear;
// a look passes it over. When none is there and crear, the first free name
// is made, mode 0700. A name that holds another account's folder, a link or
// anything else is never written in. error: ENOENT none (a look), EEXIST
// every name taken by something not ours, or the errno of the failure.
Subcarpeta fSubcarpetaPropia(const QString &carpeta, bool crear)
{
    const QByteArray base = fNativo(QDir(carpeta).absolutePath());
    const QList<QByteArray> nombres = fNombresSubcarpeta();
    for (const QByteArray &nombre : nombres) {
        const QByteArray ruta = base + '/' + nombre;
        struct stat st {};
        if (::lstat(ruta.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (fPropiaYCerrada(st))
            return {ruta, 0};
        if (crear && ::chmod(ruta.constData(), 0700) == 0)
            return {ruta, 0};
    }
    if (!crear)
        return {QByteArray(), ENOENT};
    int error = EEXIST;
    for (const QByteArray &nombre : nombres) {
        const QByteArray ruta = base + '/' + nombre;
        if (::mkdir(ruta.constData(), 0700) == 0) {
            fNuevas().insert(fReal(ruta));
            return {ruta, 0};
        }
        if (errno != EEXIST) {
            error = errno;
            break;
        }
        // Made meanwhile: ours only if it is as we would have made it.
        struct stat st {};
        if (::lstat(ruta.constData(), &st) == 0 && fPropiaYCerrada(st))
            return {ruta, 0};
    }
    return {QByteArray(), error};
}

ErrorArchivo fErrorSubcarpeta(const QString &carpeta, int error)
{
    if (error != EEXIST)
        return fError(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, error);
    QStringList nombres;
    for (const QByteArray &n : fNombresSubcarpeta())
        nombres << QLatin1Char('"') + QString::fromLatin1(n) + QLatin1Char('"');
    return ErrorArchivo(vbFileError(EACCES),
                        QStringLiteral("No se pudo crear un archivo temporal en '%1': sus carpetas de temporales "
                                       "(%2) son de otra cuenta, otras cuentas pueden escribir en ellas o no son "
                                       "carpetas. Pida a quien administra la carpeta que las quite.")
                            .arg(QDir::cleanPath(carpeta), nombres.join(QStringLiteral(" y "))));
}

// A new file of the folder's temporaries, held. Raises ErrorArchivo.
heldfile::Held fCrearEnTemporales(const QString &carpeta, const QString &sufijo)
{
    const Subcarpeta sub = fSubcarpetaPropia(carpeta, true);
    if (sub.error)
        throw fErrorSubcarpeta(carpeta, sub.error);
    heldfile::Held h = heldfile::create(fLegible(sub.ruta), kPrefijo, sufijo);
    if (!h.isHeld())
        throw fError(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, h.error());
    return h;
}

// Syncs the folders (paths as the system reaches them), each made by this
// process after its own folder, so that its name is on the disk too. The
// errno of the first failure, and *fallida the folder, or 0.
int fSincronizarAntes(const std::set<QByteArray> &carpetas, QByteArray *fallida)
{
    for (const QByteArray &c : carpetas) {
        *fallida = c;
        const auto nueva = fNuevas().find(c);
        if (nueva != fNuevas().end()) {
            if (const int e = fSincronizarCarpeta(fCarpetaDe(c)))
                return e;
            fNuevas().erase(nueva);
        }
        if (const int e = fSincronizarCarpeta(c))
            return e;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// What a journal writes down

struct Id {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    bool hay() const { return nodo != 0; }
    bool operator==(const Id &o) const { return dispositivo == o.dispositivo && nodo == o.nodo; }
};

Id fIdDe(const struct stat &st)
{
    return {st.st_dev, st.st_ino};
}

// One rename of a registration, its paths as the system reaches them (no
// link, no "..": fReal of the folder, then the name).
struct Nombre {
    bool sinReemplazo = false;   // the name is taken only while free (noreplace)
    Id archivo;                  // the file renamed
    QByteArray desde, hacia;
    Id reemplazado;              // the file hacia named before (none: the name was free)
    QByteArray copia;            // its second name, kept until the commit ("" none)
    Id copiaId;                  // the copy: a hard link is reemplazado, a copy of bytes its own
    bool reservaAnunciada = false;   // noreplace may have reserved hacia with an empty file
    Id reserva;                  // that empty file, once made
};

bool fEs(const QByteArray &ruta, const Id &id)
{
    struct stat st {};
    return id.hay() && ::lstat(ruta.constData(), &st) == 0 && S_ISREG(st.st_mode) && fIdDe(st) == id;
}

// A path field: percent-encoded but for its slashes, "-" for none (a path
// written down is always absolute).
QByteArray fCampo(const QByteArray &valor)
{
    return valor.isEmpty() ? QByteArray("-") : valor.toPercentEncoding("/");
}

QByteArray fValor(const QByteArray &campo)
{
    return campo == "-" ? QByteArray() : QByteArray::fromPercentEncoding(campo);
}

QByteArray fNumeros(const Id &id)
{
    return QByteArray::number(quint64(id.dispositivo)) + ' ' + QByteArray::number(quint64(id.nodo));
}

QByteArray fLinea(const Nombre &n)
{
    QByteArray l = "NOMBRE " + QByteArray(n.sinReemplazo ? "N " : "R ") + fNumeros(n.archivo) + ' ' + fCampo(n.desde)
                   + ' ' + fCampo(n.hacia);
    if (!n.sinReemplazo)
        l += ' ' + fNumeros(n.reemplazado) + ' ' + fCampo(n.copia);
    return l + '\n';
}

// A name within a folder: no slash, not "." or "..".
bool fNombreSimple(const QByteArray &nombre)
{
    return !nombre.isEmpty() && !nombre.contains('/') && nombre != "." && nombre != "..";
}

// An absolute path with no empty, "." or ".." part, not the root.
bool fRutaLimpia(const QByteArray &ruta)
{
    if (!ruta.startsWith('/') || ruta.size() < 2)
        return false;
    const QList<QByteArray> partes = ruta.mid(1).split('/');
    return std::all_of(partes.begin(), partes.end(), fNombreSimple);
}

bool fEsSubcarpeta(const QByteArray &ruta, const QByteArray &carpeta)
{
    return fCarpetaDe(ruta) == carpeta && fNombresSubcarpeta().contains(fNombreDe(ruta));
}

// What a rename may name: its destination a plain name of a folder (not a
// temporaries name), its source a temporaries name in that folder or in its
// temporaries subfolder, the copy a temporaries name in that subfolder.
// "" when it holds, otherwise why not.
QString fFueraDeSuCarpeta(const Nombre &n)
{
    const QByteArray carpeta = fCarpetaDe(n.hacia);
    const QByteArray prefijo = fNativo(kPrefijo);
    if (!fRutaLimpia(n.hacia) || !fRutaLimpia(n.desde) || !fNombreSimple(fNombreDe(n.hacia))
        || fNombreDe(n.hacia).startsWith(prefijo))
        return QStringLiteral("el nombre '%1' no es el de un archivo de su carpeta").arg(fLegible(n.hacia));
    const QByteArray origen = fCarpetaDe(n.desde);
    if (!fNombreDe(n.desde).startsWith(prefijo) || (origen != carpeta && !fEsSubcarpeta(origen, carpeta)))
        return QStringLiteral("el archivo '%1' no es un temporal de la carpeta de '%2'")
            .arg(fLegible(n.desde), fLegible(n.hacia));
    if (!n.copia.isEmpty()
        && (!fRutaLimpia(n.copia) || !fEsSubcarpeta(fCarpetaDe(n.copia), carpeta)
            || !fNombreDe(n.copia).startsWith(prefijo) || !n.copia.endsWith(fNativo(kSufijoCopia))))
        return QStringLiteral("la copia '%1' no es un temporal de la carpeta de '%2'")
            .arg(fLegible(n.copia), fLegible(n.hacia));
    if (!n.archivo.hay())
        return QStringLiteral("no dice qué archivo lleva el nombre '%1'").arg(fLegible(n.hacia));
    return QString();
}

// ---------------------------------------------------------------------------
// Reading a journal a dead run left

bool fNumero(const QByteArray &campo, quint64 *valor)
{
    bool ok = false;
    *valor = campo.toULongLong(&ok);
    return ok;
}

bool fIdCampos(const QByteArray &d, const QByteArray &n, Id *id)
{
    quint64 dispositivo = 0, nodo = 0;
    if (!fNumero(d, &dispositivo) || !fNumero(n, &nodo))
        return false;
    *id = {dev_t(dispositivo), ino_t(nodo)};
    return true;
}

// The journal's renames as written down, or why it is not to be obeyed. A
// line not ended (the last write of a run cut off) was never synced, so
// what it announced was never done: it is left out. A journal with nothing
// written down (its run died before its first line) names nothing.
bool fLeerDiario(int fd, std::vector<Nombre> *nombres, QString *porque)
{
    QByteArray datos;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, datos.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *porque = QStringLiteral("no se pudo leer (%1)").arg(sysCause(errno));
            return false;
        }
        if (n == 0)
            break;
        datos.append(bloque, n);
    }
    QList<QByteArray> lineas = datos.split('\n');
    lineas.removeLast();
    if (lineas.isEmpty())
        return true;
    if (lineas.first() != kCabecera) {
        *porque = QStringLiteral("no es un diario de esta versión");
        return false;
    }
    for (int i = 1; i < lineas.size(); ++i) {
        const QList<QByteArray> c = lineas[i].split(' ');
        quint64 k = 0;
        bool ok = false;
        if (c.first() == "NOMBRE" && c.size() >= 6) {
            Nombre n;
            n.sinReemplazo = c[1] == "N";
            ok = (n.sinReemplazo ? c.size() == 6 : c[1] == "R" && c.size() == 9) && fIdCampos(c[2], c[3], &n.archivo);
            n.desde = fValor(c[4]);
            n.hacia = fValor(c[5]);
            if (ok && !n.sinReemplazo) {
                ok = fIdCampos(c[6], c[7], &n.reemplazado);
                n.copia = fValor(c[8]);
                n.copiaId = n.reemplazado;
                ok = ok && n.copia.isEmpty() != n.reemplazado.hay();
            }
            if (ok) {
                *porque = fFueraDeSuCarpeta(n);
                if (!porque->isEmpty())
                    return false;
                nombres->push_back(n);
            }
        } else if (c.first() == "COPIA" && c.size() == 4 && fNumero(c[1], &k) && k < nombres->size()) {
            Nombre &n = (*nombres)[k];
            ok = !n.copia.isEmpty() && fIdCampos(c[2], c[3], &n.copiaId);
        } else if (c.first() == "RESERVA" && (c.size() == 2 || c.size() == 4) && fNumero(c[1], &k)
                   && k < nombres->size() && (*nombres)[k].sinReemplazo) {
            Nombre &n = (*nombres)[k];
            n.reservaAnunciada = true;
            ok = c.size() == 2 || fIdCampos(c[2], c[3], &n.reserva);
        }
        if (!ok) {
            *porque = QStringLiteral("su línea %1 no se entiende").arg(i + 1);
            return false;
        }
    }
    return true;
}

// The folders the renames name, as they are now: each still reached by the
// path written down (no link put on the way since), and the temporaries
// subfolders among them real folders of ours closed to others. A folder
// gone since holds nothing to touch. "" when they hold, otherwise why not.
QString fCarpetasCambiadas(const std::vector<Nombre> &nombres)
{
    std::set<QByteArray> carpetas, subcarpetas;
    for (const Nombre &n : nombres) {
        carpetas.insert(fCarpetaDe(n.hacia));
        for (const QByteArray &r : {n.desde, n.copia}) {
            if (!r.isEmpty() && fCarpetaDe(r) != fCarpetaDe(n.hacia))
                subcarpetas.insert(fCarpetaDe(r));
        }
    }
    for (const QByteArray &c : carpetas) {
        const QByteArray real = fReal(c);
        if (real.isEmpty() && errno != ENOENT && errno != ENOTDIR)
            return QStringLiteral("no se pudo ver la carpeta '%1' (%2)").arg(fLegible(c), sysCause(errno));
        if (!real.isEmpty() && real != c)
            return QStringLiteral("la carpeta '%1' se alcanza ahora por un enlace simbólico").arg(fLegible(c));
    }
    for (const QByteArray &s : subcarpetas) {
        struct stat st {};
        if (::lstat(s.constData(), &st) == 0 ? !fPropiaYCerrada(st) : errno != ENOENT)
            return QStringLiteral("la carpeta de temporales '%1' no es una carpeta propia cerrada a otras cuentas")
                .arg(fLegible(s));
    }
    return QString();
}

// The folders whose entries the renames touch.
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

bool fQuitar(const QByteArray &ruta)
{
    return ::unlink(ruta.constData()) == 0 || errno == ENOENT;
}

// The copies of the replaced files go, each only while it is the copy made.
bool fQuitarCopias(const std::vector<Nombre> &nombres)
{
    bool ok = true;
    for (const Nombre &n : nombres) {
        if (fEs(n.copia, n.copiaId))
            ok = fQuitar(n.copia) && ok;
    }
    return ok;
}

// A committed registration: a rename written down that is not on the disk
// (a power cut lost it) is made again, the last one written down for each
// file (the earlier ones are names that were taken), onto a name that holds
// what it held before or nothing (never onto a file put there since); then
// the copies of the replaced files go. False when something could not be done.
bool fCompletar(const std::vector<Nombre> &nombres)
{
    bool ok = true;
    for (size_t i = 0; i < nombres.size(); ++i) {
        const Nombre &n = nombres[i];
        bool ultimo = true;
        for (size_t j = i + 1; j < nombres.size(); ++j)
            ultimo = ultimo && !(nombres[j].archivo == n.archivo);
        if (!ultimo || fEs(n.hacia, n.archivo) || !fEs(n.desde, n.archivo))
            continue;
        struct stat st {};
        const bool libre = ::lstat(n.hacia.constData(), &st) != 0 && errno == ENOENT;
        int e = 0;
        if (libre && n.sinReemplazo)
            e = noreplace::rename(fLegible(n.desde), fLegible(n.hacia));
        else if (libre || fEs(n.hacia, n.sinReemplazo ? n.reserva : n.reemplazado))
            e = ::rename(n.desde.constData(), n.hacia.constData()) == 0 ? 0 : errno;
        ok = e == 0 && ok;
    }
    return fQuitarCopias(nombres) && ok;
}

// The empty file noreplace took hacia with, while it is still there: the
// very file written down, or, when its run died before writing it down, an
// empty file of ours.
bool fEsLaReserva(const Nombre &n)
{
    if (n.reserva.hay())
        return fEs(n.hacia, n.reserva);
    struct stat st {};
    return n.reservaAnunciada && ::lstat(n.hacia.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0
           && st.st_uid == ::geteuid();
}

// A registration that did not commit, taken back last rename first: a name
// that holds the file renamed onto it gets back the file it replaced (from
// its copy), or goes; a name still held by its reservation goes; a copy
// whose file was not replaced goes. The sources left go too when
// borrarTemporales (a dead run's: a living run's belong to their objects).
// Every file is touched only while it is the one written down. False when
// something could not be undone.
bool fDeshacer(const std::vector<Nombre> &nombres, bool borrarTemporales)
{
    bool ok = true;
    for (auto it = nombres.rbegin(); it != nombres.rend(); ++it) {
        const Nombre &n = *it;
        if (fEs(n.hacia, n.archivo)) {
            const bool vuelve = fEs(n.copia, n.copiaId);
            ok = (vuelve ? ::rename(n.copia.constData(), n.hacia.constData()) == 0 : fQuitar(n.hacia)) && ok;
        } else {
            if (fEsLaReserva(n))
                ok = fQuitar(n.hacia) && ok;
            if (fEs(n.copia, n.copiaId))
                ok = fQuitar(n.copia) && ok;
        }
        if (borrarTemporales && fEs(n.desde, n.archivo))
            ::unlink(n.desde.constData());
    }
    return ok;
}

// ---------------------------------------------------------------------------
// The record of which registrations committed

// The journal as its record names it: its path, percent-encoded (a path
// need not be valid text).
QString fClave(const QByteArray &diario)
{
    return QString::fromLatin1(diario.toPercentEncoding("/"));
}

void fAsegurarRegistro(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Diario TEXT NOT NULL PRIMARY KEY)").arg(kTablaRegistro));
}

bool fRegistrada(Database &db, const QByteArray &diario)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Diario = ?").arg(kTablaRegistro), {fClave(diario)})
               .toInt()
           > 0;
}

// What a resolution under the write lock did.
struct Resolucion {
    int resueltos = 0;
    QByteArray carpeta;       // the temporaries subfolder looked at, as the system reaches it ("" none)
    bool sincronizar = false; // a journal went: its folder synced before the commit removes its record
};

// The write lock is held (no registration runs meanwhile) and so is the
// journal (its run is dead): a journal to be trusted (a regular file of
// ours, only one name) is obeyed, its registration finished when its record
// is there and taken back when not, made sure of on the disk, and the
// journal goes. One that is not to be trusted is left as it is, and the log
// says so. False when it stays.
bool fResolverDiario(Database &db, const heldfile::Held &diario)
{
    const QByteArray ruta = fNativo(diario.path());
    struct stat st {};
    std::vector<Nombre> nombres;
    QString porque;
    if (::fstat(diario.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
        porque = QStringLiteral("no es un archivo propio");
    else if (fLeerDiario(diario.fd(), &nombres, &porque))
        porque = fCarpetasCambiadas(nombres);
    if (!porque.isEmpty()) {
        runlog::write(QStringLiteral("Se dejó sin tocar el diario '%1' de una publicación interrumpida: %2.")
                          .arg(diario.path(), porque));
        return false;
    }
    bool ok = true;
    if (!nombres.empty()) {
        ok = fRegistrada(db, ruta) ? fCompletar(nombres) : fDeshacer(nombres, true);
        ok = fSincronizarTodas(fCarpetas(nombres)) && ok;
    }
    if (!ok || !fQuitar(ruta)) {
        runlog::write(QStringLiteral("El diario '%1' de una publicación interrumpida no se pudo resolver del todo; "
                                     "queda para la próxima corrida.")
                          .arg(diario.path()));
        return false;
    }
    return true;
}

// Under the write lock: the journals that dead runs left in carpeta's
// temporaries are resolved, then the records whose journals are gone go
// (in the caller's transaction, once the folder is synced).
Resolucion fResolver(Database &db, const QString &carpeta)
{
    Resolucion r;
    fAsegurarRegistro(db);
    const Subcarpeta sub = fSubcarpetaPropia(carpeta, false);
    if (sub.error)
        return r;
    r.carpeta = fReal(sub.ruta);
    if (r.carpeta.isEmpty())
        return r;
    for (const QString &nombre : heldfile::list(fLegible(r.carpeta), kPrefijo, kSufijoDiario)) {
        // A journal held longer than a moment is a living run's.
        const heldfile::Held diario = heldfile::take(fLegible(r.carpeta + '/') + nombre, kEsperaDiarioMs);
        if (diario.isHeld() && fResolverDiario(db, diario)) {
            ++r.resueltos;
            r.sincronizar = true;
        }
    }
    for (const QVariantList &fila : db.selectValues(QStringLiteral("SELECT Diario FROM %1").arg(kTablaRegistro))) {
        const QByteArray diario = QByteArray::fromPercentEncoding(fila.value(0).toString().toLatin1());
        struct stat st {};
        if (fCarpetaDe(diario) == r.carpeta && ::lstat(diario.constData(), &st) != 0 && errno == ENOENT) {
            db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario = ?").arg(kTablaRegistro), {fila.value(0)});
            r.sincronizar = true;
        }
    }
    return r;
}

// A second name of the file at ruta, at copia: a hard link (nothing is
// copied), or a copy of its bytes where the file system has no hard links,
// synced. 0 or the errno; *byte set for a copy of bytes, *id its file.
int fGuardarCopia(const QByteArray &ruta, const QByteArray &copia, bool *bytes, Id *id)
{
    *bytes = false;
    if (::link(ruta.constData(), copia.constData()) == 0)
        return 0;
    const int e = errno;
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK && e != EXDEV)
        return e;
    *bytes = true;
    struct stat st {};
    const int entrada = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
    struct stat hecha {};
    if (!error && ::fstat(salida, &hecha) != 0)
        error = errno;
    ::close(entrada);
    if (salida >= 0)
        ::close(salida);
    if (error) {
        ::unlink(copia.constData());
        return error;
    }
    *id = fIdDe(hecha);
    return 0;
}

// A path as the system reaches it: its folder's links and ".." resolved.
// Raises ErrorArchivo.
QByteArray fRutaReal(const QString &ruta, const QString &que)
{
    const QByteArray nativa = fNativo(QFileInfo(ruta).absoluteFilePath());
    const QByteArray carpeta = fReal(fCarpetaDe(nativa));
    if (carpeta.isEmpty()) {
        const int e = errno;
        throw fError(que, ruta, e);
    }
    return (carpeta == "/" ? QByteArray() : carpeta) + '/' + fNombreDe(nativa);
}

} // namespace

// The journal of one registration, in the report folder's temporaries and
// held while the registration runs. The renames it is handed wait until
// the registration names its files: then they are all written down with a
// single sync, the replaced files kept, and only then made, so that
// whatever the moment a run is stopped at, the next one finds what it
// named. Whether they stand is decided by the registration's record in the
// database, which the journal outlives.
class DiarioPublicacion {
public:
    // Raises ErrorArchivo.
    explicit DiarioPublicacion(const QString &carpeta) : m_diario(fCrearEnTemporales(carpeta, kSufijoDiario))
    {
        m_carpeta = fReal(fNativo(QFileInfo(m_diario.path()).absolutePath()));
        if (m_carpeta.isEmpty()) {
            const int e = errno;
            ::unlink(fNativo(m_diario.path()).constData());
            throw fError(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, e);
        }
        m_ruta = m_carpeta + '/' + fNombreDe(fNativo(m_diario.path()));
    }

    // A journal that never wrote anything down named nothing: it goes.
    ~DiarioPublicacion()
    {
        if (m_diario.isHeld() && !m_cabecera)
            ::unlink(m_ruta.constData());
    }

    QByteArray ruta() const { return m_ruta; }

    // The file open at fd, at desde, is to be renamed onto hacia (a plain
    // name, replaced if it is a file) when the registration names its
    // files; hecho is called once it is. Raises ErrorArchivo.
    void renombrar(int fd, const QString &desde, const QString &hacia, std::function<void()> hecho)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            throw fError(QStringLiteral("No se pudo guardar el archivo"), desde, e);
        }
        Pendiente p;
        p.n.archivo = fIdDe(st);
        p.n.desde = fRutaReal(desde, QStringLiteral("No se pudo guardar el archivo"));
        p.n.hacia = fRutaReal(hacia, QStringLiteral("No se pudo dar su nombre al archivo"));
        comprobar(p.n);
        p.hecho = std::move(hecho);
        m_pendientes.push_back(std::move(p));
    }

    // fNombrarSinReemplazo: the renames handed so far and this one are
    // written down and made now. Raises ErrorArchivo for the ones handed
    // before; returns this one's errno.
    int nombrarSinReemplazo(const QString &desde, const QString &hacia)
    {
        Nombre n;
        n.sinReemplazo = true;
        n.desde = fRutaReal(desde, QStringLiteral("No se pudo guardar el archivo"));
        n.hacia = fRutaReal(hacia, QStringLiteral("No se pudo dar su nombre al archivo"));
        // A name already taken is not written down: reprinting a document
        // passes over its earlier files at no cost.
        struct stat st {};
        if (::lstat(n.hacia.constData(), &st) == 0)
            return EEXIST;
        if (errno != ENOENT)
            return errno;
        if (::lstat(n.desde.constData(), &st) != 0)
            return errno;
        n.archivo = fIdDe(st);
        comprobar(n);
        nombrar(&n);
        const size_t i = m_nombres.size() - 1;
        noreplace::Reservation reserva;
        reserva.before = [this, i] {
            m_nombres[i].reservaAnunciada = true;
            return anotar("RESERVA " + QByteArray::number(quint64(i)) + '\n');
        };
        reserva.made = [this, i](dev_t dispositivo, ino_t nodo) {
            m_nombres[i].reserva = {dispositivo, nodo};
            return anotar("RESERVA " + QByteArray::number(quint64(i)) + ' ' + fNumeros(m_nombres[i].reserva) + '\n');
        };
        const int e = noreplace::rename(fLegible(n.desde), fLegible(n.hacia), noreplace::realFileSystem(), reserva);
        if (e == 0)
            m_destinos.insert(fCarpetaDe(n.hacia));
        return e;
    }

    // Before the commit: what is still to be named is named, and the
    // folders of the names given synced. Raises ErrorArchivo.
    void ejecutar()
    {
        nombrar(nullptr);
        std::set<QByteArray> carpetas = m_destinos;
        if (!m_carpetaEnDisco)
            carpetas.insert(m_carpeta);   // a journal gone here, whose record goes with this commit
        QByteArray fallida;
        if (const int e = fSincronizarAntes(carpetas, &fallida))
            throw fError(QStringLiteral("No se pudo guardar la carpeta"), fLegible(fallida), e);
        m_carpetaEnDisco = true;
    }

    // Committed: the copies of the replaced files go, then the journal (its
    // removal synced by the registration that removes its record).
    void terminar()
    {
        if (fQuitarCopias(m_nombres))
            ::unlink(m_ruta.constData());
        m_diario.close();
    }

    // Not committed, under the write lock still: every name given is taken
    // back and that made sure of on the disk, then the journal goes. What
    // cannot be undone now is left with the journal, for the next run.
    void deshacer()
    {
        const bool ok = fDeshacer(m_nombres, false);
        if (fSincronizarTodas(fCarpetas(m_nombres)) && ok)
            ::unlink(m_ruta.constData());
        m_diario.close();
    }

    // Whether it committed cannot be told now: the journal stays for the
    // next run, which reads the record.
    void soltar() { m_diario.close(); }

private:
    struct Pendiente {
        Nombre n;
        std::function<void()> hecho;
    };

    // What a journal read back must hold, held by what is written down.
    void comprobar(const Nombre &n)
    {
        const QString porque = fFueraDeSuCarpeta(n);
        if (!porque.isEmpty())
            throw ErrorArchivo(vbFileError(EACCES),
                               QStringLiteral("No se pudo dar su nombre al archivo '%1' (%2).").arg(fLegible(n.hacia), porque));
    }

    // Writes the lines down, on the disk when it returns. 0 or errno.
    int anotar(const QByteArray &lineas)
    {
        int e = wholefile::writeAll(m_diario.fd(), lineas);
        if (e == 0 && ::fdatasync(m_diario.fd()) != 0)
            e = errno;
        return e;
    }

    // The renames handed and extra written down with one sync, the files
    // they replace kept, the journal and the copies on the disk, then the
    // renames made (extra is the caller's to make). Raises ErrorArchivo.
    void nombrar(Nombre *extra)
    {
        if (m_pendientes.empty() && !extra)
            return;
        std::vector<Pendiente> lote;
        lote.swap(m_pendientes);
        QByteArray lineas = m_cabecera ? QByteArray() : kCabecera + '\n';
        for (Pendiente &p : lote) {
            struct stat st {};
            if (::lstat(p.n.hacia.constData(), &st) == 0) {
                // Only a file is replaced, and kept: anything else under
                // the name could not be put back as it was.
                if (S_ISDIR(st.st_mode))
                    throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), fLegible(p.n.hacia), EISDIR);
                if (!S_ISREG(st.st_mode))
                    throw ErrorArchivo(vbFileError(EISDIR),
                                       QStringLiteral("No se pudo dar su nombre al archivo '%1' (con ese nombre hay un "
                                                      "enlace simbólico u otra cosa que no es un archivo, y no se "
                                                      "reemplaza).")
                                           .arg(fLegible(p.n.hacia)));
                const QString carpeta = fLegible(fCarpetaDe(p.n.hacia));
                const Subcarpeta sub = fSubcarpetaPropia(carpeta, true);
                if (sub.error)
                    throw fErrorSubcarpeta(carpeta, sub.error);
                p.n.reemplazado = fIdDe(st);
                p.n.copiaId = p.n.reemplazado;
                p.n.copia = fCarpetaDe(p.n.hacia) + '/' + fNombreDe(sub.ruta) + '/' + fNativo(kPrefijo)
                            + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + fNativo(kSufijoCopia);
            } else if (errno != ENOENT) {
                const int e = errno;
                throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), fLegible(p.n.hacia), e);
            }
            lineas += fLinea(p.n);
        }
        if (extra)
            lineas += fLinea(*extra);
        if (const int e = anotar(lineas))
            throw fError(QStringLiteral("No se pudo escribir el archivo"), fLegible(m_ruta), e);
        m_cabecera = true;
        const size_t primero = m_nombres.size();
        for (const Pendiente &p : lote)
            m_nombres.push_back(p.n);
        if (extra)
            m_nombres.push_back(*extra);

        std::set<QByteArray> antes;
        if (!m_carpetaEnDisco)
            antes.insert(m_carpeta);
        QByteArray copias;
        for (size_t i = primero; i < primero + lote.size(); ++i) {
            Nombre &n = m_nombres[i];
            if (n.copia.isEmpty())
                continue;
            bool bytes = false;
            if (const int e = fGuardarCopia(n.hacia, n.copia, &bytes, &n.copiaId))
                throw fError(QStringLiteral("No se pudo guardar una copia del archivo"), fLegible(n.hacia), e);
            if (bytes)
                copias += "COPIA " + QByteArray::number(quint64(i)) + ' ' + fNumeros(n.copiaId) + '\n';
            antes.insert(fCarpetaDe(n.copia));
        }
        if (!copias.isEmpty()) {
            if (const int e = anotar(copias))
                throw fError(QStringLiteral("No se pudo escribir el archivo"), fLegible(m_ruta), e);
        }
        QByteArray fallida;
        if (const int e = fSincronizarAntes(antes, &fallida))
            throw fError(QStringLiteral("No se pudo guardar la carpeta"), fLegible(fallida), e);
        m_carpetaEnDisco = true;

        for (size_t k = 0; k < lote.size(); ++k) {
            const Nombre &n = m_nombres[primero + k];
            if (::rename(n.desde.constData(), n.hacia.constData()) != 0) {
                const int e = errno;
                throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), fLegible(n.hacia), e);
            }
            m_destinos.insert(fCarpetaDe(n.hacia));
            if (lote[k].hecho)
                lote[k].hecho();
        }
    }

    heldfile::Held m_diario;
    QByteArray m_carpeta;   // the journal's folder and its path, as the system reaches them
    QByteArray m_ruta;
    bool m_cabecera = false;        // something written down
    bool m_carpetaEnDisco = false;  // the journal's folder synced since it was made
    std::vector<Pendiente> m_pendientes;
    std::vector<Nombre> m_nombres;  // written down, in order (each perhaps made)
    std::set<QByteArray> m_destinos;   // the folders of the names given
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
        diario->renombrar(m_archivo.fd(), m_ruta, destino, [this, destino] {
            m_ruta = destino;
            m_publicado = true;
        });
        return;
    }
    if (::rename(fNativo(m_ruta).constData(), fNativo(destino).constData()) != 0) {
        const int e = errno;
        throw fError(QStringLiteral("No se pudo dar su nombre al archivo"), destino, e);
    }
    m_ruta = destino;
    m_publicado = true;
}

int ArchivoTemporal::limpiarHuerfanos(const QString &carpeta)
{
    const Subcarpeta sub = fSubcarpetaPropia(carpeta, false);
    return sub.error ? 0 : heldfile::removeOrphans(fLegible(sub.ruta), kPrefijo, kSufijo);
}

QString ArchivoTemporal::subcarpeta(const QString &carpeta)
{
    const Subcarpeta sub = fSubcarpetaPropia(carpeta, false);
    return sub.error ? QDir(carpeta).absoluteFilePath(QString::fromLatin1(kSubcarpeta)) : fLegible(sub.ruta);
}

int fNombrarSinReemplazo(DiarioPublicacion &diario, const QString &desde, const QString &hacia)
{
    return diario.nombrarSinReemplazo(desde, hacia);
}

int fRecuperarPublicaciones(Database &db, const QString &carpeta)
{
    // A look without the lock first, that holds nothing: almost always
    // there is no journal.
    const Subcarpeta sub = fSubcarpetaPropia(carpeta, false);
    if (sub.error || heldfile::list(fLegible(sub.ruta), kPrefijo, kSufijoDiario).isEmpty())
        return 0;
    // Under the write lock, so that no registration hands out a name of
    // theirs again while they are resolved.
    Transaction transaccion(db, true);
    const Resolucion r = fResolver(db, carpeta);
    // The journals' removal on the disk before their records go; when it
    // cannot be, the records stay (the transaction rolls back).
    if (r.sincronizar && fSincronizarCarpeta(r.carpeta) != 0)
        return r.resueltos;
    transaccion.commit();
    return r.resueltos;
}

namespace {

enum class Desenlace { Registrada, NoRegistrada, Desconocido };

// After a COMMIT that reported an error (its transaction over): whether the
// registration's record is stored, read afresh under the write lock; when
// it is not, the names are taken back while that lock is held.
Desenlace fDesenlace(Database &db, DiarioPublicacion &diario)
{
    try {
        Transaction escritura(db, true);
        fAsegurarRegistro(db);   // the table too may have gone with the rollback
        if (fRegistrada(db, diario.ruta()))
            return Desenlace::Registrada;
        diario.deshacer();
        return Desenlace::NoRegistrada;
    } catch (const DbError &) {
        return Desenlace::Desconocido;
    }
}

} // namespace

QString fRegistrarYPublicar(Database &db, const QString &carpeta, const QString &codRep, const QVariant &tipDoc,
                            const QString &docId, const QString &usuario, const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar)
{
    std::optional<Transaction> transaccion(std::in_place, db, true);
    fResolver(db, carpeta);
    const QString archivo = fRegistrarSpool(db, codRep, tipDoc, docId, usuario, tipDocColumn);
    DiarioPublicacion diario(carpeta);
    db.exec(QStringLiteral("INSERT INTO %1 (Diario) VALUES (?)").arg(kTablaRegistro), {fClave(diario.ruta())});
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
        // The COMMIT may have stored everything before its error: what is
        // stored decides, never a guess.
        transaccion.reset();
        switch (fDesenlace(db, diario)) {
        case Desenlace::Registrada:
            runlog::write(QStringLiteral("El archivo %1 quedó registrado y publicado, aunque la base de datos "
                                         "informó el error %2 al confirmarlo: %3")
                              .arg(archivo)
                              .arg(e.number)
                              .arg(e.description));
            break;
        case Desenlace::NoRegistrada:
            throw;
        case Desenlace::Desconocido:
            runlog::write(QStringLiteral("No se pudo saber si el archivo %1 quedó registrado; la próxima corrida lo "
                                         "decide por el diario '%2'.")
                              .arg(archivo, fLegible(diario.ruta())));
            diario.soltar();
            throw;
        }
    }
    diario.terminar();
    return archivo;
}
