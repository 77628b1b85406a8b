#include "common/publicacion/recuperacion.h"
#include "common/publicacion/huella.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/heldfile.h"
#include "platform/noreplace.h"
#include "platform/runlog.h"
#include "platform/syserror.h"
#include "platform/wholefile.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace recuperacion {

using diario::fContiene;
using diario::fLibre;
using diario::Nombre;

namespace {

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

// The empty file with which the run reserved the name: empty, and of this
// account where the file system keeps owners.
bool fEsLaReserva(const Nombre &n, const Lugar &l)
{
    struct stat st {};
    return n.reserva && ::fstatat(l.carpeta, n.hacia.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(st.st_mode) && st.st_size == 0 && (!l.duenos || st.st_uid == ::geteuid());
}

// Whether a later rename of the journal has the same source: the earlier
// one is a name that was taken.
bool fHayOtraDespues(const std::vector<Nombre> &nombres, size_t i)
{
    for (size_t j = i + 1; j < nombres.size(); ++j) {
        if (nombres[j].desde == nombres[i].desde && nombres[j].desdeTemporales == nombres[i].desdeTemporales)
            return true;
    }
    return false;
}

// The copies of the replaced files go, each while it holds what it kept.
bool fQuitarCopias(const diario::Diario &d, const Lugar &l)
{
    bool ok = true;
    for (size_t i = 0; i < d.nombres.size(); ++i) {
        const Nombre &n = d.nombres[i];
        const QByteArray copia = diario::fNombreCopia(d.clave, i);
        if (n.reemplaza && fContiene(l.temporales, copia, n.anterior))
            ok = fQuitar(l.temporales, copia) && ok;
    }
    return ok;
}

// A committed registration: a rename written down that is not on the disk
// (a power cut lost it) is made again, onto a name that holds what it held
// before or nothing (never onto a file put there since); then the copies
// of the replaced files go. False when something could not be done.
bool fCompletar(const diario::Diario &d, const Lugar &l)
{
    bool ok = true;
    for (size_t i = 0; i < d.nombres.size(); ++i) {
        const Nombre &n = d.nombres[i];
        if (fHayOtraDespues(d.nombres, i) || fContiene(l.carpeta, n.hacia, n.nuevo)
            || !fContiene(fOrigen(n, l), n.desde, n.nuevo))
            continue;
        int e = 0;
        if (fLibre(l.carpeta, n.hacia))
            e = noreplace::renameAt(fOrigen(n, l), n.desde, l.carpeta, n.hacia);
        else if ((n.reemplaza && fContiene(l.carpeta, n.hacia, n.anterior)) || fEsLaReserva(n, l))
            e = ::renameat(fOrigen(n, l), n.desde.constData(), l.carpeta, n.hacia.constData()) == 0 ? 0 : errno;
        ok = e == 0 && ok;
    }
    return fQuitarCopias(d, l) && ok;
}

// The journal's bytes, read through the descriptor that holds it; false
// when it cannot be read, or is no journal by its size.
bool fLeerDiario(int fd, QByteArray *datos, QString *porque)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *porque = QStringLiteral("no se pudo leer (%1)").arg(sysCause(errno));
        return false;
    }
    if (st.st_size > diario::kTamanoMaximo) {
        *porque = QStringLiteral("mide %1 bytes, más de lo que mide un diario, y no se lee").arg(qint64(st.st_size));
        return false;
    }
    const int e = wholefile::readAll(fd, datos, diario::kTamanoMaximo);
    if (e == EFBIG)
        *porque = QStringLiteral("creció mientras se leía");
    else if (e != 0)
        *porque = QStringLiteral("no se pudo leer (%1)").arg(sysCause(e));
    return e == 0;
}

// The write lock is held (no registration of this database runs) and so is
// the journal (its run is dead). A journal of this database that passes
// every check is obeyed: its registration finished when its record is
// there and taken back when not, made sure of on the disk, and the journal
// goes. One of another database, or one that fails a check, is left as it
// is, and the log says so. True when it went.
bool fResolverDiario(const registro::Tabla &tabla, CarpetaPublicacion &carpeta, const Temporales &t,
                     const heldfile::Held &diario)
{
    const QString ruta = carpeta.rutaDe(t.nombre + '/' + diario.name());
    const QByteArray clave = diario::fClaveDeDiario(diario.name());
    struct stat st {};
    QByteArray datos;
    diario::Diario d;
    QString porque;
    if (clave.isEmpty()) {
        porque = QStringLiteral("su nombre no es el de un diario de esta versión");
    } else if (::fstat(diario.fd(), &st) != 0 || !S_ISREG(st.st_mode)
               || (t.propia && (st.st_uid != ::geteuid() || st.st_nlink != 1))) {
        porque = QStringLiteral("no es un archivo propio");
    } else if (fLeerDiario(diario.fd(), &datos, &porque)) {
        // Nothing written down (its run died before its first write was
        // whole): it names nothing, and goes.
        if (!datos.contains('\n'))
            return fQuitar(t.fd, diario.name());
        if (diario::fLeer(datos, &d, &porque) && d.clave != clave)
            porque = QStringLiteral("su nombre no es el de su clave");
    }
    if (porque.isEmpty() && d.base != tabla.base)
        porque = QStringLiteral("es de otra base de datos: la deja a las corridas de esa base");
    if (!porque.isEmpty()) {
        fAviso(ruta, porque);
        return false;
    }
    const Lugar l{carpeta.fd(), t.fd, !t.propia ? carpeta.guardaDuenos() : true};
    bool ok = tabla.registrada(d.clave) ? fCompletar(d, l) : fDeshacer(d, l, true);
    ok = fSincronizar(l) && ok;
    if (!ok || !fQuitar(t.fd, diario.name())) {
        fAviso(ruta, QStringLiteral("no se pudo resolver del todo; queda para la próxima corrida"));
        return false;
    }
    return true;
}

struct Obedecida {
    int carpeta;
    Temporales temporales;
    QList<QByteArray> marcas;
    bool sincronizar = false;
};

std::vector<Obedecida> fObedecidas(CarpetasPublicacion &carpetas)
{
    std::vector<Obedecida> l;
    for (int i = 0; i < carpetas.cuantas(); ++i) {
        for (const Temporales &t : carpetas.carpeta(i).temporalesAObedecer())
            l.push_back({i, t, {}, false});
    }
    return l;
}

// The copies of replaced files whose journal is gone (its run finished, or
// it was removed by hand) go, as orphan temporaries do. A copy is named
// after its journal, which a living run makes before any copy and removes
// after them. Copies of an earlier version's, named otherwise, go only
// while no journal there is one that is not understood: what it names is
// not known.
bool fQuitarCopiasHuerfanas(const Temporales &t, const ContenidoTemporales &c)
{
    bool ajenos = false;
    for (const QByteArray &d : c.diarios)
        ajenos = ajenos || diario::fClaveDeDiario(d).isEmpty();
    bool quitadas = false;
    for (const QByteArray &copia : c.copias) {
        const QByteArray clave = diario::fClaveDeCopia(copia);
        const bool huerfana = clave.isEmpty() ? !ajenos : fLibre(t.fd, diario::fNombreDiario(clave));
        if (huerfana && ::unlinkat(t.fd, copia.constData(), 0) == 0)
            quitadas = true;
    }
    return quitadas;
}

} // namespace

void fAviso(const QString &ruta, const QString &porque)
{
    static std::set<QString> dichos;
    const QString linea = QStringLiteral("Se dejó sin tocar el diario '%1' de una publicación interrumpida: %2.")
                              .arg(ruta, porque);
    if (dichos.insert(linea).second)
        runlog::write(linea);
}

bool fDeshacer(const diario::Diario &d, const Lugar &l, bool borrarOrigenes)
{
    bool ok = true;
    for (size_t i = d.nombres.size(); i-- > 0;) {
        const Nombre &n = d.nombres[i];
        const QByteArray copia = diario::fNombreCopia(d.clave, i);
        const bool hayCopia = n.reemplaza && fContiene(l.temporales, copia, n.anterior);
        if (fContiene(l.carpeta, n.hacia, n.nuevo)) {
            if (hayCopia)
                ok = ::renameat(l.temporales, copia.constData(), l.carpeta, n.hacia.constData()) == 0 && ok;
            else
                ok = fQuitar(l.carpeta, n.hacia) && ok;
        } else if (fEsLaReserva(n, l)) {
            ok = fQuitar(l.carpeta, n.hacia) && ok;
        }
        // Still there: the file was never replaced (the copy is another
        // name of it, which a rename onto it leaves), or its name was
        // taken since: the copy goes back only onto a free name.
        if (hayCopia && !fLibre(l.temporales, copia)) {
            if (fLibre(l.carpeta, n.hacia))
                ok = ::renameat(l.temporales, copia.constData(), l.carpeta, n.hacia.constData()) == 0 && ok;
            else
                ok = fQuitar(l.temporales, copia) && ok;
        }
        if (borrarOrigenes && fContiene(fOrigen(n, l), n.desde, n.nuevo))
            ::unlinkat(fOrigen(n, l), n.desde.constData(), 0);
    }
    return ok;
}

bool fSincronizar(const Lugar &l)
{
    bool ok = true;
    for (const int fd : {l.carpeta, l.temporales}) {
        if (fd >= 0)
            ok = (::fsync(fd) == 0 || errno == EINVAL) && ok;
    }
    return ok;
}

Resolucion fResolver(const registro::Tabla &tabla, CarpetasPublicacion &carpetas)
{
    Resolucion r;
    std::vector<Obedecida> obedecidas = fObedecidas(carpetas);
    for (Obedecida &o : obedecidas) {
        CarpetaPublicacion &carpeta = carpetas.carpeta(o.carpeta);
        const ContenidoTemporales antes = fMirarTemporales(o.temporales.fd);
        for (const QByteArray &nombre : antes.diarios) {
            // A journal held longer than a moment is a living run's.
            const heldfile::Held diario = heldfile::takeAt(o.temporales.fd, nombre, QString(), kEsperaDiarioMs);
            if (diario.isHeld() && fResolverDiario(tabla, carpeta, o.temporales, diario)) {
                ++r.resueltos;
                o.sincronizar = true;
            }
        }
        if (fQuitarCopiasHuerfanas(o.temporales, antes))
            o.sincronizar = true;
        for (const QByteArray &m : antes.marcas) {
            if (const QByteArray marca = diario::fMarcaDe(m); !marca.isEmpty())
                o.marcas << marca;
        }
        carpeta.marcasVistas(o.temporales, o.marcas);
    }
    // A record goes once none of its journals can remain: each of its marks
    // names temporaries of this run, where its journal is not.
    for (const registro::Registro &reg : tabla.registros) {
        std::vector<Obedecida *> suyas;
        for (const QByteArray &m : reg.marcas) {
            for (Obedecida &o : obedecidas) {
                if (o.marcas.contains(m) && fLibre(o.temporales.fd, diario::fNombreDiario(reg.clave))) {
                    suyas.push_back(&o);
                    break;
                }
            }
        }
        if (reg.marcas.isEmpty() || suyas.size() != size_t(reg.marcas.size()))
            continue;
        r.registrosQuitables << reg.clave;
        for (Obedecida *o : suyas)
            o->sincronizar = true;
    }
    for (const Obedecida &o : obedecidas) {
        if (o.sincronizar)
            r.aSincronizar.push_back({o.carpeta, o.temporales});
    }
    return r;
}

bool fHayQueResolver(CarpetasPublicacion &carpetas)
{
    for (const Obedecida &o : fObedecidas(carpetas)) {
        const ContenidoTemporales c = fMirarTemporales(o.temporales.fd);
        if (!c.diarios.isEmpty() || !c.copias.isEmpty())
            return true;
    }
    return false;
}

} // namespace recuperacion
