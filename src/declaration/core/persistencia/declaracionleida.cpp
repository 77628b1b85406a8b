#include "declaration/core/persistencia/declaracionleida.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QHash>
#include <QSqlDriver>

QString fLlaveSql()
{
    return QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=?");
}

QVariantList fLlave(const QString &ruc)
{
    return {ruc, gsPeriodo, gsFormulario};
}

bool fMismaColumna(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y && !(x < 128 && y < 128 && QChar::toLower(x) == QChar::toLower(y)))
            return false;
    }
    return true;
}

namespace {

// What is read of a table once per database file (not per path as given),
// and kept only when the read succeeded. Handed out as a copy (its lists are
// shared): a later insert may move the hash's entries.
template <class T, class Leer>
T fUnaVezPorTabla(QHash<QString, T> &hechas, const Database &db, const QString &tabla, Leer leer)
{
    const QString clave = db.canonicalPath() + QChar(0x1f) + tabla;
    auto it = hechas.constFind(clave);
    if (it == hechas.constEnd())
        it = hechas.insert(clave, leer());
    return *it;
}

} // namespace

QStringList fColumnasTabla(const Database &db, const QString &tabla)
{
    static QHash<QString, QStringList> columnas;
    return fUnaVezPorTabla(columnas, db, tabla, [&] {
        QStringList nombres;
        for (const QVariantList &fila :
             db.selectValues(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla}))
            nombres << fila.first().toString();
        // An error, not an answer: a table missing for a moment is read again next time.
        if (nombres.isEmpty())
            throw DbError(dberr::ErrorSql, QStringLiteral("Error en la instrucción SQL (no such table: %1).").arg(tabla));
        return nombres;
    });
}

namespace {

// The columns every row read under one key shares.
bool esDeLaLlave(const QString &columna)
{
    for (const char *c : {"DOC_ID_D", "TIP_DOC_D", "PERIODO", "FORMULARIO"})
        if (fMismaColumna(columna, QLatin1String(c)))
            return true;
    return false;
}

// The columns of tabla compared, key left out, and "SELECT" with them.
struct Comparadas {
    QStringList columnas;
    QString select;
};

// Built once per table, as its columns are read once.
Comparadas fComparadas(const Database &db, const QString &tabla)
{
    static QHash<QString, Comparadas> hechas;
    return fUnaVezPorTabla(hechas, db, tabla, [&] {
        Comparadas c;
        QStringList nombres;
        for (const QString &n : fColumnasTabla(db, tabla)) {
            if (esDeLaLlave(n))
                continue;
            c.columnas << n;
            nombres << db.handle().driver()->escapeIdentifier(n, QSqlDriver::FieldName);
        }
        c.select = QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla;
        return c;
    });
}

void pAgregarEntero(QByteArray &b, qint32 n)
{
    b.append(reinterpret_cast<const char *>(&n), sizeof n);
}

// The number of rows, then each value's type and length (-1 for Null) before
// its text: no run of characters reads the same in another column or row.
void pAgregarFilas(QByteArray &b, const QList<QVariantList> &filas)
{
    pAgregarEntero(b, qint32(filas.size()));
    for (const QVariantList &fila : filas) {
        for (const QVariant &v : fila) {
            pAgregarEntero(b, v.typeId());
            if (v.isNull()) {
                pAgregarEntero(b, -1);
                continue;
            }
            // Bytes as stored: read as text, any two invalid sequences would be alike.
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                pAgregarEntero(b, qint32(bytes.size()));
                b.append(bytes);
                continue;
            }
            const QString t = v.toString();
            const qsizetype largo = t.size() * qsizetype(sizeof(char16_t));
            pAgregarEntero(b, qint32(largo));
            b.append(reinterpret_cast<const char *>(t.utf16()), largo);
        }
    }
}

} // namespace

TablasDeclaracion TablasDeclaracion::enviada(const QString &correl)
{
    TablasDeclaracion t;
    t.cabecera = QStringLiteral("HCAB");
    t.detalle = QStringLiteral("HDET");
    t.anexos = QStringLiteral("HACTA");
    t.porCorrel = true;
    t.correl = correl;
    return t;
}

QString TablasDeclaracion::condicion() const
{
    return fLlaveSql() + (porCorrel ? QStringLiteral(" AND CORREL=?") : QString());
}

QVariantList TablasDeclaracion::llave(const QString &ruc) const
{
    QVariantList p = fLlave(ruc);
    if (porCorrel)
        p << correl;
    return p;
}

DeclaracionGuardada fDeclaracionGuardada(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    const QVariantList llave = t.llave(ruc);
    const QString condicion = t.condicion();
    // HDET and HACTA have no unique key: rows of one box or month keep the
    // order they were added in.
    const QString desempate = t.porCorrel ? QStringLiteral(", rowid") : QString();
    const Comparadas cc = fComparadas(db, t.cabecera);
    const Comparadas cd = fComparadas(db, t.detalle);
    const Comparadas ca = fComparadas(db, t.anexos);
    const QList<QVariantList> cab = db.selectValues(cc.select + condicion, llave);
    const QList<QVariantList> det =
        db.selectValues(cd.select + condicion + QStringLiteral(" ORDER BY Casilla") + desempate, llave);
    QList<QVariantList> anexos =
        db.selectValues(ca.select + condicion + QStringLiteral(" ORDER BY per_pag, tipo_asist") + desempate, llave);

    DeclaracionGuardada g;
    // The header an annex calculator writes before the first save is no
    // declaration until the calculator's rows are under it.
    qsizetype numero = 0;
    while (numero < cc.columnas.size() && !fMismaColumna(cc.columnas.at(numero), QStringLiteral("cNumero")))
        ++numero;
    const bool desnuda = cab.size() == 1 && numero < cc.columnas.size()
        && vb::Trim(vb::CStr(cab.first().at(numero))) == QLatin1String("0");
    if (det.isEmpty() && (cab.isEmpty() || (desnuda && anexos.isEmpty())))
        return g;
    g.cabeceraSola = desnuda && det.isEmpty();
    QByteArray &b = g.huella;
    b.reserve(12 + 16 * 16 * cab.size() + 64 * det.size() + 48 * anexos.size());
    pAgregarFilas(b, cab);
    pAgregarFilas(b, det);
    pAgregarFilas(b, anexos);
    g.columnasAnexos = ca.columnas;
    g.anexos = std::move(anexos);
    return g;
}

namespace {

// The rows this window's calculators stored since the load or the last
// save are to be put back, by this state. A new declaration never saved
// loses its bare header with the rows, but only the one this window's
// calculator stored: a window whose calculators stored nothing for this
// taxpayer removes nothing.
bool fAnexosPropios(const EstadoConocido &e, bool ventanaNueva)
{
    return e.huella != e.huellaGuardada && (!e.fNuncaGrabada() || (ventanaNueva && e.cabeceraSola));
}

// A calculator's write: what is stored moves on, the declaration as loaded
// or saved stays.
void pTomarAnexos(EstadoConocido &e, const EstadoConocido &ahora)
{
    e.huella = ahora.huella;
    e.cabeceraSola = ahora.cabeceraSola;
}

} // namespace

DeclaracionLeida::DeclaracionLeida() : m_contribuyentes{{QString(), Contribuyente{}}} {}

DeclaracionLeida::DeclaracionLeida(const QString &ruc, DeclaracionGuardada g) : m_ruc(ruc)
{
    EstadoConocido e;
    e.huella = g.huella;
    e.cabeceraSola = g.cabeceraSola;
    e.huellaGuardada = std::move(g.huella);
    e.columnasAnexos = std::move(g.columnasAnexos);
    e.anexosGuardados = std::move(g.anexos);
    m_contribuyentes.emplace(ruc, Contribuyente{std::move(e), std::nullopt});
}

const EstadoConocido *DeclaracionLeida::fDe(const QString &ruc) const
{
    const auto i = m_contribuyentes.find(ruc);
    return i == m_contribuyentes.end() ? nullptr : &i->second.conocido;
}

QStringList DeclaracionLeida::fContribuyentes() const
{
    QStringList l;
    if (!m_ruc.isEmpty())
        l << m_ruc;
    for (const auto &c : m_contribuyentes)
        if (c.first != m_ruc)
            l << c.first;
    return l;
}

DeclaracionLeida::Contribuyente &DeclaracionLeida::pPasarA(const QString &ruc)
{
    // What it knew under no taxpayer is no taxpayer's to keep.
    if (ruc != m_ruc && m_ruc.isEmpty())
        m_contribuyentes.erase(m_ruc);
    m_ruc = ruc;
    // Knowing none of ruc's, the window expects none stored and had none loaded.
    return m_contribuyentes[ruc];
}

void DeclaracionLeida::pTrasGrabar(const DeclaracionLeida &ahora)
{
    Contribuyente &c = pPasarA(ahora.m_ruc);
    c.conocido = ahora.actual().conocido;
    c.incierto.reset();
}

void DeclaracionLeida::pTrasAnexos(const DeclaracionLeida &ahora)
{
    Contribuyente &c = pPasarA(ahora.m_ruc);
    pTomarAnexos(c.conocido, ahora.actual().conocido);
    c.incierto.reset();
}

void DeclaracionLeida::pTrasIncierta(const DeclaracionLeida &escrita, bool anexos)
{
    Contribuyente &c = pPasarA(escrita.m_ruc);
    EstadoConocido otro = c.conocido;
    if (anexos)
        pTomarAnexos(otro, escrita.actual().conocido);
    else
        otro = escrita.actual().conocido;
    c.incierto = std::move(otro);
}

CambioAjeno DeclaracionLeida::fComparar(const DeclaracionGuardada &ahora, const QString &ruc)
{
    // A stored declaration's window reads it when it opens; a new one's
    // knows of none until it or its calculator writes.
    Contribuyente &c = pPasarA(ruc);
    if (ahora.huella == c.conocido.huella) {
        c.incierto.reset();
        return CambioAjeno::Ninguno;
    }
    if (c.incierto && ahora.huella == c.incierto->huella) {
        c.conocido = std::move(*c.incierto);
        c.incierto.reset();
        return CambioAjeno::Ninguno;
    }
    if (c.conocido.huella.isEmpty())
        return ahora.cabeceraSola ? CambioAjeno::Anexos : CambioAjeno::Registrada;
    return ahora.huella.isEmpty() ? CambioAjeno::Eliminada : CambioAjeno::Modificada;
}

bool DeclaracionLeida::fAnexosPorDevolver(const QString &ruc, bool ventanaNueva) const
{
    if (ruc.isEmpty())
        return false;
    const auto i = m_contribuyentes.find(ruc);
    if (i == m_contribuyentes.end())
        return false;
    const Contribuyente &c = i->second;
    return fAnexosPropios(c.conocido, ventanaNueva) || (c.incierto && fAnexosPropios(*c.incierto, ventanaNueva));
}

DeclaracionLeida fDeclaracionLeidaAhora(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    return DeclaracionLeida(ruc, fDeclaracionGuardada(db, ruc, t));
}

DeclaracionLeida fDeclaracionLeida(Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    // One read: a write landing between the three tables' reads would
    // leave a state the declaration never had. Nothing to commit: the
    // scope's end lets the read lock go.
    const Transaction lectura(db, false);
    return fDeclaracionLeidaAhora(db, ruc, t);
}
