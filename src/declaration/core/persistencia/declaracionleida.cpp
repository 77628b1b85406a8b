#include "declaration/core/persistencia/declaracionleida.h"
#include "platform/runlog.h"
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

QStringList fColumnasTabla(const Database &db, const QString &tabla)
{
    static QHash<QString, QStringList> columnas;
    const QString clave = db.canonicalPath() + QChar(0x1f) + tabla;
    auto it = columnas.constFind(clave);
    if (it == columnas.constEnd()) {
        QStringList nombres;
        for (const QVariantList &fila :
             db.selectValues(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla}))
            nombres << fila.first().toString();
        // Kept only once read: a table missing for a moment is read again next time.
        if (nombres.isEmpty())
            throw DbError(dberr::ErrorSql, QStringLiteral("Error en la instrucción SQL (no such table: %1).").arg(tabla));
        it = columnas.insert(clave, nombres);
    }
    return *it;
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

// Built once per table, as its columns are read once. Handed out as a
// copy (its lists are shared): a later insert may move the hash's entries.
Comparadas fComparadas(const Database &db, const QString &tabla)
{
    static QHash<QString, Comparadas> hechas;
    const QString clave = db.canonicalPath() + QChar(0x1f) + tabla;
    auto it = hechas.constFind(clave);
    if (it == hechas.constEnd()) {
        Comparadas c;
        QStringList nombres;
        for (const QString &n : fColumnasTabla(db, tabla)) {
            if (esDeLaLlave(n))
                continue;
            c.columnas << n;
            nombres << db.handle().driver()->escapeIdentifier(n, QSqlDriver::FieldName);
        }
        c.select = QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla;
        it = hechas.insert(clave, c);
    }
    return *it;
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

// The declaration as read inside the caller's transaction.
DeclaracionLeida fLeida(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    DeclaracionGuardada g = fDeclaracionGuardada(db, ruc, t);
    DeclaracionLeida l{ruc, g.huella, g.cabeceraSola};
    l.huellaGuardada = g.huella;
    l.columnasAnexos = std::move(g.columnasAnexos);
    l.anexosGuardados = std::move(g.anexos);
    return l;
}

} // namespace

DeclaracionLeida fDeclaracionLeida(Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    // One read: a write landing between the three tables' reads would
    // leave a state the declaration never had. Nothing to commit: the
    // scope's end lets the read lock go.
    const Transaction lectura(db, false);
    return fLeida(db, ruc, t);
}

DeclaracionLeida fTrasAnexos(const DeclaracionLeida &nueva, const DeclaracionLeida &antes)
{
    DeclaracionLeida l = nueva;
    // A window that knew another taxpayer's declaration, or none, had none
    // loaded or saved under this one.
    const bool misma = antes.ruc == nueva.ruc;
    l.huellaGuardada = misma ? antes.huellaGuardada : QByteArray();
    l.columnasAnexos = misma ? antes.columnasAnexos : QStringList();
    l.anexosGuardados = misma ? antes.anexosGuardados : QList<QVariantList>();
    return l;
}

CambioAjeno fCambio(const DeclaracionGuardada &ahora, const QString &ruc, const DeclaracionLeida &leida)
{
    // A stored declaration's window reads it when it opens; a new one's
    // knows of none until it or its calculator writes.
    const QByteArray esperada = leida.ruc == ruc ? leida.huella : QByteArray();
    if (ahora.huella == esperada)
        return CambioAjeno::Ninguno;
    if (esperada.isEmpty())
        return ahora.cabeceraSola ? CambioAjeno::Anexos : CambioAjeno::Registrada;
    return ahora.huella.isEmpty() ? CambioAjeno::Eliminada : CambioAjeno::Modificada;
}

ResultadoEscritura fEscribirVigilada(Database &db, const EscrituraVigilada &e)
{
    ResultadoEscritura r;
    std::optional<Transaction> t(std::in_place, db, true);
    // Looked at under the write lock: no other user's write comes in between.
    if (e.propia && !e.propia(db)) {
        r.estado = ResultadoEscritura::Estado::Propia;
        return r;
    }
    r.cambio = fCambio(fDeclaracionGuardada(db, e.ruc, e.tablas), e.ruc, e.leida);
    if (r.cambio != CambioAjeno::Ninguno) {
        r.estado = ResultadoEscritura::Estado::Ajena;
        return r;
    }
    e.escribir(db);
    r.nueva = fLeida(db, e.ruc, e.tablas);
    try {
        t->commit();
    } catch (const DbError &error) {
        // The COMMIT may have taken effect before it failed (its rows on
        // the disk, the folder's sync failing after): what is stored now
        // says whether this write happened.
        t.reset();
        QByteArray ahora;
        try {
            Transaction lectura(db, false);
            ahora = fDeclaracionGuardada(db, e.ruc, e.tablas).huella;
            lectura.commit();
        } catch (const DbError &) {
            throw error;
        }
        if (ahora != r.nueva.huella)
            throw error;
        runlog::write(QStringLiteral("%1 se realizó, aunque la base de datos informó el error %2 al confirmar los"
                                     " cambios: %3")
                          .arg(e.que)
                          .arg(error.number)
                          .arg(error.description));
    }
    return r;
}

QString fTextoCambioAjeno(CambioAjeno c)
{
    switch (c) {
    case CambioAjeno::Ninguno:
        return QString();
    case CambioAjeno::Registrada:
        return QStringLiteral("Otro usuario grabó una declaración de este contribuyente después de que usted abrió"
                              " esta ventana. Para no reemplazarla, no se ha grabado nada: salga sin grabar y ábrala"
                              " con la opción modificar declaración.");
    case CambioAjeno::Anexos:
        return QStringLiteral("Otro usuario está registrando una declaración de este contribuyente y grabó sus anexos"
                              " después de que usted abrió esta ventana. Para no tomar ni reemplazar sus importes, no"
                              " se ha grabado nada: salga sin grabar.");
    case CambioAjeno::Eliminada:
        return QStringLiteral("Otro usuario eliminó esta declaración después de que usted la abrió o la grabó en"
                              " esta ventana. No se ha grabado nada: salga sin grabar y, si aún la necesita,"
                              " regístrela con la opción nueva declaración.");
    case CambioAjeno::Modificada:
        break;
    }
    return QStringLiteral("Otro usuario modificó esta declaración después de que usted la abrió o la grabó en esta"
                          " ventana. Para no deshacer sus cambios, no se ha grabado nada: salga sin grabar y vuelva"
                          " a abrirla con la opción modificar declaración.");
}

QString fTextoCambioAlEliminar(CambioAjeno c)
{
    if (c == CambioAjeno::Eliminada)
        return fEliminadaAlConfirmar();
    return QStringLiteral("Otro usuario modificó esta declaración mientras usted confirmaba su eliminación. Para"
                          " no perder sus cambios, no se ha eliminado nada: si aún desea eliminarla, vuelva a"
                          " elegir Eliminar.");
}

QString fEliminadaAlConfirmar()
{
    return QStringLiteral("Otro usuario eliminó esta declaración mientras usted confirmaba su eliminación.");
}

QString fAnexosAjenosAlSalir(bool nueva)
{
    if (nueva)
        return QStringLiteral("Otro usuario modificó esta declaración después de que usted grabó sus anexos en esta"
                              " ventana. Para no deshacer sus cambios, no se ha eliminado nada.");
    return QStringLiteral("Otro usuario modificó esta declaración después de que usted grabó sus anexos en esta"
                          " ventana. Para no deshacer sus cambios, sus anexos quedan como él los dejó.");
}

QString fNumeroOrdenAjenoEnLista()
{
    return QStringLiteral("Otro usuario registró un número de orden en esta declaración enviada después de que"
                          " la lista la mostró. Para no perderlo, no se ha eliminado nada: si aún desea"
                          " eliminarla, vuelva a elegir Eliminar.");
}

QString fNumeroOrdenAjenoEnVisor()
{
    return QStringLiteral("Otro usuario registró un número de orden en esta declaración enviada después de que"
                          " usted la abrió. Para no reemplazarlo, no se ha registrado nada: salga y vuelva a"
                          " abrirla para ver el número registrado.");
}
