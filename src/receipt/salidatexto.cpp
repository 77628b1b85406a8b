/*
 * Renders a tag script line by line, either on a printer or into a text file that is built in
 * memory, stored in a temporary file and then renamed to the report's ".txt". pImprimirReporte
 * builds the paths and calls pRenderizarGuion, which resets the font state, picks the destination,
 * reads the script and passes each line to pLineaGuion. pLineaGuion either changes the shared font
 * and page globals or hands the line to pSalidaLinea. That function writes to the printer,
 * obtained lazily through fImpresora, or to the ArchivoSalida held in giArchivoSalida. Errors
 * travel as ErrorVB and become a message box in pMensajeImpresion.
 */
#include "receipt/salidatexto.h"
#include "receipt/errorvb.h"
#include "receipt/impresora.h"
#include "receipt/main000.h"

#include "common/archivospool.h"
#include "common/campoguion.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "platform/vbruntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Set by pRenderizarGuion; pSalidaLinea treats any value other than "ARCHIVO" as the printer.
QString gsDestino;
std::shared_ptr<ArchivoSalida> giArchivoSalida;
QString gsArchivoTexto;
// pRenderizarGuion restores these same font values at the start of each rendering.
QString gsFuente = QStringLiteral("Courier New");
int giTamanoFuente = 8;
bool gbNegrita = false;
bool gbSubrayado = false;
bool gbCursiva = false;
// Set by "<!np!>" and cleared by pSalidaLinea once the page break has been emitted ahead of the
// next line.
bool gbNuevaPagina = false;

namespace {

// Its line's rest is a line of data, output unread.
const QString kTagTexto = QStringLiteral("<!texto!>");

std::unique_ptr<Impresora> gpImpresora;   // only while a printer rendering needs it
QString gsDocumento;                      // its document name

// Created on first use with the name in gsDocumento, so that name must be set before the first
// line is output; pRenderizarGuion resets the pointer so each rendering gets its own printer.
Impresora &fImpresora()
{
    if (!gpImpresora)
        gpImpresora = fObtenerImpresora(gsDocumento);
    return *gpImpresora;
}

// Raises error 52 when there is no file or it is already closed, for example when a line is output
// after cerrar.
ArchivoSalida &fArchivo()
{
    if (!giArchivoSalida || !giArchivoSalida->abierto())
        throw ErrorVB(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    return *giArchivoSalida;
}

// Acts on one line of a script: a plain line is output, a tag line only
// changes the state.
void pLineaGuion(const QString &linea)
{
    // Only the first "<!" counts. Text before the tag, and after it unless the tag takes a value,
    // is dropped: "abc<!bold!>xyz" only turns bold on. An unknown tag changes nothing.
    const int inicio = linea.indexOf(QLatin1String("<!"));
    if (inicio < 0) {
        pSalidaLinea(linea);
        return;
    }
    const int fin = linea.indexOf(QLatin1String("!>"), inicio + 1);
    if (fin < 0)
        errvb::lanzar(errvb::ArgumentoNoValido);
    const QString tag = linea.mid(inicio, fin + 2 - inicio);
    const QString resto = linea.mid(fin + 2);

    // The value runs up to its closing tag: "<!font!>Arial<!/font!>" gives "Arial". A missing
    // closing tag raises ArgumentoNoValido.
    auto valor = [&](const char *cierre) {
        const int c = resto.indexOf(QLatin1String(cierre));
        if (c < 0)
            errvb::lanzar(errvb::ArgumentoNoValido);
        return resto.left(c);
    };

    if (tag == QLatin1String("<!font!>")) {
        gsFuente = valor("<!/font!>");
    } else if (tag == QLatin1String("<!fontsize!>")) {
        // The size is the text's leading number ("diez" gives 0).
        const double v = vb::Val(valor("<!/fontsize!>"));
        // Checked before CInt so the error is an overflow; the half-unit margins match CInt's
        // rounding, so 32767.4 gives 32767 while 32768 is rejected.
        if (v < -32768.5 || v > 32767.5)
            errvb::lanzar(errvb::Desbordamiento);
        giTamanoFuente = vb::CInt(v);
    } else if (tag == QLatin1String("<!bold!>")) {
        gbNegrita = true;
    } else if (tag == QLatin1String("<!/bold!>")) {
        gbNegrita = false;
    } else if (tag == QLatin1String("<!underline!>")) {
        gbSubrayado = true;
    } else if (tag == QLatin1String("<!/underline!>")) {
        gbSubrayado = false;
    } else if (tag == QLatin1String("<!italic!>")) {
        gbCursiva = true;
    } else if (tag == QLatin1String("<!/italic!>")) {
        gbCursiva = false;
    } else if (tag == QLatin1String("<!np!>")) {
        gbNuevaPagina = true;
    } else if (tag == kTagTexto) {
        // A line of data that holds "<!" (fLineaDato): output as it stands.
        pSalidaLinea(resto);
    }
}

// Codes 2055 and 55 show no message; any code without its own text shows its number and
// description.
void pMensajeImpresion(const ErrorVB &e)
{
    QString texto;
    switch (e.numero) {
    case 2055:
    case 55:
        return;
    case 20545: texto = QStringLiteral("La Impresión ha sido Cancelada."); break;
    case 482:   texto = QStringLiteral("No existe una impresora seleccionada.Verifique."); break;
    case 380:   texto = QStringLiteral("No Existe Información a Imprimir.Verifique."); break;
    default:
        texto = QStringLiteral("Error Técnico : (") + vb::Str(e.numero) + QStringLiteral(") ") + e.descripcion;
    }
    msg::MsgBox(texto, 16, QStringLiteral("Impresión"));
}

} // namespace

// On failure the ErrorArchivo is turned into an ErrorVB, so callers catching ErrorVB also see file
// errors.
ArchivoSalida::ArchivoSalida(const QString &carpeta)
{
    try {
        m_archivo = std::make_unique<ArchivoTemporal>(carpeta);
    } catch (const ErrorArchivo &e) {
        m_abierto = false;
        throw errvb::deArchivo(e.numero, e.descripcion);
    }
}

ArchivoSalida::~ArchivoSalida() = default;

// Only kept in memory; nothing reaches the disk until cerrar.
void ArchivoSalida::escribir(const QString &linea)
{
    m_lineas.append(linea);
}

void ArchivoSalida::cerrar()
{
    if (!m_abierto)
        return;
    // Marked closed before writing, so a second call, or one after a failed write, does nothing.
    m_abierto = false;
    try {
        m_archivo->escribirLineas(m_lineas);
    } catch (const ErrorArchivo &e) {
        // A full disk is 61, as everywhere else; not the generic 57.
        throw errvb::deArchivo(e.numero, e.descripcion);
    }
}

QString ArchivoSalida::ruta() const
{
    return m_archivo ? m_archivo->ruta() : QString();
}

QByteArray ArchivoSalida::leer() const
{
    return m_archivo->leer();
}

void ArchivoSalida::publicar(const QString &destino, DiarioPublicacion *diario)
{
    m_archivo->publicar(destino, diario);
}

// The prefix puts a tag at index 0, so pLineaGuion outputs the rest unread: "A<!B" becomes
// "<!texto!>A<!B", and "A<!B" is printed.
QString fLineaDato(const QString &linea)
{
    const QString texto = fCampoGuion(linea);
    if (texto.contains(QLatin1String("<!")))
        return kTagTexto + texto;
    return texto;
}

QString fNombreTexto(const QString &sArchivo)
{
    QString nombre = sArchivo;
    // Case-insensitive: "R01.PRN" and "R01.prn" give "R01.txt", while "R01.DAT" gives
    // "R01.DAT.txt".
    if (nombre.endsWith(QLatin1String(".PRN"), Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre + QStringLiteral(".txt");
}

bool fExisteArchivo(const QString &sRuta)
{
    const int largo = vb::Trim(sRuta).length();
    const int p = largo > 0 ? sRuta.lastIndexOf(QLatin1Char('/'), largo - 1) : -1;
    // With a '/', the folder part (e.g. "/rpt/" of "/rpt/a.PRN") must be an existing directory; a
    // blank path skips straight to the file check.
    if (p >= 0) {
        const QFileInfo carpeta(sRuta.left(p + 1));
        if (!carpeta.exists() || !carpeta.isDir())
            return false;
    }
    return QFileInfo(sRuta).isFile();
}

void pSalidaLinea(const QString &sLinea)
{
    const bool impresora = gsDestino != QLatin1String("ARCHIVO");
    if (gbNuevaPagina) {
        if (impresora)
            fImpresora().nuevaPagina();
        else
            fArchivo().escribir(QString(QChar(15)));
        gbNuevaPagina = false;
    }
    // A blank or whitespace-only line becomes a printer blank line or a single space in the file;
    // on the printer the current font is set again before every line.
    if (!vb::Trim(sLinea).isEmpty()) {
        if (impresora) {
            fImpresora().fuente(gsFuente, giTamanoFuente, gbNegrita, gbCursiva, gbSubrayado);
            fImpresora().linea(sLinea);
        } else {
            fArchivo().escribir(sLinea);
        }
    } else {
        if (impresora)
            fImpresora().lineaVacia();
        else
            fArchivo().escribir(QStringLiteral(" "));
    }
}

bool pRenderizarGuion(const QString &entrada, const QString &sDestino, std::shared_ptr<ArchivoSalida> *texto)
{
    texto->reset();
    gsFuente = QStringLiteral("Courier New");
    giTamanoFuente = 8;
    gbNegrita = false;
    gbSubrayado = false;
    gbCursiva = false;

    std::shared_ptr<ArchivoSalida> salida;
    // A rendering that does not reach its end leaves no text behind.
    auto descartar = [&] {
        if (salida && giArchivoSalida == salida)
            giArchivoSalida.reset();
    };
    try {
        if (sDestino == QLatin1String("PRINTER")) {
            gsDestino = QStringLiteral("PRINTER");
            gpImpresora.reset();
            gsDocumento = fNombreTexto(QFileInfo(entrada).fileName());
            // fNombreTexto then chop removes the extension: "R01.PRN" becomes "R01".
            gsDocumento.chop(4);
        } else {
            gsDestino = QStringLiteral("ARCHIVO");
            // The constructor can raise ErrorVB, which the handler below reports.
            salida = std::make_shared<ArchivoSalida>(gsRutaRpt);
            giArchivoSalida = salida;
        }

        // A missing script is reported here with its own message, not through pMensajeImpresion.
        if (!fExisteArchivo(entrada)) {
            msg::MsgBox(QStringLiteral("Archivo Físico del Reporte no Existe"), 16, QStringLiteral("Error al Imprimir"));
            descartar();
            return false;
        }
        QStringList lineas;
        QString error;
        if (!textfile::readLines(entrada, &lineas, &error))
            throw ErrorVB(errvb::ErrorEntradaSalida, error.isEmpty() ? errvb::descripcion(errvb::ErrorEntradaSalida) : error);
        for (const QString &linea : lineas)
            pLineaGuion(linea);

        // Closing writes the kept lines to the temporary file and can raise ErrorVB.
        if (salida)
            salida->cerrar();
        // Only a printer rendering has a document to end: a file rendering
        // leaves the printer alone.
        if (gsDestino == QLatin1String("PRINTER")) {
            fImpresora().finDocumento();
            gpImpresora.reset();
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        *texto = salida;
        return true;
    } catch (const ErrorVB &e) {
        pMensajeImpresion(e);
        // A real printer gets what was printed so far; a PDF of it is not published.
        gpImpresora.reset();
        descartar();
        return false;
    }
}

bool pImprimirReporte(const QString &sArchivo, const QString &sDestino)
{
    // In printer mode gsArchivoTexto keeps whatever value it had.
    if (sDestino != QLatin1String("PRINTER"))
        gsArchivoTexto = gsRutaRpt + QStringLiteral("/") + fNombreTexto(sArchivo);
    std::shared_ptr<ArchivoSalida> texto;
    if (!pRenderizarGuion(gsRutaRpt + QStringLiteral("/") + sArchivo, sDestino, &texto))
        return false;
    // Empty after a printer rendering, so only a file rendering is published; the ErrorArchivo of
    // a failed rename is converted for the message.
    if (texto) {
        try {
            texto->publicar(gsArchivoTexto);
        } catch (const ErrorArchivo &e) {
            pMensajeImpresion(errvb::deArchivo(e.numero, e.descripcion));
            return false;
        }
    }
    return true;
}
