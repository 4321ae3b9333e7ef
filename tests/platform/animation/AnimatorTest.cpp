/*
 * Tests the animator by stepping time frame by frame and reading the state, its progress and the
 * resulting pose. The fixture builds a small object tree with a controller and runs one frame,
 * which enters Idle, so that the tests count from there. What code sets on the animator takes
 * effect at the next frame. Tests that need another controller build a box around it, and
 * complaints are taken from the stage.
 */
#include <gmock/gmock.h>

#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/WorldPicture.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetGroup.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// `when` on a state enters it from wherever the animator stands, `exits` leads out of its own
// state, and `next` follows at the end. A list of conditions needs all of them, so Cheer takes its
// trigger and id 2 together. The last key gives a state its length: 0.5 seconds for Walk, 0.4 for
// Attack. move, zoom and turn build on the pose that the object already has.
constexpr const char* kUnit = R"(
triggers: [Attack, Cheer, Refresh]
flags: [isMove]
numbers: {Pace: 1, id: 0}
any: [{to: Idle, when: Refresh}]
states:
  Idle:
    tag: rest
    exits: [{to: Walk, when: isMove}, {to: Cheer, when: [Cheer, id == 2]}]
  Walk:
    loop: true
    speed: Pace
    tracks: {Body.move: {0: [0, 0], 0.25: [0, 1], 0.5: [0, 0]}}
    exits: {to: Idle, when: not isMove}
  Attack:
    when: Attack
    next: Idle
    tracks:
      Body.zoom: {0: 1, 0.4: 3}
      Spark.active: {0: false, 0.2: true}
  Cheer:
    tracks: {Body.turn: {0: 0, 1: [-90, easeIn]}}
)";

// Gives controllers something to call: their `calls` use the names registered in Describe, here on
// the object that carries the animator. Hide switches that object off in the middle of the
// animator's own update.
class CallCounter : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Action("Count", &CallCounter::Count);
        fields.Action("Hide", &CallCounter::Hide);
    }
    void Count() { ++count; }
    void Hide() { SetActive(false); }

    int count = 0;
};
REGISTER_COMPONENT(CallCounter);

struct AnimatorTest : testing::Test {
    AnimatorTest() {
        stage.AddAsset("AnimationController", "Unit", kUnit);
        unit = stage.Build(R"(
Unit:
  components: {Animator: {controller: Unit}}
  children: {Body: {position: [5, 5, 0], scale: 2}, Spark: {active: false}}
)");
        animator = unit->FindComponent<Animator>();
        body = unit->FindChild("Body");
        stage.Frame();
    }

    Ref<Animator> BuildWith(const std::string& controller) {
        // The text lands inside a mapping in braces, so it can be the name of a controller, a
        // whole controller or, behind a comma, further fields of the Animator.
        return stage
            .Build("Box: {size: [10, 20], components: {CallCounter: {}, Animator: {controller: " + controller + "}}}")
            ->FindComponent<Animator>();
    }

    // Declared first and so destroyed last, after the references to its objects.
    Stage stage;
    Ref<Object> unit, body;
    Ref<Animator> animator;
};

TEST_F(AnimatorTest, ATriggerActsAtTheNextUpdateAndStaysSetUntilItIsUsed) {
    animator->Trigger("Cheer");
    animator->Trigger("Unknown");
    animator->SetFlag("Attack", true);
    // Cheer's exit also needs id == 2, so the trigger waits through both seconds. Idle has no keys
    // and counts one lap a second; progress runs on past 1 even though it does not loop.
    stage.Run(2);
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("no trigger \"Unknown\""), HasSubstr("no flag \"Attack\"")));
    EXPECT_TRUE(animator->IsTagged("rest"));
    EXPECT_NEAR(animator->Progress(), 2, 0.001);

    animator->SetNumber("id", 2);
    // The condition is now met, but the state changes in the frame and not in the setter.
    EXPECT_EQ(animator->StateName(), "Idle");
    stage.Frame();
    EXPECT_EQ(animator->StateName(), "Cheer");
    EXPECT_FALSE(animator->IsTriggered("Cheer"));

    animator->Trigger("Attack");
    animator->Trigger("Refresh");
    // The names given here are those that stay set. Attack is kept and acts, while Refresh, which
    // would lead to Idle, is dropped.
    animator->ClearTriggers({"Attack"});
    stage.Frames(2);
    EXPECT_EQ(animator->StateName(), "Attack");
}

TEST_F(AnimatorTest, AStateRestartsOnItsTriggerAndLeavesAtItsEndWithThePoseRestored) {
    animator->Trigger("Attack");
    stage.Frame();
    stage.Frame(0.3);
    // This is the length of the state, not the time spent in it. After 0.3 of the 0.4 seconds the
    // zoom is 1 + 2 * 0.75 = 2.5, which multiplies the body's own scale of 2 to 5.
    EXPECT_FLOAT_EQ(animator->StateSeconds(), 0.4f);
    EXPECT_NEAR(body->LocalScale().x, 5, 0.001);
    EXPECT_TRUE(unit->FindChild("Spark")->IsActive());

    animator->Trigger("Attack");
    stage.Frame();
    EXPECT_EQ(animator->Progress(), 0);
    EXPECT_EQ(body->LocalScale(), Vec3(2));

    stage.Frame(0.3);
    stage.Frame(0.3);
    EXPECT_EQ(animator->StateName(), "Idle");
    // The two steps make 0.6 seconds. Attack uses 0.4, and the remaining 0.2 carry over into Idle
    // instead of being lost.
    EXPECT_NEAR(animator->Progress(), 0.2, 0.001);
    EXPECT_EQ(body->LocalScale(), Vec3(2));
    EXPECT_FALSE(unit->FindChild("Spark")->IsActive());
}

TEST_F(AnimatorTest, RelativeKeysLoopAroundWhereverCodePutsTheObject) {
    animator->SetFlag("isMove", true);
    animator->SetNumber("Pace", 3);
    stage.Frame();
    stage.Frame(0.25);
    // 0.25 seconds at Pace 3 count as 0.75, which is one and a half laps of 0.5. Half way through
    // a lap the offset is [0, 1], added to [5, 5].
    EXPECT_NEAR(animator->Progress(), 1.5, 0.001);
    EXPECT_TRUE(IsNear(body->LocalPosition(), {5, 6, 0}));

    // The new position becomes the base, without the offset of the last frame. The next step is
    // worth 0.125 seconds, which brings the offset half way down from 1 to 0.
    body->SetLocalPosition({-1, 0, 0});
    stage.Frame(0.25 / 6);
    EXPECT_TRUE(IsNear(body->LocalPosition(), {-1, 0.5f, 0}));

    animator->SetFlag("isMove", false);
    stage.Frame();
    EXPECT_EQ(body->LocalPosition(), Vec3(-1, 0, 0));
}

TEST_F(AnimatorTest, DisablingFreezesAndDeactivatingResets) {
    animator->SetNumber("Pace", 7);
    animator->Play("Cheer", 0.5f);
    stage.Frame();
    animator->SetEnabled(false);
    stage.Run(1);
    // Half way through, easeIn has covered a quarter of the turn: 0.5 * 0.5 * -90 = -22.5, read
    // back as a positive angle. The second spent disabled changes nothing.
    EXPECT_NEAR(body->LocalEuler().z, 360 - 22.5, 0.01);

    // Deactivating the object goes further than disabling the animator: pose, state and numbers
    // return to their start, even though the animator is disabled at the time.
    unit->SetActive(false);
    animator->Trigger("Attack");
    EXPECT_NEAR(AngleBetween(body->LocalRotation(), kNoRotation), 0, 0.01);
    unit->SetActive(true);
    animator->SetEnabled(true);
    stage.Frame();
    EXPECT_EQ(animator->StateName(), "Idle");
    EXPECT_EQ(animator->Number("Pace"), 1);
}

TEST_F(AnimatorTest, FollowsItsSpeedAndTheTimeScaleUnlessItUsesRealTime) {
    // The text closes the controller itself, so realTime becomes a field of the Animator beside
    // it.
    const auto real = BuildWith("{states: {Idle: {}}}, realTime: true");
    stage.Frame();
    const float before = animator->Progress();
    animator->SetSpeed(0);
    stage.Frame(0.1);
    animator->SetSpeed(1);
    Clock::SetScale(0);
    stage.Frame(0.1);
    // Speed 0 held back the first step and time scale 0 the second. The animator on real time
    // counted both.
    EXPECT_EQ(animator->Progress(), before);
    EXPECT_NEAR(real->Progress(), 0.2, 0.001);
}

TEST_F(AnimatorTest, AFlagThatStaysSetEntersItsStateOnce) {
    const auto box = BuildWith("{flags: {isOn: true}, states: {Off: {}, On: {when: isOn, tracks: {grow: [1, 2]}}}}");
    stage.Frames(31);
    // isOn is still true, and entering On again in each frame would have held its progress at 0.
    EXPECT_NEAR(box->Progress(), 1, 0.001);
    // grow adds to the size: 10 + 1 and 20 + 2.
    EXPECT_EQ(box->GetRect()->Size(), Vec2(11, 22));
}

TEST_F(AnimatorTest, MakesEachCallOnceALapAndSurvivesOneThatHidesIt) {
    const auto looping = BuildWith("{states: {Tick: {loop: true, length: 0.5, calls: {0: Count, 0.2: Count}}}}");
    const auto ending = BuildWith("{states: {A: {next: B, calls: {0.1: Count, 0.3: Hide}}, B: {calls: {0: Count}}}}");
    stage.Run(1.1);
    // Laps begin at 0, 0.5 and 1, so the calls fall at 0, 0.2, 0.5, 0.7 and 1. The next is due at
    // 1.2.
    EXPECT_EQ(looping->FindComponent<CallCounter>()->count, 5);
    // The one call is A's, at 0.1. Had the animator gone on to B after Hide, there would be two.
    EXPECT_EQ(ending->FindComponent<CallCounter>()->count, 1);
    EXPECT_FALSE(ending->IsActive());
    EXPECT_EQ(ending->StateName(), "A");
}

TEST_F(AnimatorTest, AnOverrideReplacesClipsInACopyAlone) {
    stage.AddAsset("SharedClip", "Sink", "tracks: {Body.position: {0: [0, -1, 0], 2: [0, -3, 0, step]}}");
    stage.AddAsset("AnimationController", "Sad", "{base: Unit, clips: {Idle: Sink}}");
    const auto copy = MakeCopy(unit);
    copy->FindComponent<Animator>()->SetController(Assets::Find<AnimationController>("Sad"));
    stage.Run(1);
    // Sink's last key lies at 2 seconds. One second in, the step key still leaves the value before
    // it in place. Unlike move, position replaces what the object had, so [5, 5] does not count.
    EXPECT_EQ(copy->FindComponent<Animator>()->StateSeconds(), 2);
    EXPECT_EQ(copy->FindChild("Body")->LocalPosition(), Vec3(0, -1, 0));
    EXPECT_EQ(body->LocalPosition(), Vec3(5, 5, 0));
}

TEST_F(AnimatorTest, DrivesTheLooksOfGraphicsGroupsAndRenderers) {
    stage.AddAsset("Sprite", "Wink", "{size: [8, 8], pixels: [8, 8]}");
    const auto panel = stage.Build(R"(
Panel:
  components:
    WidgetGroup: {}
    Image: {}
    Animator:
      controller:
        states:
          Show:
            tracks:
              opacity: {0: 0, 1: 1}
              Icon.color: {0: black, 1: "#FF0000"}
              Icon.fade: 0.5
              Icon.fill: {0: 1, 1: 0}
              Icon.sprite: {0: null, 0.2: Wink}
              Icon.offset: {0: [0, 0], 1: [40, 0]}
              Glow.opacity: 0.1
              Glow.sprite: Wink
  children:
    Icon: {components: {Image: {color: "#FFFFFF80"}}}
    Glow: {position: 0, components: {WorldPicture: {}}}
)");
    stage.Frame();
    stage.Frame(0.25);
    const auto icon = panel->FindChild("Icon")->FindComponent<Image>();
    EXPECT_EQ(panel->FindComponent<WidgetGroup>()->Alpha(), 0.25f);
    EXPECT_EQ(panel->FindComponent<Image>()->Alpha(), 1);
    // A quarter of the way from black to red is 40 in hex. The color track leaves the alpha alone,
    // and fade multiplies the icon's own: half of 80 is 40.
    EXPECT_EQ(icon->GetColor().ToHex(), "40000040");
    EXPECT_EQ(icon->FillAmount(), 0.75f);
    EXPECT_EQ(icon->GetSprite()->Id(), "Wink");
    EXPECT_EQ(icon->GetRect()->AnchoredPosition(), Vec2(10, 0));
    EXPECT_EQ(panel->FindInChildren<Renderer>()->GetColor().a, 0.1f);
    EXPECT_EQ(panel->FindInChildren<WorldPicture>()->GetSprite(), icon->GetSprite());
}

TEST_F(AnimatorTest, RefusesBrokenControllers) {
    const std::pair<const char*, const char*> cases[] = {
        {"{states: {}}", "at least one state"},
        {"{states: {A: {next: B}}}", "the name of a state"},
        {"{states: {A: {clip: Missing}}}", "SharedClip"},
        {"{states: {A: {when: open}}}", "a declared trigger"},
        {"{states: {A: {speed: Pace}}}", "Pace"},
        {"{states: {A: {exits: {to: A}}}}", "\"when\" or \"after\""},
        {"{states: {A: {tracks: {Lid.scale: 2}}}}", "an object Box/Lid"},
        {"{states: {A: {tracks: {fill: 1}}}}", "with an image"},
        {"{states: {A: {tracks: {wobble: 2}}}}", "cannot be animated"},
        {"{states: {A: {tracks: {scale: 2, zoom: 2}}}}", "the same value"},
        {"{states: {A: {tracks: {scale: {1: 1, 0: 2}}}}}", "order of time"},
        {"{states: {A: {calls: {0: Explode}}}}", "an action"},
        {"{base: Unit, clips: {Idle: {tracks: {Hat.scale: 2}}}}", "animates no \"Hat\""},
    };
    // BuildWith names its object Box, hence Box/Lid. TakeProblems empties the list, so a case must
    // raise exactly one complaint of its own.
    for (const auto& [controller, complaint] : cases) {
        BuildWith(controller);
        EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr(complaint))) << controller;
    }
}

// A parameter that the controller lacks changes nothing, and the first time that code sets it an error says so.
TEST_F(AnimatorTest, NamesEachParameterThatCodeSetsAndTheControllerLacksOnce) {
    for (int time = 0; time < 2; ++time) {
        // A name of the wrong kind counts as lacking: Pace is a number and isMove a flag.
        animator->SetNumber("speed", 3);
        animator->SetFlag("Pace", true);
        animator->Trigger("isMove");
        animator->SetNumber("Pace", 2);
    }
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("Unit has no number \"speed\""), HasSubstr("Unit has no flag \"Pace\""),
                            HasSubstr("Unit has no trigger \"isMove\"")));
    EXPECT_EQ(animator->Number("Pace"), 2);
    EXPECT_FALSE(animator->Flag("isMove"));
}

TEST_F(AnimatorTest, NamesAllThatCodeNeedsAndTheControllerLacks) {
    animator->Require(
        {.triggers = {"Attack"}, .flags = {"isMove"}, .numbers = {"id"}, .states = {"Walk"}, .tags = {"rest"}});
    // One error names everything that is missing, not just the first. isMove exists, but not as a
    // trigger.
    EXPECT_THAT([&] { animator->Require({.triggers = {"isMove"}, .states = {"open"}}); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("the trigger \"isMove\", the state \"open\"")));
}

}  // namespace
}  // namespace duelgate::test
