#pragma once
// Saving a declaration into CAB, DET and ACTA: the values its window hands
// in, written in one transaction under the checked write, so that a failure
// leaves the declaration as it was.
#include "declaration/core/persistencia/escrituravigilada.h"
#include "platform/database.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

// The answers that decide the annex type and the boxes left out.
struct SituacionAnexo {
    QString ieAN;    // answer of OptIEAN
    QString anexo;   // answer of OptAnexo
};

// Boxes of the credit variant not in force are not stored.
bool fCasillaExcluida(int casilla, const SituacionAnexo &s);

// Value of a box or code as stored in DET.i_valor: amounts through
// "###########0", the codes kept as typed unchanged.
QString fValorDet(const QString &codigo, const QString &valor);

// The three-character DET code of a box number.
QString fCodigoCasilla(int casilla);

// Code 200 from the "dd/mm/yyyy" text of the date box ("________" when empty).
QString fFecha200(const QString &mkePeriodo);

// Box text read as an amount: formatted "###########0", empty gives 0.
double fImporteCasilla(const QString &texto);

// One value to store in DET, in the order of the save.
struct ValorDet {
    QString codigo;   // "100", "002", ...
    QString valor;
};

// The monthly update factors 1..15 (January 1998 to March 1999): 1 unless box
// 332 is positive or box 333 not zero; then FAC's factor of "030301", 0 without a row.
QList<double> fFactoresMensuales(const Database &db, const QString &casilla332,
                                 const QString &casilla333);

// The whole record of a row of tabla as it stands when it is written, which
// the control code reads by position: the table's columns in their order,
// the values assigned, the stored row's (when there is one) elsewhere.
Registro fRegistroCompleto(const Database &db, const QString &tabla, const QSqlRecord *guardado,
                           const Registro &asignados);
// "SELECT " and every column of tabla in its order, " FROM " tabla: the
// stored row fRegistroCompleto takes, each column named.
QString fSelectCompleto(const Database &db, const QString &tabla);

// The writes of one save or validation, inside the caller's transaction.
class EscrituraDeclaracion {
public:
    EscrituraDeclaracion(Database &db, const QString &ruc);

    // Removes the ACTA rows of the other annex types and keeps the 15 monthly
    // rows of this type (amount columns left to the annex calculators).
    void pGrabarActa(const QString &tipo, const QList<double> &factores);

    struct Cabecera {
        QDate fecPro;
        QString formapago, banco, numcheque;
        QString casilla180;
        bool rectifica = false;
        int estado = 0;
    };
    // Adds or edits the CAB row.
    void pGrabarCabecera(const Cabecera &c);

    // Replaces every DET row by the values given; returns the rows written.
    int pGrabarDetalle(const QList<ValorDet> &valores, const SituacionAnexo &s);

    // The DET row of one value, control code included (for tests and the writer).
    Registro fFilaDet(const QString &codigo, const QString &valor) const;

private:
    Registro fCompleto(const QString &tabla, const QSqlRecord *guardado,
                       const Registro &asignados) const;
    Database &m_db;
    QString m_ruc;
};

// What a save stores, as its window stands.
struct DeclaracionAGrabar {
    QString ruc;
    SituacionAnexo situacion;
    // The 97 boxes and the 18 special codes, before leaving out empty values
    // and the boxes of the variant not in force.
    QList<ValorDet> valores;
    EscrituraDeclaracion::Cabecera cabecera;   // its date is the day of the save
    QString casilla332, casilla333;            // the monthly factors' boxes
};

// ACTA, CAB (with the state given) and DET under this RUC, in one
// transaction, when the stored declaration is still the one `leida` says
// the window read or wrote (else another user's save would be undone):
// then `leida` knows what it stored; else nothing is written and the text
// says why. Raises DbError (nothing written then).
TextosEscritura fGrabarDeclaracion(Database &db, const DeclaracionAGrabar &d, DeclaracionLeida &leida);
