#include <gmock/gmock.h>

#include "game/battle/units/FieldArea.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Wave.h"
#include "support/Stage.h"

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

// Monsters that fall due one after another enter at the spawn point, then 3.5 tiles to one side, then to the other;
// NORTH's sides are turned.
TEST(MonsterWave, EntriesTakeTheSpawnPointAndItsTwoSidesInTurn) {
    Stage stage;
    for (const auto& [owner, sign] : {std::pair{FieldType::SOUTH, 1.0f}, std::pair{FieldType::NORTH, -1.0f}}) {
        Wave wave(owner, Vec3{10, 0, 5}, kNoRotation);
        std::vector<Ref<Monster>> monsters;
        for (int entry = 0; entry < 4; ++entry) {
            monsters.push_back(stage.Build("Monster: {components: {Monster: {}}}")->FindComponent<Monster>());
            wave.RegistWaveMonster(monsters.back(), static_cast<float>(entry));
        }
        std::vector<float> offsets;
        for (int second = 0; second < 6; ++second) wave.WaveElapse(1);
        for (const Ref<Monster>& monster : monsters) {
            EXPECT_EQ(monster->positionState.Get(), EPositionState::Battle);
            offsets.push_back((monster->offecneSpawnPos.x - 10) / (FieldArea::tileSizeAvg * sign));
        }
        EXPECT_THAT(offsets, testing::ElementsAre(0, 3.5f, -3.5f, 0)) << NameOf(owner);
        EXPECT_EQ(wave.WaveUnits().size(), 4u);
    }
    Unit::Release();
}

}  // namespace
}  // namespace duelgate::test
