/*
 * Holds the backend's answers against what the game's client sends and reads: a command for each
 * path it can send, the keys of the documents, and the values and words of the profile, terms and
 * version commands. Most tests ask as one new player, whose id and token Ask adds to the request
 * before Post sends it. Documents and values come sealed and are opened first, while refusals and
 * plain successes are bare words compared as the body. The validity check differs, as its document
 * is plain JSON that is parsed without opening.
 */
#include <algorithm>
#include <optional>

#include <gmock/gmock.h>

#include "devserver/Commands.h"
#include "devserver/LocalBackend.h"
#include "game/backend/BackendCommand.h"
#include "platform/time/Clock.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using testing::ElementsAreArray;
using testing::IsSupersetOf;

// The player signs in with this id, and the terms are later accepted with the same one as
// DeviceID.
constexpr char kDevice[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";

class Replies : public LocalBackend {
protected:
    // The base class is built before its members, so NewPlayer can already use the backend here.
    Replies() : player(NewPlayer(kDevice)) {}

    /// The request with the player's id and token.
    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object()) {
        Json request{{"ID", player.id}};
        for (const auto& [key, value] : keys.Members()) request.Set(key, value);
        request.Set("token", player.token);
        return Post(command, request);
    }

    // Keeps the order of the members, so a comparison with ElementsAreArray fails on a moved key
    // as well as on a missing or added one.
    static std::vector<std::string> KeysOf(const Json& object) {
        std::vector<std::string> keys;
        for (const auto& member : object.Members()) keys.push_back(member.key);
        return keys;
    }

    Player player;
};

// The client's methods for these commands are kept, but nothing in the game sends them, so the backend need not answer.
constexpr std::string_view kNeverSent[] = {
    "Gamelift/DescribeGameSessionPlacement",  // The matchmaking client asks "GameLift/..." itself.
    "Ingame/ConfirmRewardData",
    "Ingame/GetAIData",
    "Ingame/GetAIDataPerRank",
    "Ingame/SendIngameUserQuestData",
    "Ingame/SetAIDataPerRank",
    "Ingame/UpdateRecordData",
    "RequestAllChatMessages",
    "RequestBoxProductData",
    "RequestStackedChatMessages",
};

// Runs without the fixture, as the paths and the commands are both looked up statically and no
// backend has to be started.
TEST(ClientCommands, EveryPathTheClientCanSendHasACommandOfTheBackend) {
    const std::vector<std::string_view>& catalogue = BackendPath::Catalogue();
    // An empty catalogue would let the loop below pass with nothing checked, so its size is
    // asserted first.
    ASSERT_GT(catalogue.size(), 100u) << "the catalogue is filled as the commands are made";
    for (const std::string_view path : catalogue) {
        // The list of exceptions is checked both ways: a path on it must have no command, so an
        // entry cannot outlive the day the backend starts to answer it.
        if (std::ranges::find(kNeverSent, path) != std::end(kNeverSent)) {
            EXPECT_EQ(devserver::Commands::Find(path), nullptr) << path << " is answered now: take it off the list";
            continue;
        }
        EXPECT_NE(devserver::Commands::Find(path), nullptr) << path;
    }
    // The loop cannot notice a path that never reached the catalogue, so a few are looked for by
    // name.
    for (const std::string_view path : {"GameLift/StartMatchmaking", "RequestBuyGold", "ReportException"}) {
        EXPECT_NE(std::ranges::find(catalogue, path), catalogue.end()) << path;
    }
}

TEST_F(Replies, DocumentsCarryEveryKeyTheClientReads) {
    // Each row gives a command, the keys it needs beside ID and token, and the full list of keys
    // in the answer, in order. A key added to one of these documents has to be added here too.
    const struct {
        const char* command;
        Json keys;
        std::vector<std::string> expected;
    } cases[] = {
        {"RequestLobbyPackedData",
         Json::Object(),
         {"userInfoData", "tutorialFlag", "tutorialFlag2", "socialRewardFlag"}},
        {"RequestMainLobbyPackedData",
         {{"DeckIndex", 0}},
         {"trophyShopList", "boxShopList", "ProhibitedWord", "cardInventory", "cardDeck", "unavailableCardList",
          "emoticonInventory", "emoticonSlotList", "zirBuffRemainCount", "eventList", "questData",
          "achievementQuestData", "currentSeasonInfo", "SeasonRewardList", "mySeasonReward", "TimeQuestInfo",
          "AttendRewardList"}},
        {"RequestUserInfoData",
         Json::Object(),
         {"ID", "Nickname", "MagicInk", "Cash", "CurrentDeckIndex", "currentSeasonPrevRankScore",
          "currentSeasonRankScore", "preRankScore", "currentSeasonRanking", "totalGameCount", "totalWinCount",
          "winningStreak", "losingStreak", "mainCardNo", "writeReviewFlag"}},
        {"RequestMyAttendList", Json::Object(), {"AttendList", "expireDate"}},
        {"RequestGetSearchableOption", Json::Object(), {"Flag"}},
        {"RequestGetPushOption", Json::Object(), {"NotiPush", "NightPush"}},
        {"Ingame/GetGameSettingData",
         {{"settingName", "default"}},
         {"SettingName", "AllocateTimeLength", "BattlePhaseSpawnLimiteTime", "MaxAllocateCount", "StartCost",
          "IncreaseCost", "NexusHp", "Round", "MonsterStatCoefficient", "LoseCharacterCostRatio",
          "KillMonsterCostRatio", "LoseMonsterCostRatio", "KillCharacterCostRatio", "etcData"}},
        {"Ingame/GetAllMultiplayGameData",
         {{"settingName", "default"}},
         {"gameSettingData", "cardData", "characterData", "monsterData", "skillData", "spellData", "monsterWaveData"}},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(KeysOf(Opened(Ask(each.command, each.keys))), ElementsAreArray(each.expected)) << each.command;
    }
}

TEST_F(Replies, TheLobbysRecordsHoldWhatTheClientTakesForGranted) {
    const Json lobby = Opened(Ask("RequestMainLobbyPackedData", {{"DeckIndex", 0}}));
    // Taking the first entry also requires that a new player owns at least one card.
    const Json& card = lobby["cardInventory"][0];
    EXPECT_THAT(KeysOf(card), ElementsAreArray({"cardNo", "haveCardCount", "havePieceCount", "cardClass", "cost",
                                                "level", "isActivate"}));
    const Json& quest = lobby["TimeQuestInfo"];
    // The clock is read after the answer has come, so the timed quest must still be running by
    // then and not just when the lobby was packed.
    EXPECT_GT(quest.Get<int>("Interval"), 0);
    EXPECT_GT(quest.Get<DateTime>("EndTime"), Clock::UtcNow());
    EXPECT_THAT(KeysOf(lobby["questData"]), ElementsAreArray({"dailyQuestClearCount", "endDate", "list"}));
    EXPECT_THAT(KeysOf(lobby["achievementQuestData"]), ElementsAreArray({"questList", "userMaxRankScore"}));
    EXPECT_THAT(KeysOf(lobby["currentSeasonInfo"]), ElementsAreArray({"Season", "EndDate"}));
    EXPECT_EQ(lobby["emoticonInventory"].Count(), 33);
    // Other keys are allowed here, unlike in the exact comparisons above.
    EXPECT_THAT(KeysOf(lobby["trophyShopList"][0]),
                IsSupersetOf({"ItemNo", "Price", "minGold", "maxGold", "fixLegendCard"}));
    // A pattern without groups.
    EXPECT_EQ(lobby.Get<std::string>("ProhibitedWord").find('('), std::string::npos);

    const Json tables = Opened(Ask("Ingame/GetAllMultiplayGameData", {{"settingName", "default"}}));
    EXPECT_THAT(KeysOf(tables["characterData"][0]), IsSupersetOf({"unitKey", "Damage", "hp", "attackRange", "cost"}));
    EXPECT_THAT(KeysOf(tables["spellData"][0]), ElementsAreArray({"SpellKey", "Level", "Data"}));
    // Data is a JSON document written as text inside the JSON, so it takes a second parse, and
    // only its being well formed is checked.
    EXPECT_TRUE(Json::TryParse(tables["spellData"][0].Get<std::string>("Data")));
    // A match deals a monster's reward spell, which no player can own: without its card row the draw comes up empty.
    const auto cardRow = [&](std::string_view cardNo) -> std::optional<bool> {
        for (int i = 0; i < tables["cardData"].Count(); ++i) {
            const Json& row = tables["cardData"][i];
            if (row.Get<std::string>("cardNo") == cardNo) return row.Get<bool>("isObtainable");
        }
        // No row is kept apart from a row that says false. An empty optional equals neither true
        // nor false, so a missing S1001 fails the check below instead of passing as not
        // obtainable.
        return std::nullopt;
    };
    EXPECT_EQ(cardRow("S1001"), false);
    EXPECT_EQ(cardRow("S0001"), true);
    EXPECT_EQ(cardRow("M0007"), std::nullopt);
    // An unknown setting name is refused; the default rules are not given in its place.
    EXPECT_EQ(Ask("Ingame/GetGameSettingData", {{"settingName", "no such rules"}}).body, "ERR_MISMATCH_KEY");
}

TEST_F(Replies, ValuesAndWordsAnswerTheProfileCommands) {
    // Opens a sealed value. A bare word does not open and becomes "(a word)", so an unexpected
    // refusal shows as a failed comparison and does not stop the test.
    const auto value = [&](std::string_view command, Json keys = Json::Object()) {
        return devserver::Envelope::Open(Ask(command, std::move(keys)).body).value_or("(a word)");
    };
    EXPECT_EQ(value("RequestUserCash"), "20");
    EXPECT_EQ(value("RequestUserMagicInk"), "100");
    EXPECT_EQ(value("RequestSetUserMainCard", {{"CardNo", "C0003"}}), "C0003");
    // The player does not own this card. The next line shows that the refusal left C0003 as the
    // main card.
    EXPECT_EQ(Ask("RequestSetUserMainCard", {{"CardNo", "C0013"}}).body, "ERR_NO_CARD");
    EXPECT_EQ(value("RequestGetUserMainCard"), "C0003");
    EXPECT_EQ(value("RequestSetTutorialFlag", {{"Flag", 1}, {"IsSub", false}}), "1");
    EXPECT_EQ(value("RequestGetTutorialFlag", {{"IsSub", false}}), "1");
    // Asked while this player is the only one; another is made further down.
    EXPECT_EQ(value("RequestGetUserRanking"), "1");
    EXPECT_TRUE(DateTime::TryParse(value("RequestCurTime_UTC")));
    EXPECT_EQ(value("RequestGenerateCode").size(), 8u);

    // The names of 16 and 17 letters stand on either side of the length limit. The eight Hangul
    // syllables take 24 bytes in UTF-8 and still pass, so the limit is not one of bytes. An empty
    // name is refused as a reserved word, not for its length.
    const struct {
        const char* nickname;
        const char* check;
    } nicknames[] = {{"Rook", "SUCCEED_NOT_EXIST"},
                     {"AdminRook", "ERR_RESERVEDWORD"},
                     {"SixteenCharsName", "SUCCEED_NOT_EXIST"},
                     {"\uAC00\uB098\uB2E4\uB77C\uB9C8\uBC14\uC0AC\uC544", "SUCCEED_NOT_EXIST"},
                     {"SeventeenCharName", "ERR_EXCEED_LENGTH"},
                     {"", "ERR_RESERVEDWORD"}};
    for (const auto& each : nicknames) {
        EXPECT_EQ(Ask("RequestIsExistNickname", {{"Nickname", each.nickname}}).body, each.check) << each.nickname;
    }
    // The name has to be taken before the second player asks for it. That player's "rook" is then
    // found to exist, so case does not make a name different.
    EXPECT_EQ(value("RequestSetUserNickname", {{"Nickname", "Rook"}}), "Rook");
    const Player other = NewPlayer("another-device");
    // Written out with Post because Ask sends the id and token of the fixture's player.
    EXPECT_EQ(Post("RequestIsExistNickname", {{"ID", other.id}, {"Nickname", "rook"}, {"token", other.token}}).body,
              "SUCCEED_EXIST");
    EXPECT_EQ(Post("RequestSetUserNickname", {{"ID", other.id}, {"Nickname", "Rook"}, {"token", other.token}}).body,
              "ERR_EXIST_NICKNAME");

    // Type 2 switches the night notices alone: NotiPush stays 1. The value is sent as a boolean
    // and read back as 0 or 1.
    EXPECT_EQ(Ask("RequestSetPushOption", {{"PushType", 2}, {"Value", false}}).body, "SUCCEED");
    EXPECT_EQ(Opened(Ask("RequestGetPushOption")).Get<int>("NightPush"), 0);
    EXPECT_EQ(Opened(Ask("RequestGetPushOption")).Get<int>("NotiPush"), 1);
    EXPECT_EQ(Ask("RequestSetSearchableOption", {{"Flag", false}}).body, "SUCCEED");
    EXPECT_FALSE(Opened(Ask("RequestGetSearchableOption")).Get<bool>("Flag"));
}

TEST_F(Replies, AClientsReportIsLogged) {
    // The capture has to exist before the report is posted. The request carries no token and is
    // answered all the same.
    LogCapture log;
    EXPECT_EQ(Post("ReportException", {{"ID", player.id},
                                       {"condition", "NullReference in LobbyMain"},
                                       {"stackTrace", ""},
                                       {"DeviceInfo", "pc"},
                                       {"GraphicsInfo", "gl"},
                                       {"OS", "Linux"}})
                  .body,
              "SUCCEED");
    EXPECT_TRUE(log.Contains("NullReference in LobbyMain"));
}

TEST_F(Replies, TheValidityCheckAnswersInPlainJson) {
    // The token is null in these commands, so the player is known by ID alone. Terms is read
    // before the acceptance is sent below, while a new player has accepted none.
    const Json valid = Json::Parse(Post("RequestGetValidUser", {{"ID", player.id}, {"token", nullptr}}).body);
    EXPECT_THAT(KeysOf(valid), ElementsAreArray({"hasAccount", "Terms", "StartDate", "EndDate"}));
    EXPECT_EQ(valid.Get<std::string>("hasAccount"), "VALID");
    EXPECT_EQ(valid.Get<std::string>("Terms"), "UNVALID");
    // An unknown ID still gets a document here, with UNVALID in it, whereas the terms command
    // below answers it with an error word.
    EXPECT_EQ(Json::Parse(Post("RequestGetValidUser", {{"ID", "NOBODY"}, {"token", nullptr}}).body)
                  .Get<std::string>("hasAccount"),
              "UNVALID");

    EXPECT_EQ(
        Post("RequestSetTermsAndConditionsState",
             {{"DeviceID", kDevice}, {"DeviceInfo", "pc"}, {"OS", "Linux"}, {"ID", player.id}, {"token", nullptr}})
            .body,
        "SUCCEED");
    EXPECT_EQ(Post("RequestGetTermsAndConditionsState", {{"ID", player.id}, {"token", nullptr}}).body, "SUCCEED_EXIST");
    EXPECT_EQ(Post("RequestGetTermsAndConditionsState", {{"ID", "NOBODY"}, {"token", nullptr}}).body, "ERR_NO_ACCOUNT");
}

TEST_F(Replies, TheVersionCheckTellsTheLiveVersionAndTheMaintenance) {
    // Builds the request by hand, with neither ID nor token, as the version is asked for without a
    // player. The backend is looked up at each call, so after Start the same lambda asks the new
    // one.
    const auto check = [&] {
        return Opened(backend->OnRequest({"POST", "/main/RequestApplicationVersion", "",
                                          devserver::Envelope::SealRequest({{"targetLanguage", 1}, {"targetOS", 1}}),
                                          "127.0.0.1"}));
    };
    const Json open = check();
    EXPECT_THAT(KeysOf(open), ElementsAreArray({"Verison", "IsBlock", "StartDate", "EndDate", "Title", "Body"}));
    EXPECT_EQ(open.Get<std::string>("Verison"), "1.0");
    EXPECT_FALSE(open.Get<bool>("IsBlock"));

    auto choices = Choices();
    choices.liveVersion = "1.2";
    // The window runs from an hour ago to an hour ahead, so the restart and the second check fall
    // well inside it.
    choices.maintenanceStart = Clock::UtcNow().AddHours(-1);
    choices.maintenanceEnd = Clock::UtcNow().AddHours(1);
    choices.maintenanceTitle = "Closed";
    Start(choices);
    const Json closed = check();
    EXPECT_EQ(closed.Get<std::string>("Verison"), "1.2");
    EXPECT_TRUE(closed.Get<bool>("IsBlock"));
    EXPECT_EQ(closed.Get<std::string>("Title"), "Closed");
    // The time must come back equal to the one set, so the document may not round it.
    EXPECT_EQ(closed.Get<DateTime>("EndDate"), *choices.maintenanceEnd);
}

}  // namespace
}  // namespace duelgate::test
