#pragma once

#include <string_view>

#include "platform/math/Curve.h"
#include "platform/object/UiRect.h"

namespace duelgate {

/// Drives a rectangle along a curve, round and round. After a stop it goes on from where it stood.
class CurveTween : public Component {
public:
    void Play();
    void Stop();
    bool IsPlay() const { return tween.IsRunning(); }

protected:
    void DescribeTween(Fields& fields, std::string_view curveName, std::string_view speedName);
    virtual void Apply(UiRect& target, float value) const = 0;

    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    Routine Run();

    Ref<UiRect> targetRtf;
    Curve curve;
    float elapsedTime = 0;
    float targetTime = 1;
    float speed = 1;
    bool playOnAwake = true;
    RoutineHandle tween;
};

/// The curve is the rectangle's anchored height.
class MoveTo : public CurveTween {
public:
    void Describe(Fields& fields) override { DescribeTween(fields, "moveAC", "moveSpeed"); }

protected:
    void Apply(UiRect& target, float value) const override {
        target.SetAnchoredPosition({target.AnchoredPosition().x, value});
    }
};

/// The curve is the rectangle's angle on the screen, in degrees.
class RotateTo : public CurveTween {
public:
    void Describe(Fields& fields) override { DescribeTween(fields, "rotateAC", "rotateSpeed"); }

protected:
    void Apply(UiRect& target, float value) const override { target.GetObject()->SetEuler({0, 0, value}); }
};

}  // namespace duelgate
