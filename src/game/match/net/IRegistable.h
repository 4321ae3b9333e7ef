#pragma once

namespace duelgate {

/// A networked object that enters itself in the spawner's id map: `Regist` on the server, and through its client call
/// `RpcRegist` on every client.
class IRegistable {
public:
    virtual ~IRegistable() = default;

    virtual void Regist() = 0;
    virtual void RpcRegist() = 0;
};

}  // namespace duelgate
