/*
 * Lights a row of pooled flames one after another, lets them burn, and puts them out from the far
 * end back. All of it runs in one routine, which works on its own copy of the attack data and
 * finally destroys the effect. The data must be set before each On, since disabling clears it.
 */
#include "game/fx/Fx_FlamePath.h"

#include <algorithm>

#include "game/assets/ObjectPool.h"
#include "game/battle/units/SpawnMaster.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_FlamePath);

void Fx_FlamePath::Describe(Fields& fields) {
    FxBase::Describe(fields);
    fields.Optional("SpreadTime", SpreadTime);
}

void Fx_FlamePath::On(EndCallback /*onEnd*/) {
    if (!refData) return Log::Error("SCR_FlamePath : refData를 찾을 수 없어 Play할 수 없습니다.");
    StartRoutine(Burn(*refData));
}

Routine Fx_FlamePath::Burn(StraightRangeAttackData data) {
    // Lit one by one, the first at once.
    const auto count = static_cast<size_t>(std::max(0.0f, data.range));
    // Flames that a run cut short by the disabling left behind go back first.
    for (const Ref<Object>& flame : psGobjs) PutOut(flame);
    psGobjs.clear();
    float pace = 0;
    Vec3 next{0};
    while (psGobjs.size() < count) {
        pace -= Clock::Delta();
        if (pace <= 0) {
            if (const Ref<Object> flame = SpawnMaster::SpawnEffect(flameKey, Vec3{0})) {
                flame->SetRotation(flame->Rotation() * FromEuler(Vec3{-90, 0, 0}));
                flame->SetParent(GetObject(), KeepPose::World);
                // Flames stand one unit apart along the local z axis, the first at 1.
                next += Vec3{0, 0, 1};
                flame->SetLocalPosition(next);
                psGobjs.push_back(flame);
            } else {
                Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "Burn", flameKey);
                // The flames already lit still burn and go out as usual.
                break;
            }
            // Set afresh, without carrying over the overrun, so at most one flame is lit a frame.
            // With 0.1 at 0.04 seconds a frame, the next comes on the third frame.
            pace = SpreadTime;
        }
        if (psGobjs.size() < count) co_await NextFrame();
    }

    // The burn, from the frame of the last flame.
    for (float burnt = 0; burnt < data.duration; burnt += Clock::Delta()) co_await NextFrame();

    // Put out from the last to the first.
    pace = 0;
    while (!psGobjs.empty()) {
        pace -= Clock::Delta();
        if (pace <= 0) {
            PutOut(psGobjs.back());
            psGobjs.pop_back();
            pace = SpreadTime;
        }
        if (!psGobjs.empty()) co_await NextFrame();
    }

    for (float waited = 0; waited < kEndSeconds; waited += Clock::Delta()) co_await NextFrame();
    Destroy();
}

void Fx_FlamePath::PutOut(const Ref<Object>& flame) {
    if (!flame) return;
    // Taken off this effect first, so that the flame does not go along when the effect itself
    // returns to the pool.
    flame->SetParent(nullptr, KeepPose::World);
    ObjectPool::Destroy(flame, flameKey);
}

void Fx_FlamePath::Destroy() {
    DestroyAfterDelay();
}

void Fx_FlamePath::OnDisable() {
    StopAllRoutines();
    refData.reset();
}

}  // namespace duelgate
