#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
/// throws `DatabaseError`.
class Database {
public:
    /// Makes the file and its folder if they are missing.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& File() const { return databaseFile; }

    /// Runs statements that take no values, such as the schema.
    void Script(std::string_view sql);

    /// Runs one statement and gives every row it answers.
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& values = {});
    std::optional<SqlRow> QueryOne(std::string_view sql, const std::vector<SqlValue>& values = {});
    /// Rows that it changed.
    int Run(std::string_view sql, const std::vector<SqlValue>& values = {});

    /// What SQLite's own checks find wrong with the file: damaged pages or indexes, and rows whose references lead
    /// nowhere. Empty for a sound store.
    std::vector<std::string> Problems();

    /// Groups what is done while it lives into one transaction, which is undone unless `Commit` is called.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& database;
        bool isOpen = true;
    };

private:
    [[noreturn]] void Fail(std::string_view what) const;

    std::filesystem::path databaseFile;
    sqlite3* connection = nullptr;
};

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace duelgate::devserver
