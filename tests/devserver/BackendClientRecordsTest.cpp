// The backend and the client are written apart: here the client's own cipher and records read the backend's answers.
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "game/battle/skills/SkillData.h"
#include "game/battle/units/UnitData.h"
#include "game/core/CardData.h"
#include "game/core/Crypto.h"
#include "game/core/GameSetting.h"
#include "game/lobby/data/AchievementQuestData.h"
#include "game/lobby/data/AttendCheckData.h"
#include "game/lobby/data/Inventory.h"
#include "game/lobby/data/RankingData.h"
#include "game/lobby/data/TimeQuestData.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/lobby/data/UserQuest.h"
#include "game/match/DeckData.h"
#include "game/ui/shop/BoxProductShopData.h"
#include "platform/time/Clock.h"

namespace duelgate::test {
namespace {

constexpr char kDevice[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";

// Each test gets a fresh player, and every answer obtained through Ask passes the client's cipher
// before a record reads it, so a disagreement in either the encryption or the field layout shows
// up as a failed expectation.
class ClientRecords : public LocalBackend {
protected:
    // The base class is constructed before the member, so the backend it sets up is there when
    // NewPlayer runs.
    ClientRecords() : player(NewPlayer(kDevice)) {}

    /// The answer as the client deciphers it.
    Json Ask(std::string_view command, Json keys) {
        // The keys are taken by value, so the token goes into this call's own copy and callers
        // pass only what the command itself needs.
        keys.Set("token", player.token);
        const std::string plain = Crypto::Decrypt2(Post(command, keys).body);
        // An EXPECT does not stop the test, so an answer that deciphers to nothing is reported
        // with its command and then read as an empty object instead of being handed to the parser.
        EXPECT_FALSE(plain.empty()) << command;
        return Json::Parse(plain.empty() ? "{}" : plain);
    }

    Player player;
};

TEST_F(ClientRecords, TheClientsCipherAndTheBackendsAgree) {
    // Each direction is checked alone, since sealing and opening are separate code on both sides:
    // first backend to client, then client to backend.
    EXPECT_EQ(Crypto::Decrypt2(devserver::Envelope::Seal("Rook")), "Rook");
    EXPECT_EQ(devserver::Envelope::Open(Crypto::Encrypt("Rook")), "Rook");
    // The client's request body, as its transport writes it.
    const Json request{{"ID", player.id}, {"token", player.token}};
    // The JSON is enciphered with its indentation and wrapped in a second object under "packet".
    // The request goes straight to OnRequest, so the client's cipher, not the backend's envelope,
    // produces the body.
    const std::string body = Json{{"packet", Crypto::Encrypt(request.WriteIndented())}}.WriteIndented();
    EXPECT_EQ(Crypto::Decrypt2(backend->OnRequest({"POST", "/cluster/RequestUserCash", "", body, "::1"}).body), "20");
}

TEST_F(ClientRecords, TheLobbysAnswersReadAsTheClientsRecords) {
    const Json packed = Ask("RequestLobbyPackedData", {{"ID", player.id}});
    const auto user = packed["userInfoData"].As<UserInfoData>();
    EXPECT_EQ(user.ID, player.id);
    EXPECT_EQ(user.Cash, 20);

    const Json lobby = Ask("RequestMainLobbyPackedData", {{"ID", player.id}, {"DeckIndex", 0}});
    const auto inventory = lobby["cardInventory"].As<std::vector<InventoryCardData>>();
    // Cards are looked up by number, so the test does not depend on the order of the inventory.
    // The ASSERT must precede the dereference, because a missing card gives the end iterator.
    const auto fencer = std::ranges::find(inventory, "C0003", &InventoryCardData::cardNo);
    ASSERT_NE(fencer, inventory.end());
    EXPECT_EQ(fencer->haveCardCount, 4);
    EXPECT_EQ(fencer->cardClass, ECardClass::ECardClass_Normal);
    EXPECT_TRUE(fencer->isActivate);
    const auto bram = std::ranges::find(inventory, "C0001", &InventoryCardData::cardNo);
    ASSERT_NE(bram, inventory.end());
    EXPECT_EQ(bram->cardClass, ECardClass::ECardClass_Rare);
    EXPECT_EQ(bram->cost, 3);

    // For these two lists only the conversion to the client's records is exercised; no values are
    // compared.
    lobby["cardDeck"].As<std::vector<DeckData>>();
    lobby["trophyShopList"].As<std::vector<BoxProductShopData>>();
    const auto timeBox = lobby["TimeQuestInfo"].As<TimeQuestData>();
    EXPECT_EQ(timeBox.Interval, 240);
    EXPECT_LE(timeBox.StartTime, Clock::UtcNow());
    EXPECT_GT(timeBox.EndTime, Clock::UtcNow());
    const auto growth = lobby["achievementQuestData"].As<AchievementQuestData>();
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(growth.questList.size(), 5u);
    EXPECT_EQ(growth.questList[0]->score, 30);
    EXPECT_EQ(growth.questList[0]->rewardData.type, ERewardType::GAMEMONEY);
    const auto daily = lobby["questData"]["list"].As<std::vector<UserQuestInfo::S2CData>>();
    ASSERT_EQ(daily.size(), 6u);
    EXPECT_EQ(daily[1].compValue, 1);
    EXPECT_EQ(daily[1].rewardData.type, ERewardType::CASH);
    EXPECT_GT(lobby["currentSeasonInfo"].As<CurrentSeasonInfo>().EndDate, Clock::UtcNow());
    // The game shows the season's number plus 1: the first season, the setting's 1, is sent as 0.
    EXPECT_EQ(lobby["currentSeasonInfo"].As<CurrentSeasonInfo>().Season, 0);
}

TEST_F(ClientRecords, EachDayThatThePlayerComesMakesTheNextAttendanceRewardClaimable) {
    // At noon, so that no step crosses a midnight of its own.
    const DateTime now = backend->Store().Now(player.id);
    // The shift is relative to the player's present time: at 15:00, 54000 seconds have passed, so
    // it is 43200 - 54000 = -10800, three hours back. The date stays the same, which keeps the day
    // read from the earlier time valid.
    backend->Store().ShiftClock(player.id, static_cast<int64_t>(43200 - (now - now.Date()).TotalSeconds()));
    const DateTime firstDay = now.Date();

    struct Visit {
        int day;  ///< Days after the first visit.
        // How many entries, counted from day 1, are expected to be COMPLETE.
        int claimable;
        // Days from the first visit to the start of the calendar that is shown.
        int calendarStart;
    };
    // A day counts once however often the player comes, a day away counts nothing, and the eighth day after the first
    // begins a new calendar of seven.
    const Visit visits[] = {{0, 1, 0}, {0, 1, 0}, {1, 2, 0}, {4, 3, 0}, {6, 4, 0}, {7, 1, 7}, {8, 2, 7}};
    int shownDay = 0;
    for (const Visit& visit : visits) {
        // Shifts add up, so only the difference from the previous visit is applied: from day 1 to
        // day 4 is 3 * 86400 seconds, and a second visit on the same day shifts by 0.
        backend->Store().ShiftClock(player.id, int64_t{86400} * (visit.day - shownDay));
        shownDay = visit.day;
        // This is the only request made during a visit, so it has to count the day as well as
        // return the calendar.
        const auto calendar = Ask("RequestMyAttendList", {{"ID", player.id}}).As<AttendCheckData>();
        ASSERT_EQ(calendar.AttendList.size(), 7u);
        for (size_t index = 0; index < calendar.AttendList.size(); ++index) {
            const AttendCheckItemData& entry = *calendar.AttendList[index];
            EXPECT_EQ(entry.Day, static_cast<int>(index) + 1);
            // On the visit of day 4, the third distinct day, entries 1 to 3 are COMPLETE and 4 to
            // 7 PROCEEDING.
            EXPECT_EQ(entry.Flag,
                      entry.Day <= visit.claimable ? EAttendCheckState::COMPLETE : EAttendCheckState::PROCEEDING)
                << "day " << entry.Day << " on the visit of day " << visit.day;
        }
        // Expiry is counted from midnight of the calendar's first day, not from the latest visit:
        // the visits of days 7 and 8 both expect the first day plus 14.
        EXPECT_EQ(calendar.expireDate, firstDay.AddDays(visit.calendarStart + 7)) << "the visit of day " << visit.day;
    }

    // The rewards come with the lobby's data, apart from the calendar's flags; the entry at index
    // 1 is the one for day 2.
    const auto rewards = Ask("RequestMainLobbyPackedData", {{"ID", player.id}, {"DeckIndex", 0}})["AttendRewardList"]
                             .As<std::vector<AttendCheckRewardData>>();
    ASSERT_EQ(rewards.size(), 7u);
    EXPECT_EQ(rewards[1].Day, 2);
    EXPECT_EQ(rewards[1].Reward.type, ERewardType::CASH);
    EXPECT_EQ(rewards[1].Reward.TryParseRewardContents<int>(), 10);
    EXPECT_EQ(rewards[6].Reward.type, ERewardType::GAMEMONEY);
    EXPECT_EQ(rewards[6].Reward.TryParseRewardContents<int>(), 1500);
}

TEST_F(ClientRecords, TheGameDataReadsAsTheClientsRecords) {
    const Json data = Ask("Ingame/GetAllMultiplayGameData", {{"settingName", "default"}});
    const auto settings = data["gameSettingData"].As<GameSettingData>();
    EXPECT_EQ(settings.SettingName, "default");
    EXPECT_EQ(settings.MaxAllocateCount, 8);

    const auto characters = data["characterData"].As<std::vector<CharacterData>>();
    const auto bram = std::ranges::find(characters, "C0001", &CharacterData::unitKey);
    ASSERT_NE(bram, characters.end());
    EXPECT_EQ(bram->hp, 580);
    EXPECT_EQ(bram->skillSlot_1, "ST_0005");
    data["monsterData"].As<std::vector<MonsterData>>();

    const auto skills = data["skillData"].As<std::vector<SkillData>>();
    ASSERT_FALSE(skills.empty());
    // Keys look like "ST_0005", with an underscore at index 2, so the search starts after it. A
    // second underscore, as in "ST_0005_1", would fail: the level belongs in skillLevel, not in
    // the key.
    EXPECT_EQ(skills[0].skillKey.find('_', 3), std::string::npos) << skills[0].skillKey;
    EXPECT_GT(skills[0].skillLevel, 0);

    const auto cards = data["cardData"].As<std::vector<CardData::S2CData>>();
    EXPECT_TRUE(std::ranges::any_of(cards, [](const auto& card) { return card.cardNo == "S0001"; }));
    // Each spell's Data is a string that itself holds JSON, so it needs a second parse after the
    // outer answer's.
    for (const Json& spell : data["spellData"].Items()) Json::Parse(spell.Get<std::string>("Data"));
}

}  // namespace
}  // namespace duelgate::test
