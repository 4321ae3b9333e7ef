#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/replication/NetConnection.h"
#include "platform/replication/Replication.h"

namespace duelgate {

/// How a channel carries synchronised variables. All channels of a connection keep one order. On an unreliable one a
/// change may be lost, but the value that a variable comes to rest at always arrives. The two state kinds differ from
/// the others in name only, since every channel sends just the latest values.
enum class ChannelKind { ReliableSequenced, UnreliableSequenced, StateUpdate, ReliableStateUpdate };

/// Starts and stops the role of this process, and hears of its connections. Derive from it and put it in the scene. The
/// role ends with its manager, and starting one ends whichever ran before.
///
/// Callbacks and handlers run early in a frame, before the fixed steps; any of them may stop or start a role.
class ReplicationManager : public Component {
public:
    /// A port for a server or host that opens no socket.
    static constexpr int kNoPort = 0;

    void Describe(Fields& fields) override;

    // Set before a start.

    /// Where a client connects to. A server listens on all interfaces, unless this is the loopback address.
    std::string address = "127.0.0.1";
    int port = kNoPort;
    int maxConnections = 16;

    /// A peer that stays silent, or cannot be reached, for this long counts as disconnected. The wall clock's seconds.
    float timeoutSeconds = 10;

    /// Connects that a server holds at once for one address before their peers confirm them; they hold none of its
    /// places, and a newer one takes the place of the oldest.
    int connectsPerAddress = 4;

    /// Channels are numbered from 0 in the order of adding. One that was never added is reliable.
    void AddChannel(ChannelKind kind) { channels.push_back(kind); }

    /// What player objects are copied from. Server and clients must both set it.
    void SetPlayerTemplate(Ref<Object> root);
    Ref<Object> PlayerTemplate() const { return playerTemplate; }

    // Roles

    /// Listens, and spawns the objects of the loaded scenes. False, and logged, if the port is taken.
    bool StartServer();

    /// A server with a client of its own, which shares its objects. If the port is taken it runs all the same, for that
    /// client alone.
    void StartHost();

    /// Connects; `OnConnected` or `OnDisconnected` follows. A client can be started again within its scene.
    void StartClient();
    void StartClient(std::unique_ptr<Transport> transport);

    /// Ends the role, whichever it is, without any disconnect callback here. Spawned copies are destroyed; objects of
    /// the scene stay, unspawned. It may take a moment, to let what was sent arrive.
    void Stop();

    bool IsRunning() const { return Replication::IsServerActive() || Replication::IsClientActive(); }

    // Custom messages. A handler replaces an earlier one for its id, and only sees messages that are exactly a `Body`.

    template <class Body, WireEnum Id>
    void HandleOnServer(Id messageId, std::function<void(Ref<NetConnection> sender, const Body& body)> handler) {
        SetHandler(
            serverHandlers, static_cast<WireMessage>(messageId),
            [handler](NetConnection& sender, WireReader& payload) { handler(&sender, payload.ReadLast<Body>()); });
    }

    template <class Body, WireEnum Id>
    void HandleOnClient(Id messageId, std::function<void(const Body& body)> handler) {
        SetHandler(clientHandlers, static_cast<WireMessage>(messageId),
                   [handler](NetConnection&, WireReader& payload) { handler(payload.ReadLast<Body>()); });
    }

    // On the server

    std::vector<Ref<NetConnection>> Connections() const;

    /// The connections that have a player object. A player object without a connection does not count.
    int PlayerCount() const;

    /// Makes an object the connection's player object, whose commands it may send; the object is spawned if it is not
    /// yet. Its former owner loses it. The connection's former player object stays, without an owner: so an empty
    /// `player` in `OnPeerDisconnected` keeps an object for a rejoin.
    void SetPlayerObject(Ref<NetConnection> connection, Ref<Object> player);

    /// Takes connections from a further transport.
    void Serve(std::unique_ptr<Transport> transport);

    // On a client

    /// Empty unless the client is connected.
    Ref<NetConnection> ServerConnection() const;

    /// Asks for every object with its present state, and from then on for changes and client calls.
    void BecomeReady();

    /// After `BecomeReady`.
    void AskForPlayer();

protected:
    // A host gets all three, in this order.
    virtual void OnHostStarted() {}
    virtual void OnServerStarted() {}
    virtual void OnClientStarted() {}

    // On the server. Anyone who can reach the port can connect and ask: to refuse, override and do not call the base.

    virtual void OnPeerConnected(Ref<NetConnection> /*connection*/) {}

    /// Makes the connection ready.
    virtual void OnPeerReady(Ref<NetConnection> connection);

    /// Gives the connection, which is ready and has none, a copy of the player template.
    virtual void OnPeerAsksForPlayer(Ref<NetConnection> connection);

    /// Destroys the connection's player object. The connection can be read until this returns.
    virtual void OnPeerDisconnected(Ref<NetConnection> connection);

    // On a client

    virtual void OnConnected() {}

    /// The connection ended or could not be made. The client has already been stopped.
    virtual void OnDisconnected() {}

private:
    friend class ReplicationClient;
    friend class ReplicationServer;

    using Handler = std::function<void(NetConnection& sender, WireReader& payload)>;
    using Handlers = std::map<WireMessage, Handler>;

    static void SetHandler(Handlers& handlers, WireMessage type, Handler handler);
    static void RunHandler(const Handlers& handlers, NetConnection& sender, OpenedMessage& message);

    void TakeOverRoles();
    void OpenServer(std::unique_ptr<Transport> listener);
    void AnnounceServer();
    Reliability ReliabilityOf(int channel) const;

    /// Runs a callback; what it throws is logged.
    void Tell(const char* callbackName, const std::function<void()>& callback);

    std::vector<ChannelKind> channels;
    Ref<Object> playerTemplate;
    Handlers serverHandlers;
    Handlers clientHandlers;
};

}  // namespace duelgate
