#include "devserver/Database.h"

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

/// Long enough for a second process, such as `veteran`, to finish its one write.
constexpr int kBusyMilliseconds = 5000;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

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

Database::Database(const std::filesystem::path& file) : databaseFile(file) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string why = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        connection = nullptr;
        throw DatabaseError(Format("Cannot open the database {0}: {1}", file.string(), why));
    }
    sqlite3_busy_timeout(connection, kBusyMilliseconds);
    Script("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
}

Database::~Database() {
    sqlite3_close(connection);
}

void Database::Script(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(connection, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : "unknown";
        sqlite3_free(message);
        throw DatabaseError(Format("SQL failed: {0}", why));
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

    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) Fail("step");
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

void Database::Fail(std::string_view what) const {
    throw DatabaseError(Format("SQL {0} failed: {1}", what, sqlite3_errmsg(connection)));
}

Database::Transaction::Transaction(Database& database) : database(database) {
    database.Script("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    if (!isOpen) return;
    try {
        database.Script("ROLLBACK");
    } catch (const DatabaseError& error) {
        Log::Error("Database : the rollback failed, {0}", error.what());
    }
}

void Database::Transaction::Commit() {
    database.Script("COMMIT");
    isOpen = false;
}

}  // namespace duelgate::devserver
