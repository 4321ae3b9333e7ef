/*
 * Checks how the game keeps the server's time as an offset from the device's clock, and which
 * answers make it restart. The clock is stopped two hours ahead of the server, so the two times
 * cannot be confused. A restart is recognised by its line in the log.
 */
#include <gmock/gmock.h>

#include "game/lobby/data/TimeManager.h"
#include "platform/loop/FrameLoop.h"
#include "platform/time/Clock.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

class ServerClock : public testing::Test {
protected:
    ServerClock() { Clock::Stop(serverNow.AddHours(2)); }

    bool Restarts(const std::string& answer) {
        // Clears older lines first, so a restart from an earlier answer is not counted again.
        stage.log.Clear();
        clock->SetServerTime(answer);
        return stage.log.Contains("RestartApp");
    }

    GameStage stage;
    const DateTime serverNow{2019, 1, 2, 9, 5, 3, 7};
    const Ref<TimeManager> clock = Object::Create("Clock")->AddComponent<TimeManager>();
};

TEST_F(ServerClock, TheOffsetSurvivesBadAnswersAndTheComponent) {
    // Until the first answer there is no offset and the device's time is used.
    EXPECT_EQ(TimeManager::nowUTC(), Clock::UtcNow());
    EXPECT_FALSE(Restarts(serverNow.ToText()));
    for (const char* answer : {"soon", "2019-01-02", "2017-12-24T00:00:00.000Z"})
        EXPECT_TRUE(Restarts(answer)) << answer;

    clock->GetObject()->DestroyNow();
    // The offset outlives the component and was not touched by the bad answers.
    EXPECT_EQ(TimeManager::Today(), "2019-01-02T09:05:03.007Z");
}

TEST_F(ServerClock, ADriftAfterAPauseRestartsTheGame) {
    clock->SetServerTime(serverNow.ToText());
    FrameLoop::SetPaused(true);
    // While the game is paused, an answer that is an hour off neither restarts it nor moves the
    // offset.
    EXPECT_FALSE(Restarts(serverNow.AddHours(1).ToText()));
    FrameLoop::SetPaused(false);
    // A drift of exactly 30 seconds either way is still accepted.
    for (const int drift : {30, -29, 31, -31})
        EXPECT_EQ(Restarts(serverNow.AddSeconds(drift).ToText()), std::abs(drift) > 30) << drift;
    EXPECT_EQ(TimeManager::nowUTC(), serverNow);

    // Forgets the earlier answer, so the next one counts as the first and may be an hour off.
    clock->InitailizedServerTime();
    EXPECT_FALSE(Restarts(serverNow.AddHours(1).ToText()));
    EXPECT_EQ(TimeManager::nowUTC(), serverNow.AddHours(1));
}

}  // namespace
}  // namespace duelgate::test
