/*
 * Checks how `BroadcastManager` queues messages and delivers them later in the frame to the
 * listeners of their key. Listeners are looked up at delivery, and each gets a whole batch before
 * the next listener does.
 */
#include <gmock/gmock.h>

#include "game/core/GameOptionManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/NotifiableData.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using enum BroadcastManager::EKey;

struct Ear : Tracked, IListener<std::string> {
    explicit Ear(std::function<void(const std::string&)> hear) : hear(std::move(hear)) {}
    void Listen(const std::string& message) override { hear(message); }

    std::function<void(const std::string&)> hear;
};

TEST(BroadcastManager, DeliversLateInTheFrameAndInOrder) {
    Stage stage;
    BroadcastManager& bus = BroadcastManager::Instance();
    std::string heard;
    Ear late([&](const std::string& message) { heard += "L" + message; });
    Ear first([&](const std::string& message) {
        heard += "A" + message;
        if (message != "1") return;
        bus.RegistListener(UI, &late);
        bus.Broadcast(UI, {"3"});
    });
    auto second = std::make_unique<Ear>([&](const std::string& message) { heard += "B" + message; });

    // Sent before anyone listens, yet heard, because delivery waits for the frame.
    bus.Broadcast(UI, {"1", "2"});
    bus.RegistListener(UI, &first);
    bus.RegistListener(UI, second.get());
    EXPECT_EQ(heard, "");
    stage.Frame();
    // "3" was sent during the delivery and still arrives in the same frame, after the running
    // batch. `late`, registered during that delivery, does not get it.
    EXPECT_EQ(std::exchange(heard, ""), "A1A2B1B2A3B3");

    // Destroyed without being unregistered; delivery passes over it, and only `late` hears "4".
    second.reset();
    bus.UnregistListener(UI, &first);
    bus.RegistListener(GAME_OPTION_MESSAGE, &first);
    bus.Broadcast(UI, {"4"});
    GameOptionManager::CreateInstance()->SetOnBGM(false);
    stage.Frame();
    EXPECT_EQ(heard, "L4AGOM_UpdateBGM");
}

TEST(BroadcastManager, AFailingListenerLosesOnlyItsBatch) {
    Stage stage;
    BroadcastManager& bus = BroadcastManager::Instance();
    NotifiableData<int> number;
    std::vector<int> heard;
    number.AddListener([&](int value) { heard.push_back(value); });
    Ear ear([&](const std::string& message) { number.SetData(std::stoi(message)); });
    bus.RegistListener(UI, &ear);
    // `std::stoi` throws on the first message, which costs the listener the "1" behind it. The
    // next batch arrives, and one problem is reported.
    bus.Broadcast(UI, {"no number", "1"});
    bus.Broadcast(UI, {"2"});
    stage.Frames(2);
    EXPECT_THAT(heard, testing::ElementsAre(2));
    EXPECT_THAT(stage.TakeProblems(), testing::SizeIs(1));
}

}  // namespace
}  // namespace duelgate::test
