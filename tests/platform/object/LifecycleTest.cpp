/*
 * Checks in which order objects and components hear of waking, enabling, starting, disabling and
 * destruction, also when a callback changes the tree that is calling it. Probes write their calls
 * to one shared log, which TakeCalls hands over and empties, so each check sees just what came
 * since the last one. Tests hook into a callback through a probe's actions, then switch, move or
 * destroy objects and compare the log.
 */
#include <gmock/gmock.h>

#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "support/Probe.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Lifecycles : public testing::Test {
protected:
    // The members are built before this body runs, so it drops both what earlier tests left in the
    // shared log and anything logged while the tree was built.
    Lifecycles() { Probe::TakeCalls(); }
    Ref<Probe> At(std::string_view path) { return root->FindChild(path)->FindComponent<Probe>(); }

    void Activate() {
        root->SetActive(true);
        stage.Frame();
        Probe::TakeCalls();
    }

    Stage stage;
    // Needs the stage, which must therefore stay declared above it. The root starts inactive, so
    // no probe is called until a test switches it on.
    Ref<Object> root = stage.Build(R"(
        Root:
          active: false
          children:
            A: {components: {Probe: }, children: {Inner: {components: {Probe: }}}}
            B: {components: {Probe: }}
            Off: {active: false, components: {Probe: }})");
};

TEST_F(Lifecycles, AllWakesPrecedeEnablesAndStartsComeOnceBeforeTheFirstFrame) {
    At("B")->SetEnabled(false);
    At("A")->actions["frame"] = [] { Probe::TakeCalls(); };
    EXPECT_THAT(Probe::TakeCalls(), IsEmpty());

    root->SetActive(true);
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.wake", "Inner.wake", "B.wake", "A.enable", "Inner.enable"));
    std::vector<std::string> beforeFirstFrame;
    // Takes the log in the first fixed step, which proves that starts come before that too. A
    // second fixed step in the same frame would overwrite the result with a log already emptied.
    At("A")->actions["fixed"] = [&] { beforeFirstFrame = Probe::TakeCalls(); };
    stage.Frame();
    EXPECT_THAT(beforeFirstFrame, ElementsAre("A.start", "Inner.start"));

    At("A")->actions.clear();
    root->SetActive(false);
    EXPECT_TRUE(At("A")->IsActive());
    EXPECT_FALSE(At("A")->IsActiveInHierarchy());
    root->SetActive(true);
    At("B")->SetEnabled(true);
    stage.Frame();
    // Nobody wakes twice, and A and Inner do not start again; B starts only now because it was
    // disabled until here.
    EXPECT_THAT(Probe::TakeCalls(),
                ElementsAre("A.disable", "Inner.disable", "A.enable", "Inner.enable", "B.enable", "B.start"));
}

TEST_F(Lifecycles, CallbacksMayUndoTheChangeThatCalledThem) {
    At("A")->actions["wake"] = [&] { At("A")->SetActive(false); };
    At("B")->actions["wake"] = [&] { At("B")->GetObject()->Destroy(); };
    root->SetActive(true);
    stage.Frame();
    // A went inactive in its own wake, so Inner was never woken and neither was enabled. B was
    // never enabled either, so its end brings no disable.
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.wake", "B.wake", "B.destroy"));

    At("A")->SetActive(true);
    Probe::TakeCalls();
    At("A")->actions["disable"] = [&] { root->SetActive(true); };
    root->SetActive(false);
    // Inner hears nothing: the root is active again before its turn to be disabled comes.
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.disable", "A.enable"));
    // Members are destroyed in reverse, root before stage, so an action still set here could reach
    // for a root that is gone.
    At("A")->actions.clear();
}

TEST_F(Lifecycles, ReferenceLastsToTheEndOfTheFrameAndThenThrows) {
    Activate();
    const Ref<Probe> inner = At("A/Inner");
    const Ref<Component> base = inner;
    root->FindChild("A")->Destroy();
    EXPECT_TRUE(inner);

    stage.Frame();
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.disable", "Inner.disable", "A.destroy", "Inner.destroy"));
    // New components take over the memory and the slots.
    for (int i = 0; i < 8; ++i) EXPECT_NE(Object::Create("New")->AddComponent<Probe>(), inner);
    EXPECT_EQ(inner, nullptr);
    // Two references to the same lost component stay equal to each other as well as to null.
    EXPECT_EQ(inner, base);
    EXPECT_FALSE(base.As<Probe>());
    EXPECT_THROW(inner->Add(1), EmptyRefError);
}

TEST_F(Lifecycles, ImmediateDestructionFreesNothingUnderARunningCall) {
    Activate();
    // A raw pointer on purpose: a Ref would be empty after DestroyNow and throw, while this shows
    // that the memory outlives the running call.
    Probe* const a = At("A").Get();
    bool laterRan = false;
    a->actions["frame"] = [&] {
        a->GetObject()->DestroyNow();
        a->Add(1);
    };
    // Starts a second destruction inside the first. Inner, already disabled by the first, is not
    // disabled again, and each probe is destroyed once.
    a->actions["destroy"] = [&] { root->DestroyNow(); };
    At("B")->actions["frame"] = [&] { laterRan = true; };

    stage.Frame();
    EXPECT_FALSE(root);
    EXPECT_FALSE(laterRan);
    EXPECT_THAT(Probe::TakeCalls(),
                ElementsAre("A.disable", "Inner.disable", "A.destroy", "B.disable", "Inner.destroy", "B.destroy"));
}

TEST_F(Lifecycles, WhatIsMovedDuringADestructionSurvivesWholeOrEndsWhole) {
    Activate();
    const Ref<Probe> inner = At("A/Inner");
    const Ref<Probe> b = At("B");
    const Ref<Object> a = root->FindChild("A");
    inner->actions["frame"] = [inner] { inner->Add(1); };
    At("A")->actions["destroy"] = [&] {
        // Inner leaves before its own destroy call and is enabled again, while B enters the dying
        // object and ends with it.
        inner->GetObject()->SetParent(root);
        b->GetObject()->SetParent(a);
    };
    a->DestroyNow();
    stage.Frame();
    EXPECT_THAT(Probe::TakeCalls(),
                ElementsAre("A.disable", "Inner.disable", "A.destroy", "Inner.enable", "B.disable", "B.destroy"));
    EXPECT_EQ(inner->number, 1);
    EXPECT_FALSE(b);

    // For one that is being told of its end, it is too late.
    inner->actions["destroy"] = [inner] { inner->GetObject()->SetParent(nullptr); };
    root->DestroyNow();
    EXPECT_FALSE(inner);
}

TEST_F(Lifecycles, AChildThatLeavesADoomedParentRuns) {
    Activate();
    const Ref<Object> off = root->FindChild("Off");
    root->Destroy();
    off->SetActive(true);
    off->SetParent(nullptr);
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("Off.wake", "Off.enable"));
}

TEST_F(Lifecycles, DelayedDestructionAndThatOfOneComponent) {
    Activate();
    At("A")->DestroyComponent();
    // A frame lasts a thirtieth of a second, so after 29 the object is still due and the 30th
    // removes it.
    root->FindChild("B")->DestroyAfter(1);
    stage.Frames(29);
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.disable", "A.destroy"));
    EXPECT_FALSE(At("A"));
    stage.Frame();
    EXPECT_FALSE(root->FindChild("B"));
}

TEST_F(Lifecycles, AnErrorInOneCallbackDoesNotStopTheFrame) {
    Activate();
    At("A")->actions["frame"] = [] { Ref<Probe>()->Add(1); };
    At("B")->actions["frame"] = [&] { At("B")->Add(1); };
    stage.Frame();
    EXPECT_EQ(At("B")->number, 1);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Ref<Probe>")));
}

TEST_F(Lifecycles, ANewParentBringsItsActivity) {
    Activate();
    const Ref<Object> b = root->FindChild("B");
    b->SetParent(root->FindChild("Off"));
    EXPECT_FALSE(Scenes::FindObject("B"));
    b->SetParent(nullptr);
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("B.disable", "B.enable"));
    EXPECT_EQ(b->Path(), "B");
    EXPECT_THROW(root->SetParent(root->FindChild("A/Inner")), std::invalid_argument);
}

TEST_F(Lifecycles, FixedStepsFollowGameTimeAndFramesDoNot) {
    Activate();
    int steps = 0;
    int frames = 0;
    // Counts only steps that see the fixed delta. One second holds 50 steps of 0.02; at double
    // scale the next adds 100, at scale 0 none, while frames go on at 30 a second.
    At("A")->actions["fixed"] = [&] { steps += Clock::Delta() == Clock::kFixedStepSeconds; };
    At("A")->actions["frame"] = [&] { ++frames; };
    stage.Run(1);
    EXPECT_EQ(steps, 50);
    Clock::SetScale(2);
    stage.Run(1);
    EXPECT_EQ(steps, 150);
    Clock::SetScale(0);
    stage.Run(1);
    EXPECT_EQ(steps, 150);
    EXPECT_EQ(frames, 90);
}

}  // namespace
}  // namespace duelgate::test
