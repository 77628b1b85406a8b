#pragma once
// The stored declaration as a window last read or wrote it. Two users may
// have one declaration open at once: every write of it (a save, a
// calculator's annex rows, the removal of a bare header, a delete, an order
// number) goes ahead only while it is still the one its window knows, so
// that one user's write never undoes another's.
#include <QByteArray>
#include <QString>
#include <QVariantList>

class Database;

struct DeclaracionLeida {
    QString ruc;          // empty: the window has neither read nor written one
    QByteArray huella;    // fHuellaDeclaracion of its rows then
    // Those rows were the bare header and annex rows of a new declaration
    // (DeclaracionGuardada::cabeceraSola): in a new declaration's window,
    // the ones its calculator stored, which its "&Salir" removes.
    bool cabeceraSola = false;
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
    // Every column of its header, detail and annex rows, each value with its
    // type, as bytes to compare (a few kilobytes, kept whole: hashing them
    // cost more than reading them). Empty when nothing is stored: no detail
    // row, and no header but the bare one an annex calculator makes before
    // the first save (cNumero "0") with no annex row under it. Annex rows
    // without any header (left by an older version) count as none.
    QByteArray huella;
    // Its header is that bare one, with annex rows under it and no detail
    // row: a new declaration whose calculator stored its rows, not saved yet.
    bool cabeceraSola = false;
};
DeclaracionGuardada fDeclaracionGuardada(const Database &db, const QString &ruc,
                                         const TablasDeclaracion &t = TablasDeclaracion::declaracion());
// What a window keeps of the declaration of ruc as it reads or writes it now.
DeclaracionLeida fDeclaracionLeida(const Database &db, const QString &ruc,
                                   const TablasDeclaracion &t = TablasDeclaracion::declaracion());
QByteArray fHuellaDeclaracion(const Database &db, const QString &ruc,
                              const TablasDeclaracion &t = TablasDeclaracion::declaracion());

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

// Why a save or a calculator must not write the declaration of ruc: the
// message for the change another user made since the window read or wrote
// it. An empty text when it is still the one the window knows.
QString fCambioAjeno(const Database &db, const QString &ruc, const DeclaracionLeida &leida);

// What a delete says when another user deleted the declaration (or the
// send) while the user confirmed it.
QString fEliminadaAlConfirmar();
