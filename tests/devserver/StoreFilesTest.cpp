#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "devserver/Database.h"
#include "devserver/Secrets.h"
#include "platform/storage/Files.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

namespace fs = std::filesystem;

TEST(StoreFiles, TheKeyIsMadeWholeOnceByStartsAtOnceAndOnlyItsOwnerMayReadIt) {
    TempFolder folder;
    const fs::path database = folder / "backend.sqlite";
    std::vector<std::string> keys(8);
    {
        std::vector<std::jthread> starts;
        for (std::string& key : keys) starts.emplace_back([&] { key = devserver::Secrets::KeyBeside(database); });
    }
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 1u) << "two starts made different keys";
    EXPECT_EQ(ReadFile(folder / "backend.sqlite.key"), keys.front());
    EXPECT_EQ(fs::status(folder / "backend.sqlite.key").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Nothing half-made stays beside it, and the next start reads the same key.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(devserver::Secrets::KeyBeside(database), keys.front());
}

TEST(StoreFiles, TheStoreFindsDamageToItsOwnFile) {
    TempFolder folder;
    const fs::path file = folder / "backend.sqlite";
    {
        devserver::Database database(file);
        database.Script(
            "CREATE TABLE owners (id TEXT PRIMARY KEY); CREATE TABLE things (owner TEXT REFERENCES owners (id), "
            "name TEXT); CREATE INDEX things_by_name ON things (name);");
        devserver::Database::Transaction transaction(database);
        database.Run("INSERT INTO owners (id) VALUES ('a')");
        for (int row = 0; row < 2000; ++row) {
            database.Run("INSERT INTO things (owner, name) VALUES ('a', ?)", {std::string(40, 'a' + row % 26)});
        }
        transaction.Commit();
        EXPECT_THAT(database.Problems(), testing::IsEmpty());

        // A row whose owner is gone, as a write that skipped the checks would leave it.
        database.Script("PRAGMA foreign_keys = OFF; INSERT INTO things (owner, name) VALUES ('gone', 'x');");
        EXPECT_THAT(database.Problems(), testing::ElementsAre(testing::HasSubstr("things")));
        database.Run("DELETE FROM things WHERE owner = 'gone'");
    }
    // Bytes overwritten in the middle of the file, once the last connection has written everything back.
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        bytes << std::string(3000, '\x5a');
    }
    std::vector<std::string> problems;
    try {
        problems = devserver::Database(file).Problems();
    } catch (const devserver::DatabaseError& error) {
        problems.push_back(error.what());
    }
    EXPECT_THAT(problems, testing::Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace duelgate::test
