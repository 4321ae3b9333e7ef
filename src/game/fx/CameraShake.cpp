/*
 * Shakes a camera by placing it at a random point around its rest position every frame. The static
 * start goes to the one registered instance, which stores the values, and OnFrame then uses up the
 * time until it puts the camera back.
 */
#include "game/fx/CameraShake.h"

#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(CameraShake);

void CameraShake::Describe(Fields& fields) {
    fields.Optional("camTransform", camTransform);
    fields.Optional("shakeAmount", shakeAmount);
    fields.Optional("minAmount", minAmount);
    fields.Optional("decreaseFactor", decreaseFactor);
}

void CameraShake::OnWake() {
    instance = this;
    if (!camTransform) camTransform = GetObject();
}

void CameraShake::OnDestroy() {
    // Another shake may have woken and registered itself before this one goes, and its entry must
    // stay.
    if (instance.Get() == this) instance = nullptr;
}

void CameraShake::StartShake(float duration, float amount, float decreaseFactor, float minAmount) {
    if (instance) instance->Start(duration, amount, decreaseFactor, minAmount);
}

float CameraShake::Strength(float remaining, float amount, float minAmount) {
    // Full strength until half a second is left, then a straight fall to minAmount. With amount
    // 0.7, minAmount 0.1 and 0.25 left, it gives 0.1 + 0.6 * 0.5 = 0.4.
    return minAmount + (amount - minAmount) * Saturate(2 * remaining);
}

void CameraShake::Start(float duration, float amount, float newDecreaseFactor, float newMinAmount) {
    // The rest position is that of the first shake: a shake that replaces a running one would otherwise keep the
    // displaced position, and leave the camera shifted for good.
    if (!IsShaking()) originalPos = camTransform->LocalPosition();
    shakeDuration = std::max(duration, 0.0f);
    shakeAmount = amount;
    decreaseFactor = newDecreaseFactor;
    minAmount = newMinAmount;
    if (!IsShaking()) camTransform->SetLocalPosition(originalPos);
}

void CameraShake::OnFrame() {
    if (!IsShaking()) return;
    const float strength = Strength(shakeDuration, shakeAmount, minAmount);
    camTransform->SetLocalPosition(originalPos + Random::Shared().InUnitSphere() * strength);
    // The factor scales how fast the time is used up: a duration of 1 with a factor of 2 lasts
    // half a second.
    shakeDuration -= Clock::Delta() * decreaseFactor;
    if (shakeDuration <= 0) {
        shakeDuration = 0;
        camTransform->SetLocalPosition(originalPos);
    }
}

}  // namespace duelgate
