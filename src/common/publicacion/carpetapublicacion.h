#pragma once
// The folders a run publishes in, each opened once as the settings (or the
// environment) name it and then reached only through its descriptor, and
// the temporaries subfolder of each, where files are composed and journals
// kept.
//
// Folder modes are the office's. Where the file system keeps owners and
// modes, a run writes only in a temporaries subfolder of its own account
// that no other account can write in (".qx-temporales", or
// ".qx-temporales-<uid>" and then "-<uid>-2"... where another account took
// the name first, as in a sticky folder shared by several). Where it does
// not (a network share whose mount fixes every owner and mode, a FAT
// stick), nothing can be closed to others and every account can change
// every file by hand: all use ".qx-temporales" as they find it.
#include "platform/fileid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <deque>
#include <vector>

// The temporaries subfolder's name, and the start of the numbered ones.
inline constexpr char kNombreTemporales[] = ".qx-temporales";

// A temporaries subfolder: open, and what is known of it.
struct Temporales {
    int fd = -1;
    QByteArray nombre;
    fileid::FileId id;
    // This account's own and closed to the others, on a file system that
    // keeps owners and modes: what is in it was written by this account.
    bool propia = false;
};

class CarpetaPublicacion {
public:
    // The folder at ruta, opened once: while the object lives, the same one
    // for every caller that names that path. Raises ErrorArchivo (76 when
    // it does not exist, 75 without access).
    static std::shared_ptr<CarpetaPublicacion> abrir(const QString &ruta);
    ~CarpetaPublicacion();
    CarpetaPublicacion(const CarpetaPublicacion &) = delete;
    CarpetaPublicacion &operator=(const CarpetaPublicacion &) = delete;

    int fd() const { return m_fd; }
    const fileid::FileId &id() const { return m_id; }
    // As it was named, for messages.
    QString ruta() const { return m_ruta; }
    QString rutaDe(const QByteArray &nombre) const;

    // The temporaries this run writes in, found or made (then mode 0700).
    // Raises ErrorArchivo.
    const Temporales &temporales();
    // The temporaries whose journals and leftovers a run resolves and
    // cleans: this account's own closed ones, or where the file system
    // keeps no owners, the shared one. A look: nothing is made.
    std::vector<Temporales> temporalesAObedecer();
    // The temporaries subfolder nombre as it is now (fd -1 when it is not
    // a folder there), never through a link.
    Temporales abrirTemporales(const QByteArray &nombre);
    // The path of the temporaries a run writes in, or would write in.
    QString rutaTemporales();

    // Whether the file system keeps owners and modes here (found out once
    // for each device, with a folder made and removed when nothing tells).
    bool guardaDuenos();
    // Whether nombre holds another account's entry in a folder where only
    // an entry's owner may rename or remove it (sticky, as a folder shared
    // by several accounts): a leftover of that account's killed run, for its
    // own next run, or anything it put there. Not replaced, even where this
    // account owns the folder: a copy of it to put back could not be kept.
    bool ajeno(const QByteArray &nombre) const;

    // Puts the folder's entries on the disk (the name of a temporaries
    // subfolder made by this run first). 0 or errno; a folder that cannot be
    // synced at all (EINVAL) has nothing to sync.
    int sincronizar();
    // The same for the temporaries subfolder open at fd (one of this
    // folder's), its own name first when this run made it.
    int sincronizarTemporales(const Temporales &t);

private:
    CarpetaPublicacion() = default;
    // The candidates' entries as they are: each open, or -1.
    struct Vista;
    std::vector<Vista> mirar();
    bool guardaDuenos(const std::vector<Vista> &vistas);
    Temporales abrirSub(const QByteArray &nombre, bool *cerrada);

    int m_fd = -1;
    fileid::FileId m_id;
    mode_t m_modo = 0;
    QString m_ruta;
    std::deque<Temporales> m_abiertas;    // every subfolder this object opened, closed with it
    int m_usada = -1;                     // the one written in (index in m_abiertas)
};

// The folders of one run. The first is the report folder: spool names are
// handed out there.
class CarpetasPublicacion {
public:
    CarpetasPublicacion() = default;
    // Each folder opened once; one that cannot be opened is left out (there
    // is nothing of it to touch). The same folder named twice counts once.
    explicit CarpetasPublicacion(const QStringList &rutas);
    // The folders the programs publish in: the report and temporary
    // folders of the system folder, and the PDF folder ($QX_PRINTER_PDF)
    // when it names one.
    static QStringList fRutasDeLaCorrida(const QString &sysPath);
    // The PDF folder alone, when $QX_PRINTER_PDF names one.
    static QStringList fCarpetaPdf();

    int cuantas() const { return int(m_carpetas.size()); }
    CarpetaPublicacion &carpeta(int i) const { return *m_carpetas[size_t(i)]; }
    // The index of the folder with that identity, -1 none.
    int indice(const fileid::FileId &id) const;
    // The index of the folder a path of the program's own names; -1 none.
    int indiceDe(const QString &ruta) const;

private:
    std::vector<std::shared_ptr<CarpetaPublicacion>> m_carpetas;
};
