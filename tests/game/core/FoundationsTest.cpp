/*
 * Exercises small building blocks: singletons, keyed containers, a dictionary of mixed values and
 * a queue that runs steps one after another. The containers are checked mainly by how they treat
 * repeated and missing keys. The queue runs on a host component, so its tests advance the Stage
 * frame by frame and look at when, or whether, a step ran.
 */
#include <gmock/gmock.h>

#include "game/core/BaseComponentSingleton.h"
#include "game/core/BaseSingleton.h"
#include "game/core/GenericCollection.h"
#include "game/core/GenericStorage.h"
#include "game/core/ObjectDictionary.h"
#include "game/core/RoutineHostObject.h"
#include "game/core/SequentialActionQueue.h"
#include "game/core/WaitInstructionCache.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

struct Counter : BaseSingleton<Counter> {
    int count = 0;
};

struct Referee : BaseComponentSingleton<Referee> {};

Ref<Component> MakeHost() {
    return Object::Create("Host")->AddComponent<RoutineHostObject>();
}

TEST(Singletons, ExistOnceInEachRun) {
    for (int run = 0; run < 2; ++run) {
        Stage stage;
        // The count is 1 in the second run too, so the instance does not outlive its Stage.
        ++Counter::Instance().count;
        EXPECT_EQ(Counter::Instance().count, 1);

        const auto first = Object::Create("First")->AddComponent<Referee>();
        const auto second = Object::Create("Second")->AddComponent<Referee>();
        stage.Frame();
        EXPECT_FALSE(second);
        EXPECT_TRUE(Referee::Instance() == first);
        // This gives up the place but leaves the component alive, so first stays valid and the
        // next Referee takes over.
        Referee::DestoryInst();
        const auto third = Object::Create("Third")->AddComponent<Referee>();
        EXPECT_TRUE(first && Referee::GetInstance<Component>() == third);
    }
    EXPECT_EQ(&WaitInstructionCache::WaitSeconds(1), &WaitInstructionCache::WaitSeconds(1));
}

TEST(KeyedContainers, DifferOnRepeatedAndMissingKeys) {
    GenericCollection<int> collection;
    collection.AddData("a", std::make_shared<int>(1));
    EXPECT_THROW(collection.AddData("a", std::make_shared<int>(2)), std::invalid_argument);
    EXPECT_EQ(*collection.GetData("a"), 1);
    EXPECT_FALSE(collection.TryGetData("b"));

    GenericStorage<int> storage;
    EXPECT_EQ(storage.GetRandomKey(), "");
    // A repeated key overwrites here, so 2 remains; the collection above throws and keeps 1.
    for (const int value : {1, 2}) storage.AddData("a", std::make_shared<int>(value));
    EXPECT_EQ(*storage.GetData("a"), 2);
    // A missing key yields a new object on each call, so the two pointers differ.
    EXPECT_NE(storage.GetData("b"), storage.GetData("b"));
    EXPECT_EQ(storage.GetRandomKey(), "a");
}

TEST(ObjectDictionary, ConvertsWhatItHoldsOrThrows) {
    const Stage stage;
    const Ref<Component> host = MakeHost();
    ObjectDictionary bag;
    bag.Add("screen", host.Get());
    bag.Add("text", 1);
    // Adding under a used key replaces the value, so ContainsValue(1) is false below.
    bag.Add("text", "ticket");
    bag.Add("none", nullptr);

    EXPECT_TRUE(bag.Item<Ref<RoutineHostObject>>("screen") == host);
    EXPECT_TRUE(bag.ContainsValue(host) && bag.ContainsValue("ticket") && !bag.ContainsValue(1));
    EXPECT_EQ(bag.TryGetValue<std::string>("none"), "");
    EXPECT_FALSE(bag.TryGetValue<int>("missing"));
    EXPECT_THROW(bag.Item("missing"), std::out_of_range);
    EXPECT_THROW(bag.TryGetValue<int>("text"), std::bad_any_cast);
    EXPECT_THROW(bag.TryGetValue<Ref<Object>>("screen"), std::bad_any_cast);
    // The bag does not keep the object alive: from here on the stored reference reads as empty,
    // and Item does not throw.
    host->GetObject()->DestroyNow();
    EXPECT_FALSE(bag.Item<Ref<Component>>("screen"));
}

TEST(SequentialActionQueue, RunsEachStepInItsFrame) {
    Stage stage;
    SequentialActionQueue queue;
    int frame = 0;
    std::vector<int> starts;
    const auto note = [&] { starts.push_back(frame); };
    queue.EnqueueAction(note);
    queue.EnqueueActionByTime(note, 1);
    queue.SequentialInvoke(MakeHost(), note);
    // The queue is already running, so this start is ignored together with its end callback.
    queue.SequentialInvoke(MakeHost(), [] { FAIL(); });
    queue.EnqueueAction(note, [&] { return frame == 9; });
    EXPECT_EQ(queue.actionCount(), 3);
    while (++frame < 12) stage.Frame(0.25);
    // Step one starts at once in frame 0 and step two in frame 1. That one lasts a second, four
    // frames of 0.25, so step three starts in frame 6. It holds until its condition is true in
    // frame 9, when the end callback notes the last entry.
    EXPECT_THAT(starts, testing::ElementsAre(0, 1, 6, 9));
    EXPECT_FALSE(queue.IsInvoked());
}

TEST(SequentialActionQueue, ItsOwnCallbacksMaySkipOrReplaceIt) {
    Stage stage;
    auto queue = std::make_unique<SequentialActionQueue>();
    queue->EnqueueAction([&] { queue->SkipAllInvokes(); });
    queue->SequentialInvoke(MakeHost(), [] { FAIL(); });

    int ends = 0;
    queue->EnqueueAction([&] { queue->SkipCurrentInvoke(); });
    queue->EnqueueAction([] {});
    queue->SequentialInvoke(MakeHost(), [&] {
        // This destroys the queue while it is calling back, and ++ends still has to work. The
        // queue must therefore keep the running callback alive until it returns and not touch its
        // own members afterwards.
        queue = std::make_unique<SequentialActionQueue>();
        queue->EnqueueAction([] {});
        ++ends;
    });
    stage.Frames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(queue->actionCount(), 1);
}

TEST(SequentialActionQueue, StallsOnAnInactiveHostUntilSkipped) {
    Stage stage;
    const Ref<Component> host = MakeHost();
    SequentialActionQueue queue;
    bool hasRun = false;
    queue.EnqueueAction([&] { hasRun = true; });
    host->SetActive(false);
    // A start on an inactive host marks the queue as running, and waking the host does not resume
    // it. Skipping the step is what runs its action.
    queue.SequentialInvoke(host);
    host->SetActive(true);
    stage.Frames(2);
    EXPECT_TRUE(queue.IsInvoked() && !hasRun);
    queue.SkipCurrentInvoke();
    EXPECT_TRUE(hasRun);
}

}  // namespace
}  // namespace duelgate::test
