/*
 * Puts a wrapper in front of SQLite's default VFS. Each file opened through it is a `File` that
 * holds the real file, and its methods pass calls on to that file. Writes and syncs first ask
 * `Fault`, which compares them with the one plan that `FailNext` has armed and disarms it when it
 * fires. The plan and both VFS pointers are shared by the whole process, so a second disk would
 * overwrite the first one's state. The disk must exist before the connections it is to affect are
 * opened.
 */
#include "FaultyDisk.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duelgate::test {
namespace {

/// What is to fail next. One disk at a time.
struct Plan {
    std::mutex mutex;
    FaultyDisk::Call call = FaultyDisk::Call::Sync;
    std::string ending;
    int error = 0;
    // Matching calls still to let through before one fails.
    int skip = 0;
    bool isArmed = false;
    // Points into the `FaultyDisk` that armed the plan, so its destructor clears this.
    std::atomic<bool>* failed = nullptr;
};

Plan& ThePlan() {
    static Plan plan;
    return plan;
}

sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

/// A file of the real disk, and its name.
struct File {
    // Must stay first: SQLite knows the file only as a `sqlite3_file*`, which is cast back to
    // `File*`.
    sqlite3_file base;
    // A pointer because SQLite supplies raw memory and runs no constructor; `Open` creates the
    // string and `Close` deletes it.
    std::string* name;
    sqlite3_file* inner;
};

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->inner;
}

/// The error that the call is to answer, or SQLITE_OK.
int Fault(sqlite3_file* file, FaultyDisk::Call call) {
    Plan& plan = ThePlan();
    const std::scoped_lock lock(plan.mutex);
    const std::string& name = *reinterpret_cast<File*>(file)->name;
    if (!plan.isArmed || plan.call != call || !name.ends_with(plan.ending)) return SQLITE_OK;
    // Only matching calls count. With a skip of 2, two calls pass as it falls to 0, and the third
    // fails.
    if (plan.skip-- > 0) return SQLITE_OK;
    plan.isArmed = false;
    if (plan.failed) *plan.failed = true;
    return plan.error;
}

// Frees what `Open` allocated, but not the `File` itself, whose memory belongs to SQLite.
int Close(sqlite3_file* file) {
    File* own = reinterpret_cast<File*>(file);
    const int result = own->inner->pMethods ? own->inner->pMethods->xClose(own->inner) : SQLITE_OK;
    delete own->name;
    std::free(own->inner);
    return result;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Inner(file)->pMethods->xRead(Inner(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int error = Fault(file, FaultyDisk::Call::Write)) return error;
    return Inner(file)->pMethods->xWrite(Inner(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Inner(file)->pMethods->xTruncate(Inner(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    if (const int error = Fault(file, FaultyDisk::Call::Sync)) return error;
    return Inner(file)->pMethods->xSync(Inner(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Inner(file)->pMethods->xFileSize(Inner(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Inner(file)->pMethods->xLock(Inner(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Inner(file)->pMethods->xUnlock(Inner(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Inner(file)->pMethods->xCheckReservedLock(Inner(file), out);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    return Inner(file)->pMethods->xFileControl(Inner(file), operation, argument);
}
int SectorSize(sqlite3_file* file) {
    return Inner(file)->pMethods->xSectorSize(Inner(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Inner(file)->pMethods->xDeviceCharacteristics(Inner(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Inner(file)->pMethods->xShmMap(Inner(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Inner(file)->pMethods->xShmLock(Inner(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Inner(file)->pMethods->xShmBarrier(Inner(file));
}
int ShmUnmap(sqlite3_file* file, int remove) {
    return Inner(file)->pMethods->xShmUnmap(Inner(file), remove);
}

/// Without the memory maps of version 3, so that every write goes through `Write`.
const sqlite3_io_methods kMethods = {
    .iVersion = 2,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* own = reinterpret_cast<File*>(file);
    // SQLite calls `xClose` after a failed open only if the methods are set. Null here leaves the
    // cleanup of a failure to this function alone.
    own->base.pMethods = nullptr;
    // Zeroed, so that a null `pMethods` shows that the real open never set it.
    own->inner = static_cast<sqlite3_file*>(std::calloc(1, real->szOsFile));
    // SQLite passes a null name for temporary files; they match only an empty ending.
    own->name = new std::string(name ? name : "");
    const int result = real->xOpen(real, name, own->inner, flags, outFlags);
    if (result == SQLITE_OK) {
        own->base.pMethods = &kMethods;
    } else {
        if (own->inner->pMethods) own->inner->pMethods->xClose(own->inner);
        delete own->name;
        std::free(own->inner);
    }
    return result;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    real = sqlite3_vfs_find(nullptr);
    faulty = *real;
    faulty.zName = "faulty";
    // The size that SQLite allocates per file; the real file's larger or smaller block is
    // allocated in `Open`.
    faulty.szOsFile = sizeof(File);
    faulty.xOpen = Open;
    // The 1 makes it the default, so connections that name no VFS get it.
    sqlite3_vfs_register(&faulty, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&faulty);
    sqlite3_vfs_register(real, 1);
    const std::scoped_lock lock(ThePlan().mutex);
    ThePlan().isArmed = false;
    ThePlan().failed = nullptr;
}

void FaultyDisk::FailNext(Call call, std::string ending, int error, int skip) {
    Plan& plan = ThePlan();
    const std::scoped_lock lock(plan.mutex);
    plan.call = call;
    plan.ending = std::move(ending);
    // An error of 0 chooses by call: `SQLITE_IOERR_FSYNC` for a sync, `SQLITE_IOERR_WRITE` for a
    // write.
    plan.error = error != 0 ? error : (call == Call::Sync ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_WRITE);
    plan.skip = skip;
    plan.isArmed = true;
    plan.failed = &failed;
    // Reset under the lock that `Fault` holds when it sets the flag, so a new plan's failure
    // cannot be erased.
    failed = false;
}

int FaultyDisk::Apart(const std::function<int()>& action) {
    // Empties the stdio buffers before the fork, or both processes would print the same pending
    // output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        int status = 1;
        try {
            status = action();
        } catch (...) {
            // An exception must not unwind into the child's copy of the caller, so it becomes
            // status 2.
            status = 2;
        }
        std::fflush(nullptr);
        // Skips destructors and exit handlers, hence the explicit flush before it.
        std::_Exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace duelgate::test
