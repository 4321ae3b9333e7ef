#pragma once

#include <functional>
#include <string>

#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace duelgate {

/// An effect thrown on a parabola from where a skill is used to a point, with a callback when it lands. It returns to
/// the pool under `FxKey` when it is over.
///
///     ParabolaProjectileFx: {FxKey: CFX_0100, velocity: 8, maxHeight: 3, rotateObj: Body, isRotate: true,
///                            rotatePerSec: 1, rotateDirection: [0, 0, 1]}
class ParabolaProjectileFx : public Component {
public:
    using OnArrived = std::function<void(Vec3 position)>;

    void Describe(Fields& fields) override;

    /// Starts a throw; `skillUseHeight` is the thrower's height, from half of which it leaves.
    void SetFx(Vec3 skillUsePos, float skillUseHeight, Vec3 targetPos, OnArrived onSkillArrived);
    void EndFx();

    bool IsSet() const { return isSet; }
    bool IsArrived() const { return isArrived; }

protected:
    void OnFrame() override;

private:
    std::string FxKey;
    Vec3 targetPos{0};
    Vec3 skillUsePos{0};
    float unitHeight = 0;
    float velocity = 0;  ///< Tiles a second.
    bool isOrthographic = false;
    float maxHeight = 0;
    Ref<Object> rotateObj;
    bool isRotate = false;
    float rotatePerSec = 0;
    Vec3 rotateDirection{0};
    bool isSet = false;
    bool isArrived = false;
    float time = 0;
    float dist = 0;
    OnArrived onSkillArrived;
};

}  // namespace duelgate
