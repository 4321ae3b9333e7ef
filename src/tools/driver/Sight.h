#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/object/Object.h"

// The screen as a player sees it.
namespace duelgate::tools {

/// The objects that a selector names, active or not, in scene order. docs/testing.md explains selectors.
std::vector<Ref<Object>> Select(std::string_view selector);

/// Why a player cannot see the object; nothing if they can. What lies over it does not count.
std::optional<std::string> WhyHidden(Ref<Object> object);

/// Why a tap on the object would not reach it or would do nothing; nothing if it would.
std::optional<std::string> WhyUntappable(Ref<Object> object);

/// Why a drag cannot begin on the object; nothing if it can.
std::optional<std::string> WhyUndraggable(Ref<Object> object);

using SightTest = std::optional<std::string> (*)(Ref<Object>);

/// The middle of what shows of the object, in screen pixels.
Vec2 PlaceOnScreen(Ref<Object> object);

/// The texts of the labels that show on and below the object.
std::vector<std::string> ShownTexts(Ref<Object> object);

/// One indented line for each object that shows, with its text and its place in canvas units.
void ListShown(Ref<Object> object, std::vector<std::string>& lines, int depth = 0);

}  // namespace duelgate::tools
