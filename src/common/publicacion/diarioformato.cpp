/*
 * Writes and reads the journal's text. The name builders wrap a 32-digit hex key between kPrefijo
 * and a suffix for each kind, and the parsers take the key back out through fEntre. fCabecera,
 * fLinea and fLineaReserva make the lines that fLeer splits on blanks and checks field by field
 * into a Diario, refusing any name of the wrong shape. fMostrable turns raw names into text a
 * message can carry.
 */
#include "common/publicacion/diarioformato.h"

#include <QList>
#include <QRandomGenerator>

namespace diario {

namespace {

// The header is two blank-separated words, so fLeer joins split fields 0 and 1 with one blank to
// compare them.
const QByteArray kCabecera = "QX-DIARIO 4";
const QByteArray kNuevo = "NUEVO";
const QByteArray kReemplaza = "REEMPLAZA";
const QByteArray kReserva = "RESERVA";

QByteArray fCampo(const QByteArray &valor)
{
    // Qt leaves letters, digits, '.', '_', '~' and '-' as they are and encodes every other byte,
    // blanks and line breaks among them. The second argument encodes '-' too.
    return valor.toPercentEncoding(QByteArray(), "-");
}

bool fHex(const QByteArray &t, int largo)
{
    if (t.size() != largo)
        return false;
    for (const char c : t) {
        // Only lowercase hex passes, matching what QByteArray::number gives in fClaveNueva.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool fControl(char c)
{
    return uchar(c) < 0x20 || uchar(c) == 0x7f;
}

// A plain name of a folder: no "/", not "." or "..", no control character.
bool fSimple(const QByteArray &nombre)
{
    // Any control byte is refused, a line break among them, so no name can break a journal line.
    if (nombre.isEmpty() || nombre.contains('/') || nombre == "." || nombre == "..")
        return false;
    for (const char c : nombre) {
        if (fControl(c))
            return false;
    }
    return true;
}

bool fHuella(const QByteArray &tamano, const QByteArray &resumen, Huella *h)
{
    bool ok = false;
    // A size that does not parse leaves ok false. Negative sizes are refused too, so a Huella
    // accepted here never has the default -1.
    h->tamano = tamano.toLongLong(&ok);
    h->resumen = resumen;
    return ok && h->tamano >= 0 && fHex(resumen, 64);
}

// "" when the rename names only what a publication may, otherwise why not.
QString fFueraDeLugar(const Nombre &n)
{
    // The destination must not look like one of the programs' own names and the source must, so a
    // journal can only move a temporary onto a plain name.
    if (!fSimple(n.hacia) || n.hacia.startsWith(kPrefijo))
        return QStringLiteral("el nombre '%1' no es el de un archivo de su carpeta").arg(fMostrable(n.hacia));
    if (!fSimple(n.desde) || !n.desde.startsWith(kPrefijo))
        return QStringLiteral("el archivo '%1' no es un temporal de la carpeta de '%2'")
            .arg(fMostrable(n.desde), fMostrable(n.hacia));
    return QString();
}

} // namespace

QByteArray fClaveNueva()
{
    QByteArray clave;
    // Two 64-bit values, each written in hex and padded to 16 digits: 0xabc gives
    // 0000000000000abc. The key is therefore always 32 lowercase digits, as fEsClave expects.
    for (int i = 0; i < 2; ++i)
        clave += QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    return clave;
}

bool fEsClave(const QByteArray &texto)
{
    return fHex(texto, 32);
}

QByteArray fNombreDiario(const QByteArray &clave)
{
    return kPrefijo + clave + kSufijoDiario;
}

QByteArray fNombreCopia(const QByteArray &clave, size_t i)
{
    // For example, key K and i 3 give .qx-K-3.ant, which fClaveDeCopia reads back as K.
    return kPrefijo + clave + '-' + QByteArray::number(quint64(i)) + kSufijoCopia;
}

QByteArray fNombreMarca(const QByteArray &marca)
{
    return kPrefijo + marca + kSufijoMarca;
}

namespace {

// The part between the prefix and the suffix, "" when the name is not so made.
QByteArray fEntre(const QByteArray &nombre, const char *sufijo)
{
    const QByteArray suf(sufijo);
    if (!nombre.startsWith(kPrefijo) || !nombre.endsWith(suf))
        return QByteArray();
    // sizeof counts the closing NUL, so pre is 4 for ".qx-". For ".qx-K.dia", mid takes size - 4 -
    // 4 bytes, which is K.
    const int pre = int(sizeof kPrefijo) - 1;
    return nombre.mid(pre, nombre.size() - pre - suf.size());
}

} // namespace

QByteArray fClaveDeDiario(const QByteArray &nombre)
{
    const QByteArray clave = fEntre(nombre, kSufijoDiario);
    return fEsClave(clave) ? clave : QByteArray();
}

QByteArray fClaveDeCopia(const QByteArray &nombre)
{
    const QByteArray medio = fEntre(nombre, kSufijoCopia);
    const int guion = medio.indexOf('-');
    // The dash must sit right after a 32-digit key. What follows it must parse as an unsigned
    // number, though the value is not kept.
    if (guion != 32 || !fEsClave(medio.left(guion)))
        return QByteArray();
    bool ok = false;
    medio.mid(guion + 1).toULongLong(&ok);
    return ok ? medio.left(guion) : QByteArray();
}

QByteArray fMarcaDe(const QByteArray &nombre)
{
    const QByteArray marca = fEntre(nombre, kSufijoMarca);
    return fEsClave(marca) ? marca : QByteArray();
}

QByteArray fCabecera(const QByteArray &base, const QByteArray &clave)
{
    return kCabecera + ' ' + base + ' ' + clave + '\n';
}

QByteArray fLinea(const Nombre &n)
{
    // For example: NUEVO T <from> <to> 120 <64 hex>, and a REEMPLAZA line appends the old size and
    // digest.
    QByteArray l = (n.reemplaza ? kReemplaza : kNuevo) + (n.desdeTemporales ? " T " : " C ") + fCampo(n.desde) + ' '
                   + fCampo(n.hacia) + ' ' + QByteArray::number(n.nuevo.tamano) + ' ' + n.nuevo.resumen;
    if (n.reemplaza)
        l += ' ' + QByteArray::number(n.anterior.tamano) + ' ' + n.anterior.resumen;
    return l + '\n';
}

QByteArray fLineaReserva(size_t i)
{
    return kReserva + ' ' + QByteArray::number(quint64(i)) + '\n';
}

bool fLeer(const QByteArray &datos, Diario *d, QString *porque)
{
    QList<QByteArray> lineas = datos.split('\n');
    // split leaves whatever follows the last line break as the final element. That element is
    // empty when the data ends in a break, and is the unfinished line otherwise; either way it is
    // dropped.
    lineas.removeLast();
    if (lineas.isEmpty())
        return true;
    const QList<QByteArray> cabecera = lineas.first().split(' ');
    if (cabecera.size() != 4 || cabecera[0] + ' ' + cabecera[1] != kCabecera || !fEsClave(cabecera[2])
        || !fEsClave(cabecera[3])) {
        *porque = QStringLiteral("no es un diario de esta versión");
        return false;
    }
    d->base = cabecera[2];
    d->clave = cabecera[3];
    for (int i = 1; i < lineas.size(); ++i) {
        const QList<QByteArray> f = lineas[i].split(' ');
        bool ok = false;
        // split always gives at least one field, so f[0] exists even for an empty line, which then
        // matches no branch.
        if ((f[0] == kNuevo && f.size() == 6) || (f[0] == kReemplaza && f.size() == 8)) {
            Nombre n;
            n.reemplaza = f[0] == kReemplaza;
            n.desdeTemporales = f[1] == "T";
            n.desde = QByteArray::fromPercentEncoding(f[2]);
            n.hacia = QByteArray::fromPercentEncoding(f[3]);
            // desdeTemporales was set before this check, and is kept only once f[1] is known to be
            // T or C.
            ok = (f[1] == "T" || f[1] == "C") && fHuella(f[4], f[5], &n.nuevo)
                 && (!n.reemplaza || fHuella(f[6], f[7], &n.anterior));
            if (ok) {
                if (const QString fuera = fFueraDeLugar(n); !fuera.isEmpty()) {
                    *porque = fuera;
                    return false;
                }
                d->nombres.push_back(n);
            }
        } else if (f[0] == kReserva && f.size() == 2) {
            const qulonglong k = f[1].toULongLong(&ok);
            // k must name a rename already read, and not one that replaces.
            ok = ok && k < d->nombres.size() && !d->nombres[k].reemplaza;
            if (ok)
                d->nombres[k].reserva = true;
        }
        if (!ok) {
            *porque = QStringLiteral("su línea %1 no se entiende").arg(i + 1);
            return false;
        }
    }
    return true;
}

QString fMostrable(const QByteArray &nombre)
{
    const QString texto = QString::fromUtf8(nombre);
    // Not text: every byte outside plain ASCII shown by its value.
    const bool utf8 = texto.toUtf8() == nombre && !texto.contains(QChar::ReplacementCharacter);
    QString r;
    for (int i = 0; i < (utf8 ? texto.size() : nombre.size()); ++i) {
        const ushort c = utf8 ? texto[i].unicode() : uchar(nombre[i]);
        // The backslash itself is escaped, so \x is never ambiguous. A newline becomes \x0A, a
        // backslash \x5C, and byte 0xE9 outside valid UTF-8 becomes \xE9.
        if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80) || c == '\\')
            r += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            r += QChar(c);
    }
    return r;
}

} // namespace diario
