#pragma once
// The sent declarations of HCAB, HDET and HACTA as the chooser lists them,
// deletes one send and registers the order number KAVEN assigned to it.
// Every value goes in bound; the key of a send is the declaration key (RUC,
// document type 6, gsPeriodo, gsFormulario) and its CORREL.
#include "declaration/core/persistencia/escrituravigilada.h"
#include "platform/database.h"
#include <QDate>
#include <QList>
#include <QString>

// One row of the chooser, in the order of its grid; a Null column reads as
// the empty text.
struct DeclaracionEnviada {
    QString docIdD;      // 0 "RUC", as stored
    QString nombre;      // 1 "Razón Social" (CONT)
    QString periodo;     // 2
    QString formulario;  // 3
    QString norden;      // 4 "N. Orden": the number as text
    QString fecEnv;      // 5 "Fecha Env.", dd/mm/yyyy
    QString control;     // 6 "Control"
    QString correl;      // 7 "Correl"
};

// The sends of the current user's taxpayers (CONT.USUARIO = gsUsuario) for
// gsPeriodo and gsFormulario, by RUC, the sends of one RUC in the order they
// were made. Raises DbError.
QList<DeclaracionEnviada> fDeclaracionesEnviadas(const Database &db);

// Removes the HACTA, HDET and HCAB rows of the send the chooser's list
// showed, in that order, in one transaction that takes the write lock at
// once: all three or none; and only while the send is there with the order
// number the list showed and its rows as they were when the user was asked
// (`preguntada`). Its texts say why nothing was removed (another user
// deleted it, or registered a number since), or that it was removed though
// its COMMIT reported an error. Raises DbError (nothing removed then).
TextosEscritura fEliminarEnviada(Database &db, const DeclaracionEnviada &mostrada, DeclaracionLeida preguntada);

// The order number of a typed text: the number of its trimmed digits; an
// empty text gives 0.
double fNumeroOrden(const QString &texto);

// The send as the viewer showed it: its rows as it loaded them (the shared
// load with the sent tables keeps them), and the order number it showed
// (the chooser's, as the chooser reads it; then the one it registered).
struct EnvioLeido {
    DeclaracionLeida filas;
    QString norden;
    // After a registration whose outcome could not be read: the number it
    // wrote, which the next registration takes as the viewer's as well.
    QString nordenIncierto;
};

enum class RegistroOrden {
    Registrado,
    SinEnvio,      // the send's HCAB row is gone
    SinLeer,       // the viewer's load of the send failed: nothing to check against
    CambioAjeno,   // another user registered a number, or changed the send, since it was shown
};

struct ResultadoRegistro {
    RegistroOrden estado = RegistroOrden::Registrado;
    // Registrado, though its COMMIT reported an error: what the viewer says.
    QString aviso;
};

// The viewer's registration: stores norden in HCAB.NORDEN of the send, in
// one transaction under the write lock, only while the send is still the
// one `leido` says the viewer showed; `leido` then holds what was stored.
// Raises DbError (nothing stored then, or, when what is stored could not
// be read after the COMMIT's error, perhaps stored: `leido` takes either).
ResultadoRegistro fRegistrarNumeroOrden(Database &db, const QString &docIdD, const QString &correl, double norden,
                                        EnvioLeido &leido);
