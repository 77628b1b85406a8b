/*
 * Reads one declaration for printing: its box values, its annex type and its payment bank.
 * pConsulta and fCargaPago share the key built by fLlave. They read the history tables (HDET,
 * HACTA, HCAB) when bGl_recti is set and the current ones otherwise. pConsulta passes its rows to
 * pLlenarCasillas, which spreads them over the DatosImpresion fields.
 */
#include "layout/core/consulta.h"
#include "platform/database.h"
#include "platform/vbruntime.h"
#include "printing/core/lineaguion.h"
#include "shell/core/errorejecucion.h"

namespace {

// " WHERE" and the declaration's key, CORREL for a sent one; values bound.
QString fLlave(const DatosImpresion &d, QVariantList *valores)
{
    *valores = {d.sRuc, d.sPeriodo, d.sFormulario};
    // Overwrites *valores in placeholder order, so a caller can bind more values after them;
    // TIP_DOC_D is written into the text, not bound.
    QString w = QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=?");
    if (d.bGl_recti) {
        w += QStringLiteral(" AND CORREL=?");
        valores->append(d.sCORREL);
    }
    return w;
}

} // namespace

// Codes below 900, except 721, are boxes indexed by their own code. Codes 987 and 996 to 999 go to
// the special array at code minus 900, so 998 lands at 98. Some codes also fill a named field: 5
// and 28 set both a box and a field. Code 721 is dropped.
void pLlenarCasillas(DatosImpresion &d, const QList<QPair<int, QString>> &filas)
{
    bool hay999 = false;
    bool hay997 = false;
    for (const auto &f : filas) {
        const int codigo = f.first;
        const QString &valor = f.second;
        if (codigo < 900 && codigo != 721) {
            if (codigo < 1 || codigo >= d.aValorCasilla.size())
                throw errores::subindiceFuera();
            d.aValorCasilla[codigo] = valor;
        }
        switch (codigo) {
        case 987:
        case 996:
        case 998:
            d.aValorCasillaEsp[codigo - 900] = valor;
            break;
        case 997:
            d.aValorCasillaEsp[codigo - 900] = valor;
            hay997 = true;
            break;
        case 999:
            d.aValorCasillaEsp[codigo - 900] = valor;
            hay999 = true;
            break;
        case 991: d.sIEAN = valor; break;
        case 990: d.sAnexo = valor; break;
        case 28: d.sTelefono = valor; break;
        case 993: d.sAgraria = valor; break;
        case 994: d.sConvenio = valor; break;
        case 995: d.sExonerado = valor; break;
        case 988: d.sDomiciliado = valor; break;
        case 5: d.sNumOrdenRectificada = valor; break;
        default: break;
        }
    }
    // Surnames, one blank, names: whatever order the rows came in.
    if (hay999)
        d.sNombreContador = d.esp(998) + QLatin1Char(' ') + d.esp(999);
    // Without a 997 row, the representative's name keeps what it held before; the accountant's
    // name does the same without a 999 row.
    if (hay997)
        d.sNombreRepresentante = d.esp(996) + QLatin1Char(' ') + d.esp(997);
}

void pConsulta(DatosImpresion &d, Database &db)
{
    QVariantList llave;
    const QString where = fLlave(d, &llave);
    const QList<QSqlRecord> registros =
        db.select((d.bGl_recti ? QStringLiteral("SELECT Casilla, i_valor FROM HDET")
                               : QStringLiteral("SELECT Casilla, i_valor FROM DET"))
                      + where,
                  llave);
    QList<QPair<int, QString>> filas;
    filas.reserve(registros.size());
    for (const QSqlRecord &r : registros)
        filas.append({fEntero16(r.value(QStringLiteral("Casilla"))), vb::CStr(r.value(QStringLiteral("i_valor")))});
    pLlenarCasillas(d, filas);

    // Only the payment months of the fiscal year itself name the annex pages.
    d.sTipoAnexo.clear();
    // A copy of the key, so the period is bound last and meets the substr placeholder added after
    // the shared WHERE.
    QVariantList llaveAnexo = llave;
    llaveAnexo.append(d.sPeriodo);
    const QList<QSqlRecord> anexo = db.select(
        (d.bGl_recti ? QStringLiteral("SELECT tipo_asist FROM HACTA") : QStringLiteral("SELECT tipo_asist FROM ACTA"))
            + where + QStringLiteral(" AND substr(PER_PAG, 1, 4)=? LIMIT 1"),
        llaveAnexo);
    if (!anexo.isEmpty()) {
        const QString tipo = vb::CStr(anexo.first().value(0));
        // Types 1, 2 and 3 name the annex pages; any other value, like no row at all, leaves
        // sTipoAnexo empty.
        if (tipo == QLatin1String("1"))
            d.sTipoAnexo = QStringLiteral("120y128");
        else if (tipo == QLatin1String("2"))
            d.sTipoAnexo = QStringLiteral("117y128");
        else if (tipo == QLatin1String("3"))
            d.sTipoAnexo = QStringLiteral("131");
    }
}

bool fCargaPago(DatosImpresion &d, Database &db)
{
    QVariantList llave;
    const QString where = fLlave(d, &llave);
    const QList<QSqlRecord> filas = db.select(
        (d.bGl_recti ? QStringLiteral("SELECT bcolibrad, nrocheque FROM HCAB")
                     : QStringLiteral("SELECT bcolibrad, nrocheque FROM CAB"))
            + where + QStringLiteral(" LIMIT 1"),
        llave);
    if (!filas.isEmpty()) {
        const QVariant banco = filas.first().value(0);
        // A Null bank or a single blank leaves the bank and cheque fields as they were.
        if (!banco.isNull() && banco.toString() != QLatin1String(" ")) {
            d.sCodigoBanco = banco.toString();
            // A Null cheque number beside a bank prints as empty.
            d.sNumeroCheque = vb::CStr(filas.first().value(1));
        }
    }
    // True when sCodigoBanco holds text, which includes a value set before this call.
    return !d.sCodigoBanco.isEmpty();
}
