/*
 * Puts a stored declaration into its window. pCargarCasillas reads it through fCargarDeclaracion,
 * keeps what was read as the window's leida(), and hands each DET value to pMostrarCasilla. That
 * function routes a value by its numeric code to a named control, to the global gsTasa, or to the
 * box store. Codes with their own control are settled by the switch before the box store is asked,
 * so they never reach fTextoCargado.
 */
#include "declaration/core/comandos/cargar.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"

void pMostrarCasilla(VentanaDeclaracion &v, const QString &codigo, const QString &valor, const FormatosCarga &f)
{
    // vb::Val of the trimmed code takes its leading number: " 200" gives 200. A code with no
    // leading digits gives 0, which no case matches, so it goes to the box store's existe check.
    const int n = static_cast<int>(vb::Val(vb::Trim(codigo)));
    switch (n) {
    // The save writes 2 and 721 from the window's RUC and the program version (fValoresDet), so
    // the load shows nothing for them.
    case 2:
    case 721:
        return;
    case 5: v.setControl(Campos::TxtNumOrden, valor); return;
    case 28: v.setControl(Campos::TxtTelefono, valor); return;
    case 200:
        // An eight-character value abcdefgh is shown as gh/ef/abcd: the last two characters, then
        // characters 5 and 6, then the first four.
        v.setControl(Campos::MkePeriodo, vb::Right(valor, 2) + QLatin1Char('/') + vb::Mid(valor, 5, 2)
                                             + QLatin1Char('/') + vb::Left(valor, 4));
        return;
    case 987: v.setControl(Campos::FormaPago, valor); return;
    case 988: v.setControl(Campos::sDomiciliado, valor); return;
    case 989: v.setControl(Campos::sRectifica, valor); return;
    case 990: v.setControl(Campos::sAnexo, valor); return;
    case 991: v.setControl(Campos::sIEAN, valor); return;
    // The tax code has no control: it goes to gsTasa, which the save hands to fCodigoTasa to build
    // code 992 again.
    case 992: gsTasa = valor; return;
    case 993: v.setControl(Campos::sAgraria, valor); return;
    case 994: v.setControl(Campos::sConvenio, valor); return;
    case 995: v.setControl(Campos::sExonerado, valor); return;
    case 996: v.setControl(Campos::TxtNombre1A, valor); return;
    case 997: v.setControl(Campos::TxtNombre1N, valor); return;
    case 998: v.setControl(Campos::TxtNombreA, valor); return;
    case 999: v.setControl(Campos::TxtNombreN, valor); return;
    default:
        break;
    }
    // A code of no box of this declaration has nowhere to go.
    if (!v.modelo().existe(n))
        return;
    // The value is formatted with the load's formats, and the box keeps that text rather than the
    // stored digits.
    const QString texto = fTextoCargado(n, valor, f);
    v.modelo().setTexto(n, texto);
    // The modify set-up writes these back last: in the form the box shows,
    // not as the digits stored (the viewer keeps 113 as stored).
    if (n == 140) {
        v.setControl(Campos::sCasilla140, texto);
    } else if (n == 113) {
        v.setControl(Campos::sCasilla113, texto);
        v.setControl(Campos::sValor113, valor);
    }
}

bool pCargarCasillas(VentanaDeclaracion &v, Database &db, const OrigenCarga &o)
{
    if (v.iAccion() == 0)
        return false;
    // The accepted RUC and the trimmed TxtNumRuc control both go to the read, along with the
    // origin.
    DeclaracionCargada c = fCargarDeclaracion(db, v.sRuc(), vb::Trim(v.control(Campos::TxtNumRuc)), o);
    // Only the leida member is moved, so c.valores and the cheque fields stay usable below.
    v.leida() = std::move(c.leida);
    // Each value uses the origin's formats; o.formatos is dereferenced, so the origin must carry
    // them.
    for (const ValorDet &d : std::as_const(c.valores))
        pMostrarCasilla(v, d.codigo, d.valor, *o.formatos);
    // Without a header row the bank and cheque controls keep whatever they held before.
    if (c.hayCabecera) {
        v.setControl(Campos::Banco, c.banco);
        v.setControl(Campos::NumCheque, c.numcheque);
    }
    return !c.valores.isEmpty();
}
