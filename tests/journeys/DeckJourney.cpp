#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/BackendCalls.h"
#include "journeys/CardNames.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/DataNode.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/Folders.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

// A veteran's deck page on the real backend: a second deck built to 30 with the slider, the copy limit, a full deck
// emptied to make room for a card, decks switched, an upgrade refused for pieces and for gold and then made, the main
// card and an emoticon set; each still so after a restart. A developer of the test sets the player's cards and gold
// while the client is closed. The card information of a character, a building and a spell is shot in both languages.

constexpr std::string_view kPage = "DeckPage/Deck";
constexpr std::string_view kCount = "DeckPage/Deck/DeckList/Top/Count";
constexpr std::string_view kCell = "DeckPage/Deck/Collection/Grid/Viewport/Content/Card#{0}";
constexpr std::string_view kPopUp = "MyCardInfoPopUp/Window";
constexpr std::string_view kSlider = "DeckSliderPopUp/Window";
constexpr std::string_view kUnitName = "MyCardInfoPopUp/Window/Body/Unit/Name";
constexpr std::string_view kSpellName = "MyCardInfoPopUp/Window/Body/Spell/Name";

class DeckJourney {
public:
    DeckJourney() : backend(journey) {
        journey.Set("devserver.developerCommands", "true");
        backend.Start();
        EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait(), 0);
        EXPECT_EQ(journey.Start("duelgate-devserver", {"veteran", "korean"}).Wait(), 0);
        developer = SignUpDeveloper(Format("http://127.0.0.1:{0}", backend.Port())).token;
    }

    void SetCard(std::string_view cardNo, int count, int pieces, int gold) {
        const Json request = {{"ID", playerId},   {"CardNo", cardNo}, {"Count", count},
                              {"Pieces", pieces}, {"Gold", gold},     {"token", developer}};
        EXPECT_EQ(Command(backend.Port(), "Dev/SetCard", request), "SUCCEED") << cardNo;
    }

    /// Into the lobby, past what it shows on arrival, and onto the deck page.
    Client Enter(std::string_view profile, std::vector<std::string> arguments = {}) {
        Client player = journey.StartClient(profile, std::move(arguments));
        ToDeckPage(player);
        return player;
    }

    static void ToDeckPage(Client& player) {
        player.WaitScene("LobbyMain");
        player.Wait("Home/UserInfo/Battle");
        player.Pause(1.5);
        if (player.Shows("MessagePopUpUI/Window/Buttons/No")) {
            player.Tap("MessagePopUpUI/No");
            player.WaitGone("MessagePopUpUI/Window");
        }
        player.Tap("BottomBar/Deck");
        player.Wait(kPage);
        player.Pause(0.5);
    }

    Journey journey{4};
    LocalBackend backend;
    std::string developer;
    std::string playerId;
    std::map<std::string, std::string> cards = CardsByName();
};

/// Until the deck's count reads so, which the backend's answers bring.
void ExpectCount(Client& player, std::string_view expected) {
    for (int tries = 0; tries < 50 && player.Text(kCount) != expected; ++tries) player.Pause(0.2);
    EXPECT_EQ(player.Text(kCount), expected);
}

/// The card of the own-card pop-up that shows.
std::string ShownCard(Client& player, const std::map<std::string, std::string>& cards) {
    const std::string name = player.Shows(kSpellName) ? player.Text(kSpellName) : player.Text(kUnitName);
    const auto found = cards.find(name);
    return found == cards.end() ? name : found->second;
}

/// Opens the own-card pop-up of a cell.
void OpenCell(Client& player, int cell) {
    player.Tap(Format(kCell, cell));
    player.Wait(kPopUp);
    player.Pause(0.6);
}

/// Puts as many copies of the card of the open pop-up into the deck as the slider allows, and one more tap of plus.
void UseAll(Client& player) {
    player.Tap("MyCardInfoPopUp/Window/Buttons/Use");
    player.Wait(kSlider);
    player.Pause(0.5);
    for (int taps = 0;
         player.Text("DeckSliderPopUp/Window/Body/Count") != player.Text("DeckSliderPopUp/Window/Body/Max"); ++taps) {
        ASSERT_LT(taps, 10);
        player.Tap("DeckSliderPopUp/Window/Body/Plus");
    }
    player.Tap("DeckSliderPopUp/Window/Body/Plus");
    EXPECT_EQ(player.Text("DeckSliderPopUp/Window/Body/Count"), player.Text("DeckSliderPopUp/Window/Body/Max"));
    player.Tap("DeckSliderPopUp/Window/Buttons/Apply");
    player.WaitGone(kSlider);
    player.WaitGone("WaitForRequestDataUI/Panel");
}

/// Opens the own-card pop-up of the card, and answers the number of its cell.
int OpenCard(Client& player, const std::map<std::string, std::string>& cards, std::string_view cardNo) {
    for (int cell = 1; cell <= 10; ++cell) {
        OpenCell(player, cell);
        if (ShownCard(player, cards) == cardNo) return cell;
        player.Tap("MyCardInfoPopUp/Window/Close");
        player.WaitGone(kPopUp);
    }
    ADD_FAILURE() << cardNo << " is not in the collection";
    return 0;
}

/// The main-card marker stands on this cell of the collection and on no other of the first ten.
void ExpectMarkerOn(Client& player, int cell) {
    player.Wait(Format("{0}/Marker", Format(kCell, cell)));
    for (int other = 1; other <= 10; ++other) {
        if (other != cell) EXPECT_FALSE(player.Shows(Format("{0}/Marker", Format(kCell, other)))) << other;
    }
}

/// Shoots the information of a character, a building and a spell, found among the owned cells.
void ShootKinds(Client& player, const std::map<std::string, std::string>& cards, std::string_view language) {
    std::map<std::string, bool> shot;
    for (int cell = 1; cell <= 10 && shot.size() < 3; ++cell) {
        OpenCell(player, cell);
        const std::string key = ShownCard(player, cards);
        const std::string kind = key.starts_with("S") ? "spell" : key.starts_with("C2") ? "building" : "character";
        if (!shot[kind]) {
            shot[kind] = true;
            if (player.Shows("MyCardInfoPopUp/Window/Body/Unit/Skills/Skill1")) {
                player.Tap("MyCardInfoPopUp/Window/Body/Unit/Skills/Skill1");
                player.Pause(0.3);
            }
            player.Shot(Format("info-{0}-{1}", kind, language));
        }
        player.Tap("MyCardInfoPopUp/Window/Close");
        player.WaitGone(kPopUp);
    }
    EXPECT_EQ(shot.size(), 3u);
}

TEST(journey, deck) {
    DeckJourney world;
    Journey& journey = world.journey;

    std::optional<Client> player = journey.StartClient("veteran");
    player->Wait("MessagePopUp/~File Size");
    player->Tap("MessagePopUp/Yes");
    player->WaitScene("LobbyMain");
    player->Wait("Home/UserInfo/Battle");
    world.playerId = SignedInId(player->GetProcess());
    ASSERT_FALSE(world.playerId.empty());
    // Time for the lobby to write down the cards that the player has seen.
    player->Pause(2);
    player->Quit();

    // One copy of a card that no deck holds, and pieces one short of C0003's first upgrade. C0002 is new to the
    // player: the deck button and the deck tab show their badges, and so does its cell.
    world.SetCard("C0002", 1, 0, 1500);
    world.SetCard("C0003", 4, 3, 1500);
    player.emplace(world.Enter("veteran"));
    ExpectCount(*player, "30/30");
    player->Wait("BottomBar/Deck/Badge");
    player->Wait("DeckPage/Tabs/Deck/Badge");
    player->Wait("DeckPage/Deck/Collection/Grid/Viewport/Content/Card/New");
    EXPECT_FALSE(player->Shows("DeckPage/Tabs/Emoticons/Badge"));
    player->Shot("1-deck");
    ShootKinds(*player, world.cards, "en");

    // The sort button cycles through its four orders and back.
    for (const char* order : {"Cost low first", "Rarity high first", "Rarity low first", "Cost high first"}) {
        player->Tap("DeckPage/Deck/Collection/Sort");
        player->Wait(Format("DeckPage/Deck/Collection/Sort/~{0}", order));
    }

    // Leaving the deck tab marks the new card seen: both badges go, and stay gone after a restart.
    player->Tap("DeckPage/Tabs/Emoticons");
    player->Wait("DeckPage/Emoticons/Slots");
    player->WaitGone("DeckPage/Tabs/Deck/Badge");
    player->WaitGone("BottomBar/Deck/Badge");
    player->Tap("DeckPage/Tabs/Deck");
    player->Wait(kPage);
    EXPECT_FALSE(player->Shows("DeckPage/Deck/Collection/Grid/Viewport/Content/Card/New"));

    // The second deck is empty; every owned card but C0002 fills it to 30.
    player->Tap("DeckPage/Deck/DeckList/Top/Slots/Slot2");
    player->WaitGone("WaitForRequestDataUI/Panel");
    player->Pause(0.5);
    ExpectCount(*player, "0/30");
    player->Shot("2-second-deck");
    int spareCell = 0;
    for (int cell = 1; cell <= 10; ++cell) {
        OpenCell(*player, cell);
        if (ShownCard(*player, world.cards) == "C0002") {
            spareCell = cell;
            player->Tap("MyCardInfoPopUp/Window/Close");
            player->WaitGone(kPopUp);
            continue;
        }
        if (cell == 1) {
            // The slider of a card that the deck does not hold starts at one copy.
            player->Tap("MyCardInfoPopUp/Window/Buttons/Use");
            player->Wait(kSlider);
            player->Pause(0.5);
            EXPECT_EQ(player->Text("DeckSliderPopUp/Window/Body/Count"), "1");
            player->Shot("3-slider");
            player->Tap("DeckSliderPopUp/Window/Close");
            player->WaitGone(kSlider);
            OpenCell(*player, cell);
        }
        UseAll(*player);
    }
    ASSERT_NE(spareCell, 0);
    player->Pause(0.5);
    ExpectCount(*player, "30/30");
    player->Shot("4-built");

    // C0002 does not fit in the full deck: the player empties it, and the slider opens for the card.
    OpenCell(*player, spareCell);
    player->Tap("MyCardInfoPopUp/Window/Buttons/Use");
    player->Wait("MessagePopUp/Window");
    player->Pause(0.4);
    player->Shot("5-empty-full-deck");
    player->Tap("MessagePopUp/Window/Buttons/Yes");
    player->Wait(kSlider);
    player->Pause(0.5);
    player->Shot("6-slider-after-emptying");
    EXPECT_EQ(player->Text("DeckSliderPopUp/Window/Body/Count"), "1");
    player->Tap("DeckSliderPopUp/Window/Buttons/Apply");
    player->WaitGone(kSlider);
    player->WaitGone("WaitForRequestDataUI/Panel");
    ExpectCount(*player, "1/30");

    // Back to the first deck, which is full as before.
    player->Tap("DeckPage/Deck/DeckList/Top/Slots/Slot1");
    player->WaitGone("WaitForRequestDataUI/Panel");
    player->Pause(0.5);
    ExpectCount(*player, "30/30");
    player->Quit();

    // After a restart both decks are as they were, and the card is no longer new.
    player.emplace(world.Enter("veteran"));
    ExpectCount(*player, "30/30");
    EXPECT_FALSE(player->Shows("BottomBar/Deck/Badge"));
    player->Tap("DeckPage/Deck/DeckList/Top/Slots/Slot2");
    ExpectCount(*player, "1/30");

    // A tap on the deck's card opens its slider at the deck's count, where Take out removes every copy.
    player->Tap("DeckPage/Deck/DeckList/Row/Content/Card");
    player->Wait(kSlider);
    player->Pause(0.5);
    EXPECT_EQ(player->Text("DeckSliderPopUp/Window/Body/Count"), "1");
    player->Tap("DeckSliderPopUp/Window/Buttons/Exclude");
    player->WaitGone(kSlider);
    player->WaitGone("WaitForRequestDataUI/Panel");
    ExpectCount(*player, "0/30");

    // The first deck's Empty button asks first, then takes every card out.
    player->Tap("DeckPage/Deck/DeckList/Top/Slots/Slot1");
    ExpectCount(*player, "30/30");
    player->Tap("DeckPage/Deck/DeckList/Top/Clear");
    player->Wait("MessagePopUpUI/Window/~Take every card out of this deck?");
    player->Pause(0.4);
    player->Shot("6a-empty-question");
    player->Tap("MessagePopUpUI/Window/Buttons/Yes");
    player->WaitGone("WaitForRequestDataUI/Panel");
    ExpectCount(*player, "0/30");

    // C0003 has 3 of the 4 pieces that its first upgrade takes: the button is greyed and does nothing.
    OpenCard(*player, world.cards, "C0003");
    player->Shot("7-upgrade-lacks-pieces");
    player->Tap("MyCardInfoPopUp/Window/Buttons/Upgrade");
    player->Pause(0.5);
    EXPECT_FALSE(player->Shows("CardUpgradeUI/Fore"));
    player->Quit();

    // With the pieces but 5 gold of the 10 that it costs, the upgrade is refused.
    world.SetCard("C0003", 4, 4, 5);
    player.emplace(world.Enter("veteran"));
    OpenCard(*player, world.cards, "C0003");
    player->Tap("MyCardInfoPopUp/Window/Buttons/Upgrade");
    player->Wait("LobbyMessageUI/~Not enough gold");
    player->Pause(0.3);
    player->Shot("8-upgrade-lacks-gold");
    EXPECT_FALSE(player->Shows("CardUpgradeUI/Fore"));
    player->Quit();

    // With the gold it goes through: the effect plays, and the card is at level 2 with its pieces spent.
    world.SetCard("C0003", 4, 4, 1500);
    player.emplace(world.Enter("veteran"));
    const int upgradedCell = OpenCard(*player, world.cards, "C0003");
    player->Tap("MyCardInfoPopUp/Window/Buttons/Upgrade");
    player->Wait("CardUpgradeUI/Fore/Gauge");
    player->Pause(1.2);
    player->Shot("9-upgrade-gauge");
    player->Wait("CardUpgradeUI/Notice");
    player->Pause(0.8);
    player->Shot("10-upgrade-rows");
    player->Tap("@540,960");
    player->WaitGone("CardUpgradeUI/Fore");
    player->Wait("MyCardInfoPopUp/Window/Body/Unit/Face/Level/~2");
    player->Wait("MoneyBar/Gold/Amount/~1,490");
    player->Shot("11-upgraded");

    // It becomes the main card, whose marker moves from another cell onto its own.
    player->Tap("MyCardInfoPopUp/Window/Close");
    player->WaitGone(kPopUp);
    player->Wait("DeckPage/Deck/Collection/Grid/Viewport/Content/Card/Marker");
    EXPECT_FALSE(player->Shows(Format("{0}/Marker", Format(kCell, upgradedCell))));
    OpenCell(*player, upgradedCell);
    player->Tap("MyCardInfoPopUp/Window/Buttons/Main");
    player->WaitGone(kPopUp);
    ExpectMarkerOn(*player, upgradedCell);
    player->Pause(0.5);
    player->Shot("12-main-card");

    // An owned emoticon that no slot holds goes into the fifth slot.
    player->Tap("DeckPage/Tabs/Emoticons");
    player->Wait("DeckPage/Emoticons/List/Viewport/Content/Item#5");
    player->Tap("DeckPage/Emoticons/List/Viewport/Content/Item#5");
    player->Wait("DeckPage/Emoticons/Selected");
    player->Pause(0.6);
    player->Shot("13-emoticon-chosen");
    player->Tap("DeckPage/Emoticons/Slots/Slot5");
    player->WaitGone("DeckPage/Emoticons/Selected");
    player->Pause(0.3);
    player->Shot("14-emoticon-set");
    player->Quit();

    // After a restart all of it is still so: the upgrade, the main card, and the emoticon, which no other slot may
    // take.
    player.emplace(world.Enter("veteran"));
    const int mainCell = OpenCard(*player, world.cards, "C0003");
    player->Wait("MyCardInfoPopUp/Window/Body/Unit/Face/Level/~2");
    player->Tap("MyCardInfoPopUp/Window/Close");
    player->WaitGone(kPopUp);
    ExpectMarkerOn(*player, mainCell);
    player->Tap("DeckPage/Tabs/Emoticons");
    player->Tap("DeckPage/Emoticons/List/Viewport/Content/Item#5");
    player->Tap("DeckPage/Emoticons/Slots/Slot6");
    player->Wait("LobbyMessageUI/~already in a slot");
    player->Pause(0.3);
    player->Shot("15-after-restart");
    player->Quit();

    // The card information in Korean.
    Client korean = journey.StartClient("korean", {"--set", "device.country=KR"});
    korean.Wait("TermsAndConditionsPopUp/Apply");
    korean.Tap("TermsAndConditionsPopUp/Agree");
    korean.Tap("TermsAndConditionsPopUp/Apply");
    korean.Wait("MessagePopUp/Yes");
    korean.Tap("MessagePopUp/Yes");
    DeckJourney::ToDeckPage(korean);
    ShootKinds(korean, world.cards, "ko");
    korean.Quit();
}

}  // namespace
}  // namespace duelgate::test
