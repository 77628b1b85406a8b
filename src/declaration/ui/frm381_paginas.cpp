// The pages of Frm381 brought forward from code, and the window's state as
// the answers and the rules see it (EstadoVentana).
#include "declaration/core/respuestas/respuestasventana.h"
#include "declaration/ui/frm381.h"
#include "declaration/ui/txtcasilla.h"
#include <QLineEdit>
#include <QTabWidget>

namespace {

const char *const kContextoAyuda = "HelpContextID";

} // namespace

void Frm381::pMostrarPaginaBloqueada(int pagina)
{
    // A page brought forward by a check is no entry of the user's.
    if (SSTab1->currentIndex() == pagina)
        return;
    const QSignalBlocker b(SSTab1);
    SSTab1->setCurrentIndex(pagina);
}

void Frm381::pAplicarPagina(const EstadoVentana &v)
{
    for (int i = 0; i <= 5; ++i) {
        QWidget *f = Frame1(i);
        if (f && f->isHidden() == v.frame[i])
            f->setVisible(v.frame[i]);
    }
    iPestana = v.iPestana;
    SSTab1->setProperty(kContextoAyuda, v.helpContext);
}

void Frm381::pLeerVentana(EstadoVentana &v)
{
    v.iPestana = iPestana;
    v.pagina = SSTab1->currentIndex();
    for (int i = 0; i <= 5; ++i) {
        if (QWidget *f = Frame1(i))
            v.frame[i] = !f->isHidden();
    }
    const QVariant contexto = SSTab1->property(kContextoAyuda);
    if (contexto.isValid())
        v.helpContext = contexto.toInt();
    v.ayuda = TxtAyuda->text();
    v.ayuda1 = TxtAyuda1->text();
    v.colorAyuda = TxtCasilla::fBgr(TxtAyuda->palette().color(QPalette::Text));
    // The page a check brings forward is in front, with its content, before
    // its message box.
    v.alMostrarPagina = [this, &v](int p) {
        pMostrarPaginaBloqueada(p);
        pAplicarPagina(v);
    };
}

void Frm381::pTraerPagina(int pagina)
{
    if (pagina < 0 || pagina >= SSTab1->count())
        return;
    EstadoVentana v;
    pLeerVentana(v);
    v.alMostrarPagina = nullptr;
    v.mostrarPagina(pagina);
    pMostrarPaginaBloqueada(pagina);
    pAplicarPagina(v);
}
