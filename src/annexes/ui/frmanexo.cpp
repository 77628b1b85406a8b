/*
 * Builds and runs the window of one annex table. The constructor creates an AsistenteAnexo
 * parented to the window, then lays out the design's controls, cells and total in twips and chains
 * the tab order. exec() loads the table through Form_Load before showing the dialog, and done()
 * settles dTotal on every close. Typed text flows into the assistant through setCelda, and its
 * celdaCambiada and totalCambiado signals write results back into the cells. "&Aceptar" hands the
 * writes to fGrabar against the declaration last read, either the declaration window's or the one
 * Form_Load read itself.
 */
#include "annexes/ui/frmanexo.h"
#include "annexes/ui/celdaanexo.h"
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "declaration/core/comandos/errorcomando.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "declaration/ui/frm381.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include "shell/ui/modventanas.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <limits>

// Every position and size of the designs passes through here, at the screen's twips per pixel as
// it is now.
int fPixeles(double twips)
{
    return fTwipsAPixeles(twips, fTwipsPorPixel());
}

namespace {

void pUbicar(QWidget *w, int x, int y, int ancho, int alto)
{
    w->setGeometry(fPixeles(x), fPixeles(y), fPixeles(ancho), fPixeles(alto));
}

// Key of the cell and label maps and the controls' object names: ("Label1", 0) gives "Label1_0", a
// cell of control "txt" for month 3 gives "txt_3", and index -1 leaves the bare name.
QString clave(const QString &nombre, int indice)
{
    return indice < 0 ? nombre : nombre + QLatin1Char('_') + QString::number(indice);
}

// Every database access of the window comes through here, so a missing connection becomes a
// DbError that Form_Load and CmdGrabar_Click handle like any other database failure.
Database &base()
{
    if (!gdbBase)
        throw DbError(dberr::SinConexion, QStringLiteral("No hay una base de datos abierta."));
    return *gdbBase;
}

} // namespace

DisenoAnexo::DisenoAnexo(const QString &ventana, bool enviada, int ancho, int alto)
    : nombre(enviada ? ventana + QLatin1Char('E') : ventana), anchoInterior(ancho), altoInterior(alto)
{
}

void DisenoAnexo::pCeldas(const QVector<int> &izquierdas, const QVector<int> &arribas, int ancho, int alto,
                          const QString &contenedor)
{
    izquierda = izquierdas;
    arriba = arribas;
    anchoCelda = ancho;
    altoCelda = alto;
    contenedorCeldas = contenedor;
}

void DisenoAnexo::pTotal(const QString &control, int x, int y, const QString &contenedor)
{
    nombreTotal = control;
    xTotal = x;
    yTotal = y;
    contenedorTotal = contenedor;
}

// origen decides both roles: with it the assistant never stores (guarda false) and its source is
// built for the sent rows; without it the window is a calculator.
FrmAnexo::FrmAnexo(const DefinicionAsistente &definicion, const DisenoAnexo &diseno, ModeloCasillas *origen,
                   QWidget *parent)
    : QDialog(parent), m_diseno(diseno), m_origen(origen),
      m_asistente(new AsistenteAnexo(definicion, std::make_shared<FuenteAnexosBd>(origen != nullptr), !origen, this))
{
    setObjectName(diseno.nombre);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A first caption; Form_Load sets it again once the loaded annex type decides the box.
    setWindowTitle(m_asistente->caption());
    // Laid out in twips as the legacy window: its captions need its font.
    setFont(fFuenteDiseno());
    setFixedSize(fPixeles(diseno.anchoInterior), fPixeles(diseno.altoInterior));
    pCrearControles();
    pOrdenTab();
}

FrmAnexo::~FrmAnexo() = default;

// An empty name, or a frame not created yet, gives the window itself.
QWidget *FrmAnexo::contenedor(const QString &nombre)
{
    return nombre.isEmpty() ? this : m_marcos.value(nombre, this);
}

void FrmAnexo::pCrearControles()
{
    const DefinicionAsistente &def = m_asistente->definicion();
    // Elements are created in design order, so a frame must come before anything placed inside it,
    // or that element lands on the window.
    for (const ElementoAnexo &e : m_diseno.elementos) {
        QWidget *padre = contenedor(e.contenedor);
        QWidget *w = nullptr;
        switch (e.tipo) {
        case ElementoAnexo::Etiqueta:
        case ElementoAnexo::Encabezado: {
            auto *l = new QLabel(e.texto, padre);
            l->setWordWrap(true);
            l->setAlignment(e.tipo == ElementoAnexo::Encabezado ? Qt::AlignHCenter | Qt::AlignTop
                                                                : Qt::AlignLeft | Qt::AlignTop);
            m_etiquetas.insert(clave(e.nombre, e.indice), l);
            w = l;
            break;
        }
        case ElementoAnexo::Marco: {
            auto *f = new QFrame(padre);
            // The month captions stay in front of the sliding frame.
            f->setAutoFillBackground(true);
            m_marcos.insert(e.nombre, f);
            w = f;
            break;
        }
        case ElementoAnexo::Aceptar:
        case ElementoAnexo::Cancelar: {
            auto *b = new QPushButton(e.texto, padre);
            // ENTER in a cell only moves the focus: no button is the default.
            b->setAutoDefault(false);
            b->setDefault(false);
            if (e.tipo == ElementoAnexo::Aceptar) {
                CmdGrabar = b;
                connect(b, &QPushButton::clicked, this, &FrmAnexo::CmdGrabar_Click);
            } else {
                botonCancelar = b;
                connect(b, &QPushButton::clicked, this, &FrmAnexo::cmdCancelar_Click);
            }
            w = b;
            break;
        }
        case ElementoAnexo::Barra:
            HScroll1 = new QScrollBar(Qt::Horizontal, padre);
            // It has its place in the focus order, between the buttons.
            HScroll1->setFocusPolicy(Qt::StrongFocus);
            connect(HScroll1, &QScrollBar::valueChanged, this, &FrmAnexo::HScroll1_Change);
            w = HScroll1;
            break;
        }
        // This name is also what pOrdenTab's findChild looks for when it places the buttons and
        // the bar.
        w->setObjectName(clave(e.nombre, e.indice));
        pUbicar(w, e.x, e.y, e.ancho, e.alto);
    }

    QWidget *padreCeldas = contenedor(m_diseno.contenedorCeldas);
    // One cell per month and column, placed at (izquierda[c], arriba[p]) with p counted from
    // primerMes: with primerMes 1, month 3 takes arriba[2]. A missing position reads as 0.
    for (int mes = def.primerMes; mes <= def.ultimoMes; ++mes) {
        const int p = mes - def.primerMes;
        for (int c = 0; c < def.columnas.size(); ++c) {
            const ColumnaAsistente &col = def.columnas.at(c);
            auto *t = new CeldaAnexo(col.control, mes, c, padreCeldas);
            pUbicar(t, m_diseno.izquierda.value(c), m_diseno.arriba.value(p), m_diseno.anchoCelda, m_diseno.altoCelda);
            // Only a calculator's typed columns take keys; derived columns and every cell of a
            // viewer stay read-only.
            t->pTecleable(col.tecleada && !enviada());
            // Outside the focus the cell holds the shown amount with separators, up to 13
            // characters.
            t->setMaxLength(AsistenteAnexo::kLargoFuera);
            t->filtroPegado = AsistenteAnexo::fTeclaImporte;
            t->lecturaPegado = AsistenteAnexo::fPegadoImporte;
            // ENTER (13) moves the focus on as TAB does, and fTeclaImporte then drops it, since
            // only digits and Backspace are kept.
            t->KeyPress = [t](int tecla) {
                if (tecla == 13)
                    pTabular(QStringLiteral("TAB"), t);
                return AsistenteAnexo::fTeclaImporte(tecla);
            };
            // Every edit goes to the assistant, which runs the month's chain only when the text
            // really changed.
            connect(t, &TxtFiltrada::textoEditado, m_asistente,
                    [this, mes, c](const QString &texto) { m_asistente->setCelda(mes, c, texto); });
            connect(t, &CeldaAnexo::GotFocus, this, [this, t](int m, int col) {
                // The limit drops to 10 while the cell has the focus and the assistant leaves
                // digits only; LostFocus restores 13 before the separators come back.
                t->setMaxLength(AsistenteAnexo::kLargoEnFoco);
                m_asistente->pAlEntrar(m, col);
            });
            connect(t, &CeldaAnexo::LostFocus, this, [this, t](int m, int col) {
                t->setMaxLength(AsistenteAnexo::kLargoFuera);
                m_asistente->pAlSalir(m, col);
            });
            m_celdas.insert(clave(col.control, mes), t);
        }
    }
    // Results computed by the assistant are written back into the matching cell; a key with no
    // cell gives null and nothing is shown.
    connect(m_asistente, &AsistenteAnexo::celdaCambiada, this, [this](int mes, int c) {
        if (CeldaAnexo *t = celda(m_asistente->definicion().columnas.at(c).control, mes))
            t->setTextoDesdeCodigo(m_asistente->celda(mes, c));
    });

    // The grand total is a cell of its own, column -1, that never takes keys and is only set from
    // totalCambiado.
    auto *total = new CeldaAnexo(m_diseno.nombreTotal, 0, -1, contenedor(m_diseno.contenedorTotal));
    total->setObjectName(m_diseno.nombreTotal);
    total->pTecleable(false);
    pUbicar(total, m_diseno.xTotal, m_diseno.yTotal, m_diseno.anchoCelda, m_diseno.altoCelda);
    m_total = total;
    connect(m_asistente, &AsistenteAnexo::totalCambiado, this,
            [total, this] { total->setTextoDesdeCodigo(m_asistente->total()); });

    if (HScroll1) {
        // Range 0 to 15 with steps of 15 leaves the bar two positions, 0 and 15.
        HScroll1->setRange(0, 15);
        HScroll1->setSingleStep(15);
        HScroll1->setPageStep(15);
    }
    // The grand total's caption shows once the frame has slid.
    if (QLabel *l = etiqueta(QStringLiteral("Label1"), 0); l && HScroll1)
        l->hide();
}

void FrmAnexo::pOrdenTab()
{
    const DefinicionAsistente &def = m_asistente->definicion();
    QList<QWidget *> orden;
    // Typed cells of a calculator, month by month and column by column; a viewer's order holds
    // only its buttons and bar.
    for (int mes = def.primerMes; mes <= def.ultimoMes; ++mes)
        for (int c = 0; c < def.columnas.size(); ++c)
            if (def.columnas.at(c).tecleada && !enviada())
                orden << celda(def.columnas.at(c).control, mes);
    // The first cell is moved behind the buttons, so the focus starts in the second one.
    if (m_diseno.primeraCeldaAlFinal && !enviada())
        orden.takeFirst();
    for (const ElementoAnexo &e : m_diseno.elementos) {
        const bool foco = e.tipo == ElementoAnexo::Aceptar || e.tipo == ElementoAnexo::Cancelar
                       || e.tipo == ElementoAnexo::Barra;
        if (foco)
            orden << findChild<QWidget *>(clave(e.nombre, e.indice));
    }
    if (m_diseno.primeraCeldaAlFinal && !enviada()) {
        const ColumnaAsistente &primera = def.columnas.first();
        orden << celda(primera.control, def.primerMes);
    }
    // Each widget tabs to the next, and the first in the list gets the focus.
    for (int i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden.at(i - 1), orden.at(i));
    if (!orden.isEmpty())
        orden.first()->setFocus(Qt::OtherFocusReason);
}

CeldaAnexo *FrmAnexo::celda(const QString &control, int mes) const
{
    return m_celdas.value(clave(control, mes));
}

QLabel *FrmAnexo::etiqueta(const QString &nombre, int indice) const
{
    return m_etiquetas.value(clave(nombre, indice));
}

bool FrmAnexo::Form_Load()
{
    pPunteroReloj();
    AsistenteAnexo::Entrada e;
    // A viewer reads the RUC, boxes and answers from the sent declaration's store, the RUC cut to
    // 11 characters.
    if (m_origen) {
        // The sent declaration on view: its RUC, boxes and answers as shown.
        e.ruc = vb::Left(m_origen->campo(Campos::TxtNumRuc), 11);
        e.casilla332 = m_origen->texto(332);
        e.casilla333 = m_origen->texto(333);
        e.optIEAN = m_origen->campo(Campos::OptIEAN);
        e.optAnexo = m_origen->campo(Campos::OptAnexo);
    } else {
        e.ruc = sRuc;
        e.iAccion = iAccion;
        e.casilla332 = sCasilla332;
        e.casilla333 = sCasilla333;
        // With a declaration window open, its answers replace the opener's, and its boxes 332 and
        // 333 do too when the definition takes the factor from the declaration.
        if (gfrmDeclaracion) {
            const ModeloCasillas &m = *gfrmDeclaracion->modelo();
            if (m_asistente->definicion().factorDeLaDeclaracion) {
                e.casilla332 = m.texto(332);
                e.casilla333 = m.texto(333);
            }
            e.optIEAN = m.campo(Campos::OptIEAN);
            e.optAnexo = m.campo(Campos::OptAnexo);
        }
    }
    try {
        // The load and, when needed, the read of the stored declaration share one transaction,
        // committed only after both succeed.
        Transaction lectura(base(), false);
        m_asistente->pCargar(e);
        // Only a calculator opened without a declaration window keeps its own m_leida; otherwise
        // CmdGrabar_Click checks against the declaration window's leida.
        if (!m_origen && !gfrmDeclaracion)
            m_leida = fDeclaracionLeidaAhora(base(), vb::Trim(e.ruc));
        lectura.commit();
    } catch (const DbError &err) {
        pPunteroNormal();
        pMostrarError(err);
        return false;
    }
    setWindowTitle(m_asistente->caption());
    // ayuda -1 takes the box chosen at load: "131" gives 131, and an empty box gives 0, so no help
    // topic is set. Disabled cells get no topic.
    const int ayuda = m_diseno.ayuda < 0 ? m_asistente->casilla().toInt() : m_diseno.ayuda;
    if (ayuda > 0) {
        setProperty("HelpContextID", ayuda);
        for (CeldaAnexo *t : std::as_const(m_celdas))
            if (t->isEnabled())
                t->setProperty("HelpContextID", ayuda);
    }
    // Until "&Aceptar" succeeds, the total handed back is the one the window opened with.
    dTotal = m_asistente->totalAlAbrir();
    pPunteroNormal();
    return true;
}

int FrmAnexo::exec()
{
    // Reset on each exec, so an earlier accept does not carry over.
    m_aceptado = false;
    if (!Form_Load()) {
        // NaN tells the opener the rows could not be read, so its box keeps its value.
        dTotal = std::numeric_limits<double>::quiet_NaN();
        return QDialog::Rejected;
    }
    // Centred over the window it opens from.
    if (QWidget *sobre = QApplication::activeWindow(); sobre && sobre != this) {
        const QRect g = sobre->frameGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
        pDentroDePantalla(this);
    }
    return QDialog::exec();
}

// Every way out (cancel, ESC, the close button, accept) passes here; only a successful "&Aceptar"
// has set m_aceptado and its own dTotal first.
void FrmAnexo::done(int r)
{
    // Closing without "&Aceptar" hands back what the window showed when it
    // opened: the rows it leaves as they were.
    if (!m_aceptado)
        dTotal = m_asistente->totalAlAbrir();
    pPunteroNormal();
    QDialog::done(r);
}

void FrmAnexo::CmdGrabar_Click()
{
    // A viewer never stores, even if this is called directly.
    if (enviada())
        return;
    pPunteroReloj();
    TextosEscritura t;
    try {
        // Stored only while the declaration is still the one its window knows.
        t = m_asistente->fGrabar(base(), gfrmDeclaracion ? gfrmDeclaracion->leida : m_leida);
    } catch (const DbError &e) {
        // Nothing was stored: the window stays with what was typed.
        pPunteroNormal();
        pMostrarError(e);
        return;
    }
    pPunteroNormal();
    // Another user's change means nothing was written: the window stays open, and m_aceptado stays
    // false, so closing hands back the total it opened with.
    if (!t.ajeno.isEmpty()) {
        // Nothing was stored: the window stays, and closing it leaves the
        // box as it opened.
        msg::MsgBox(t.ajeno, 48, windowTitle());
        return;
    }
    // The rows were written although the COMMIT reported an error; the window still accepts.
    if (!t.aviso.isEmpty())
        msg::MsgBox(t.aviso, 48, windowTitle());
    const QString mensaje = m_asistente->definicion().mensajeGrabado;
    if (!mensaje.isEmpty())
        msg::MsgBox(mensaje, 64);
    m_aceptado = true;
    // The numeric value of the total as shown, with separators removed: "12,345" gives 12345.
    dTotal = m_asistente->fTotal();
    accept();
}

void FrmAnexo::cmdCancelar_Click()
{
    reject();
}

void FrmAnexo::HScroll1_Change(int valor)
{
    // Only the frame's left edge moves; its top stays where the design put it.
    if (QWidget *f = marco(QStringLiteral("Frame2")))
        f->move(fPixeles(fIzquierdaMarcoDeslizante(valor, m_diseno.anchoInterior)), f->y());
    if (QLabel *l = etiqueta(QStringLiteral("Label1"), 0))
        l->setVisible(valor != 0);
}

void FrmAnexo::keyPressEvent(QKeyEvent *e)
{
    // ENTER on the button with the focus presses it, as SPACE does; no button
    // is the default, so ENTER anywhere else presses none.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // ENTER with any modifier other than the keypad's is not handled here and goes on to QDialog.
    if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && b->isEnabled() && b->isVisible()) {
            e->accept();
            b->click();
            return;
        }
    }
    // Where the design says ESC does not close, the key is swallowed; otherwise QDialog's handler
    // rejects, which reaches done().
    if (e->key() == Qt::Key_Escape && !m_diseno.escCierra) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
