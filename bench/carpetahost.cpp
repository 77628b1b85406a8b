/*
 * Builds a throw-away host folder inside a temporary directory. The constructor points the
 * environment at its own folders, prepares a data folder for one sample user, and keeps a copy of
 * the database as first made. Afterwards, restaurar() and conservar() copy the database one way or
 * the other between that copy and the live file, so each benchmark run can start from the same
 * rows.
 */
#include "carpetahost.h"
#include "procesos.h"

#include "host/declaracionmuestra.h"
#include "host/entorno.h"

#include <QDir>
#include <QFile>

namespace banco {

CarpetaHost::CarpetaHost()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no se pudo crear una carpeta temporal");
        return;
    }
    windir = m_dir.path() + QStringLiteral("/windows/");
    const QString runtime = m_dir.path() + QStringLiteral("/runtime");
    QDir().mkpath(windir);
    QDir().mkpath(runtime);
    // Owner-only access, as XDG_RUNTIME_DIR is expected to have, is set before any program reads
    // the variable.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QX_WINDIR", windir.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());

    host::Entorno e;
    if (!host::fPrepararEntorno(m_dir.path() + QStringLiteral("/datos"), QStringLiteral("USUARIO1"), true, &e,
                                &m_error))
        return;
    sysPath = e.carpetaDatos;
    base = e.baseDatos;
    usuario = e.usuario;
    original = m_dir.path() + QStringLiteral("/original.mdb");
    if (!QFile::copy(base, original)) {
        m_error = QStringLiteral("no se pudo copiar la base de datos");
        return;
    }
    // Every earlier return leaves m_ok false, with m_error saying which step failed.
    m_ok = true;
}

QString CarpetaHost::lineaConstancia()
{
    return QStringLiteral("06") + host::kRucMuestra.leftJustified(15, QLatin1Char(' '))
           + QStringLiteral("0951199800A00000001");
}

bool CarpetaHost::restaurar() const
{
    vaciar(sysPath + QStringLiteral("RPT"));
    vaciar(sysPath + QStringLiteral("TMP"));
    QFile::remove(sysPath + QStringLiteral("Trace.txt"));
    return copiar(original, base);
}

bool CarpetaHost::conservar() const
{
    return copiar(base, original);
}

} // namespace banco
