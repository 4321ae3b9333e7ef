#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "devserver/Database.h"

namespace duelgate::test {

/// The number that the query answers first on the store, read as another program would, without the backend's
/// checks or marks; -1 if it answers none.
inline int64_t SqlNumber(const std::filesystem::path& store, const std::string& query) {
    sqlite3* connection = nullptr;
    int64_t number = -1;
    EXPECT_EQ(sqlite3_open_v2(store.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << store;
    EXPECT_EQ(sqlite3_exec(
                  connection, query.c_str(),
                  [](void* found, int, char** values, char**) {
                      if (*static_cast<int64_t*>(found) == -1 && values[0]) {
                          *static_cast<int64_t*>(found) = std::stoll(values[0]);
                      }
                      return 0;
                  },
                  &number, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
    return number;
}

/// The form that the store is marked with, and whether its accounts keep what their nicknames show as, which the
/// later form added.
inline std::pair<int64_t, bool> FormOf(const std::filesystem::path& store) {
    return {SqlNumber(store, "PRAGMA user_version"),
            SqlNumber(store, "SELECT COUNT(*) FROM pragma_table_info('accounts') WHERE name = 'nickname_look'") == 1};
}

/// Takes the store back to the earlier form, as that backend left it.
inline void MakeEarlierForm(const std::filesystem::path& store) {
    devserver::Database(store).Script(
        "DROP INDEX accounts_by_nickname_look; ALTER TABLE accounts DROP COLUMN nickname_look; "
        "PRAGMA user_version = 1;");
}

}  // namespace duelgate::test
