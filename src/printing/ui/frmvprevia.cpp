/*
 * Builds the preview dialog from a toolbar, a grey background and two scroll bars. The toolbar has
 * paging, print and exit buttons and a read-only page counter. The background holds one PicPrevia
 * per page image of m_paginas, and the bars slide the shown page inside it. The first show runs
 * Form_Load, which places the window, sets the page count from bAnexo and makes one preview-mode
 * run of the print engine that draws into m_paginas. Form_Resize lays out the bars and background
 * on each resize, then pCuadre sets the scroll ranges for the current page; pImprimir makes a
 * separate print-mode run without redrawing the pictures.
 */
#include "printing/ui/frmvprevia.h"
#include "common/publicacion/carpetapublicacion.h"
#include "layout/core/corrida.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "printing/core/geometriaprevia.h"
#include "printing/core/motorimpresion.h"
#include "printing/ui/destinoimpresora.h"
#include "shell/core/modglobal.h"
#include "shell/ui/iconos.h"
#include "shell/ui/modventanas.h"
#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

// Converts twips to pixels at the screen's current twips-per-pixel ratio; the layout numbers in
// this file are twips and pass through here before reaching a widget.
int fPx(double twips)
{
    return fTwipsAPixeles(twips, fTwipsPorPixel());
}

// The reverse of fPx, rounded to whole twips, so widget sizes can be fed to the twips-based
// geometry helpers.
int fTw(int pixeles)
{
    return qRound(fPixelesATwips(pixeles, fTwipsPorPixel()));
}

// The paging buttons' triangles.
QIcon fIconoFlecha(bool izquierda)
{
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // Both triangles are 10 pixels tall, centred on y=8 of the 16×16 pixmap; the left one's tip is
    // at x=4, the right one's at x=12.
    const QPolygonF t = izquierda ? QPolygonF({QPointF(11, 3), QPointF(11, 13), QPointF(4, 8)})
                                  : QPolygonF({QPointF(5, 3), QPointF(5, 13), QPointF(12, 8)});
    p.drawPolygon(t);
    return QIcon(px);
}

} // namespace

// m_imagen is held by reference, so the image passed in must live as long as the widget; opaque
// painting is allowed because paintEvent covers everything it is asked to repaint.
PicPrevia::PicPrevia(const QImage &imagen, QWidget *parent) : QWidget(parent), m_imagen(imagen)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicPrevia::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    if (m_imagen.size() == size()) {
        // At 96 dpi the picture is the page pixel for pixel: only the uncovered part.
        p.drawImage(e->rect(), m_imagen, e->rect());
    } else {
        // When sizes differ, the whole image is scaled onto the whole widget, so every paint
        // redraws it all.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_imagen);
    }
}

frmVPrevia::frmVPrevia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVPrevia"));
    setWindowTitle(QStringLiteral("Vista Preliminar del Impuesto a la Renta"));

    tlbPrevia = new QToolBar(this);
    tlbPrevia->setObjectName(QStringLiteral("tlbPrevia"));
    tlbPrevia->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbPrevia->setMovable(false);
    // The empty widget takes the first slot; pColocarBarra widens it to push the other buttons
    // towards the middle.
    m_hueco = new QWidget(tlbPrevia);
    m_botones << tlbPrevia->addWidget(m_hueco);
    m_botones << tlbPrevia->addAction(fIconoFlecha(true), QStringLiteral("Pag Anterior"));
    m_botones << tlbPrevia->addAction(fIconoFlecha(false), QStringLiteral("Pag Sgt"));
    m_botones << tlbPrevia->addAction(iconos::imprimir(), QStringLiteral("Imprimir"));
    m_botones << tlbPrevia->addAction(iconos::salir(), QStringLiteral("Salir"));
    // Actions are numbered from 1 in the order added, matching boton(); the gap at 1 gets no
    // handler, so tlbPrevia_ButtonClick only receives 2 to 5.
    for (int i = 1; i <= m_botones.size(); ++i) {
        m_botones.at(i - 1)->setObjectName(QStringLiteral("tlbPrevia_%1").arg(i));
        if (i > 1)
            connect(m_botones.at(i - 1), &QAction::triggered, this, [this, i] { tlbPrevia_ButtonClick(i); });
    }
    // The counter is a child of the toolbar but not in its layout; pColocarBarra moves it by hand
    // after the exit button.
    txtPag = new QLineEdit(tlbPrevia);
    txtPag->setObjectName(QStringLiteral("txtPag"));
    txtPag->setToolTip(QStringLiteral("Número de Paginas"));
    txtPag->setReadOnly(true);
    txtPag->setFocusPolicy(Qt::NoFocus);
    // 700 twips, about 47 pixels at 15 twips per pixel.
    txtPag->setFixedWidth(fPx(700));

    picFondo = new QWidget(this);
    picFondo->setObjectName(QStringLiteral("picFondo"));
    picFondo->setAutoFillBackground(true);
    QPalette gris = picFondo->palette();
    gris.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picFondo->setPalette(gris);
    // Each page picture starts hidden at its page's size in pixels, and pMostrar shows one of
    // them; the filter sends wheel turns over a page to the scroll bars.
    for (int i = 0; i < PaginasPrevia::Cantidad; ++i) {
        picPrevia[i] = new PicPrevia(m_paginas.pagina(i), picFondo);
        picPrevia[i]->setObjectName(QStringLiteral("picPrevia_%1").arg(i));
        const QSize t = PaginasPrevia::tamanoTwips(i);
        picPrevia[i]->resize(fPx(t.width()), fPx(t.height()));
        picPrevia[i]->hide();
        picPrevia[i]->installEventFilter(this);
    }
    // The background is filtered too, so the wheel also works over the grey margins.
    picFondo->installEventFilter(this);

    vsbPic = new QScrollBar(Qt::Vertical, this);
    vsbPic->setObjectName(QStringLiteral("vsbPic"));
    hsbPrevia = new QScrollBar(Qt::Horizontal, this);
    hsbPrevia->setObjectName(QStringLiteral("hsbPrevia"));
    // One row of the form a step, about a screen a page.
    vsbPic->setSingleStep(270);
    vsbPic->setPageStep(4000);
    hsbPrevia->setSingleStep(270);
    hsbPrevia->setPageStep(1000);
    connect(vsbPic, &QScrollBar::valueChanged, this, &frmVPrevia::vsbPic_Change);
    connect(hsbPrevia, &QScrollBar::valueChanged, this, &frmVPrevia::hsbPrevia_Change);
    // If the window is outside the screen when this callback runs, pColocar places it again.
    pAlEnmarcar(this, [this] {
        if (!fDentroDePantalla(this))
            pColocar();
    });
}

frmVPrevia::~frmVPrevia() = default;

// An index outside 1..size gives null, so callers must check what they derive from it.
QAction *frmVPrevia::boton(int indice) const
{
    return indice >= 1 && indice <= m_botones.size() ? m_botones.at(indice - 1) : nullptr;
}

// Form_Load waits for the first show, so the opener's fields (bAnexo, sRuc and the rest) are set
// by then; later shows do not reload.
void frmVPrevia::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_cargada) {
        m_cargada = true;
        Form_Load();
    }
}

void frmVPrevia::pColocar()
{
    // At left 0 and top 100 (below the desktop's panels where they are in
    // the way), and as large as the screen's available area allows from
    // there, frame and title bar included.
    const QRect util = screen()->availableGeometry();
    // The top is 100 twips or the available area's top, whichever is lower, and the height runs
    // from there to the area's bottom. E.g. top 0, bottom 1039 at 15 twips per pixel: fPx(100) is
    // about 7, so the height is 1033 pixels, passed as about 15495 twips.
    const int arriba = qMax(util.top(), fPx(100));
    pPosicionForm(this, 0, 100, fTw(util.bottom() + 1 - arriba), fTw(util.width()));
    pDentroDePantalla(this);
}

void frmVPrevia::Form_Load()
{
    pColocar();
    iTamanoLetra = 8;
    // Two pages without the annex, three with it.
    iTotalHojas = bAnexo ? 3 : 2;
    txtPag->setText(QStringLiteral("1/") + QString::number(iTotalHojas));
    // This first run only draws into the page images; nothing goes to the printer until pImprimir.
    sModoImpresion = MotorImpresion::ModoPrevia;
    pCorrida();
    pMostrar(1);
    // pCuadre skips its work while iHojaActual is out of range, so the layout comes after pMostrar
    // has made page 1 current.
    Form_Resize();
}

void frmVPrevia::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void frmVPrevia::Form_Resize()
{
    // T is the toolbar height in twips; the bars and background are placed below it.
    const int T = fTw(tlbPrevia->sizeHint().height());
    tlbPrevia->setGeometry(0, 0, width(), fPx(T));
    // fGeometriaPrevia returns, in twips, where the bars and background go for the dialog's size,
    // the toolbar height and the bars' thickness.
    const GeometriaPrevia g = fGeometriaPrevia(qRound(fAnchoTwips(this)), qRound(fAltoTwips(this)), T,
                                               fTw(hsbPrevia->sizeHint().height()),
                                               fTw(vsbPic->sizeHint().width()), fTw(height()));
    vsbPic->setGeometry(fPx(g.vsbLeft), fPx(T), vsbPic->sizeHint().width(), fPx(g.vsbHeight));
    picFondo->setGeometry(0, fPx(T), fPx(g.fondoWidth), fPx(g.fondoHeight));
    hsbPrevia->setGeometry(0, fPx(g.hsbTop), fPx(g.hsbWidth), hsbPrevia->sizeHint().height());
    // Scroll ranges depend on the new bar and background sizes, so pCuadre must run after the
    // geometry is set.
    pCuadre();
    pColocarBarra();
}

void frmVPrevia::pColocarBarra()
{
    // The gap pushes the buttons towards the middle; the counter follows "Salir".
    QWidget *b2 = tlbPrevia->widgetForAction(boton(2));
    const int alto2 = b2 ? b2->sizeHint().height() : 0;
    // The gap is half the toolbar width minus twice the previous-page button's height, never
    // negative: a 1200-pixel toolbar with 40-pixel buttons gives 600 - 80 = 520.
    m_hueco->setFixedWidth(qMax(0, tlbPrevia->width() / 2 - 2 * alto2));
    // The layout is applied at once, so the exit button's x is current before the counter is
    // placed after it.
    if (tlbPrevia->layout())
        tlbPrevia->layout()->activate();
    if (QWidget *b5 = tlbPrevia->widgetForAction(boton(5)))
        txtPag->move(b5->x() + fPx(1000), (tlbPrevia->height() - txtPag->height()) / 2);
    // Keeps the counter above the toolbar's buttons where they overlap.
    txtPag->raise();
}

void frmVPrevia::pMostrar(int Nrohoja)
{
    // Nrohoja is 1-based; a value outside 1..Cantidad hides every picture but is still stored.
    for (int i = 1; i <= PaginasPrevia::Cantidad; ++i) {
        if (i == Nrohoja) {
            picPrevia[i - 1]->move(0, 0);
            picPrevia[i - 1]->show();
        } else {
            picPrevia[i - 1]->hide();
        }
    }
    iHojaActual = Nrohoja;
    // If a bar was elsewhere, resetting it fires its change handler, which also moves the current
    // page to offset 0.
    vsbPic->setValue(0);
    hsbPrevia->setValue(0);
}

void frmVPrevia::pCuadre()
{
    // Guards the array index: nothing is adjusted while no valid page is current.
    if (iHojaActual < 1 || iHojaActual > PaginasPrevia::Cantidad)
        return;
    PicPrevia *p = picPrevia[iHojaActual - 1];
    const QSize t = PaginasPrevia::tamanoTwips(iHojaActual - 1);
    // From the page size, the visible height and the background width, all in twips, fCuadrePrevia
    // gives the bar maxima and the page's left offset.
    const CuadrePrevia c = fCuadrePrevia(t.width(), t.height(), fTw(vsbPic->height()), fTw(picFondo->width()));
    vsbPic->setMaximum(c.vsbMax);
    hsbPrevia->setMaximum(c.hsbMax);
    // Only x changes; y stays where vsbPic last put it.
    p->move(fPx(c.paginaLeft), p->y());
}

bool frmVPrevia::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only wheel events are handled here; every other event takes the normal path.
    if (evento->type() != QEvent::Wheel)
        return QDialog::eventFilter(objeto, evento);
    // A sideways turn (or a tilt) goes to the horizontal bar; the bar itself
    // takes the desktop's lines a notch and its modifiers.
    const QPoint giro = static_cast<QWheelEvent *>(evento)->angleDelta();
    QScrollBar *barra = qAbs(giro.x()) > qAbs(giro.y()) ? hsbPrevia : vsbPic;
    // When the chosen bar has no range, the event is not consumed and goes on to the widget under
    // the cursor.
    if (barra->minimum() == barra->maximum())
        return false;
    // The event is re-sent to the bar so its own step and modifier handling apply, then consumed
    // so the page does not handle it too.
    QCoreApplication::sendEvent(barra, evento);
    return true;
}

void frmVPrevia::vsbPic_Change(int valor)
{
    // qBound keeps the index valid whatever iHojaActual holds. The page moves up by the bar value
    // in twips: 4000 is about 267 pixels at 15 twips per pixel.
    PicPrevia *p = picPrevia[qBound(1, iHojaActual, PaginasPrevia::Cantidad) - 1];
    p->move(p->x(), -fPx(valor));
}

void frmVPrevia::hsbPrevia_Change(int valor)
{
    // Same as vsbPic_Change, but moves the page left by the horizontal bar's value.
    PicPrevia *p = picPrevia[qBound(1, iHojaActual, PaginasPrevia::Cantidad) - 1];
    p->move(-fPx(valor), p->y());
}

// Previous and next stop at page 1 and at iTotalHojas; the counter is rewritten even when no step
// is taken.
void frmVPrevia::tlbPrevia_ButtonClick(int indice)
{
    switch (indice) {
    case 2:
        if (iHojaActual > 1) {
            --iHojaActual;
            pMostrar(iHojaActual);
            pCuadre();
        }
        txtPag->setText(fTextoPaginas(iHojaActual, iTotalHojas));
        break;
    case 3:
        if (iHojaActual < iTotalHojas) {
            ++iHojaActual;
            pMostrar(iHojaActual);
            pCuadre();
        }
        txtPag->setText(fTextoPaginas(iHojaActual, iTotalHojas));
        break;
    case 4:
        pImprimir();
        break;
    case 5:
        close();
        break;
    default:
        break;
    }
}

// The mode is switched before the run and stays at print mode afterwards.
void frmVPrevia::pImprimir()
{
    iTamanoLetra = 8;
    sModoImpresion = MotorImpresion::ModoImprimir;
    pCorrida();
}

// m_datos is refilled from the opener's fields on every run. With no database open, a message is
// shown and nothing is drawn or printed.
void frmVPrevia::pCorrida()
{
    m_datos.sRuc = sRuc;
    m_datos.sRaSoc = sRaSoc;
    m_datos.sPeriodo = sPeriodo;
    m_datos.sFormulario = sFormulario;
    m_datos.bGl_recti = bGl_recti;
    m_datos.bAnexo = bAnexo;
    m_datos.sCORREL = sCORREL;
    m_datos.sNOrdenR = sNOrdenR;
    m_datos.sControl = sControl;
    m_datos.sCodReporte = sCodReporte;
    m_datos.iTamanoLetra = iTamanoLetra;
    if (!gdbBase) {
        msg::MsgBox(QStringLiteral("No hay una base de datos abierta."), 16);
        return;
    }
    if (sModoImpresion == MotorImpresion::ModoImprimir) {
        // The printer destination is named after the report code and the trimmed RUC, joined by an
        // underscore.
        DestinoImpresora impresora(sCodReporte + QLatin1Char('_') + vb::Trim(sRuc));
        // Only the print run gets a script record, built from the database, report folder, user,
        // report code, RUC and publication folders.
        MotorImpresion motor(sModoImpresion, impresora,
                             RegistroGuion{gdbBase.get(), gsRutaRpt, gsUsuario, sCodReporte, sRuc,
                                           CarpetasPublicacion::fRutasDelSistema(gsSysPath)});
        pCargar(m_datos, *gdbBase, motor);
    } else {
        // What is drawn stays on the pictures; printing later does not redraw them.
        {
            // The inner scope destroys the engine and destination before the pictures are asked to
            // repaint.
            DestinoPrevia previa(m_paginas);
            MotorImpresion motor(sModoImpresion, previa);
            pCargar(m_datos, *gdbBase, motor);
        }
        for (PicPrevia *p : picPrevia)
            p->update();
    }
}
