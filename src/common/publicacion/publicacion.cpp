#include "common/publicacion/publicacion.h"
#include "common/errorarchivo.h"
#include "common/publicacion/diariopublicacion.h"
#include "common/publicacion/recuperacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "common/spool.h"
#include "platform/runlog.h"

#include <QFile>

#include <cerrno>

namespace {

enum class Desenlace { Registrada, NoRegistrada, Desconocido };

// After a COMMIT that reported an error (its transaction over), while the
// journals are still held so that no other run resolves them meanwhile:
// whether the registration's record reads as stored now. Only for the
// report: what reaches the disk may still differ (a folder whose sync
// failed), so the journals stay either way.
Desenlace fDesenlace(Database &db, const QByteArray &clave)
{
    try {
        Transaction lectura(db, false);
        return registro::fLeer(db).registrada(clave) ? Desenlace::Registrada : Desenlace::NoRegistrada;
    } catch (const DbError &) {
        return Desenlace::Desconocido;
    }
}

} // namespace

int fRecuperarPublicaciones(Database &db, CarpetasPublicacion &carpetas)
{
    // A look without the lock first, that holds nothing: almost always
    // there is nothing to resolve.
    if (!recuperacion::fHayQueResolver(carpetas))
        return 0;
    // Under the write lock, so that no registration hands out a name of
    // theirs again while they are resolved.
    Transaction transaccion(db, true);
    const registro::Tabla tabla = registro::fLeer(db);
    const recuperacion::Resolucion r = recuperacion::fResolver(tabla, carpetas);
    // The journals' removal on the disk before their records go; when it
    // cannot be, the records stay.
    for (const auto &t : r.aSincronizar) {
        if (CarpetaPublicacion::sincronizar(t.second) != 0)
            return r.resueltos;
    }
    registro::fQuitar(db, r.registrosQuitables);
    transaccion.commit();
    return r.resueltos;
}

int fRecuperarPublicaciones(Database &db, const QStringList &rutas)
{
    CarpetasPublicacion carpetas(rutas);
    return fRecuperarPublicaciones(db, carpetas);
}

QString fRegistrarYPublicar(Database &db, CarpetasPublicacion &carpetas, const QString &codRep,
                            const QVariant &tipDoc, const QString &docId, const QString &usuario,
                            const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar,
                            std::optional<DbError> *errorAlConfirmar)
{
    if (carpetas.cuantas() == 0)
        throw ErrorArchivo(vbFileError(ENOENT), QStringLiteral("No se encontró la carpeta de reportes."));
    std::optional<Transaction> transaccion(std::in_place, db, true);
    registro::Tabla tabla = registro::fLeer(db);
    if (tabla.base.isEmpty()) {
        // The identifier the journals write down, made once and committed
        // on its own: a journal must never name one that a killed first
        // registration did not store, or it could not be told from another
        // database's. Nothing before SPOOL is found to be the host's.
        fComprobarSpool(db, tipDocColumn);
        tabla.base = registro::fHacerBase(db);
        transaccion->commit();
        transaccion.emplace(db, true);
    }
    const recuperacion::Resolucion previa = recuperacion::fResolver(tabla, carpetas);
    CarpetaPublicacion &reportes = carpetas.carpeta(0);
    const QString archivo = fRegistrarSpool(db, codRep, tipDoc, docId, usuario, tipDocColumn,
                                            [&](const QString &nombre) { return reportes.ajeno(QFile::encodeName(nombre)); });
    DiarioPublicacion diario(carpetas, tabla.base);
    // The journals resolved, and those whose records go, on the disk with
    // the new journals' folders, once.
    for (const auto &t : previa.aSincronizar)
        diario.sincronizarAntesDeNombrar(t.first, t.second);
    try {
        publicar(archivo, diario);
        diario.anotar();
        diario.copiar();
        diario.sincronizarDiarios();
        diario.nombrar();
        diario.sincronizarCarpetas();
        registro::fAnotar(db, diario.registro());
        registro::fQuitar(db, previa.registrosQuitables);
    } catch (...) {
        // Still under the write lock: nobody has seen the names yet.
        diario.deshacer();
        throw;
    }
    try {
        transaccion->commit();
    } catch (const DbError &e) {
        // The COMMIT may or may not have reached the disk: the record that
        // did decides at the next run, with the journals and the copies.
        transaccion.reset();
        const Desenlace desenlace = fDesenlace(db, diario.registro().clave);
        diario.soltar();
        switch (desenlace) {
        case Desenlace::Registrada:
            runlog::write(QStringLiteral("El archivo %1 quedó registrado y publicado, aunque la base de datos "
                                         "informó el error %2 al confirmarlo: %3")
                              .arg(archivo)
                              .arg(e.number)
                              .arg(e.description));
            if (errorAlConfirmar)
                *errorAlConfirmar = e;
            return archivo;
        case Desenlace::NoRegistrada:
            throw;
        case Desenlace::Desconocido:
            runlog::write(QStringLiteral("No se pudo saber si el archivo %1 quedó registrado; la próxima corrida lo "
                                         "decide por los diarios de la publicación %2.")
                              .arg(archivo, QString::fromLatin1(diario.registro().clave)));
            throw;
        }
    }
    diario.quitar();
    return archivo;
}
