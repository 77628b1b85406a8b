/*
 * Small queries on the open database used across the shell: the user's type from CLAVES, an error
 * description, a document-number check driven by a PARAM '044' record, the SQL that lists
 * taxpayers, and one stored box value. Each throws DbError through base() when no database is
 * open. PARAM records are read by fixed character positions with vb::Mid and vb::Val, so a short
 * or blank record reads those fields as 0.
 */
#include "shell/core/servicios.h"
#include "shell/core/modglobal.h"
#include "platform/vbruntime.h"

namespace {

// The document-type record of the RUC used when PARAM has no '044'/'6' row.
const QString kRegistroRuc = QStringLiteral(
    "REG. UNICO DE CONTRIBUYENTES   RUC           11 000110 01 000001000001100111011111"
    "                                           0 5 0");

Database &base()
{
    if (!gdbBase)
        throw DbError(dberr::SinConexion, QStringLiteral("No hay una base de datos abierta."));
    return *gdbBase;
}

// A digit position of a PARAM record: a blank, another character or a
// record too short reads as 0.
int digito(const QString &registro, int posicion)
{
    return int(vb::Val(vb::Mid(registro, posicion, 1)));
}

int longitudRequerida(const QString &registro)
{
    // Two characters from position 46 give the length the document number is compared with; for
    // example "11" gives 11.
    return int(vb::Val(vb::Mid(registro, 46, 2)));
}

} // namespace

QString fTipoUsuario()
{
    const QList<QSqlRecord> filas =
        base().select(QStringLiteral("SELECT Tipo FROM CLAVES WHERE Usuario = ?"), {gsUsuario});
    if (filas.isEmpty())
        return QStringLiteral("1");   // a user without a row sees only their own taxpayers
    return vb::CStr(filas.first().value(QStringLiteral("Tipo")));
}

QString fDescError(int codigo)
{
    const QList<QSqlRecord> filas = base().select(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError = ?"),
                                                  {vb::Format(double(codigo), QStringLiteral("0000"))});
    if (filas.isEmpty())
        return QString();
    return vb::CStr(filas.first().value(QStringLiteral("DescError")));
}

bool fValidaDocumento(const QString &sTipo, const QString &sNumero)
{
    const QString numero = vb::Trim(sNumero);
    // A blank number or type fails before any query.
    if (numero.isEmpty() || vb::Trim(sTipo).isEmpty())
        return false;
    // "06" and "6" name the same type.
    const QString argumento = vb::CStr(vb::Val(sTipo));
    const QList<QSqlRecord> filas = base().select(
        QStringLiteral("SELECT Funcion FROM Param WHERE Numero = '044' AND Argumento = ?"), {argumento});
    if (filas.isEmpty())
        return false;
    const QString registro = vb::CStr(filas.first().value(0));

    bool valido = true;
    const int largo = longitudRequerida(registro);
    const int n = int(numero.size());
    // With position 130 at 0 the number may be shorter than the required length but not longer;
    // otherwise it must match exactly. With 11 required, a 10-character number passes with 0 and
    // fails with 1.
    if (digito(registro, 130) == 0 ? n > largo : n != largo)
        valido = false;

    // goUtilitario is used when set, otherwise a local static instance; position 128 picks which
    // of its two checks runs, and their two output values are not read here.
    static const cUtilitario propio;
    const cUtilitario *util = goUtilitario ? goUtilitario : &propio;
    int salida1 = 0, salida2 = 0;
    const bool aceptado = digito(registro, 128) != 0 ? util->ValidaNumDocMarcado(sNumero, salida1, salida2)
                                                    : util->ValidaNumDoc(sNumero, salida1, salida2);
    // The utility check runs even after a failed length check; both must pass for true.
    if (!aceptado)
        valido = false;
    return valido;
}

Consulta fSqlContribuyentes(const QString &formulario)
{
    // The built-in record stands when PARAM has no row.
    QString registro = kRegistroRuc;
    const QList<QSqlRecord> filas = base().select(
        QStringLiteral("SELECT Funcion FROM PARAM WHERE Numero = '044' AND Argumento = '6'"));
    if (!filas.isEmpty())
        registro = vb::CStr(filas.first().value(QStringLiteral("Funcion")));

    Consulta c;
    QString where = QStringLiteral(" WHERE Tip_doc_d=6 ");
    // Only a required length of 11 together with position 130 set to 1 adds the length filter to
    // the SQL.
    if (longitudRequerida(registro) == 11 && digito(registro, 130) == 1)
        where += QStringLiteral(" AND length(trim(Doc_id_d))=11 ");
    if (formulario == QLatin1String("0954"))
        where += QStringLiteral(" AND Tipo_Ingreso=2 ");
    // Type "0" sees every taxpayer; any other type, including the "1" given a user without a row,
    // sees only the rows of gsUsuario, bound as the single parameter.
    if (fTipoUsuario() == QLatin1String("0")) {
        where += QStringLiteral(" ORDER BY Tip_doc_d, doc_id_d ");
    } else {
        where += QStringLiteral(" AND Usuario =? Order by Tip_doc_d, doc_id_d ");
        c.params << gsUsuario;
    }
    c.sql = QStringLiteral(" SELECT Doc_id_d, Nombre FROM CONT ") + where;
    return c;
}

QVariant fValorCasilla(const QString &sCasilla, const QString &sRuc, const QString &sPeriodo,
                       const QString &sFormulario)
{
    const QList<QSqlRecord> filas = base().select(
        QStringLiteral("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 AND PERIODO = ?"
                       " AND FORMULARIO = ? AND CASILLA = ?"),
        {sRuc, sPeriodo, sFormulario, sCasilla});
    // No row reads as the text "0".
    if (filas.isEmpty())
        return QStringLiteral("0");
    return filas.first().value(0);   // as stored: a text, or null
}
