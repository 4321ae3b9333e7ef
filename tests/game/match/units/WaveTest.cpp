#include <gmock/gmock.h>

#include "game/battle/units/Monster.h"
#include "game/battle/units/Wave.h"

namespace duelgate::test {
namespace {

std::vector<float> DueTimes(const Wave& wave) {
    std::vector<float> times;
    for (const WaveMonster& entry : wave.GetWaveMonsterList()) times.push_back(entry.time);
    return times;
}

TEST(MonsterWave, EveryEntryThatFallsDueLeavesTheListOnce) {
    Wave wave(FieldType::SOUTH, Vec3{0}, kNoRotation);
    // The entries wait 2 s longer than they ask for.
    for (const float time : {0.5f, 1.0f, 1.5f, 4.0f}) wave.RegistWaveMonster(nullptr, time);
    EXPECT_THAT(DueTimes(wave), testing::ElementsAre(2.5f, 3.0f, 3.5f, 6.0f));

    wave.WaveElapse(2.4f);
    EXPECT_EQ(wave.GetWaveMonsterList().size(), 4u);

    // Three fall due in one call: all three go, not only the last.
    wave.WaveElapse(1.2f);
    EXPECT_THAT(DueTimes(wave), testing::ElementsAre(6.0f));
    wave.WaveElapse(0);
    EXPECT_THAT(DueTimes(wave), testing::ElementsAre(6.0f));

    wave.WaveElapse(2.5f);
    EXPECT_TRUE(wave.GetWaveMonsterList().empty());

    wave.RegistWaveMonster(nullptr, 0);
    wave.ClearWave();
    EXPECT_TRUE(wave.GetWaveMonsterList().empty());
    wave.WaveElapse(1);
    EXPECT_TRUE(wave.GetWaveMonsterList().empty());
}

}  // namespace
}  // namespace duelgate::test
