// Two users on one declaration, each in a declaration window of their own
// with a connection of their own to the same database file (the windows,
// calculators and chooser as Qx381 registers them). Every write of the
// declaration (a calculator's "&Aceptar", "&Grabar", the "&Salir" that
// removes a bare header, the chooser's delete) stores nothing when the other
// user changed it since this window read or wrote it, and says so; the rows
// stay the other user's. One user alone sees none of this.
#include "annexes/ui/registroanexos.h"
#include "declaration/ui/frm381.h"
#include "declaration/ui/frm381reglas.h"
#include "declaration/ui/frmcontabrir.h"
#include "declaration/ui/grabacionventana.h"
#include "declaration/ui/txtcasilla.h"
#include "platform/msgbox.h"
#include "platform/utilitario.h"
#include "shell/core/modglobal.h"
#include "shell/ui/registroventanas.h"
#include "../../declaration/persistencia/comunpersist.h"
#include "../comunanexos.h"
#include "ventanasanexo.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <map>

using namespace comunanexos;
using namespace ventanasanexo;

namespace {

const QString kNombre = QStringLiteral("EMPRESA UNO SAC");

const QString kGrabada = QStringLiteral("Grabada");
const QString kModificado = QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?");
const QString kExiste = QStringLiteral(
    "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro contribuyente.");
const QString kPregunta = QStringLiteral("¿Confirma que va a eliminar la declaración de\r\n\r\nEMPRESA UNO SAC?");
using comunpersist::kEliminada;
using comunpersist::kModificada;
const QString kAnexosAjenos = QStringLiteral(
    "Otro usuario está registrando una declaración de este contribuyente y grabó sus anexos después de que usted"
    " abrió esta ventana. Para no tomar ni reemplazar sus importes, no se ha grabado nada: salga sin grabar.");
const QString kRegistrada = QStringLiteral(
    "Otro usuario grabó una declaración de este contribuyente después de que usted abrió esta ventana. Para no"
    " reemplazarla, no se ha grabado nada: salga sin grabar y ábrala con la opción modificar declaración.");
const QString kSalirAjeno = QStringLiteral(
    "Otro usuario modificó esta declaración después de que usted grabó sus anexos en esta ventana. Para no"
    " deshacer sus cambios, no se ha eliminado nada.");
const QString kEliminarAjeno = QStringLiteral(
    "Otro usuario modificó esta declaración mientras usted confirmaba su eliminación. Para no perder sus cambios,"
    " no se ha eliminado nada: si aún desea eliminarla, vuelva a elegir Eliminar.");

// Every message shown, in order, with its style. The delete's question is
// answered Yes (after running what the other user does meanwhile), the
// question of a changed window's "&Salir" No, any other the default button.
class Mensajes {
public:
    struct Visto {
        QString texto;
        int estilo;
    };
    Mensajes()
    {
        m_previo = msg::setHandler([this](const QString &texto, int estilo, const QString &) {
            vistos << Visto{texto, estilo};
            if (estilo == 292) {
                if (alPreguntar) {
                    const auto f = std::move(alPreguntar);
                    alPreguntar = nullptr;
                    f();
                }
                return int(msg::Yes);
            }
            return estilo == 36 ? int(msg::No) : msg::defaultAnswer(estilo);
        });
    }
    ~Mensajes() { msg::setHandler(m_previo); }
    QStringList textos() const
    {
        QStringList l;
        for (const Visto &v : vistos)
            l << v.texto;
        return l;
    }
    QList<Visto> vistos;
    std::function<void()> alPreguntar;

private:
    msg::Handler m_previo;
};

} // namespace

class TstDosUsuarios : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;
    cUtilitario m_util;

    // One user: a connection of their own and the declaration window open.
    struct Usuario {
        std::shared_ptr<Database> db;
        std::unique_ptr<Frm381> w;
    };
    std::map<QString, Usuario> m_usuarios;
    std::unique_ptr<Mensajes> m_mensajes;

    // What the user acts on: their connection and window, as Qx381 holds
    // them in its shared state.
    Usuario &como(const QString &quien)
    {
        Usuario &u = m_usuarios[quien];
        if (!u.db)
            u.db = quien == QLatin1String("A") ? gdbBase : Database::open(m_env->rutaBase);
        gdbBase = u.db;
        gfrmDeclaracion = u.w.get();
        return u;
    }

    Frm381 &abrir(Usuario &u, int accion)
    {
        u.w = std::make_unique<Frm381>();
        gfrmDeclaracion = u.w.get();
        u.w->iAccion = accion;
        if (accion == 1) {
            u.w->sRuc = kRuc;
            u.w->sRazon = kNombre;
        }
        u.w->show();
        activar(*u.w);
        return *u.w;
    }

    static void activar(Frm381 &w)
    {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    static void pagina(Frm381 &w, int p)
    {
        auto *barra = w.SSTab1->findChild<QTabBar *>();
        QVERIFY(barra);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p).center());
        QCOMPARE(w.SSTab1->currentIndex(), p);
    }

    // One step of a user's, as a row names it:
    //   "A nueva"            "&Nueva", the taxpayer chosen
    //   "A guardada"         "&Modificar" on the stored declaration
    //   "A respuestas"       the telephone and every answer No, then page 3
    //   "A anexo 1=1000 3=3000 aceptar"   box 131's calculator (page 3): months
    //                        typed into the payments, accepted
    //   "A caja 301 2,000"   a box typed
    //   "A grabar", "A salir" (its question answered No)
    //   "A elimina tras B caja 301 2,000, B grabar"   the chooser's delete; the
    //                        other user's steps run while its question is shown
    void paso(const QString &linea)
    {
        const QStringList p = linea.split(QLatin1Char(' '));
        const QString quien = p.at(0);
        const QString &orden = p.at(1);
        Usuario &u = como(quien);
        if (orden == QLatin1String("nueva")) {
            Frm381 &w = abrir(u, 0);
            const int i = w.CmbRuc->findText(kRuc, Qt::MatchStartsWith);
            QVERIFY(i >= 0);
            w.CmbRuc->setCurrentIndex(i);
            emit w.CmbRuc->activated(i);
        } else if (orden == QLatin1String("guardada")) {
            abrir(u, 1);
        } else if (orden == QLatin1String("respuestas")) {
            Frm381 &w = *u.w;
            QTest::keyClicks(w.TxtTelefono, QStringLiteral("4421234"));
            for (const char *par : {"OptTipoCont", "OptConvEstab", "OptIEAN", "OptAgraria", "OptRectifica",
                                    "OptDomiciliado"})
                w.Opt(QLatin1String(par), 0)->click();
            pagina(w, 3);
        } else if (orden == QLatin1String("anexo")) {
            Frm381 &w = *u.w;
            activar(w);
            if (w.SSTab1->currentIndex() != 3)
                pagina(w, 3);
            const QStringList montos = p.mid(2, p.size() - 3);
            const bool aceptar = p.last() == QLatin1String("aceptar");
            bool abierta = false;
            alAbrirse([&](FrmAnexo &v) {
                for (const QString &m : montos)
                    teclear(v, QStringLiteral("TxtPagos"), m.section(QLatin1Char('='), 0, 0).toInt(),
                            m.section(QLatin1Char('='), 1));
                (aceptar ? v.CmdGrabar : v.botonCancelar)->click();
            }, &abierta);
            TxtCasilla *c = w.TxtValor(131);
            QVERIFY(c && c->isVisible() && c->isEnabled());
            QTest::mouseClick(c, Qt::LeftButton);
            QTest::keyClick(c, Qt::Key_Return);
            QVERIFY(abierta);
        } else if (orden == QLatin1String("caja")) {
            u.w->modelo()->setTexto(p.at(2).toInt(), p.at(3));
            u.w->modelo()->bModificado = true;
        } else if (orden == QLatin1String("grabar")) {
            u.w->CmdGrabar->click();
        } else if (orden == QLatin1String("salir")) {
            u.w->cmdCancelar->click();
        } else if (orden == QLatin1String("elimina")) {
            const QStringList mientras =
                linea.section(QStringLiteral(" tras "), 1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
            m_mensajes->alPreguntar = [this, mientras, quien] {
                for (const QString &s : mientras)
                    paso(s);
                como(quien);
            };
            FrmContAbrir c;
            c.iOpcion = 3;
            c.show();
            QCOMPARE(c.grdContrib->rowCount(), 1);
            c.grdContrib->setCurrentCell(0, 0);
            c.CmdOpciones[0]->click();
        } else {
            QFAIL(qPrintable(QStringLiteral("paso desconocido: ") + linea));
        }
    }

    // The declaration's DET values of boxes 131 and 301, its annex amounts
    // (pago_r, the months with one) and its header: "ninguna", "sola"
    // (cNumero "0") or "grabada".
    QStringList guardado()
    {
        Database &db = *m_usuarios[QStringLiteral("A")].db;
        QStringList l;
        for (const char *c : {"131", "301"}) {
            const QVariant v = db.scalar(QStringLiteral("SELECT i_valor FROM DET WHERE DOC_ID_D=? AND Casilla=?"),
                                         {kRuc, QLatin1String(c)});
            if (!v.isNull())
                l << QLatin1String(c) + QLatin1Char('=') + v.toString();
        }
        QStringList pagos;
        for (const QSqlRecord &r : db.select(QStringLiteral("SELECT per_pag, pago_r FROM ACTA WHERE DOC_ID_D=?"
                                                            " AND trim(ifnull(pago_r, ''))<>'' ORDER BY per_pag"),
                                             {kRuc}))
            pagos << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
        l << QStringLiteral("acta ") + pagos.join(QLatin1Char(' '));
        const QList<QSqlRecord> cab = db.select(QStringLiteral("SELECT cNumero FROM CAB WHERE DOC_ID_D=?"), {kRuc});
        l << QStringLiteral("cabecera ")
                 + (cab.isEmpty() ? QStringLiteral("ninguna")
                    : cab.first().value(0).toString() == QLatin1String("0") ? QStringLiteral("sola")
                                                                            : QStringLiteral("grabada"));
        return l;
    }

private slots:
    void initTestCase()
    {
        registro::limpiar();
        pRegistrarGrabacion();
        pRegistrarReglas();
        pRegistrarAnexos();
    }

    void init()
    {
        QVERIFY(comunpersist::iniciarVentana(m_env, m_util, kRuc, kNombre));
        // The save's final message whether the rules find the declaration
        // complete or not: these tests are about what is stored.
        gdbBase->exec(QStringLiteral("UPDATE ERROR SET DescError='Grabada' WHERE CodError IN ('0151', '0152')"));
        m_mensajes = std::make_unique<Mensajes>();
    }

    void cleanup()
    {
        m_mensajes.reset();
        gfrmDeclaracion = nullptr;
        for (auto &u : m_usuarios)
            u.second.w.reset();
        if (m_usuarios.count(QStringLiteral("A")))
            gdbBase = m_usuarios[QStringLiteral("A")].db;
        m_usuarios.clear();
        comunpersist::terminarVentana(m_env);
    }

    void escrituras_data()
    {
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QStringList>("mensajes");   // shown by the last step
        QTest::addColumn<bool>("sinEscribir");       // the last step stores nothing
        QTest::addColumn<QStringList>("guardado");   // what is stored at the end

        // A new declaration answered No throughout: box 131 shows the sum of
        // its annex rows, (0) while there are none, and is stored as 0.
        const QStringList nueva{"A nueva", "A respuestas"};
        // A's declaration saved once, then open in both windows.
        const QStringList ambas = nueva + QStringList{"A grabar", "A guardada", "B guardada"};

        // B, told the declaration exists, leaves: A's bare header and annex
        // rows stay, and A's save stores the box over them.
        const QStringList salirAjeno = nueva + QStringList{"A anexo 1=1000 2=2000 aceptar", "B nueva", "B salir"};
        QTest::newRow("salir no quita los anexos de otro")
            << salirAjeno << QStringList{} << true
            << QStringList{"acta 199801=1000 199802=2000", "cabecera sola"};
        QTest::newRow("salir no quita los anexos de otro, y la grabación del otro")
            << (salirAjeno + QStringList{"A grabar"}) << QStringList{kGrabada} << false
            << QStringList{"131=-3000", "acta 199801=1000 199802=2000", "cabecera grabada"};

        // B changes the annexes and saves; A's calculator, which knew the
        // declaration before, would store rows that no longer add up to B's box.
        const QStringList anexoAjeno = ambas + QStringList{"B anexo 1=1000 3=3000 aceptar", "B grabar"};
        QTest::newRow("anexo tras los anexos de otro")
            << (anexoAjeno + QStringList{"A anexo 2=500 aceptar"}) << QStringList{kModificada} << true
            << QStringList{"131=-4000", "acta 199801=1000 199803=3000", "cabecera grabada"};
        // B's calculator alone changes the declaration as much.
        QTest::newRow("grabar tras los anexos de otro")
            << (ambas + QStringList{"B anexo 1=1000 3=3000 aceptar", "A caja 301 2,000", "A grabar"})
            << QStringList{kModificada} << true
            << QStringList{"131=0", "acta 199801=1000 199803=3000", "cabecera grabada"};

        // B deletes the declaration A has open: A's calculator stores no rows
        // without a declaration, and a new declaration takes in none.
        const QStringList eliminada = ambas + QStringList{"B elimina", "A anexo 5=9000 aceptar"};
        QTest::newRow("anexo tras eliminarla otro")
            << eliminada << QStringList{kEliminada} << true << QStringList{"acta ", "cabecera ninguna"};
        QTest::newRow("anexo tras eliminarla otro, y una nueva")
            << (eliminada + QStringList{"C nueva", "C respuestas", "C grabar"}) << QStringList{kGrabada} << false
            << QStringList{"131=0", "acta ", "cabecera grabada"};

        // Both start the declaration; A's calculator stores May: B's save
        // would take A's rows in under B's empty box.
        const QStringList nuevas{"A nueva", "B nueva", "A respuestas", "B respuestas", "A anexo 5=8000 aceptar"};
        QTest::newRow("grabar sobre los anexos de otro")
            << (nuevas + QStringList{"B grabar"}) << QStringList{kAnexosAjenos} << true
            << QStringList{"acta 199805=8000", "cabecera sola"};
        QTest::newRow("anexo sobre los anexos de otro")
            << (nuevas + QStringList{"B anexo 6=100 aceptar"}) << QStringList{kAnexosAjenos} << true
            << QStringList{"acta 199805=8000", "cabecera sola"};
        QTest::newRow("grabar sobre los anexos de otro, y la grabación del otro")
            << (nuevas + QStringList{"B grabar", "A grabar"}) << QStringList{kGrabada} << false
            << QStringList{"131=-8000", "acta 199805=8000", "cabecera grabada"};

        // B saved a new declaration of the taxpayer after A's window opened:
        // A's calculator would store its rows under B's declaration.
        QTest::newRow("anexo tras grabar otro una nueva")
            << (nueva + QStringList{"B nueva", "B respuestas", "B grabar", "A anexo 1=1000 aceptar"})
            << QStringList{kRegistrada} << true << QStringList{"131=0", "acta ", "cabecera grabada"};

        // B opens the bare header A's calculator left and changes the rows:
        // A's "&Salir" leaves them.
        QTest::newRow("salir tras cambiar otro los anexos propios")
            << (nueva + QStringList{"A anexo 1=1000 aceptar", "B guardada", "B respuestas", "B anexo 2=500 aceptar",
                                    "A salir"})
            << QStringList{kModificado, kSalirAjeno} << true
            << QStringList{"acta 199801=1000 199802=500", "cabecera sola"};

        // A confirms the delete after B saved a change: nothing is deleted.
        QTest::newRow("eliminar tras grabar otro")
            << (ambas + QStringList{"A elimina tras B caja 301 2,000, B grabar"})
            << QStringList{kPregunta, kGrabada, kEliminarAjeno} << false
            << QStringList{"131=0", "301=2000", "acta ", "cabecera grabada"};
        QTest::newRow("eliminar tras eliminarla otro")
            << (ambas + QStringList{"A elimina tras B elimina"})
            << QStringList{kPregunta, kPregunta,
                           "Otro usuario eliminó esta declaración mientras usted confirmaba su eliminación."}
            << false << QStringList{"acta ", "cabecera ninguna"};

        // One user alone: each write finds what the window itself wrote.
        QTest::newRow("solo: anexo dos veces y grabar")
            << (nueva + QStringList{"A anexo 1=1000 aceptar", "A anexo 1=1000 2=2000 aceptar", "A grabar"})
            << QStringList{kGrabada} << false << QStringList{"131=-3000", "acta 199801=1000 199802=2000", "cabecera grabada"};
        QTest::newRow("solo: grabar, anexo y grabar")
            << (nueva + QStringList{"A grabar", "A anexo 4=700 aceptar", "A grabar"})
            << QStringList{kGrabada} << false << QStringList{"131=-700", "acta 199804=700", "cabecera grabada"};
        QTest::newRow("solo: anexo y salir")
            << (nueva + QStringList{"A anexo 1=1000 aceptar", "A salir"})
            << QStringList{kModificado} << false << QStringList{"acta ", "cabecera ninguna"};
        QTest::newRow("solo: modificar, anexo y grabar")
            << (nueva + QStringList{"A grabar", "A guardada", "A anexo 3=300 aceptar", "A grabar"})
            << QStringList{kGrabada} << false << QStringList{"131=-300", "acta 199803=300", "cabecera grabada"};
        QTest::newRow("solo: eliminar")
            << (nueva + QStringList{"A grabar", "A elimina"})
            << QStringList{kPregunta} << false << QStringList{"acta ", "cabecera ninguna"};
    }

    void escrituras()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, mensajes);
        QFETCH(bool, sinEscribir);
        QFETCH(QStringList, guardado);
        for (int i = 0; i < pasos.size() - 1; ++i) {
            paso(pasos.at(i));
            if (QTest::currentTestFailed())
                return;
        }
        const QStringList antes = comunpersist::filasDeclaracion(*gdbBase, kRuc);
        m_mensajes->vistos.clear();
        paso(pasos.last());
        QCOMPARE(m_mensajes->textos(), mensajes);
        for (const Mensajes::Visto &v : std::as_const(m_mensajes->vistos))
            if (v.texto.startsWith(QLatin1String("Otro usuario")))
                QCOMPARE(v.estilo, 48);
        if (sinEscribir)
            QCOMPARE(comunpersist::filasDeclaracion(*gdbBase, kRuc), antes);
        QCOMPARE(this->guardado(), guardado);
    }
};

QTEST_MAIN(TstDosUsuarios)
#include "tst_dosusuarios.moc"
