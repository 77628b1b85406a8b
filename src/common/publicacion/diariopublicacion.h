#pragma once
// The journal of one registration, and the durable steps of a publication
// in their order:
//
//   1. write down: every rename handed, with the files it replaces, in the
//      journal (one write, one sync), the journal's folder on the disk;
//   2. copy: each file to be replaced gets a second name among its folder's
//      temporaries (a hard link, or a synced copy of its bytes), synced;
//   3. rename: each file onto its name;
//   4. sync the folders of the names given;
//   5. commit: the registration's transaction, with the journal's record
//      (fRegistrarYPublicar);
//   6. remove: the copies, then the journal.
//
// Whatever the moment a run is stopped at, the next one finds in the
// journal what it named, and the record in the database tells whether it
// stands. The journal is kept in the temporaries of the first of the
// run's folders whose file system keeps owners and modes, where no other
// account can write; on a share that keeps none, in the report folder's.
#include "common/publicacion/carpetapublicacion.h"
#include "common/publicacion/diariocontrol.h"
#include "common/publicacion/diarioformato.h"
#include "platform/heldfile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <vector>

class DiarioPublicacion {
public:
    // Made and held in the run's folders' temporaries; base is the
    // database's identifier. Raises ErrorArchivo.
    DiarioPublicacion(CarpetasPublicacion &carpetas, const QByteArray &base);
    // A journal that never wrote anything down named nothing: it goes.
    ~DiarioPublicacion();
    DiarioPublicacion(const DiarioPublicacion &) = delete;
    DiarioPublicacion &operator=(const DiarioPublicacion &) = delete;

    QByteArray nombre() const { return m_diario.name(); }
    QString ruta() const { return m_diario.path(); }
    // Its record in the database.
    QString clave() const;

    // The file open at fd, desde among the temporaries t of carpeta, is to
    // be renamed onto hacia (a plain name of carpeta, replaced if it is a
    // file) when the registration names its files; hecho is called once it
    // is. Raises ErrorArchivo.
    void renombrar(const CarpetaPublicacion &carpeta, const Temporales &t, const QByteArray &desde, int fd,
                   const QByteArray &hacia, std::function<void()> hecho);

    // The renames handed so far, and desde onto hacia (paths of one of the
    // run's folders, desde a finished file under a temporaries name there,
    // such as a printed document its writer holds) never replacing an entry
    // (noreplace; on a file system without its flag and without hard links
    // the empty file that reserves the name is written down too), are
    // written down and made now. Raises ErrorArchivo for the ones handed
    // before; returns this one's errno (EEXIST: the name is taken), desde
    // then where it was.
    int nombrarSinReemplazo(const QString &desde, const QString &hacia);

    // The temporaries t of the run's folder carpeta go to the disk with the
    // journal's own, before the commit (journals removed there, whose
    // records the commit removes).
    void sincronizarTambien(int carpeta, const Temporales &t);

    // Before the commit: what is still to be named is named, and the
    // folders of the names given synced. Raises ErrorArchivo.
    void ejecutar();
    // Committed: the copies of the replaced files go, then the journal (its
    // removal synced by the registration that removes its record).
    void terminar();
    // Not committed, under the write lock still: every name given is taken
    // back and that made sure of on the disk, then the journal goes. What
    // cannot be undone now is left with the journal, for the next run.
    void deshacer();
    // Whether it committed is left to the record that reaches the disk: the
    // journal and the copies stay for the next run.
    void soltar() { m_diario.close(); }

private:
    struct Pendiente {
        diario::Nombre n;
        std::function<void()> hecho;
    };

    int indiceDe(const CarpetaPublicacion &carpeta) const;
    // The journal's number of the run's folder i, written down with its
    // temporaries t when given.
    int carpetaAnotada(int i, const Temporales *t);
    void comprobar(const diario::Nombre &n) const;
    int anotar(const QByteArray &lineas);
    void sincronizarAntes();
    void nombrar(diario::Nombre *extra);
    diario::Lugares lugares() const;

    CarpetasPublicacion &m_carpetas;
    QByteArray m_base;
    int m_carpetaDiario = -1;   // the run's folder whose temporaries keep it
    Temporales m_temporales;
    heldfile::Held m_diario;
    bool m_cabecera = false;        // something written down
    std::vector<int> m_anotadas;    // the run's folder i is the journal's m_anotadas[i] (-1 not yet)
    std::vector<int> m_deAnotada;   // and back
    diario::Contenido m_escrito;    // folders and renames written down, in order (each perhaps made)
    QByteArray m_porAnotar;         // folder lines for the next write
    std::vector<Pendiente> m_pendientes;
    std::set<int> m_destinos;       // the run's folders of the names given
    // Temporaries to be on the disk before the renames (or the commit), by
    // folder and name; the journal's own until it is.
    std::map<std::pair<int, QByteArray>, Temporales> m_antes;
};
