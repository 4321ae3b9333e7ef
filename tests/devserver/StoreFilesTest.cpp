#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "devserver/BackendHome.h"
#include "devserver/Database.h"
#include "devserver/LocalBackend.h"
#include "devserver/ManyAccounts.h"
#include "devserver/Secrets.h"
#include "platform/storage/Files.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/Process.h"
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

/// Runs statements on a file as another program would, without the backend's checks.
void Sql(const fs::path& file, const std::string& statements) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

/// Drops every table and keeps the header, with the marks in it.
void DropEveryTable(const fs::path& file) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
    std::vector<std::string> tables;
    sqlite3_exec(
        connection, "SELECT name FROM sqlite_schema WHERE type = 'table'",
        [](void* names, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(names)->push_back(values[0]);
            return 0;
        },
        &tables, nullptr);
    sqlite3_close(connection);
    ASSERT_FALSE(tables.empty());
    std::string statements;
    for (const std::string& table : tables) statements += "DROP TABLE \"" + table + "\";";
    Sql(file, statements);
}

/// The store and the files beside it, by the digest of their bytes, to tell that a refused start left them as they
/// were.
std::map<std::string, std::string> Digests(const fs::path& store) {
    std::map<std::string, std::string> digests;
    for (const char* ending : {"", "-wal", "-shm", ".key"}) {
        const fs::path file = store.string() + ending;
        if (fs::is_regular_file(file)) digests[ending] = devserver::Secrets::Fingerprint(*ReadFile(file));
    }
    return digests;
}

/// A store that held an account, made by a start of the backend that has ended.
class StoreStarts : public LocalBackend {
protected:
    StoreStarts() {
        NewPlayer("device-1");
        backend.reset();
    }

    fs::path Store() const { return Choices().database; }
    fs::path Key() const { return devserver::Secrets::KeyFileOf(Store()); }

    /// Why the backend refused to start; empty if it started.
    std::string Refusal(std::optional<devserver::BackendSettings> choices = std::nullopt) {
        try {
            Start(choices);
        } catch (const std::exception& error) {
            return error.what();
        }
        backend.reset();
        return "";
    }
};

TEST_F(StoreStarts, AreRefusedWithTheFileNamedAndWhatToDoForAStoreThatIsNotThisBackendsOwnOrHasAnotherKey) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path& store, const fs::path& key)> make;
        std::vector<std::string> said;
    };
    const auto replace = [](const fs::path& store, const std::string& statements) {
        for (const char* ending : {"", "-wal", "-shm"}) fs::remove(store.string() + ending);
        Sql(store, statements);
    };
    const std::vector<Damage> damages = {
        {"another program's file",
         [&](const fs::path& store, const fs::path&) {
             replace(store, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');");
         },
         {"is no store of this backend", "notes", "devserver.database"}},
        {"a file marked as another program's",
         [&](const fs::path& store, const fs::path&) {
             replace(store, "PRAGMA application_id = 7; CREATE TABLE accounts (id TEXT, magic_ink INTEGER);");
         },
         {"is no store of this backend", "marked as another program's"}},
        {"a store cut to 0 bytes",
         [](const fs::path& store, const fs::path&) { fs::resize_file(store, 0); },
         {"is missing or empty, yet", "held accounts", "Put back a copy"}},
        {"a store that is missing beside its key",
         [](const fs::path& store, const fs::path&) {
             for (const char* ending : {"", "-wal", "-shm"}) fs::remove(store.string() + ending);
         },
         {"is missing or empty, yet", "held accounts", "Put back a copy"}},
        {"a marked store whose tables were all dropped",
         [](const fs::path& store, const fs::path&) { DropEveryTable(store); },
         {"is missing or empty, yet", "held accounts"}},
        {"a store whose pages are overwritten",
         [](const fs::path& store, const fs::path&) {
             std::fstream bytes(store, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(100);
             bytes << std::string(3000, '\x5a');
         },
         {"is damaged", "duelgate-devserver check", "put back a copy"}},
        {"another key",
         [](const fs::path&, const fs::path& key) { EXPECT_TRUE(SaveFile(key, std::string(32, 'k'))); },
         {"is not the one that the store", "put back that store's own key file"}},
        {"a lost key",
         [](const fs::path&, const fs::path& key) { fs::remove(key); },
         {"is missing, but the store", "put back the key file"}},
        {"a folder for a key",
         [](const fs::path&, const fs::path& key) {
             fs::remove(key);
             fs::create_directory(key);
         },
         {"is a folder, not a file"}},
    };
    std::map<std::string, std::string> sound;
    for (const char* ending : {"", ".key"}) sound[ending] = *ReadFile(Store().string() + ending);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        for (const auto& [ending, bytes] : sound) {
            fs::remove_all(Store().string() + ending);
            EXPECT_TRUE(SaveFile(Store().string() + ending, bytes));
        }
        damage.make(Store(), Key());
        const auto made = Digests(Store());
        const std::string refusal = Refusal();
        EXPECT_THAT(refusal, testing::HasSubstr(damage.what == std::string("a folder for a key") ? Key().string()
                                                                                                 : Store().string()));
        for (const std::string& words : damage.said) EXPECT_THAT(refusal, testing::HasSubstr(words));
        EXPECT_EQ(Digests(Store()), made) << "the refused start changed the files";
    }
}

// A named pipe in the place of a file that the backend reads by its name as it starts would wait for a writer: the
// start is refused at once with the file named, and so is the check, which reads the key too.
TEST_F(StoreStarts, AreRefusedAtOnceWithTheFileNamedForANamedPipeInThePlaceOfTheKeyOrATable) {
    const fs::path tables = folder / "tables";
    const fs::path bundles = folder / "served";
    fs::copy(SourceFolder() / "content/tables", tables, fs::copy_options::recursive);
    fs::copy(TestPackFolder() / "bundles", bundles, fs::copy_options::recursive);
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(
            arguments.end(),
            {"--set", "devserver.database=" + Store().string(), "--set", "devserver.tables=" + tables.string(), "--set",
             "devserver.bundles=" + bundles.string(), "--set", Format("backend.port={0}", FreePort()), "--set",
             "profiles.folder=" + (folder / "profiles").string()});
        const Process program(ProgramPath("duelgate-devserver"), arguments);
        return std::pair{program.Wait(std::chrono::seconds(10)), program.Errors() + program.Output()};
    };
    for (const fs::path& file : {Key(), tables / "backend.yaml"}) {
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadFile(file).value();
        PutNamedPipe(file);
        std::vector<std::vector<std::string>> commands = {{}};
        if (file == Key()) commands.push_back({"check"});
        for (const auto& command : commands) {
            const auto [exitCode, said] = run(command);
            EXPECT_EQ(exitCode, 1) << said;
            EXPECT_THAT(said, testing::HasSubstr(file.string()));
        }
        fs::remove(file);
        ASSERT_TRUE(SaveFile(file, bytes));
    }
    EXPECT_THAT(run({"check"}), testing::Pair(0, testing::_)) << "the files put back are read as before";
}

TEST_F(StoreStarts, AStoreFromBeforeItsMarksIsTakenAndMarked) {
    Sql(Store(), "PRAGMA application_id = 0; PRAGMA user_version = 0; DROP TABLE store_marks;");
    EXPECT_EQ(Refusal(), "");
    // Marked now, and known by its key: another key is refused.
    EXPECT_TRUE(SaveFile(Key(), std::string(32, 'k')));
    EXPECT_THAT(Refusal(), testing::HasSubstr("is not the one"));
}

TEST_F(StoreStarts, AreRefusedWhereTheStoreCannotBeOpened) {
    devserver::BackendSettings choices = Choices();
    EXPECT_TRUE(SaveFile(folder / "a-file", ""));
    choices.database = folder / "a-file/backend.sqlite";
    EXPECT_THAT(Refusal(choices), testing::AllOf(testing::HasSubstr(choices.database.string() + " cannot be opened"),
                                                 testing::HasSubstr("see that its folder exists")));
}

// The store's library opens a path of at most 504 bytes: a store whose path is that long opens, and one of a byte more
// is refused for its length, before a folder is made for it.
TEST_F(StoreStarts, AStorePathPastTheLengthThatTheStoreOpensIsRefusedForItsLength) {
    const fs::path base = fs::weakly_canonical(folder.Path()) / "long";
    const auto pathOf = [&](size_t length) {
        fs::path path = base;
        while (path.string().size() + 1 + 100 + 7 < length) path /= std::string(100, 'f');
        return path / (std::string(length - path.string().size() - 1 - 7, 's') + ".sqlite");
    };
    devserver::BackendSettings choices = Choices();
    choices.database = pathOf(504);
    ASSERT_EQ(choices.database.string().size(), 504u);
    EXPECT_EQ(Refusal(choices), "");

    fs::remove_all(base);
    choices.database = pathOf(505);
    EXPECT_THAT(Refusal(choices),
                testing::AllOf(testing::HasSubstr(choices.database.string()), testing::HasSubstr("is 505 bytes long"),
                               testing::HasSubstr("at most 504")));
    EXPECT_FALSE(fs::exists(base));

    // Longer by its words, but a short path where it leads: it opens there.
    choices.database = base / std::string(250, 'u') / std::string(250, 'u') / ".." / ".." / "short.sqlite";
    EXPECT_EQ(Refusal(choices), "");
    EXPECT_TRUE(fs::exists(base / "short.sqlite"));
}

TEST_F(StoreStarts, AreRefusedForBrokenRowsOfTheTablesWithTheirFileAndLine) {
    devserver::BackendSettings choices = Choices();
    choices.tables = folder / "tables";
    fs::copy(SourceFolder() / "content/tables", choices.tables, fs::copy_options::recursive);
    const fs::path file = choices.tables / "backend.yaml";
    const std::string text = *ReadFile(file);
    const std::string row = "GOLD_02: {Price: 90, Amount: 5000}";
    ASSERT_TRUE(Text::Contains(text, row));
    const size_t line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(row)), '\n') + 1;
    EXPECT_TRUE(SaveFile(file, Text::Replace(text, row, "GOLD_02: {Price: ninety, Amount: 5000}")));
    EXPECT_THAT(Refusal(choices), testing::HasSubstr(Format("backend.yaml:{0}", line)));
}

TEST_F(StoreStarts, TheCheckFindsAStoreThatWasEmptiedOrHasAnotherKey) {
    const auto check = [&] {
        const Process checking(ProgramPath("duelgate-devserver"),
                               {"check", "--set", "devserver.database=" + Store().string()});
        return std::pair{checking.Wait().value_or(-1), checking.Output()};
    };
    EXPECT_EQ(check().first, 0) << check().second;
    const std::string key = *ReadFile(Key());
    EXPECT_TRUE(SaveFile(Key(), std::string(32, 'k')));
    EXPECT_THAT(check(), testing::Pair(1, testing::HasSubstr("is not the one")));
    EXPECT_TRUE(SaveFile(Key(), key));
    fs::resize_file(Store(), 0);
    EXPECT_THAT(check(), testing::Pair(1, testing::HasSubstr("is missing or empty, yet")));
    EXPECT_EQ(fs::file_size(Store()), 0u);
}

// The check only reads: a store that the next start would mark, and a blank file, are left as they were.
TEST_F(StoreStarts, TheCheckWritesNothingToAStoreFromBeforeItsMarksOrToABlankFile) {
    const fs::path blank = folder / "blank.sqlite";
    EXPECT_TRUE(SaveFile(blank, ""));
    Sql(Store(), "PRAGMA application_id = 0; PRAGMA user_version = 0; DROP TABLE store_marks;");
    for (const fs::path& store : {Store(), blank}) {
        SCOPED_TRACE(store.string());
        const auto before = Digests(store);
        const Process checking(ProgramPath("duelgate-devserver"),
                               {"check", "--set", "devserver.database=" + store.string()});
        EXPECT_EQ(checking.Wait(), 0) << checking.Output();
        EXPECT_EQ(Digests(store), before) << checking.Output();
    }
}

// What SQLite's own check finds, and what a start does not read on its way: an index that no longer matches its table,
// and a page of accounts overwritten in the middle of the file. The start refuses the store before it writes to it, as
// the check does.
TEST_F(StoreStarts, AreRefusedForAStoreThatSQLitesCheckCallsDamagedAsTheCheckRefusesIt) {
    AddAccounts(Store(), 3000, "MANY", "i % 5000");
    const auto check = [&] {
        const Process checking(ProgramPath("duelgate-devserver"),
                               {"check", "--set", "devserver.database=" + Store().string()});
        return std::pair{checking.Wait().value_or(-1), checking.Output()};
    };
    ASSERT_EQ(check().first, 0) << check().second;
    const std::map<std::string, std::string> sound = {{"", *ReadFile(Store())}, {".key", *ReadFile(Key())}};
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"an index out of step with its table",
         [&] {
             Sql(Store(),
                 "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, ' WHERE social_key <> "
                 "''''', "
                 "'') WHERE name = 'accounts_by_social_key';");
         }},
        {"a malformed page in the middle",
         [&] {
             std::fstream bytes(Store(), std::ios::in | std::ios::out | std::ios::binary);
             constexpr std::streamoff kPage = 4096;
             bytes.seekp(static_cast<std::streamoff>(fs::file_size(Store())) / 2 / kPage * kPage);
             bytes << std::string(kPage, '\x5a');
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        for (const char* ending : {"-wal", "-shm"}) fs::remove(Store().string() + ending);
        for (const auto& [ending, bytes] : sound) EXPECT_TRUE(SaveFile(Store().string() + ending, bytes));
        damage();
        const auto made = Digests(Store());
        const std::string refusal = Refusal();
        for (const char* words : {"is damaged", "duelgate-devserver check", "put back a copy"}) {
            EXPECT_THAT(refusal, testing::HasSubstr(words));
        }
        EXPECT_THAT(refusal, testing::HasSubstr(Store().string()));
        EXPECT_EQ(Digests(Store()), made) << "the refused start changed the files";
        EXPECT_EQ(check().first, 1) << check().second;
    }
}

/// The backend's program on the home's store, or the one named, listening on the port.
std::unique_ptr<Process> BackendOn(const BackendHome& home, int port, const fs::path& store = {}) {
    std::vector<std::string> settings = home.settings;
    settings.insert(settings.end(), {"--set", Format("backend.port={0}", port)});
    if (!store.empty()) settings.insert(settings.end(), {"--set", "devserver.database=" + store.string()});
    return std::make_unique<Process>(ProgramPath("duelgate-devserver"), settings,
                                     Process::Options{.workingFolder = home.folder.Path()});
}

/// What a start refused because another backend serves the store says.
testing::Matcher<std::string> ServedElsewhere(const fs::path& store) {
    return testing::HasSubstr(store.string() + " is served by another backend");
}

// While a backend serves its store, a second one on the same store, on a port of its own, is refused at its start
// and writes nothing to the store or the files beside it; the one-shot commands still run beside the first.
TEST(StoreFiles, ASecondBackendOnAServedStoreIsRefusedAndWritesNothing) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    const auto serving = BackendOn(home, home.port);
    ASSERT_TRUE(serving->ReadLineWith("listens on")) << serving->Errors();
    const ChannelGuest guest(home.Url(), home.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }));

    // What the store and its log and key hold; the shared index beside them moves with the first backend's reads.
    const auto kept = [&] {
        auto digests = Digests(store);
        digests.erase("-shm");
        return digests;
    };
    const auto before = kept();
    // Named by its own path, or by a link to it that has a link to its key beside it.
    const fs::path link = home.folder / "link.sqlite";
    fs::create_symlink(store, link);
    fs::create_symlink(devserver::Secrets::KeyFileOf(store), devserver::Secrets::KeyFileOf(link));
    for (const fs::path& named : {store, link}) {
        const auto second = BackendOn(home, FreePort(), named);
        EXPECT_EQ(second->Wait(), 1) << second->Output();
        EXPECT_THAT(second->Errors(), ServedElsewhere(named));
        EXPECT_THAT(second->Output(), testing::Not(testing::HasSubstr("listens on")));
        EXPECT_EQ(kept(), before) << named << ": the refused start changed the files";
    }

    for (const std::vector<std::string>& command : {std::vector<std::string>{"veteran", "guest"}, {"check"}}) {
        std::vector<std::string> arguments = home.settings;
        arguments.insert(arguments.begin(), command.begin(), command.end());
        const Process oneShot(ProgramPath("duelgate-devserver"), arguments);
        EXPECT_EQ(oneShot.Wait(), 0) << command.front() << ": " << oneShot.Output() << oneShot.Errors();
    }
    EXPECT_TRUE(serving->IsRunning());
}

// Of two backends started at once on a new store, one serves it and the other is refused; one that was killed holds
// it no longer, and the next start serves it.
TEST(StoreFiles, OfTwoBackendsStartedAtOnceOneServesTheStoreAndAKilledOneHoldsItNoLonger) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    std::unique_ptr<Process> starts[] = {BackendOn(home, home.port), BackendOn(home, FreePort())};
    const bool listens[] = {starts[0]->ReadLineWith("listens on").has_value(),
                            starts[1]->ReadLineWith("listens on").has_value()};
    ASSERT_NE(listens[0], listens[1]) << starts[0]->Errors() << "\n" << starts[1]->Errors();
    const Process& refused = *starts[listens[0] ? 1 : 0];
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_THAT(refused.Errors(), ServedElsewhere(store));

    starts[listens[0] ? 0 : 1]->Kill();
    const auto next = BackendOn(home, FreePort());
    EXPECT_TRUE(next->ReadLineWith("listens on")) << next->Errors();
}

}  // namespace
}  // namespace duelgate::test
