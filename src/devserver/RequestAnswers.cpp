/*
 * Stores the answers to requests in the table request_answers, one row for an account and request
 * id. Keep writes a row and then trims that account's older ones; Find reads one back, by the
 * clock that the caller passes.
 */
#include "devserver/RequestAnswers.h"

namespace duelgate::devserver {
namespace {

int64_t SecondsOf(DateTime time) {
    return time.ToUnixMilliseconds() / 1000;
}

}  // namespace

RequestAnswers::RequestAnswers(Database& database, Limits limits) : database(database), limits(limits) {
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS request_answers (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                    request_id TEXT NOT NULL, answer TEXT NOT NULL,
                                                    kept INTEGER NOT NULL, PRIMARY KEY (account_id, request_id));)");
}

std::optional<std::string> RequestAnswers::Find(const std::string& accountId, const std::string& requestId,
                                                DateTime now) {
    // Only Keep deletes rows, so an expired one may still be here and the query checks the age
    // itself: with keptSeconds 86400 and now at 100000, a row kept at 13600 is found, one at 13599
    // is not.
    const auto row =
        database.QueryOne("SELECT answer FROM request_answers WHERE account_id = ? AND request_id = ? AND kept >= ?",
                          {accountId, requestId, SecondsOf(now) - limits.keptSeconds});
    if (!row) return std::nullopt;
    return row->Text(0);
}

void RequestAnswers::Keep(const std::string& accountId, const std::string& requestId, const std::string& answer,
                          DateTime now) {
    const int64_t seconds = SecondsOf(now);
    // Replacing deletes the old row and inserts a new one with a new rowid, so an answer kept
    // again counts as the newest in the trimming below.
    database.Run("INSERT OR REPLACE INTO request_answers (account_id, request_id, answer, kept) VALUES (?, ?, ?, ?)",
                 {accountId, requestId, answer, seconds});
    database.Run("DELETE FROM request_answers WHERE account_id = ? AND kept < ?",
                 {accountId, seconds - limits.keptSeconds});
    // Rows are numbered in the order in which they were written.
    database.Run(
        "DELETE FROM request_answers WHERE account_id = ?1 AND rowid NOT IN (SELECT rowid FROM request_answers WHERE "
        "account_id = ?1 ORDER BY rowid DESC LIMIT ?2)",
        {accountId, static_cast<int64_t>(limits.perAccount)});
}

}  // namespace duelgate::devserver
