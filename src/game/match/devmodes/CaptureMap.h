#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// A developer's component that saves a picture of the match map as a background: each press of the space key has
/// the main camera draw into its target and writes that picture, as large as the target, to "InGameBackground.png" in
/// the current folder. A main camera without a target saves nothing.
class CaptureMap : public Component {
public:
    static constexpr const char* kFileName = "InGameBackground.png";

protected:
    void OnFrame() override;
};

}  // namespace duelgate
