/*
 * Queues monsters against a running timer and sends each toward one shared target. Registration
 * stamps a due time and looks the target up while none is held; elapsing time then moves due
 * entries from the waiting list to the spawned one. Clearing empties both lists and rewinds the
 * timer, but keeps the target and the place in the position cycle.
 */
#include "game/battle/units/Wave.h"

#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/PlayerField.h"
#include "game/match/GameManagerBase.h"

namespace duelgate {

Wave::Wave(FieldType owner, Vec3 spawnPosition, Quat spawnRotation)
    : waveUnitSpawnPosition(spawnPosition), waveUnitSpawnRotation(spawnRotation), ownerFieldType(owner) {}

void Wave::RegistWaveMonster(Ref<Monster> monster, float time) {
    if (!target) {
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        // Gives the other side only while the two field values are bitwise complements, such as 0
        // and -1.
        const auto opposite = static_cast<FieldType>(~static_cast<int>(ownerFieldType));
        if (root && root->ingameMapGroup) {
            if (const Ref<PlayerField> field = root->ingameMapGroup->GetField(opposite)) target = field->Portal();
        }
    }
    if (monster) {
        monster->SetTargetNexus(target);
        monster->ClearTargets();
    }
    // Counts from the timer's zero, not from this call: with a delay of 2, time 1 falls due once
    // the timer passes 3.
    waveMonsterList.push_back({std::move(monster), FixedSpawnDelay + time});
}

void Wave::WaveElapse(float deltaSeconds) {
    spawnTimer += deltaSeconds;
    SpawnWaveMonster();
}

Vec3 Wave::NextSpawnPosition() const {
    const float side = ownerFieldType == FieldType::NORTH ? -3.5f : 3.5f;
    const float offset = FieldArea::tileSizeAvg * static_cast<float>(monSpawnPos % 3 - 1) * side;
    return waveUnitSpawnPosition + Vec3{offset, 0, 0};
}

void Wave::SpawnWaveMonster() {
    // Every entry that falls due is spawned once and leaves the list, however many fall due together.
    std::vector<WaveMonster> waiting;
    for (WaveMonster& entry : std::vector(waveMonsterList)) {
        if (entry.time >= spawnTimer) {
            waiting.push_back(std::move(entry));
            continue;
        }
        if (entry.Offencer) {
            entry.Offencer->OffenceSpawn(NextSpawnPosition(), waveUnitSpawnRotation, target);
            waveUnitList.push_back(entry.Offencer);
        }
        // An entry without a monster still uses up its position.
        ++monSpawnPos;
    }
    waveMonsterList = std::move(waiting);
}

void Wave::ClearWave() {
    spawnTimer = 0;
    waveMonsterList.clear();
    waveUnitList.clear();
}

}  // namespace duelgate
