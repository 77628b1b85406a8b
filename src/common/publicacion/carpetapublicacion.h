#pragma once
// The folders a run publishes in, each opened once as the settings (or the
// environment) name it and then reached only through its descriptor, and
// the temporaries subfolder of each, where files are composed and where the
// folder's journals and copies lie.
//
// Folder modes are the office's. Where the file system keeps owners and
// modes, a run writes only in a temporaries subfolder of its own account
// that no other account can write in (".qx-temporales", or
// ".qx-temporales-<uid>" and then "-<uid>-2"... where another account took
// the name first, as in a sticky folder shared by several). Where it does
// not (a network share whose mount fixes every owner and mode, a FAT
// stick), nothing can be closed to others and every account can change
// every file by hand: all use ".qx-temporales" as they find it. A run never
// changes the mode of an entry it did not make.
#include "platform/fileid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The temporaries subfolder's name, and the start of the numbered ones.
inline constexpr char kNombreTemporales[] = ".qx-temporales";

// A temporaries subfolder, open.
struct Temporales {
    int fd = -1;
    QByteArray nombre;
    // This account's own and closed to the others, on a file system that
    // keeps owners and modes: what is in it was written by this account.
    bool propia = false;
};

// What a temporaries folder holds of the programs' own, by kind: one look.
struct ContenidoTemporales {
    QList<QByteArray> diarios, copias, marcas;
};
ContenidoTemporales fMirarTemporales(int fd);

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
    // Whether path names this very folder now (links followed, as settings name folders).
    bool esLaDe(const QString &ruta) const;
    bool mismaQue(const CarpetaPublicacion &otra) const { return m_id.sameAs(otra.m_id); }
    // As it was named, for messages.
    QString ruta() const { return m_ruta; }
    // A name of the folder for a message, shown as diario::fMostrable shows it.
    QString rutaDe(const QByteArray &nombre) const;

    // The temporaries this run writes in, found or made (then mode 0700).
    // Raises ErrorArchivo.
    const Temporales &temporales();
    // The temporaries whose journals and leftovers a run resolves and
    // cleans: this account's own closed ones, or where the file system
    // keeps no owners, the shared one. A look, once for the run (again
    // after the run made its own): nothing is made.
    const std::vector<Temporales> &temporalesAObedecer();

    // Whether the file system keeps owners and modes here (found out once,
    // when nothing there tells, with a file made in the shared temporaries
    // and removed).
    bool guardaDuenos();
    // Whether nombre holds another account's entry in a folder where only
    // an entry's owner may rename or remove it (sticky, as a folder shared
    // by several accounts): a leftover of that account's killed run, for its
    // own next run, or anything it put there. Not replaced, even where this
    // account owns the folder: a copy of it to put back could not be kept.
    bool ajeno(const QByteArray &nombre) const;

    // The mark of the temporaries t, which names them in the records of the
    // registrations whose journals lie there: the first one they hold (as
    // told by marcasVistas, when a look of the run's saw them), or one made
    // now (on the disk with t's next sync). "" when none can be made.
    QByteArray marca(const Temporales &t);
    void marcasVistas(const Temporales &t, const QList<QByteArray> &marcas);

    // Puts the folder's entries on the disk. 0 or errno; a folder that
    // cannot be synced at all (EINVAL) has nothing to sync.
    int sincronizar();
    static int sincronizar(const Temporales &t);

private:
    CarpetaPublicacion() = default;
    struct Vista;
    std::vector<Vista> mirar() const;
    const Temporales *abrirSub(const QByteArray &nombre);
    const Temporales &usar(const Temporales &t);
    std::optional<bool> probar();

    int m_fd = -1;
    fileid::FileId m_id;   // this run's, to tell two names of one folder apart
    mode_t m_modo = 0;
    QString m_ruta;
    std::deque<Temporales> m_abiertas;    // every subfolder this object opened, closed with it
    const Temporales *m_usada = nullptr;  // the one written in
    std::optional<bool> m_guarda;         // guardaDuenos(), once found out
    std::optional<std::vector<Temporales>> m_obedecer;   // temporalesAObedecer(), once looked at
    std::map<QByteArray, QByteArray> m_marcas;           // the mark of each temporaries, by name
};

// The folders of one run. The first is the report folder: spool names are
// handed out there.
class CarpetasPublicacion {
public:
    CarpetasPublicacion() = default;
    // Each folder opened once; one that cannot be opened is left out (there
    // is nothing of it to touch). The same folder named twice counts once.
    explicit CarpetasPublicacion(const QStringList &rutas);
    // The report and temporary folders of the system folder, where both
    // programs publish.
    static QStringList fRutasDelSistema(const QString &sysPath);
    // The PDF folder alone, when $QX_PRINTER_PDF names one: Qx381's prints
    // publish there too.
    static QStringList fCarpetaPdf();

    int cuantas() const { return int(m_carpetas.size()); }
    CarpetaPublicacion &carpeta(int i) const { return *m_carpetas[size_t(i)]; }
    // The index of that folder among the run's, -1 none.
    int indiceDe(const CarpetaPublicacion &carpeta) const;
    // The index of the folder a path of the program's own names; -1 none.
    int indiceDe(const QString &ruta) const;

private:
    std::vector<std::shared_ptr<CarpetaPublicacion>> m_carpetas;
};
