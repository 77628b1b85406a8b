/*
 * Loads the printer library on first need and forwards a Printer's calls to the MotorImpresora
 * that the library creates. entradas() opens the library at the path held by rutaBiblioteca(),
 * checks its three entry points and its version, and caches the result per path under gMutex,
 * failures included. A broken library is therefore reported the same way on every later try
 * without being loaded again. motor() builds the engine once per Printer: begin(), setFont() and
 * setLineWidth() go through it, while the drawing and ending calls act only on an engine already
 * made.
 */
#include "platform/impresora.h"
#include "platform/motorimpresora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <mutex>

namespace {

// crear and disponible are null exactly when error is set, which motor() relies on to tell a
// failed library from a usable one.
struct Entradas {
    FnCrearMotorImpresora crear = nullptr;
    FnImpresoraDisponible disponible = nullptr;
    QString error;   // why the library could not be used
};

// Guards both the path held by rutaBiblioteca() and the cache in entradas(), so setLibraryPath()
// never races a load.
std::mutex gMutex;

QString carpetaPrograma()
{
    // The program's own file, whatever the current folder or argv[0].
    const QString programa = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return programa.isEmpty() ? QString() : QFileInfo(programa).absolutePath();
}

QString &rutaBiblioteca()
{
    // Built once on first use; setLibraryPath() assigns through this reference, so later calls of
    // entradas() look up the new path.
    static QString ruta = carpetaPrograma() + QStringLiteral("/libqximpresora.so");
    return ruta;
}

// The library at the current path, opened once and kept for the whole
// process (Qt's print support does not survive being unloaded).
const Entradas &entradas()
{
    // Keyed by path: after setLibraryPath() another library is opened, and a path already tried
    // returns its stored entry, error included.
    static QHash<QString, Entradas> abiertas;
    std::lock_guard<std::mutex> cerrojo(gMutex);
    const QString ruta = rutaBiblioteca();
    auto it = abiertas.find(ruta);
    if (it != abiertas.end())
        return *it;
    Entradas e;
    // The object may go: without an explicit unload() the library stays
    // loaded, and the hint keeps any other user from unloading it.
    QLibrary biblioteca(ruta);
    biblioteca.setLoadHints(QLibrary::PreventUnloadHint);
    QLibrary *lib = &biblioteca;
    auto sinBiblioteca = [&](const QString &causa) {
        e.error = QStringLiteral("No se pudo cargar la biblioteca de impresión '%1' (%2).").arg(ruta, causa);
    };
    const QFileInfo archivo(ruta);
    if (!archivo.exists()) {
        // Qt's loader text names another file (it tries more names and
        // reports the last one) and is in English: say what is missing where.
        e.error = QStringLiteral("No se encontró la biblioteca de impresión: falta el archivo \"%1\" en la carpeta \"%2\".")
                      .arg(archivo.fileName(), QDir::toNativeSeparators(archivo.absolutePath()));
    } else if (!lib->load()) {
        sinBiblioteca(lib->errorString());
    } else {
        const auto version = reinterpret_cast<FnVersionMotorImpresora>(lib->resolve("qx_version_motor_impresora"));
        e.crear = reinterpret_cast<FnCrearMotorImpresora>(lib->resolve("qx_crear_motor_impresora"));
        e.disponible = reinterpret_cast<FnImpresoraDisponible>(lib->resolve("qx_impresora_disponible"));
        // A missing symbol means some other library sits under that name; version() is called only
        // once all three are found.
        if (!version || !e.crear || !e.disponible) {
            sinBiblioteca(QStringLiteral("no es la biblioteca de impresión de este programa"));
        } else if (version() != kVersionMotorImpresora) {
            sinBiblioteca(QStringLiteral("es de la versión %1, el programa necesita la %2")
                              .arg(version())
                              .arg(kVersionMotorImpresora));
        }
        // Clearing both pointers keeps the rule that crear is null exactly when error is set, even
        // when the symbols were found but the version differed.
        if (!e.error.isEmpty()) {
            e.crear = nullptr;
            e.disponible = nullptr;
        }
    }
    return *abiertas.insert(ruta, e);
}

} // namespace

Printer::Printer() = default;

Printer::~Printer() = default;

QString Printer::setLibraryPath(const QString &path)
{
    std::lock_guard<std::mutex> cerrojo(gMutex);
    QString previa = rutaBiblioteca();
    rutaBiblioteca() = path;
    return previa;
}

MotorImpresora *Printer::motor()
{
    // Either an engine exists or an earlier attempt left m_error set; both return at once, so
    // crear() runs at most once per Printer.
    if (m_motor || !m_error.isEmpty())
        return m_motor.get();
    const Entradas &e = entradas();
    if (!e.crear) {
        m_error = e.error;
        // Only a library that could not be loaded or checked sets this; a crear() that returns
        // null leaves it false.
        m_libraryMissing = true;
        return nullptr;
    }
    QString error;
    m_motor.reset(e.crear(&error));
    // An engine that gave no reason still leaves m_error non-empty, which the early return above
    // depends on.
    if (!m_motor)
        m_error = error.isEmpty() ? QStringLiteral("No se pudo preparar la impresora.") : error;
    return m_motor.get();
}

bool Printer::available()
{
    // Loads the library if needed but creates no engine; false when the library is unusable.
    const Entradas &e = entradas();
    return e.disponible && e.disponible();
}

bool Printer::begin(const QString &document)
{
    MotorImpresora *m = motor();
    return m && m->begin(document);
}

bool Printer::isActive() const
{
    return m_motor && m_motor->isActive();
}

void Printer::setFont(const QString &name, bool bold, double pointSize, bool italic, bool underline)
{
    if (MotorImpresora *m = motor())
        m->setFont(name, bold, pointSize, italic, underline);
}

void Printer::setLineWidth(int deviceUnits)
{
    if (MotorImpresora *m = motor())
        m->setLineWidth(deviceUnits);
}

void Printer::printText(int xTwips, int yTwips, const QString &text)
{
    // Unlike setFont(), never creates the engine: before begin(), or after it failed, the text is
    // dropped.
    if (m_motor)
        m_motor->printText(xTwips, yTwips, text);
}

bool Printer::printLine(const QString &text)
{
    return m_motor && m_motor->printLine(text);
}

void Printer::drawLine(int x1Twips, int y1Twips, int x2Twips, int y2Twips)
{
    if (m_motor)
        m_motor->drawLine(x1Twips, y1Twips, x2Twips, y2Twips);
}

bool Printer::newPage()
{
    return m_motor && m_motor->newPage();
}

bool Printer::finish()
{
    if (!m_motor) {
        // An earlier reason from motor() is kept for errorString().
        if (m_error.isEmpty())
            m_error = QStringLiteral("no hay un documento abierto");
        return false;
    }
    return m_motor->finish();
}

bool Printer::publish(const std::function<int(const QString &, const QString &)> &giveName)
{
    // No engine means nothing to publish, which counts as success.
    return !m_motor || m_motor->publish(giveName);
}

bool Printer::end()
{
    // publish() runs only after finish() succeeded, with an empty giveName.
    return finish() && publish({});
}

bool Printer::abort()
{
    return m_motor && m_motor->abort();
}

QPainter *Printer::painter()
{
    return m_motor ? m_motor->painter() : nullptr;
}

int Printer::resolution() const
{
    return m_motor ? m_motor->resolution() : 0;
}

double Printer::toDevice(int twips) const
{
    // For example 720 twips at 600 dpi give 720 * 600 / 1440 = 300 device units; with no engine
    // resolution() is 0, and so is every result.
    return static_cast<double>(twips) * resolution() / 1440.0;
}

QString Printer::pdfFile() const
{
    return m_motor ? m_motor->pdfFile() : QString();
}

QString Printer::errorString() const
{
    // Once an engine exists, its own message wins over m_error.
    return m_motor ? m_motor->errorString() : m_error;
}
