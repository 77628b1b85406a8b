#pragma once
// The journals of one registration, one in each folder it publishes in,
// and the durable steps of a publication that fRegistrarYPublicar
// (publicacion.h) takes in their order:
//
//   1. anotar: every rename handed written down in its folder's journal,
//      with what the name holds now (one write for each journal);
//   2. copiar: each file to be replaced gets a second name beside the
//      journal (a hard link, or a synced copy of its bytes);
//   3. sincronizarDiarios: the journals, the copies and their temporaries
//      on the disk;
//   4. nombrar: each file onto its name;
//   5. sincronizarCarpetas: the folders of the names given;
//   then the commit, with the record of the journals' key; and quitar: the
//   copies, then the journals.
//
// Whatever the moment a run is stopped at, the next one finds in each
// folder's journal what was named there, and the record in the database
// tells whether it stands.
#include "common/publicacion/carpetapublicacion.h"
#include "common/publicacion/diarioformato.h"
#include "common/publicacion/recuperacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/heldfile.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

class DiarioPublicacion {
public:
    // base is the database's identifier. Nothing is made until a rename is
    // written down.
    DiarioPublicacion(CarpetasPublicacion &carpetas, const QByteArray &base);
    // A journal that never wrote anything down named nothing: it goes.
    // Others stay, for the next run, unless quitar or deshacer took them.
    ~DiarioPublicacion();
    DiarioPublicacion(const DiarioPublicacion &) = delete;
    DiarioPublicacion &operator=(const DiarioPublicacion &) = delete;

    // What the commit records: the key, and the marks of the temporaries
    // where the journals lie.
    registro::Registro registro() const;

    // The file open at fd, desde among the temporaries t of carpeta, is to
    // be renamed onto hacia (a plain name of carpeta, replaced if it is a
    // file) when the registration names its files; hecho is called once it
    // is. Raises ErrorArchivo.
    void renombrar(const CarpetaPublicacion &carpeta, const Temporales &t, const QByteArray &desde, int fd,
                   const QByteArray &hacia, std::function<void()> hecho);

    // The renames handed so far, and desde onto hacia (paths of one of the
    // run's folders, desde a finished file under a temporary name there,
    // such as a printed document its writer holds) never replacing an entry
    // (noreplace; on a file system without its flag and without hard links
    // the empty file that reserves the name is written down too), are
    // written down and made now. Raises ErrorArchivo for the ones handed
    // before; returns this one's errno (EEXIST: the name is taken), desde
    // then where it was.
    int nombrarSinReemplazo(const QString &desde, const QString &hacia);

    // The temporaries t of the run's folder carpeta go to the disk with the
    // journals' own, before the renames (journals removed there, or whose
    // absence lets their records go with the commit).
    void sincronizarAntesDeNombrar(int carpeta, const Temporales &t);

    // The steps, for what is still to be named. Each raises ErrorArchivo.
    void anotar();
    void copiar();
    void sincronizarDiarios();
    void nombrar();
    void sincronizarCarpetas();

    // Committed: the copies of the replaced files go, then the journals
    // (their removal synced by the registration that removes their record).
    void quitar();
    // Not committed, under the write lock still: every name given is taken
    // back and that made sure of on the disk, then the journals go. What
    // cannot be undone now is left with its journal, for the next run.
    void deshacer();
    // Whether it committed is left to the record that reaches the disk: the
    // journals and the copies stay for the next run.
    void soltar();

private:
    struct Diario {
        int carpeta = -1;
        Temporales temporales;
        heldfile::Held archivo;
        QByteArray marca;
        diario::Diario escrito;     // renames written down, in order (each perhaps made)
        QByteArray porEscribir;
        bool porSincronizar = false;
    };
    struct Pendiente {
        int carpeta = -1;
        diario::Nombre n;
        int fd = -1;                // the source, when its writer holds it open
        bool sinReemplazo = false;
        size_t indice = 0;          // its place in its folder's journal, once written down
        std::function<void()> hecho;
    };

    Diario &diarioDe(int carpeta);
    int anotarEn(Diario &d, const QByteArray &lineas);
    void mirarDestino(Pendiente &p) const;
    diario::Huella huellaDe(const Pendiente &p) const;
    recuperacion::Lugar lugarDe(const Diario &d) const;
    int nombrarLote();

    CarpetasPublicacion &m_carpetas;
    QByteArray m_base;
    QByteArray m_clave;
    std::deque<Diario> m_diarios;
    std::vector<Pendiente> m_pendientes;   // handed, not written down yet
    std::vector<Pendiente> m_lote;         // written down, not named yet
    std::set<int> m_destinos;              // the run's folders of the names given
    // Temporaries to be on the disk before the renames, by folder and name.
    std::map<std::pair<int, QByteArray>, Temporales> m_antes;
};
