/*
 * Shows a DbError in a message box, with its number below the description.
 */
#include "declaration/core/comandos/errorcomando.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"

void pMostrarError(const DbError &e)
{
    msg::MsgBox(e.description + QLatin1Char('\n') + vb::Str(e.number), 0, QStringLiteral("Error"));
}
