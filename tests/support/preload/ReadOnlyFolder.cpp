// Makes one folder read-only, as a read-only disk does, in a program started with this library in LD_PRELOAD: while
// the file that DUELGATE_READ_ONLY_WHILE names exists, every call that would create, write, rename, link or remove a
// file in the folder DUELGATE_READ_ONLY_FOLDER fails with EROFS. It holds for root too, whom permissions do not stop.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The folder's own path, resolved once; empty when the program was started without one.
const std::string& Folder() {
    static const std::string folder = [] {
        const char* setting = std::getenv("DUELGATE_READ_ONLY_FOLDER");
        char resolved[PATH_MAX];
        return setting && realpath(setting, resolved) ? std::string(resolved) : std::string();
    }();
    return folder;
}

bool IsOn() {
    const char* trigger = std::getenv("DUELGATE_READ_ONLY_WHILE");
    return trigger && !Folder().empty() && access(trigger, F_OK) == 0;
}

/// The folder that holds the entry `path` names, relative to the folder `at`, resolved.
std::string Parent(int at, const char* path) {
    std::string whole;
    if (path[0] == '/') {
        whole = path;
    } else {
        char base[PATH_MAX];
        if (at == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) return {};
        } else {
            char link[64];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", at);
            const ssize_t length = readlink(link, base, sizeof base - 1);
            if (length <= 0) return {};
            base[length] = '\0';
        }
        whole = std::string(base) + "/" + path;
    }
    while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
    const size_t slash = whole.rfind('/');
    const std::string parent = slash == 0 ? "/" : whole.substr(0, slash);
    char resolved[PATH_MAX];
    return realpath(parent.c_str(), resolved) ? std::string(resolved) : std::string();
}

/// Whether a change of the entry falls in the read-only folder, or below it; errno is set when it does.
bool Refuses(int at, const char* path) {
    if (!path || !IsOn()) return false;
    const std::string parent = Parent(at, path);
    const std::string& folder = Folder();
    if (parent != folder && !parent.starts_with(folder + "/")) return false;
    errno = EROFS;
    return true;
}

bool Writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

template <class Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int OpenAt(int at, const char* path, int flags, mode_t mode) {
    if (Writes(flags) && Refuses(at, path)) return -1;
    static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    return real(at, path, flags, mode);
}

mode_t ModeOf(int flags, va_list& rest) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    return OpenAt(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    return OpenAt(AT_FDCWD, path, flags, mode);
}

int openat(int at, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    return OpenAt(at, path, flags, mode);
}

int openat64(int at, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    return OpenAt(at, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    return OpenAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    if (std::strpbrk(mode, "wa+") && Refuses(AT_FDCWD, path)) return nullptr;
    static const auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (std::strpbrk(mode, "wa+") && Refuses(AT_FDCWD, path)) return nullptr;
    static const auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

int rename(const char* from, const char* to) {
    if (Refuses(AT_FDCWD, from) || Refuses(AT_FDCWD, to)) return -1;
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromAt, const char* from, int toAt, const char* to) {
    if (Refuses(fromAt, from) || Refuses(toAt, to)) return -1;
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromAt, from, toAt, to);
}

int renameat2(int fromAt, const char* from, int toAt, const char* to, unsigned int flags) {
    if (Refuses(fromAt, from) || Refuses(toAt, to)) return -1;
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromAt, from, toAt, to, flags);
}

int link(const char* from, const char* to) {
    if (Refuses(AT_FDCWD, to)) return -1;
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int linkat(int fromAt, const char* from, int toAt, const char* to, int flags) {
    if (Refuses(toAt, to)) return -1;
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromAt, from, toAt, to, flags);
}

int unlink(const char* path) {
    if (Refuses(AT_FDCWD, path)) return -1;
    static const auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int at, const char* path, int flags) {
    if (Refuses(at, path)) return -1;
    static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    return real(at, path, flags);
}

int remove(const char* path) {
    if (Refuses(AT_FDCWD, path)) return -1;
    static const auto real = Real<int (*)(const char*)>("remove");
    return real(path);
}

int mkdir(const char* path, mode_t mode) {
    if (Refuses(AT_FDCWD, path)) return -1;
    static const auto real = Real<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

}  // extern "C"
