#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/FileHold.h"

struct sqlite3;
struct sqlite3_stmt;

namespace duelgate::devserver {

/// A value bound to a statement's "?" or read from a column.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

/// One row of a result, by column.
class SqlRow {
public:
    explicit SqlRow(std::vector<SqlValue> values) : values(std::move(values)) {}

    int64_t Int(size_t column) const;
    std::string Text(size_t column) const;
    bool IsNull(size_t column) const;

private:
    std::vector<SqlValue> values;
};

/// The backend's one SQLite file. Every value reaches SQL as a bound parameter, never as part of its text. A failure
/// throws `DatabaseError`, whose message names the file and says what to do.
///
/// The file is marked as this backend's own in its header, and any other is refused. A write that cannot get the
/// file because another program holds it fails at once; reads never wait for a writer. A change whose commit met a
/// disk error may or may not have been kept, so the process then ends at once with `kStoppedStatus`, before anything
/// is answered for it: its next start goes on from what the file kept.
class Database {
public:
    /// The exit status of a process whose store could not tell whether it kept a change.
    static constexpr int kStoppedStatus = 74;

    /// What the process does instead of ending with `kStoppedStatus`, such as starting again on what the store kept.
    /// It runs on the thread of the commit or of the checkpoint, with the store open, and must not return.
    using StopAction = void (*)();
    static void SetStopAction(StopAction action);

    /// Makes the file and its folder if they are missing. A `witness` is a file that exists beside the store only once
    /// the store has been made: a store that is missing or blank beside it was emptied, and is refused. A store opened
    /// with its witness is one that a program starts on, which is also refused, before anything is written to it, when
    /// `Problems` finds it damaged. Once `isChecking`, it only reads: it neither makes nor marks the file, whatever it
    /// finds, and leaves its problems to the caller.
    explicit Database(const std::filesystem::path& file, const std::filesystem::path& witness = {},
                      bool isChecking = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& File() const { return databaseFile; }

    /// Holds the store's file itself for this process while the hold lives, so that one backend at a time serves the
    /// store, by whatever name it reaches the file; the system lets go of it however the process ends. Taken before
    /// the store is opened, and let go only after it is closed, it refuses a second backend before anything is
    /// written: throws `DatabaseError`, naming the store, if another process holds it, it cannot be held, or the store
    /// refuses it. A store that is missing while its key is there is refused before the file is made. Programs that
    /// only check the store, or write one change to it as any other program may, take no hold. A backend that starts
    /// again in its own process gives the descriptor of the hold that its earlier image kept open through the `exec`,
    /// as `kept`: it goes on with that hold where it is still the store's, so that the store is never free between
    /// the two.
    static FileHold Hold(const std::filesystem::path& file, std::optional<int> kept = std::nullopt);

    /// Whether the store is of an earlier form than the one that this backend writes, or not yet marked as its own.
    bool IsOfEarlierForm();
    /// Marks the store as this backend's own, of the form that it writes. Called in the transaction that upgrades the
    /// store, so that the mark is kept with the whole upgrade or not at all: a store whose upgrade was cut short is
    /// still of its earlier form, which the earlier backend opens.
    void MarkForm();

    /// Runs statements that take no values, such as the schema.
    void Script(std::string_view sql);

    /// Runs one statement and gives every row it answers.
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& values = {});
    std::optional<SqlRow> QueryOne(std::string_view sql, const std::vector<SqlValue>& values = {});
    /// Rows that it changed.
    int Run(std::string_view sql, const std::vector<SqlValue>& values = {});
    /// Rows that every statement so far changed, to tell whether a transaction has written.
    int64_t Changes() const;

    /// The pages in the log after which a commit copies them into the file: SQLite's own choice.
    static constexpr int kCheckpointPages = 1000;
    /// The pages in the log after the last commit, copied into the file or not.
    int LogPages() const { return logPages; }
    /// Copies what the log holds into the file, as far as no reader still needs the log, without waiting for a
    /// writer; a connection of its own may do it on another thread while this one's writes go on. A disk error ends
    /// the process as one of a commit does.
    void Checkpoint();

    /// What SQLite's own checks find wrong with the file: damaged pages or indexes, and rows whose references lead
    /// nowhere. Empty for a sound store.
    std::vector<std::string> Problems();

    /// When a commit is on the disk.
    enum class Durability {
        /// Before the commit returns, as for whatever is answered.
        AtCommit,
        /// With the next commit that waits for the disk, or the next checkpoint, so that the commit waits on a busy
        /// disk only when it starts the log over: nor does it copy the log into the file, which waits on the disk
        /// twice, and is left to `Checkpoint` on another thread or to the next commit. A stop of the process keeps it;
        /// a power cut before then undoes it whole. Only for work that is answered to no one and is done again when
        /// undone.
        Later,
    };

    /// Groups what is done while it lives into one transaction, which is undone unless `Commit` is called. It takes
    /// the file for writing only at its first write.
    class Transaction {
    public:
        explicit Transaction(Database& database, Durability durability = Durability::AtCommit);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        /// Every other transaction waits for the disk again.
        void RestoreDurability();

        Database& database;
        Durability durability;
        bool isOpen = true;
    };

private:
    /// Refuses a path that names anything but a plain file, beside which the store's log or index is something other
    /// than a plain file, or that is longer than SQLite opens, before anything is made for it or it is opened, and a
    /// file that other names lead to as well: a second hard link, or the file mounted at the path. The whole path by
    /// which SQLite opens the file otherwise.
    static std::filesystem::path RefuseUnopenablePath(const std::filesystem::path& file);
    /// Refuses a file that is not this backend's store, and marks a new one.
    void Claim(const std::filesystem::path& witness, bool isChecking);
    void RefuseIfDamaged();
    /// Refuses a store that is missing or blank while its witness shows that it was made.
    static void RefuseIfEmptied(const std::filesystem::path& file, const std::filesystem::path& witness, bool isBlank);
    /// Throws the error of the last call, in words that name the file and say what to do.
    [[noreturn]] void Fail(std::string_view what) const;
    /// After a commit that met a disk error: what it changed may or may not be on the disk.
    [[noreturn]] void Stop(std::string_view what) const;
    bool InTransaction() const;
    /// Called by SQLite after each commit.
    static int AfterLogCommit(void* self, sqlite3* connection, const char* name, int pages);

    std::filesystem::path databaseFile;
    sqlite3* connection = nullptr;
    int logPages = 0;
    /// Whether a commit copies a long log into the file.
    bool isCopyingLog = true;
};

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace duelgate::devserver
