// The real local backend, duelgate-devserver, on loopback: nicknames that show as a taken one, or as nothing, and the
// names of a store from before the backend kept what each one shows as.
#include <csignal>
#include <optional>

#include <gmock/gmock.h>

#include "devserver/BackendHome.h"
#include "devserver/ChannelGuest.h"
#include "devserver/Database.h"
#include "devserver/ManyAccounts.h"
#include "devserver/StoreForms.h"
#include "support/CommandConnection.h"
#include "support/Folders.h"
#include "support/Process.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// The backend's program on a store of its own, started and stopped by the test.
class RealBackend : public BackendHome {
public:
    RealBackend() { Start(); }

    void Start() {
        program.emplace(ProgramPath("duelgate-devserver"), settings, Process::Options{.workingFolder = folder.Path()});
        ASSERT_TRUE(program->ReadLineWith("listens on")) << program->Errors();
    }

    void Stop() {
        program->Signal(SIGTERM);
        EXPECT_EQ(program->Wait(), 0) << program->Errors();
        program.reset();
        commands.reset();
    }

    std::filesystem::path Store() const { return folder / "backend.sqlite"; }

    /// What `duelgate-devserver check` says of the store, and its exit status.
    std::pair<int, std::string> Check() const {
        const Process checking(ProgramPath("duelgate-devserver"),
                               {"check", "--set", "devserver.database=" + Store().string()});
        return {checking.Wait().value_or(-1), checking.Output() + checking.Errors()};
    }

    /// A new guest, signed in on the channel.
    std::unique_ptr<ChannelGuest> SignIn(const std::string& device) const {
        auto guest = std::make_unique<ChannelGuest>(Url(), device);
        EXPECT_TRUE(WaitFor([&] { return guest->isSignedIn.load(); }, 60s)) << device;
        return guest;
    }

    /// The answer to the guest's command, as it came.
    std::string Ask(ChannelGuest& guest, std::string_view command, Json keys) {
        keys.Set("ID", guest.Get(guest.id));
        keys.Set("token", guest.Get(guest.token));
        return connection().Post(command, devserver::Envelope::SealRequest(keys)).value_or("no answer");
    }

    /// The id and the nickname of the player that the guest's search by nickname finds; empty if none.
    std::pair<std::string, std::string> Search(ChannelGuest& guest, const std::string& nickname) {
        const auto found =
            devserver::Envelope::Open(Ask(guest, "RequestSearchFriends", {{"FriendNickname", nickname}}));
        if (!found) return {};
        const Json player = Json::Parse(*found);
        return {player.GetOr("id", std::string()), player.GetOr("nickname", std::string())};
    }

    std::optional<Process> program;

private:
    CommandConnection& connection() {
        if (!commands) commands.emplace(port);
        return *commands;
    }

    std::optional<CommandConnection> commands;
};

// With "Rosa" taken, a stranger can take none of the names that showed as hers or as nothing: each is refused as a
// reserved word when it is asked about and when it is set, the stranger keeps the name it had, and the search still
// finds Rosa by her name.
TEST(BackendNicknames, NamesThatShowAsATakenOneOrAsNothingAreRefusedOnLoopback) {
    RealBackend backend;
    const auto rosa = backend.SignIn("rosa-device");
    const auto stranger = backend.SignIn("stranger-device");
    ASSERT_EQ(devserver::Envelope::Open(backend.Ask(*rosa, "RequestSetUserNickname", {{"Nickname", "Rosa"}})), "Rosa");
    ASSERT_EQ(devserver::Envelope::Open(backend.Ask(*stranger, "RequestSetUserNickname", {{"Nickname", "Stranger"}})),
              "Stranger");

    const std::string kRefused[] = {
        "Rosa ",
        " Rosa",
        std::string("Nu\0ll", 5),
        "Two\nlines",
        "Tab\there",
        " ",
        "Rosa\xE3\x85\xA4",                                  // a Hangul filler
        "Rosa\xEF\xBE\xA0",                                  // a half-width one
        "Rosa\xE2\xA0\x80",                                  // a blank braille pattern
        "Rosa\xC2\xA0",                                      // a no-break space
        "Ros\xD0\xB0",                                       // a Cyrillic a
        "\xEF\xBC\xB2\xEF\xBD\x8F\xEF\xBD\x93\xEF\xBD\x81",  // full-width letters
        "\xE3\x85\xA4",                                      // a Hangul filler alone
        "\xE3\x80\x80",                                      // an ideographic space alone
    };
    for (const std::string& nickname : kRefused) {
        SCOPED_TRACE(testing::PrintToString(nickname));
        EXPECT_EQ(backend.Ask(*stranger, "RequestIsExistNickname", {{"Nickname", nickname}}), "ERR_RESERVEDWORD");
        EXPECT_EQ(backend.Ask(*stranger, "RequestSetUserNickname", {{"Nickname", nickname}}), "ERR_RESERVEDWORD");
    }
    EXPECT_EQ(backend.Search(*rosa, "Stranger").first, stranger->Get(stranger->id));
    EXPECT_EQ(backend.Search(*stranger, "Rosa"), std::pair(rosa->Get(rosa->id), std::string("Rosa")));
    EXPECT_EQ(backend.Search(*stranger, "\xE3\x85\xA4"), std::pair(std::string(), std::string()));
}

// A store of the earlier form, in which two players took names that show alike, is found sound by the check, opens,
// and shows and finds both names as they were stored; a newcomer may take neither look, and the check finds the store
// sound after the start too. A later form is refused, by the start and by the check.
TEST(BackendNicknames, AStoreOfTheEarlierFormOpensWithItsNamesAndALaterOneIsRefused) {
    RealBackend backend;
    const std::string lookalike = "R\xD0\xBEsa";  // with a Cyrillic o
    const auto idOf = [&](const char* device) {
        const auto guest = backend.SignIn(device);
        return guest->Get(guest->id);
    };
    const std::string rosa = idOf("rosa-device");
    const std::string other = idOf("other-device");
    backend.Stop();
    {
        devserver::Database database(backend.Store());
        database.Run("UPDATE accounts SET nickname = 'Rosa' WHERE id = ?", {rosa});
        database.Run("UPDATE accounts SET nickname = ? WHERE id = ?", {lookalike, other});
    }
    MakeEarlierForm(backend.Store());
    EXPECT_THAT(backend.Check(), testing::Pair(0, testing::_));

    ASSERT_NO_FATAL_FAILURE(backend.Start());
    const auto newcomer = backend.SignIn("newcomer-device");
    EXPECT_EQ(backend.Search(*newcomer, "Rosa"), std::pair(rosa, std::string("Rosa")));
    EXPECT_EQ(backend.Search(*newcomer, lookalike), std::pair(other, lookalike));
    EXPECT_EQ(backend.Ask(*newcomer, "RequestSetUserNickname", {{"Nickname", "Ros\xD0\xB0"}}), "ERR_RESERVEDWORD");
    EXPECT_EQ(backend.Ask(*newcomer, "RequestSetUserNickname", {{"Nickname", lookalike}}), "ERR_EXIST_NICKNAME");
    backend.Stop();
    EXPECT_THAT(backend.Check(), testing::Pair(0, testing::_));

    devserver::Database(backend.Store()).Script("PRAGMA user_version = 3;");
    const Process refused(ProgramPath("duelgate-devserver"), backend.settings,
                          {.workingFolder = backend.folder.Path()});
    EXPECT_NE(refused.Wait(), 0);
    EXPECT_THAT(refused.Output() + refused.Errors(), testing::HasSubstr("was written by a later backend"));
    EXPECT_THAT(backend.Check(), testing::Pair(1, testing::HasSubstr("was written by a later backend")));
}

// A start killed while it upgrades a store of the earlier form leaves the store as it was, of that form and without
// the looks, as the earlier backend would open it; the next start upgrades it whole.
TEST(BackendNicknames, AStartKilledDuringTheUpgradeLeavesTheStoreOfTheEarlierForm) {
    RealBackend backend;
    backend.SignIn("rosa-device");
    backend.Stop();
    // Enough names that the upgrade takes seconds, far longer than the kill takes to land.
    AddAccounts(backend.Store(), 100'000, "MANY", "0");
    MakeEarlierForm(backend.Store());
    {
        const Process upgrading(ProgramPath("duelgate-devserver"), backend.settings,
                                {.workingFolder = backend.folder.Path()});
        ASSERT_TRUE(upgrading.WaitForError("is upgraded to its later form")) << upgrading.Errors();
        upgrading.Kill();
    }
    EXPECT_EQ(FormOf(backend.Store()), std::pair(int64_t{1}, false));
    EXPECT_THAT(backend.Check(), testing::Pair(0, testing::_));

    ASSERT_NO_FATAL_FAILURE(backend.Start());
    backend.Stop();
    EXPECT_EQ(FormOf(backend.Store()), std::pair(int64_t{2}, true));
    EXPECT_EQ(SqlNumber(backend.Store(), "SELECT COUNT(*) FROM accounts WHERE nickname <> '' AND nickname_look = ''"),
              0);
}

}  // namespace
}  // namespace duelgate::test
