/*
 * Flies one reward icon from a collected income to its target and hands the amount back on
 * landing. A caller takes an icon from SpawnOnLobby and gives SetData the timings, places and
 * callback, which starts the Animate coroutine at once. Animate runs its phases one after another
 * on frame time, reads the fields that SetData filled, and ends in Close, so each flight needs a
 * new SetData.
 */
#include "game/ui/shop/LobbyGameRewardEffect.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "game/battle/units/SpawnMaster.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

// The directions times the degrees make a full turn, 12 × 30 = 360, so the two change together.
constexpr int kDirections = 12;
constexpr float kDegreesPerDirection = 30;
// Fractions of distance: with its default of 300 the burst lands 30 to 75 units away along an
// axis.
constexpr float kLeastReach = 0.1f;
constexpr float kMostReach = 0.25f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kLingerSeconds = 0.5f;
constexpr std::string_view kIncomeIcon = "UEF_LobbyIncomeParticle";
constexpr float kReferenceHeight = 1920;

float Delta() {
    return static_cast<float>(Clock::Delta());
}

/// The local time in ticks of 100 ns, of which the low 32 bits seed the shared generator.
uint32_t LocalTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count());
}

}  // namespace

REGISTER_COMPONENT(LobbyGameRewardEffect);

void LobbyGameRewardEffect::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("m_RewardImage", m_RewardImage);
    fields.Optional("m_bubbleEffect", m_bubbleEffect);
    fields.Optional("distance", distance);
}

void LobbyGameRewardEffect::SetData(Ref<Sprite> sprite, int changedAmount, float createDuration, float arriveDuration,
                                    float waitDuration, float delay, float /*startPos*/, Vec3 startWorldPos,
                                    Ref<Object> newTargetRtf, std::function<void(int)> newArrivalCallBack) {
    m_MyRtf = GetRect();
    if (sprite && m_RewardImage) m_RewardImage->SetSprite(sprite);
    ChangedAmount = changedAmount;
    CreateDuration = createDuration;
    ArriveDuration = arriveDuration;
    WaitDuration = waitDuration;
    Delay = delay;
    StartRtfLocalPos = startWorldPos;
    targetRtf = newTargetRtf;
    // Without a target the icon flies back to where it started.
    TargetRtfLocalPos = targetRtf ? targetRtf->Position() : startWorldPos;
    arrivalCallBack = std::move(newArrivalCallBack);
    // The icon stays invisible through the delay; Animate then makes it white with zero alpha and
    // fades it in.
    if (m_RewardImage) m_RewardImage->SetColor(Color(0, 0, 0, 0));
    StopAllRoutines();
    StartRoutine(Animate());
}

Ref<LobbyGameRewardEffect> LobbyGameRewardEffect::SpawnOnLobby() {
    const Ref<LobbyGameRewardEffect> icon = SpawnMaster::SpawnEffect<LobbyGameRewardEffect>(kIncomeIcon, Vec3(0));
    if (!icon) return nullptr;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (lobby && lobby->IncomeFlights()) icon->GetObject()->SetParent(lobby->IncomeFlights());
    icon->GetObject()->SetLocalScale(1);
    icon->GetObject()->SetLocalRotation(kNoRotation);
    return icon;
}

float LobbyGameRewardEffect::LobbyStartValue() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<Camera> camera = Camera::Main();
    // Zero stands for a missing lobby or camera, and the height check guards the division below.
    if (!lobby || !lobby->Rtf() || !camera || lobby->Rtf()->Height() <= 0) return 0;
    // A half height of 3 on a canvas 1920 high gives 1; on one 2400 high it gives 0.8.
    return camera->HalfHeight() / 3 * kReferenceHeight / lobby->Rtf()->Height();
}

Vec2 LobbyGameRewardEffect::BurstOffset(int k, float r1, float r2, float reach) {
    // k = 3 is 90 degrees, so r1 = 0.2 and a reach of 300 give about (60, 0). Unequal fractions
    // bend a slanting direction away from its exact angle.
    const float angle = static_cast<float>(k) * kDegreesPerDirection * std::numbers::pi_v<float> / 180;
    return {std::sin(angle) * r1 * reach, std::cos(angle) * r2 * reach};
}

Routine LobbyGameRewardEffect::Animate() {
    co_await Seconds(Delay);

    Random& random = Random::Shared();
    random.Seed(LocalTicks());
    const int k = random.Int(1, kDirections + 1);
    const float r1 = random.Float(kLeastReach, kMostReach);
    const float r2 = random.Float(kLeastReach, kMostReach);
    const Vec2 offset = BurstOffset(k, r1, r2, distance);
    const Vec3 burstPoint(StartRtfLocalPos.x + offset.x, StartRtfLocalPos.y + offset.y, 0);
    SetPosition(StartRtfLocalPos);
    if (m_RewardImage) m_RewardImage->SetColor(Color(1, 1, 1, 0));

    // Each phase blends from where the icon is with a growing factor, so it slows into the burst point and speeds into
    // the target; each ends by its timer.
    float timer = CreateDuration;
    float t = 0;
    for (;;) {
        co_await NextFrame();
        timer -= Delta();
        // A duration of zero adds the full factor at once instead of dividing by zero, so the
        // phase takes one frame.
        t += CreateDuration > 0 ? Delta() / CreateDuration : 1;
        SetPosition(Lerp(Position(), burstPoint, t));
        if (m_RewardImage) m_RewardImage->SetAlpha(Lerp(m_RewardImage->GetColor().a, 1.0f, t));
        if (timer <= 0) break;
    }

    timer = WaitDuration;
    for (;;) {
        co_await NextFrame();
        timer -= Delta();
        if (timer <= 0) break;
    }
    // The target is looked up again after the pause, as it may have moved since SetData. Its z
    // gives way to the icon's, so the flight keeps its depth.
    const Vec3 target = targetRtf ? targetRtf->Position() : TargetRtfLocalPos;
    TargetRtfLocalPos = Vec3(target.x, target.y, Position().z);

    float a = 0;
    timer = ArriveDuration;
    for (;;) {
        co_await NextFrame();
        timer -= Delta();
        a += ArriveDuration > 0 ? Delta() / ArriveDuration : 1;
        SetPosition(Lerp(Position(), TargetRtfLocalPos, a));
        if (timer <= 0) break;
    }
    if (m_bubbleEffect) {
        m_bubbleEffect->Stop();
        m_bubbleEffect->Play();
    }

    float s = 0;
    for (timer = kShrinkSeconds; timer > 0; co_await NextFrame()) {
        timer -= Delta();
        s += Delta() / kShrinkSeconds;
        GetObject()->SetLocalScale(Lerp(GetObject()->LocalScale(), Vec3(0), s));
    }

    SetPosition(TargetRtfLocalPos);
    // The amount is handed over once the icon has shrunk, and before the linger that lets the
    // bubble effect play on.
    if (arrivalCallBack) arrivalCallBack(ChangedAmount);
    co_await Seconds(kLingerSeconds);
    if (m_bubbleEffect) m_bubbleEffect->Stop();
    Close();
}

void LobbyGameRewardEffect::Close() {
    UIBase::Close();
    // The landing has shrunk the icon, and a pooled object must not go to its next user at that
    // size.
    GetObject()->SetLocalScale(Vec3(1));
}

}  // namespace duelgate
