#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/core/GameSetting.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/desktop/Window.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/text/Format.h"
#include "support/Folders.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

constexpr Vec2i kWindowSize{540, 960};
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

/// A window of the phone's size drawn by the software rasteriser, so that the figures do not depend on a graphics card.
WindowOptions SoftwareWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return {.size = kWindowSize};
}

bool IsSoftware(const std::string& renderer) {
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "swrast"},
                               [&](const char* name) { return renderer.find(name) != std::string::npos; });
}

struct FrameTimes {
    double p99Ms = 0;
    int maxDrawCalls = 0;
};

/// Runs `frame` and then waits for the device to finish drawing it, so that a frame's time is the whole of it. The
/// draw calls are counted from a list composed after the timed part.
template <class Frame>
FrameTimes Measure(Frame frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
        glFinish();
    }
    std::vector<double> milliseconds;
    FrameTimes times;
    DrawList list;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        Compositor::Compose(list);
        times.maxDrawCalls = std::max(times.maxDrawCalls, list.DrawCallCount());
    }
    std::ranges::sort(milliseconds);
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(milliseconds.size()))) - 1;
    times.p99Ms = milliseconds[rank];
    return times;
}

/// What a run logged that it should not have, so that a broken scene does not pass for a cheap one.
void ReportProblems(Stage& stage, const char* what) {
    for (const std::string& problem : stage.TakeProblems()) std::fprintf(stderr, "%s: %s\n", what, problem.c_str());
}

/// To look at what was measured.
void SaveShot(Window& window, const std::string& name) {
    if (!window.SaveScreenshot(SourceFolder() / "build/shots/framebench" / (name + ".png"))) {
        std::fprintf(stderr, "the screenshot %s was not saved\n", name.c_str());
    }
}

// The bare draw

constexpr Vec2i kQuadPixels{97, 96};
constexpr int kQuads = 600;

/// 600 see-through pictures of 97 × 96 pixels on a canvas, spread over the whole window so that they overlap,
/// drawn by the game's own canvas and device.
FrameTimes BareDraw(std::string& renderer) {
    Stage stage;
    Window window(SoftwareWindow());
    renderer = SystemInfo::GraphicsDeviceName();

    Bitmap picture(kQuadPixels);
    for (int y = 0; y < kQuadPixels.y; ++y) {
        for (int x = 0; x < kQuadPixels.x; ++x) {
            const auto alpha = static_cast<uint8_t>(64 + (x + y) % 128);
            picture.At(x, y) = {alpha, alpha, alpha, alpha};
        }
    }
    // The canvas is twice the window's size, so a picture is twice as many units.
    stage.AddAsset("Sprite", "quad",
                   Format("{{size: [{0}, {1}], pixels: [{2}, {3}]}}", kQuadPixels.x * 2, kQuadPixels.y * 2,
                          kQuadPixels.x, kQuadPixels.y),
                   picture.EncodePng());
    std::string yaml = "Quads:\n  components: {Canvas: {}}\n  children:\n";
    constexpr int kColumns = 20;
    constexpr int kRows = kQuads / kColumns;
    for (int i = 0; i < kQuads; ++i) {
        const int x = -440 + i % kColumns * 880 / (kColumns - 1);
        const int y = -860 + i / kColumns * 1720 / (kRows - 1);
        yaml += Format(
            "    Quad{0}: {{anchor: center, size: [{1}, {2}], offset: [{3}, {4}], "
            "components: {{Image: {{sprite: quad, color: '#FFFFFF40'}}}}}}\n",
            i, kQuadPixels.x * 2, kQuadPixels.y * 2, x, y);
    }
    stage.Build(yaml);
    const FrameTimes times = Measure([&] { stage.Frame(); });
    SaveShot(window, "bare");
    ReportProblems(stage, "bare draw");
    return times;
}

// The battle

struct Fighter {
    const char* key;
    int count;
};

/// Each side's thirty: fighters that stun and pierce, shooters of arrows, flasks that make foes frail, songs that
/// haste and weaken, dew that heals, and a heavy one that sets the ground ablaze.
constexpr Fighter kFighters[] = {{"C0001", 5}, {"C0024", 4}, {"C0005", 3}, {"C0002", 5},
                                 {"C0011", 4}, {"C0020", 4}, {"C0007", 2}, {"C0013", 3}};
constexpr int kUnitsOfASide = 30;

/// Where a side's `rank`th unit stands: rows of ten across the field, a few tiles before the middle, so that they meet
/// at once.
Vec3 StartOf(FieldType side, int rank) {
    const float x = -9 + static_cast<float>(rank % 10) * 2;
    const float z = 3 + static_cast<float>(rank / 10) * 2;
    return {x, 0, side == FieldType::NORTH ? -z : z};
}

/// A host whose own client asks for no seat and is ready at once: the player sees the server's battle as it is.
class FrameHost final : public GameNetworkManagerBase {
public:
    void ClientConnectRequest() override { BecomeReady(); }

private:
    void OnPeerReady(Ref<NetConnection> connection) override { ReplicationManager::OnPeerReady(connection); }
};

struct BattleFrames {
    FrameTimes times;
    int fightingAtEnd = 0;
};

/// The battlefield of the match scene with the match display over it, on a host, in its battle: 60 units of cards
/// whose attacks and skills fly, burn and heal, with their bars and floating numbers.
BattleFrames Battle() {
    LoadedStage stage;
    Window window(SoftwareWindow());
    stage.Finish(AssetBundlesManager::Instance()->LoadIngameAssetAsync(stage.host));
    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    GameSetting setting;
    setting.AllocateTurnTimeLength = 30;
    setting.MaxAllocateUnitCount = 8;
    setting.MakeCurrent();
    Scenes::Load("Battlefield");
    stage.Frame();

    const Ref<Object> match = stage.Build(R"(
Match:
  components: {InGameManager: {}}
  children:
    Notifier: {components: {NetObject: {}, NetworkGameTurnNotifier: {}}}
    North: {components: {NetObject: {}, PlayerInfo: {fieldType: NORTH}}}
    South: {components: {NetObject: {}, PlayerInfo: {fieldType: SOUTH}}}
    Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}
)");
    const Ref<IngameMapGroup> map = Scenes::FindObject("Map")->FindComponent<IngameMapGroup>();
    match->FindComponent<GameManagerBase>()->ingameMapGroup = map;
    const Ref<GameNetworkManagerBase> net = Object::Create("Net")->AddComponent<FrameHost>();
    net->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    if (!stage.RunUntil([] { return Replication::IsHost(); })) throw std::runtime_error("the host does not start");
    Replication::SpawnSceneObjects();
    stage.Frame();

    // The host's own client puts up the match display, as in a match; a second one would be drawn beneath it.
    if (!stage.RunUntil([] { return static_cast<bool>(UIManagerBase::GetManager<UIManager_InGame>()); })) {
        throw std::runtime_error("the match display does not come");
    }
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<NetworkGameTurnNotifier> notifier = match->FindInChildren<NetworkGameTurnNotifier>();
    notifier->nowTurn = 4;
    notifier->turnType = EStateType::Battleable;
    ui->UpdateTurnCount(4);
    map->GateWayOpen(0.6f);
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        int rank = 0;
        for (const Fighter& fighter : kFighters) {
            NetworkSpawner::RegistTemplate(fighter.key, TemplateType::Ingame_Character);
            const Quat facing = FromEuler({0, side == FieldType::NORTH ? 0.0f : 180.0f, 0});
            for (int i = 0; i < fighter.count; ++i) {
                NetworkSpawner::SpawnCharacter(side, fighter.key, 1, StartOf(side, rank++), facing,
                                               EPositionState::Battle);
            }
        }
        if (rank != kUnitsOfASide) throw std::logic_error("a side has not 30 units");
    }

    BattleFrames frames;
    frames.times = Measure([&] { stage.Frame(); });
    for (const Ref<Character>& character : Unit::GetAllCharacters()) {
        if (character->isActive && !character->isDie && character->IsBattlePosState() && !character->IsSpellStone) {
            ++frames.fightingAtEnd;
        }
    }
    SaveShot(window, "battle");
    ReportProblems(stage, "battle");
    net->ReplicationManager::Stop();
    GameManagerBase::Release();
    return frames;
}

/// The 99th percentile of a frame of a battle against that of the bare draw, in the same run.
void MatchFrame(benchmark::State& state) {
    std::string renderer;
    FrameTimes bare;
    BattleFrames battle;
    for (auto _ : state) {
        bare = BareDraw(renderer);
        battle = Battle();
    }
    constexpr std::string_view kRatio = "match frame: p99 battle to bare draw";
    constexpr std::string_view kDrawCalls = "match frame: draw calls of the battle";
    if (!IsSoftware(renderer)) {
        const std::string reason = "not drawn in software but by " + renderer;
        RecordMissing(kRatio, "x", Target::AtMost(3), reason);
        RecordMissing(kDrawCalls, "", Target::AtMost(60), reason);
        state.SkipWithError(reason.c_str());
        return;
    }
    state.counters["bare_p99_ms"] = bare.p99Ms;
    state.counters["battle_p99_ms"] = battle.times.p99Ms;
    state.counters["bare_draw_calls"] = bare.maxDrawCalls;
    state.counters["fighting_at_end"] = battle.fightingAtEnd;
    Record(state, kRatio, battle.times.p99Ms / bare.p99Ms, "x", Target::AtMost(3));
    Record(state, kDrawCalls, battle.times.maxDrawCalls, "", Target::AtMost(60));
    state.SetLabel(renderer);
}
BENCHMARK(MatchFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duelgate::test
