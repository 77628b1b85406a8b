/*
 * Reads the monthly annex rows of a declaration and turns them into the texts of an annex table.
 * pLeerAnexos asks fTablasAnexo for the tables of an annex type and reads, for each table, one
 * optional row per month through fFilaMes. fCargarAnexo turns one table's months into formatted
 * columns, monthly totals, updated amounts and their sum. FuenteTablaAnexo::valor serves those
 * texts by key and month index, in 16-slot vectors.
 */
#include "layout/core/fuenteanexos.h"
#include "platform/database.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"

namespace {

const QString kImporte = QStringLiteral("#,###,###,##0");

// The amount columns of an annex row and the month texts they become.
const struct {
    const char *clave;
    const char *columna;
} kColumnas[] = {
    {"aSaluti", "saluti"},   {"aCompen", "compen"},         {"aOtrcre", "otrcre"},
    {"aPagoR", "pago_r"},    {"aPagoIEANR", "pago_iean_r"}, {"aPagoIEAN", "pago_iean"},
};

// A kept text as a whole number: its separators dropped; empty or blank is 0.
double fNumero(const QString &t)
{
    return vb::Val(vb::Format(t, QStringLiteral("#########0")));
}

// A Null column reads as blank instead of stopping the run.
QString fColumna(const QSqlRecord &fila, const char *columna)
{
    const QVariant v = fila.value(QLatin1String(columna));
    return v.isNull() ? QString() : vb::CStr(v);
}

double fFactor(const QSqlRecord &fila)
{
    const QVariant v = fila.value(QStringLiteral("FACTOR"));
    return v.isNull() ? 0 : v.toDouble();
}

// Months 1 to 12 are the period's; 13 to 15 January to March of 1999.
QString fPerPag(int i)
{
    // For example, i=3 gives gsPeriodo followed by 03, and i=14 gives 199902.
    const QString anio = i <= 12 ? gsPeriodo : QStringLiteral("1999");
    return anio + vb::Format(double(i <= 12 ? i : i - 12), QStringLiteral("00"));
}

// Only the first matching row counts; no row gives an empty optional, which leaves that month's
// amount columns blank later.
std::optional<QSqlRecord> fFilaMes(const DatosImpresion &d, const QString &ruc, int i, Database &db)
{
    QString sql = QStringLiteral("SELECT saluti, compen, otrcre, pago_r, pago_iean_r, pago_iean, FACTOR FROM ")
                  + (d.bGl_recti ? QStringLiteral("HACTA") : QStringLiteral("ACTA"));
    sql += QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=? AND PERIODO=? AND FORMULARIO=?");
    QVariantList valores{ruc, 6, gsPeriodo, gsFormulario};
    if (d.bGl_recti) {
        sql += QStringLiteral(" AND CORREL=?");
        valores << d.sCORREL;
    }
    sql += QStringLiteral(" AND PER_PAG=?");
    valores << fPerPag(i);
    gsSql = sql;
    const QList<QSqlRecord> filas = db.select(sql, valores);
    if (filas.isEmpty())
        return std::nullopt;
    return filas.first();
}

QString fEtiquetaMes(int i)
{
    // For example, i=3 gives "03 - 98" and i=14 gives "02 - 99".
    return vb::Format(double(i <= 12 ? i : i - 12), QStringLiteral("#00"))
         + (i <= 12 ? QStringLiteral(" - 98") : QStringLiteral(" - 99"));
}

} // namespace

QString FuenteTablaAnexo::valor(const QString &clave, int indice) const
{
    if (clave == QLatin1String("mes"))
        return fEtiquetaMes(indice);
    if (clave == QLatin1String("mesConBlancos"))
        return QLatin1Char(' ') + fEtiquetaMes(indice) + QLatin1Char(' ');
    if (clave == QLatin1String("dTotalAnexo"))
        return vb::Format(dTotalAnexo, kImporte);
    // Other keys come from aTextos; an unknown key or an index past its vector gives an empty
    // text.
    return aTextos.value(clave).value(indice);
}

MesesAnexo fLeerMesesAnexo(const CargaAnexo &carga, const DatosImpresion &d, Database &db)
{
    // Sixteen slots so that month 15 fits; months outside desde to hasta stay empty.
    MesesAnexo meses(16);
    const QString ruc = carga.bRucRecortado ? vb::Trim(d.sRuc) : d.sRuc;
    for (int i = carga.desde; i <= carga.hasta; ++i)
        meses[i] = fFilaMes(d, ruc, i, db);
    return meses;
}

void pLeerAnexos(const QString &xAnexos, DatosImpresion &d, Database &db)
{
    QVector<MesesAnexo> tablas;
    // One month list per table, in the order fTablasAnexo gives them, so aMesesAnexo lines up with
    // that order.
    for (const TablaAnexo *tabla : fTablasAnexo(xAnexos))
        tablas.append(fLeerMesesAnexo(tabla->carga, d, db));
    d.aMesesAnexo = tablas;
    d.sAnexosLeidos = xAnexos;
}

FuenteTablaAnexo fCargarAnexo(const CargaAnexo &carga, const MesesAnexo &meses)
{
    FuenteTablaAnexo f;
    auto &t = f.aTextos;
    // Every key gets 16 empty texts first, so the indexed writes below stay in range and the
    // amount columns of months with no row stay empty.
    for (const auto &c : kColumnas)
        t[QLatin1String(c.clave)] = QVector<QString>(16);
    for (const char *clave : {"aTotalMes", "aNoIEAN", "aActualizado"})
        t[QLatin1String(clave)] = QVector<QString>(16);
    auto numero = [&t](const char *clave, int i) { return fNumero(t[QLatin1String(clave)][i]); };

    for (int i = carga.desde; i <= carga.hasta; ++i) {
        const std::optional<QSqlRecord> fila = meses.value(i);
        if (fila)
            for (const auto &c : kColumnas)
                t[QLatin1String(c.clave)][i] = vb::Format(fColumna(*fila, c.columna), kImporte);
        // The four-column total is set even without a row, and then it is 0. For example, saluti
        // 100, compen 50, otrcre 0 and pago_r 25 give 175; with pago_iean_r 30, the next step sets
        // aNoIEAN to 145.
        const double cuatro = numero("aSaluti", i) + numero("aCompen", i) + numero("aOtrcre", i) + numero("aPagoR", i);
        t[QStringLiteral("aTotalMes")][i] = vb::Format(cuatro, kImporte);
        if (fila)
            t[QStringLiteral("aNoIEAN")][i] = vb::Format(cuatro - numero("aPagoIEANR", i), kImporte);
        // The updated amount is the sBase column times FACTOR; for example, 1,000 at 1.5 gives
        // 1,500. A missing row or a Null FACTOR counts as factor 0. With bVacioSinFila, a month
        // with no row keeps an empty text instead of 0.
        if (fila || !carga.bVacioSinFila) {
            const double factor = fila ? fFactor(*fila) : 0;
            t[QStringLiteral("aActualizado")][i] = vb::Format(fNumero(t[carga.sBase][i]) * factor, kImporte);
        }
        // Empty texts read as 0, so blank months add nothing to the total.
        f.dTotalAnexo += numero("aActualizado", i);
    }
    if (carga.bTotalSinNegativo && f.dTotalAnexo < 0)
        f.dTotalAnexo = 0;
    return f;
}
