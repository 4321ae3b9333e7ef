#include "tools/driver/Sight.h"

#include <algorithm>

#include "platform/collections/Lists.h"
#include "platform/device/Screen.h"
#include "platform/object/NumberedName.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/text/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate::tools {
namespace {

using Objects = std::vector<Ref<Object>>;

void CollectMatches(const Objects& objects, const auto& matches, Objects& found) {
    for (const Ref<Object> object : objects) {
        if (matches(*object)) Lists::AddUnique(found, object);
        CollectMatches(object->Children(), matches, found);
    }
}

Objects MatchStep(const Objects& tops, std::string_view step) {
    Objects found;
    if (step.starts_with('~')) {
        const auto showsText = [&](const Object& object) {
            const Ref<Label> label = object.FindComponent<Label>();
            return label && Text::Contains(label->PlainText(), step.substr(1));
        };
        CollectMatches(tops, showsText, found);
        return found;
    }

    const NumberedName wanted(step);
    CollectMatches(tops, [&](const Object& object) { return object.Name() == wanted.name; }, found);
    if (wanted.name == step) return found;
    std::erase_if(found, [](Ref<Object> object) { return !object->IsActiveInHierarchy(); });
    return Lists::HasIndex(found, wanted.number - 1) ? Objects{found[wanted.number - 1]} : Objects();
}

bool IsOnCanvas(Ref<Object> object) {
    return object->GetRect() && Canvas::RootOf(object);
}

/// At least a pixel large, so that an object without a size still has a place.
Rect BoundsOnScreen(Ref<Object> object) {
    if (IsOnCanvas(object)) {
        const Rect bounds = Canvas::ScreenBounds(object);
        return {glm::min(bounds.min, bounds.Center() - 0.5f), glm::max(bounds.max, bounds.Center() + 0.5f)};
    }
    const Ref<Camera> camera = Camera::Main();
    const Vec3 point = camera ? camera->WorldToScreen(object->Position()) : Vec3(-1);
    return point.z > 0 ? Rect{Vec2(point) - 0.5f, Vec2(point) + 0.5f} : Rect();
}

Rect ShownPart(Ref<Object> object) {
    Rect part = BoundsOnScreen(object).Intersection({Vec2(0), Screen::Size()});
    for (Ref<Object> below = object; below->Parent(); below = below->Parent()) {
        if (const Ref<Canvas> canvas = below->FindComponent<Canvas>(); canvas && canvas->SortsItself()) break;
        const Ref<RectMask> mask = below->Parent()->FindComponent<RectMask>();
        if (mask && mask->IsEnabled()) part = part.Intersection(Canvas::ScreenBounds(mask->GetObject()));
    }
    return part;
}

bool IsFadedOut(Ref<Object> object) {
    for (; object; object = object->Parent()) {
        const Ref<WidgetGroup> group = object->FindComponent<WidgetGroup>();
        const Ref<Canvas> canvas = object->FindComponent<Canvas>();
        if ((group && group->IsEnabled() && group->Alpha() <= 0) || (canvas && !canvas->IsEnabled())) return true;
    }
    return false;
}

bool HandlesPresses(const Component& component) {
    return dynamic_cast<const PointerDownHandler*>(&component) || dynamic_cast<const PointerUpHandler*>(&component) ||
           dynamic_cast<const PointerClickHandler*>(&component);
}

bool IsUnboundButton(Ref<Object> object) {
    const auto handlers = object->FindComponents<PointerClickHandler>();
    return !handlers.empty() && std::ranges::all_of(handlers, &PointerClickHandler::IsUnbound);
}

}  // namespace

std::vector<Ref<Object>> Select(std::string_view selector) {
    for (Objects tops = Scenes::TopObjects();;) {
        const size_t slash = selector.starts_with('~') ? selector.npos : selector.find('/');
        Objects found = MatchStep(tops, selector.substr(0, slash));
        if (slash == selector.npos) return found;

        selector.remove_prefix(slash + 1);
        tops.clear();
        for (const Ref<Object> object : found)
            Lists::Append(tops, selector.starts_with('~') ? Objects{object} : object->Children());
    }
}

std::optional<std::string> WhyHidden(Ref<Object> object) {
    if (!object->IsActiveInHierarchy()) return "is inactive";
    if (IsFadedOut(object)) return "is faded out";
    if (ShownPart(object).IsEmpty()) return "is off screen";
    return std::nullopt;
}

std::optional<std::string> WhyUntappable(Ref<Object> object) {
    if (auto reason = WhyHidden(object)) return reason;
    const Vec2 point = PlaceOnScreen(object);
    const Ref<Object> hit = PointerRouter::ObjectAt(point);
    if (!IsOnCanvas(object)) return hit ? std::optional("is covered by " + hit->Path()) : std::nullopt;
    if (!hit) return "takes no touches";

    // A caption or an icon stands for the button that it lies on.
    const Ref<Object> target = PointerRouter::PressTargetAt(point);
    const bool hasHandler = std::ranges::any_of(object->FindComponents<Component>(),
                                                [](Ref<Component> each) { return HandlesPresses(*each); });
    const bool isReached =
        hasHandler ? target == object : hit->IsWithin(object) || (target && object->IsWithin(target));
    if (!isReached) return object->IsWithin(hit) ? "takes no touches" : "is covered by " + hit->Path();
    if (target && IsUnboundButton(target)) return "is a button that nothing listens to";
    return std::nullopt;
}

std::optional<std::string> WhyUndraggable(Ref<Object> object) {
    if (auto reason = WhyHidden(object)) return reason;
    const Ref<Object> hit = PointerRouter::ObjectAt(PlaceOnScreen(object));
    if (!hit || hit->IsWithin(object) || object->IsWithin(hit)) return std::nullopt;
    return "is covered by " + hit->Path();
}

Vec2 PlaceOnScreen(Ref<Object> object) {
    return ShownPart(object).Center();
}

std::vector<std::string> ShownTexts(Ref<Object> object) {
    std::vector<std::string> texts;
    for (const Ref<Label> label : object->FindAllInChildren<Label>()) {
        if (label->IsEnabled() && !label->Text().empty() && !WhyHidden(label->GetObject()))
            texts.push_back(label->PlainText());
    }
    return texts;
}

void ListShown(Ref<Object> object, std::vector<std::string>& lines, int depth) {
    if (!object->IsActiveInHierarchy()) return;
    const size_t ownLine = lines.size();
    lines.push_back(std::string(2 * depth, ' ') + object->Name());
    for (const Ref<Object> child : object->Children()) ListShown(child, lines, depth + 1);

    if (WhyHidden(object)) {
        if (lines.size() == ownLine + 1) lines.pop_back();
        return;
    }
    const Vec2 place = PlaceOnScreen(object) / Canvas::Scale();
    lines[ownLine] += Format(" @{0:0},{1:0}", place.x, place.y);
    if (const Ref<Label> label = object->FindComponent<Label>(); label && label->IsEnabled()) {
        lines[ownLine] += Format(" \"{0}\"", label->PlainText());
    }
}

}  // namespace duelgate::tools
