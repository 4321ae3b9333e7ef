// The driven client, with the rewards that the scene "Rewards" hands to the reward screen.
#include "TestSceneDriver.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/loop/Program.h"
#include "platform/text/Json.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

// Shows the reward screen with fixed rewards, one kind for each named button. Enter loads the
// lobby's resources and the scene, and Wire then ties the buttons to handlers that share one
// screen. A reward tap first resets the player's holdings through Before, then hands the screen
// its data and opens it. The trophy and the box both draw their contents from Opening.
Routine Enter() {
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    co_await AssetBundlesManager::CreateAsync(GameOptionManager::Instance());
    co_await ResourceManager::Instance().LoadLobbyResourcesAsync(GameOptionManager::Instance());
    Scenes::Load("Rewards");
}

/// What the player holds before each reward.
TakeRewardData Before(ERewardType type, std::string contents) {
    // Setting the holdings anew on each call keeps one tap from building on another: a reward
    // starts from 12480 ink and 320 cash.
    UserInfo& user = UserInfo::Instance();
    user.SetUserInfoData({.MagicInk = 12480, .Cash = 320});
    user.inventory.SetInventory({
        {.cardNo = "C0003", .haveCardCount = 4, .havePieceCount = 3, .level = 1},
        {.cardNo = "C0005", .haveCardCount = 3, .cardClass = ECardClass::ECardClass_Rare, .level = 2},
        {.cardNo = "C0015", .haveCardCount = 3, .cardClass = ECardClass::ECardClass_Hero, .level = 1},
        {.cardNo = "C0013", .haveCardCount = 0, .cardClass = ECardClass::ECardClass_Legend, .level = 1},
    });
    TakeRewardData data = TakeRewardData::Before({.type = type, .contents = std::move(contents)});
    return data;
}

// Builds a fresh value on each call, so a caller may add to its own without changing another's.
OpenTrophyOrBoxResponse Opening() {
    OpenTrophyOrBoxResponse opening;
    opening.gold = 140;
    opening.pieceList.push_back({.cardNo = "C0003", .pieceCount = 20});
    opening.cardList.push_back({.cardNo = "C0015", .cardClass = ECardClass::ECardClass_Hero, .cardCount = 1});
    // This entry has both a counted card and a converted part: 1 card, beside 2 converted for 300
    // gold, which stands apart from the opening's own 140.
    opening.cardList.push_back({.cardNo = "C0005",
                                .cardClass = ECardClass::ECardClass_Rare,
                                .cardCount = 1,
                                .convertedCount = 2,
                                .convertedGold = 300});
    return opening;
}

void Wire() {
    const auto screen = Scenes::FindObject("Lobby")->FindInChildren<TakeRewardUI>(Inactive::Include);
    const auto onTap = [](const char* name, std::function<void()> action) {
        Scenes::FindObject(name)->FindComponent<CustomButton>()->OnClickEvent.Add(std::move(action));
    };
    // Returns a handler instead of acting at once, so Before runs at the tap and not while wiring.
    // The handler keeps its own copies of the type and contents, as it outlives this call.
    const auto give = [screen](ERewardType type, std::string contents) {
        return [screen, type, contents] {
            screen->SetData(Before(type, contents));
            screen->Open();
        };
    };
    onTap("Trophy", [screen] {
        screen->TrophyUI()->SetTrophyData("TRO_0003");
        // The opening travels as a second argument here, with empty contents; the box below sends
        // its opening as JSON in the contents.
        screen->SetData(Before(ERewardType::NONE, ""), Opening());
        screen->Open();
    });
    onTap("Box", [screen] {
        OpenTrophyOrBoxResponse box = Opening();
        box.emoticonList.push_back({.emoticonID = "EMC004_2", .convertedGold = 50});
        box.slotTrophyItemNo = "BOX_002";
        screen->BoxUI()->SetBoxData(box.slotTrophyItemNo);
        // The JSON is made last, so that it includes the emoticon and the item number added above.
        screen->SetData(Before(ERewardType::BOX, ToJson(box)));
        screen->Open();
    });
    onTap("Gold", give(ERewardType::GAMEMONEY, "1250"));
    onTap("Gems", give(ERewardType::CASH, "60"));
    // Card, piece and emoticon rewards are JSON lists even for a single entry, while gold and gems
    // are a bare number as text.
    onTap("Cards", give(ERewardType::GET_CARD,
                        ToJson(std::vector<GetCardData>{
                            {.cardNo = "C0005", .cardClass = ECardClass::ECardClass_Rare, .cardCount = 2}})));
    onTap("Legend", give(ERewardType::GET_CARD,
                         ToJson(std::vector<GetCardData>{
                             {.cardNo = "C0013", .cardClass = ECardClass::ECardClass_Legend, .cardCount = 1}})));
    onTap("Pieces",
          give(ERewardType::GET_PIECE, ToJson(std::vector<GetPieceData>{{.cardNo = "C0003", .pieceCount = 12}})));
    onTap("Emoticons", give(ERewardType::EMOTICON,
                            ToJson(std::vector<GetEmoticonData>{{.emoticonID = "EMC003_1"},
                                                                {.emoticonID = "EMC005_3", .convertedGold = 120}})));
    onTap("Korean", [] { GameOptionManager::Instance()->SetLanguageName(ELanguageType::KOREAN); });
    onTap("Chain", [screen] {
        const auto data = LobbyDataManager::Instance();
        // The second reward is queued before the screen opens, so the count is already above 0 for
        // the check passed to Open. Both rewards are built from the same reset holdings.
        data->EnqueueZirRewardWaitQueue(Before(ERewardType::CASH, "30"));
        screen->SetData(Before(ERewardType::GAMEMONEY, "500"));
        screen->Open([data] { return data->ZirRewardWaitCount() > 0; });
    });
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate::test;
    // The scene name repeats the one that Enter loads, so a rename has to reach both.
    return RunDriverOnTestScene<Enter, Wire>(argc, argv, "RewardEntry", "Rewards");
}
