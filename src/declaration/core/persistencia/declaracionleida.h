#pragma once
// The stored declaration as a window last read or wrote it. Two users may
// have one declaration open at once: every write of it (a save, a
// calculator's annex rows, the removal of a bare header, a delete, an order
// number) goes ahead only while it is still the one its window knows, so
// that one user's write never undoes another's (escrituravigilada.h).
#include "platform/database.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <optional>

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

// How the stored declaration of a taxpayer stands against the one a window
// knows (a window that has read or written none expects none stored).
enum class CambioAjeno {
    Ninguno,      // still the one the window knows
    Registrada,   // another user saved one where the window knew none
    Anexos,       // another user's calculator stored the annex rows of a new one
    Eliminada,    // another user deleted the one the window knew
    Modificada,   // another user changed it
};

// One state of a taxpayer's stored declaration as a window knows it.
struct EstadoConocido {
    QByteArray huella;              // DeclaracionGuardada::huella of what it knows
    bool cabeceraSola = false;      // and that is a new one's bare header with its rows
    QByteArray huellaGuardada;      // as loaded or saved
    QStringList columnasAnexos;     // its annex rows as loaded or saved, key left out
    QList<QVariantList> anexosGuardados;

    // Loaded or saved as none: a new one never saved.
    bool fNuncaGrabada() const { return huellaGuardada.isEmpty(); }
};

// What a window knows of the stored declaration of one taxpayer: the state
// it last read or wrote, which its next write must still find stored, and
// the declaration as it loaded it or last saved it, which leaving without
// saving puts back. A write moves it on by one of its two moments. A new
// declaration's window may write for one taxpayer and then for another the
// user chose: what it knows of each is kept, by taxpayer.
class DeclaracionLeida {
public:
    // Neither read nor written: the window expects none stored.
    DeclaracionLeida();
    // Just read: known, and as loaded.
    DeclaracionLeida(const QString &ruc, DeclaracionGuardada g);

    // The taxpayer it last read or wrote; empty when none.
    const QString &ruc() const { return m_ruc; }
    // What it knows of ruc's declaration, whether ruc is the last taxpayer
    // or an earlier one; null when it knows none of ruc's.
    const EstadoConocido *fDe(const QString &ruc) const;
    // Every taxpayer whose declaration it knows, the last one first.
    QStringList fContribuyentes() const;

    // After a save (or a validation, a delete, an order number, Salir's
    // put-back): `ahora`, read under the write's lock, is both what the
    // window knows and what leaving without saving leaves.
    void pTrasGrabar(const DeclaracionLeida &ahora);
    // After a calculator stored its rows: `ahora` is what the window knows;
    // leaving without saving still puts back the declaration as loaded or
    // saved (none, when it knew none of this taxpayer's).
    void pTrasAnexos(const DeclaracionLeida &ahora);
    // After a write whose outcome could not be read (its COMMIT reported an
    // error, and so did the read that followed): the declaration is as the
    // window knew it, or as the write would have left it at that moment.
    void pTrasIncierta(const DeclaracionLeida &escrita, bool anexos);
    bool fIncierta() const { return actual().incierto.has_value(); }

    // How `ahora`, stored under `ruc`, stands against what the window knows.
    // After a write whose outcome could not be read, either state it may
    // have left is the window's own, and the one found is known from then on.
    CambioAjeno fComparar(const DeclaracionGuardada &ahora, const QString &ruc);

    // The rows its calculators stored since the load or the last save are
    // to be put back by leaving without saving: a stored declaration's, or a
    // new one's bare header with its rows when this window (ventanaNueva)
    // made it. Either state counts after a write it could not read back.
    bool fAnexosPorDevolver(const QString &ruc, bool ventanaNueva) const;
    // The declaration of the last taxpayer as loaded or saved: none (a new
    // one never saved), or its annex rows with their columns, key left out.
    bool fNuncaGrabada() const { return actual().conocido.fNuncaGrabada(); }
    const QStringList &columnasAnexos() const { return actual().conocido.columnasAnexos; }
    const QList<QVariantList> &anexosGuardados() const { return actual().conocido.anexosGuardados; }

private:
    struct Contribuyente {
        EstadoConocido conocido;
        // The other state a write it could not read back may have left.
        std::optional<EstadoConocido> incierto;
    };

    // The last taxpayer's, always in m_contribuyentes.
    const Contribuyente &actual() const { return m_contribuyentes.at(m_ruc); }
    // Makes ruc the last taxpayer (what it knows of the one before stays)
    // and gives its entry, a new one when it knew none of ruc's.
    Contribuyente &pPasarA(const QString &ruc);

    QString m_ruc;
    // What it knows of each taxpayer's, by RUC.
    std::map<QString, Contribuyente> m_contribuyentes;
};

// What a window keeps of the declaration of ruc as it reads or writes it
// now, its three tables read in one read transaction.
DeclaracionLeida fDeclaracionLeida(Database &db, const QString &ruc,
                                   const TablasDeclaracion &t = TablasDeclaracion::declaracion());
// The same inside the caller's transaction.
DeclaracionLeida fDeclaracionLeidaAhora(const Database &db, const QString &ruc,
                                        const TablasDeclaracion &t = TablasDeclaracion::declaracion());
