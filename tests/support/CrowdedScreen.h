#pragma once

#include <cstdint>

#include "platform/render/DrawList.h"
#include "support/Stage.h"

namespace duelgate::test {

/// 300 buttons and 100 outlined labels, all in sight, in nested layouts inside a masked scroll view.
class CrowdedScreen {
public:
    struct FrameCost {
        int drawCalls = 0;
        int triangles = 0;
        int64_t layoutRuns = 0;
        int64_t textWork = 0;
    };

    CrowdedScreen();

    /// Runs a frame and composes it.
    FrameCost Frame();

    Stage stage;
    Ref<Object> root;

private:
    DrawList list;
};

}  // namespace duelgate::test
