#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include "devserver/BackendHome.h"
#include "devserver/ChannelGuest.h"
#include "devserver/Database.h"
#include "devserver/LocalBackend.h"
#include "devserver/ManyAccounts.h"
#include "devserver/Secrets.h"
#include "platform/storage/Files.h"
#include "platform/text/Text.h"
#include "support/CommandConnection.h"
#include "support/Descriptor.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/Process.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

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

/// A folder or a file mounted at a second path, which only the program that it is made for sees.
struct BindMount {
    fs::path from;
    fs::path at;
};

/// Whether a test may make a mount of its own here, as root may.
bool CanBindMount() {
    static const bool can = [] {
        const TempFolder folder;
        const Process mounting("unshare", {"-m", "sh", "-c", "mount --bind \"$0\" \"$0\"", folder.Path().string()});
        return mounting.Wait() == 0;
    }();
    return can;
}

/// The backend's program with the words and the home's settings, on the home's store or the one named, seeing the
/// mount if there is one: it is made in a namespace of mounts that the program alone has, and goes with it.
std::unique_ptr<Process> DevserverOn(const BackendHome& home, const std::vector<std::string>& words,
                                     const fs::path& store = {}, const std::optional<BindMount>& mount = {}) {
    // After the home's settings, so that those among the words come last and count.
    std::vector<std::string> arguments = home.settings;
    arguments.insert(arguments.end(), words.begin(), words.end());
    if (!store.empty()) arguments.insert(arguments.end(), {"--set", "devserver.database=" + store.string()});
    const Process::Options options{.workingFolder = home.folder.Path()};
    if (!mount) return std::make_unique<Process>(ProgramPath("duelgate-devserver"), arguments, options);
    arguments.insert(arguments.begin(),
                     {"-m", "sh", "-c", "mount --bind \"$0\" \"$1\" && shift && exec \"$@\"", mount->from.string(),
                      mount->at.string(), ProgramPath("duelgate-devserver").string()});
    return std::make_unique<Process>("unshare", arguments, options);
}

/// The backend's program on the home's store, or the one named, listening on the port.
std::unique_ptr<Process> BackendOn(const BackendHome& home, int port, const fs::path& store = {},
                                   const std::optional<BindMount>& mount = {}) {
    return DevserverOn(home, {"--set", Format("backend.port={0}", port)}, store, mount);
}

/// What a start refused because another backend serves the store says.
testing::Matcher<std::string> ServedElsewhere(const fs::path& store) {
    return testing::HasSubstr(store.string() + " is served by another backend");
}

/// Makes the home's store and its key, whole in the file as a program that has ended leaves it, where its log would
/// otherwise still hold it.
void MakeStore(const BackendHome& home) {
    const auto making = DevserverOn(home, {"veteran", "guest"});
    ASSERT_EQ(making->Wait(), 0) << making->Errors();
}

/// A name by which a program may reach the home's store, with its key beside it.
struct StoreName {
    const char* what;
    fs::path named;
    /// Makes the name; `undo` takes it away again.
    std::function<void()> make = [] {};
    std::function<void()> undo = [] {};
    std::optional<BindMount> mount;
    /// Whether every program refuses the store by this name: one beside which its log files would be others than those
    /// beside its own name.
    bool isRefused = false;
};

enum class LinkKind { Symbolic, Hard };

/// The store and its key under a second name of that kind, removed again by its `undo`; a hard link is refused.
StoreName Linked(const char* what, const fs::path& name, LinkKind kind, const fs::path& store) {
    const auto link = [kind](const fs::path& target, const fs::path& at) {
        if (kind == LinkKind::Hard) {
            fs::create_hard_link(target, at);
        } else {
            fs::create_symlink(target, at);
        }
    };
    const auto keyOf = [](const fs::path& of) { return devserver::Secrets::KeyFileOf(of); };
    return {.what = what,
            .named = name,
            .make =
                [=] {
                    link(store, name);
                    link(keyOf(store), keyOf(name));
                },
            .undo =
                [=] {
                    fs::remove(name);
                    fs::remove(keyOf(name));
                },
            .isRefused = kind == LinkKind::Hard};
}

/// The names of the store in the home's folder, made in the other folder: the store's own path, a link, a second hard
/// link, the file bind-mounted at another path, and its folder bind-mounted at another.
std::vector<StoreName> NamesOfTheStore(const BackendHome& home, const TempFolder& elsewhere) {
    const fs::path store = home.folder / "backend.sqlite";
    const fs::path key = devserver::Secrets::KeyFileOf(store);
    const auto keyOf = [](const fs::path& name) { return devserver::Secrets::KeyFileOf(name); };
    const fs::path link = elsewhere / "link.sqlite";
    const fs::path hardLink = elsewhere / "hard-link.sqlite";
    const fs::path mountedFile = elsewhere / "mounted.sqlite";
    const fs::path mountedFolder = elsewhere / "mounted";
    return {
        {.what = "its path", .named = store},
        Linked("a link", link, LinkKind::Symbolic, store),
        Linked("a second hard link", hardLink, LinkKind::Hard, store),
        {.what = "the file bind-mounted at another path",
         .named = mountedFile,
         .make =
             [=] {
                 EXPECT_TRUE(SaveFile(mountedFile, ""));
                 fs::copy_file(key, keyOf(mountedFile));
             },
         .undo =
             [=] {
                 fs::remove(mountedFile);
                 fs::remove(keyOf(mountedFile));
             },
         .mount = BindMount{store, mountedFile},
         .isRefused = true},
        {.what = "its folder bind-mounted at another path",
         .named = mountedFolder / "backend.sqlite",
         .make = [=] { fs::create_directory(mountedFolder); },
         .undo = [=] { fs::remove(mountedFolder); },
         .mount = BindMount{home.folder.Path(), mountedFolder}},
    };
}

// While a backend serves its store, a second one on the same store, on a port of its own, is refused at its start
// and writes nothing to the store or the files beside it, by whatever name it reaches the store, and also once the
// file STORE.hold that backends before held beside the store is removed or replaced; the one-shot commands still run
// beside the first.
TEST(StoreFiles, ASecondBackendOnAServedStoreIsRefusedByWhateverNameAndWritesNothing) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    MakeStore(home);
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
    const TempFolder elsewhere;
    std::vector<StoreName> names = NamesOfTheStore(home, elsewhere);
    const fs::path holdFile = store.string() + ".hold";
    names.push_back(
        {.what = "its path, with STORE.hold removed", .named = store, .make = [=] { fs::remove(holdFile); }});
    names.push_back({.what = "its path, with STORE.hold replaced", .named = store, .make = [=] {
                         const fs::path copy = holdFile.string() + ".copy";
                         EXPECT_TRUE(SaveFile(copy, ReadFile(holdFile).value_or("")));
                         fs::rename(copy, holdFile);
                     }});
    bool isMountSkipped = false;
    for (const StoreName& name : names) {
        SCOPED_TRACE(name.what);
        if (name.mount && !CanBindMount()) {
            isMountSkipped = true;
            continue;
        }
        name.make();
        const auto second = BackendOn(home, FreePort(), name.named, name.mount);
        EXPECT_FALSE(second->ReadLineWith("listens on")) << "a second backend serves the store";
        second->Kill();
        EXPECT_EQ(second->Wait(), 1) << second->Output() << second->Errors();
        // A name that the store is refused by may be refused for that before the other backend is met.
        EXPECT_THAT(second->Errors(),
                    name.isRefused ? testing::HasSubstr(name.named.string()) : ServedElsewhere(name.named));
        EXPECT_EQ(kept(), before) << "the refused start changed the files";
        name.undo();
    }

    for (const std::vector<std::string>& command : {std::vector<std::string>{"veteran", "guest"}, {"check"}}) {
        std::vector<std::string> arguments = home.settings;
        arguments.insert(arguments.begin(), command.begin(), command.end());
        const Process oneShot(ProgramPath("duelgate-devserver"), arguments);
        EXPECT_EQ(oneShot.Wait(), 0) << command.front() << ": " << oneShot.Output() << oneShot.Errors();
    }
    EXPECT_TRUE(serving->IsRunning());
    if (isMountSkipped) GTEST_SKIP() << "no mount may be made here: the rows of a bind mount did not run";
}

// `veteran`, run again and again beside a serving backend by each name of the store, is refused by a name whose log
// files are not those of the backend's, and otherwise marks the device: every mark that it called done is in the
// store once every program has ended, and the check finds the store sound.
TEST(StoreFiles, EveryVeteranMarkCalledDoneBesideAServingBackendIsKeptByWhateverNameItWasGiven) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    MakeStore(home);
    const auto serving = BackendOn(home, home.port);
    ASSERT_TRUE(serving->ReadLineWith("listens on")) << serving->Errors();
    const ChannelGuest guest(home.Url(), home.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }));

    const TempFolder elsewhere;
    const std::vector<StoreName> names = NamesOfTheStore(home, elsewhere);
    int runs = 0;
    int done = 0;
    bool isMountSkipped = false;
    // In turns, so that each name's writes come between those of the others.
    for (int turn = 0; turn < 4; ++turn) {
        for (const StoreName& name : names) {
            SCOPED_TRACE(Format("{0}, turn {1}", name.what, turn));
            if (name.mount && !CanBindMount()) {
                isMountSkipped = true;
                continue;
            }
            name.make();
            const auto veteran = DevserverOn(home, {"veteran", Format("player-{0}", ++runs)}, name.named, name.mount);
            const std::optional<int> status = veteran->Wait();
            if (status == 0 && Text::Contains(veteran->Output(), "will be a veteran's")) ++done;
            if (name.isRefused) {
                EXPECT_EQ(status, 1) << veteran->Output();
                EXPECT_THAT(veteran->Errors(), testing::HasSubstr(name.named.string()));
            } else {
                EXPECT_EQ(status, 0) << veteran->Errors();
            }
            name.undo();
        }
    }
    serving->Signal(SIGTERM);
    EXPECT_EQ(serving->Wait(), 0) << serving->Errors();
    EXPECT_EQ(devserver::Database(store).QueryOne("SELECT count(*) FROM veteran_devices")->Int(0), done)
        << "marks that were called done were lost";
    const auto check = DevserverOn(home, {"check"});
    EXPECT_EQ(check->Wait(), 0) << check->Output();
    if (isMountSkipped) GTEST_SKIP() << "no mount may be made here: the rows of a bind mount did not run";
}

// Every command that opens the store refuses it at once, naming it, where it has a second hard link, is a file
// bind-mounted at its path, or is no plain file: a named pipe, a socket, or a device that would read as an empty
// store; and so where its log or its index beside it is no plain file, which the store's library would take for a
// failing disk at its first write. A store whose folder is bind-mounted at its path opens.
TEST(StoreFiles, EveryCommandRefusesAStoreOfTwoNamesOrNoPlainFileAtOnce) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    MakeStore(home);
    const TempFolder elsewhere;
    const fs::path key = devserver::Secrets::KeyFileOf(store);
    const fs::path mountedFile = elsewhere / "mounted.sqlite";
    const fs::path pipe = elsewhere / "pipe.sqlite";
    const fs::path socketFile = elsewhere / "socket.sqlite";
    const fs::path device = elsewhere / "device.sqlite";
    const fs::path mountedFolder = elsewhere / "mounted";
    const auto putSocket = [](const fs::path& file) {
        sockaddr_un address{.sun_family = AF_UNIX};
        file.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        const Descriptor listening(socket(AF_UNIX, SOCK_STREAM, 0));
        return bind(listening.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    };
    // A copy of the store and its key, beside which the log or the index is put.
    const auto copyOfTheStore = [&](const fs::path& copy) {
        fs::copy_file(store, copy);
        fs::copy_file(key, devserver::Secrets::KeyFileOf(copy));
        return copy;
    };
    const fs::path logged = elsewhere / "logged.sqlite";
    const fs::path indexed = elsewhere / "indexed.sqlite";
    struct Kind {
        const char* what;
        fs::path named;
        std::function<bool()> make;
        std::optional<BindMount> mount;
        /// What the refusal says besides the name; nothing where the store opens.
        std::optional<std::string> said;
    };
    const std::vector<Kind> kinds = {
        {"a store with a second hard link",
         store,
         [&] {
             fs::create_hard_link(store, elsewhere / "hard-link.sqlite");
             return true;
         },
         {},
         "has 2 names"},
        {"a store file bind-mounted at the path", mountedFile,
         [&] {
             fs::remove(elsewhere / "hard-link.sqlite");
             fs::copy_file(key, devserver::Secrets::KeyFileOf(mountedFile));
             return SaveFile(mountedFile, "");
         },
         BindMount{store, mountedFile}, "is a file mounted at that path"},
        {"a named pipe", pipe, [&] { return mkfifo(pipe.c_str(), 0600) == 0; }, {}, "is a named pipe, not a file"},
        {"a socket", socketFile, [&] { return putSocket(socketFile); }, {}, "is a socket, not a file"},
        // As /dev/null is.
        {"a device",
         device,
         [&] { return mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         {},
         "is a device, not a file"},
        {"a store whose log is a named pipe",
         logged,
         [&] { return mkfifo((copyOfTheStore(logged).string() + "-wal").c_str(), 0600) == 0; },
         {},
         "logged.sqlite-wal beside the store " + logged.string() + " is a named pipe, not a file"},
        {"a store whose index is a socket",
         indexed,
         [&] { return putSocket(copyOfTheStore(indexed).string() + "-shm"); },
         {},
         "indexed.sqlite-shm beside the store " + indexed.string() + " is a socket, not a file"},
        {"a store whose folder is bind-mounted at the path",
         mountedFolder / "backend.sqlite",
         [&] { return fs::create_directory(mountedFolder); },
         BindMount{home.folder.Path(), mountedFolder},
         {}},
    };
    std::vector<std::string> skipped;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        if ((kind.mount && !CanBindMount()) || !kind.make()) {
            skipped.emplace_back(kind.what);
            continue;
        }
        const auto serving = BackendOn(home, FreePort(), kind.named, kind.mount);
        EXPECT_EQ(serving->ReadLineWith("listens on").has_value(), !kind.said) << serving->Errors();
        serving->Signal(SIGTERM);
        const std::vector<std::string> serve;
        for (const std::vector<std::string>& words : {serve, {"veteran", "guest"}, {"check"}}) {
            const auto run = words.empty() ? nullptr : DevserverOn(home, words, kind.named, kind.mount);
            const Process& command = run ? *run : *serving;
            const std::string what = words.empty() ? "serving" : words.front();
            const std::optional<int> status = command.Wait();
            if (!kind.said) {
                EXPECT_EQ(status, 0) << what << ": " << command.Output() << command.Errors();
                continue;
            }
            EXPECT_EQ(status, 1) << what << ": it waited on the store, or opened it";
            EXPECT_THAT(command.Output() + command.Errors(),
                        testing::AllOf(testing::HasSubstr(kind.named.string()), testing::HasSubstr(*kind.said)))
                << what;
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "could not be made here: " << Text::Join(skipped, ", ");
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

/// How many lines of the text hold the words.
size_t CountLines(std::string_view text, std::string_view words) {
    size_t count = 0;
    for (const std::string_view line : Text::Split(text, '\n')) count += Text::Contains(line, words) ? 1 : 0;
    return count;
}

// A backend whose disk fails the sync of a commit starts again in its own process on what the store kept, and holds
// the store throughout: second backends on it, started one after another from the moment that it starts again until
// it listens again, are all refused, and it comes back and serves. The match servers that it then starts have nothing
// of the store open, and once it is killed the store is free for the next backend.
TEST(StoreFiles, ABackendThatStartsAgainAfterADiskErrorHoldsItsStoreUntilItListensAgain) {
    const BackendHome home;
    const fs::path store = home.folder / "backend.sqlite";
    const fs::path trigger = home.folder / "fail-next-sync";
    // Its bundles' list is long, so that its new start, which checks the list before it opens the store, takes longer
    // than a second backend's, which checks the home's short one: each second backend started at the line reaches the
    // store while the first is still on its way there.
    const fs::path bundles = home.folder / "bundles-of-a-long-list";
    fs::copy(home.folder / "bundles", bundles);
    {
        const std::string list = *ReadFile(bundles / "SHA256SUMS");
        std::string longer = list;
        for (int copy = 0; copy < 200'000; ++copy) longer += list.substr(0, list.find('\n') + 1);
        ASSERT_TRUE(SaveFile(bundles / "SHA256SUMS", longer));
    }
    std::vector<std::string> settings = home.settings;
    settings.insert(settings.end(), {"--set", "devserver.bundles=" + bundles.string()});
    Process serving(ProgramPath("duelgate-devserver"), settings,
                    {.environment = {{"LD_PRELOAD", ProgramPath("sync-faults.so").string()},
                                     {"DUELGATE_FAIL_SYNC", trigger.string()}},
                     .workingFolder = home.folder.Path()});
    ASSERT_TRUE(serving.ReadLineWith("listens on")) << serving.Errors();
    EXPECT_TRUE(SaveFile(trigger, ""));
    {
        // Its sign-up is the commit whose sync fails.
        const ChannelGuest lost(home.Url(), home.device);
        ASSERT_TRUE(serving.WaitForError("starts again on what its store kept.")) << serving.Errors();
    }
    std::vector<std::string> listened;
    int refused = 0;
    const auto until = std::chrono::steady_clock::now() + kGenerousLimit;
    while (serving.IsRunning() && CountLines(serving.Output(), "listens on") < 2 &&
           std::chrono::steady_clock::now() < until) {
        const auto second = BackendOn(home, FreePort());
        if (second->ReadLineWith("listens on")) {
            listened.push_back(second->Output());
            continue;
        }
        EXPECT_EQ(second->Wait(), 1) << second->Errors();
        EXPECT_THAT(second->Errors(), ServedElsewhere(store));
        ++refused;
    }
    EXPECT_THAT(listened, testing::IsEmpty()) << "a second backend served the store while the first started again";
    EXPECT_GT(refused, 0) << "the first listened again before a second backend was refused";
    ASSERT_EQ(CountLines(serving.Output(), "listens on"), 2u) << serving.Errors();

    ChannelGuest guest(home.Url(), home.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); })) << serving.Errors();
    EXPECT_TRUE(serving.IsRunning()) << serving.Errors();

    // A match against the computer starts a match server, which has no file of the store open, its hold's included.
    CommandConnection connection(home.port);
    ASSERT_NO_FATAL_FAILURE(FillDeck(connection, guest));
    const std::string placed =
        connection
            .Post("Gamelift/RequestPersonalAIMatch",
                  devserver::Envelope::SealRequest({{"ID", guest.Get(guest.id)}, {"token", guest.Get(guest.token)}}))
            .value_or("no answer");
    ASSERT_TRUE(devserver::Envelope::Open(placed)) << placed;
    std::vector<int> servers;
    ASSERT_TRUE(WaitFor([&] { return !(servers = RunningChildren(serving, "duelgate-match")).empty(); }));
    const std::string storeFiles = fs::weakly_canonical(store).string();
    for (const auto& entry : fs::directory_iterator(Format("/proc/{0}/fd", servers.front()))) {
        std::error_code gone;
        EXPECT_THAT(fs::read_symlink(entry.path(), gone).string(), testing::Not(testing::StartsWith(storeFiles)))
            << entry.path();
    }

    // Killed, it holds the store no longer, while its match server still runs: the next backend serves it.
    serving.Signal(SIGKILL);
    EXPECT_EQ(serving.Wait(), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(Format("/proc/{0}", servers.front())));
    const auto next = BackendOn(home, FreePort());
    EXPECT_TRUE(next->ReadLineWith("listens on")) << next->Errors();
}

}  // namespace
}  // namespace duelgate::test
