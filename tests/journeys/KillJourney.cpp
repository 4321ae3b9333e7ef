// The backend or the game killed at a random moment of a flow that gives a reward, then started again and the flow
// finished as a player would finish it. After each kill the store passes its own checks, and the account's ledger is
// exact: each reward given once, or not at all where the flow did not complete, and every purchase paid for delivered
// once.
//
// The flows on the backend's own commands send what the game sends: a gem or package purchase's report and
// confirmation, gold bought with gems, the attendance day, a daily quest, a gift and a coupon from the inbox, a trophy
// opened at once and the tutorial's reward. Their victim is the backend, killed by SIGKILL, or the game, whose
// connection drops mid-request. Three flows run the game's own programs: a pack of gems bought in the shop of the
// driven game, with the game or the backend killed after the store's dialog is answered; a new player's first start,
// killed while its bundles download, whose profile must then start whole; and a computer match that `match-client`
// plays, whose server settles it. Each kill lands at a random fraction of the flow's time, as measured on an
// undisturbed run of it.
//
// DUELGATE_KILL_SEED chooses the series, DUELGATE_KILL_FIRST and DUELGATE_KILL_COUNT which of its kills run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/BackendCalls.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/crypto/Digest.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A computer match, played at random, and the server's end after its player has gone.
constexpr Limit kMatchLimit = 600s;

enum class Flow {
    GemPurchase,
    PackagePurchase,
    GoldForGems,
    Attendance,
    Quest,
    InboxGift,
    Coupon,
    Trophy,
    TutorialReward,
    ShopGems,
    FirstDownload,
    Settlement
};
/// The last, a whole match, takes long: one kill in `kKillsToAMatch` plays one.
constexpr Flow kFlows[] = {Flow::GemPurchase,    Flow::PackagePurchase, Flow::GoldForGems,   Flow::Attendance,
                           Flow::Quest,          Flow::InboxGift,       Flow::Coupon,        Flow::Trophy,
                           Flow::TutorialReward, Flow::ShopGems,        Flow::FirstDownload, Flow::Settlement};
constexpr int kKillsToAMatch = 25;

const char* NameOf(Flow flow) {
    switch (flow) {
        case Flow::GemPurchase: return "gem purchase";
        case Flow::PackagePurchase: return "package purchase";
        case Flow::Quest: return "daily quest";
        case Flow::TutorialReward: return "tutorial reward";
        case Flow::GoldForGems: return "gold for gems";
        case Flow::Attendance: return "attendance";
        case Flow::InboxGift: return "inbox gift";
        case Flow::Coupon: return "coupon";
        case Flow::Trophy: return "trophy";
        case Flow::ShopGems: return "gems in the shop";
        case Flow::FirstDownload: return "first download";
        case Flow::Settlement: return "match settlement";
    }
    return "";
}

enum class Victim { Backend, Game };

/// What an account holds: gold, gems, and of each card its copies and pieces.
struct Ledger {
    int gold = 0;
    int gems = 0;
    std::map<std::string, std::pair<int, int>> cards;

    bool operator==(const Ledger&) const = default;

    /// What was given between the two.
    Ledger Since(const Ledger& before) const {
        Ledger change{gold - before.gold, gems - before.gems, {}};
        for (const auto& [card, held] : cards) {
            const auto was = before.cards.contains(card) ? before.cards.at(card) : std::pair{0, 0};
            if (held != was) change.cards[card] = {held.first - was.first, held.second - was.second};
        }
        return change;
    }
};

std::ostream& operator<<(std::ostream& out, const Ledger& ledger) {
    out << "gold " << ledger.gold << ", gems " << ledger.gems;
    for (const auto& [card, held] : ledger.cards) out << ", " << card << " " << held.first << "+" << held.second;
    return out;
}

/// Whether what a finished flow gave is right, against what an undisturbed run of it gave. A claim or a store's
/// purchase gives that once. The box that a package holds gives gold and cards by chance: its gems, and gold beyond the
/// package's own but not twice that, tell one grant. Gold bought with gems is a purchase of the player's, who may press
/// again while the first press is still on its way: each pack of gold must have been paid for, no more and no less.
bool IsWhatItGives(Flow flow, const Ledger& given, const Ledger& once) {
    if (flow == Flow::PackagePurchase) {
        constexpr int kPackageGold = 5000;
        return given.gems == once.gems && given.gold >= kPackageGold && given.gold < 2 * kPackageGold;
    }
    if (flow == Flow::GoldForGems) {
        const int packs = given.gold / once.gold;
        return packs >= 1 && given.gold == packs * once.gold && given.gems == packs * once.gems && given.cards.empty();
    }
    return given == once;
}

/// A transaction id as the desktop store issues it, with a nonce of its own.
std::string IssuedTransaction(std::string_view productId, std::mt19937& random) {
    const std::string nonce = Format("{0}{1}", random(), random());
    return "DT" + nonce + "." +
           HmacSha256Hex(Settings::GetText("ciphers.desktopStoreKey"), nonce + "." + std::string(productId))
               .substr(0, 32);
}

int FromEnvironment(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : otherwise;
}

/// A command that may be cut off: the backend killed, or the game gone, at a moment of the series.
class Kill {
public:
    Kill() = default;
    Kill(Victim victim, Clock::time_point at) : victim(victim), at(at) {}

    bool IsDue() const { return at && Clock::now() >= *at; }

    Victim victim = Victim::Backend;
    std::optional<Clock::time_point> at;
    bool isDone = false;
};

class KillSeries {
public:
    KillSeries() : backend(journey) {
        journey.Set("devserver.developerCommands", "true");
        // A request that the kill cut off, and what the game says of the backend that has gone.
        journey.ExpectProblem("ERR_NO_RESPONSE");
        running = &backend.Start();
        url = Format("http://127.0.0.1:{0}", backend.Port());
        developer = SignUpDeveloper(url);
    }

    /// A command, cut off if the kill falls due before its answer: "" then, or the word of a failed request. Once the
    /// kill has fallen the game sends nothing more: it is gone, or its backend is.
    std::string Send(std::string_view name, Json request, const Session& as, Kill& kill) {
        request.Set("ID", as.id);
        request.Set("token", as.token);
        const Json body = {{"packet", Crypto::Encrypt(request.Write())}};
        if (kill.isDone) return "";
        HttpCall call = HttpCall::Start(
            HttpRequest::PostJson(Format("http://127.0.0.1:{0}/cluster/{1}", backend.Port(), name), body.Write()));
        while (!call.IsDone()) {
            if (!kill.isDone && kill.IsDue()) {
                kill.isDone = true;
                if (kill.victim == Victim::Backend) {
                    backend.Kill();
                } else {
                    call.Cancel();
                    return "";
                }
            }
            std::this_thread::sleep_for(20us);
        }
        if (!call.Response().Succeeded()) {
            return call.Response().status == 0 ? "ERR_NO_RESPONSE" : Format("HTTP {0}", call.Response().status);
        }
        const std::string reply = call.Response().body;
        const std::string plain = Crypto::Decrypt2(reply);
        return plain.empty() ? reply : plain;
    }

    std::string Send(std::string_view name, Json request, const Session& as) {
        Kill none;
        return Send(name, std::move(request), as, none);
    }

    /// A developer's command about the account; it must succeed.
    std::string Develop(std::string_view name, Json request, const Session& about) {
        request.Set("ID", about.id);
        request.Set("token", developer.token);
        const std::string answer = Command(backend.Port(), name, request);
        EXPECT_FALSE(answer.starts_with("ERR")) << name << ": " << answer;
        return answer;
    }

    Ledger LedgerOf(const std::string& id) {
        const Json state =
            Json::Parse(Command(backend.Port(), "Dev/PlayerState", {{"ID", id}, {"token", developer.token}}));
        Ledger ledger{state.GetOr("MagicInk", -1), state.GetOr("Cash", -1), {}};
        for (const Json& card : state["cardInventory"].Items()) {
            ledger.cards[card["cardNo"].ToText()] = {card.GetOr("haveCardCount", 0), card.GetOr("havePieceCount", 0)};
        }
        return ledger;
    }

    /// A new guest of its own device.
    Session SignUp() {
        const std::string device = Format("kill-device-{0}", ++accounts);
        Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
        EXPECT_EQ(visitor.Knock(), "connect");
        const std::string id =
            Ask(visitor, "RequestSignInToGuest", {{"DeviceID", device}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}},
                "SignInToGuestResult");
        const std::string login = Ask(visitor, "RequestLogInToGUID",
                                      {{"ID", id}, {"utcOffset", 0}, {"DeviceID", device}}, "LogInToGUIDResult");
        return {id, Json::Parse(login).GetOr("token", "")};
    }

    /// The store is closed or in use by the backend: either way its own checks find nothing wrong.
    void ExpectSoundStore(std::string_view when) {
        Process& check = journey.Start("duelgate-devserver", {"check"});
        EXPECT_EQ(check.Wait(), 0) << when << ": " << check.Output() << check.Errors();
    }

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    /// The backend's process that runs now.
    Process* running = nullptr;
    int accounts = 0;
};

/// A flow on the backend's commands, for one account: what is set up before it, and each press of the player, which
/// answers whether the flow is finished or must be pressed again.
class CommandFlow {
public:
    CommandFlow(KillSeries& series, Flow flow, std::mt19937& random)
        : series(series), flow(flow), player(series.SignUp()) {
        switch (flow) {
            case Flow::GemPurchase: transaction = IssuedTransaction("g0001", random); break;
            case Flow::PackagePurchase: {
                const Json offer = Json::Parse(series.Send("RequestLimitedPackageData", Json::Object(), player));
                EXPECT_EQ(offer["ItemNo"].ToText(), "LP001");
                guid = offer["guid"].ToText();
                transaction = IssuedTransaction("lp001", random);
                break;
            }
            case Flow::Quest: {
                series.Develop("Dev/CountMatches", {{"Matches", 1}, {"Won", false}}, player);
                const Json quests = Json::Parse(series.Send("RequestAllMyQuestInfos", Json::Object(), player));
                for (const Json& quest : quests["list"].Items()) {
                    if (quest["questNo"].ToText() == "DQ_0001") guid = quest["guid"].ToText();
                }
                EXPECT_FALSE(guid.empty()) << "no quest of a played match";
                break;
            }
            case Flow::GoldForGems:
                // The gems to pay with come first, as a gift.
                guid = series.Develop("Dev/SendZirNotice", Notice(2, 1, "40"), player);
                EXPECT_EQ(series.Send("ConfirmZirNotificationReward", {{"guid", guid}}, player).find("ERR"),
                          std::string::npos);
                break;
            case Flow::Attendance:
                // The calendar that the lobby asks for marks today as attended.
                EXPECT_FALSE(series.Send("RequestMyAttendList", Json::Object(), player).starts_with("ERR"));
                break;
            case Flow::InboxGift: guid = series.Develop("Dev/SendZirNotice", Notice(2, 1, "30"), player); break;
            case Flow::Coupon: guid = series.Develop("Dev/SendZirNotice", Notice(5, 0, "500"), player); break;
            case Flow::Trophy: {
                series.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0004"}}, player);
                const Json trophies = Json::Parse(series.Send("RequestUserTrophyData", Json::Object(), player));
                guid = trophies["slotTrophyGUID"].ToText();
                EXPECT_FALSE(guid.empty());
                break;
            }
            default: break;
        }
        before = series.LedgerOf(player.id);
    }

    /// One press; true once the backend has had its say.
    bool Press(Kill& kill) {
        const auto isSettled = [](const std::string& answer) {
            return !answer.empty() && answer != "ERR_NO_RESPONSE" && answer != "ERR_DB";
        };
        switch (flow) {
            case Flow::GemPurchase: {
                // The game's report, then the confirmation of the guid that it answers; the store keeps the purchase
                // and reports it again until the confirmation is answered.
                const std::string answer = series.Send("RequestBuyCash",
                                                       {{"ItemNo", "g0001"},
                                                        {"TransactionID", transaction},
                                                        {"isoCode", "USD"},
                                                        {"rp", 0.99},
                                                        {"Region", "US"}},
                                                       player, kill);
                if (!isSettled(answer) || answer.starts_with("ERR")) return false;
                return isSettled(series.Send("ConfirmCash", {{"guid", answer}}, player, kill));
            }
            case Flow::PackagePurchase: {
                const std::string answer = series.Send("RequestBuyLimitedPackage",
                                                       {{"guid", guid},
                                                        {"TransactionID", transaction},
                                                        {"isoCode", "USD"},
                                                        {"rp", 9.99},
                                                        {"Region", "US"}},
                                                       player, kill);
                if (answer != "SUCCEED_OPEN") return false;
                return isSettled(series.Send("ConfirmLimitedPackage", {{"guid", guid}}, player, kill));
            }
            case Flow::Quest: return isSettled(series.Send("ConfirmCompletedMyQuest", {{"guid", guid}}, player, kill));
            case Flow::TutorialReward:
                return isSettled(series.Send("ConfirmTutorialReward", {{"rewardType", 2}}, player, kill));
            case Flow::GoldForGems:
                // The player presses again only if the gold did not come.
                if (series.LedgerOf(player.id) != before) return true;
                return isSettled(series.Send("RequestBuyGold", {{"ItemNo", "GOLD_01"}}, player, kill));
            case Flow::Attendance:
                return isSettled(series.Send("RequestConfirmMyAttendQuest", {{"Day", 1}}, player, kill));
            case Flow::InboxGift:
                return isSettled(series.Send("ConfirmZirNotificationReward", {{"guid", guid}}, player, kill));
            case Flow::Coupon: return isSettled(series.Send("ConfirmCoupon", {{"guid", guid}}, player, kill));
            case Flow::Trophy:
                return isSettled(
                    series.Send("RequestOpenTrophy", {{"guid", guid}, {"type", 1}, {"tutorialFlag", 0}}, player, kill));
            default: return true;
        }
    }

    /// Presses until the flow is finished, as a player would after a failure or a restart.
    void Finish() {
        for (int presses = 0; presses < 5; ++presses) {
            Kill none;
            if (Press(none)) return;
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << NameOf(flow) << " does not finish";
    }

    /// Whether a press that is repeated after the flow finished must change nothing: a claim, or a report of the same
    /// purchase, is taken once however often it is sent.
    bool IsOnce() const { return flow != Flow::GoldForGems; }

    Ledger Given() { return series.LedgerOf(player.id).Since(before); }

    KillSeries& series;
    Flow flow;
    Session player;
    std::string transaction;
    std::string guid;
    Ledger before;

private:
    static Json Notice(int kind, int rewardType, std::string_view contents) {
        return {{"dataType", kind},
                {"title", "Kill"},
                {"body", ""},
                {"rewardType", rewardType},
                {"rewardContents", std::string(contents)}};
    }
};

/// Whether the game has started again since its kill, which may have left the temporary file of a save.
enum class SinceKill { NotStarted, Started };

/// No file of the profile was set aside as damaged, and once the game has started again none stays half-written.
void ExpectWholeProfile(const std::filesystem::path& folder, std::string_view when, SinceKill since) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".damaged")) << when << ": " << entry.path();
        if (since == SinceKill::Started)
            EXPECT_FALSE(name.starts_with(".saving-")) << when << ": a half-written file stays, " << entry.path();
    }
}

/// The veteran who buys gems in the shop, on a game of the journey's profile "shopper".
class ShopFlow {
public:
    explicit ShopFlow(KillSeries& series) : series(series) {
        EXPECT_EQ(series.journey.Start("duelgate-devserver", {"veteran", "shopper"}).Wait(), 0);
        Client game = series.journey.StartClient("shopper");
        game.Wait("MessagePopUp/~File Size");
        game.Tap("MessagePopUp/Yes");
        game.WaitScene("LobbyMain");
        game.Wait("MessagePopUpUI/~Would you rate it?");
        game.Tap("MessagePopUpUI/No");
        game.Wait("Home/UserInfo/Battle/~Battle");
        playerId = SignedInId(game.GetProcess());
        game.Quit();
    }

    /// A started game in the shop's dialog for a pack of gems, its yes not yet pressed.
    Client OpenDialog() {
        Client game = series.journey.StartClient("shopper");
        game.WaitScene("LobbyMain");
        game.Wait("Home/UserInfo/Battle/~Battle");
        game.Tap("BottomBar/Shop");
        game.Wait("Shop/Today/S0");
        game.Tap("Shop/Tabs/Money");
        game.Pause(1.5);
        game.Tap("Shop/Gems/G1");
        game.Wait("MessagePopUpUI/~no money is charged");
        game.Pause(0.5);
        return game;
    }

    /// The purchases that the store keeps unfinished; nothing if its file is missing or cannot be read.
    std::optional<int> Unfinished() const {
        const auto text = ReadFile(series.journey.Folder() / "profiles/shopper/store-pending.json");
        if (!text) return 0;
        const auto list = Json::TryParse(*text);
        if (!list || !list->IsArray()) return std::nullopt;
        return static_cast<int>(list->Count());
    }

    void ExpectWholeProfile(std::string_view when, SinceKill since) const {
        EXPECT_TRUE(Unfinished()) << when << ": the unfinished purchases cannot be read";
        test::ExpectWholeProfile(series.journey.Folder() / "profiles/shopper", when, since);
    }

    KillSeries& series;
    std::string playerId;
};

/// What a match's settlement moves for the player.
struct Standing {
    int games = 0;
    int wins = 0;
    int rankScore = 0;

    bool operator==(const Standing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Standing& standing) {
    return out << standing.games << " games, " << standing.wins << " wins, rank score " << standing.rankScore;
}

/// A newcomer's computer match, played by random legal play from the battle button to its end.
class MatchFlow {
public:
    MatchFlow(KillSeries& series, int number) : series(series) {
        const std::string profile = Format("fighter{0}", number);
        fighter = &series.journey.Start("match-client", {ToText(1000 + number), "--profile", profile});
        const auto signedIn = fighter->ReadLineWith("SignedIn(");
        EXPECT_TRUE(signedIn) << fighter->Errors();
        if (signedIn)
            playerId = signedIn->substr(signedIn->find('(') + 1, signedIn->find(')') - signedIn->find('(') - 1);
        before = Now();
    }

    Standing Now() {
        const Json info = Json::Parse(Command(series.backend.Port(), "RequestUserInfoData",
                                              {{"ID", playerId}, {"token", series.developer.token}}));
        return {info.GetOr("totalGameCount", -1), info.GetOr("totalWinCount", -1),
                info.GetOr("currentSeasonRankScore", -1)};
    }

    void Battle() { EXPECT_TRUE(fighter->WriteLine("battle")); }

    bool HasEnded() { return !fighter->IsRunning() || Text::Contains(fighter->Output(), "Result("); }

    KillSeries& series;
    Process* fighter = nullptr;
    std::string playerId;
    Standing before;
};

struct Figures {
    int kills = 0;
    int backendKills = 0;
    int gameKills = 0;
    int unfinishedBeforeRestart = 0;
    std::map<Flow, int> byFlow;
};

/// The kills of the seed's series; with matches, one kill in `kKillsToAMatch` falls in a computer match.
void RunSeries(int defaultCount, bool withMatches) {
    const unsigned seed = static_cast<unsigned>(FromEnvironment("DUELGATE_KILL_SEED", std::random_device()()));
    const int first = FromEnvironment("DUELGATE_KILL_FIRST", 0);
    const int count = FromEnvironment("DUELGATE_KILL_COUNT", defaultCount);
    std::printf("kill seed %u, kills %d to %d (DUELGATE_KILL_SEED, DUELGATE_KILL_FIRST, DUELGATE_KILL_COUNT)\n", seed,
                first, first + count - 1);
    SCOPED_TRACE(Format("DUELGATE_KILL_SEED={0}", seed));
    const auto started = Clock::now();

    KillSeries series;
    // Each flow once undisturbed: what it gives, and how long it takes, over which its kills are spread.
    std::map<Flow, Ledger> gives;
    std::map<Flow, Clock::duration> takes;
    std::mt19937 calibration(seed);
    for (const Flow flow : kFlows) {
        if (flow == Flow::ShopGems || flow == Flow::FirstDownload || flow == Flow::Settlement) continue;
        std::vector<Clock::duration> times;
        for (int runs = 0; runs < 3; ++runs) {
            CommandFlow run(series, flow, calibration);
            const auto from = Clock::now();
            Kill none;
            ASSERT_TRUE(run.Press(none)) << NameOf(flow);
            times.push_back(Clock::now() - from);
            gives[flow] = run.Given();
            EXPECT_NE(gives[flow], Ledger{}) << NameOf(flow) << " gives nothing";
        }
        std::ranges::sort(times);
        takes[flow] = times[1];
    }
    std::optional<ShopFlow> shop;

    std::string spans;
    for (const auto& [flow, time] : takes) {
        spans += Format(", {0} {1:0.0} ms", NameOf(flow), std::chrono::duration<double, std::milli>(time).count());
    }
    std::printf("undisturbed%s\n", spans.c_str());

    Figures figures;
    for (int index = first; index < first + count; ++index) {
        std::mt19937 random(seed ^ (0x9e3779b9u * static_cast<unsigned>(index + 1)));
        const Flow flow = withMatches && std::uniform_int_distribution<int>(1, kKillsToAMatch)(random) == 1
                              ? Flow::Settlement
                              : kFlows[std::uniform_int_distribution<size_t>(0, std::size(kFlows) - 2)(random)];
        const Victim victim = std::bernoulli_distribution(0.5)(random) ? Victim::Backend : Victim::Game;
        const double fraction = std::uniform_real_distribution<double>(0, 1.25)(random);
        const std::string what = Format("kill {0}: {1}, the {2} at {3:0}% of the flow", index, NameOf(flow),
                                        victim == Victim::Backend ? "backend" : "game", fraction * 100);
        SCOPED_TRACE(what);
        ++figures.kills;
        ++(victim == Victim::Backend ? figures.backendKills : figures.gameKills);
        ++figures.byFlow[flow];

        if (flow == Flow::Settlement) {
            if (!takes.contains(flow)) {
                MatchFlow match(series, 100000);
                const auto from = Clock::now();
                match.Battle();
                EXPECT_TRUE(WaitFor([&] { return match.HasEnded(); }, kMatchLimit)) << "the undisturbed match";
                takes[flow] = Clock::now() - from;
                std::printf("undisturbed, a match %.0f s\n", std::chrono::duration<double>(takes[flow]).count());
                EXPECT_TRUE(WaitFor([&] { return MatchServerIds(*series.running).empty(); }, kMatchLimit));
                EXPECT_EQ(match.Now().games, match.before.games + 1) << "the undisturbed match";
            }
            MatchFlow match(series, index);
            match.Battle();
            const auto at = Clock::now() + std::chrono::duration_cast<Clock::duration>(takes[flow] * fraction);
            (void)WaitFor([&] { return Clock::now() >= at || match.HasEnded(); }, kMatchLimit);
            const bool ended = match.HasEnded();
            if (!ended) ++figures.unfinishedBeforeRestart;
            if (victim == Victim::Backend) {
                series.backend.Kill();
                series.ExpectSoundStore(what);
                series.running = &series.backend.Start();
            } else {
                match.fighter->Kill();
                series.ExpectSoundStore(what);
            }
            // The server of a match whose player has gone plays it out, or its fleet went with the backend.
            EXPECT_TRUE(WaitFor([&] { return MatchServerIds(*series.running).empty(); }, kMatchLimit)) << what;
            if (match.fighter->IsRunning()) match.fighter->Kill();
            const Standing now = match.Now();
            std::printf("%s: %s, %d games since\n", what.c_str(), ended ? "ended before it" : "unfinished",
                        now.games - match.before.games);
            // Settled once, or not at all; and nothing moved without a settlement.
            EXPECT_TRUE(now.games == match.before.games + 1 || now == match.before) << what << ": " << now;
            continue;
        }

        if (flow == Flow::FirstDownload) {
            const auto start = [&](std::string_view profile) {
                EXPECT_EQ(series.journey.Start("duelgate-devserver", {"veteran", std::string(profile)}).Wait(), 0);
                Client game = series.journey.StartClient(profile);
                game.Wait("MessagePopUp/~File Size");
                game.Tap("MessagePopUp/Yes");
                return game;
            };
            if (!takes.contains(flow)) {
                // From the yes to the list of the bundles kept, which is saved once they are all in.
                Client game = start("newcomer");
                const auto from = Clock::now();
                EXPECT_TRUE(game.GetProcess().WaitForError("UpdateLocalBundleInfoList Exit"));
                takes[flow] = Clock::now() - from;
                std::printf("undisturbed, the first download %.0f ms\n",
                            std::chrono::duration<double, std::milli>(takes[flow]).count());
                game.WaitScene("LobbyMain");
                game.Quit();
            }
            const std::string profile = Format("newcomer{0}", index);
            Client game = start(profile);
            std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(takes[flow] * fraction));
            if (victim == Victim::Backend) {
                series.backend.Kill();
                series.ExpectSoundStore(what);
                series.running = &series.backend.Start();
            }
            game.GetProcess().Kill();
            if (victim == Victim::Game) series.ExpectSoundStore(what);
            const std::filesystem::path folder = series.journey.Folder() / "profiles" / profile;
            ExpectWholeProfile(folder, what, SinceKill::NotStarted);
            // Started again, the game asks for what is still missing, or goes to the lobby with what it has.
            Client again = series.journey.StartClient(profile);
            bool asked = false;
            EXPECT_TRUE(WaitFor([&] {
                if (!again.Refusal({"wait", "scene", "LobbyMain"})) return true;
                if (!asked && again.Shows("MessagePopUp/~File Size")) {
                    again.Tap("MessagePopUp/Yes");
                    asked = true;
                }
                return false;
            })) << what;
            again.Wait("Home/UserInfo/Battle");
            std::printf("%s: %s\n", what.c_str(), asked ? "downloaded again" : "downloaded before it");
            if (asked) ++figures.unfinishedBeforeRestart;
            again.Quit();
            ExpectWholeProfile(folder, what, SinceKill::Started);
            continue;
        }

        if (flow != Flow::ShopGems) {
            CommandFlow run(series, flow, random);
            const auto delay = std::chrono::duration_cast<Clock::duration>(takes[flow] * fraction);
            Kill kill(victim, Clock::now() + delay);
            const bool finished = run.Press(kill);
            if (!kill.isDone) {
                // The flow ended before its moment came: the kill falls between it and the next.
                kill.isDone = true;
                if (victim == Victim::Backend) series.backend.Kill();
            }
            if (!finished) ++figures.unfinishedBeforeRestart;
            std::printf("%s: %s\n", what.c_str(), finished ? "finished before it" : "unfinished");
            series.ExpectSoundStore(what);
            if (victim == Victim::Backend) series.running = &series.backend.Start();
            const Ledger given = run.Given();
            // Not finished before the kill: given wholly or not at all so far.
            if (!finished)
                EXPECT_TRUE(given == Ledger{} || IsWhatItGives(flow, given, gives[flow])) << what << ": " << given;
            run.Finish();
            const Ledger finishedGiven = run.Given();
            EXPECT_TRUE(IsWhatItGives(flow, finishedGiven, gives[flow])) << what << ": " << finishedGiven;
            if (run.IsOnce()) {
                Kill none;
                run.Press(none);
                EXPECT_EQ(run.Given(), finishedGiven) << what << ": given again";
            }
            continue;
        }

        // The game buys a pack of gems, and is killed, or its backend is, a moment after the store's yes.
        if (!shop) shop.emplace(series);
        if (!takes.contains(flow)) {
            const int gems = series.LedgerOf(shop->playerId).gems;
            Client game = shop->OpenDialog();
            const auto from = Clock::now();
            game.Tap("MessagePopUpUI/Yes");
            EXPECT_TRUE(WaitFor([&] { return series.LedgerOf(shop->playerId).gems == gems + 60; }));
            EXPECT_TRUE(WaitFor([&] { return shop->Unfinished() == 0; }));
            takes[flow] = Clock::now() - from;
            game.Quit();
        }
        const Ledger before = series.LedgerOf(shop->playerId);
        Client game = shop->OpenDialog();
        game.Tap("MessagePopUpUI/Yes");
        std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(takes[flow] * fraction));
        if (victim == Victim::Backend) {
            series.backend.Kill();
            series.ExpectSoundStore(what);
            series.running = &series.backend.Start();
            // The player sees no gems and starts the game again.
            game.GetProcess().Kill();
        } else {
            game.GetProcess().Kill();
            series.ExpectSoundStore(what);
        }
        shop->ExpectWholeProfile(what, SinceKill::NotStarted);
        // Paid for: the store issued the transaction, which it keeps until the backend has granted its gems.
        const bool paid =
            Text::Contains(game.GetProcess().Output() + game.GetProcess().Errors(), "Store : g0001 bought") ||
            shop->Unfinished() > 0;
        const Ledger expected{0, paid ? 60 : 0, {}};
        const bool isDeliveredAgain = shop->Unfinished() > 0;
        if (isDeliveredAgain) ++figures.unfinishedBeforeRestart;
        std::printf("%s: %s\n", what.c_str(),
                    !paid                    ? "not paid"
                    : shop->Unfinished() > 0 ? "paid, unfinished"
                                             : "paid and finished");

        Client again = series.journey.StartClient("shopper");
        again.WaitScene("LobbyMain");
        EXPECT_TRUE(WaitFor([&] {
            return series.LedgerOf(shop->playerId).Since(before) == expected && shop->Unfinished() == 0;
        })) << what
            << ": " << series.LedgerOf(shop->playerId).Since(before);
        again.Pause(2);
        // The lobby, whose money bar holds the gems that its start got for the unfinished purchase.
        if (isDeliveredAgain) {
            std::string shown = again.Text("MoneyBar/Cash/Amount");
            std::erase(shown, ',');
            EXPECT_EQ(shown, ToText(series.LedgerOf(shop->playerId).gems)) << what << ": the gems that the lobby shows";
            again.Shot(Format("{0}-delivered-again", index));
        }
        EXPECT_EQ(series.LedgerOf(shop->playerId).Since(before), expected) << what << ": after a while";
        again.Quit();
        shop->ExpectWholeProfile(what, SinceKill::Started);
    }
    series.ExpectSoundStore("at the end");

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::string flows;
    for (const auto& [flow, runs] : figures.byFlow) flows += Format(", {0} {1}", NameOf(flow), runs);
    std::printf("%d kills (seed %u) in %.0f s: the backend %d, the game %d; %d flows unfinished at the kill%s\n",
                figures.kills, seed, seconds, figures.backendKills, figures.gameKills, figures.unfinishedBeforeRestart,
                flows.c_str());
}

TEST(journey, kills) {
    RunSeries(10, false);
}

TEST(journey, kills_Soak) {
    RunSeries(200, true);
}

}  // namespace
}  // namespace duelgate::test
