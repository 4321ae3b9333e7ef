#pragma once

#include <vector>

#include "game/battle/units/FieldType.h"
#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Fx_Switch;
class Monster;
class Nexus;
class Unit;

struct WaveMonster {
    Ref<Monster> Offencer;
    float time = 0;  ///< On the wave's timer.
};

/// Spawns monsters toward a nexus on a timer. The match flow does not make one.
class Wave {
public:
    Wave(FieldType ownerFieldType, Vec3 spawnPosition, Quat spawnRotation);

    void RegistWaveMonster(Ref<Monster> monster, float time);
    void WaveElapse(float deltaSeconds);

    /// Every entry that has fallen due leaves the list.
    void SpawnWaveMonster();
    void ClearWave();
    void OpenOffencerSpawnPortal() {}
    void SetTargetNexus(Ref<Nexus> nexus) { target = nexus; }
    Ref<Nexus> Target() const { return target; }
    const std::vector<WaveMonster>& GetWaveMonsterList() const { return waveMonsterList; }

    const std::vector<Ref<Unit>>& WaveUnits() const { return waveUnitList; }

    /// Seconds that every entry waits beyond the time that it asks for.
    float FixedSpawnDelay = 2;

private:
    /// Along x from the spawn point: 0, +3.5 and -3.5 tiles in turn, mirrored for NORTH.
    Vec3 NextSpawnPosition() const;

    Ref<Fx_Switch> offencerSpawnPortalFx;  ///< Never opened.
    std::vector<WaveMonster> waveMonsterList;
    std::vector<Ref<Unit>> waveUnitList;
    float spawnTimer = 0;
    Vec3 waveUnitSpawnPosition;
    Quat waveUnitSpawnRotation;
    Ref<Nexus> target;
    FieldType ownerFieldType;
    int monSpawnPos = 1;
};

}  // namespace duelgate
