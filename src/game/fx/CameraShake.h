#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// The match camera's shake. A shake started while one runs replaces its values but keeps the rest position of the
/// first, and a start with no duration ends the running one there.
class CameraShake : public Component {
public:
    void Describe(Fields& fields) override;

    /// Acts on the scene's camera shake; without one it does nothing.
    static void StartShake(float duration, float amount, float decreaseFactor, float minAmount);
    static Ref<CameraShake> Instance() { return instance; }

    bool IsShaking() const { return shakeDuration > 0; }
    float ShakeDuration() const { return shakeDuration; }
    Vec3 OriginalPos() const { return originalPos; }
    /// The largest displacement with so many seconds of shake left.
    static float Strength(float remaining, float amount, float minAmount);

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Start(float duration, float amount, float newDecreaseFactor, float newMinAmount);

    static inline Ref<CameraShake> instance;

    Ref<Object> camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float minAmount = 0;
    float decreaseFactor = 1;
    Vec3 originalPos{0};
};

}  // namespace duelgate
