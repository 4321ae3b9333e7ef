/*
 * Builds the draw list of a frame from the registered drawables. Compose() gives each camera its
 * own pass, in the order of Camera::All(), and then draws once more without a camera for the
 * screen pass. Within a pass, each drawable says whether and where it takes part, and the turns
 * are sorted before anything is drawn. Capture() runs the same path for a single camera with a
 * target.
 */
#include "platform/render/Compositor.h"

#include <algorithm>
#include <tuple>

#include "platform/log/Guard.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/LiveList.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace duelgate {
namespace {

LiveList<Drawable> drawables;
Compositor::TargetReader readTarget;

const FrameHook reset(FramePhase::Shutdown, [] { drawables = {}; });

/// Solid things go from near to far, so that less is painted twice.
auto SortKey(const DrawOrder& order) {
    // NaN compares false with everything, which would break the ordering that the sort relies on.
    const float distance = std::isnan(order.distance) ? 0 : order.distance;
    // False sorts first: solid before see-through, then by sorting order, then what lies on the
    // ground. See-through things go from far to near, as blending needs: distances 10 and 4 become
    // -10 and -4.
    return std::tuple(!order.isSolid, order.sortingOrder, !order.isOnGround, order.isSolid ? distance : -distance);
}

void DrawSorted(DrawList& list, const Camera* camera) {
    struct Turn {
        DrawOrder order;
        Drawable* drawable;
    };
    std::vector<Turn> turns;
    drawables.ForEach([&](Drawable& drawable) {
        if (const auto order = drawable.OrderIn(camera)) turns.push_back({*order, &drawable});
    });
    std::ranges::stable_sort(turns, {}, [](const Turn& turn) { return SortKey(turn.order); });
    for (const Turn& turn : turns) {
        Drawable& drawable = *turn.drawable;
        Guard([&] { drawable.Draw(list, camera); }, [&] { return "drawing a " + TypeName(typeid(drawable)); });
        // Keeps state set by one drawable from reaching the next.
        list.ResetState();
    }
}

void DrawView(DrawList& list, const Camera& camera) {
    const Rect viewport = camera.PixelRect();
    if (viewport.IsEmpty()) return;
    list.BeginPass({camera.Target(), viewport, camera.Background()}, camera.ViewProjection());
    DrawSorted(list, &camera);
}

}  // namespace

void Compositor::Add(Ref<Drawable> drawable) {
    drawables.Add(drawable);
}

void Compositor::Remove(Ref<Drawable> drawable) {
    drawables.Remove(drawable);
}

void Compositor::Compose(DrawList& list) {
    list.Reset();
    for (const Ref<Camera> camera : Camera::All()) DrawView(list, *camera);
    list.BeginScreenPass();
    DrawSorted(list, nullptr);
}

std::optional<Bitmap> Compositor::Capture(const Camera& camera) {
    if (!camera.Target() || !readTarget) return std::nullopt;
    // A list of its own leaves the frame's list untouched.
    DrawList list;
    DrawView(list, camera);
    return readTarget(list, *camera.Target());
}

void Compositor::SetTargetReader(TargetReader reader) {
    readTarget = std::move(reader);
}

}  // namespace duelgate
