// The open/delete chooser: the list of the user's declarations, the delete
// with its question, and the modify that opens the declaration window.
#include "../persistencia/comunpersist.h"
#include "../../support/errorconfirmar.h"
#include "declaration/core/persistencia/carga.h"
#include "declaration/ui/frmcontabrir.h"
#include "platform/msgbox.h"
#include "shell/core/modglobal.h"
#include "shell/ui/registroventanas.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QtTest>

namespace {
// Has declarations for both 1998 and 1997; only the 1998 one is listed and deleted.
const QString kAlfa = QStringLiteral("20100070970");
const QString kBeta = QStringLiteral("10080012345");
const QString kGamma = QStringLiteral("20300000003 ");   // stored with a trailing blank
const QString kOtro = QStringLiteral("20000000001");     // another user's taxpayer
}

// Tests the chooser that lists, deletes and opens the current user's declarations; each test
// starts from the rows written in init.
class TstFrmContAbrir : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;

    // Writes one CAB row, two DET rows for boxes 100 and 146, and one ACTA row, so each
    // declaration counts 4 rows; estado defaults to 9.
    void declaracion(const QString &ruc, const QString &periodo = QStringLiteral("1998"),
                     const QString &formulario = QStringLiteral("0951"), int estado = 9)
    {
        const QVariantList k{ruc, periodo, formulario};
        db->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, estado, cNumero) VALUES (?, 6, ?, ?, ?, '111111')"),
                 k + QVariantList{estado});
        for (const char *c : {"100", "146"})
            db->exec(QStringLiteral("INSERT INTO DET (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, Casilla, i_valor) VALUES (?, 6, ?, ?, ?, '5')"),
                     k + QVariantList{QLatin1String(c)});
        db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist) VALUES (?, 6, ?, ?, '199801', '3')"), k);
    }
    int filas(const char *tabla, const QString &ruc)
    {
        // Counts the RUC's rows in that table across every period and form; the table name is
        // concatenated, the RUC is bound.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE DOC_ID_D=?"), {ruc}).toInt();
    }
    // Reads the RUC in column 0 of each grid row, in the order the grid shows them.
    QStringList rucsDeLaLista(const FrmContAbrir &w)
    {
        QStringList l;
        for (int i = 0; i < w.grdContrib->rowCount(); ++i)
            l << w.grdContrib->item(i, 0)->text();
        return l;
    }

private slots:
    void init()
    {
        QVERIFY(comunpersist::iniciar(env, db));
        gsUsuario = QStringLiteral("USUARIO1");
        // Adds one taxpayer owned by a user, with its document type and name.
        auto cont = [&](int tipo, const QString &ruc, const QString &usuario, const QString &nombre) {
            db->exec(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Usuario, Nombre) VALUES (?, ?, ?, ?)"),
                     {tipo, ruc, usuario, nombre});
        };
        // The name is stored with a trailing blank; modificar expects it trimmed.
        cont(6, kAlfa, QStringLiteral("USUARIO1"), QStringLiteral("ALFA S.A. "));
        // Owned by "usuario1" in lower case, yet lista still expects it among USUARIO1's
        // declarations.
        cont(6, kBeta, QStringLiteral("usuario1"), QStringLiteral("BETA E.I.R.L."));
        cont(6, kGamma, QStringLiteral("USUARIO1"), QStringLiteral("GAMMA S.R.L."));
        // Owned by USUARIO2, so it never shows in USUARIO1's list.
        cont(6, kOtro, QStringLiteral("USUARIO2"), QStringLiteral("OTRO S.A."));
        // Document type 1 rather than 6, so its header below stays out of the list.
        cont(1, QStringLiteral("08012345"), QStringLiteral("USUARIO1"), QStringLiteral("PERSONA"));
        declaracion(kAlfa);
        declaracion(kBeta, QStringLiteral("1998"), QStringLiteral("0951"), 1);
        declaracion(kGamma);
        declaracion(kOtro);
        // Resulting CAB counts: kAlfa 2, kBeta 2, kGamma 1, kOtro 1, plus the type-1 header, 7 in
        // all; listaVacia checks that total.
        declaracion(kAlfa, QStringLiteral("1997"));                       // another period
        declaracion(kBeta, QStringLiteral("1998"), QStringLiteral("0952"));   // another form
        db->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO) VALUES ('08012345', 1, '1998', '0951')"));
        // Clears registrations, so registrado starts with no chooser registered.
        registro::limpiar();
    }
    void cleanup()
    {
        registro::limpiar();
        comunpersist::terminar(env, db);
    }

    // Only the user's RUC declarations of the period and form, by RUC.
    void lista()
    {
        const QList<DeclaracionRegistrada> l = fDeclaracionesRegistradas(*db);
        QStringList rucs;
        for (const auto &d : l)
            rucs << d.docIdD;
        // Sorted as text: 10080012345 before 20100070970 before "20300000003 "; kAlfa's 1997 and
        // kBeta's 0952 declarations are left out.
        QCOMPARE(rucs, (QStringList{kBeta, kAlfa, kGamma}));
        QCOMPARE(l.at(0).nombre, QStringLiteral("BETA E.I.R.L."));
        // kBeta's 1998/0951 declaration was stored with estado 1, unlike the default 9.
        QCOMPARE(l.at(0).estado.toInt(), 1);
        QCOMPARE(l.at(1).periodo, QStringLiteral("1998"));
        QCOMPARE(l.at(1).formulario, QStringLiteral("0951"));
    }

    // The delete removes ACTA, DET and CAB of that declaration, in that
    // order, and nothing else.
    void eliminar()
    {
        QStringList orden;
        // The hook sees each statement; for "DELETE FROM ACTA WHERE ..." the third space-separated
        // word is ACTA, which it records.
        db->setFaultHook([&](const QString &sql) {
            if (sql.startsWith(QLatin1String("DELETE")))
                orden << sql.section(QLatin1Char(' '), 2, 2);
        });
        // An empty fTextos is taken as success.
        QVERIFY(fEliminarDeclaracion(*db, kAlfa, fDeclaracionLeida(*db, kAlfa)).fTextos().isEmpty());
        db->setFaultHook({});
        QCOMPARE(orden, (QStringList{QStringLiteral("ACTA"), QStringLiteral("DET"), QStringLiteral("CAB")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CAB WHERE DOC_ID_D=? AND PERIODO='1998'"), {kAlfa}).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM DET WHERE DOC_ID_D=? AND PERIODO='1998'"), {kAlfa}).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE DOC_ID_D=? AND PERIODO='1998'"), {kAlfa}).toInt(), 0);
        // kAlfa's 1997 declaration keeps its CAB row and both DET rows.
        QCOMPARE(filas("CAB", kAlfa), 1);   // 1997 stays
        QCOMPARE(filas("DET", kAlfa), 2);
        QCOMPARE(filas("CAB", kBeta), 2);
        // kOtro's two DET rows plus its ACTA row, all untouched.
        QCOMPARE(filas("DET", kOtro) + filas("ACTA", kOtro), 3);
    }

    // One transaction: a failure at the last statement removes nothing.
    void eliminarInterrumpido()
    {
        // The failure is thrown at the CAB delete, after the ACTA and DET deletes have run.
        db->setFaultHook([](const QString &sql) {
            if (sql.startsWith(QLatin1String("DELETE FROM CAB")))
                throw DbError(3051, QStringLiteral("La base de datos está bloqueada."));
        });
        FrmContAbrir w;
        w.iOpcion = 3;
        w.show();
        // Row 1 is kAlfa in the list order Beta, Alfa, Gamma.
        w.grdContrib->setCurrentCell(1, 0);
        msg::ScriptedAnswerer a({msg::Yes});
        w.CmdOpciones[0]->click();
        db->setFaultHook({});
        // The question first, then the error.
        QCOMPARE(a.shown().size(), 2);
        // The error is shown as its text, a newline, a blank and its code.
        QCOMPARE(a.shown().at(1).text, QStringLiteral("La base de datos está bloqueada.\n 3051"));
        QCOMPARE(a.shown().at(1).title, QStringLiteral("Error"));
        // 8 is kAlfa's two declarations of 4 rows each, so the earlier ACTA and DET deletes were
        // undone too.
        QCOMPARE(filas("CAB", kAlfa) + filas("DET", kAlfa) + filas("ACTA", kAlfa), 8);
    }

    void textosPorModo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("boton");
        QTest::newRow("modificar") << 1 << "Modificar Declaraciones" << "Seleccione la Declaración que desea modificar :" << "&Modificar";
        QTest::newRow("eliminar") << 3 << "Eliminar Declaraciones" << "Seleccione la Declaración que desea eliminar :" << "&Eliminar";
        // Any other mode gets its own title but no label or button text.
        QTest::newRow("otro") << 2 << "Actualizar Declaraciones" << "" << "";
    }
    void textosPorModo()
    {
        QFETCH(int, modo);
        QFETCH(QString, titulo);
        QFETCH(QString, etiqueta);
        QFETCH(QString, boton);
        FrmContAbrir w;
        w.iOpcion = modo;
        w.show();
        QCOMPARE(w.windowTitle(), titulo);
        QCOMPARE(w.Label1->text(), etiqueta);
        QCOMPARE(w.CmdOpciones[0]->text(), boton);
        QCOMPARE(w.CmdOpciones[1]->text(), QStringLiteral("&Salir"));
        QCOMPARE(w.Frame1->title(), QStringLiteral("Declaraciones Registradas"));
        // The list is the same whatever the mode.
        QCOMPARE(rucsDeLaLista(w), (QStringList{kBeta, kAlfa, kGamma}));
        QCOMPARE(w.grdContrib->horizontalHeaderItem(1)->text(), QStringLiteral("Razón Social"));
    }

    // The name column is the widest and shows its header and every name
    // whole; the five columns fit the grid without a horizontal scroll.
    void columnaDelNombre_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("modificar") << 1;
        QTest::newRow("eliminar") << 3;
    }
    void columnaDelNombre()
    {
        QFETCH(int, modo);
        FrmContAbrir w;
        w.iOpcion = modo;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget *g = w.grdContrib;
        // Column 1 holds the name; the other four columns must each be narrower.
        const int nombre = g->columnWidth(1);
        for (int c : {0, 2, 3, 4})
            QVERIFY2(nombre > g->columnWidth(c), qPrintable(QString::number(c)));
        // The header text is measured with the header's font, the names with the grid's own font.
        const QFontMetrics fm(g->horizontalHeader()->font());
        QVERIFY(nombre > fm.horizontalAdvance(QStringLiteral("Razón Social")));
        for (int i = 0; i < g->rowCount(); ++i)
            QVERIFY(nombre > g->fontMetrics().horizontalAdvance(g->item(i, 1)->text()));
        int total = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            total += g->columnWidth(c);
        // Columns that add up to no more than the viewport width need no horizontal scroll.
        QVERIFY(total <= g->viewport()->width());
    }

    // The question comes first; No deletes nothing; Yes deletes the row's
    // declaration (its RUC as stored, trailing blank included) and the list follows.
    void eliminarConPregunta_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("no") << int(msg::No);
        QTest::newRow("si") << int(msg::Yes);
    }
    void eliminarConPregunta()
    {
        QFETCH(int, respuesta);
        FrmContAbrir w;
        w.iOpcion = 3;
        w.show();
        // Row 2 is kGamma, stored with its trailing blank.
        w.grdContrib->setCurrentCell(2, 0);
        msg::ScriptedAnswerer a({respuesta});
        // In delete mode the double click asks the question itself, with no button click.
        w.grdContrib_DblClick();
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, QStringLiteral("¿Confirma que va a eliminar la declaración de\r\n\r\nGAMMA S.R.L.?"));
        QCOMPARE(a.shown().first().style, 292);
        QCOMPARE(a.shown().first().title, QStringLiteral("Eliminar Declaraciones"));
        const bool borrada = respuesta == msg::Yes;
        // 4 is kGamma's one CAB, two DET and one ACTA row.
        QCOMPARE(filas("CAB", kGamma) + filas("DET", kGamma) + filas("ACTA", kGamma), borrada ? 0 : 4);
        // After Yes the grid is reloaded without the deleted row.
        QCOMPARE(rucsDeLaLista(w), borrada ? (QStringList{kBeta, kAlfa}) : (QStringList{kBeta, kAlfa, kGamma}));
        // 2 + 2 + 1 headers of the other taxpayers remain whatever the answer.
        QCOMPARE(filas("CAB", kAlfa) + filas("CAB", kBeta) + filas("CAB", kOtro), 5);
    }

    // Another user's save landing while the chooser reads the declaration
    // it asks about: the chooser keeps one state of it, never its header of
    // before with its boxes of after. Here the save waits out the chooser's
    // read and fails on the lock, and the delete of the declaration asked
    // about goes ahead.
    void preguntadaEnUnaLectura()
    {
        auto otra = Database::open(env->rutaBase);
        // The other connection waits only 200 ms, so its write gives up while the chooser still
        // holds the read.
        otra->setBusyTimeout(200);
        bool disparado = false;
        db->setFaultHook([&](const QString &sql) {
            // Fires only once, on the first read of DET, which happens inside the chooser's read
            // of the declaration.
            if (disparado || !sql.startsWith(QLatin1String("SELECT")) || !sql.contains(QLatin1String(" FROM DET WHERE")))
                return;
            disparado = true;
            // The other save's DbError is swallowed; the test only needs it to have been tried.
            try {
                Transaction t(*otra);
                otra->exec(QStringLiteral("UPDATE CAB SET estado=0 WHERE DOC_ID_D=?"), {kGamma});
                otra->exec(QStringLiteral("UPDATE DET SET i_valor='7' WHERE DOC_ID_D=?"), {kGamma});
                t.commit();
            } catch (const DbError &) {
            }
        });
        FrmContAbrir w;
        w.iOpcion = 3;
        w.show();
        w.grdContrib->setCurrentCell(2, 0);
        msg::ScriptedAnswerer a({msg::Yes});
        w.grdContrib_DblClick();
        db->setFaultHook({});
        // Confirms that the competing save was really attempted during the read.
        QVERIFY(disparado);
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, QStringLiteral("¿Confirma que va a eliminar la declaración de\r\n\r\nGAMMA S.R.L.?"));
        // The declaration asked about is gone entirely, with none of the other save's rows left
        // behind.
        QCOMPARE(filas("CAB", kGamma) + filas("DET", kGamma) + filas("ACTA", kGamma), 0);
    }

    // The delete's COMMIT reports an error after the rows are gone: the
    // chooser says the declaration was deleted and names the error, and the
    // list no longer shows it.
    void eliminarConErrorTrasConfirmar()
    {
        FrmContAbrir w;
        w.iOpcion = 3;
        w.show();
        w.grdContrib->setCurrentCell(2, 0);
        // Yes answers the question, OK dismisses the report that follows.
        msg::ScriptedAnswerer a({msg::Yes, msg::OK});
        {
            // While this guard lives, the delete's commit reports its error; ocurrio and lineas
            // record that it happened once.
            ErrorAlConfirmar error(*db);
            w.grdContrib_DblClick();
            QVERIFY(error.ocurrio);
            QCOMPARE(error.lineas.size(), 1);
        }
        QCOMPARE(a.shown().size(), 2);
        QCOMPARE(a.shown().at(1).text,
                 QStringLiteral("La declaración fue eliminada, pero el disco o la red informó el error 3043 al"
                                " confirmar los cambios: Error de disco o de red (disk I/O error).\nRevise el disco"
                                " antes de continuar."));
        // A different style from the question's 292.
        QCOMPARE(a.shown().at(1).style, 48);
        QCOMPARE(a.shown().at(1).title, QStringLiteral("Eliminar Declaraciones"));
        QCOMPARE(filas("CAB", kGamma) + filas("DET", kGamma) + filas("ACTA", kGamma), 0);
        // The list is reloaded even though the commit reported an error.
        QCOMPARE(rucsDeLaLista(w), (QStringList{kBeta, kAlfa}));
    }

    // An empty list: the action asks nothing.
    void listaVacia()
    {
        // A user with no CONT rows, so the list comes up empty.
        gsUsuario = QStringLiteral("NADIE");
        FrmContAbrir w;
        w.iOpcion = 3;
        w.show();
        QCOMPARE(w.grdContrib->rowCount(), 0);
        msg::ScriptedAnswerer a({msg::Yes});
        // Both the button and the double click are tried; neither asks anything.
        w.CmdOpciones[0]->click();
        w.grdContrib_DblClick();
        QVERIFY(a.shown().isEmpty());
        // All 7 headers written in init are still there.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CAB")).toInt(), 7);
    }

    // Modify opens the declaration window with the trimmed RUC and name and
    // comes back to the same row.
    void modificar()
    {
        QVariantList recibido;
        int accion = -1;
        FrmContAbrir w;
        // Replaces the declaration opener with one that records its arguments and moves the
        // selection to row 0, so the test can see the chooser put it back.
        registro::nuevaDeclaracion() = [&](int iAccion, const QVariantList &aDatos) {
            accion = iAccion;
            recibido = aDatos;
            w.grdContrib->setCurrentCell(0, 0);   // the reload must bring the row back
        };
        w.iOpcion = 1;
        w.show();
        w.grdContrib->setCurrentCell(2, 0);
        w.CmdOpciones[0]->click();
        QCOMPARE(accion, 1);
        // The RUC and name arrive trimmed of their trailing blanks.
        QCOMPARE(recibido, (QVariantList{QStringLiteral("20300000003"), QStringLiteral("GAMMA S.R.L.")}));
        // The chooser remembers the row it opened from, and the check below shows it selects that
        // row again.
        QCOMPARE(w.lPosicionFila, 2L);
        QCOMPARE(w.grdContrib->currentRow(), 2);
    }

    // The main window's commands open the chooser once it is registered.
    void registrado()
    {
        // Nothing is registered, because init called limpiar.
        QVERIFY(!registro::contAbrir());
        pRegistrarFrmContAbrir();
        QVERIFY(static_cast<bool>(registro::contAbrir()));
    }
};

QTEST_MAIN(TstFrmContAbrir)
#include "tst_frmcontabrir.moc"
