// The two walks over the objects of a canvas. Both leave out nested canvases that sort themselves.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Canvas;
class CanvasView;
class DrawList;
class Graphic;

void DrawGraphics(const Canvas& canvas, const CanvasView& view, DrawList& list);

/// Appends the touch targets under the point, in drawing order.
void CollectHits(const Canvas& canvas, const CanvasView& view, Vec2 screenPoint, std::vector<Ref<Graphic>>& hits);

}  // namespace duelgate
