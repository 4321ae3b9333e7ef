/*
 * Checks which object receives each pointer event, in what order, and what happens when handlers
 * throw, close or destroy things. The fixture builds a panel with a card and a button, and its
 * listeners write every event to `heard`, the panel's with a prefix. Enter and exit reach the card
 * and the panel alike, while presses, clicks and drags go to the nearest object that handles them.
 */
#include <stdexcept>

#include "WidgetTest.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate::test {
namespace {

// Outside the panel, which spans x 70 to 470 and y 280 to 680 in pixels.
constexpr Vec2 kOffPanel{10, 10};

using RelayEvent = Event<void(const PointerEvent&)> PointerRelay::*;
// Listed in the order in which one dragging gesture raises them.
constexpr std::pair<const char*, RelayEvent> kEvents[] = {
    {"enter", &PointerRelay::onEnter}, {"down", &PointerRelay::onDown}, {"begin", &PointerRelay::onBeginDrag},
    {"drag", &PointerRelay::onDrag},   {"up", &PointerRelay::onUp},     {"click", &PointerRelay::onClick},
    {"end", &PointerRelay::onEndDrag}, {"exit", &PointerRelay::onExit}};

class PointerEvents : public WidgetTest {
protected:
    PointerEvents() { BuildPanel(); }

    void BuildPanel() {
        Build(R"(
    Panel:
      size: [800, 800]
      components: {TouchArea: {}, PointerRelay: {}}
      children:
        Card:
          size: [200, 200]
          components: {PointerRelay: {}}
          children: {Face: {components: {TouchArea: {}}}}
        Ok: {size: [200, 200], offset: [0, -300], components: {Image: {}, Button: {}}}
)");
        Listen(Get<PointerRelay>("Panel"), "panel ");
        Listen(Get<PointerRelay>("Panel/Card"), "");
        Get<Button>("Panel/Ok")->onClick.Add([this] { heard.push_back("ok"); });
    }

    // Called while the panel is built, so these listeners come before any that a test adds to the
    // same event.
    void Listen(Ref<PointerRelay> relay, const std::string& prefix) {
        for (const auto& [name, event] : kEvents) {
            ((*relay).*event).Add([this, line = prefix + name] { heard.push_back(line); });
        }
    }
};

TEST_F(PointerEvents, GesturesReachTheNearestHandlersInOrder) {
    hand.Press(At("Panel/Card"));
    // Too short to begin a drag, so it stays a plain click.
    hand.MoveBy({3, 0});
    hand.Release();
    EXPECT_EQ(TakeHeard(), (Lines{"enter", "panel enter", "down", "up", "click", "exit", "panel exit"}));

    hand.Press(At("Panel/Card"));
    // The 30 pixels end within the card, which reaches 50 from its centre, so the drag still
    // clicks. The idle frames that follow add no drag event.
    hand.MoveBy({30, 0}, 2);
    stage.Frames(2);
    hand.Release();
    EXPECT_EQ(TakeHeard(), (Lines{"enter", "panel enter", "down", "begin", "drag", "drag", "up", "click", "end", "exit",
                                  "panel exit"}));

    hand.Press(At("Panel/Card"));
    TakeHeard();
    // A drag that ends off the card goes on reporting to it, but does not click.
    hand.MoveTo(kOffPanel);
    hand.Release();
    EXPECT_EQ(TakeHeard(), (Lines{"exit", "panel exit", "begin", "drag", "up", "end"}));

    hand.Press(At("Panel/Card"));
    TakeHeard();
    // An interruption lifts the pointer without a click.
    Input::Queue(InputInterrupted{});
    stage.Frame();
    EXPECT_EQ(TakeHeard(), (Lines{"up", "exit", "panel exit"}));
}

TEST_F(PointerEvents, EveryEnabledHandlerOfAnObjectHearsEvenIfOneThrows) {
    const Ref<Object> card = At("Panel/Card");
    Get<PointerRelay>("Panel/Card")->onClick.Add([] { throw std::runtime_error("broken"); });
    // Replaces the list instead of adding to it, so "second" comes first if the button hears the
    // click despite the exception.
    card->AddComponent<Button>()->onClick.Add([this] { heard = {"second"}; });
    hand.Tap(card);
    EXPECT_EQ(TakeHeard().front(), "second");
    EXPECT_EQ(stage.TakeProblems().size(), 1u);

    const Vec2 point = Hand::PointOf(card);
    EXPECT_EQ(PointerRouter::ObjectAt(point), At("Panel/Card/Face"));
    // The face is what lies under the pointer, but the card handles its presses. With both of the
    // card's handlers disabled, the search goes on up to the panel.
    EXPECT_EQ(PointerRouter::PressTargetAt(point), card);
    card->FindComponent<Button>()->SetEnabled(false);
    card->FindComponent<PointerRelay>()->SetEnabled(false);
    EXPECT_EQ(PointerRouter::PressTargetAt(point), At("Panel"));
    EXPECT_FALSE(PointerRouter::PressTargetAt(kOffPanel));
}

// The fixture's listener notes the event before this one removes the canvas, so the last line must
// be that event: nothing may be delivered afterwards.
TEST_F(PointerEvents, AnyHandlerMayRemoveEverything) {
    for (const auto& [name, event] : kEvents) {
        for (const bool destroys : {true, false}) {
            ((*Get<PointerRelay>("Panel/Card")).*event).Add([&] {
                destroys ? canvas->DestroyNow() : canvas->SetActive(false);
            });
            hand.Press(At("Panel/Card"));
            hand.MoveBy({30, 0}, 2);
            hand.Release();
            EXPECT_EQ(TakeHeard().back(), name);
            // Hiding leaves the canvas alive. It has to go before the next round builds a new
            // panel.
            if (canvas) canvas->DestroyNow();
            BuildPanel();
        }
    }
}

TEST_F(PointerEvents, ATapThatClosesAWindowIsStillOverTheInterface) {
    hand.Press(kOffPanel);
    EXPECT_FALSE(PointerRouter::IsOverInterface());
    hand.Release();

    Get<Button>("Panel/Ok")->onClick.Add([this] { canvas->SetActive(false); });
    hand.Tap(At("Panel/Ok"));
    // The canvas is already inactive, but the answer holds until the next frame. Code that asks in
    // between would otherwise take the same tap for one beside the interface.
    EXPECT_TRUE(PointerRouter::IsOverInterface());
    stage.Frame();
    EXPECT_FALSE(PointerRouter::IsOverInterface());
}

TEST_F(PointerEvents, TemplatesBindThem) {
    Build(R"(
    Tip: {active: false}
    Info:
      size: 100
      anchor: top
      components:
        Image: {}
        PointerRelay: {onDown: {call: SetActive, on: Tip, with: true}, onUp: {call: SetActive, on: Tip, with: false}}
)");
    hand.Press(At("Info"));
    EXPECT_TRUE(At("Tip")->IsActive());
    hand.Release();
    EXPECT_FALSE(At("Tip")->IsActive());
}

TEST_F(PointerEvents, AButtonLetsGoWhenItsParentIsDragged) {
    const Ref<Graphic> face = Get<Graphic>("Panel/Ok");
    hand.Press(At("Panel/Ok"));
    EXPECT_NE(face->StateTint(), kWhite);
    // The button does not handle drags but the panel does, so the panel takes the gesture over.
    // The pointer is still over the button on release, yet no "ok" follows.
    hand.MoveBy({20, 0});
    EXPECT_EQ(face->StateTint(), kWhite);
    hand.Release();
    EXPECT_EQ(TakeHeard(), (Lines{"panel enter", "panel begin", "panel drag", "panel end", "panel exit"}));
}

TEST_F(PointerEvents, ALockedButtonStopsTapsWithoutAnswering) {
    const Ref<Button> button = Get<Button>("Panel/Ok");
    const auto tap = [&] {
        hand.Tap(button->GetObject());
        return TakeHeard();
    };
    // The panel hears no down or click, because the locked button still catches the press instead
    // of letting it through.
    const Lines silence{"panel enter", "panel exit"};
    button->SetInteractable(false);
    EXPECT_EQ(tap(), silence);
    EXPECT_NE(Get<Graphic>("Panel/Ok")->StateTint(), kWhite);
    button->SetInteractable(true);
    EXPECT_EQ(tap(), (Lines{"panel enter", "ok", "panel exit"}));
    // A locked group above the button locks it too, though the button's own setting stays on.
    canvas->AddComponent<WidgetGroup>()->SetInteractable(false);
    EXPECT_EQ(tap(), silence);
}

}  // namespace
}  // namespace duelgate::test
