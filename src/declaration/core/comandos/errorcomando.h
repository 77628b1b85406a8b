#pragma once
// The box of an unexpected error inside a command: description, line feed,
// the number with its leading blank, titled "Error".
#include "platform/database.h"

void pMostrarError(const DbError &e);
