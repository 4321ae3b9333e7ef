#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/replication/Replicated.h"

namespace duelgate {

/// Gives an object its identity on the network, for the `Replicated` components beside it. Content adds it with no
/// fields: `NetObject: {}`.
///
/// A copy of a template is spawned with `Replication::Spawn`, and clients make theirs from the registered template of
/// the same name. An object of a scene is spawned when the server starts, and clients find theirs by its path.
class NetObject final : public Component {
public:
    void Describe(Fields& fields) override;

    /// 0 while the object is not spawned.
    uint32_t NetId() const { return netId; }
    bool IsOwnPlayer() const { return isOwnPlayer; }
    Ref<NetConnection> OwnerConnection() const { return owner; }

protected:
    void OnLoaded() override;

private:
    friend class RemoteCallBase;
    friend class Replication;
    friend class ReplicationClient;
    friend class ReplicationServer;

    /// Noted at loading and handed down to copies, so that later renaming or moving does no harm.
    struct Origin {
        std::string key;
        Ref<Object> parent;
        bool isCopy = false;
    };
    friend struct FieldTraits<Origin>;

    /// The start of a command or client-call message.
    struct CallHeader {
        bool isCommand = false;
        uint32_t siblingIndex = 0;  // Among the components that have this call.
        uint32_t callId = 0;
        uint32_t netId = 0;

        static CallHeader Read(WireMessage type, WireReader& payload);
    };

    static std::vector<Ref<NetObject>> AllOfScenes();
    bool IsOfScene() const { return !origin.isCopy && !origin.key.empty(); }
    const std::string& Key() const { return origin.key.empty() ? Name() : origin.key; }

    void Bind(uint32_t id);
    void Unbind();
    void TellServerSpawn() { Tell(&Replicated::OnServerSpawn, "OnServerSpawn"); }
    void TellClientSpawn() { Tell(&Replicated::OnClientSpawn, "OnClientSpawn"); }
    void Tell(void (Replicated::*callback)(), const char* callbackName);

    // The readers throw `WireError`, and then have changed nothing.

    void WriteInitialState(WireWriter& writer, const NetConnection& connection) const;
    void CheckInitialState(WireReader payload) const;
    void ReadInitialState(WireReader& payload) const;
    void ReadDelta(WireReader& payload, SyncReading reading) const;

    std::optional<std::string> ComposeCall(const RemoteCallBase& call, const PayloadWriter& writeArguments) const;
    const RemoteCallBase& FindCall(const CallHeader& header) const;
    std::vector<const RemoteCallBase*> CallsWithId(uint32_t callId) const;

    Origin origin;
    uint32_t netId = 0;
    bool isOwnPlayer = false;
    Ref<NetConnection> owner;
    std::vector<Ref<Replicated>> parts;  // As they were at the spawn: messages count them.
};

}  // namespace duelgate
