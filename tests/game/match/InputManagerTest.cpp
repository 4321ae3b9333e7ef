#include <vector>

#include <gtest/gtest.h>

#include "game/match/InputManager.h"
#include "support/Hand.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

class Pressable : public Component, public IClickableObject {
public:
    void OnClick() override { ++clicks; }
    void OnRelease() override { ++releases; }
    int clicks = 0;
    int releases = 0;
};
REGISTER_COMPONENT(Pressable);

class Listener : public Component {
public:
    struct Heard {
        EInputType type;
        InputData data;
    };
    void Hear(InputData& data, EInputType type) { heard.push_back({type, data}); }
    std::vector<Heard> heard;
};
REGISTER_COMPONENT(Listener);

/// A camera looking straight down on a box at the middle of the screen, a panel over the screen's lower part, and the
/// match's input manager with one listener.
struct TouchWorld {
    TouchWorld() {
        stage.Build(R"(
Eye:
  position: [0, 20, 0]
  rotation: [90, 0, 0]
  components: {Camera: {main: true}}
)");
        box = stage.Build("Box: {components: {BoxCollider: {size: [4, 1, 4]}, Pressable: {}}}");
        stage.Build(R"(
Screen:
  components: {Canvas: {}}
  children:
    Panel: {anchor: bottom-edge, size: [0, 300], components: {Image: {touchTarget: true}}}
)");
        input = stage.Build("Input: {components: {InputManager: {}}}")->FindComponent<InputManager>();
        listener = stage.Build("Ears: {components: {Listener: {}}}")->FindComponent<Listener>();
        InputManager::RegistInputEvent(listener.Get(), &Listener::Hear);
        stage.Frame();
    }

    Stage stage;
    Hand hand{stage};
    Ref<Object> box;
    Ref<InputManager> input;
    Ref<Listener> listener;
};

const Vec2 kMiddle{270, 480};

// A press on an object tells it and every listener where it hit; a drag reports the way back to the last point; the
// release tells the pressed object again.
TEST(match_input, a_press_a_drag_and_a_release_reach_the_listeners) {
    TouchWorld world;
    const Ref<Pressable> pressable = world.box->FindComponent<Pressable>();
    world.hand.Press(kMiddle);
    world.hand.MoveTo(kMiddle + Vec2(30, -10));
    world.hand.Release();
    world.stage.Frame();

    const auto& heard = world.listener->heard;
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].type, EInputType::PointDown);
    EXPECT_EQ(heard[0].data.clickObj, world.box);
    EXPECT_NEAR(heard[0].data.clickPos.y, 0.5f, 0.01f) << "the top of the box";
    EXPECT_EQ(heard[1].type, EInputType::Drag);
    EXPECT_EQ(heard[1].data.deltaPos, Vec3(-30, 10, 0));
    EXPECT_EQ(heard[2].type, EInputType::PointUp);
    EXPECT_EQ(pressable->clicks, 1);
    EXPECT_EQ(pressable->releases, 1);
}

// A press that hits nothing raises the press without an object, and its release calls no object's release.
TEST(match_input, a_press_on_nothing_has_no_object_and_no_release) {
    TouchWorld world;
    const Ref<Pressable> pressable = world.box->FindComponent<Pressable>();
    world.hand.Tap({60, 900});
    world.stage.Frame();
    const auto& heard = world.listener->heard;
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].data.clickObj);
    EXPECT_EQ(heard[0].data.clickPos, Vec3(0));
    EXPECT_EQ(pressable->releases, 0);
}

// A touch that begins over the interface raises no press; once it moves off onto the field each move is a drag, and
// lifting it there is a release.
TEST(match_input, a_touch_from_the_interface_onto_the_field_drags_without_a_press) {
    TouchWorld world;
    world.hand.Press({270, 60});
    EXPECT_TRUE(world.listener->heard.empty());
    world.hand.MoveTo(kMiddle, 4);
    world.hand.Release();
    world.stage.Frame();
    const auto& heard = world.listener->heard;
    ASSERT_GE(heard.size(), 2u);
    for (size_t i = 0; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i].type, EInputType::Drag) << i;
    EXPECT_EQ(heard.back().type, EInputType::PointUp);
    EXPECT_EQ(world.box->FindComponent<Pressable>()->clicks, 0);
}

// The state starts idle and is only changed by those who own the touch; a listener can leave again.
TEST(match_input, listeners_leave_and_the_state_is_the_owners_word) {
    TouchWorld world;
    EXPECT_EQ(world.input->State(), InputManager::EState::NONE);
    world.input->ChangeState(InputManager::EState::ALLOCATING_CARD);
    world.hand.Tap(kMiddle);
    EXPECT_EQ(world.input->State(), InputManager::EState::ALLOCATING_CARD);
    world.input->InitializeState();
    EXPECT_EQ(world.input->State(), InputManager::EState::NONE);
    world.listener->heard.clear();
    InputManager::UnregistInputEvent(world.listener.Get(), &Listener::Hear);
    world.hand.Tap(kMiddle);
    EXPECT_TRUE(world.listener->heard.empty());
}

}  // namespace
}  // namespace duelgate::test
