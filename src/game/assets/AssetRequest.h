#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/assets/Asset.h"
#include "platform/time/Clock.h"

namespace duelgate {

/// An asset that was asked for. It is ready in the next frame, so a loading screen moves between one request and the
/// next.
template <class T = Asset>
class AssetRequest {
public:
    explicit AssetRequest(std::function<Ref<T>()> load) : load(std::move(load)) {}

    bool IsDone() const { return Clock::FrameCount() > frame; }
    float Progress() const { return IsDone() ? 1 : 0; }

    /// Empty if there is no such asset.
    Ref<T> GetAsset() const { return load(); }

private:
    std::function<Ref<T>()> load;
    int64_t frame = Clock::FrameCount();
};

}  // namespace duelgate
