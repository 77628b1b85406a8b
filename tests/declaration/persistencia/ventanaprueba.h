/*
 * VentanaPrueba answers the declaration commands' queries from public fields that a test sets, and
 * turns each rule run into a flag it returns. It records each screen effect in a list or counter,
 * for the test to read afterwards. modificar and nueva put the window in one mode before a command
 * runs. filasDet and contar then read back what the command stored for a RUC.
 */
#pragma once
// A declaration window without widgets for the persistence tests: the box
// store with its 97 boxes, the window variables, the rule runs as flags and
// a record of the screen effects asked for.
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "declaration/core/comandos/ventanadeclaracion.h"
#include "declaration/core/casillas/listacasillas.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "platform/database.h"
#include "shell/core/modglobal.h"
#include <QSqlRecord>
#include <QStringList>
#include <functional>

class VentanaPrueba : public VentanaDeclaracion {
public:
    VentanaPrueba()
    {
        ListaCasillas::pInicializar(m);
        // Before any test touches them, the period holds the empty mask and the payment form holds
        // X.
        m.setCampo(Campos::MkePeriodo, Campos::MascaraVacia);
        m.setCampo(Campos::FormaPago, QStringLiteral("X"));
    }

    ModeloCasillas &modelo() override { return m; }
    QList<int> aCasillas() const override { return ListaCasillas::aCasillas(); }
    int iAccion() const override { return accion; }
    QString sRuc() const override { return ruc; }
    QString sPuedeRegistrar() const override { return puede; }
    QString caption() const override { return QStringLiteral("951 Declaración Pago Anual Impuesto a la Renta"); }
    DeclaracionLeida &leida() override { return declaracionLeida; }

    bool DeclaracionCompleta() override { return completa; }
    bool ValidaDeclaracion() override
    {
        ++validaciones;
        // Besides returning valida, the run writes 1 or 0 to the global giHayInconsistencias, so
        // code that reads that global afterwards sees hayInconsistencias; validaciones counts the
        // runs.
        giHayInconsistencias = hayInconsistencias ? 1 : 0;
        return valida;
    }
    bool ValidaPeriodo(const QString &) override { return periodoValido; }

    void pPuntero(int p) override { puntero = p; }
    // pagina answers paginaActual, while paginas keeps every page shown, in order.
    void pMostrarPagina(int p) override { pagina = p; paginas << p; }
    int paginaActual() const override { return pagina; }
    void pEnfocar(const QString &c) override { focos << c; }
    void pMostrarFrame(int e) override { frames << e; }
    // alMostrarLista lets a test act at the moment the list is shown, and it is called only when
    // set.
    void pMostrarInconsistencias() override { ++listasMostradas; if (alMostrarLista) alMostrarLista(); }
    // Each status bar call is kept as "r|n".
    void pBarraEstado(const QString &r, const QString &n) override { barra << r + QLatin1Char('|') + n; }

    // A modify-mode window on ruc, as the chooser opens it.
    void modificar(const QString &r)
    {
        // Mode 1 is what iAccion reports; the RUC goes both to ruc and to the TxtNumRuc field, and
        // puede is left as it was.
        accion = 1;
        ruc = r;
        m.setCampo(Campos::TxtNumRuc, r);
    }
    // A new-mode window whose taxpayer was accepted.
    void nueva(const QString &r, const QString &nombre = QStringLiteral("EMPRESA"))
    {
        accion = 0;
        ruc = r;
        puede = QStringLiteral("S");
        // The RUC is padded with spaces to eleven characters but never cut, then seven spaces and
        // the name follow: "2010" gives "2010" plus seven pad spaces, seven more, then "EMPRESA".
        m.setCampo(Campos::CmbRuc, r.leftJustified(11, QLatin1Char(' ')) + QStringLiteral("       ") + nombre);
    }

    ModeloCasillas m;
    DeclaracionLeida declaracionLeida;
    // By default the window is in modify mode, may register, and passes completeness, validation
    // and period checks with no inconsistencies.
    int accion = 1;
    QString ruc;
    QString puede = QStringLiteral("S");
    bool completa = true;
    bool valida = true;
    bool hayInconsistencias = false;
    bool periodoValido = true;
    int validaciones = 0;

    int puntero = 0;
    int pagina = 0;
    QList<int> paginas;
    QStringList focos;
    QList<int> frames;
    int listasMostradas = 0;
    std::function<void()> alMostrarLista;
    QStringList barra;
};

// The stored DET rows of a declaration as "casilla=i_valor=idcasilla=cNumero", by casilla.
inline QStringList filasDet(const Database &db, const QString &ruc)
{
    QStringList l;
    // Each row is joined with '=', so Casilla 300, i_valor 1000, idcasilla 5 and cNumero 12345
    // give "300=1000=5=12345"; a NULL column gives an empty part.
    for (const QSqlRecord &r : db.select(QStringLiteral("SELECT Casilla, i_valor, idcasilla, cNumero FROM DET"
                                                        " WHERE DOC_ID_D=? ORDER BY Casilla"),
                                         {ruc}))
        l << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                         r.value(3).toString()}
                 .join(QLatin1Char('='));
    return l;
}

inline int contar(const Database &db, const QString &tabla, const QString &ruc)
{
    // Only the RUC is bound; the table name is pasted into the SQL and must have a DOC_ID_D
    // column.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE DOC_ID_D=?"), {ruc})
        .toInt();
}
