/*
 * Checks a journal read back before recovery acts on it. fFueraDeLugar tests the shape of each
 * rename's names against what its folder recorded. fUbicar matches each recorded folder to one of
 * the run's own by identity, and opens its temporaries only when they are still the ones written
 * down. fEs and fLibre test a single name on a folder descriptor.
 */
#include "common/publicacion/diariocontrol.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace diario {

namespace {

// A name within a folder: no slash, not "." or "..".
bool fSimple(const QByteArray &nombre)
{
    // A slash or "." or ".." would leave the folder, and a NUL would end the C string that
    // constData hands to the system calls.
    return !nombre.isEmpty() && !nombre.contains('/') && !nombre.contains('\0') && nombre != "." && nombre != "..";
}

bool fNombreTemporales(const QByteArray &nombre)
{
    // Accepts kNombreTemporales itself, or kNombreTemporales followed by '-' and more, such as
    // kNombreTemporales + "-2". A name that merely begins with it, such as kNombreTemporales +
    // "x", is refused.
    return fSimple(nombre) && (nombre == kNombreTemporales || nombre.startsWith(QByteArray(kNombreTemporales) + '-'));
}

QString fLegible(const QByteArray &nombre)
{
    return QFile::decodeName(nombre);
}

} // namespace

QString fFueraDeLugar(const Nombre &n, const CarpetaAnotada &a)
{
    // An empty temporaries name means the folder recorded none. A non-empty one must have the
    // shape accepted above.
    if (!a.temporales.isEmpty() && !fNombreTemporales(a.temporales))
        return QStringLiteral("'%1' no es el nombre de una carpeta de temporales").arg(fLegible(a.temporales));
    if (!fSimple(n.hacia) || n.hacia.startsWith(kPrefijo))
        return QStringLiteral("el nombre '%1' no es el de un archivo de su carpeta").arg(fLegible(n.hacia));
    // A source marked as being in the temporaries also needs the folder to have recorded
    // temporaries.
    if (!fSimple(n.desde) || !n.desde.startsWith(kPrefijo) || (n.desdeTemporales && a.temporales.isEmpty()))
        return QStringLiteral("el archivo '%1' no es un temporal de la carpeta de '%2'")
            .arg(fLegible(n.desde), fLegible(n.hacia));
    // A copy lives only in the temporaries, so a folder with none cannot name one. An empty copy
    // name skips these checks.
    if (!n.copia.isEmpty()
        && (!fSimple(n.copia) || !n.copia.startsWith(kPrefijo) || !n.copia.endsWith(kSufijoCopia) || a.temporales.isEmpty()))
        return QStringLiteral("la copia '%1' no es un temporal de la carpeta de '%2'")
            .arg(fLegible(n.copia), fLegible(n.hacia));
    // Checked last: a name of the right shape is still refused without a valid file identity.
    if (!n.archivo.valid())
        return QStringLiteral("no dice qué archivo lleva el nombre '%1'").arg(fLegible(n.hacia));
    return QString();
}

QString fFueraDeLugar(const Contenido &c)
{
    // Stops at the first rename out of place. n.carpeta must be a valid index into c.carpetas.
    for (const Nombre &n : c.nombres) {
        const QString porque = fFueraDeLugar(n, c.carpetas[size_t(n.carpeta)]);
        if (!porque.isEmpty())
            return porque;
    }
    return QString();
}

QString fUbicar(const Contenido &c, CarpetasPublicacion &carpetas, bool confiable, Lugares *lugares)
{
    // Cleared first, so after a refusal lugares holds only the folders placed before the one
    // refused.
    lugares->clear();
    for (size_t k = 0; k < c.carpetas.size(); ++k) {
        const CarpetaAnotada &a = c.carpetas[k];
        Lugar l;
        l.indice = carpetas.indice(a.id);
        if (l.indice < 0)
            return QStringLiteral("nombra una carpeta que no es de las que esta corrida publica (%1)")
                .arg(QString::fromLatin1(fileid::text(a.id)));
        CarpetaPublicacion &carpeta = carpetas.carpeta(l.indice);
        // Checked before any descriptor is stored, so an untrusted journal never reaches a folder
        // that keeps owners.
        if (!confiable && carpeta.guardaDuenos())
            return QStringLiteral("otra cuenta pudo escribirlo y nombra la carpeta '%1', cuyos archivos no son de todos")
                .arg(carpeta.ruta());
        l.carpeta = carpeta.fd();
        l.publicacion = &carpeta;
        if (!a.temporales.isEmpty()) {
            // Gone since, it holds nothing to touch; anything else under its
            // name (a link, another folder) is not what was written down.
            fileid::Entry e;
            const int mira = fileid::lookAt(carpeta.fd(), a.temporales.constData(), &e);
            if (mira == 0 && (!S_ISDIR(e.mode) || !e.id.sameAs(a.idTemporales)))
                return QStringLiteral("la carpeta de temporales '%1' no es la que anotó")
                    .arg(carpeta.rutaDe(a.temporales));
            // When lookAt found nothing or failed, t stays default and no temporaries are opened.
            const Temporales t = mira == 0 ? carpeta.abrirTemporales(a.temporales) : Temporales();
            // Where owners are kept, only this account's own closed ones:
            // another account's are not this run's to touch.
            if (t.fd >= 0 && !t.propia && carpeta.guardaDuenos())
                return QStringLiteral("la carpeta de temporales '%1' no es de esta cuenta o otras cuentas pueden "
                                      "escribir en ella")
                    .arg(carpeta.rutaDe(a.temporales));
            // The identity is compared again on the opened descriptor, since the entry looked at
            // could be swapped before abrirTemporales opens it. On a mismatch l.temporales stays
            // -1.
            if (t.fd >= 0 && t.id.sameAs(a.idTemporales))
                l.temporales = t.fd;
        }
        lugares->push_back(l);
    }
    return QString();
}

bool fEs(int dirfd, const QByteArray &nombre, const fileid::FileId &id)
{
    fileid::Entry e;
    // The conditions short-circuit, so a closed folder or an invalid id never reaches lookAt. A
    // folder or any non-regular entry under the name is not the file.
    return dirfd >= 0 && id.valid() && fileid::lookAt(dirfd, nombre.constData(), &e) == 0 && S_ISREG(e.mode)
           && e.id.sameAs(id);
}

bool fLibre(int dirfd, const QByteArray &nombre)
{
    fileid::Entry e;
    // Only ENOENT counts as free. A permission or I/O error reads as taken.
    return fileid::lookAt(dirfd, nombre.constData(), &e) == ENOENT;
}

} // namespace diario
