/*
 * Maps the property names that clip tracks use to the values of an object that they drive. A
 * channel tests whether an object has the value, reads it and writes it, while kProperties pairs
 * each name with a channel, a parser and a blend, so that several names can share one channel.
 * Named finds the entry for a name, and Combine merges a key with the object's own value. Test
 * isOn before read or write, since several of these use a component without checking for it.
 */
#include "platform/animation/Channel.h"

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/WorldPicture.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate {
namespace {

bool Always(const Object&) {
    return true;
}

// An object with a rectangle is placed by its anchored position, any other by its local one. Both
// functions must choose alike, or a value that was read would be written back to a different
// place.
const Channel kPlace{"a pose", Always,
                     [](const Object& object) -> KeyValue {
                         const Ref<UiRect> rect = object.GetRect();
                         return {rect ? Vec3(rect->AnchoredPosition(), 0) : object.LocalPosition()};
                     },
                     [](Object& object, const KeyValue& value) {
                         const Ref<UiRect> rect = object.GetRect();
                         rect ? rect->SetAnchoredPosition(value.numbers) : object.SetLocalPosition(value.numbers);
                     }};

// Track::Sample blends the angles as plain numbers, not along the shorter way: halfway from 350 to
// 10 is 180. A key of 370 turns on by 20 instead.
const Channel kRotation{"a pose", Always, [](const Object& object) -> KeyValue { return {object.LocalEuler()}; },
                        [](Object& object, const KeyValue& value) { object.SetLocalEuler(value.numbers); }};

const Channel kScale{"a pose", Always, [](const Object& object) -> KeyValue { return {object.LocalScale()}; },
                     [](Object& object, const KeyValue& value) { object.SetLocalScale(value.numbers); }};

const Channel kSize{"a rectangle", [](const Object& object) { return static_cast<bool>(object.GetRect()); },
                    [](const Object& object) -> KeyValue { return {Vec3(object.GetRect()->ExtraSize(), 0)}; },
                    [](Object& object, const KeyValue& value) { object.GetRect()->SetExtraSize(value.numbers); }};

// Stepped, because any first number other than 0 counts as on and a blend between keys would have
// no meaning.
const Channel kActive{"a flag", Always, [](const Object& object) -> KeyValue { return {Vec3(object.IsActive())}; },
                      [](Object& object, const KeyValue& value) { object.SetActive(value.numbers.x != 0); }, true};

template <class... Classes>
bool HasAnyOf(const Object& object) {
    return (static_cast<bool>(object.FindComponent<Classes>()) || ...);
}

// Call this only for an object that has a graphic or a renderer. If it has both, the graphic is
// used, here and in SetColorOf alike.
Color ColorOf(const Object& object) {
    const auto graphic = object.FindComponent<Graphic>();
    return graphic ? graphic->GetColor() : object.FindComponent<Renderer>()->GetColor();
}

void SetColorOf(Object& object, Color color) {
    const auto graphic = object.FindComponent<Graphic>();
    graphic ? graphic->SetColor(color) : object.FindComponent<Renderer>()->SetColor(color);
}

const Channel kColor{"a graphic or a renderer", HasAnyOf<Graphic, Renderer>,
                     [](const Object& object) -> KeyValue {
                         const Color color = ColorOf(object);
                         return {{color.r, color.g, color.b}};
                     },
                     [](Object& object, const KeyValue& value) {
                         // A tint's product or an easing that overshoots can leave the range from
                         // 0 to 1. The alpha is read afresh at each write, so that a colour track
                         // keeps what an opacity track has set.
                         const Vec3 rgb = glm::clamp(value.numbers, 0.0f, 1.0f);
                         SetColorOf(object, {rgb.x, rgb.y, rgb.z, ColorOf(object).a});
                     }};

const Channel kOpacity{"a canvas group, a graphic or a renderer", HasAnyOf<WidgetGroup, Graphic, Renderer>,
                       [](const Object& object) -> KeyValue {
                           const auto group = object.FindComponent<WidgetGroup>();
                           return {Vec3(group ? group->Alpha() : ColorOf(object).a)};
                       },
                       [](Object& object, const KeyValue& value) {
                           const auto group = object.FindComponent<WidgetGroup>();
                           const float alpha = Saturate(value.numbers.x);
                           group ? group->SetAlpha(alpha) : SetColorOf(object, ColorOf(object).WithAlpha(alpha));
                       }};

const Channel kFill{
    "an image", HasAnyOf<Image>,
    [](const Object& object) -> KeyValue { return {Vec3(object.FindComponent<Image>()->FillAmount())}; },
    [](Object& object, const KeyValue& value) { object.FindComponent<Image>()->SetFillAmount(value.numbers.x); }};

// The sprite travels beside the numbers, which stay 0. The channel must be stepped, because
// Track::Sample blends the numbers alone and would lose the sprite between keys.
const Channel kSprite{
    "an image or a world picture", HasAnyOf<Image, WorldPicture>,
    [](const Object& object) -> KeyValue {
        const auto image = object.FindComponent<Image>();
        return {.sprite = image ? image->GetSprite() : object.FindComponent<WorldPicture>()->GetSprite()};
    },
    [](Object& object, const KeyValue& value) {
        const auto image = object.FindComponent<Image>();
        image ? image->SetSprite(value.sprite) : object.FindComponent<WorldPicture>()->SetSprite(value.sprite);
    },
    true};

bool IsPair(const DataNode& node) {
    return node.IsList() && node.Items().size() == 2;
}

KeyValue ParsePoint(const DataNode& node) {
    return {IsPair(node) ? Vec3(ReadValue<Vec2>(node), 0) : ReadValue<Vec3>(node)};
}

// Two numbers leave the depth at 1, where a point gets 0: each changes nothing when multiplied or
// added. A zoom of [2, 3] on a scale of (1, 1, 4) gives (2, 3, 4).
KeyValue ParseScale(const DataNode& node) {
    return {IsPair(node) ? Vec3(ReadValue<Vec2>(node), 1) : ReadValue<Vec3>(node)};
}

// One number is a turn in the plane of the screen.
KeyValue ParseAngles(const DataNode& node) {
    return {node.IsScalar() ? Vec3(0, 0, node.AsFloat()) : ReadValue<Vec3>(node)};
}

KeyValue ParseFlag(const DataNode& node) {
    return {Vec3(node.AsBool())};
}

KeyValue ParseNumber(const DataNode& node) {
    return {Vec3(node.AsFloat())};
}

KeyValue ParseColor(const DataNode& node) {
    const auto color = ReadValue<Color>(node);
    // The key carries no alpha, so any value but 1 is refused here instead of being dropped
    // unseen.
    if (color.a != 1) node.Expected("an opaque colour, since opacity has a track of its own");
    return {{color.r, color.g, color.b}};
}

KeyValue ParseSprite(const DataNode& node) {
    return {.sprite = ReadValue<Ref<Sprite>>(node)};
}

using enum AnimatedProperty::Blend;

// Names must differ, because Named returns the first match. An entry for sprites must keep the
// default blend.
const AnimatedProperty kProperties[] = {
    {"position", &kPlace, ParsePoint},       {"offset", &kPlace, ParsePoint},
    {"move", &kPlace, ParsePoint, Add},      {"rotation", &kRotation, ParseAngles},
    {"turn", &kRotation, ParseAngles, Add},  {"scale", &kScale, ParseScale},
    {"zoom", &kScale, ParseScale, Multiply}, {"size", &kSize, ParsePoint},
    {"grow", &kSize, ParsePoint, Add},       {"active", &kActive, ParseFlag},
    {"color", &kColor, ParseColor},          {"tint", &kColor, ParseColor, Multiply},
    {"opacity", &kOpacity, ParseNumber},     {"fade", &kOpacity, ParseNumber, Multiply},
    {"fill", &kFill, ParseNumber},           {"sprite", &kSprite, ParseSprite},
};

}  // namespace

// The result refers to the static table, so a track can keep its address. The list of names is
// gathered in passing for the error alone.
const AnimatedProperty& AnimatedProperty::Named(std::string_view name, const DataNode& place) {
    std::string names;
    for (const AnimatedProperty& property : kProperties) {
        if (property.name == name) return property;
        names.append(names.empty() ? "" : ", ").append(property.name);
    }
    place.Fail(Format("\"{0}\" cannot be animated; expected one of {1}", name, names));
}

// Only Replace keeps a sprite; the other blends return numbers alone. An own opacity of 0.5 with a
// fade of 0.5 gives 0.25.
KeyValue AnimatedProperty::Combine(const KeyValue& own, const KeyValue& keyed) const {
    if (blend == Blend::Replace) return keyed;
    return {blend == Blend::Add ? own.numbers + keyed.numbers : own.numbers * keyed.numbers};
}

}  // namespace duelgate
