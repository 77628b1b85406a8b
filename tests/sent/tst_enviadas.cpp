// The sends of HCAB as the chooser lists them, the delete of one send (all
// three tables or none) and the registration of its order number.
#include "fixturesent.h"
#include "platform/database.h"
#include "platform/vbruntime.h"
#include "sent/core/enviadas.h"
#include "../support/errorconfirmar.h"
#include <QtTest>

using namespace fixturesent;

namespace {
QStringList texto(const DeclaracionEnviada &d)
{
    return {d.docIdD, d.nombre, d.periodo, d.formulario, d.norden, d.fecEnv, d.control, d.correl};
}
// A send as the chooser lists it.
DeclaracionEnviada listada(const QString &docIdD, const QString &correl)
{
    for (const DeclaracionEnviada &d : fDeclaracionesEnviadas(*gdbBase))
        if (d.docIdD == docIdD && d.correl == correl)
            return d;
    return {};
}
// What the chooser reads when it asks to confirm a delete.
DeclaracionLeida preguntada(const DeclaracionEnviada &d)
{
    return fDeclaracionLeida(*gdbBase, d.docIdD, TablasDeclaracion::enviada(d.correl));
}
// A send as the viewer opened it from the chooser.
EnvioLeido abierto(const QString &docIdD, const QString &correl)
{
    return {fDeclaracionLeida(*gdbBase, docIdD, TablasDeclaracion::enviada(correl)), listada(docIdD, correl).norden};
}
RegistroOrden registrar(const QString &docIdD, const QString &correl, double norden)
{
    EnvioLeido l = abierto(docIdD, correl);
    return fRegistrarNumeroOrden(*gdbBase, docIdD, correl, norden, l).estado;
}
QStringList todo()
{
    return filas(QStringLiteral("HCAB"), QStringLiteral("DOC_ID_D, PERIODO, CORREL, NORDEN, CONTROL"))
           + filas(QStringLiteral("HDET"), QStringLiteral("DOC_ID_D, CORREL, Casilla, i_valor"))
           + filas(QStringLiteral("HACTA"), QStringLiteral("DOC_ID_D, CORREL, per_pag, pago_r"));
}
} // namespace

class TstEnviadas : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;

private slots:
    void init() { QVERIFY(iniciar(m_env)); }
    void cleanup() { terminar(m_env); }

    // The user's sends of the period and form code, by RUC; a Null column is
    // an empty text; another user's taxpayer and another period never show.
    void lista()
    {
        const QList<DeclaracionEnviada> l = fDeclaracionesEnviadas(*gdbBase);
        QCOMPARE(l.size(), 3);
        QCOMPARE(texto(l.at(0)), (QStringList{kAndina, "EMPRESA ANDINA S.A.", "1998", "0951", "", "10/03/1999",
                                              "00000001", "1"}));
        QCOMPARE(texto(l.at(1)), (QStringList{kAndina, "EMPRESA ANDINA S.A.", "1998", "0951", "4567", "15/03/1999",
                                              "00000002", "2"}));
        QCOMPARE(texto(l.at(2)), (QStringList{kSur, "COMERCIAL SUR S.R.L.", "1998", "0951", "", "", "", "1"}));

        gsUsuario = QStringLiteral("NADIE");
        QVERIFY(fDeclaracionesEnviadas(*gdbBase).isEmpty());
    }

    void eliminaSoloEseEnvio()
    {
        const QStringList antes = todo();
        const DeclaracionEnviada d = listada(kAndina, QStringLiteral("1"));
        QCOMPARE(fEliminarEnviada(*gdbBase, d, preguntada(d)).fTextos(), QStringList());
        QStringList quedan = antes;
        for (const QString &f : antes)
            if (f.startsWith(QStringLiteral("'%1'|'1998'|'1'|").arg(kAndina))
                || f.startsWith(QStringLiteral("'%1'|'1'|").arg(kAndina)))
                quedan.removeOne(f);
        // HCAB, its 3 HDET rows and its HACTA row are gone; send 2 stays whole.
        QCOMPARE(antes.size() - quedan.size(), 5);
        QCOMPARE(todo(), quedan);
        QCOMPARE(filas(QStringLiteral("HDET"), QStringLiteral("CORREL")).count(QStringLiteral("'2'")), 52);
    }

    // A failure before the last statement leaves the three tables as they were.
    void eliminaTodoONada_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("antes de HDET") << "DELETE FROM HDET";
        QTest::newRow("antes de HCAB") << "DELETE FROM HCAB";
        QTest::newRow("al confirmar") << "COMMIT";
    }
    void eliminaTodoONada()
    {
        QFETCH(QString, sentencia);
        const DeclaracionEnviada d = listada(kAndina, QStringLiteral("2"));
        const QStringList antes = todo();
        gdbBase->setFaultHook([sentencia](const QString &sql) {
            if (sql.startsWith(sentencia))
                throw DbError(dberr::Bloqueada, QStringLiteral("La base de datos está bloqueada."));
        });
        const DeclaracionLeida p = preguntada(d);
        QVERIFY_THROWS_EXCEPTION(DbError, fEliminarEnviada(*gdbBase, d, p));
        gdbBase->setFaultHook({});
        QCOMPARE(todo(), antes);
    }

    void numeroOrden_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("numero");
        QTest::newRow("vacio") << "" << 0.0;
        QTest::newRow("blancos") << "   " << 0.0;
        QTest::newRow("ceros a la izquierda") << " 00012345 " << 12345.0;
        QTest::newRow("ocho digitos") << "98765432" << 98765432.0;
    }
    void numeroOrden()
    {
        QFETCH(QString, texto);
        QFETCH(double, numero);
        QCOMPARE(fNumeroOrden(texto), numero);
    }

    // Only the chosen send gets the number; an empty number stores 0.
    void registraSoloEseEnvio()
    {
        QCOMPARE(registrar(kAndina, QStringLiteral("1"), 12345678), RegistroOrden::Registrado);
        QCOMPARE(filas(QStringLiteral("HCAB"), QStringLiteral("DOC_ID_D, PERIODO, CORREL, NORDEN")),
                 (QStringList{"'20100066603'|'1998'|'1'|12345678.0", "'20100066603'|'1998'|'2'|4567.0",
                              "'20456123784'|'1998'|'1'|NULL", "'20000000001'|'1998'|'1'|11.0",
                              "'20100066603'|'1997'|'1'|22.0"}));
        QCOMPARE(registrar(kAndina, QStringLiteral("2"), fNumeroOrden(QString())), RegistroOrden::Registrado);
        QCOMPARE(gdbBase->scalar(QStringLiteral("SELECT quote(NORDEN) FROM HCAB WHERE CORREL='2' AND PERIODO='1998'"
                                                " AND DOC_ID_D=?"),
                                 {kAndina})
                     .toString(),
                 QStringLiteral("0.0"));
    }

    // Both writes take the write lock at once, so a receipt run or a save
    // waits for them instead of failing them halfway.
    void escriturasInmediatas()
    {
        const DeclaracionEnviada d = listada(kAndina, QStringLiteral("2"));
        EnvioLeido l = abierto(kAndina, QStringLiteral("2"));
        const DeclaracionLeida p = preguntada(d);
        QStringList sentencias;
        gdbBase->setFaultHook([&sentencias](const QString &sql) {
            if (!sql.startsWith(QLatin1String("SELECT")))
                sentencias << sql.section(QLatin1Char(' '), 0, 2);
        });
        QCOMPARE(fRegistrarNumeroOrden(*gdbBase, kAndina, QStringLiteral("2"), 4567, l).estado, RegistroOrden::Registrado);
        QCOMPARE(fEliminarEnviada(*gdbBase, d, p).fTextos(), QStringList());
        gdbBase->setFaultHook({});
        QCOMPARE(sentencias, (QStringList{"BEGIN IMMEDIATE", "UPDATE HCAB SET", "COMMIT",
                                          "BEGIN IMMEDIATE", "DELETE FROM HACTA",
                                          "DELETE FROM HDET", "DELETE FROM HCAB", "COMMIT"}));
    }

    // The send is deleted only as the list showed it: a number another user
    // registered since, or a delete of theirs, leaves everything as it is
    // and says so.
    void eliminaComoSeMostro_data()
    {
        QTest::addColumn<QString>("correl");
        QTest::addColumn<QString>("otro");       // the other user's write, on its own connection
        QTest::addColumn<QString>("mensaje");    // empty: deleted
        const QString registro = QStringLiteral(
            "Otro usuario registró un número de orden en esta declaración enviada después de que la lista la"
            " mostró. Para no perderlo, no se ha eliminado nada: si aún desea eliminarla, vuelva a elegir"
            " Eliminar.");
        QTest::newRow("sin cambios") << "2" << "" << "";
        QTest::newRow("otro registra el número") << "1" << "UPDATE HCAB SET NORDEN=111111" << registro;
        QTest::newRow("otro cambia el número mostrado") << "2" << "UPDATE HCAB SET NORDEN=222222" << registro;
        QTest::newRow("otro la elimina")
            << "2" << "DELETE FROM HCAB"
            << "Otro usuario eliminó esta declaración mientras usted confirmaba su eliminación.";
    }
    void eliminaComoSeMostro()
    {
        QFETCH(QString, correl);
        QFETCH(QString, otro);
        QFETCH(QString, mensaje);
        const DeclaracionEnviada mostrada = listada(kAndina, correl);
        QCOMPARE(mostrada.correl, correl);
        const DeclaracionLeida p = preguntada(mostrada);
        if (!otro.isEmpty()) {
            auto otra = Database::open(m_env->rutaBase);
            otra->exec(otro + QStringLiteral(" WHERE DOC_ID_D=? AND PERIODO='1998' AND CORREL=?"), {kAndina, correl});
        }
        const QStringList antes = todo();
        QCOMPARE(fEliminarEnviada(*gdbBase, mostrada, p).ajeno, mensaje);
        if (!mensaje.isEmpty()) {
            QCOMPARE(todo(), antes);
        } else {
            const QString envio = QStringLiteral("'%1'|'2'").arg(kAndina);
            QVERIFY(!filas(QStringLiteral("HCAB")).contains(envio));
            QVERIFY(!filas(QStringLiteral("HDET")).contains(envio));
            QVERIFY(!filas(QStringLiteral("HACTA")).contains(envio));
            QVERIFY(filas(QStringLiteral("HCAB")).contains(QStringLiteral("'%1'|'1'").arg(kAndina)));
        }
    }

    // Another program removed the send: nothing is stored, and no row is made.
    void registraSinCabecera()
    {
        EnvioLeido l = abierto(kAndina, QStringLiteral("2"));
        gdbBase->exec(QStringLiteral("DELETE FROM HCAB WHERE DOC_ID_D=? AND CORREL='2'"), {kAndina});
        const QStringList antes = todo();
        QCOMPARE(fRegistrarNumeroOrden(*gdbBase, kAndina, QStringLiteral("2"), 777, l).estado, RegistroOrden::SinEnvio);
        QCOMPARE(todo(), antes);
    }

    // The COMMIT reports an error after the number is stored: registered,
    // with the text the viewer shows naming the error; the viewer knows it
    // as its own, and its next registration, with nobody else writing,
    // stores instead of being refused.
    void registroConErrorTrasConfirmar()
    {
        EnvioLeido l = abierto(kAndina, QStringLiteral("2"));
        {
            ErrorAlConfirmar error(*gdbBase);
            const ResultadoRegistro r = fRegistrarNumeroOrden(*gdbBase, kAndina, QStringLiteral("2"), 111, l);
            QCOMPARE(r.estado, RegistroOrden::Registrado);
            QCOMPARE(r.aviso, QStringLiteral("El número de orden fue registrado, pero el disco o la red informó el error"
                                             " 3043 al confirmar los cambios: Error de disco o de red (disk I/O"
                                             " error).\nRevise el disco antes de continuar."));
            QVERIFY(error.ocurrio);
            QCOMPARE(error.lineas.size(), 1);
        }
        QCOMPARE(vb::Trim(l.norden), QStringLiteral("111"));
        QCOMPARE(fRegistrarNumeroOrden(*gdbBase, kAndina, QStringLiteral("2"), 222, l).estado, RegistroOrden::Registrado);
        QCOMPARE(gdbBase->scalar(QStringLiteral("SELECT NORDEN FROM HCAB WHERE DOC_ID_D=? AND PERIODO='1998' AND CORREL='2'"),
                                 {kAndina})
                     .toDouble(),
                 222.0);
    }

    // The same for the chooser's delete: removed, not reported as failed,
    // and the chooser is given the text that names the error.
    void eliminaConErrorTrasConfirmar()
    {
        const DeclaracionEnviada d = listada(kAndina, QStringLiteral("2"));
        ErrorAlConfirmar error(*gdbBase);
        const TextosEscritura t = fEliminarEnviada(*gdbBase, d, preguntada(d));
        QCOMPARE(t.ajeno, QString());
        QCOMPARE(t.aviso, QStringLiteral("La declaración enviada fue eliminada, pero el disco o la red informó el error"
                                         " 3043 al confirmar los cambios: Error de disco o de red (disk I/O error).\n"
                                         "Revise el disco antes de continuar."));
        QVERIFY(error.ocurrio);
        QCOMPARE(error.lineas.size(), 1);
        QVERIFY(!filas(QStringLiteral("HCAB")).contains(QStringLiteral("'%1'|'2'").arg(kAndina)));
    }

    // A viewer whose load failed has nothing to check: it stores nothing and
    // says that, not that another user changed the send.
    void registroSinCarga()
    {
        EnvioLeido l;
        l.norden = listada(kAndina, QStringLiteral("2")).norden;
        const QStringList antes = todo();
        QCOMPARE(fRegistrarNumeroOrden(*gdbBase, kAndina, QStringLiteral("2"), 777, l).estado, RegistroOrden::SinLeer);
        QCOMPARE(todo(), antes);
    }
};

QTEST_GUILESS_MAIN(TstEnviadas)
#include "tst_enviadas.moc"
