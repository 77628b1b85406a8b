/*
 * Runs the viewer of a sent declaration: it fills the shared box model from the send's stored
 * rows, keeps most boxes locked and lets the user register only the order number. Form_Load resets
 * globals and calls CargaIdent, which loads through pCargarCasillas using a VentanaCarga adapter.
 * The loaded rows land in leido.filas and the listed number in leido.norden, which CmdGrabar_Click
 * later hands to fRegistrarNumeroOrden. bModificado follows edits of the order-number field and is
 * cleared after the load and after a successful registration; cmdCancelar_Click uses it to offer
 * saving before closing.
 */
#include "visorenviada.h"
#include "declaration/core/comandos/cargar.h"
#include "declaration/core/comandos/errorcomando.h"
#include "declaration/core/casillas/formatoimporte.h"
#include "declaration/core/casillas/listacasillas.h"
#include "declaration/core/respuestas/respuestasayuda.h"
#include "declaration/core/respuestas/respuestaspestanas.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"

namespace {

ContextoCalculo contexto(VisorEnviada &v)
{
    ContextoCalculo c = ContextoCalculo::enviada();
    // The handlers are checked at call time, so they can be assigned after construction.
    c.enfocar = [&v](int n) {
        if (v.alEnfocarCasilla)
            v.alEnfocarCasilla(n);
    };
    c.mostrarPagina = [&v](int p) {
        if (v.alMostrarPagina)
            v.alMostrarPagina(p);
    };
    return c;
}

// The viewer as the shared loading sees it: a stored declaration (iAccion 1)
// whose RUC is the text of TxtNumRuc.
class VentanaCarga : public VentanaDeclaracion {
public:
    explicit VentanaCarga(VisorEnviada &v) : m_v(v) {}
    ModeloCasillas &modelo() override { return m_v.modelo; }
    QList<int> aCasillas() const override { return m_v.aCasillas; }
    int iAccion() const override { return 1; }
    QString sRuc() const override { return m_v.modelo.campo(Campos::TxtNumRuc); }
    QString sPuedeRegistrar() const override { return QString(); }
    QString caption() const override { return m_v.ventana.titulo; }
    bool DeclaracionCompleta() override { return false; }
    bool ValidaDeclaracion() override { return false; }
    bool ValidaPeriodo(const QString &) override { return false; }
    // The send as loaded, for the registration of its order number.
    DeclaracionLeida &leida() override { return m_v.leido.filas; }

private:
    VisorEnviada &m_v;
};

// The stored answers in the order the load selects them.
const QList<QPair<QString, QString>> &respuestasGuardadas()
{
    // Each pair is a stored field and the option control selected from it; the list is built once.
    static const QList<QPair<QString, QString>> l = {
        {Campos::sExonerado, Campos::OptTipoCont}, {Campos::sConvenio, Campos::OptConvEstab},
        {Campos::sIEAN, Campos::OptIEAN},          {Campos::sAnexo, Campos::OptAnexo},
        {Campos::sAgraria, Campos::OptAgraria},    {Campos::sDomiciliado, Campos::OptDomiciliado},
        {Campos::sRectifica, Campos::OptRectifica},
    };
    return l;
}

} // namespace

VisorEnviada::VisorEnviada(ModeloCasillas &m, QObject *parent)
    : QObject(parent), modelo(m), respuestas(m, ventana),
      m_despacho(m, contexto(*this), tablaDespachoEnviada(), this)
{
    ventana.titulo = visor::Titulo;
    respuestas.perfil = PerfilRespuestas::enviada();
    respuestas.calculos = CalculosRespuestas::de(m_despacho.calculos());
    // Form_Load also sets this field, so it clears the flag as its last step.
    connect(&modelo, &ModeloCasillas::campoCambiado, this, [this](const QString &c) {
        if (c == CamposEnviada::TxtNumOrdenE)
            bModificado = true;
    });
}

void VisorEnviada::pEstadoInicial(ModeloCasillas &m)
{
    // Every box starts locked and grey; the lines below unlock only the few the viewer edits.
    for (int n : ListaCasillas::aCasillas()) {
        m.agregar(n);
        m.setHabilitada(n, true);
        m.setBloqueada(n, true);
        m.setColor(n, Color::Gris);
    }
    for (int n : {117, 120, 128, 131}) {
        m.setBloqueada(n, false);
        m.setColor(n, Color::Cyan);
    }
    m.setBloqueada(137, false);
    m.setMaxLength(137, 1);
    m.setBloqueada(208, false);
    // Box 208 is unlocked but disabled.
    m.setHabilitada(208, false);
    m.setColor(208, Color::Blanco);
    m.setCampo(Campos::Habilitado, QStringLiteral("0"));
}

void VisorEnviada::Form_Load(Database &db)
{
    gsTasa.clear();
    gsAceptaInconsistencias.clear();
    giEstadoGrabacion = 0;
    ventana.pagina = 0;
    ventana.iPestana = 0;
    iTabActual = 0;
    // gsCorrel must hold the send's CORREL before CargaIdent, since the load's origin is built
    // from it.
    gsCorrel.clear();
    gsCorrel = fila.correl;

    // bCargando stays true for the rest of Form_Load and is cleared by the destructor even when
    // something throws.
    struct Cargando {
        ModeloCasillas &m;
        explicit Cargando(ModeloCasillas &mm) : m(mm) { m.bCargando = true; }
        ~Cargando() { m.bCargando = false; }
    } cargando(modelo);

    // Needed before CargaIdent, which hands these boxes to the load and clears them when the load
    // fails.
    aCasillas = ListaCasillas::aCasillas();
    CargaIdent(db);
    ventana.mostrarFrames(false, false, false, false);

    // Runs after CargaIdent so the options reflect the loaded fields.
    for (const auto &r : respuestasGuardadas())
        respuestas.seleccionar(r.second, modelo.campo(r.first));

    if (vb::Trim(modelo.campo(Campos::sRectifica)) == QLatin1String("0") && giModoEnviada == 1) {
        if (respuestas::sinRespuesta(modelo, Campos::OptAgraria))
            ventana.setHabilitado(ctl381::Label1_9, false);
        if (respuestas::sinRespuesta(modelo, Campos::OptIEAN)) {
            modelo.setCampo(Campos::OptAnexo, QString());
            ventana.setHabilitado(ctl381::Label1_8, false);
        }
    }

    modelo.setCampo(CamposEnviada::TxtNumOrdenE, vb::Trim(fila.norden));
    // leido keeps the listed number untrimmed; fRegistrarNumeroOrden trims both sides when it
    // compares.
    leido.norden = fila.norden;
    leido.nordenIncierto.clear();
    modelo.setCampo(CamposEnviada::TxtControl, vb::Trim(fila.control));

    calculos().Calcular113();
    // A taxpayer with a stability agreement keeps the tax as it was sent;
    // for the others the box's change recomputes it.
    modelo.setTexto(113, modelo.campo(Campos::sValor113));

    bModificado = false;
}

void VisorEnviada::CargaIdent(Database &db)
{
    // Setting the RUC first lets the adapter's sRuc read it during the load.
    modelo.setCampo(Campos::TxtNumRuc, fila.docIdD);
    modelo.setCampo(Campos::TxtRazon, fila.nombre);
    // Setting the name loads the send (TxtRazon_Change).
    if (!fCargarEnviada(db))
        for (int n : aCasillas)
            modelo.setTexto(n, QString());
    // Assigned only after the load has run.
    gsPeriodo = QStringLiteral("1998");
}

bool VisorEnviada::fCargarEnviada(Database &db)
{
    VentanaCarga v(*this);
    bool hay = false;
    try {
        // Returns whether the send had rows; a DbError is shown and counts as no load.
        hay = pCargarCasillas(v, db, OrigenCarga::enviada(gsCorrel));
    } catch (const DbError &e) {
        pMostrarError(e);
        return false;
    }
    // The payment control shows the amount paid as box 180 shows it.
    modelo.setCampo(Campos::Importe, modelo.texto(180));
    return hay;
}

FiltroTeclas::AccionTecla VisorEnviada::TxtValor_KeyPress(int casilla, int tecla) const
{
    return FiltroTeclas::fTeclaCasilla(casilla, tecla, modelo.campo(Campos::OptIEAN), modelo.campo(Campos::OptAnexo),
                                       modelo.habilitada(113), FiltroTeclas::Teclado::enviada());
}

void VisorEnviada::TxtValor_LostFocus(int casilla)
{
    FormatoImporte::pAlSalir(modelo, casilla, FormatoImporte::Salida::enviada());
}

void VisorEnviada::SSTab1_Click(int pagina)
{
    respuestas::SSTab1_Click(modelo, ventana, nullptr, pagina, respuestas::tablaPestanasEnviada());
    // Kept equal to the tab the shared handler selected.
    iTabActual = ventana.iPestana;
}

void VisorEnviada::pAyudaFondo()
{
    respuestas::pAyudaFondo(ventana, respuestas::AyudaGeneralEnviada);
}

bool VisorEnviada::CmdGrabar_Click(Database &db)
{
    ResultadoRegistro r;
    try {
        // The RUC comes from the box field and the CORREL from gsCorrel; leido is updated inside
        // with what was stored.
        r = fRegistrarNumeroOrden(db, modelo.campo(Campos::TxtNumRuc), gsCorrel,
                                  fNumeroOrden(modelo.campo(CamposEnviada::TxtNumOrdenE)), leido);
    } catch (const DbError &e) {
        pMostrarError(e);
        return false;
    }
    if (r.estado != RegistroOrden::Registrado) {
        // SinEnvio, SinLeer and any other refusal each get their own message, and nothing is
        // marked as saved.
        const QString texto = r.estado == RegistroOrden::SinEnvio ? visor::MsgNoRegistrado
            : r.estado == RegistroOrden::SinLeer                   ? visor::MsgNoLeida
                                                                   : visor::MsgOrdenAjena;
        msg::MsgBox(texto, 48, ventana.titulo);
        return false;
    }
    // A warning about the COMMIT comes before the success message.
    if (!r.aviso.isEmpty())
        msg::MsgBox(r.aviso, 48, ventana.titulo);
    msg::MsgBox(visor::MsgRegistrado, 48, QStringLiteral("Mensaje"));
    giEstadoGrabacion = 1;
    bModificado = false;
    return true;
}

VisorEnviada::Cierre VisorEnviada::cmdCancelar_Click(Database &db)
{
    // Set before any registration attempt; a successful one then sets giEstadoGrabacion to 1.
    giEstadoGrabacion = 3;
    if (bModificado && msg::MsgBox(visor::MsgGuardarCambios, 36, ventana.titulo) == msg::Yes)
        return CmdGrabar_Click(db) ? Cierre::TrasRegistro : Cierre::Quedar;
    return Cierre::Normal;
}
