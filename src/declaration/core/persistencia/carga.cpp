/*
 * Turns a stored declaration back into the texts of its window's boxes, and lists and deletes the
 * current user's stored declarations for the chooser. fCargarDeclaracion reads the DET values, the
 * CAB cheque data and the window's known state together, and fTextoCargado then formats each value
 * by the sets of a FormatosCarga. fEliminarDeclaracion goes through fEscribirVigilada, so its
 * deletes run only while the stored declaration still matches the state the chooser read.
 */
#include "declaration/core/persistencia/carga.h"
#include "declaration/core/casillas/listacasillas.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QSet>
#include <QSqlRecord>
#include <cmath>

namespace {

const QString kPantalla = QStringLiteral("###,###,###,##0");
const QString kRestada = QStringLiteral("(###,###,###,##0)");
const QString kConSigno = QStringLiteral("###,###,###,##0;(###,###,###,##0)");

// A set, so that fTextoCargado's many contains checks are lookups instead of list scans.
QSet<int> conFormato(ListaCasillas::Formato f, bool visor)
{
    const QList<int> l = ListaCasillas::fCasillasConFormato(f, visor);
    return QSet<int>(l.begin(), l.end());
}

// The code and text formats are the same in every window: the row's own.
bool esCodigo(int n)
{
    // An unknown box number has no row and gives false, so its value is formatted as an amount.
    const ListaCasillas::FilaCasilla *f = ListaCasillas::fFila(n);
    return f && f->carga == ListaCasillas::Formato::Codigo;
}

QString texto(const QSqlRecord &r, const char *columna)
{
    return vb::Trim(vb::CStr(r.value(QLatin1String(columna))));
}

} // namespace

const FormatosCarga &FormatosCarga::declaracion()
{
    // Each box's load format is its row's (tablacasillas.cpp). A zero
    // balance is a tax to pay of 0: its calculation leaves 138 at "0", and
    // the box 137 rule reads 138 and 139 both "0" as no balance at all.
    static const FormatosCarga f{conFormato(ListaCasillas::Formato::Parentesis, false),
                                 conFormato(ListaCasillas::Formato::ConSigno, false), true};
    return f;
}

const FormatosCarga &FormatosCarga::enviada()
{
    // The viewer's column of the table; it never saves, so a zero code shows empty.
    static const FormatosCarga f{conFormato(ListaCasillas::Formato::Parentesis, true),
                                 conFormato(ListaCasillas::Formato::ConSigno, true), false, true};
    return f;
}

OrigenCarga OrigenCarga::enviada(const QString &correl)
{
    OrigenCarga o;
    // Assigns only the TablasDeclaracion part, so the table names and CORREL change while formatos
    // is set on its own afterwards.
    static_cast<TablasDeclaracion &>(o) = TablasDeclaracion::enviada(correl);
    o.formatos = &FormatosCarga::enviada();
    return o;
}

// The checks run in a fixed order: free text, code, zero 138, parentheses, signed, and last the
// display form applied to the stored text itself.
QString fTextoCargado(int n, const QString &valor, const FormatosCarga &f)
{
    if (ListaCasillas::esTextoSinFormato(n))
        return valor;
    const double x = fImporteCasilla(valor);
    if (esCodigo(n)) {
        // "########" shows a zero as nothing: the entry window keeps a
        // stored "0" as stored, or the next save would drop its row.
        const QString texto = vb::Format(std::fabs(x), QStringLiteral("########"));
        // With valor "0", the entry window's formats return "0", but the viewer's return the empty
        // text; a non-numeric valor that formats to nothing is returned as stored in both.
        if (texto.isEmpty() && !(f.codigoCeroVacio && vb::IsNumeric(valor)))
            return valor;
        return texto;
    }
    if (f.cero138 && n == 138 && x == 0)
        return QStringLiteral("0");
    // The sign is dropped, so -1500 and 1500 both show as "(1,500)".
    if (f.parentesis.contains(n))
        return vb::Format(std::fabs(x), kRestada);
    // The second section of the pattern takes negatives: -1500 shows "(1,500)", 1500 shows
    // "1,500".
    if (f.conSigno.contains(n))
        return vb::Format(x, kConSigno);
    return vb::Format(valor, kPantalla);
}

DeclaracionCargada fCargarDeclaracion(Database &db, const QString &ruc, const QString &rucCabecera,
                                      const TablasDeclaracion &t)
{
    // A send is one CORREL among the sends of the declaration.
    const QString condicion = t.condicion();
    DeclaracionCargada c;
    // The DET, CAB and known-state reads share this transaction, which commits only after all
    // three.
    Transaction lectura(db, false);
    for (const QSqlRecord &r :
         db.select(QStringLiteral("SELECT Casilla, i_valor FROM ") + t.detalle + condicion, t.llave(ruc)))
        c.valores.append({texto(r, "Casilla"), texto(r, "i_valor")});
    // The same condition as the DET read, but bound to rucCabecera.
    const QList<QSqlRecord> cab =
        db.select(QStringLiteral("SELECT bcolibrad, nrocheque FROM ") + t.cabecera + condicion, t.llave(rucCabecera));
    // Only the first header row is used; with no header, hayCabecera stays false and banco and
    // numcheque stay empty.
    if (!cab.isEmpty()) {
        c.hayCabecera = true;
        c.banco = vb::CStr(cab.first().value(QStringLiteral("bcolibrad")));
        c.numcheque = texto(cab.first(), "nrocheque");
    }
    // Read inside the same transaction, so a later write checks against exactly the state whose
    // values were shown.
    c.leida = fDeclaracionLeidaAhora(db, ruc, t);
    lectura.commit();
    return c;
}

QList<DeclaracionRegistrada> fDeclaracionesRegistradas(const Database &db)
{
    const QList<QSqlRecord> filas = db.select(
        QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.ESTADO FROM CAB AS A, CONT AS B"
                       " WHERE A.DOC_ID_D=B.DOC_ID_D AND A.TIP_DOC_D=6 AND B.TIP_DOC_D=6 AND"
                       " A.PERIODO=? AND A.FORMULARIO=? AND B.USUARIO=?"
                       " ORDER BY A.DOC_ID_D ASC"),
        {gsPeriodo, gsFormulario, gsUsuario});
    QList<DeclaracionRegistrada> l;
    l.reserve(filas.size());
    for (const QSqlRecord &r : filas)
        l.append({vb::CStr(r.value(0)), vb::CStr(r.value(1)), vb::CStr(r.value(2)), vb::CStr(r.value(3)),
                  r.value(4)});
    return l;
}

namespace {

// Annex and detail rows go before their header, all under the same key.
void pBorrarFilas(Database &db, const QString &docIdD)
{
    const QVariantList p = fLlave(docIdD);
    db.exec(QStringLiteral("DELETE FROM ACTA") + fLlaveSql(), p);
    db.exec(QStringLiteral("DELETE FROM DET") + fLlaveSql(), p);
    db.exec(QStringLiteral("DELETE FROM CAB") + fLlaveSql(), p);
}

} // namespace

TextosEscritura fEliminarDeclaracion(Database &db, const QString &docIdD, DeclaracionLeida preguntada)
{
    EscrituraVigilada e;
    e.que = QStringLiteral("La eliminación de la declaración de ") + vb::Trim(docIdD);
    e.hecho = QStringLiteral("La declaración fue eliminada");
    e.ruc = docIdD;
    // The known state passed in is ignored: the check against preguntada is left to
    // fEscribirVigilada.
    e.escribir = [&docIdD](Database &d, const DeclaracionLeida &) { pBorrarFilas(d, docIdD); };
    const ResultadoEscritura r = fEscribirVigilada(db, e, preguntada);
    // The first text stays empty when the delete was written; otherwise it explains the change
    // that blocked it.
    return {r.escrita() ? QString() : fTextoCambioAlEliminar(r.cambio), r.aviso};
}
