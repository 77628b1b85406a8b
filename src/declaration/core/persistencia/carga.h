#pragma once
// Reading a stored declaration back for its window, and the list of the
// user's stored declarations for the open/delete chooser with its delete.
#include "declaration/core/persistencia/grabacion.h"
#include <QList>
#include <QSet>
#include <QString>

// How a stored amount shows in its box; boxes in neither set show the stored
// text in the display form "###,###,###,##0". The code boxes (203, 204,
// 209, ...) show their digits and the free texts their stored text in every
// window.
struct FormatosCarga {
    QSet<int> parentesis;   // the absolute value in parentheses
    QSet<int> conSigno;     // signed, a negative in parentheses
    bool cero138 = false;   // a zero balance 138 shows "0", not "(0)"
    bool codigoCeroVacio = false;   // a zero code box shows as "########" writes it: nothing

    // The entry window's: the form each box's own calculation (or the
    // leaving of a typed box) writes, so that a reloaded declaration saves
    // back the same values.
    static const FormatosCarga &declaracion();
    // The sent-declaration viewer's, which never saves its boxes.
    static const FormatosCarga &enviada();
};

// Where the stored values come from: DET and CAB of the declaration, or HDET
// and HCAB of one send (its CORREL); and how they show.
struct OrigenCarga : TablasDeclaracion {
    const FormatosCarga *formatos = &FormatosCarga::declaracion();

    static OrigenCarga declaracion() { return {}; }
    static OrigenCarga enviada(const QString &correl);
};

// What the load of a declaration reads: its DET codes and values
// (trimmed, a Null as the empty text), the cheque data of its CAB row, and
// what a later write of the window must still find stored; all in one read
// transaction, so that what is shown and what is known are one state.
struct DeclaracionCargada {
    QList<ValorDet> valores;
    bool hayCabecera = false;
    QString banco;       // as stored
    QString numcheque;   // trimmed
    DeclaracionLeida leida;
};
// DET and the known state under ruc, the cheque data under rucCabecera.
DeclaracionCargada fCargarDeclaracion(Database &db, const QString &ruc, const QString &rucCabecera,
                                      const TablasDeclaracion &t = TablasDeclaracion::declaracion());

// The text a box gets from its stored value.
QString fTextoCargado(int casilla, const QString &valor,
                      const FormatosCarga &formatos = FormatosCarga::declaracion());

// One row of the chooser: CAB joined to CONT.
struct DeclaracionRegistrada {
    QString docIdD;        // as stored (not trimmed)
    QString nombre;
    QString periodo;
    QString formulario;
    QVariant estado;
};
// The declarations of the current user, period and form code, by RUC.
QList<DeclaracionRegistrada> fDeclaracionesRegistradas(const Database &db);

// The chooser's delete: removes ACTA, DET and CAB of one declaration (docIdD
// as stored), in that order, in one transaction under the write lock, only
// while the stored declaration is still the one `preguntada` says the
// chooser showed when it asked. Its texts say why nothing was removed
// (another user changed or deleted it meanwhile), or that it was removed
// though its COMMIT reported an error. Raises DbError (nothing removed then).
TextosEscritura fEliminarDeclaracion(Database &db, const QString &docIdD, DeclaracionLeida preguntada);
