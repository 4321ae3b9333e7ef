/*
 * Builds scenes and templates from YAML text on a Stage and checks the order of component events
 * and where references point after loads and copies. Probe components note their events in one
 * shared list, and TakeCalls hands it over and empties it, so a test sees only what came since the
 * last take. A load asked for through Scenes takes effect in a later Frame, and until then the old
 * scene lives on.
 */
#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "support/Probe.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SceneLoads : public testing::Test {
protected:
    SceneLoads() {
        stage.AddAsset("SceneAsset", "One",
                       "children: {A: {components: {Probe: {other: B}}}, B: {components: {Probe: }}}");
        stage.AddAsset("SceneAsset", "Two", "children: {C: {components: {Probe: }}}");
        Probe::TakeCalls();
        Scenes::Load("One");
        stage.Frame();
    }

    Stage stage;
};

TEST_F(SceneLoads, ASingleLoadReplacesAllButWhatIsKept) {
    EXPECT_THAT(Probe::TakeCalls(), ElementsAre("A.wake", "B.wake", "A.enable", "B.enable", "A.start", "B.start"));
    const Ref<Probe> a = Scenes::FindActive<Probe>();
    // Both run on B, after A's own event of the same kind. B.disable raises A's number from 0 to
    // 1, and B.destroy still reads that 1 after A.destroy, so a destroyed component must stay
    // readable while its scene unloads.
    a->other->actions["disable"] = [a] { a->Add(1); };
    a->other->actions["destroy"] = [a] { EXPECT_EQ(a->number, 1); };
    const Ref<Object> kept = Object::Create("Kept", a->GetObject());
    Scenes::Keep(kept);

    Scenes::Load("Two");
    EXPECT_TRUE(a);
    stage.Frame();
    EXPECT_THAT(Probe::TakeCalls(),
                ElementsAre("A.disable", "B.disable", "A.destroy", "B.destroy", "C.wake", "C.enable", "C.start"));
    EXPECT_EQ(Scenes::FindObject("Kept"), kept);

    Scenes::Load("One", SceneMode::Additive);
    stage.Frame();
    EXPECT_THAT(Scenes::LoadedNames(), ElementsAre("Two", "One"));
    EXPECT_EQ(Scenes::ActiveName(), "Two");
}

TEST_F(SceneLoads, AHeldLoadWaitsAtNineTenthsAndGivesWayToALaterOne) {
    auto load = Scenes::LoadAsync("Two");
    load->SetHeldBack(true);
    stage.Frames(5);
    EXPECT_EQ(load->Progress(), 0.9f);
    load->SetHeldBack(false);
    stage.Frame();
    EXPECT_TRUE(load->IsDone());

    load = Scenes::LoadAsync("Two");
    load->SetHeldBack(true);
    // The load asked for last wins. Two is let go only afterwards, and the three frames give it
    // time to show if it still took over.
    Scenes::Load("One");
    load->SetHeldBack(false);
    stage.Frames(3);
    EXPECT_EQ(Scenes::ActiveName(), "One");
}

TEST_F(SceneLoads, AMissingSceneLeavesThePresentOne) {
    Scenes::Load("Three");
    stage.Frame();
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Three")));
    EXPECT_TRUE(Scenes::FindObject("A"));
}

class Copies : public testing::Test {
protected:
    Copies() {
        stage.AddAsset("Template", "Shared", "components: {Probe: }");
        stage.AddAsset("Template", "ui/Row", R"(
            components:
              Probe:
                number: 3
                other: "Part:Probe#2"
                object: {template: Shared}
                links: [{target: .}, {target: Part}]
            children:
              Part:
                components:
                  Probe: {onPoke: [{call: Add, on: .., with: 100}, Add, {call: SetActive, on: ., with: false}]}
                  Probe#2: {other: ..})");
        original = Assets::Find<Template>("ui/Row")->Root()->FindComponent<Probe>();
        Probe::TakeCalls();
    }

    Stage stage;
    Ref<Probe> original;
};

TEST_F(Copies, InnerReferencesMoveToTheCopyAndOuterOnesStay) {
    const Ref<Probe> first = MakeCopy(original);
    // Differs from the template's 3, so the 4 found below shows that a copy takes present values.
    first->number = 4;
    const Ref<Probe> copy = MakeCopy(first);
    const Ref<Object> part = copy->GetObject()->Child(0);
    EXPECT_EQ(copy->number, 4);
    EXPECT_EQ(copy->other, part->FindComponents<Probe>().at(1));
    EXPECT_EQ(copy->other->other, copy);
    EXPECT_EQ(copy->links.at(0).target, copy->GetObject());
    EXPECT_EQ(copy->links.at(1).target, part);
    EXPECT_EQ(copy->object, Assets::Find<Template>("Shared")->Root());
}

TEST_F(Copies, BoundCallsGoToTheCopyComeFirstAndSurviveRemoveAll) {
    const Ref<Probe> copy = MakeCopy(original);
    const Ref<Probe> part = copy->GetObject()->Child(0)->FindComponent<Probe>();
    part->onPoke.Add([&] { EXPECT_EQ(copy->number, 103); });
    // The bound calls run first: copy goes from 3 to 103, part from 0 to 7 by the raised value,
    // and part is switched off. The added check then sees 103. After RemoveAll the second raise
    // gives 203 and 14; had the check stayed, it would fail at 203.
    part->onPoke.Raise(7);
    part->onPoke.RemoveAll();
    part->onPoke.Raise(7);
    EXPECT_EQ(copy->number, 203);
    EXPECT_EQ(part->number, 14);
    EXPECT_FALSE(part->IsActive());
    EXPECT_EQ(original->number, 3);
}

TEST_F(Copies, TemplatesNeverWakeAndAreSearchedFirst) {
    const Ref<Object> copy = MakeInactiveCopy(original->GetObject());
    stage.Frame();
    EXPECT_THAT(Probe::TakeCalls(), IsEmpty());
    EXPECT_THAT(Scenes::FindAllActive<Probe>(), IsEmpty());
    const auto all = Scenes::FindAllLoaded<Probe>();
    // Shared has one Probe, ui/Row three and the copy three, which makes 7. Those of the templates
    // take places 0 to 3, so the copy's start at 4.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0], original);
    EXPECT_EQ(all[4]->GetObject(), copy);

    // Closing the assets destroys the templates, and references to them turn false, even the one
    // that the living copy holds to Shared.
    Assets::CloseAll();
    EXPECT_FALSE(original);
    EXPECT_FALSE(copy->FindComponent<Probe>()->object);
}

}  // namespace
}  // namespace duelgate::test
