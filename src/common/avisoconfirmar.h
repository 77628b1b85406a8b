#pragma once
// The window's text for a write that is stored though its COMMIT reported
// an error (the disk or the network failed while confirming it): hecho
// says what was kept, and the user checks the disk before going on.
#include "platform/database.h"

#include <QString>

QString fAvisoAlConfirmar(const QString &hecho, const DbError &error);
