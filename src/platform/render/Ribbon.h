#pragma once

#include <deque>
#include <span>
#include <vector>

#include "platform/math/Curve.h"
#include "platform/render/Renderer.h"

namespace duelgate {

/// Base of the bands that run through points and turn their face to the camera. From start to end the colour goes from
/// `color` to `endColor`, the width follows its curve, and the sprite runs from left to right.
class Ribbon : public Renderer {
public:
    void Describe(Fields& fields) override;
    void SetWidth(Curve curve) { width = std::move(curve); }

protected:
    struct Knot {
        Vec3 position;

        /// From 0 at the start to 1 at the end.
        float along;
    };

    void AddBand(DrawList& list, const Camera& camera, std::span<const Knot> knots) const;

private:
    Ref<Sprite> sprite;
    Curve width = Curve::Constant(0.2f);
    std::optional<Color> endColor;
};

/// A band through given points: a beam, a chain or an outline.
class WorldLine final : public Ribbon {
public:
    void Describe(Fields& fields) override;

    /// In the world if the field `inWorld` is set, else in the object's own space.
    const std::vector<Vec3>& Points() const { return points; }
    void SetPoints(std::vector<Vec3> newPoints) { points = std::move(newPoints); }

protected:
    void Render(DrawList& list, const Camera& camera) override;

private:
    std::vector<Vec3> points;
    bool isInWorld = false;
};

/// A band from its object back along the way that it came in the last `seconds`. Disabling it clears it.
class WorldTrail final : public Ribbon {
public:
    void Describe(Fields& fields) override;

    /// Forgets the way so far. Call it after putting the object somewhere else.
    void Clear() { marks.clear(); }

protected:
    void OnLateFrame() override;
    void OnDisable() override;
    void Render(DrawList& list, const Camera& camera) override;

private:
    struct Mark {
        Vec3 position;
        double time;
    };

    float AgeOf(const Mark& mark) const;

    float seconds = 0.3f;
    std::deque<Mark> marks;  // The newest first.
};

}  // namespace duelgate
