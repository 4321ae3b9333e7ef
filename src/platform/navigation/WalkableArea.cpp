/*
 * Enabling an area lists it and disabling takes it out; the static queries go to the mesh of the
 * area enabled last.
 */
#include "platform/navigation/WalkableArea.h"

#include "platform/navigation/Crowd.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

std::vector<Ref<WalkableArea>>& EnabledAreas() {
    static std::vector<Ref<WalkableArea>> areas;
    return areas;
}

}  // namespace

REGISTER_COMPONENT(WalkableArea);

WalkableArea::WalkableArea() = default;
WalkableArea::~WalkableArea() = default;

void WalkableArea::Describe(Fields& fields) {
    fields.Required("rectangles", rectangles);
    fields.Optional("holes", holes);
}

Ref<WalkableArea> WalkableArea::Current() {
    // With A and then B enabled, B answers; once B is disabled, A does again.
    return EnabledAreas().empty() ? nullptr : EnabledAreas().back();
}

Vec3 WalkableArea::NearestPoint(Vec3 point) {
    const Ref<WalkableArea> area = Current();
    return area && IsFinite(point) ? FromGround(area->crowd->Mesh().Nearest(ToGround(point))) : point;
}

bool WalkableArea::IsWayBlocked(Vec3 from, Vec3 to) {
    const Ref<WalkableArea> area = Current();
    // Without an area, or with a point that is not finite, the way counts as blocked.
    return !area || !IsFinite(from) || !IsFinite(to) || !area->crowd->Mesh().IsClear(ToGround(from), ToGround(to));
}

void WalkableArea::Verify() const {
    // Built only for the exception its constructor throws on unusable rectangles.
    const WalkMesh trial(rectangles, holes);
}

void WalkableArea::OnEnable() {
    // Built before the area is listed, since the queries use `crowd` unchecked; later enablings
    // reuse it.
    if (!crowd) crowd = std::make_unique<Crowd>(rectangles, holes);
    EnabledAreas().push_back(this);
}

void WalkableArea::OnDisable() {
    std::erase(EnabledAreas(), Ref(this));
}

}  // namespace duelgate
