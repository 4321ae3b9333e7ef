#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "game/battle/units/Character.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

/// The walkable ground of the battlefield: both halves and the middle, up to 2 short of each nexus.
constexpr float kMinX = -12;
constexpr float kMaxX = 12;
constexpr float kMinZ = -28;
constexpr float kMaxZ = 28;

constexpr float kStepSeconds = static_cast<float>(Stage::kFrameSeconds);
constexpr int kWarmUpSteps = 30;
constexpr int kMeasuredSteps = 150;

/// How many units fight on one front.
constexpr int kFrontUnits = 60;

/// Where the `i`th of `count` units stands at the start. On each front, each side stands in rows of ten across the
/// field, a few tiles before the front's middle, so that they meet at once. Sixty fight on one front, in the middle of
/// the field. More stand on several fronts spread evenly along the field, sixty to each: every unit then has as many
/// others near it as one of sixty has, so that the figure of 120 to 60 tells how the step grows with the units that
/// fight, not how a crowd grows that queues behind a front already full.
Vec3 StartOf(int i, int count) {
    const int fronts = (count + kFrontUnits - 1) / kFrontUnits;
    const int front = i / kFrontUnits;
    const float middle = kMinZ + (kMaxZ - kMinZ) * (static_cast<float>(front) + 0.5f) / static_cast<float>(fronts);
    const int place = i % kFrontUnits;
    const bool isNorth = place % 2 == 0;
    const int rank = place / 2;
    const float x = -9 + static_cast<float>(rank % 10) * 2;
    const float z = 3 + static_cast<float>(rank / 10) * 2;
    return {x, 0, middle + (isNorth ? -z : z)};
}

/// Kept out of line, and of a type of its own for each scene, so that callgrind counts one scene alone:
/// `--toggle-collect='*MeanMicroseconds<*BareCrowd*'`, `'*MeanMicroseconds<*ServerStepMicroseconds<60>*'` or
/// `'*MeanMicroseconds<*ServerStepMicroseconds<120>*'`. Valgrind reads the symbols of a copy of the program stripped of
/// its line tables (`objcopy --strip-debug`), kept in the same folder so that it finds the settings.
template <class Step>
[[gnu::noinline]] double MeanMicroseconds(Step step) {
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredSteps; ++i) step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kMeasuredSteps;
}

/// One quad of the ground as a Detour mesh, built as the platform builds its own.
struct BareField {
    static constexpr float kPrecision = 1.0f / 128;

    BareField() {
        const auto steps = [](float length) { return static_cast<unsigned short>(length / kPrecision); };
        const unsigned short corners[] = {0,
                                          0,
                                          0,
                                          steps(kMaxX - kMinX),
                                          0,
                                          0,
                                          steps(kMaxX - kMinX),
                                          0,
                                          steps(kMaxZ - kMinZ),
                                          0,
                                          0,
                                          steps(kMaxZ - kMinZ)};
        constexpr unsigned short kNone = 0xffff;
        const unsigned short polygon[] = {0, 3, 2, 1, kNone, kNone, kNone, kNone};
        const unsigned short flags[] = {1};
        const unsigned char areas[] = {0};
        dtNavMeshCreateParams parameters{
            .verts = corners,
            .vertCount = 4,
            .polys = polygon,
            .polyFlags = flags,
            .polyAreas = areas,
            .polyCount = 1,
            .nvp = 4,
            .bmin = {kMinX, 0, kMinZ},
            .bmax = {kMaxX, 1, kMaxZ},
            .walkableHeight = 2,
            .walkableRadius = 0,
            .walkableClimb = 0,
            .cs = kPrecision,
            .ch = kPrecision,
        };
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&parameters, &data, &size)) throw std::bad_alloc();
        mesh.reset(dtAllocNavMesh());
        if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) throw std::bad_alloc();
        crowd.reset(dtAllocCrowd());
        if (!crowd->init(128, 1, mesh.get())) throw std::bad_alloc();
    }

    /// Sends an agent to the nearest point of the mesh to `goal`.
    void Send(int agent, Vec3 goal) {
        const float at[3] = {goal.x, 0, goal.z};
        const float extents[3] = {2, 1, 2};
        dtPolyRef polygon = 0;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(at, extents, crowd->getFilter(0), &polygon, nearest);
        crowd->requestMoveTarget(agent, polygon, nearest);
    }

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
};

/// The crowd's own update with 60 agents set up as the units: each side walks through the other toward its nexus and
/// turns back at the end.
double BareCrowdMicroseconds(int count) {
    BareField field;
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 1000;
    params.maxSpeed = 2;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    std::vector<Vec3> goals;
    for (int i = 0; i < count; ++i) {
        const Vec3 start = StartOf(i, count);
        const float at[3] = {start.x, 0, start.z};
        field.crowd->addAgent(at, &params);
        goals.push_back({start.x, 0, start.z < 0 ? 26.0f : -26.0f});
        field.Send(i, goals.back());
    }
    return MeanMicroseconds([&] {
        for (int i = 0; i < count; ++i) {
            const float* at = field.crowd->getAgent(i)->npos;
            if (std::abs(at[2] - goals[i].z) < 2) {
                goals[i].z = -goals[i].z;
                field.Send(i, goals[i]);
            }
        }
        field.crowd->update(kStepSeconds, nullptr);
    });
}

struct ServerStep {
    double microseconds = 0;
    int fightingAtEnd = 0;
};

/// One frame of the match server in its first battle, with `kCount` characters of one card fighting, half on each
/// side. The match is that of the seeded tests, without the players' play.
template <int kCount>
ServerStep ServerStepMicroseconds() {
    SeededMatch match(1);
    while (!(GameTurnBase::CurrentState() == EStateType::Battleable)) match.stage.Frame();
    for (int i = 0; i < kCount; ++i) {
        const FieldType side = i % 2 == 0 ? FieldType::NORTH : FieldType::SOUTH;
        NetworkSpawner::SpawnCharacter(side, "C0012", 1, StartOf(i, kCount), Quat{kNoRotation}, EPositionState::Battle);
    }
    // The battle's entry holds the units' AI for its first seconds.
    while (match.root->IsLockedUnitBattleAI || GameTurnBase::CurrentState() != EStateType::Battleable) {
        match.stage.Frame();
    }
    ServerStep step;
    step.microseconds = MeanMicroseconds([&] { match.stage.Frame(); });
    for (const Ref<Character>& character : Unit::GetAllCharacters()) {
        // The sides' spell-stone towers stand too; they are not counted.
        if (character->isActive && !character->isDie && character->IsBattlePosState() && !character->IsSpellStone) {
            ++step.fightingAtEnd;
        }
    }
    match.stage.TakeProblems();
    return step;
}

void MatchServerStep(benchmark::State& state) {
    double crowd = 1e9;
    ServerStep sixty{1e9};
    ServerStep hundredTwenty{1e9};
    for (auto _ : state) {
        crowd = std::min(crowd, BareCrowdMicroseconds(60));
        const ServerStep small = ServerStepMicroseconds<60>();
        if (small.microseconds < sixty.microseconds) sixty = small;
        const ServerStep large = ServerStepMicroseconds<120>();
        if (large.microseconds < hundredTwenty.microseconds) hundredTwenty = large;
    }
    state.counters["crowd_60_us"] = crowd;
    state.counters["server_60_us"] = sixty.microseconds;
    state.counters["server_120_us"] = hundredTwenty.microseconds;
    state.counters["fighting_60"] = sixty.fightingAtEnd;
    state.counters["fighting_120"] = hundredTwenty.fightingAtEnd;
    Record(state, "match server step: 60 units to a bare crowd of 60", sixty.microseconds / crowd, "x",
           Target::AtMost(3));
    Record(state, "match server step: 120 units to 60", hundredTwenty.microseconds / sixty.microseconds, "x",
           Target::AtMost(3));
}
BENCHMARK(MatchServerStep)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
