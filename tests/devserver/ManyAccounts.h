#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "devserver/Database.h"
#include "platform/text/Format.h"

namespace duelgate::test {

/// Writes `count` accounts into the backend's store in one transaction, named `prefix` and a number of five digits
/// from 1, with the rank score that `score`, an SQL expression of that number `i`, gives.
inline void AddAccounts(const std::filesystem::path& store, int count, std::string_view prefix,
                        std::string_view score) {
    devserver::Database database(store);
    devserver::Database::Transaction transaction(database);
    database.Run(Format("WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO accounts (id, kind, created, nickname, rank_score) "
                        "SELECT printf('{0}%05d', i), 0, '2026-01-01T00:00:00Z', printf('{0}%d', i), {1} FROM n",
                        prefix, score),
                 {int64_t{count}});
    transaction.Commit();
}

}  // namespace duelgate::test
