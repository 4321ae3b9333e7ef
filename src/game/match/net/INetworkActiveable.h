#pragma once

namespace duelgate {

/// A pooled networked object: active while in use, inactive while it waits for its next use. The spawner reuses an
/// inactive one and marks it active as it hands it out.
class INetworkActiveable {
public:
    virtual ~INetworkActiveable() = default;

    virtual void SetNetworkActive(bool isActive) = 0;
    virtual bool GetNetworkActive() const = 0;
};

}  // namespace duelgate
