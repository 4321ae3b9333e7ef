// Preloaded into a program by a test: the next sync of a store's log fails once, with an I/O error and without
// syncing, when the file that DUELGATE_FAIL_SYNC names exists. The sync removes that file, so that the fault comes
// once, also across a start again of the program.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace {

bool FailsNow(int descriptor) {
    const char* trigger = std::getenv("DUELGATE_FAIL_SYNC");
    if (!trigger) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0 || !std::string_view(path, static_cast<size_t>(length)).ends_with("-wal")) return false;
    return unlink(trigger) == 0;
}

template <class Sync>
int Fault(int descriptor, const char* name) {
    if (FailsNow(descriptor)) {
        errno = EIO;
        return -1;
    }
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
    return real(descriptor);
}

}  // namespace

extern "C" int fsync(int descriptor) {
    return Fault<int (*)(int)>(descriptor, "fsync");
}

extern "C" int fdatasync(int descriptor) {
    return Fault<int (*)(int)>(descriptor, "fdatasync");
}
