#pragma once
// Files for the host that appear whole or not at all.
//
// A print script, a receipt or its text is composed under a temporary name in
// its destination folder's temporaries, a name the host never reads, and
// gets its final name by an atomic rename only when it is complete; a
// spooled file gets its SPOOL row and its name in one transaction
// (fRegistrarYPublicar, publicacion/publicacion.h).
//
// A run that fails before the rename leaves nothing under a final name: the
// temporary file goes with its object. A run that is killed leaves its
// temporary file behind, unlocked; the next run's limpiarHuerfanos removes it.
#include "common/errorarchivo.h"
#include "common/publicacion/carpetapublicacion.h"
#include "platform/heldfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class DiarioPublicacion;   // what a registration renames, written down first (publicacion/diariopublicacion.h)

// A file being composed in its destination folder's temporaries subfolder
// (made when first needed, mode 0700 where modes are kept), under a name
// ".qx-<random>.tmp" (never *.PRN, *.txt or *.TXT). The process holds an
// exclusive flock on it while the object lives, so the kernel tells whether
// its owner still runs; the destructor removes it unless it was published.
//
// Write it through escribir/escribirLineas, or open ruta() in place (QFile
// WriteOnly): never through a QSaveFile, whose rename would replace the file
// and leave the lock behind on the old one.
class ArchivoTemporal {
public:
    // Raises ErrorArchivo (76 when the folder does not exist, 75 when it
    // cannot be written or its temporaries cannot be this account's own,
    // 61 on a full disk).
    explicit ArchivoTemporal(const QString &carpeta);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal &) = delete;
    ArchivoTemporal &operator=(const ArchivoTemporal &) = delete;

    // Where the file is now: its temporary name, or its final one once published.
    QString ruta() const { return m_ruta; }
    bool publicado() const { return m_publicado; }

    // Replaces the whole content. Raises ErrorArchivo (61 disk full, 57).
    void escribir(const QByteArray &datos);
    // The content as it stands, read through the file held (never by its
    // path, which someone may have put a link under). Raises ErrorArchivo.
    QByteArray leer() const;
    // Replaces the content with the lines in Windows-1252, each ended by CR LF.
    void escribirLineas(const QStringList &lineas);

    // Flushes the file to disk and renames it onto destino, a plain name of
    // the folder it was made for (its path); an existing file of that name
    // is replaced. With the journal that fRegistrarYPublicar hands its
    // callback, the rename waits until the registration names its files
    // (before its commit; ruta() and publicado() change then): it is
    // written down (and synced) in its folder's journal with the
    // registration's other renames before any is made, and the file it
    // replaces is kept until the commit (a second name of it beside the
    // journal), so that a failure, a kill or a power cut puts it back as it
    // was, and a new name is taken away. Anything there but a file, or
    // another account's file where only its owner may replace it, is not
    // replaced.
    // Raises ErrorArchivo (75 when destino is not in the folder, or cannot
    // be written, ...); then nothing has changed.
    void publicar(const QString &destino, DiarioPublicacion *diario = nullptr);

    // Removes the temporary files of the folder that no running process
    // holds (left by a killed run); returns how many. Files of living
    // holders, this process's included, stay. Errors are passed over. Only
    // the temporaries a run obeys are listed (this account's own, or the
    // shared ones where no owners are kept), not the folder's own files,
    // and neither the journals of registrations nor the files they keep,
    // which only fRecuperarPublicaciones resolves.
    static int limpiarHuerfanos(const QString &carpeta);

private:
    std::shared_ptr<CarpetaPublicacion> m_carpeta;
    Temporales m_temporales;
    heldfile::Held m_archivo;
    QString m_ruta;
    bool m_publicado = false;
};
