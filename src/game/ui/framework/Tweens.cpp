/*
 * Advances a clock each frame and hands the curve's value at that time to Apply, where the
 * subclass decides what moves.
 */
#include "game/ui/framework/Tweens.h"

#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(MoveTo);
REGISTER_COMPONENT(RotateTo);

void CurveTween::DescribeTween(Fields& fields, std::string_view curveName, std::string_view speedName) {
    fields.Required("targetRtf", targetRtf);
    fields.Required(curveName, curve);
    fields.Optional("elapsedTime", elapsedTime);
    fields.Optional("targetTime", targetTime);
    fields.Optional(speedName, speed);
    fields.Optional("playOnAwake", playOnAwake);
}

void CurveTween::OnEnable() {
    if (playOnAwake) Play();
}

void CurveTween::Play() {
    // Two routines would both advance elapsedTime and double the speed.
    Stop();
    tween = StartRoutine(Run());
}

void CurveTween::Stop() {
    tween.Stop();
}

Routine CurveTween::Run() {
    for (;;) {
        co_await NextFrame();
        // With a targetTime of 1, a step from 0.99 to 1.01 is still evaluated, and the next frame
        // starts at exactly 0.
        elapsedTime = elapsedTime >= targetTime ? 0 : elapsedTime + Clock::Delta() * speed;
        Apply(*targetRtf, curve.Evaluate(elapsedTime));
    }
}

}  // namespace duelgate
