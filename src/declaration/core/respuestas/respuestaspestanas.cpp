/*
 * Holds the per-page tables of the declaration window's six tabs, and the click handler that
 * applies one row of them. A row can check the header, show the frames and ask focus for a
 * control, a box or a box chosen from the enabled ones. The declaration table checks the header
 * before pages 1 to 5. The sent table only shows frames, and asks focus for one control on page 0.
 */
#include "declaration/core/respuestas/respuestaspestanas.h"

const respuestas::TablaPestanas &respuestas::tablaPestanasDeclaracion()
{
    using F = FocoPagina;
    // Row i belongs to page i; its fields are read as validarCabecera, mostrarMarcos, foco,
    // control and casilla.
    static const TablaPestanas t{{
        {false, true, F::Control, ctl381::TxtTelefono, 0},
        {true, true, F::Casilla, QString(), 300},
        {true, true, F::Casilla, QString(), 103},
        {true, true, F::Creditos, QString(), 0},
        {true, true, F::Deuda, QString(), 0},
        {true, true, F::Control, ctl381::TxtNombreA, 0},
    }};
    return t;
}

const respuestas::TablaPestanas &respuestas::tablaPestanasEnviada()
{
    using F = FocoPagina;
    static const TablaPestanas t{{
        {false, false, F::Control, QStringLiteral("TxtNumOrdenE"), 0},
        {false, true, F::Ninguno, QString(), 0},
        {false, true, F::Ninguno, QString(), 0},
        {false, true, F::Ninguno, QString(), 0},
        {false, true, F::Ninguno, QString(), 0},
        {false, true, F::Ninguno, QString(), 0},
    }};
    return t;
}

void respuestas::SSTab1_Click(ModeloCasillas &m, EstadoVentana &v, Cabecera *cabecera, int pagina,
                              const TablaPestanas &t)
{
    // Recorded even when the page is out of range, before the early return.
    v.pagina = pagina;
    if (pagina < 0 || pagina > 5)
        return;
    const FilaPestana &f = t[size_t(pagina)];

    // Frames are hidden first; a failing header returns with them hidden and with iPestana and
    // helpContext unchanged. A null cabecera skips the check.
    if (f.validarCabecera) {
        v.mostrarFrames(false, false, false, false);
        // The data pages stay empty until the header is correct.
        if (cabecera && !cabecera->ValidaContForm1())
            return;
    }
    if (f.mostrarMarcos)
        v.mostrarFrames(true, true, true, true);

    switch (f.foco) {
    case FocoPagina::Ninguno:
        break;
    case FocoPagina::Control:
        v.pedirFoco(f.control);
        break;
    case FocoPagina::Casilla:
        v.pedirFoco(ctl381::caja(f.casilla));
        break;
    case FocoPagina::Creditos:
        // When frame 3 is shown, focus goes to 114 if it is enabled, else to 120; otherwise to 130
        // when frame 0 is shown; with neither, no focus is asked.
        if (v.frame[3])
            v.pedirFoco(ctl381::caja(m.habilitada(114) ? 114 : 120));
        else if (v.frame[0])
            v.pedirFoco(ctl381::caja(130));
        break;
    case FocoPagina::Deuda: {
        // Focus goes to the first enabled box of 137, 140 and 141, else to 145; a disabled 137 is
        // also emptied.
        int foco = 145;
        for (int n : {137, 140, 141}) {
            if (m.habilitada(n)) {
                foco = n;
                break;
            }
        }
        v.pedirFoco(ctl381::caja(foco));
        if (!m.habilitada(137))
            m.setTexto(137, QString());
        break;
    }
    }
    // Reached only when the header check passed or was not asked.
    v.iPestana = pagina;
    v.helpContext = contextoAyuda(pagina);
}

void respuestas::SSTab1_Click(ModeloCasillas &m, EstadoVentana &v, Cabecera &cabecera, int pagina)
{
    // Binds the declaration table; the sent table is passed through the five-argument form.
    SSTab1_Click(m, v, &cabecera, pagina, tablaPestanasDeclaracion());
}
