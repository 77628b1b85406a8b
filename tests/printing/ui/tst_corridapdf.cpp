// A declaration printed on the PDF printer by the print run: the document is
// ended before "Fin" but takes its name only with the script's registration,
// and a run that fails, because the PDF could not be written whole or because
// the registration failed, leaves no PDF, no script and no SPOOL row.
#include "../../support/compartida.h"
#include "../../support/limitetamano.h"
#include "../../support/testdb.h"
#include "common/archivospool.h"
#include "common/publicacion/publicacion.h"
#include "layout/core/corrida.h"
#include "platform/msgbox.h"
#include "platform/pdfcheck.h"
#include "printing/core/motorimpresion.h"
#include "printing/ui/destinoimpresora.h"
#include "shell/core/modglobal.h"
#include "shell/core/settings.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

namespace {

const QString kRuc = QStringLiteral("20100070970");

// The engine of the run, with a look at the moment "Fin" is issued.
class MotorVigilado : public MotorImpresion {
public:
    using MotorImpresion::MotorImpresion;
    std::function<void()> antesDeFin;
    void pImpritext(const QVariantList &c) override
    {
        if (c.value(0).toString() == QLatin1String("Fin") && antesDeFin)
            antesDeFin();
        MotorImpresion::pImpritext(c);
    }
};

struct Corrida {
    testdb::Entorno env;
    // The host folder: a new one, or another process's (a helper run).
    QString carpeta;
    std::shared_ptr<Database> db;
    QString rpt = carpeta + QStringLiteral("RPT/");
    QString pdf = carpeta + QStringLiteral("TMP/");
    cUtilitario util;
    msg::ScriptedAnswerer mensajes;

    explicit Corrida(const QString &otra = QString())
        : carpeta(otra.isEmpty() ? env.sysPath : otra),
          db(otra.isEmpty() ? env.abrir() : Database::open(otra + QStringLiteral("QX000.MDB")))
    {
        goUtilitario = &util;
        qputenv("QX_PRINTER_PDF", pdf.toLocal8Bit());
        if (otra.isEmpty())
            db->exec(QStringLiteral("INSERT INTO DET (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, Casilla, i_valor)"
                                    " VALUES (?, 6, '1998', '0951', '028', '4421234')"),
                     {kRuc});
    }
    ~Corrida()
    {
        qunsetenv("QX_PRINTER_PDF");
        goUtilitario = nullptr;
    }

    // One print run of the declaration's own pages; trasHoja2 runs once the
    // last page is drawn, before the printer's end of document.
    bool imprimir(const std::function<void()> &trasHoja2, const std::function<void()> &antesDeFin)
    {
        DestinoImpresora impresora(QStringLiteral("PR0003_") + kRuc);
        MotorVigilado motor(MotorImpresion::ModoImprimir, impresora,
                            RegistroGuion{db.get(), rpt, QStringLiteral("USUARIO1"), QStringLiteral("PR0003"), kRuc});
        motor.antesDeFin = antesDeFin;
        PaginasImpresion paginas = fPaginasDeclaracion();
        paginas.hoja2 = [&](const DatosImpresion &d, SalidaImpresion &s) {
            fPaginasDeclaracion().hoja2(d, s);
            if (trasHoja2)
                trasHoja2();
        };
        DatosImpresion d;
        d.sRuc = kRuc;
        d.sRaSoc = QStringLiteral("COMERCIAL SAN JUAN S.A.");
        d.sPeriodo = QStringLiteral("1998");
        d.sFormulario = QStringLiteral("0951");
        d.sCodReporte = QStringLiteral("PR0003");
        d.iTamanoLetra = 8;
        return pCargar(d, *db, motor, paginas);
    }

    static QStringList en(const QString &carpeta)
    {
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QStringList spool() const
    {
        QStringList l;
        for (const QSqlRecord &r : db->select(QStringLiteral("SELECT CodRep, Secuencia, Archivo FROM SPOOL ORDER BY Archivo")))
            l << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join(' ');
        return l;
    }
};

QByteArray fLeer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Helper run: prints the declaration in the host folder carpeta and is
// killed (SIGKILL: nothing of its own runs after) the moment its
// registration commits, once the script and the PDF have their names.
int fMorirAlConfirmar(const QString &carpeta)
{
    Corrida c(carpeta);
    bool registrado = false;   // the SPOOL row added: the next COMMIT is the registration's
    c.db->setFaultHook([&registrado](const QString &sql) {
        registrado = registrado || sql.startsWith(QLatin1String("INSERT INTO SPOOL"), Qt::CaseInsensitive);
        if (registrado && sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
            std::raise(SIGKILL);
    });
    c.imprimir({}, {});
    return 1;   // not reached when the registration got that far
}

} // namespace

class TstCorridaPdf : public QObject {
    Q_OBJECT
private slots:
    // When "Fin" comes the document has been ended and written whole, under
    // its hidden name: it gets its own only with the script's SPOOL row.
    void publicadoConElRegistro()
    {
        Corrida c;
        QStringList alFin;
        QByteArray parcial;
        QVERIFY(c.imprimir({}, [&] {
            alFin = Corrida::en(c.pdf);
            if (alFin.size() == 1)
                parcial = fLeer(c.pdf + alFin.first());
        }));
        QVERIFY(c.mensajes.shown().isEmpty());
        QCOMPARE(alFin.size(), 1);
        QVERIFY2(alFin.first().startsWith(QLatin1String(".qx-")) && alFin.first().endsWith(QLatin1String(".pdf.part")),
                 qPrintable(alFin.first()));
        QVERIFY(pdfWhole(parcial));
        QCOMPARE(Corrida::en(c.pdf), QStringList{"PR0003_20100070970.pdf"});
        QCOMPARE(fLeer(c.pdf + QStringLiteral("PR0003_20100070970.pdf")), parcial);
        QCOMPARE(c.spool(), QStringList{"PR0003 000001 00000001.PRN"});
        QCOMPARE(Corrida::en(c.rpt), QStringList{"00000001.PRN"});
    }

    // The disk fills while the printer's end of document writes the PDF
    // (room left for `libres` more bytes): a printer error, and nothing is
    // printed nor registered, though the disk has room again for "Fin".
    void documentoCortado_data()
    {
        QTest::addColumn<int>("libres");
        QTest::newRow("disco lleno") << 0;
        QTest::newRow("4 KB libres") << 4096;
        QTest::newRow("16 KB libres") << 16384;
    }
    void documentoCortado()
    {
        QFETCH(int, libres);
        Corrida c;
        std::unique_ptr<LimiteTamano> lleno;
        bool limitado = false;
        const bool impreso = c.imprimir(
            [&] {
                const QStringList parcial = Corrida::en(c.pdf);
                if (parcial.size() != 1)
                    return;
                lleno = std::make_unique<LimiteTamano>(QFileInfo(c.pdf + parcial.first()).size() + libres);
                limitado = lleno->activo();
            },
            [&] { lleno.reset(); });
        lleno.reset();
        QVERIFY(limitado);
        QVERIFY(!impreso);
        QCOMPARE(c.mensajes.shown().size(), 1);
        QCOMPARE(c.mensajes.shown().first().style, 16);
        const QString texto = c.mensajes.shown().first().text;
        QVERIFY2(texto.startsWith(QLatin1String("Error de Impresora ")) && texto.contains(c.pdf), qPrintable(texto));
        QCOMPARE(Corrida::en(c.pdf), QStringList{});
        QCOMPARE(Corrida::en(c.rpt), QStringList{});
        QCOMPARE(c.spool(), QStringList{});
    }

    // The registration's COMMIT stores it, then reports an error (the
    // database's folder could not be synced): the print is done, and the
    // window says that the disk or the network reported that error, so
    // that the user checks the disk before going on.
    void confirmadoConError()
    {
        Corrida c;
        bool fila = false, ocurrio = false;
        c.db->setFaultHook([&](const QString &sql) { fila = fila || sql.startsWith(QLatin1String("INSERT INTO SPOOL")); });
        c.db->setAfterHook([&](const QString &sql) {
            if (fila && !ocurrio && sql == QLatin1String("COMMIT")) {
                ocurrio = true;
                throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco o de red (disk I/O error)."));
            }
        });
        QVERIFY(c.imprimir({}, {}));
        c.db->setFaultHook({});
        c.db->setAfterHook({});
        QVERIFY(ocurrio);
        QCOMPARE(c.mensajes.shown().size(), 1);
        QCOMPARE(c.mensajes.shown().first().style, 48);
        QCOMPARE(c.mensajes.shown().first().text,
                 QStringLiteral("La impresión fue registrada, pero el disco o la red informó el error 3043 al "
                                "confirmar los cambios: Error de disco o de red (disk I/O error).\n"
                                "Revise el disco antes de continuar."));
        QCOMPARE(Corrida::en(c.pdf), QStringList{"PR0003_20100070970.pdf"});
        QCOMPARE(c.spool(), QStringList{"PR0003 000001 00000001.PRN"});
    }

    // The host folder on an office's network share (every entry root's
    // with mode 0777, chmod refused): the declaration prints there, and
    // again, each print with its PDF, its script and its row.
    void enCompartida()
    {
        Corrida origen;
        origen.db.reset();
        const QString montaje = QFileInfo(QDir::cleanPath(origen.carpeta)).path() + QStringLiteral("/compartida/");
        Compartida compartida(origen.carpeta, montaje);
        if (!compartida.montada())
            QSKIP(qPrintable(compartida.porque));
        Corrida c(montaje);
        QVERIFY(c.imprimir({}, {}));
        QVERIFY(c.imprimir({}, {}));
        QVERIFY2(c.mensajes.shown().isEmpty(), qPrintable(c.mensajes.shown().value(0).text));
        QCOMPARE(Corrida::en(c.pdf), QStringList({"PR0003_20100070970-2.pdf", "PR0003_20100070970.pdf"}));
        QCOMPARE(testdb::archivos(c.rpt), QStringList({"00000001.PRN", "00000002.PRN"}));
        QCOMPARE(c.spool(), QStringList({"PR0003 000001 00000001.PRN", "PR0003 000002 00000002.PRN"}));
        c.db.reset();
    }

    // The document was printed whole but its registration fails: the run
    // shows the error, and no PDF is left under a document name (nor any
    // partial one), no script, no new SPOOL row.
    void registroFallido_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::newRow("Secuencia que no es un número") << "secuencia";
        QTest::newRow("base ocupada más allá de la espera") << "ocupada";
        QTest::newRow("carpeta de informes llena") << "rptLlena";
        QTest::newRow("COMMIT que falla") << "commit";
    }
    void registroFallido()
    {
        QFETCH(QString, falla);
        Corrida c;
        QStringList antes;
        if (falla == QLatin1String("secuencia")) {
            c.db->exec(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Usuario, tip_doc_d, Doc_id_d)"
                                      " VALUES ('PR0003', 'ABC', 'INFORME.PRN', 'USUARIO1', 6, ?)"),
                       {kRuc});
            antes = c.spool();
        }
        std::unique_ptr<testdb::EscrituraAjena> otro;
        std::unique_ptr<LimiteTamano> lleno;
        bool preparado = true;
        const bool impreso = c.imprimir({}, [&] {
            if (falla == QLatin1String("ocupada")) {
                c.db->setBusyTimeout(300);
                otro = std::make_unique<testdb::EscrituraAjena>(c.env.rutaBase);
                preparado = otro->activa();
            } else if (falla == QLatin1String("rptLlena")) {
                lleno = std::make_unique<LimiteTamano>(0);
                preparado = lleno->activo();
            } else if (falla == QLatin1String("commit")) {
                // The registration's own COMMIT, once its row is added.
                c.db->setFaultHook([fila = false](const QString &sql) mutable {
                    fila = fila || sql.contains(QLatin1String("INSERT INTO SPOOL"), Qt::CaseInsensitive);
                    if (fila && sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
                        throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco."));
                });
            }
        });
        lleno.reset();
        otro.reset();
        c.db->setFaultHook({});
        QVERIFY(preparado);
        QVERIFY(!impreso);
        QCOMPARE(c.mensajes.shown().size(), 1);
        QCOMPARE(c.mensajes.shown().first().style, 16);
        if (falla == QLatin1String("commit")) {
            // Whether that COMMIT reached the disk is the database's to
            // tell: the script stays with its journal until the next run
            // reads the record, which was not stored (the failed print
            // drops its own PDF).
            QCOMPARE(Corrida::en(c.pdf), QStringList{});
            QCOMPARE(Corrida::en(c.rpt), QStringList{"00000001.PRN"});
            // One journal in the report folder, one in the PDF folder.
            QCOMPARE(fRecuperarPublicaciones(*c.db, CarpetasPublicacion::fRutasDelSistema(c.carpeta) + QStringList{c.pdf}), 2);
        }
        QCOMPARE(Corrida::en(c.pdf), QStringList{});
        QCOMPARE(Corrida::en(c.rpt), QStringList{});
        QCOMPARE(c.spool(), antes);
    }

    // Qx381 killed while its print is registered, after the script and the
    // PDF got their names and before the COMMIT: the print is not
    // registered, so the next print, or already the next start of Qx381,
    // takes back what it named. Then only the next print's own PDF, script
    // and row are there, nothing else of the killed run.
    void muerteAlRegistrar_data()
    {
        QTest::addColumn<bool>("arranque");
        QTest::newRow("la impresión siguiente") << false;
        QTest::newRow("el arranque siguiente") << true;
    }
    void muerteAlRegistrar()
    {
        QFETCH(bool, arranque);
        Corrida c;
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--morir-al-confirmar"), c.carpeta});
        QVERIFY(hijo.waitForFinished(120000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);
        // It got that far: both files named, the row not committed.
        QCOMPARE(Corrida::en(c.pdf), QStringList{"PR0003_20100070970.pdf"});
        QVERIFY(QFile::exists(c.rpt + QStringLiteral("00000001.PRN")));
        QCOMPARE(c.spool(), QStringList{});

        if (arranque) {
            // The start's reading of the settings and its opening of the base.
            QVERIFY(pLeerIni());
            QVERIFY(fAbrirBase());
            gdbBase.reset();
            QVERIFY(c.mensajes.shown().isEmpty());
            QCOMPARE(Corrida::en(c.pdf), QStringList{});
            QCOMPARE(testdb::archivos(c.rpt), QStringList{});
            QCOMPARE(c.spool(), QStringList{});
        }
        QVERIFY(c.imprimir({}, {}));
        QVERIFY(c.mensajes.shown().isEmpty());
        QCOMPARE(Corrida::en(c.pdf), QStringList{"PR0003_20100070970.pdf"});
        QCOMPARE(testdb::archivos(c.rpt), QStringList{"00000001.PRN"});
        QCOMPARE(c.spool(), QStringList{"PR0003 000001 00000001.PRN"});
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--morir-al-confirmar")
        return fMorirAlConfirmar(QString::fromLocal8Bit(argv[2]));
    TstCorridaPdf t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_corridapdf.moc"
