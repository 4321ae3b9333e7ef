/*
 * Turns a screen point into a world hit by casting a ray from the main camera, with helpers for
 * the pointer position and a layer mask.
 */
#include "game/match/Selector.h"

#include "game/battle/units/Unit.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace duelgate {

namespace {

constexpr std::string_view kBodyLayerName = "Body";

}  // namespace

std::optional<RayHit> Selector::CastFromMainCamera(Vec2 screenPoint, LayerMask layers) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    return CastRay(camera->RayThrough(screenPoint), kRayDistance, layers);
}

LayerMask Selector::AllButUnits() {
    // The complement removes both sets at once, so a ray passes through units to whatever lies
    // behind.
    return ~(Unit::UnitLayers() | LayerMask(Layer(kBodyLayerName)));
}

Vec2 Selector::PointerPosition() {
    if (const std::optional<Touch> touch = Input::FirstTouch()) return touch->position;
    return Input::MousePosition();
}

}  // namespace duelgate
