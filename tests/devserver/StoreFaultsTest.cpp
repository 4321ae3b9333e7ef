// The store on a disk that fails once, or held by another program: no change that may have been kept is answered as
// failed, no answer is dropped for what came after a commit, and nobody waits on another program's lock.
#include <chrono>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "devserver/FaultyDisk.h"
#include "devserver/LocalBackend.h"
#include "devserver/ManyAccounts.h"
#include "devserver/Seasons.h"
#include "devserver/StoreForms.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using Call = FaultyDisk::Call;

constexpr int kStopped = devserver::Database::kStoppedStatus;

class StoreFaults : public LocalBackend {
protected:
    /// On the faulty disk.
    StoreFaults() { Start(); }

    int Gems(const Player& player) { return backend->Store().Find(player.id)->cash; }
    void SetGems(const Player& player, int gems) {
        devserver::Account account = *backend->Store().Find(player.id);
        account.cash = gems;
        backend->Store().Save(account);
    }

    /// Runs the backend in a process of its own, on the same store, as far as the action goes; that process then ends
    /// as if it crashed, and this one starts the backend again on what the store kept. Answers the exit status, and
    /// what the action left in `answerFile`.
    std::pair<int, std::optional<std::string>> Crashing(const std::function<std::string()>& action) {
        backend.reset();
        std::filesystem::remove(answerFile);
        const int status = FaultyDisk::Apart([&] {
            Start();
            std::ignore = SaveFile(answerFile, action());
            return disk.HasFailed() ? 0 : 1;
        });
        Start();
        return {status, ReadFile(answerFile)};
    }

    FaultyDisk disk;
    std::filesystem::path answerFile = folder / "answer";
};

/// The purchases with gems whose commits the tests break: gold, and a box.
struct Purchase {
    const char* command;
    const char* itemNo;
    int price;
};
constexpr Purchase kPurchases[] = {{"RequestBuyGold", "GOLD_01", 20}, {"RequestBuyBox", "BOX_001", 30}};

// A commit whose sync fails may still be on the disk, and is there after a crash. Told "failed", the player would
// press again and pay twice; the backend stops instead, and the player sees what the store kept.
TEST_F(StoreFaults, APurchaseWhoseCommitMetADiskErrorIsNeverAnsweredAsFailedAndIsPaidForOnce) {
    int failures = 0;
    for (const Purchase& purchase : kPurchases) {
        // Each sync of the purchase in turn: the log's header, then its frames.
        for (int skip = 0; skip < 3; ++skip) {
            SCOPED_TRACE(Format("{0}, sync {1}", purchase.command, skip));
            const Player player = NewPlayer(Format("device-{0}-{1}", purchase.command, skip));
            SetGems(player, 100);
            const auto buy = [&] { return AskAs(player, purchase.command, {{"ItemNo", purchase.itemNo}}).body; };

            const auto [status, answer] = Crashing([&, skip] {
                disk.FailNext(Call::Sync, "-wal", 0, skip);
                return buy();
            });
            if (status == 1) continue;
            ++failures;
            if (status == kStopped) {
                EXPECT_FALSE(answer) << "answered before it stopped: " << *answer;
            } else {
                EXPECT_EQ(status, 0);
                EXPECT_NE(answer, "ERR_DB") << "told that it failed, with " << 100 - Gems(player) << " gems paid";
            }
            // The player sees the gems paid, or presses again.
            if (Gems(player) == 100) ASSERT_NE(buy(), "ERR_DB");
            EXPECT_EQ(Gems(player), 100 - purchase.price);
        }
    }
    EXPECT_GE(failures, 4) << "the purchases met too few syncs";
}

// The answer is lost as the backend stops after the purchase's commit met a disk error: the game sends the request
// again with its id, and whether or not the store kept the purchase, it is answered as done and paid for once.
TEST_F(StoreFaults, APurchaseRetriedWithItsIdAfterItsAnswerWasLostIsAnsweredAsDoneAndPaidForOnce) {
    int kept = 0;
    for (const Purchase& purchase : kPurchases) {
        for (int skip = 0; skip < 3; ++skip) {
            SCOPED_TRACE(Format("{0}, sync {1}", purchase.command, skip));
            const Player player = NewPlayer(Format("device-{0}-{1}", purchase.command, skip));
            SetGems(player, 100);
            const std::string requestId = Format("request-{0}-{1}", purchase.command, skip);
            const auto buy = [&] {
                return AskAs(player, purchase.command, {{"ItemNo", purchase.itemNo}, {"RequestID", requestId}});
            };
            const auto [status, answer] = Crashing([&, skip] {
                disk.FailNext(Call::Sync, "-wal", 0, skip);
                return buy().body;
            });
            if (status != kStopped) continue;
            kept += Gems(player) < 100 ? 1 : 0;
            EXPECT_TRUE(Opened(buy()).IsObject());
            EXPECT_EQ(Gems(player), 100 - purchase.price);
        }
    }
    EXPECT_GE(kept, 2) << "no stop after a commit that the store kept";
}

// The same id again is the same purchase; another id, or none as an older game sends, is another.
TEST_F(StoreFaults, APurchaseIsAnsweredOnceForEachRequestIdOfItsPlayer) {
    const Player player = NewPlayer("device-1");
    const Player other = NewPlayer("device-2");
    SetGems(player, 100);
    SetGems(other, 100);
    const auto buy = [&](const Player& buyer, Json keys) {
        keys.Set("ItemNo", "GOLD_01");
        return AskAs(buyer, "RequestBuyGold", std::move(keys)).body;
    };
    const std::string first = buy(player, {{"RequestID", "a"}});
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = first})["Cash"].As<int>(), 80);
    EXPECT_EQ(buy(player, {{"RequestID", "a"}}), first);
    EXPECT_EQ(Gems(player), 80);
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(player, {{"RequestID", "b"}})})["Cash"].As<int>(), 60);
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(player, {})})["Cash"].As<int>(), 40);
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(player, {})})["Cash"].As<int>(), 20);
    // Ids are the player's own.
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(other, {{"RequestID", "a"}})})["Cash"].As<int>(), 80);
    EXPECT_EQ(buy(player, {{"RequestID", std::string(65, 'x')}}), "ERR_INVALID_PACKET");
    EXPECT_EQ(Gems(player), 20);

    // Only the newest answers of each player are kept.
    devserver::BackendSettings choices = Choices();
    choices.requestAnswers.perAccount = 1;
    Start(choices);
    SetGems(player, 100);
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(player, {{"RequestID", "c"}})})["Cash"].As<int>(), 80);
    EXPECT_EQ(Opened(devserver::HttpAnswer{.body = buy(player, {{"RequestID", "b"}})})["Cash"].As<int>(), 60);
}

// The log-in's every sync fails in turn. Either the player has the answer, with a token that still works after a
// crash, or the backend stopped without one: it never runs on with the answer dropped.
TEST_F(StoreFaults, ALogInIsAnsweredOrTheBackendStopsWhicheverOfItsSyncsFails) {
    const std::string device = "device-of-a-guest";
    const Player player = NewPlayer(device);
    int failures = 0;
    for (int skip = 0; skip < 3; ++skip) {
        SCOPED_TRACE(skip);
        const auto [status, answer] = Crashing([&, skip] {
            const devserver::ChannelId channel = Connect();
            output.messages.clear();
            disk.FailNext(Call::Sync, "-wal", 0, skip);
            backend->OnChannelEvent(
                channel, "RequestLogInToGUID",
                devserver::Envelope::SealJson(Json{{"ID", player.id}, {"utcOffset", 0}, {"DeviceID", device}}));
            for (const auto& message : output.messages) {
                if (message.name == "LogInToGUIDResult") return message.argument.value_or("null");
            }
            return std::string("nothing");
        });
        if (status == 1) continue;
        ++failures;
        if (status == kStopped) {
            EXPECT_FALSE(answer) << "answered before it stopped: " << *answer;
            continue;
        }
        EXPECT_EQ(status, 0);
        const auto plain = devserver::Envelope::Open(answer.value_or(""));
        if (!plain) {
            ADD_FAILURE() << "answered " << answer.value_or("nothing") << ", and the backend ran on";
            continue;
        }
        const std::string token = Json::Parse(*plain).GetOr("token", "");
        EXPECT_NE(Post("RequestUserCash", {{"ID", player.id}, {"token", token}}).body, "ERR_INVALID_TOKEN") << *plain;
    }
    EXPECT_GE(failures, 2) << "the log-in met too few syncs";
}

// A step of a season's end answers no one, so its commit waits for no sync, however busy the disk is. Once the
// store's log is long, a thread of the background copies it into the file, which syncs it, and a sync that fails there
// stops the backend as one of a commit does. Started again, it goes on with the steps, and each account has the
// season's end once.
TEST_F(StoreFaults, ASeasonsStepsWaitForNoSyncAndAFailedOneOfTheirLogStopsTheBackend) {
    constexpr int kAccounts = devserver::Seasons::kSettledAtOnce * 40;
    const Player player = NewPlayer("device-1");
    const auto lobby = [&] { return AskAs(player, "RequestMainLobbyPackedData", {{"DeckIndex", 0}}).body; };
    ASSERT_NE(lobby(), "ERR_DB");
    AddAccounts(Choices().database, kAccounts, "MANY", "i * 7 % 6000");
    devserver::Database(Choices().database)
        .Run("UPDATE seasons SET ends_at = ?", {Clock::UtcNow().AddDays(-1).ToText()});
    ASSERT_NE(lobby(), "ERR_DB");
    const auto settled = [&] {
        devserver::Database store(Choices().database);
        return std::pair{store.QueryOne("SELECT COUNT(*) FROM season_rewards", {})->Int(0),
                         store.QueryOne("SELECT COUNT(DISTINCT account_id) FROM season_rewards", {})->Int(0)};
    };
    ASSERT_EQ(settled().first, devserver::Seasons::kSettledAtOnce);
    output.later.clear();

    const auto [status, answer] = Crashing([&] {
        // The log has begun, and the steps add to it. A player of the new season has nothing of the last.
        NewPlayer("device-2");
        output.holdsBackground = true;
        disk.FailNext(Call::Sync, "-wal");
        while (output.background.empty() && !output.later.empty()) output.RunLater();
        if (disk.HasFailed()) return "a step waited for a sync";
        if (output.background.empty()) return "the log was never copied into the file";
        std::ignore = SaveFile(answerFile, Format("{0} accounts without a sync", settled().first));
        output.RunBackground();
        return "ran on past the failed sync";
    });
    EXPECT_EQ(status, kStopped);
    EXPECT_THAT(answer.value_or("nothing"), HasSubstr("accounts without a sync"));
    for (int step = 0; step < kAccounts && !output.later.empty(); ++step) output.RunLater();
    EXPECT_EQ(settled(), (std::pair<int64_t, int64_t>{kAccounts + 1, kAccounts + 1}));
    EXPECT_THAT(devserver::Database(Choices().database).Problems(), testing::IsEmpty());
}

// A disk that is full keeps nothing of the change: the command is refused, with the file named and what to do, and
// without a second error from undoing what was already undone.
TEST_F(StoreFaults, AFullDiskRefusesTheChangeAndSaysWhatToDo) {
    const Player player = NewPlayer("device-1");
    SetGems(player, 100);
    const LogCapture log;
    disk.FailNext(Call::Write, "-wal", SQLITE_FULL);
    EXPECT_EQ(AskAs(player, "RequestBuyGold", {{"ItemNo", "GOLD_01"}}).body, "ERR_DB");
    ASSERT_TRUE(disk.HasFailed());
    EXPECT_EQ(Gems(player), 100);
    EXPECT_TRUE(log.Contains(Choices().database.string()));
    EXPECT_TRUE(log.Contains("free space on its disk"));
    EXPECT_FALSE(log.Contains("cannot rollback"));
    EXPECT_EQ(Opened(AskAs(player, "RequestBuyGold", {{"ItemNo", "GOLD_01"}}))["Cash"].As<int>(), 80);
}

// A full disk during the upgrade of a store of the earlier form keeps nothing of it, nor the mark of its form: the
// start is refused as it says, the store is left for the earlier backend, and the next start upgrades it whole.
TEST_F(StoreFaults, AFullDiskDuringTheUpgradeOfAStoreKeepsNothingOfItAndTheNextStartUpgradesItWhole) {
    backend.reset();
    AddAccounts(Choices().database, 3000, "MANY", "0");
    MakeEarlierForm(Choices().database);
    // Well within the upgrade's writes to the log, a few for each of its hundreds of pages.
    disk.FailNext(Call::Write, "-wal", SQLITE_FULL, 20);
    try {
        Start();
        ADD_FAILURE() << "started on a full disk";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("nothing of the change was kept"));
    }
    ASSERT_TRUE(disk.HasFailed());
    EXPECT_EQ(FormOf(Choices().database), std::pair(int64_t{1}, false));

    Start();
    EXPECT_EQ(FormOf(Choices().database), std::pair(int64_t{2}, true));
}

/// Another program that has begun to write the store, and holds it.
class OtherWriter {
public:
    explicit OtherWriter(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &connection);
        sqlite3_exec(connection, "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS notes (text TEXT);", nullptr, nullptr,
                     nullptr);
    }
    ~OtherWriter() {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

private:
    sqlite3* connection = nullptr;
};

template <class Action>
std::chrono::milliseconds TimeOf(Action&& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(StoreFaults, AnotherProgramsWriteStallsNoReadAndAWriteFailsAtOnceNamingTheFile) {
    constexpr std::chrono::milliseconds kAtOnce{1000};
    const Player player = NewPlayer("device-1");
    SetGems(player, 100);
    const LogCapture log;
    const OtherWriter other(Choices().database);

    devserver::HttpAnswer read;
    EXPECT_LT(TimeOf([&] { read = AskAs(player, "RequestUserCash"); }), kAtOnce);
    EXPECT_EQ(devserver::Envelope::Open(read.body), "100");
    EXPECT_LT(TimeOf([&] { EXPECT_EQ(AskAs(player, "RequestBuyGold", {{"ItemNo", "GOLD_01"}}).body, "ERR_DB"); }),
              kAtOnce);
    EXPECT_TRUE(log.Contains(Choices().database.string() + " is held by another program"));

    // A start, which must write, on a new store that the other program holds.
    devserver::BackendSettings choices = Choices();
    choices.database = folder / "held.sqlite";
    {
        const OtherWriter holder(choices.database);
    }
    const OtherWriter holder(choices.database);
    backend.reset();
    try {
        Start(choices);
        ADD_FAILURE() << "started on a store that another program holds";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr(choices.database.string() + " is held by another program"));
        EXPECT_THAT(error.what(), Not(HasSubstr("SQL step failed")));
    }
}

}  // namespace
// The time, the trophies and the quests, asked for while another program holds the store and the clock moves on:
// answered at once, as a read writes nothing, even for an account that anybody may name.
TEST_F(StoreFaults, AReadThatSeesTheClockMoveOnWritesNothing) {
    const Player player = NewPlayer("device-1");
    const DateTime start = Clock::UtcNow();
    Clock::Stop(start);
    const auto read = [&] {
        EXPECT_NE(Post("RequestCurTime_UTC", {{"ID", player.id}}).body, "ERR_DB");
        EXPECT_NE(AskAs(player, "RequestUserTrophyData").body, "ERR_DB");
        EXPECT_NE(AskAs(player, "RequestAllMyQuestInfos").body, "ERR_DB");
    };
    read();
    {
        const OtherWriter other(Choices().database);
        for (const double seconds : {1.5, 3.0}) {
            Clock::Stop(start.AddSeconds(seconds));
            read();
        }
    }
    Clock::FollowSystem();
}

}  // namespace duelgate::test
