/*
 * Turns a window's values into rows of ACTA, CAB and DET and writes them through
 * fEscribirVigilada, in that order. Each row carries a control code from fCodigoControl, which
 * reads the record by column position. fRegistroCompleto therefore merges the assigned values with
 * the stored row in the table's column order. ACTA and CAB are upserted with INSERT ... ON
 * CONFLICT, ACTA's 15 rows batched into one statement, while DET is deleted and added again. The
 * smaller helpers turn box text into amounts, codes and dates, and pick the credit boxes the annex
 * answers leave out.
 */
#include "declaration/core/persistencia/grabacion.h"
#include "common/codigocontrol.h"
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QDate>
#include <QSet>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

namespace {

// Boxes of the credit chains that do not apply to the answers given.
const QSet<int> &sinIEAN()
{
    static const QSet<int> s{114, 506, 115, 116, 507, 117, 119, 120, 508, 122, 509,
                             123, 124, 125, 510, 127, 128, 129};
    return s;
}
const QSet<int> &ieanConAnexo()
{
    static const QSet<int> s{114, 506, 115, 116, 507, 117, 119, 130, 511, 131, 512,
                             132, 513, 133, 134};
    return s;
}
const QSet<int> &ieanSinAnexo()
{
    static const QSet<int> s{120, 508, 122, 130, 511, 131, 512, 132, 513, 133, 134};
    return s;
}

// Codes stored exactly as passed: names, registration texts, the dates and answers
// kept as typed.
const QSet<QString> &codigosTexto()
{
    static const QSet<QString> s{QStringLiteral("212"), QStringLiteral("211"), QStringLiteral("200"),
                                 QStringLiteral("208"), QStringLiteral("225"), QStringLiteral("028"),
                                 QStringLiteral("995"), QStringLiteral("005"), QStringLiteral("002"),
                                 QStringLiteral("721")};
    return s;
}

bool esFecha(const QString &columna)
{
    return fMismaColumna(columna, QStringLiteral("fec_pro")) || fMismaColumna(columna, QStringLiteral("fec_pago"));
}

} // namespace

// ieAN "0" uses one set; ieAN "1" with anexo "1" or "0" uses the matching set; any other pair
// excludes nothing. With ieAN "1" and anexo "0", box 120 is excluded and box 114 is kept.
bool fCasillaExcluida(int casilla, const SituacionAnexo &s)
{
    if (s.ieAN == QLatin1String("0"))
        return sinIEAN().contains(casilla);
    if (s.ieAN == QLatin1String("1") && s.anexo == QLatin1String("1"))
        return ieanConAnexo().contains(casilla);
    if (s.ieAN == QLatin1String("1") && s.anexo == QLatin1String("0"))
        return ieanSinAnexo().contains(casilla);
    return false;
}

QString fValorDet(const QString &codigo, const QString &valor)
{
    // Codes in the text set go through unchanged; every other value is reformatted as a whole
    // amount.
    if (codigosTexto().contains(codigo))
        return valor;
    return vb::Format(valor, QStringLiteral("###########0"));
}

QString fCodigoCasilla(int casilla)
{
    // Zero-padded to three digits: 5 gives "005", 180 gives "180".
    return QStringLiteral("%1").arg(casilla, 3, 10, QLatin1Char('0'));
}

QString fFecha200(const QString &t)
{
    // Reorders a "dd/mm/yyyy" text as year, month, day: "25/03/1999" gives "1999" + "03" + "25" =
    // "19990325".
    return vb::Trim(vb::Right(t, 4)) + vb::Mid(t, 4, 2) + vb::Trim(vb::Left(t, 2));
}

double fImporteCasilla(const QString &texto)
{
    return vb::Val(vb::Format(texto, QStringLiteral("###########0")));
}

QList<double> fFactoresMensuales(const Database &db, const QString &casilla332,
                                 const QString &casilla333)
{
    QList<double> f;
    // When neither box calls for factors, all 15 entries are 1.0 and FAC is never queried.
    const bool aplica = fImporteCasilla(casilla332) > 0 || std::fabs(fImporteCasilla(casilla333)) != 0;
    for (int i = 1; i <= 15; ++i) {
        if (!aplica) {
            f.append(1.0);
            continue;
        }
        // Months 1..12 look up periods "9801".."9812", and 13..15 look up "9901".."9903"; i=14
        // gives "9902".
        const QString anio = i > 12 ? QStringLiteral("99") : QStringLiteral("98");
        const int mes = i > 12 ? i - 12 : i;
        const QVariant factor = db.scalar(
            QStringLiteral("SELECT FACTOR FROM FAC WHERE FORMULARIO=? AND PERIODO=? AND CODTRI='030301'"),
            {gsFormulario, anio + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))});
        // A month with no FAC row gets 0.0, not 1.0.
        f.append(factor.isNull() ? 0.0 : factor.toDouble());
    }
    return f;
}

EscrituraDeclaracion::EscrituraDeclaracion(Database &db, const QString &ruc) : m_db(db), m_ruc(ruc) {}

// The control code reads the whole record by position, as it stands when it is
// updated: the columns of the table in their order, stored values kept where
// the writer assigns nothing.
Registro EscrituraDeclaracion::fCompleto(const QString &tabla, const QSqlRecord *guardado,
                                         const Registro &asignados) const
{
    return fRegistroCompleto(m_db, tabla, guardado, asignados);
}

Registro fRegistroCompleto(const Database &db, const QString &tabla, const QSqlRecord *guardado,
                           const Registro &asignados)
{
    const QStringList columnas = fColumnasTabla(db, tabla);
    Registro r;
    r.reserve(columnas.size());
    for (int k = 0; k < columnas.size(); ++k) {
        const QString &nombre = columnas.at(k);
        QVariant valor;
        bool asignado = false;
        // The first assigned field whose name matches the column wins; any later duplicates are
        // ignored.
        for (const Campo &c : asignados) {
            if (fMismaColumna(c.nombre, nombre)) {
                valor = c.valor;
                asignado = true;
                break;
            }
        }
        if (!asignado && guardado) {
            // A stored row read with fSelectCompleto has the table's columns in order.
            const int j = k < guardado->count() && guardado->fieldName(k) == nombre ? k : guardado->indexOf(nombre);
            if (j >= 0)
                valor = guardado->value(j);
            // Dates come back as ISO text; the code reads them as dates.
            if (esFecha(nombre) && valor.typeId() == QMetaType::QString && !valor.toString().isEmpty())
                valor = Database::toDate(valor);
        }
        r.append({nombre, valor});
    }
    return r;
}

QString fSelectCompleto(const Database &db, const QString &tabla)
{
    QStringList nombres;
    for (const QString &c : fColumnasTabla(db, tabla))
        nombres << db.handle().driver()->escapeIdentifier(c, QSqlDriver::FieldName);
    return QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla;
}

namespace {

// Several rows of one table in one INSERT (same columns in each), followed
// by the clause given: one statement to prepare instead of one per row.
void pInsertarFilas(Database &db, const QString &tabla, const QList<Registro> &filas, const QString &alFinal)
{
    // No rows means no statement at all, not an empty INSERT.
    if (filas.isEmpty())
        return;
    QStringList columnas;
    // Columns come from the first row only, and values are added by position, so every row must
    // list the same columns in the same order.
    for (const Campo &c : filas.first())
        columnas << c.nombre;
    // Three columns give the group "(?,?,?)", repeated once per row after VALUES.
    const QString grupo = QLatin1Char('(') + QStringList(QList<QString>(columnas.size(), QStringLiteral("?"))).join(QLatin1Char(','))
        + QLatin1Char(')');
    QStringList grupos;
    QVariantList valores;
    valores.reserve(filas.size() * columnas.size());
    for (const Registro &f : filas) {
        grupos << grupo;
        for (const Campo &c : f)
            valores << c.valor;
    }
    db.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES ") + grupos.join(QLatin1Char(',')) + alFinal,
            valores);
}

} // namespace

void EscrituraDeclaracion::pGrabarActa(const QString &tipo, const QList<double> &factores)
{
    const QVariantList p = fLlave(m_ruc);
    // Only rows of other annex types go; rows of this type stay, so the amounts the calculators
    // stored survive.
    m_db.exec(QStringLiteral("DELETE FROM ACTA") + fLlaveSql() + QStringLiteral(" AND TIPO_ASIST<>?"),
              p + QVariantList{tipo});

    // The rows of this type already there keep what the calculators stored.
    QHash<QString, QSqlRecord> guardadas;
    for (const QSqlRecord &r : m_db.select(fSelectCompleto(m_db, QStringLiteral("ACTA")) + fLlaveSql() + QStringLiteral(" AND TIPO_ASIST=?"),
                                           p + QVariantList{tipo})) {
        // Keyed by the trimmed period; if a period appears twice, the first row read is kept.
        const QString per = vb::Trim(vb::CStr(r.value(QStringLiteral("per_pag"))));
        if (!guardadas.contains(per))
            guardadas.insert(per, r);
    }

    QList<Registro> filas;
    for (int i = 1; i <= 15; ++i) {
        // Months 1..12 fall in gsPeriodo's year and 13..15 in 1999: i=13 gives "199901".
        const QString anio = i > 12 ? QStringLiteral("1999") : gsPeriodo;
        const int mes = i > 12 ? i - 12 : i;
        const QString perPag = anio + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        // factores.value(i - 1) yields 0.0 when fewer than 15 factors are passed.
        Registro fila{{QStringLiteral("Doc_id_d"), m_ruc},
                      {QStringLiteral("tip_doc_d"), 6},
                      {QStringLiteral("periodo"), gsPeriodo},
                      {QStringLiteral("Formulario"), gsFormulario},
                      {QStringLiteral("per_pag"), perPag},
                      {QStringLiteral("tipo_asist"), tipo},
                      {QStringLiteral("FACTOR"), factores.value(i - 1)}};
        // For a stored row only tipo_asist and FACTOR (fila from index 5) are treated as assigned,
        // and the rest comes from that row. For a new row all of fila is assigned and other
        // columns are null.
        const auto g = guardadas.constFind(perPag);
        // An existing row is edited: its key and amounts stay as stored.
        const Registro completo = fCompleto(QStringLiteral("ACTA"), g == guardadas.constEnd() ? nullptr : &*g,
                                            g == guardadas.constEnd() ? fila : fila.mid(5));
        // The code is computed before cNumero is added to fila, so the INSERT gets it as its own
        // column.
        fila.append({QStringLiteral("cNumero"), fCodigoControl(completo, 5)});
        filas << fila;
    }
    // A month that has its row gets only the type, the factor and the code.
    pInsertarFilas(m_db, QStringLiteral("ACTA"), filas,
                   QStringLiteral(" ON CONFLICT (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist) DO UPDATE SET"
                                  " tipo_asist=excluded.tipo_asist, FACTOR=excluded.FACTOR, cNumero=excluded.cNumero"));
}

void EscrituraDeclaracion::pGrabarCabecera(const Cabecera &c)
{
    // Payment "C" fills bank, cheque number and cheque amount and leaves efectivo blank; any other
    // payment puts " " in those three and the amount in efectivo. An empty box 180 gives cheque ""
    // or efectivo " ".
    const bool cheque = c.formapago == QLatin1String("C");
    const QString c180 = vb::Trim(c.casilla180);
    const QString importe = vb::Format(c180, QStringLiteral("###########0"));
    const QString blanco = QStringLiteral(" ");
    Registro fila{{QStringLiteral("Doc_id_d"), m_ruc},
                  {QStringLiteral("tip_doc_d"), 6},
                  {QStringLiteral("periodo"), gsPeriodo},
                  {QStringLiteral("Formulario"), gsFormulario},
                  {QStringLiteral("fec_pro"), c.fecPro},
                  {QStringLiteral("bcolibrad"), cheque ? c.banco : blanco},
                  {QStringLiteral("nrocheque"), cheque ? c.numcheque : blanco},
                  {QStringLiteral("cheque"), cheque ? (c180.isEmpty() ? QString(QLatin1String("")) : importe) : blanco},
                  {QStringLiteral("efectivo"), cheque ? blanco : (c180.isEmpty() ? blanco : importe)},
                  {QStringLiteral("rectifica"), c.rectifica ? 1 : 0},
                  {QStringLiteral("estado"), c.estado}};
    // Every column but the key is assigned, and an existing row's key is this
    // one: the record the code reads is the same whether the row is new or not.
    fila.append({QStringLiteral("cNumero"), fCodigoControl(fCompleto(QStringLiteral("CAB"), nullptr, fila), 5)});
    QStringList cambios;
    // Skips the four key columns; every other column, cNumero included, is replaced on conflict.
    for (const Campo &f : fila.mid(4))
        cambios << f.nombre + QStringLiteral("=excluded.") + f.nombre;
    // Added when missing, edited when there: one statement.
    pInsertarFilas(m_db, QStringLiteral("CAB"), {fila},
                   QStringLiteral(" ON CONFLICT (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO) DO UPDATE SET ")
                       + cambios.join(QStringLiteral(", ")));
}

Registro EscrituraDeclaracion::fFilaDet(const QString &codigo, const QString &valor) const
{
    // idcasilla is "05" for box 180 and "01" for every other code.
    Registro fila{{QStringLiteral("Doc_id_d"), vb::Trim(m_ruc)},
                  {QStringLiteral("tip_doc_d"), 6},
                  {QStringLiteral("periodo"), vb::Trim(gsPeriodo)},
                  {QStringLiteral("Formulario"), gsFormulario},
                  {QStringLiteral("Casilla"), codigo},
                  {QStringLiteral("i_valor"), fValorDet(codigo, valor)},
                  {QStringLiteral("idcasilla"), codigo == QLatin1String("180") ? QStringLiteral("05")
                                                                               : QStringLiteral("01")},
                  {QStringLiteral("cNumero"), QString()}};
    // The code is computed over the row with cNumero still empty, then stored into that last
    // field.
    fila.last().valor = fCodigoControl(fila, 6);
    return fila;
}

int EscrituraDeclaracion::pGrabarDetalle(const QList<ValorDet> &valores, const SituacionAnexo &s)
{
    // Clears all DET rows of the declaration's key before the rows are added again.
    m_db.exec(QStringLiteral("DELETE FROM DET") + fLlaveSql(), fLlave(m_ruc));
    QList<Registro> filas;
    for (const ValorDet &d : valores) {
        const QString t = vb::Trim(d.valor);
        // Blank values and the empty date mask "________" are not stored.
        if (t.isEmpty() || t == QLatin1String("________"))
            continue;
        // A code such as "002" converts to 2; a code that is not a number converts to 0.
        if (fCasillaExcluida(d.codigo.toInt(), s))
            continue;
        filas << fFilaDet(d.codigo, d.valor);
    }
    // The delete above leaves no row of the declaration to replace.
    m_db.addNewAll(QStringLiteral("DET"), filas);
    // Counts only the rows kept after the skips.
    return filas.size();
}

TextosEscritura fGrabarDeclaracion(Database &db, const DeclaracionAGrabar &d, DeclaracionLeida &leida)
{
    // `propia` is left empty, so fEscribirVigilada goes straight to the comparison.
    EscrituraVigilada e;
    e.que = QStringLiteral("La grabación de la declaración de ") + vb::Trim(d.ruc);
    e.hecho = QStringLiteral("La declaración fue grabada");
    e.ruc = d.ruc;
    // `d` is captured by reference; the lambda runs only inside fEscribirVigilada below, while `d`
    // is still alive.
    e.escribir = [&d](Database &db, const DeclaracionLeida &) {
        EscrituraDeclaracion w(db, d.ruc);
        w.pGrabarActa(CodigosDeclaracion::fTipoAsistente(d.situacion.ieAN, d.situacion.anexo),
                      fFactoresMensuales(db, d.casilla332, d.casilla333));
        EscrituraDeclaracion::Cabecera c = d.cabecera;
        // The "dd/mm/yyyy" text of today goes into a date column: stored as the date.
        c.fecPro = QDate::currentDate();
        w.pGrabarCabecera(c);
        w.pGrabarDetalle(d.valores, d.situacion);
    };
    const ResultadoEscritura r = fEscribirVigilada(db, e, leida);
    // The first text is empty unless another user's change stopped the write, and the second is
    // empty unless a failed COMMIT was found to have written.
    return {fTextoCambioAjeno(r.cambio), r.aviso};
}
