// Preloaded into a program (LD_PRELOAD), it watches the file-system calls
// that decide what a crash or a power cut leaves, and can stop the program
// at one of them or make one fail, as a crash or a full disk would:
//
//   QX_TRAZA_ARCHIVOS=<file>   one line per call, in order, appended:
//       write <file>            a write to a regular file
//       fsync <file or folder>  fsync or fdatasync
//       rename <from> <to>      rename, renameat, renameat2
//       link <from> <to>        link, linkat
//       unlink <path>           unlink, unlinkat (a folder's removal too)
//     the fields separated by a tab, the paths absolute as the program gave
//     them (a descriptor's as the system names it).
//       parada <call> ...       where the program is stopped (the last line)
//       fallo <call> ...        a call made to fail (not made)
//   QX_TRAZA_ARCHIVOS_PARADA=<antes|tras>\t<call>\t<n>\t<text>
//     SIGKILL just before (or just after) the n-th call of that kind whose
//     line holds text (a text ended by '$': whose line ends with it):
//     nothing of the program's runs after it.
//   QX_TRAZA_ARCHIVOS_FALLO=<call>\t<n>\t<text>\t<errno>
//     the n-th such call fails with that errno without being made; up to
//     four such rules, one a line (a file system that refuses two calls).
//
// Calls the program makes through the C library's own streams, or SQLite's
// writes (pwrite), are not watched; SQLite's commit shows as the removal of
// its "-journal" file.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Regla {
    bool activa = false;
    bool tras = false;      // a stop: after the call, not before
    std::string llamada;    // write, fsync, rename, link, unlink
    long n = 0;
    std::string texto;
    int error = 0;          // a failure: its errno
    std::atomic<long> vistas{0};
};

struct Traza {
    int salida = -1;
    Regla parada;
    static constexpr int kFallos = 4;
    Regla fallos[kFallos];
    bool algunFallo = false;

    static void leer(Regla &r, const char *valor, bool conCuando, bool conError)
    {
        if (!valor || !*valor)
            return;
        std::string v(valor);
        std::string campos[5];
        int i = 0;
        size_t desde = 0;
        for (; i < 5; ++i) {
            const size_t tab = v.find('\t', desde);
            campos[i] = v.substr(desde, tab == std::string::npos ? std::string::npos : tab - desde);
            if (tab == std::string::npos) {
                ++i;
                break;
            }
            desde = tab + 1;
        }
        int k = 0;
        if (conCuando)
            r.tras = campos[k++] == "tras";
        r.llamada = campos[k++];
        r.n = std::atol(campos[k++].c_str());
        r.texto = campos[k++];
        if (conError)
            r.error = std::atoi(campos[k++].c_str());
        r.activa = i >= k && r.n > 0;
    }

    Traza()
    {
        if (const char *ruta = std::getenv("QX_TRAZA_ARCHIVOS"))
            salida = ::open(ruta, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        leer(parada, std::getenv("QX_TRAZA_ARCHIVOS_PARADA"), true, false);
        if (const char *fallo = std::getenv("QX_TRAZA_ARCHIVOS_FALLO")) {
            std::string resto(fallo);
            for (int i = 0; i < kFallos && !resto.empty(); ++i) {
                const size_t fin = resto.find('\n');
                leer(fallos[i], resto.substr(0, fin).c_str(), false, true);
                algunFallo = algunFallo || fallos[i].activa;
                resto = fin == std::string::npos ? std::string() : resto.substr(fin + 1);
            }
        }
    }
};

Traza &traza()
{
    static Traza t;
    return t;
}

template <typename F>
F siguiente(const char *nombre)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

std::string rutaDe(int fd)
{
    char enlace[64], ruta[4096];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(enlace, ruta, sizeof ruta - 1);
    return n > 0 ? std::string(ruta, size_t(n)) : std::string("?");
}

std::string rutaEn(int dirfd, const char *ruta)
{
    if (!ruta)
        return "?";
    if (ruta[0] == '/' || dirfd == AT_FDCWD)
        return ruta;
    return rutaDe(dirfd) + "/" + ruta;
}

// The line holds the rule's text (a text ended by '$': the line ends with it).
bool coincide(Regla &r, const char *llamada, const std::string &linea)
{
    if (!r.activa || r.llamada != llamada)
        return false;
    const bool alFinal = !r.texto.empty() && r.texto.back() == '$';
    const std::string texto = alFinal ? r.texto.substr(0, r.texto.size() - 1) : r.texto;
    const bool esta = alFinal ? linea.size() >= texto.size() && linea.compare(linea.size() - texto.size(), texto.size(), texto) == 0
                              : linea.find(texto) != std::string::npos;
    return esta && ++r.vistas == r.n;
}

// Writes the line down and applies the rules before the call; false when the
// call must fail (errno set).
bool antes(const char *llamada, const std::string &a, const std::string &b, bool *pararTras)
{
    Traza &t = traza();
    std::string linea = std::string(llamada) + "\t" + a + (b.empty() ? std::string() : "\t" + b);
    *pararTras = false;
    for (Regla &fallo : t.fallos) {
        if (coincide(fallo, llamada, linea)) {
            if (t.salida >= 0) {
                const std::string l = "fallo\t" + linea + "\n";
                ::syscall(SYS_write, t.salida, l.data(), l.size());
            }
            errno = fallo.error;
            return false;
        }
    }
    if (t.salida >= 0) {
        const std::string l = linea + "\n";
        ::syscall(SYS_write, t.salida, l.data(), l.size());
    }
    if (coincide(t.parada, llamada, linea)) {
        if (t.salida >= 0) {
            const std::string l = "parada\t" + linea + "\n";
            ::syscall(SYS_write, t.salida, l.data(), l.size());
        }
        if (!t.parada.tras)
            ::raise(SIGKILL);
        *pararTras = true;
    }
    return true;
}

template <typename R>
R tras(bool parar, R resultado)
{
    if (parar)
        ::raise(SIGKILL);
    return resultado;
}

bool esArchivo(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *datos, size_t n)
{
    static auto real = siguiente<ssize_t (*)(int, const void *, size_t)>("write");
    bool parar = false;
    if (fd > 2 && (traza().salida >= 0 || traza().parada.activa || traza().algunFallo) && esArchivo(fd)
        && !antes("write", rutaDe(fd), std::string(), &parar))
        return -1;
    return tras(parar, real(fd, datos, n));
}

int fsync(int fd)
{
    static auto real = siguiente<int (*)(int)>("fsync");
    bool parar = false;
    if (!antes("fsync", rutaDe(fd), std::string(), &parar))
        return -1;
    return tras(parar, real(fd));
}

int fdatasync(int fd)
{
    static auto real = siguiente<int (*)(int)>("fdatasync");
    bool parar = false;
    if (!antes("fsync", rutaDe(fd), std::string(), &parar))
        return -1;
    return tras(parar, real(fd));
}

int rename(const char *desde, const char *hacia)
{
    static auto real = siguiente<int (*)(const char *, const char *)>("rename");
    bool parar = false;
    if (!antes("rename", rutaEn(AT_FDCWD, desde), rutaEn(AT_FDCWD, hacia), &parar))
        return -1;
    return tras(parar, real(desde, hacia));
}

int renameat(int d1, const char *desde, int d2, const char *hacia)
{
    static auto real = siguiente<int (*)(int, const char *, int, const char *)>("renameat");
    bool parar = false;
    if (!antes("rename", rutaEn(d1, desde), rutaEn(d2, hacia), &parar))
        return -1;
    return tras(parar, real(d1, desde, d2, hacia));
}

int renameat2(int d1, const char *desde, int d2, const char *hacia, unsigned int banderas)
{
    static auto real = siguiente<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    bool parar = false;
    if (!antes("rename", rutaEn(d1, desde), rutaEn(d2, hacia), &parar))
        return -1;
    return tras(parar, real(d1, desde, d2, hacia, banderas));
}

int link(const char *desde, const char *hacia)
{
    static auto real = siguiente<int (*)(const char *, const char *)>("link");
    bool parar = false;
    if (!antes("link", rutaEn(AT_FDCWD, desde), rutaEn(AT_FDCWD, hacia), &parar))
        return -1;
    return tras(parar, real(desde, hacia));
}

int linkat(int d1, const char *desde, int d2, const char *hacia, int banderas)
{
    static auto real = siguiente<int (*)(int, const char *, int, const char *, int)>("linkat");
    bool parar = false;
    if (!antes("link", rutaEn(d1, desde), rutaEn(d2, hacia), &parar))
        return -1;
    return tras(parar, real(d1, desde, d2, hacia, banderas));
}

int unlink(const char *ruta)
{
    static auto real = siguiente<int (*)(const char *)>("unlink");
    bool parar = false;
    if (!antes("unlink", rutaEn(AT_FDCWD, ruta), std::string(), &parar))
        return -1;
    return tras(parar, real(ruta));
}

int unlinkat(int dirfd, const char *ruta, int banderas)
{
    static auto real = siguiente<int (*)(int, const char *, int)>("unlinkat");
    bool parar = false;
    if (!antes("unlink", rutaEn(dirfd, ruta), std::string(), &parar))
        return -1;
    return tras(parar, real(dirfd, ruta, banderas));
}

} // extern "C"
