#pragma once
// One write of a declaration's rows that goes ahead only while what is
// stored is still what its window knows, and the texts a window tells its
// user after one.
#include "declaration/core/persistencia/declaracionleida.h"
#include <QString>
#include <QStringList>
#include <functional>

// Under the write lock fEscribirVigilada compares the rows of `ruc` in
// `tablas` with what the window knows (after the caller's own check, when
// it has one), runs `escribir`, reads back what is stored and commits. A
// COMMIT that reports an error is judged by what is stored, read afresh:
// this write's rows there, it is reported as written, the error goes to
// the run's log as one line naming the write by `que`, and the window is
// given a text that says so by `hecho`.
struct EscrituraVigilada {
    QString que;     // "La grabación de la declaración de 20100000009", ...
    QString hecho;   // "La declaración fue grabada", ...
    QString ruc;
    TablasDeclaracion tablas = TablasDeclaracion::declaracion();
    // A calculator's rows: the window moves on by DeclaracionLeida's
    // pTrasAnexos, every other write by pTrasGrabar.
    bool anexos = false;
    // Run first, under the lock: false stops the write (the caller keeps why).
    std::function<bool(Database &)> propia;
    // The write itself, given the declaration as the window knows it and as
    // it was found stored.
    std::function<void(Database &, const DeclaracionLeida &conocida)> escribir;
};

struct ResultadoEscritura {
    enum class Estado { Escrita, Ajena, Propia };
    Estado estado = Estado::Escrita;
    CambioAjeno cambio = CambioAjeno::Ninguno;   // Ajena: another user's change
    // Escrita, though its COMMIT reported an error: what the window says.
    QString aviso;
    bool escrita() const { return estado == Estado::Escrita; }
};

// `leida`, what the window knows, is moved on by the write (and, after a
// write whose outcome could not be read, holds both states it may have
// left). Raises DbError when nothing was written, or when the COMMIT
// reported an error and what is stored is not what this write wrote, or
// cannot be read.
ResultadoEscritura fEscribirVigilada(Database &db, const EscrituraVigilada &e, DeclaracionLeida &leida);

// What a window tells its user after one of its writes, each empty when
// there is nothing to tell: why nothing was written (another user's
// change), or that it was written though its COMMIT reported an error.
struct TextosEscritura {
    QString ajeno;
    QString aviso;
    // Those there are, in the order they are shown.
    QStringList fTextos() const;
};

// The texts a window shows when another user's change stopped its write.
// A save or a calculator's "&Aceptar":
QString fTextoCambioAjeno(CambioAjeno c);
// A delete confirmed while another user changed or deleted the declaration
// or the send:
QString fTextoCambioAlEliminar(CambioAjeno c);
QString fEliminadaAlConfirmar();
