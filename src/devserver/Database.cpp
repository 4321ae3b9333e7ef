#include "devserver/Database.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::devserver {
namespace {

namespace fs = std::filesystem;

/// How long a write waits for another program's write to end before it fails: long enough for the one write of
/// `veteran`, far too short to stall the players, whom the backend's one thread serves.
constexpr int kBusyMilliseconds = 200;

/// The marks in the file's header: "Duel" in ASCII, and the form of the store that this backend writes. Since form 2
/// each account keeps what its nickname shows as, which a backend of an earlier form would not keep up to date.
constexpr int64_t kApplicationId = 0x4475656c;
constexpr int64_t kStoreVersion = 2;

std::atomic<Database::StopAction> stopAction = nullptr;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

/// What went wrong with the file, and what to do about it.
std::string Explained(const fs::path& file, int code, std::string_view why) {
    const std::string name = file.string();
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Format(
                "The store {0} is held by another program ({1}): stop the other backend or tool that has it open, or "
                "give this backend a store of its own (devserver.database).",
                name, why);
        case SQLITE_CORRUPT:
            return Format(
                "The store {0} is damaged ({1}): stop the backend, see what `duelgate-devserver check` finds, and put "
                "back a copy of the store, or move it away to begin a new one.",
                name, why);
        case SQLITE_NOTADB:
            return Format(
                "{0} is no store of this backend ({1}): it is another program's file or a damaged store. Put back a "
                "copy of the store, or name a file of its own in devserver.database.",
                name, why);
        case SQLITE_CANTOPEN:
            return Format(
                "The store {0} cannot be opened ({1}): see that its folder exists and that this user may read and "
                "write it and the files beside it.",
                name, why);
        case SQLITE_FULL:
            return Format("The store {0} cannot grow ({1}): free space on its disk; nothing of the change was kept.",
                          name, why);
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Format("The store {0} may not be written ({1}): see that this user may write it and its folder.",
                          name, why);
        case SQLITE_IOERR:
            return Format("The store {0} met a disk error ({1}): see that its disk is sound and has room.", name, why);
        default: return Format("The store {0} failed: {1}", name, why);
    }
}

}  // namespace

int64_t SqlRow::Int(size_t column) const {
    const SqlValue& value = values.at(column);
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return std::stoll(*text);
    return 0;
}

std::string SqlRow::Text(size_t column) const {
    const SqlValue& value = values.at(column);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return "";
}

bool SqlRow::IsNull(size_t column) const {
    return std::holds_alternative<std::nullptr_t>(values.at(column));
}

/// What is at the path where it is there and is no plain file, as "a named pipe"; nothing otherwise.
const char* NoPlainFileAt(const fs::path& file) {
    struct stat status{};
    if (stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return nullptr;
    return S_ISDIR(status.st_mode)                              ? "a folder"
           : S_ISFIFO(status.st_mode)                           ? "a named pipe"
           : S_ISSOCK(status.st_mode)                           ? "a socket"
           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                                                                : "no plain file";
}

fs::path Database::RefuseUnopenablePath(const fs::path& file) {
    // Nothing but a plain file is opened: the store's library calls a named pipe a disk error, and takes a device such
    // as /dev/null for a new store that keeps nothing.
    if (const char* kind = NoPlainFileAt(file)) {
        throw DatabaseError(
            Format("The store {0} is {1}, not a file: move it away, or name a file in devserver.database.",
                   file.string(), kind));
    }
    // SQLite opens a file by its whole path, with the folder that the program runs in before a relative one and the
    // links in it followed, and keeps room within its bound for the name of the file's journal, which it makes
    // beside it. It is given that path, so that none of the steps by which it follows the path is longer than the
    // path itself, as one through a link or `..` may be.
    std::error_code ignored;
    const size_t longest = static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - std::strlen("-journal");
    fs::path whole = fs::weakly_canonical(fs::absolute(file, ignored), ignored);
    if (whole.empty()) whole = file;
    // Nor beside it, where the library keeps the store's log and its index: it opens a named pipe there and fails at
    // the first write, as on a failing disk, and may not open a socket or a device. Such a thing holds nothing of the
    // store.
    for (const auto& [suffix, what] : {std::pair{"-wal", "log"}, std::pair{"-shm", "index"}}) {
        const fs::path beside = whole.string() + suffix;
        if (const char* kind = NoPlainFileAt(beside)) {
            throw DatabaseError(Format(
                "{0} beside the store {1} is {2}, not a file, where the store keeps its {3}: move it away, as it "
                "holds nothing of the store, and start again.",
                beside.string(), file.string(), kind, what));
        }
    }
    if (whole.string().size() > longest) {
        throw DatabaseError(
            Format("The store {0} cannot be opened: its path{1} is {2} bytes long, and the store's library opens "
                   "paths of at most {3}. Name a store with a shorter path in devserver.database.",
                   file.string(), whole == file ? "" : Format(" {0}", whole.string()), whole.string().size(), longest));
    }
    // The store's log and its index are the files beside the name by which it is opened: two programs that open one
    // file by two names, as by a second hard link or by a mount of the file at another path, would each keep a log
    // of their own, and lose each other's changes. SQLite only warns of the first, in a log of its own; a mount of the
    // store's folder keeps the files beside it the same.
    struct statx named{};
    if (statx(AT_FDCWD, whole.c_str(), 0, STATX_NLINK, &named) != 0) return whole;
    if ((named.stx_mask & STATX_NLINK) != 0 && named.stx_nlink > 1) {
        throw DatabaseError(Format(
            "The store {0} has {1} names (hard links to the one file), and programs that open it by different names "
            "lose each other's changes: stop the programs that have it open, and remove its other names, or copy it "
            "to a file of its own and name that in devserver.database.",
            file.string(), named.stx_nlink));
    }
    if ((named.stx_attributes_mask & named.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
        throw DatabaseError(
            Format("The store {0} is a file mounted at that path, and programs that open it by another path lose each "
                   "other's changes: name the file where it is in devserver.database, or mount its folder instead.",
                   file.string()));
    }
    return whole;
}

FileHold Database::Hold(const fs::path& file, std::optional<int> kept) {
    const fs::path whole = RefuseUnopenablePath(file);
    std::error_code ignored;
    // Refused before the file is made, as the store itself refuses it, so that the next start still finds it missing.
    if (!fs::exists(whole, ignored)) RefuseIfEmptied(file, Secrets::KeyFileOf(file), true);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
    // The hold is of the store's own file, whatever name leads to it, and SQLite's locks are of another kind: this
    // descriptor is opened before the store's library opens the file, and may be closed only after it has closed
    // it, as the library's locks on the file go with the first of the process's descriptors of it to close.
    FileHold hold = kept ? FileHold::Resume(*kept, whole) : FileHold::Take(whole);
    switch (hold.Result()) {
        case FileHold::Outcome::Held: return hold;
        case FileHold::Outcome::HeldElsewhere:
            throw DatabaseError(
                Format("The store {0} is served by another backend: use that backend, or stop it before this one "
                       "starts, or give this one a store of its own (devserver.database).",
                       file.string()));
        case FileHold::Outcome::NotAFile:
            throw DatabaseError(Format(
                "The store {0} is no plain file: move it away, or name a file in devserver.database.", file.string()));
        case FileHold::Outcome::Failed: break;
    }
    throw DatabaseError(Explained(file, SQLITE_CANTOPEN, std::strerror(hold.Error())));
}

Database::Database(const fs::path& file, const fs::path& witness, bool isChecking) : databaseFile(file) {
    const fs::path whole = RefuseUnopenablePath(file);
    std::error_code ignored;
    // Refused before the file is made, so that the next start still finds it missing.
    if (!fs::exists(file, ignored)) RefuseIfEmptied(file, witness, true);
    if (file.has_parent_path() && !isChecking) fs::create_directories(file.parent_path(), ignored);
    // A check opens the file to write, yet writes nothing: a connection that may only read would leave the log files
    // of a store that keeps one behind it.
    const int access = isChecking ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (const int opened = sqlite3_open_v2(whole.c_str(), &connection, access, nullptr); opened != SQLITE_OK) {
        const std::string why = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        connection = nullptr;
        throw DatabaseError(Explained(file, opened, why));
    }
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, kBusyMilliseconds);
    sqlite3_wal_hook(connection, &Database::AfterLogCommit, this);
    try {
        Script(isChecking ? "PRAGMA foreign_keys = ON; PRAGMA query_only = ON;" : "PRAGMA foreign_keys = ON;");
        if (!isChecking && !witness.empty()) RefuseIfDamaged();
        Claim(witness, isChecking);
        // Each commit is on the disk before it is answered.
        if (!isChecking) Script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    } catch (...) {
        sqlite3_close(connection);
        throw;
    }
}

void Database::Claim(const fs::path& witness, bool isChecking) {
    const int64_t application = QueryOne("PRAGMA application_id")->Int(0);
    const int64_t version = QueryOne("PRAGMA user_version")->Int(0);
    const std::string name = databaseFile.string();
    const auto foreign = [&](const std::string& why) {
        return DatabaseError(
            Format("{0} is no store of this backend: {1}. It is left as it was; name a file of its own in "
                   "devserver.database.",
                   name, why));
    };
    if (application != 0 && application != kApplicationId) {
        throw foreign(Format("it is marked as another program's file ({0})", application));
    }
    std::vector<std::string> tables;
    for (const SqlRow& row : Query("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        tables.push_back(row.Text(0));
    }
    // Marked or not: the marks stay in the header when every table is dropped.
    RefuseIfEmptied(databaseFile, witness, tables.empty());
    if (application == kApplicationId) {
        if (version > kStoreVersion) {
            throw DatabaseError(Format(
                "The store {0} was written by a later backend (its form {1}, where this one knows {2}): run that "
                "backend, or give this one a store of its own (devserver.database).",
                name, version, kStoreVersion));
        }
        // One of an earlier form is marked by its upgrade.
        return;
    }
    // A store of this backend from before the marks: its accounts have their gold. Its upgrade marks it.
    const bool isEarlierStore =
        !tables.empty() && QueryOne("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'magic_ink'");
    if (!tables.empty() && !isEarlierStore) {
        if (tables.size() > 5) tables.resize(5);
        throw foreign(Format("it holds tables that this backend never makes, such as {0}", Text::Join(tables, ", ")));
    }
    // A new store holds nothing to upgrade.
    if (tables.empty() && !isChecking) MarkForm();
}

bool Database::IsOfEarlierForm() {
    return QueryOne("PRAGMA application_id")->Int(0) != kApplicationId ||
           QueryOne("PRAGMA user_version")->Int(0) < kStoreVersion;
}

void Database::MarkForm() {
    Script(Format("PRAGMA application_id = {0}; PRAGMA user_version = {1};", kApplicationId, kStoreVersion));
}

void Database::RefuseIfEmptied(const fs::path& file, const fs::path& witness, bool isBlank) {
    std::error_code ignored;
    if (!isBlank || witness.empty() || !fs::exists(witness, ignored)) return;
    throw DatabaseError(
        Format("The store {0} is missing or empty, yet {1} beside it shows that it held accounts: it was cut short, "
               "removed or replaced. Put back a copy of the store; to begin a new one on purpose, move {1} away as "
               "well.",
               file.string(), witness.string()));
}

Database::~Database() {
    sqlite3_close(connection);
}

bool Database::InTransaction() const {
    return sqlite3_get_autocommit(connection) == 0;
}

void Database::Script(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    if (const int result = sqlite3_exec(connection, text.c_str(), nullptr, nullptr, &message); result != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw DatabaseError(Explained(databaseFile, sqlite3_extended_errcode(connection), why));
    }
}

std::vector<SqlRow> Database::Query(std::string_view sql, const std::vector<SqlValue>& values) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        Fail("prepare");
    }
    const std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
    for (size_t index = 0; index < values.size(); ++index) {
        const int place = static_cast<int>(index) + 1;
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&values[index])) {
            result = sqlite3_bind_int64(raw, place, *number);
        } else if (const auto* text = std::get_if<std::string>(&values[index])) {
            result = sqlite3_bind_text(raw, place, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            result = sqlite3_bind_null(raw, place);
        }
        if (result != SQLITE_OK) Fail("bind");
    }

    // A write outside a transaction is committed by its own step.
    const bool commitsItself = !InTransaction() && sqlite3_stmt_readonly(raw) == 0;
    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            if (commitsItself && (sqlite3_extended_errcode(connection) & 0xff) == SQLITE_IOERR) Stop("a write");
            Fail("step");
        }
        std::vector<SqlValue> row;
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            switch (sqlite3_column_type(raw, column)) {
                case SQLITE_NULL: row.emplace_back(nullptr); break;
                case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(raw, column))); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
                    row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(raw, column)));
                }
            }
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

std::optional<SqlRow> Database::QueryOne(std::string_view sql, const std::vector<SqlValue>& values) {
    auto rows = Query(sql, values);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int Database::Run(std::string_view sql, const std::vector<SqlValue>& values) {
    Query(sql, values);
    return sqlite3_changes(connection);
}

int64_t Database::Changes() const {
    return sqlite3_total_changes64(connection);
}

int Database::AfterLogCommit(void* self, sqlite3* connection, const char* name, int pages) {
    Database& database = *static_cast<Database*>(self);
    database.logPages = pages;
    // As SQLite does by itself: what fails here stays in the log, and the next commit tries again.
    if (database.isCopyingLog && pages >= kCheckpointPages) sqlite3_wal_checkpoint(connection, name);
    return SQLITE_OK;
}

void Database::Checkpoint() {
    const int done = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A sync of the log that failed may have lost what commits that did not wait for the disk left in it.
    if ((done & 0xff) == SQLITE_IOERR) Stop("what its log held");
    // Another connection's checkpoint is under way.
    if (done != SQLITE_OK && (done & 0xff) != SQLITE_BUSY) Fail("checkpoint");
}

std::vector<std::string> Database::Problems() {
    std::vector<std::string> problems;
    for (const SqlRow& row : Query("PRAGMA integrity_check")) {
        if (row.Text(0) != "ok") problems.push_back(row.Text(0));
    }
    for (const SqlRow& row : Query("PRAGMA foreign_key_check")) {
        problems.push_back(Format("a row of {0} refers to a missing row of {1}", row.Text(0), row.Text(2)));
    }
    return problems;
}

void Database::RefuseIfDamaged() {
    // A start reads only the pages that it needs, and would write the players' purchases into a store whose other
    // pages or indexes are broken.
    const std::vector<std::string> problems = Problems();
    if (problems.empty()) return;
    const std::string more = problems.size() > 1 ? Format(", and {0} more", problems.size() - 1) : "";
    throw DatabaseError(Explained(databaseFile, SQLITE_CORRUPT, problems.front() + more));
}

void Database::Fail(std::string_view what) const {
    throw DatabaseError(Explained(databaseFile, sqlite3_extended_errcode(connection),
                                  Format("{0}: {1}", what, sqlite3_errmsg(connection))));
}

void Database::Stop(std::string_view what) const {
    Log::Error(
        "The store {0} could not tell whether it kept {1} ({2}), so the backend stops at once and answers nothing "
        "for it. Started again, it goes on from what the store kept. If this comes again, see to the disk.",
        databaseFile.string(), what, sqlite3_errmsg(connection));
    std::fflush(nullptr);
    if (const StopAction action = stopAction.load()) action();
    std::_Exit(kStoppedStatus);
}

void Database::SetStopAction(StopAction action) {
    stopAction = action;
}

Database::Transaction::Transaction(Database& database, Durability durability)
    : database(database), durability(durability) {
    // Set outside the transaction, and for this connection only. In a log that is written ahead, a commit that does
    // not wait still leaves the store whole.
    if (durability == Durability::Later) {
        database.Script("PRAGMA synchronous = NORMAL;");
        database.isCopyingLog = false;
    }
    try {
        database.Script("BEGIN");
    } catch (...) {
        RestoreDurability();
        throw;
    }
}

Database::Transaction::~Transaction() {
    // A commit that failed may have ended the transaction already.
    if (isOpen && database.InTransaction()) {
        try {
            database.Script("ROLLBACK");
        } catch (const DatabaseError& error) {
            Log::Error("Database : the rollback failed, {0}", error.what());
        }
    }
    RestoreDurability();
}

void Database::Transaction::RestoreDurability() {
    if (std::exchange(durability, Durability::AtCommit) == Durability::AtCommit) return;
    database.isCopyingLog = true;
    if (sqlite3_exec(database.connection, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    // What is answered next must not be committed without waiting for the disk.
    database.Stop("the next commits on the disk");
}

void Database::Transaction::Commit() {
    if (sqlite3_exec(database.connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        isOpen = false;
        RestoreDurability();
        return;
    }
    // The change may be on the disk in part or whole, or its last frame written but not synced: only a start again
    // can tell.
    if ((sqlite3_extended_errcode(database.connection) & 0xff) == SQLITE_IOERR) database.Stop("a change");
    database.Fail("commit");
}

}  // namespace duelgate::devserver
