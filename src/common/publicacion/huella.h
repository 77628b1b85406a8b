#pragma once
// A file known by what it holds: its size and the digest of its bytes, as
// a journal writes them down, checked on a folder's descriptor just before
// a name is renamed or removed for a journal.
#include "common/publicacion/diarioformato.h"

namespace diario {

// The bytes of the open file fd, from its start. 0 or the errno.
int fHuella(int fd, Huella *h);

// Whether nombre, in the folder open at dirfd, is a regular file (never a
// link) whose bytes are h's.
bool fContiene(int dirfd, const QByteArray &nombre, const Huella &h);

// Whether nombre is free in the folder: no entry at all.
bool fLibre(int dirfd, const QByteArray &nombre);

} // namespace diario
