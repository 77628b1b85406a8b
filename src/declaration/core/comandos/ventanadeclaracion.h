#pragma once
// The declaration window as the core asks it: its box store, its variables
// and controls, the rule runs and the few screen effects. The window's
// commands (grabar.h, validacion.h), its load (cargar.h) and the rule runs
// take it; each window implements it over its own controls.
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "declaration/core/persistencia/declaracionleida.h"
#include <QList>
#include <QString>

class VentanaDeclaracion {
public:
    virtual ~VentanaDeclaracion() = default;

    virtual ModeloCasillas &modelo() = 0;
    // The 97 box numbers in the order they are stored.
    virtual QList<int> aCasillas() const = 0;

    virtual int iAccion() const = 0;            // 0 new, 1 modify
    virtual QString sRuc() const = 0;           // the accepted taxpayer's RUC
    virtual QString sPuedeRegistrar() const = 0;   // "N": the taxpayer already has one
    virtual QString caption() const = 0;        // title of the window's messages

    // Identification controls, stored answer texts and payment properties,
    // by the names of the box store's fields (Campos::TxtTelefono,
    // Campos::MkePeriodo, Campos::sIEAN, Campos::FormaPago, ...). By default
    // they are the store's named fields; a window whose controls hold them
    // overrides both.
    virtual QString control(const QString &nombre) { return modelo().campo(nombre); }
    virtual void setControl(const QString &nombre, const QString &valor) { modelo().setCampo(nombre, valor); }

    // The stored declaration as this window last read or wrote it: the load
    // and every save keep it, a save checks it (declaracionleida.h).
    virtual DeclaracionLeida &leida() = 0;

    // Answers of the option pairs: "1" yes, "0" no, "" none ("OptIEAN", ...).
    QString respuesta(const QString &opt) { return modelo().campo(opt); }

    // The silent rule run (state 0 or 9), the reporting run (false: a stop
    // rule failed or no taxpayer), and the check of the date of form 4888.
    virtual bool DeclaracionCompleta() = 0;
    virtual bool ValidaDeclaracion() = 0;
    virtual bool ValidaPeriodo(const QString &fecha) = 0;

    // Screen effects; a window without them may leave them empty.
    virtual void pPuntero(int /*0 normal, 11 hourglass*/) {}
    virtual void pMostrarPagina(int /*page of SSTab1*/) {}
    virtual int paginaActual() const { return 0; }
    virtual void pEnfocar(const QString & /*control or "TxtValor(n)"*/) {}
    virtual void pMostrarFrame(int /*element of Frame1*/) {}
    // Shows the inconsistency list modally.
    virtual void pMostrarInconsistencias() {}
    // The main window's status bar (period and form code added by the window).
    virtual void pBarraEstado(const QString & /*ruc*/, const QString & /*nombre*/) {}
};
