#include <string>

#include <gtest/gtest.h>

#include "game/ui/InterfaceStage.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

template <class T>
Ref<T> OnScreen(InterfaceStage& stage, std::string_view yaml) {
    const Ref<Object> object = stage.Build(yaml);
    object->SetParent(stage.screen);
    return object->FindComponent<T>();
}

constexpr std::string_view kCard = R"(
Card:
  size: [192, 256]
  components:
    InGameUI_HandCard: {animator: ., baseRtf: Base, face: {image: Base, level: Level}}
    Animator:
      controller: {triggers: [Select, Unselect, Refresh, DrawNewCard], flags: [isNone], states: {HandCard_Idle: {}}}
  children:
    Base: {components: {Image: {color: "#FFFFFF"}}}
    Level: {components: {Label: {}}}
)";

// Pulling a card up fades and shrinks it toward the top limit; within the dead zone it stays, and pulling it down
// puts it back at rest.
TEST(hand_card, pulling_a_card_up_fades_and_shrinks_it_toward_the_limit) {
    struct Case {
        float d;
        float rise, alpha, scale;
        bool dragging;
    };
    for (const Case& c : {Case{3, 0, 1, 1, false}, Case{120, 120, 0.5f, 0.5f, true}, Case{240, 240, 0, 0.4f, true},
                          Case{400, 240, 0, 0.4f, true}, Case{-5, 0, 1, 1, false}}) {
        SCOPED_TRACE("d = " + std::to_string(c.d));
        InterfaceStage stage;
        const Ref<InGameUI_HandCard> card = OnScreen<InGameUI_HandCard>(stage, kCard);
        stage.Frame();
        card->DragCard(60);
        card->DragCard(c.d);
        if (c.d == 3) {
            // Within the dead zone only the drag ends; the look stays where the last drag put it.
            EXPECT_FLOAT_EQ(card->CurPos().y, card->OriginPos().y + 60);
            EXPECT_FALSE(card->isDragging);
            continue;
        }
        EXPECT_FLOAT_EQ(card->CurPos().y - card->OriginPos().y, c.rise);
        EXPECT_FLOAT_EQ(card->CurAlpha(), c.alpha);
        EXPECT_FLOAT_EQ(card->CurScale().x, c.scale);
        EXPECT_EQ(card->isDragging, c.dragging);
    }
}

// The card eases 0.4 of the way to its target each frame, and fades its pictures with it; a card about to be used
// drops 180 below its place and vanishes.
TEST(hand_card, the_card_eases_toward_its_target_and_a_used_one_drops_away) {
    InterfaceStage stage;
    const Ref<InGameUI_HandCard> card = OnScreen<InGameUI_HandCard>(stage, kCard);
    stage.Frame();
    const Ref<UiRect> rect = card->GetObject()->GetRect();
    const float rest = rect->AnchoredPosition().y;
    card->DragCard(120);
    stage.Frame();
    EXPECT_NEAR(rect->AnchoredPosition().y - rest, 48, 0.01f);
    EXPECT_NEAR(card->GetObject()->FindChild("Base")->FindComponent<Image>()->Alpha(), 0.5f, 0.001f);

    card->ReadyToConsume();
    EXPECT_FLOAT_EQ(card->CurPos().y - card->OriginPos().y, -InGameUI_HandCard::kConsumedDrop);
    EXPECT_FLOAT_EQ(card->CurAlpha(), 0);
    EXPECT_FLOAT_EQ(card->CurScale().x, 0);
    stage.Frames(30);
    EXPECT_NEAR(rect->AnchoredPosition().y - rest, -180, 0.5f);
    card->InitDrag();
    stage.Frames(30);
    EXPECT_NEAR(rect->AnchoredPosition().y, rest, 0.5f);
}

// The hand resets its cards when it opens, which may be while a dealt card still comes in: the card keeps its whole
// slot at once, so its face shows the dealt level and not an empty record's 0.
TEST(hand_card, a_card_reset_while_it_comes_in_shows_its_own_level) {
    InterfaceStage stage;
    const Ref<InGameUI_HandCard> card = OnScreen<InGameUI_HandCard>(stage, kCard);
    stage.Frame();
    card->SetCard("C0005", 2, 5, ECardClass::ECardClass_Hero);
    stage.Run(0.5);
    card->SetCard("C0001", 4, 2, ECardClass::ECardClass_Normal);
    // The hand's cost check reads the new card's at once, not the one that came before.
    EXPECT_EQ(card->handCardData.cost, 2);
    EXPECT_EQ(card->handCardData.cardClass, ECardClass::ECardClass_Normal);
    card->InitCardState(false);
    EXPECT_EQ(card->handCardData.level, 4);
    EXPECT_EQ(card->handCardData.cost, 2);
    const std::string shown = card->GetObject()->FindChild("Level")->FindComponent<Label>()->Text();
    EXPECT_NE(shown.find('4'), std::string::npos) << shown;
    EXPECT_EQ(shown.find('0'), std::string::npos) << shown;
    stage.Run(0.5);
    EXPECT_EQ(card->handCardData.level, 4);
}

}  // namespace
}  // namespace duelgate::test
