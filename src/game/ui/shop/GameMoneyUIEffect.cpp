/*
 * Plays bursts of flying money and raises the shown balance as the particles land. A burst queues
 * its phases on a sequential action queue: a delay, a spread around the start, one send after
 * another, a wait for the landings and a closing step. Particles come from the object pool and go
 * back when they land, and each reports its landing through the end event it was given. The
 * pending change in the user data is shared state that landings and the closing step draw down.
 */
#include "game/ui/shop/GameMoneyUIEffect.h"

#include "game/assets/ObjectPool.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"
#include "platform/ui/Canvas.h"

namespace duelgate {
namespace {

// Measured against the whole distance: on a flight of 100 the particle arrives once less than 4 is
// left. Covering 0.2 of the rest per frame, that takes 15 moves.
constexpr float kArrivedShare = 0.04f;
constexpr float kSendSpeedUp = 2;

}  // namespace

REGISTER_COMPONENT(GameMoneyUIAnimation);

// --- A particle.

void GameMoneyUIAnimation::Play(Vec3 newEndPos, float newVelocity, std::function<void()> newEndEvent) {
    if (isPlaying) {
        Log::Info("GameMoneyUIAnimation : {0} is already Playing.", Name());
        return;
    }
    endPos = newEndPos;
    velocity = newVelocity;
    endEvent = std::move(newEndEvent);
    isPlaying = true;
    // Measured from where the particle stands now, so it has to be placed before Play is called.
    totalDis = Distance(Position(), endPos);
    StartRoutine(Fly());
}

Routine GameMoneyUIAnimation::Fly() {
    for (;;) {
        // A flight of no length ends at once; testing that first also avoids a division by zero.
        if (totalDis <= 0 || Distance(Position(), endPos) / totalDis < kArrivedShare) {
            EndOfPlay();
            co_return;
        }
        SetPosition(Lerp(Position(), endPos, velocity));
        co_await NextFrame();
    }
}

void GameMoneyUIAnimation::Stop() {
    StopAllRoutines();
    EndOfPlay();
}

void GameMoneyUIAnimation::EndOfPlay() {
    isPlaying = false;
    // The event is moved out before it runs, since a landing calls Initialize, which clears
    // endEvent; the closure would otherwise be destroyed while it runs. It also means an event
    // runs only once.
    if (const auto event = std::exchange(endEvent, {})) event();
}

// Wipes the particle for its next use and, unlike Stop, drops the end event without running it.
void GameMoneyUIAnimation::Initialize() {
    StopAllRoutines();
    isPlaying = false;
    endPos = Vec3(0);
    totalDis = velocity = 0;
    endEvent = {};
}

// --- A burst.

GameMoneyUIEffect::GameMoneyUIEffect() = default;

// The same key serves for spawning and for returning to the pool, so moneyType must not change
// while particles are out.
std::string_view GameMoneyUIEffect::goldParticleKey() const {
    return moneyType == EType::Gold ? "UEF_Lobby_GoldParticle" : "UEF_Lobby_CashParticle";
}

void GameMoneyUIEffect::Play(Ref<Component> newRoutineHost, int newMoneyAmount, Ref<Canvas> newCanvas,
                             int particleCount, std::function<void()> newCallbackEvent, Vec3 newStartPos,
                             float newStartPosRange, Vec3 newEndPos, float newVelocity, float newDelayTime) {
    if (isPlaying) {
        Log::Info("GameMoneyUIEffect : is already Playing.");
        return;
    }
    animationQueue.clear();
    endAnimationCount = 0;
    routineHost = newRoutineHost;
    playAnimationCount = particleCount;
    startPos = newStartPos;
    startPosRange = newStartPosRange;
    endPos = newEndPos;
    velocity = newVelocity;
    callbackEvent = std::move(newCallbackEvent);
    canvas = newCanvas;
    delayTime = newDelayTime;
    isPlaying = true;
    // Whole-number shares: 100 spread over 7 particles gives 14 each, so 98 arrive with the
    // landings and End shows the other 2. No particles means a share of 0 instead of a division by
    // zero.
    moneyAmount = particleCount == 0 ? 0 : newMoneyAmount / particleCount;

    mSaq.Initialize();
    mSaq.EnqueueActionByTime([] {}, delayTime);
    mSaq.EnqueueActionByTime([this] { Spread(); }, kSpreadSeconds);
    for (int index = 0; index < particleCount; ++index) mSaq.EnqueueActionByTime([this] { SendNext(); }, kSendSeconds);
    // Holds the sequence until the landings counted in SendNext match the number of particles;
    // with none it passes at once.
    mSaq.EnqueueAction([] {}, [this] { return endAnimationCount == playAnimationCount; });
    mSaq.SequentialInvoke(routineHost, [this] { End(); });
}

void GameMoneyUIEffect::Spread() {
    Random& random = Random::Shared();
    for (int index = 0; index < playAnimationCount; ++index) {
        const Ref<GameMoneyUIAnimation> particle =
            SpawnMaster::SpawnUi<GameMoneyUIAnimation>(goldParticleKey(), startPos);
        if (!particle) continue;
        if (canvas) particle->GetObject()->SetParent(canvas->GetObject());
        particle->GetObject()->SetLocalScale(1);
        const Vec3 target = startPos + Vec3(random.Float(-startPosRange, startPosRange),
                                            random.Float(-startPosRange, startPosRange), 0);
        animationQueue.push_back(particle);
        // The spread flight has an empty end event, so reaching its spot neither pays out nor
        // counts as a landing.
        particle->Play(target, velocity, {});
    }
}

void GameMoneyUIEffect::SendNext() {
    if (animationQueue.empty()) return;
    const Ref<GameMoneyUIAnimation> particle = animationQueue.front();
    animationQueue.pop_front();
    if (!particle) return;
    // Play refuses a particle in flight, so a spread that is still running is ended first.
    if (particle->isPlaying) particle->Stop();
    // The event captures this as a plain pointer, so the burst has to outlive its flights.
    particle->Play(endPos, velocity * kSendSpeedUp, [this, particle] {
        Apply(moneyAmount);
        ++endAnimationCount;
        ReturnToPool(particle);
    });
}

void GameMoneyUIEffect::Apply(int part) const {
    UserInfo& user = UserInfo::Instance();
    if (moneyType == EType::Cash) {
        user.ApplyAmountOfChangeCash(part);
    } else {
        user.ApplyAmountOfChangeMagicInk(part);
    }
}

void GameMoneyUIEffect::ReturnToPool(Ref<GameMoneyUIAnimation> particle) const {
    if (!particle) return;
    // Reset before it goes back, so that the next user of the pooled particle can call Play on it.
    particle->Initialize();
    ObjectPool::Destroy(particle->GetObject(), goldParticleKey());
}

void GameMoneyUIEffect::End() {
    if (!animationQueue.empty()) return;
    // Passes in the whole change still pending, which covers the remainder of the division. A
    // change of zero or less is left alone.
    UserInfo& user = UserInfo::Instance();
    if (moneyType == EType::Cash) {
        if (user.amountOfChangeCash > 0) user.ApplyAmountOfChangeCash(user.amountOfChangeCash);
    } else if (user.amountOfChangeMagicInk > 0) {
        user.ApplyAmountOfChangeMagicInk(user.amountOfChangeMagicInk);
    }
    EndOfPlay();
}

void GameMoneyUIEffect::Stop() {
    // Only particles not yet sent are in the queue; those flying to the end point were taken out
    // by SendNext and land on their own.
    while (!animationQueue.empty()) {
        const Ref<GameMoneyUIAnimation> particle = animationQueue.front();
        animationQueue.pop_front();
        if (!particle) continue;
        particle->Stop();
        ReturnToPool(particle);
    }
    Apply(moneyAmount);
    EndOfPlay();
}

void GameMoneyUIEffect::EndOfPlay() {
    isPlaying = false;
    if (callbackEvent) callbackEvent();
}

void GameMoneyUIEffect::Initialize() {
    // Forgets the callback without running it; moneyType stays as it was set.
    animationQueue.clear();
    moneyAmount = endAnimationCount = 0;
    routineHost = nullptr;
    isPlaying = false;
    startPos = endPos = Vec3(0);
    startPosRange = velocity = 0;
    callbackEvent = {};
    canvas = nullptr;
}

}  // namespace duelgate
