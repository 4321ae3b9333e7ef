#pragma once

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"

namespace duelgate::test {

/// The triangles of a frame, as a window would get them.
struct DrawnFrame {
    DrawnFrame() { Compositor::Compose(list); }

    /// In screen pixels.
    Vec2 Corner(size_t index) const {
        const Vec4 position = list.Vertices()[list.Indices()[index]].position;
        return (Vec2(position) / position.w + 1.0f) / 2.0f * Screen::Size();
    }

    /// Around everything, to the nearest pixel.
    Rect Bounds() const {
        if (list.Indices().empty()) return {};
        Rect bounds{Corner(0), Corner(0)};
        for (size_t i = 1; i < list.Indices().size(); ++i) {
            bounds = {glm::min(bounds.min, Corner(i)), glm::max(bounds.max, Corner(i))};
        }
        return {glm::round(bounds.min), glm::round(bounds.max)};
    }

    float Area() const {
        float area = 0;
        for (size_t i = 0; i < list.Indices().size(); i += 3) {
            const Vec2 a = Corner(i + 1) - Corner(i);
            const Vec2 b = Corner(i + 2) - Corner(i);
            area += std::abs(a.x * b.y - a.y * b.x) / 2;
        }
        return area;
    }

    /// The colour of each quad, multiplied by its opacity.
    std::vector<Vec4> QuadColors() const {
        std::vector<Vec4> colors;
        for (size_t i = 0; i < list.Vertices().size(); i += 4) colors.push_back(list.Vertices()[i].color);
        return colors;
    }

    DrawList list;
};

}  // namespace duelgate::test
