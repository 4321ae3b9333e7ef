#include <map>
#include <set>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

constexpr std::string_view kHint = "TakeRewardUI/Hint";
constexpr std::string_view kAnywhere = "@540,420";

/// A backend command; the deciphered document, or the status word.
std::string Command(int port, std::string_view name, const Json& request) {
    const Json body = {{"packet", Crypto::Encrypt(request.Write())}};
    const HttpCall call =
        HttpCall::Start(HttpRequest::PostJson(Format("http://127.0.0.1:{0}/cluster/{1}", port, name), body.Write()));
    EXPECT_TRUE(WaitFor([&] { return call.IsDone(); }));
    if (!call.IsDone()) return "";
    const std::string reply = call.Response().body;
    const std::string plain = Crypto::Decrypt2(reply);
    return plain.empty() ? reply : plain;
}

/// An event on the backend's channel, and the deciphered answer that it gets.
std::string Ask(Visitor& visitor, std::string_view event, const Json& payload, std::string_view result) {
    const std::string note = visitor.Ask(std::string(event), Crypto::Encrypt(payload.Write()));
    const std::string prefix = std::string(result) + ": ";
    EXPECT_TRUE(note.starts_with(prefix)) << note;
    return note.starts_with(prefix) ? Crypto::Decrypt2(note.substr(prefix.size())) : "";
}

/// A session on the backend, whose token the developer commands need.
struct Session {
    std::string id;
    std::string token;
};

[[maybe_unused]] Session LogIn(const std::string& url, const std::string& id, const std::string& deviceId) {
    Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
    EXPECT_EQ(visitor.Knock(), "connect");
    const std::string login = Ask(visitor, "RequestLogInToGUID", {{"ID", id}, {"utcOffset", 0}, {"DeviceID", deviceId}},
                                  "LogInToGUIDResult");
    return {id, Json::Parse(login).GetOr("token", "")};
}

/// A developer of its own: a guest who signs up on a device that no player uses.
Session SignUpDeveloper(const std::string& url) {
    Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
    EXPECT_EQ(visitor.Knock(), "connect");
    const std::string id =
        Ask(visitor, "RequestSignInToGuest", {{"DeviceID", "developer"}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}},
            "SignInToGuestResult");
    const std::string login = Ask(visitor, "RequestLogInToGUID",
                                  {{"ID", id}, {"utcOffset", 0}, {"DeviceID", "developer"}}, "LogInToGUIDResult");
    return {id, Json::Parse(login).GetOr("token", "")};
}

/// What the reward screens showed: each kind of reveal, and the last count of each card and of its pieces, by the card's
/// name, as the client holds them.
struct Revealed {
    std::set<std::string> kinds;
    std::map<std::string, std::string> cardCounts;
    std::map<std::string, std::string> pieceCounts;
};

/// Taps whenever the reward screen asks for a tap, until it has closed; takes a picture of each step that asks.
void TakeRewards(Client& player, std::string_view shots, Revealed& revealed) {
    int taps = 0;
    for (; player.Shows("TakeRewardUI"); player.Pause(0.2)) {
        if (!player.Shows(kHint)) continue;
        ASSERT_LT(taps, 16) << shots;
        player.Pause(0.8);
        player.Shot(Format("{0}-{1}", shots, ++taps));
        for (const char* kind : {"Trophy", "Box", "Money", "Card", "Legend", "Piece", "Emoticon", "Result"}) {
            if (player.Shows(Format("TakeRewardUI/{0}", kind))) revealed.kinds.insert(kind);
        }
        if (player.Shows("TakeRewardUI/Card/Count/Bar/Value")) {
            revealed.cardCounts[player.Text("TakeRewardUI/Card/Item/Name")] =
                player.Text("TakeRewardUI/Card/Count/Bar/Value");
        }
        if (player.Shows("TakeRewardUI/Piece/Count/Bar/Value")) {
            const std::string name = player.Text("TakeRewardUI/Piece/Name");
            revealed.pieceCounts[name.substr(0, name.find(" Pieces"))] = player.Text("TakeRewardUI/Piece/Count/Bar/Value");
        }
        player.Tap(kAnywhere);
    }
    EXPECT_GT(taps, 0) << shots;
}

/// The card numbers by their English names.
[[maybe_unused]] std::map<std::string, std::string> CardsByName() {
    std::map<std::string, std::string> cards;
    for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "content/tables/cards")) {
        const DataNode tables = DataNode::ReadYaml(file.path());
        const DataNode* texts = tables.Find("cardTexts");
        if (!texts) continue;
        for (const auto& [cardNo, text] : texts->Entries()) cards[text.At("Name").At("en").AsText()] = cardNo;
    }
    return cards;
}

class TrophyJourney {
public:
    TrophyJourney() : backend(journey) {
        journey.Set("devserver.developerCommands", "true");
        backend.Start();
        url = Format("http://127.0.0.1:{0}", backend.Port());
        EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);
        developer = SignUpDeveloper(url);
    }

    /// A developer command about the player.
    void Develop(std::string_view name, Json request) {
        request.Set("ID", playerId);
        request.Set("token", developer.token);
        EXPECT_EQ(Command(backend.Port(), name, request), "SUCCEED") << name;
    }

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    std::string playerId;
};

TEST(journey, trophy) {
    TrophyJourney world;
    Journey& journey = world.journey;
    Revealed revealed;

    std::optional<Client> player = journey.StartClient("veteran");
    player->Wait("MessagePopUp/~File Size");
    player->Tap("MessagePopUp/Yes");
    player->WaitScene("LobbyMain");
    player->Wait("MessagePopUpUI/~Would you rate it?");
    player->Tap("MessagePopUpUI/No");
    player->Wait("Home/UserInfo/Battle/~Battle");
    world.playerId = SignedInId(player->GetProcess());
    ASSERT_FALSE(world.playerId.empty());
    player->Shot("0-arrival");
    player->Quit();

    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0002"}});
    world.Develop("Dev/SetRankScore", {{"RankScore", 400}});
    player.emplace(journey.StartClient("veteran"));
    player->WaitScene("LobbyMain");
    player->Pause(3);
    player->Shot("1-rank");
    player->Tap("RankUpdatePopUp/Ok");
    player->WaitGone("RankUpdatePopUp/Window");

    // The slot's trophy begins its cool time.
    player->Tap("SlotTrophy");
    player->Wait("SlotTrophyInfoPopUp/Wait/State/~Off");
    player->Tap("SlotTrophyInfoPopUp/Wait");
    player->Wait("SlotTrophyInfoPopUp/Start");
    player->Pause(0.8);
    player->Shot("2-slot-popup");
    player->Tap("SlotTrophyInfoPopUp/Start");
    player->Pause(2);
    player->Shot("2-cool-time");
    std::cout << player->Do({"tree", "SlotTrophy"});
    player->Quit();

    world.Develop("RequestSetUserAddTime", {{"AddSecond", 4 * 3600 + 60}});
    world.Develop("Dev/GiveTrophy", {{"ItemNo", "TRO_0003"}});
    player.emplace(journey.StartClient("veteran"));
    player->WaitScene("LobbyMain");
    player->Pause(3);
    player->Shot("3-lobby");

    // The chance trophy, opened for gems.
    player->Wait("ChanceTrophyPopUp/Open/Price/Amount/~36");
    player->Tap("ChanceTrophyPopUp/Open");
    player->Wait("MessagePopUp/Yes");
    player->Pause(0.8);
    player->Shot("3-chance-question");
    player->Tap("MessagePopUp/Yes");
    TakeRewards(*player, "3-chance", revealed);

    // The slot's trophy, through its cool time.
    player->WaitGone("ChanceTrophyPopUp/Window");
    player->Pause(0.5);
    player->Shot("4-slot-ready");
    player->Tap("SlotTrophy");
    TakeRewards(*player, "4-slot", revealed);

    // The time box.
    player->Wait("TimeBox/Running/Time/~Ready!");
    player->Tap("TimeBox");
    TakeRewards(*player, "5-box", revealed);
    player->Pause(1);
    player->Shot("5-after-box");
    std::cout << player->Do({"tree"});
}

}  // namespace
}  // namespace duelgate::test
