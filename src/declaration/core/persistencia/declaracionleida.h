#pragma once
// The stored declaration as a window last read or wrote it. Two users may
// have one declaration open at once: every write of it (a save, a
// calculator's annex rows, the removal of a bare header, a delete, an order
// number) goes ahead only while it is still the one its window knows, so
// that one user's write never undoes another's.
#include "platform/database.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The key clause of a declaration's rows with its bound values.
QString fLlaveSql();
QVariantList fLlave(const QString &ruc);

// Two names of one column as SQLite takes them: ASCII letters without case.
bool fMismaColumna(const QString &a, const QString &b);

// The columns of tabla in their order, as the database names them (read
// once per database file: the tables do not change while the program
// runs). Raises DbError when they cannot be read, and reads them again
// the next time.
QStringList fColumnasTabla(const Database &db, const QString &tabla);

struct DeclaracionLeida {
    QString ruc;          // empty: the window has neither read nor written one
    QByteArray huella;    // DeclaracionGuardada::huella of its rows then
    // Those rows were the bare header and annex rows of a new declaration
    // (DeclaracionGuardada::cabeceraSola): in a new declaration's window,
    // the ones its calculator stored, which its "&Salir" removes.
    bool cabeceraSola = false;

    // The declaration as the window loaded it or last saved it, before its
    // calculators stored rows of their own: what leaving without saving
    // puts back. A calculator's write changes the fields above, not these.
    QByteArray huellaGuardada;
    QStringList columnasAnexos;            // of the rows below, key left out
    QList<QVariantList> anexosGuardados;   // its annex rows then
};

// Where a declaration's rows are: CAB, DET and ACTA, or HCAB, HDET and HACTA
// of one send (its CORREL).
struct TablasDeclaracion {
    QString cabecera = QStringLiteral("CAB");
    QString detalle = QStringLiteral("DET");
    QString anexos = QStringLiteral("ACTA");
    bool porCorrel = false;   // the sent tables: the rows of one CORREL
    QString correl;

    static TablasDeclaracion declaracion() { return {}; }
    static TablasDeclaracion enviada(const QString &correl);

    // The key clause, CORREL included for a send, and its bound values.
    QString condicion() const;
    QVariantList llave(const QString &ruc) const;
};

// What is stored now under the key of ruc.
struct DeclaracionGuardada {
    // Every column of its header, detail and annex rows but the key they
    // share (each table's columns as the database names them, so a column
    // added to a table is compared too), each value with its type and its
    // length, as bytes to compare (a few kilobytes, kept whole: hashing them
    // cost more than reading them). Empty when nothing is stored: no detail
    // row, and no header but the bare one an annex calculator makes before
    // the first save (cNumero "0") with no annex row under it. Annex rows
    // without any header (left by an older version) count as none.
    QByteArray huella;
    // Its header is that bare one, with annex rows under it and no detail
    // row: a new declaration whose calculator stored its rows, not saved yet.
    bool cabeceraSola = false;
    // Its annex rows, every column but the key, as read.
    QStringList columnasAnexos;
    QList<QVariantList> anexos;
};
DeclaracionGuardada fDeclaracionGuardada(const Database &db, const QString &ruc,
                                         const TablasDeclaracion &t = TablasDeclaracion::declaracion());
// What a window keeps of the declaration of ruc as it reads or writes it
// now, its three tables read in one read transaction.
DeclaracionLeida fDeclaracionLeida(Database &db, const QString &ruc,
                                   const TablasDeclaracion &t = TablasDeclaracion::declaracion());
// The window's state after a calculator wrote: what is stored now, the
// declaration as loaded or saved kept as it was.
DeclaracionLeida fTrasAnexos(const DeclaracionLeida &nueva, const DeclaracionLeida &antes);

// How the stored declaration of ruc stands against the one a window knows
// (a window that has read or written none expects none stored).
enum class CambioAjeno {
    Ninguno,      // still the one the window knows
    Registrada,   // another user saved one where the window knew none
    Anexos,       // another user's calculator stored the annex rows of a new one
    Eliminada,    // another user deleted the one the window knew
    Modificada,   // another user changed it
};
CambioAjeno fCambio(const DeclaracionGuardada &ahora, const QString &ruc, const DeclaracionLeida &leida);

// One write of a declaration's rows that goes ahead only while what is
// stored is still what its window knows. Under the write lock it compares
// the rows of `ruc` in `tablas` with `leida` (after the caller's own check,
// when it has one), runs `escribir`, reads back what is stored and commits.
// A COMMIT that reports an error is judged by what is stored, read afresh:
// this write's rows there, it is reported as written and the error goes to
// the run's log as one line, naming the write by `que`.
struct EscrituraVigilada {
    QString que;   // "La grabación de la declaración de 20100000009", ...
    QString ruc;
    TablasDeclaracion tablas = TablasDeclaracion::declaracion();
    DeclaracionLeida leida;
    // Run first, under the lock: false stops the write (the caller keeps why).
    std::function<bool(Database &)> propia;
    std::function<void(Database &)> escribir;
};

struct ResultadoEscritura {
    enum class Estado { Escrita, Ajena, Propia };
    Estado estado = Estado::Escrita;
    CambioAjeno cambio = CambioAjeno::Ninguno;   // Ajena: another user's change
    DeclaracionLeida nueva;                      // Escrita: what is stored now
    bool escrita() const { return estado == Estado::Escrita; }
};

// Raises DbError when nothing was written, or when the COMMIT reported an
// error and what is stored is not what this write wrote.
ResultadoEscritura fEscribirVigilada(Database &db, const EscrituraVigilada &e);

// The texts a window shows when another user's change stopped its write.
// A save or a calculator's "&Aceptar":
QString fTextoCambioAjeno(CambioAjeno c);
// A delete confirmed while another user changed or deleted the declaration
// or the send:
QString fTextoCambioAlEliminar(CambioAjeno c);
QString fEliminadaAlConfirmar();
// "&Salir" without saving, the calculators' rows found changed by another user:
QString fAnexosAjenosAlSalir(bool nueva);
// A send's delete or order number, another user having registered a number
// since the list or the viewer showed it:
QString fNumeroOrdenAjenoEnLista();
QString fNumeroOrdenAjenoEnVisor();

