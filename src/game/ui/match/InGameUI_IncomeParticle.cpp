/*
 * Flies one particle in three stages: a wait, a straight drift in a random upward direction, and a
 * homing flight to the target. On arrival it reports its amount and closes itself.
 */
#include "game/ui/match/InGameUI_IncomeParticle.h"

#include "platform/math/Random.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_IncomeParticle);

void InGameUI_IncomeParticle::SetData(int newChangedAmount, float newDuration, float newDuration2, float newDelay,
                                      Vec3 newStartWorldPos, Ref<UiRect> newDesRtf,
                                      std::function<void(int)> newArrivalCallBack) {
    changedAmount = newChangedAmount;
    duration = newDuration;
    duration2 = newDuration2;
    delay = newDelay;
    arrivalCallBack = std::move(newArrivalCallBack);
    // The flight reads its times and callback from the fields, so they are set before it begins.
    Begin(newStartWorldPos, newDesRtf, IncomeFlight());
}

Routine InGameUI_IncomeParticle::IncomeFlight() {
    co_await Seconds(delay);
    float remaining = duration;
    Random& random = Random::Shared();
    float x = random.Float(0.15f, 0.3f);
    // A coin: 0 or 1, and 1 sends it to the left.
    if (random.Int(0, 2) == 1) x = -x;
    // Normalising leaves only the angle to chance: roughly 27 to 63 degrees above the horizontal,
    // to either side, at the same speed.
    const Vec3 dir = glm::normalize(Vec3(x, random.Float(0.15f, 0.3f), 0));
    SetLocalPosition(startRtfLocalPos);
    while (remaining > 0) {
        co_await NextFrame();
        const float delta = Clock::Delta();
        remaining -= delta;
        SetLocalPosition(LocalPosition() + dir * delta * dirSpeed);
    }
    // The target may have moved meanwhile.
    desRtfLocalPos = ProjectTarget();
    remaining = duration2;
    while (remaining > 0) {
        co_await NextFrame();
        const float delta = Clock::Delta();
        remaining -= delta;
        HomeIn(delta);
    }
    co_await NextFrame();
    // Snaps to the target, since homing runs for a set time and may stop short. The callback comes
    // before Close.
    SetLocalPosition(desRtfLocalPos);
    if (arrivalCallBack) arrivalCallBack(changedAmount);
    Close();
}

}  // namespace duelgate
