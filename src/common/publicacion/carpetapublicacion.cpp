#include "common/publicacion/carpetapublicacion.h"
#include "common/errorarchivo.h"
#include "common/publicacion/diarioformato.h"
#include "platform/heldfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kBase = kNombreTemporales;
// "-<uid>-2" up to "-<uid>-9" where other accounts took the names before.
constexpr int kCandidatos = 10;
// How often a name another run made just now is looked at again.
constexpr int kVueltas = 5;
const QString kPrueba = QStringLiteral(".qx-prueba-");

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

ContenidoTemporales fMirarTemporales(int fd)
{
    ContenidoTemporales c;
    for (const QByteArray &nombre : heldfile::listAt(fd, QLatin1String(diario::kPrefijo), QString())) {
        if (nombre.endsWith(diario::kSufijoDiario))
            c.diarios << nombre;
        else if (nombre.endsWith(diario::kSufijoCopia))
            c.copias << nombre;
        else if (nombre.endsWith(diario::kSufijoMarca))
            c.marcas << nombre;
    }
    return c;
}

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

bool CarpetaPublicacion::esLaDe(const QString &ruta) const
{
    fileid::Entry e;
    return fileid::lookPath(QFile::encodeName(QDir(ruta).absolutePath()).constData(), &e) == 0 && e.id.sameAs(m_id);
}

QString CarpetaPublicacion::rutaDe(const QByteArray &nombre) const
{
    return QDir(m_ruta).filePath(diario::fMostrable(nombre));
}

std::vector<CarpetaPublicacion::Vista> CarpetaPublicacion::mirar() const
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

// The subfolder nombre (never through a link) among this object's; null
// when it is not a folder there.
const Temporales *CarpetaPublicacion::abrirSub(const QByteArray &nombre)
{
    for (const Temporales &t : m_abiertas) {
        if (t.nombre == nombre)
            return &t;
    }
    Temporales t;
    t.fd = ::openat(m_fd, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (t.fd < 0)
        return nullptr;
    fileid::Entry e;
    if (fileid::lookFd(t.fd, &e) != 0) {
        ::close(t.fd);
        return nullptr;
    }
    t.nombre = nombre;
    t.propia = fPropiaYCerrada(e);
    m_abiertas.push_back(t);
    return &m_abiertas.back();
}

const Temporales &CarpetaPublicacion::usar(const Temporales &t)
{
    m_usada = &t;
    return t;
}

// A file made in the shared temporaries as closed as can be, and looked at:
// mode and owner as asked where the file system keeps them. Held while it
// lives, so that a run killed meanwhile leaves an orphan the next one
// removes. Nothing when it cannot tell.
std::optional<bool> CarpetaPublicacion::probar()
{
    const Temporales *t = abrirSub(kBase);
    if (!t)
        return std::nullopt;
    const QString ruta = QDir(m_ruta).filePath(QString::fromLatin1(kBase));
    heldfile::removeOrphansAt(t->fd, kPrueba, QLatin1String(diario::kSufijoTemporal));
    const heldfile::Held prueba = heldfile::createAt(t->fd, ruta, kPrueba, QLatin1String(diario::kSufijoTemporal), 0600);
    if (!prueba.isHeld()) {
        // Another account's folder, closed to this one: the file system keeps owners.
        if (prueba.error() == EACCES || prueba.error() == EPERM)
            return true;
        return std::nullopt;
    }
    fileid::Entry e;
    const int mira = fileid::lookFd(prueba.fd(), &e);
    ::unlinkat(t->fd, prueba.name().constData(), 0);
    if (mira != 0)
        return std::nullopt;
    return e.owner == ::geteuid() && (e.mode & 07777) == 0600;
}

bool CarpetaPublicacion::guardaDuenos()
{
    if (m_guarda)
        return *m_guarda;
    for (const Vista &v : mirar()) {
        if (v.error == 0 && fPropiaYCerrada(v.e))
            return *(m_guarda = true);
    }
    // What cannot be told is taken as kept: no journal another account
    // could have written is obeyed then.
    m_guarda = probar().value_or(true);
    return *m_guarda;
}

const Temporales &CarpetaPublicacion::temporales()
{
    if (m_usada)
        return *m_usada;
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        const std::vector<Vista> vistas = mirar();
        for (const Vista &v : vistas) {
            if (v.error == 0 && fPropiaYCerrada(v.e)) {
                const Temporales *t = abrirSub(v.nombre);
                if (t && t->propia)
                    return usar(*t);
            }
        }
        // None yet: the shared name first; what it shows tells whether this
        // file system keeps owners and modes.
        if (vistas[0].error == ENOENT) {
            if (::mkdirat(m_fd, kBase.constData(), 0700) == 0) {
                m_obedecer.reset();
                const Temporales *t = abrirSub(kBase);
                if (!t)
                    throw fErrorCrear(m_ruta, errno ? errno : EIO);
                m_guarda = t->propia;
                return usar(*t);
            }
            // Another run made it just now: looked at again.
            if (errno == EEXIST)
                continue;
            throw fErrorCrear(m_ruta, errno);
        }
        if (!guardaDuenos()) {
            // A file system that keeps no owners: every account writes in the shared one.
            const Temporales *t = S_ISDIR(vistas[0].e.mode) ? abrirSub(kBase) : nullptr;
            if (!t)
                throw fErrorCrear(m_ruta, EEXIST);
            return usar(*t);
        }
        // Every name so far is another account's: the next one, as this account's own.
        const Vista &libre = vistas.back();
        if (libre.error != ENOENT)
            throw fErrorCrear(m_ruta, EEXIST);
        if (::mkdirat(m_fd, libre.nombre.constData(), 0700) == 0) {
            m_obedecer.reset();
            const Temporales *t = abrirSub(libre.nombre);
            if (t && t->propia)
                return usar(*t);
            throw fErrorCrear(m_ruta, EEXIST);
        }
        if (errno != EEXIST)
            throw fErrorCrear(m_ruta, errno);
    }
    throw fErrorCrear(m_ruta, EEXIST);
}

const std::vector<Temporales> &CarpetaPublicacion::temporalesAObedecer()
{
    if (m_obedecer)
        return *m_obedecer;
    std::vector<Temporales> &l = m_obedecer.emplace();
    const std::vector<Vista> vistas = mirar();
    for (const Vista &v : vistas) {
        if (v.error == 0 && fPropiaYCerrada(v.e)) {
            const Temporales *t = abrirSub(v.nombre);
            if (t && t->propia)
                l.push_back(*t);
        }
    }
    if (l.empty() && vistas[0].error == 0 && S_ISDIR(vistas[0].e.mode) && !guardaDuenos()) {
        if (const Temporales *t = abrirSub(kBase))
            l.push_back(*t);
    }
    return l;
}

bool CarpetaPublicacion::ajeno(const QByteArray &nombre) const
{
    fileid::Entry e;
    return (m_modo & S_ISVTX) && fileid::lookAt(m_fd, nombre.constData(), &e) == 0 && e.owner != ::geteuid();
}

void CarpetaPublicacion::marcasVistas(const Temporales &t, const QList<QByteArray> &marcas)
{
    if (!marcas.isEmpty())
        m_marcas[t.nombre] = *std::min_element(marcas.begin(), marcas.end());
}

QByteArray CarpetaPublicacion::marca(const Temporales &t)
{
    QByteArray &sabida = m_marcas[t.nombre];
    if (!sabida.isEmpty())
        return sabida;
    QList<QByteArray> tiene;
    for (const QByteArray &nombre : fMirarTemporales(t.fd).marcas) {
        if (const QByteArray m = diario::fMarcaDe(nombre); !m.isEmpty())
            tiene << m;
    }
    if (!tiene.isEmpty())
        return sabida = *std::min_element(tiene.begin(), tiene.end());
    const QByteArray nueva = diario::fClaveNueva();
    const int fd = ::openat(t.fd, diario::fNombreMarca(nueva).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return QByteArray();
    ::close(fd);
    return sabida = nueva;
}

int CarpetaPublicacion::sincronizar()
{
    return fSincronizarFd(m_fd);
}

int CarpetaPublicacion::sincronizar(const Temporales &t)
{
    return fSincronizarFd(t.fd);
}

CarpetasPublicacion::CarpetasPublicacion(const QStringList &rutas)
{
    for (const QString &ruta : rutas) {
        try {
            auto c = CarpetaPublicacion::abrir(ruta);
            if (indiceDe(*c) < 0)
                m_carpetas.push_back(std::move(c));
        } catch (const ErrorArchivo &) {
        }
    }
}

QStringList CarpetasPublicacion::fRutasDelSistema(const QString &sysPath)
{
    return QStringList{sysPath + QStringLiteral("RPT/"), sysPath + QStringLiteral("TMP/")};
}

QStringList CarpetasPublicacion::fCarpetaPdf()
{
    const QString pdf = qEnvironmentVariable("QX_PRINTER_PDF");
    return pdf.isEmpty() ? QStringList() : QStringList{pdf};
}

int CarpetasPublicacion::indiceDe(const CarpetaPublicacion &carpeta) const
{
    for (size_t i = 0; i < m_carpetas.size(); ++i) {
        if (m_carpetas[i]->mismaQue(carpeta))
            return int(i);
    }
    return -1;
}

int CarpetasPublicacion::indiceDe(const QString &ruta) const
{
    for (size_t i = 0; i < m_carpetas.size(); ++i) {
        if (m_carpetas[i]->esLaDe(ruta))
            return int(i);
    }
    return -1;
}
