#include "common/publicacion/carpetapublicacion.h"
#include "common/errorarchivo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kBase = kNombreTemporales;
// "-<uid>-2" up to "-<uid>-9" where other accounts took the names before.
constexpr int kCandidatos = 10;

QByteArray fCandidato(int i)
{
    if (i == 0)
        return kBase;
    const QByteArray propio = kBase + '-' + QByteArray::number(quint64(::geteuid()));
    return i == 1 ? propio : propio + '-' + QByteArray::number(i);
}

// A real folder (no link) of this account's that no other account can add
// files to or take them from.
bool fPropiaYCerrada(const fileid::Entry &e)
{
    return S_ISDIR(e.mode) && e.owner == ::geteuid() && (e.mode & 022) == 0;
}

// What each device told of owners and modes, once found out.
std::map<dev_t, bool> &fGuardan()
{
    static std::map<dev_t, bool> guardan;
    return guardan;
}

// Temporaries subfolders this process made whose names are not on the disk
// yet: their folder is synced before anything in them counts.
std::set<std::pair<dev_t, ino_t>> &fNuevas()
{
    static std::set<std::pair<dev_t, ino_t>> nuevas;
    return nuevas;
}

std::map<QString, std::weak_ptr<CarpetaPublicacion>> &fAbiertas()
{
    static std::map<QString, std::weak_ptr<CarpetaPublicacion>> abiertas;
    return abiertas;
}

// A folder that cannot be synced at all (EINVAL) has nothing to sync.
int fSincronizarFd(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return 0;
    return errno;
}

ErrorArchivo fErrorCrear(const QString &carpeta, int error)
{
    if (error != EEXIST)
        return fErrorArchivo(QStringLiteral("No se pudo crear un archivo temporal en"), carpeta, error);
    return ErrorArchivo(vbFileError(EACCES),
                        QStringLiteral("No se pudo crear un archivo temporal en '%1': los nombres de sus carpetas de "
                                       "temporales (\"%2\" y los que siguen) son de otras cuentas o no son carpetas. "
                                       "Pida a quien administra la carpeta que los quite.")
                            .arg(QDir::cleanPath(carpeta), QString::fromLatin1(kBase)));
}

} // namespace

struct CarpetaPublicacion::Vista {
    QByteArray nombre;
    int error = 0;
    fileid::Entry e;
};

std::shared_ptr<CarpetaPublicacion> CarpetaPublicacion::abrir(const QString &ruta)
{
    const QString clave = QDir::cleanPath(QDir(ruta).absolutePath());
    if (auto viva = fAbiertas()[clave].lock())
        return viva;
    const int fd = ::open(QFile::encodeName(clave).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta '%1'.").arg(ruta));
        throw fErrorArchivo(QStringLiteral("No se pudo abrir la carpeta"), ruta, e);
    }
    std::shared_ptr<CarpetaPublicacion> c(new CarpetaPublicacion);
    c->m_fd = fd;
    c->m_ruta = ruta;
    fileid::Entry e;
    if (const int error = fileid::lookFd(fd, &e))
        throw fErrorArchivo(QStringLiteral("No se pudo abrir la carpeta"), ruta, error);
    c->m_id = e.id;
    c->m_modo = e.mode;
    fAbiertas()[clave] = c;
    return c;
}

CarpetaPublicacion::~CarpetaPublicacion()
{
    for (const Temporales &t : m_abiertas)
        ::close(t.fd);
    if (m_fd >= 0)
        ::close(m_fd);
}

QString CarpetaPublicacion::rutaDe(const QByteArray &nombre) const
{
    return QDir(m_ruta).filePath(QFile::decodeName(nombre));
}

std::vector<CarpetaPublicacion::Vista> CarpetaPublicacion::mirar()
{
    std::vector<Vista> vistas;
    for (int i = 0; i < kCandidatos; ++i) {
        Vista v;
        v.nombre = fCandidato(i);
        v.error = fileid::lookAt(m_fd, v.nombre.constData(), &v.e);
        vistas.push_back(v);
        // The numbered names are made in order: the first one free ends them.
        if (i >= 1 && v.error == ENOENT)
            break;
    }
    return vistas;
}

// Opens the subfolder nombre (never through a link) among this object's.
Temporales CarpetaPublicacion::abrirSub(const QByteArray &nombre, bool *cerrada)
{
    *cerrada = false;
    for (const Temporales &t : m_abiertas) {
        if (t.nombre == nombre) {
            *cerrada = t.propia;
            return t;
        }
    }
    Temporales t;
    t.fd = ::openat(m_fd, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (t.fd < 0)
        return t;
    fileid::Entry e;
    if (fileid::lookFd(t.fd, &e) != 0) {
        ::close(t.fd);
        t.fd = -1;
        return t;
    }
    t.nombre = nombre;
    t.id = e.id;
    t.propia = fPropiaYCerrada(e);
    *cerrada = t.propia;
    m_abiertas.push_back(t);
    return t;
}

bool CarpetaPublicacion::guardaDuenos()
{
    const auto sabido = fGuardan().find(m_id.device);
    return sabido != fGuardan().end() ? sabido->second : guardaDuenos(mirar());
}

bool CarpetaPublicacion::guardaDuenos(const std::vector<Vista> &vistas)
{
    const auto sabido = fGuardan().find(m_id.device);
    if (sabido != fGuardan().end())
        return sabido->second;
    for (const Vista &v : vistas) {
        if (v.error == 0 && fPropiaYCerrada(v.e))
            return fGuardan()[m_id.device] = true;
    }
    // Nothing tells: a folder made as closed as can be, and looked at.
    const QByteArray prueba = ".qx-prueba-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    if (::mkdirat(m_fd, prueba.constData(), 0700) != 0)
        return true;   // nothing can be made here: nothing of others' to obey either
    fileid::Entry e;
    const bool guarda = fileid::lookAt(m_fd, prueba.constData(), &e) == 0 && fPropiaYCerrada(e);
    ::unlinkat(m_fd, prueba.constData(), AT_REMOVEDIR);
    return fGuardan()[m_id.device] = guarda;
}

const Temporales &CarpetaPublicacion::temporales()
{
    if (m_usada >= 0)
        return m_abiertas[size_t(m_usada)];
    auto usar = [this](const Temporales &t) -> const Temporales & {
        for (size_t i = 0; i < m_abiertas.size(); ++i) {
            if (m_abiertas[i].nombre == t.nombre)
                m_usada = int(i);
        }
        return m_abiertas[size_t(m_usada)];
    };
    const std::vector<Vista> vistas = mirar();
    bool cerrada = false;
    for (const Vista &v : vistas) {
        if (v.error == 0 && fPropiaYCerrada(v.e)) {
            const Temporales t = abrirSub(v.nombre, &cerrada);
            if (t.fd >= 0 && cerrada)
                return usar(t);
        }
    }
    // One of ours left open (an earlier version made it as open as its
    // folder): closed before anything is written in it.
    for (const Vista &v : vistas) {
        if (v.error == 0 && S_ISDIR(v.e.mode) && v.e.owner == ::geteuid()) {
            Temporales t = abrirSub(v.nombre, &cerrada);
            fileid::Entry e;
            if (t.fd >= 0 && ::fchmod(t.fd, 0700) == 0 && fileid::lookFd(t.fd, &e) == 0 && fPropiaYCerrada(e)) {
                for (Temporales &a : m_abiertas) {
                    if (a.nombre == t.nombre)
                        a.propia = true;
                }
                return usar(t);
            }
        }
    }
    auto hacer = [&](const QByteArray &nombre) -> int {
        if (::mkdirat(m_fd, nombre.constData(), 0700) != 0)
            return errno;
        const Temporales t = abrirSub(nombre, &cerrada);
        if (t.fd < 0)
            return errno ? errno : EIO;
        fNuevas().insert({t.id.device, t.id.inode});
        return 0;
    };
    // None yet: the shared name is made first; what it shows tells whether
    // this file system keeps owners and modes.
    if (vistas[0].error == ENOENT) {
        if (const int e = hacer(kBase))
            throw fErrorCrear(m_ruta, e);
        fGuardan()[m_id.device] = cerrada;
        return usar(m_abiertas.back());
    }
    if (guardaDuenos(vistas)) {
        // Every name so far is another account's: the next one, as this account's own.
        const QByteArray libre = vistas.back().error == ENOENT ? vistas.back().nombre : QByteArray();
        if (libre.isEmpty())
            throw fErrorCrear(m_ruta, EEXIST);
        if (const int e = hacer(libre))
            throw fErrorCrear(m_ruta, e);
        if (!cerrada)
            throw fErrorCrear(m_ruta, EEXIST);
        return usar(m_abiertas.back());
    }
    // A file system that keeps no owners: every account writes in the shared one.
    if (vistas[0].error != 0 || !S_ISDIR(vistas[0].e.mode))
        throw fErrorCrear(m_ruta, EEXIST);
    const Temporales t = abrirSub(kBase, &cerrada);
    if (t.fd < 0)
        throw fErrorCrear(m_ruta, errno ? errno : EIO);
    return usar(t);
}

std::vector<Temporales> CarpetaPublicacion::temporalesAObedecer()
{
    std::vector<Temporales> l;
    bool cerrada = false;
    const std::vector<Vista> vistas = mirar();
    for (const Vista &v : vistas) {
        if (v.error == 0 && fPropiaYCerrada(v.e)) {
            const Temporales t = abrirSub(v.nombre, &cerrada);
            if (t.fd >= 0 && cerrada)
                l.push_back(t);
        }
    }
    if (l.empty() && vistas[0].error == 0 && S_ISDIR(vistas[0].e.mode) && !guardaDuenos(vistas)) {
        const Temporales t = abrirSub(kBase, &cerrada);
        if (t.fd >= 0)
            l.push_back(t);
    }
    return l;
}

Temporales CarpetaPublicacion::abrirTemporales(const QByteArray &nombre)
{
    bool cerrada = false;
    return abrirSub(nombre, &cerrada);
}

QString CarpetaPublicacion::rutaTemporales()
{
    const std::vector<Temporales> t = temporalesAObedecer();
    return rutaDe(t.empty() ? kBase : t.front().nombre);
}

bool CarpetaPublicacion::ajeno(const QByteArray &nombre) const
{
    fileid::Entry e;
    return (m_modo & S_ISVTX) && fileid::lookAt(m_fd, nombre.constData(), &e) == 0 && e.owner != ::geteuid();
}

int CarpetaPublicacion::sincronizar()
{
    return fSincronizarFd(m_fd);
}

int CarpetaPublicacion::sincronizarTemporales(const Temporales &t)
{
    const auto nueva = fNuevas().find({t.id.device, t.id.inode});
    if (nueva != fNuevas().end()) {
        if (const int e = sincronizar())
            return e;
        fNuevas().erase(nueva);
    }
    return fSincronizarFd(t.fd);
}

CarpetasPublicacion::CarpetasPublicacion(const QStringList &rutas)
{
    for (const QString &ruta : rutas) {
        try {
            auto c = CarpetaPublicacion::abrir(ruta);
            if (indice(c->id()) < 0)
                m_carpetas.push_back(std::move(c));
        } catch (const ErrorArchivo &) {
        }
    }
}

QStringList CarpetasPublicacion::fRutasDeLaCorrida(const QString &sysPath)
{
    return QStringList{sysPath + QStringLiteral("RPT/"), sysPath + QStringLiteral("TMP/")} + fCarpetaPdf();
}

QStringList CarpetasPublicacion::fCarpetaPdf()
{
    const QString pdf = qEnvironmentVariable("QX_PRINTER_PDF");
    return pdf.isEmpty() ? QStringList() : QStringList{pdf};
}

int CarpetasPublicacion::indice(const fileid::FileId &id) const
{
    for (size_t i = 0; i < m_carpetas.size(); ++i) {
        if (m_carpetas[i]->id().sameAs(id))
            return int(i);
    }
    return -1;
}

int CarpetasPublicacion::indiceDe(const QString &ruta) const
{
    fileid::Entry e;
    if (fileid::lookPath(QFile::encodeName(QDir(ruta).absolutePath()).constData(), &e) != 0)
        return -1;
    return indice(e.id);
}
