/*
 * Runs the wait between a spell's cast and its stages as a coroutine and reports the end through a
 * callback. The invoker's type picks the path: count down frame by frame, go on at once, or hand
 * the callback to a spawned effect. Effects appear at the spell's `invokePos` and are scaled
 * before they are switched on.
 */
#include "game/battle/skills/SpellInvoker.h"

#include "game/battle/skills/Spell.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Target.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate {

SpellInvoker::SpellInvoker(const SpellInvokerData& data)
    : type(data.type), isFxScaleFromRange(data.isFxScaleFromRange), fxKey(data.fxKey), waitSeconds(data.waitSeconds) {}

float SpellInvoker::WaitSeconds() const {
    return Spell::ScaledByFastForward(waitSeconds);
}

void SpellInvoker::ScaleFx(const Spell& spell, bool isFxScaleFromRange, FxBase& fx) {
    if (!isFxScaleFromRange) return;
    const float range = spell.mainRange();
    const Ref<Object> object = fx.GetObject();
    // x and z take the range; y takes it only when the effect asks for it. With a range of 3 and a
    // y of 1, the scale becomes (3, 3, 3) or (3, 1, 3).
    object->SetLocalScale({range, fx.UseScaleY() ? range : object->LocalScale().y, range});
}

Routine SpellInvoker::WaitForInvoking(std::shared_ptr<SpellInvoker> self, Ref<Spell> spell,
                                      std::function<void()> callback) {
    self->callback = callback;
    const auto spawnFx = [&]() -> Ref<FxBase> {
        if (self->fxKey.empty()) return nullptr;
        const Ref<FxBase> fx = SpawnMaster::SpawnEffect<FxBase>(self->fxKey, spell->invokePos);
        if (fx) ScaleFx(*spell, self->isFxScaleFromRange, *fx);
        return fx;
    };
    switch (self->type) {
        case EType::INVOKE_AFTER_SECONDS: {
            // Read once, so a later change of the fast-forward factor does not alter a running
            // wait. At 0 the loop is skipped and the callback runs without a frame passing.
            float timer = self->WaitSeconds();
            if (const Ref<FxBase> fx = spawnFx()) fx->On(nullptr);
            while (timer > 0) {
                co_await NextFrame();
                timer -= Clock::Delta();
            }
            callback();
            co_return;
        }
        case EType::INVOKE_IMMEDIATELY:
            if (const Ref<FxBase> fx = spawnFx()) fx->On(nullptr);
            callback();
            co_return;
        case EType::INVOKE_AFTER_FX: {
            if (self->fxKey.empty()) {
                Log::Error("{0} : {1}, EType({2}) not found fxKey", "SpellInvoker", "WaitForInvoking", self->type);
                callback();
                co_return;
            }
            const Ref<FxBase> fx = spawnFx();
            if (!fx) {
                callback();
                co_return;
            }
            switch (fx->fxType()) {
                case EFxType::TARGET:
                case EFxType::NON_TARGET: fx.As<Fx_Travelling>()->SetMovingValue(self->waitSeconds); break;
                case EFxType::ONE_TIME: fx.As<Fx_OneTime>()->SetDuration(self->WaitSeconds()); break;
                default: break;
            }
            // The routine ends here without waiting; from now on the callback is the effect's to
            // call.
            fx->On(callback);
            co_return;
        }
        default: Log::Error("{0} : InvokerType({1}) is not implemented.", "SpellInvoker", self->type); co_return;
    }
}

}  // namespace duelgate
