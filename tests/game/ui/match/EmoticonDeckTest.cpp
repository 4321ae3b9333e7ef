#include <gmock/gmock.h>

#include "game/core/UITextManager.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/match/InGameUI_EmoticonDeck.h"
#include "game/ui/match/InGameUI_EmoticonItem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

/// The picker of a local side with two equipped emoticons, on the match's screen.
struct DeckStage : InterfaceStage {
    DeckStage() {
        Build("South: {components: {PlayerInfo: {fieldType: SOUTH}}}")
            ->FindComponent<PlayerInfo>()
            ->SetEmoticonSlots({"EMC001_1", "", "EMC003_2"});
        deck = Add<InGameUI_EmoticonDeck>("ingame/parts/EmoticonDeck");
        deck->Open();
        Frame();
    }
    ~DeckStage() { PlayerInfo::Release(); }

    /// Opens the picker and taps its first emoticon; true if the emoticon went out, which closes the picker.
    bool Send() {
        deck->Open();
        Frame();
        hand.Tap(deck->GetObject()->FindChild("Window/Slot1"));
        Frame();
        return !deck->IsActive();
    }

    bool ShowsTooMany() const {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast && toast->IsActiveInHierarchy() && toast->FindInChildren<Label>() &&
               toast->FindInChildren<Label>()->Text() == UIText("00202");
    }

    Ref<InGameUI_EmoticonDeck> deck;
};

TEST(EmoticonDeck, EachEquippedEmoticonHasAButtonAndAnEmptySlotNone) {
    DeckStage stage;
    std::vector<std::string> shown;
    for (const Ref<InGameUI_EmoticonItem>& item : stage.deck->EmoticonItems()) {
        if (!item->IsActive()) continue;
        shown.push_back(item->GetObject()->FindChild("Face")->FindComponent<Image>()->GetSprite()->Name());
    }
    EXPECT_THAT(shown, testing::ElementsAre("EMC001_1", "EMC003_2"));
    EXPECT_EQ(stage.deck->EmoticonItems().size(), 6u);
    EXPECT_EQ(stage.deck->GetEmoticonId(2), "EMC003_2");
    EXPECT_EQ(stage.deck->GetEmoticonId(6), "");
}

// Each send adds 2.5 s to the window, which runs from the first one and also while the picker is closed.
TEST(EmoticonDeck, SevenGoOutInABurstAndAnEighthOnlyOnceTheWindowHasRunOut) {
    DeckStage stage;
    const double first = Clock::Now();
    for (int send = 1; send <= 7; ++send) EXPECT_TRUE(stage.Send()) << send;
    EXPECT_FALSE(stage.Send());
    EXPECT_TRUE(stage.ShowsTooMany());
    EXPECT_TRUE(stage.deck->IsActive());

    stage.deck->Close();
    stage.Run(17.3 - (Clock::Now() - first));
    EXPECT_FALSE(stage.Send());
    stage.Run(17.6 - (Clock::Now() - first));
    for (int send = 1; send <= 7; ++send) EXPECT_TRUE(stage.Send()) << send;
    EXPECT_FALSE(stage.Send());
}

TEST(EmoticonDeck, TwoSendsFurtherApartThanTheWindowStartAFreshBurst) {
    DeckStage stage;
    EXPECT_TRUE(stage.Send());
    stage.Run(3);
    for (int send = 1; send <= 7; ++send) EXPECT_TRUE(stage.Send()) << send;
    EXPECT_FALSE(stage.Send());
}

TEST(EmoticonDeck, ATapBesideTheButtonsClosesThePicker) {
    DeckStage stage;
    stage.hand.Tap(stage.deck->GetObject());  // The middle of the screen, above the buttons.
    stage.Frame();
    EXPECT_FALSE(stage.deck->IsActive());
}

}  // namespace
}  // namespace duelgate::test
