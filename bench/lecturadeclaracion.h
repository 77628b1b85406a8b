#pragma once
// What a bare baseline reads to stand for the check every write of a
// declaration makes: every value of the declaration's CAB, DET and ACTA
// rows, read before and after the writes to see that no other user's write
// came in between.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <benchmark/benchmark.h>

inline void leerDeclaracion(QSqlQuery &q, const QString &ruc, benchmark::State &state)
{
    for (const QString &sql : {QStringLiteral("SELECT DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, fec_pro, bcolibrad, nrocheque,"
                                              " cheque, efectivo, rectifica, estado, cNumero FROM CAB"
                                              " WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO='1998' AND FORMULARIO='0951'"),
                               QStringLiteral("SELECT Casilla, i_valor, idcasilla, cNumero FROM DET"
                                              " WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO='1998' AND FORMULARIO='0951'"
                                              " ORDER BY Casilla"),
                               QStringLiteral("SELECT per_pag, tipo_asist, saluti, compen, otrcre, pago_r, pago_iean_r,"
                                              " pago_iean, fec_pago, FACTOR, cNumero FROM ACTA"
                                              " WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO='1998' AND FORMULARIO='0951'"
                                              " ORDER BY per_pag, tipo_asist")}) {
        q.prepare(sql);
        q.addBindValue(ruc);
        if (!q.exec())
            state.SkipWithError(q.lastError().text().toStdString().c_str());
        int columnas = -1;
        while (q.next()) {
            if (columnas < 0)
                columnas = q.record().count();
            for (int i = 0; i < columnas; ++i)
                benchmark::DoNotOptimize(q.value(i));
        }
    }
}
