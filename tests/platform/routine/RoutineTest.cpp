/*
 * Runs routines on a host component and moves them on frame by frame, checking when they resume
 * and what ends them. The small coroutines of the fixture append marks to one string, which shows
 * how far each came and in what order. A started routine runs at once up to its first wait, and
 * later parts run inside stage frames.
 */
#include <gmock/gmock.h>

#include "platform/object/Component.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Routines : public testing::Test {
protected:
    /// Marks "a", acts, marks "b", and after a frame "c".
    Routine Around(std::function<void()> act) {
        trace += "a";
        act();
        trace += "b";
        co_await NextFrame();
        trace += "c";
    }

    // The parameters are taken by value, because the coroutine goes on after the caller's
    // arguments are gone.
    Routine After(Wait wait, std::string mark) {
        co_await wait;
        trace += mark;
    }

    Routine Then(Routine first, std::string mark) {
        co_await std::move(first);
        trace += mark;
    }

    // Returns 0 for a routine that is over before the start returns, and 100, the cap, for one
    // that does not end.
    int FramesUntilDone(Wait wait) {
        const RoutineHandle handle = host->StartRoutine(After(wait, ""));
        int frames = 0;
        for (; handle.IsRunning() && frames < 100; ++frames) stage.Frame();
        return frames;
    }

    Stage stage;
    Ref<Component> host = Object::Create("Host")->AddComponent<Component>();
    std::string trace;
};

TEST_F(Routines, WaitsTakeTheirTime) {
    EXPECT_EQ(FramesUntilDone(NextFrame()), 1);
    EXPECT_EQ(FramesUntilDone(Seconds(0)), 1);
    // Three frames for 0.1 seconds: a frame of the stage lasts a thirtieth of a second.
    EXPECT_EQ(FramesUntilDone(Seconds(0.1f)), 3);
    EXPECT_EQ(FramesUntilDone(Until([] { return true; })), 0);
    EXPECT_EQ(FramesUntilDone(While([end = Clock::FrameCount() + 4] { return Clock::FrameCount() < end; })), 4);
    // With time at a standstill only real seconds go on, 15 frames for half a second. The other
    // two waits never end and reach the cap of 100.
    Clock::SetScale(0);
    EXPECT_EQ(FramesUntilDone(RealSeconds(0.5f)), 15);
    EXPECT_EQ(FramesUntilDone(Seconds(0.1f)), 100);
    EXPECT_EQ(FramesUntilDone(NextFixedStep()), 100);
}

// Started in another order than they resume: the order within a frame decides. The three nested
// routines finish in one frame, each going on as soon as its inner one is done.
TEST_F(Routines, GoOnInTheOrderOfTheFrameAndAnOuterOneWithoutDelay) {
    host->StartRoutine(After(EndOfFrame(), "end "));
    host->StartRoutine(Then(Then(After(NextFrame(), "inner "), "middle "), "outer "));
    host->StartRoutine(After(NextFixedStep(), "fixed "));
    stage.Frame();
    EXPECT_EQ(trace, "fixed inner middle outer end ");
}

TEST_F(Routines, OneThatEndsItselfRunsOnlyToItsNextWait) {
    RoutineHandle self;
    // The last way destroys the host, so it has to stay last.
    const std::function<void()> ways[] = {
        [&] { self.Stop(); },
        [&] { host->StopAllRoutines(); },
        [&] { host->SetActive(false), host->SetActive(true); },
        [&] { host->GetObject()->DestroyNow(); },
    };
    for (const auto& way : ways) {
        trace.clear();
        const auto sequence = [](Routine first, Routine second) -> Routine {
            co_await std::move(first);
            co_await std::move(second);
        };
        // The first part waits a frame so that self is set before a way uses it to stop the
        // routine. Code after the stop still runs up to the next wait, hence the "b", but neither
        // "c" nor "outer" follows.
        self = host->StartRoutine(sequence(After(NextFrame(), ""), Then(Around(way), "outer")));
        stage.Frames(3);
        EXPECT_EQ(trace, "ab");
        EXPECT_FALSE(self.IsRunning());
    }
}

TEST_F(Routines, CanEndThemselvesBeforeTheStartReturns) {
    EXPECT_FALSE(host->StartRoutine(Around([&] { host->SetActive(false); })).IsRunning());
    // The host is inactive by now, so this routine does not even begin; otherwise the trace would
    // be "abab".
    EXPECT_FALSE(host->StartRoutine(Around([] {})).IsRunning());
    stage.Frame();
    EXPECT_EQ(trace, "ab");
}

// Disabling the component leaves its routines running, while deactivating its object ends them. A
// routine that is a member of a Tracked object ends with that object, and the one waiting for it
// then goes on.
TEST_F(Routines, OutliveADisabledHostButNotTheirOwner) {
    struct Owner : Tracked {
        Routine Count() {
            for (;; ++count) co_await NextFrame();
        }
        int count = 0;
    };
    auto owner = std::make_unique<Owner>();
    host->StartRoutine(Then(owner->Count(), "outer"));
    host->SetEnabled(false);
    stage.Frames(2);
    EXPECT_EQ(owner->count, 2);
    owner.reset();
    stage.Frame();
    EXPECT_EQ(trace, "outer");
}

// The exception skips "outer", which awaited the failing routine directly. The other routine waits
// on the handle, for which a failed chain is simply over, so it goes on in the same frame.
TEST_F(Routines, AnExceptionEndsTheChainAndNoOtherRoutine) {
    const auto join = [](RoutineHandle other) -> Routine { co_await other; };
    const auto fail = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken");
    };
    host->StartRoutine(Then(join(host->StartRoutine(Then(fail(), "outer"))), "joined"));
    stage.Frame();
    EXPECT_EQ(trace, "joined");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("broken")));
}

}  // namespace
}  // namespace duelgate::test
