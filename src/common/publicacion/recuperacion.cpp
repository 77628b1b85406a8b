#include "common/publicacion/recuperacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/heldfile.h"
#include "platform/noreplace.h"
#include "platform/runlog.h"
#include "platform/syserror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace recuperacion {

using diario::fEs;
using diario::fLibre;
using diario::Lugar;
using diario::Lugares;
using diario::Nombre;

namespace {

const QString kPrefijo = QLatin1String(diario::kPrefijo);
const QString kSufijoDiario = QLatin1String(diario::kSufijoDiario);
const QString kSufijoCopia = QLatin1String(diario::kSufijoCopia);
// How long a resolution waits for a journal that another run holds for a
// moment (one that finishes its own after its commit) before passing it over.
constexpr int kEsperaDiarioMs = 2000;

int fOrigen(const Nombre &n, const Lugar &l)
{
    return n.desdeTemporales ? l.temporales : l.carpeta;
}

bool fQuitar(int dirfd, const QByteArray &nombre)
{
    return ::unlinkat(dirfd, nombre.constData(), 0) == 0 || errno == ENOENT;
}

// The empty file noreplace took hacia with, while it is still there: the
// very file written down, or, when its run died before writing it down, an
// empty file of that run's account (any empty file where no owners are kept).
bool fEsLaReserva(const Nombre &n, const Lugar &l)
{
    if (n.reserva.valid())
        return fEs(l.carpeta, n.hacia, n.reserva);
    fileid::Entry e;
    return n.reservaAnunciada && fileid::lookAt(l.carpeta, n.hacia.constData(), &e) == 0 && S_ISREG(e.mode)
           && e.size == 0 && (e.owner == ::geteuid() || !l.publicacion->guardaDuenos());
}

// A committed registration: a rename written down that is not on the disk
// (a power cut lost it) is made again, the last one written down for each
// file (the earlier ones are names that were taken), onto a name that holds
// what it held before or nothing (never onto a file put there since); then
// the copies of the replaced files go. False when something could not be done.
bool fCompletar(const std::vector<Nombre> &nombres, const Lugares &lugares)
{
    bool ok = true;
    for (size_t i = 0; i < nombres.size(); ++i) {
        const Nombre &n = nombres[i];
        const Lugar &l = lugares[size_t(n.carpeta)];
        bool ultimo = true;
        for (size_t j = i + 1; j < nombres.size(); ++j)
            ultimo = ultimo && !nombres[j].archivo.sameAs(n.archivo);
        if (!ultimo || fEs(l.carpeta, n.hacia, n.archivo) || !fEs(fOrigen(n, l), n.desde, n.archivo))
            continue;
        const bool libre = fLibre(l.carpeta, n.hacia);
        int e = 0;
        if (libre && n.sinReemplazo)
            e = noreplace::renameAt(fOrigen(n, l), n.desde, l.carpeta, n.hacia);
        else if (libre || fEs(l.carpeta, n.hacia, n.sinReemplazo ? n.reserva : n.reemplazado))
            e = ::renameat(fOrigen(n, l), n.desde.constData(), l.carpeta, n.hacia.constData()) == 0 ? 0 : errno;
        ok = e == 0 && ok;
    }
    return fQuitarCopias(nombres, lugares) && ok;
}

bool fLeerDiario(int fd, QByteArray *datos)
{
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, datos->size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        datos->append(bloque, n);
    }
}

// The journal nombre of the folder at dirfd (never through a link) as it
// stands, read without holding it; false when it cannot be read.
bool fLeerEn(int dirfd, const QByteArray &nombre, QByteArray *datos)
{
    const int fd = ::openat(dirfd, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fLeerDiario(fd, datos);
    ::close(fd);
    return ok;
}

void fAviso(const QString &ruta, const QString &porque)
{
    runlog::write(QStringLiteral("Se dejó sin tocar el diario '%1' de una publicación interrumpida: %2.").arg(ruta, porque));
}

// The write lock is held (no registration of this database runs) and so is
// the journal (its run is dead). A journal of this database that passes
// every check is obeyed: its registration finished when its record is
// there and taken back when not, made sure of on the disk, and the journal
// goes. One of another database is left as it is; one that fails a check
// is left too, and the log says so. True when it went.
bool fResolverDiario(Database &db, CarpetasPublicacion &carpetas, const QByteArray &base, const Temporales &t,
                     const heldfile::Held &diario)
{
    fileid::Entry e;
    QByteArray datos;
    diario::Contenido c;
    QString porque;
    const bool confiable = t.propia;
    if (fileid::lookFd(diario.fd(), &e) != 0 || !S_ISREG(e.mode)
        || (confiable && (e.owner != ::geteuid() || e.links != 1)))
        porque = QStringLiteral("no es un archivo propio");
    else if (!fLeerDiario(diario.fd(), &datos))
        porque = QStringLiteral("no se pudo leer (%1)").arg(sysCause(errno));
    else if (diario::fLeer(datos, &c, &porque))
        porque = diario::fFueraDeLugar(c);
    if (porque.isEmpty() && !c.base.isEmpty() && c.base != base)
        return false;   // another database's: its own runs resolve it
    Lugares lugares;
    if (porque.isEmpty())
        porque = diario::fUbicar(c, carpetas, confiable, &lugares);
    if (!porque.isEmpty()) {
        fAviso(diario.path(), porque);
        return false;
    }
    bool ok = true;
    if (!c.nombres.empty()) {
        ok = registro::fRegistrada(db, diario.name()) ? fCompletar(c.nombres, lugares)
                                                      : fDeshacer(c.nombres, lugares, true);
        ok = fSincronizar(c.nombres, lugares) && ok;
    }
    if (!ok || !fQuitar(t.fd, diario.name())) {
        runlog::write(QStringLiteral("El diario '%1' de una publicación interrumpida no se pudo resolver del todo; "
                                     "queda para la próxima corrida.")
                          .arg(diario.path()));
        return false;
    }
    return true;
}

struct Obedecida {
    int carpeta;
    Temporales temporales;
};

std::vector<Obedecida> fObedecidas(CarpetasPublicacion &carpetas)
{
    std::vector<Obedecida> l;
    for (int i = 0; i < carpetas.cuantas(); ++i) {
        for (const Temporales &t : carpetas.carpeta(i).temporalesAObedecer())
            l.push_back({i, t});
    }
    return l;
}

// The copies of replaced files that no journal names any more (its run
// finished, or a journal removed by hand) go, as orphan temporaries do.
// None goes while a journal there cannot be read or understood: what it
// names is not known.
void fQuitarCopiasHuerfanas(const std::vector<Obedecida> &obedecidas)
{
    // The copies first: a living run writes a copy's name down before it
    // makes the copy, so the journals read after name every copy listed.
    std::vector<QList<QByteArray>> copias;
    for (const Obedecida &o : obedecidas)
        copias.push_back(heldfile::listAt(o.temporales.fd, kPrefijo, kSufijoCopia));
    std::set<QByteArray> nombradas;
    for (const Obedecida &o : obedecidas) {
        for (const QByteArray &d : heldfile::listAt(o.temporales.fd, kPrefijo, kSufijoDiario)) {
            QByteArray datos;
            diario::Contenido c;
            QString porque;
            if (!fLeerEn(o.temporales.fd, d, &datos) || !diario::fLeer(datos, &c, &porque))
                return;
            for (const Nombre &n : c.nombres)
                nombradas.insert(n.copia);
        }
    }
    for (size_t i = 0; i < obedecidas.size(); ++i) {
        for (const QByteArray &copia : copias[i]) {
            if (!nombradas.count(copia))
                ::unlinkat(obedecidas[i].temporales.fd, copia.constData(), 0);
        }
    }
}

} // namespace

bool fQuitarCopias(const std::vector<Nombre> &nombres, const Lugares &lugares)
{
    bool ok = true;
    for (const Nombre &n : nombres) {
        const Lugar &l = lugares[size_t(n.carpeta)];
        if (!n.copia.isEmpty() && fEs(l.temporales, n.copia, n.copiaId))
            ok = fQuitar(l.temporales, n.copia) && ok;
    }
    return ok;
}

bool fDeshacer(const std::vector<Nombre> &nombres, const Lugares &lugares, bool borrarTemporales)
{
    bool ok = true;
    for (auto it = nombres.rbegin(); it != nombres.rend(); ++it) {
        const Nombre &n = *it;
        const Lugar &l = lugares[size_t(n.carpeta)];
        const bool hayCopia = !n.copia.isEmpty() && fEs(l.temporales, n.copia, n.copiaId);
        if (fEs(l.carpeta, n.hacia, n.archivo)) {
            ok = (hayCopia ? ::renameat(l.temporales, n.copia.constData(), l.carpeta, n.hacia.constData()) == 0
                           : fQuitar(l.carpeta, n.hacia))
                 && ok;
        } else {
            if (fEsLaReserva(n, l))
                ok = fQuitar(l.carpeta, n.hacia) && ok;
            if (hayCopia)
                ok = fQuitar(l.temporales, n.copia) && ok;
        }
        if (borrarTemporales && fEs(fOrigen(n, l), n.desde, n.archivo))
            ::unlinkat(fOrigen(n, l), n.desde.constData(), 0);
    }
    return ok;
}

bool fSincronizar(const std::vector<Nombre> &nombres, const Lugares &lugares)
{
    std::set<int> fds;
    for (const Nombre &n : nombres) {
        const Lugar &l = lugares[size_t(n.carpeta)];
        fds.insert(l.carpeta);
        if (l.temporales >= 0)
            fds.insert(l.temporales);
    }
    bool ok = true;
    for (const int fd : fds)
        ok = (::fsync(fd) == 0 || errno == EINVAL) && ok;
    return ok;
}

std::vector<Tocada> fResolver(Database &db, const QByteArray &base, CarpetasPublicacion &carpetas, int *resueltos)
{
    std::vector<Tocada> tocadas;
    int n = 0;
    const std::vector<Obedecida> obedecidas = fObedecidas(carpetas);
    std::vector<Temporales> temporales;
    std::vector<bool> tocada;
    for (const Obedecida &o : obedecidas) {
        temporales.push_back(o.temporales);
        tocada.push_back(false);
        for (const QByteArray &nombre : heldfile::listAt(o.temporales.fd, kPrefijo, kSufijoDiario)) {
            // A journal held longer than a moment is a living run's.
            const heldfile::Held diario = heldfile::takeAt(o.temporales.fd, nombre,
                                                           carpetas.carpeta(o.carpeta).rutaDe(o.temporales.nombre),
                                                           kEsperaDiarioMs);
            if (diario.isHeld() && fResolverDiario(db, carpetas, base, o.temporales, diario)) {
                ++n;
                tocada.back() = true;
            }
        }
    }
    // Then the records of the journals gone, these included. (The table is
    // there: the identifier, registro::fBase, is in it.)
    const std::vector<bool> sinRegistros = registro::fQuitarHuerfanos(db, temporales);
    for (size_t i = 0; i < obedecidas.size(); ++i) {
        if (tocada[i] || sinRegistros[i])
            tocadas.push_back({obedecidas[i].carpeta, obedecidas[i].temporales});
    }
    fQuitarCopiasHuerfanas(obedecidas);
    if (resueltos)
        *resueltos = n;
    return tocadas;
}

bool fHayQueResolver(CarpetasPublicacion &carpetas)
{
    for (const Obedecida &o : fObedecidas(carpetas)) {
        if (!heldfile::listAt(o.temporales.fd, kPrefijo, kSufijoDiario).isEmpty()
            || !heldfile::listAt(o.temporales.fd, kPrefijo, kSufijoCopia).isEmpty())
            return true;
    }
    return false;
}

} // namespace recuperacion
