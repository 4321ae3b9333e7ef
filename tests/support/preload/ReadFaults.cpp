// Makes reads of one file fail with EIO, as a failing disk does, in a program started with this library in
// LD_PRELOAD. DUELGATE_READ_FAULT is "COUNT:NAME": the first COUNT reads of a file whose path ends in "/NAME" fail.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

int faultsLeft = -1;
char faultyName[256];

void ReadSetting() {
    faultsLeft = 0;
    const char* setting = std::getenv("DUELGATE_READ_FAULT");
    const char* colon = setting ? std::strchr(setting, ':') : nullptr;
    if (!colon || std::strlen(colon + 1) + 2 > sizeof faultyName) return;
    std::snprintf(faultyName, sizeof faultyName, "/%s", colon + 1);
    faultsLeft = std::atoi(setting);
}

bool IsFaulty(int descriptor) {
    if (faultsLeft < 0) ReadSetting();
    if (faultsLeft == 0) return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    const size_t nameLength = std::strlen(faultyName);
    if (static_cast<size_t>(length) < nameLength || std::strcmp(path + length - nameLength, faultyName) != 0) {
        return false;
    }
    --faultsLeft;
    return true;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (IsFaulty(descriptor)) {
        errno = EIO;
        return -1;
    }
    return real(descriptor, buffer, count);
}
