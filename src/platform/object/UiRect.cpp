/*
 * Turns anchors, pivot, anchored position and extra size into an object's local position and a
 * rectangle around its pivot. LoadPlacement only fills these fields from a template; the setters
 * store a value and then run Refresh. Refresh works from the parent's bounds, so a parent must be
 * current before its children, and a changed rectangle is passed on down the tree. FollowObject
 * goes the other way, from the object's position to the anchored one.
 */
#include "platform/object/UiRect.h"

#include "platform/object/Fields.h"
#include "platform/object/Lifecycle.h"

namespace duelgate {
namespace {

constexpr Rect kFill{{0, 0}, {1, 1}};
constexpr Rect kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};

constexpr std::pair<std::string_view, Rect> kNamedAnchors[] = {
    {"fill", kFill},
    {"center", kCenter},
    {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}}},
    {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}}},
    {"top-left", {{0, 1}, {0, 1}}},
    {"top-right", {{1, 1}, {1, 1}}},
    {"bottom-left", {{0, 0}, {0, 0}}},
    {"bottom-right", {{1, 0}, {1, 0}}},
    {"top-edge", {{0, 1}, {1, 1}}},
    {"bottom-edge", {{0, 0}, {1, 0}}},
    {"left-edge", {{0, 0}, {0, 1}}},
    {"right-edge", {{1, 0}, {1, 1}}},
    {"row", {{0, 0.5f}, {1, 0.5f}}},
    {"column", {{0.5f, 0}, {0.5f, 1}}},
};

Rect ReadAnchors(const DataNode& node) {
    // Two numbers are a single point, so both anchors get it and neither axis stretches.
    if (node.IsList() && node.Items().size() == 2) return {ReadValue<Vec2>(node), ReadValue<Vec2>(node)};
    if (node.IsList()) return ReadValue<Rect>(node);
    std::string names;
    for (const auto& [name, anchors] : kNamedAnchors) {
        if (name == node.AsText()) return anchors;
        names += std::string(name) + ", ";
    }
    node.Expected(names + "[x, y] or [x0, y0, x1, y1]");
}

}  // namespace

void UiRect::Describe(Fields& fields) {
    fields.Optional("anchorMin", anchorMin);
    fields.Optional("anchorMax", anchorMax);
    fields.Optional("pivot", pivot);
    fields.Optional("anchoredPosition", anchoredPosition);
    fields.Optional("extraSize", extraSize);
}

void UiRect::LoadPlacement(const DataNode& objectNode) {
    const auto read = [&]<class T>(std::string_view key, T fallback) {
        const DataNode* node = objectNode.Find(key);
        return node ? ReadValue<T>(*node) : fallback;
    };
    const DataNode* anchorNode = objectNode.Find("anchor");
    const DataNode* pivotNode = objectNode.Find("pivot");
    // Without an anchor, a given size means a fixed rectangle at the parent's centre, and no size
    // means one that fills the parent.
    const Rect anchors = anchorNode ? ReadAnchors(*anchorNode) : objectNode.Find("size") ? kCenter : kFill;
    const Vec2 size = read("size", Vec2(0));
    const Insets margin = read("margin", Insets());

    anchorMin = anchors.min;
    anchorMax = anchors.max;
    pivot = pivotNode ? ReadAnchors(*pivotNode).Center() : Vec2(0.5f);
    anchoredPosition = read("offset", Vec2(0));
    for (int axis = 0; axis < 2; ++axis) {
        if (anchorMin[axis] == anchorMax[axis]) {
            // A rectangle that is anchored to an edge stands inside that edge.
            if (!pivotNode && (anchorMin[axis] == 0 || anchorMin[axis] == 1)) pivot[axis] = anchorMin[axis];
            extraSize[axis] = size[axis];
        } else {
            // A stretching axis ignores the size and uses the margin. Margins of 10 at the low
            // side and 30 at the high side, with a pivot of 0.5, give an extra size of -40 and a
            // position of 10 - 20 = -10, so OffsetMin is 10 and OffsetMax is -30.
            extraSize[axis] = -margin.Total()[axis];
            anchoredPosition[axis] += margin.Min()[axis] + extraSize[axis] * pivot[axis];
        }
    }
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void UiRect::SetPivot(Vec2 fraction) {
    pivot = fraction;
    Refresh();
}

void UiRect::SetAnchoredPosition(Vec2 position) {
    anchoredPosition = position;
    Refresh();
}

void UiRect::SetExtraSize(Vec2 extra) {
    extraSize = extra;
    Refresh();
}

void UiRect::SetSize(Vec2 size) {
    SetExtraSize(size - AnchorSpan());
}

// Stores the extra size directly instead of through its setter, so that Refresh runs once, with
// both values new.
void UiRect::SetOffsets(Vec2 min, Vec2 max) {
    extraSize = max - min;
    SetAnchoredPosition(min + extraSize * pivot);
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
    const auto corner = [&](float x, float y) { return object->ToWorld({x, y, 0}); };
    return {corner(bounds.min.x, bounds.min.y), corner(bounds.min.x, bounds.max.y), corner(bounds.max.x, bounds.max.y),
            corner(bounds.max.x, bounds.min.y)};
}

Rect UiRect::ParentBounds() const {
    const Object* parent = object->parent;
    return parent && parent->rect ? parent->rect->bounds : Rect();
}

void UiRect::Refresh() {
    Object& self = *object;
    const Vec3 position(AnchorPoint() + anchoredPosition, self.localPosition.z);
    if (position != self.localPosition) {
        self.localPosition = position;
        self.InvalidatePose();
    }

    const Vec2 size = AnchorSpan() + extraSize;
    const Rect newBounds{-size * pivot, size * (1.0f - pivot)};
    // The new bounds are stored before the children refresh, because they read them through
    // ParentBounds. A mere move ends here: children depend on the parent's bounds, not on its
    // position.
    if (std::exchange(bounds, newBounds) == newBounds) return;
    for (const Ref<Object> child : self.Children()) {
        if (child && child->rect) child->rect->Refresh();
    }
    Lifecycle::Notify(self.FindComponents<Component>(), &Component::OnResized, "OnResized");
    if (self.parent) self.parent->NotifyChildrenChanged();
}

// Undoes the sum in Refresh, so that the next Refresh arrives at the same position instead of
// moving the object back.
void UiRect::FollowObject() {
    anchoredPosition = Vec2(object->localPosition) - AnchorPoint();
}

}  // namespace duelgate
