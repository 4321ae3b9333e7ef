/*
 * Turns a scene component's settings into the running server or client in Roles::Current(), and
 * passes the game's calls on to it. A start first stops whatever ran, claims the manager slot,
 * fills in the new role and then runs the start callbacks through Tell. Such a callback may stop
 * the role again, so the role is looked up afresh after it. Requests from peers come back through
 * the OnPeer callbacks and the handler maps.
 */
#include "platform/replication/ReplicationManager.h"

#include <algorithm>

#include "platform/log/Guard.h"
#include "platform/object/Fields.h"
#include "platform/object/Lifecycle.h"
#include "platform/replication/ReplicationClient.h"
#include "platform/replication/ReplicationServer.h"
#include "platform/replication/Roles.h"
#include "platform/scene/Template.h"

namespace duelgate {

void ReplicationManager::Describe(Fields& fields) {
    fields.Optional("address", address);
    fields.Optional("port", port);
    fields.Optional("maxConnections", maxConnections);
    fields.Optional("timeoutSeconds", timeoutSeconds);
}

// The template is kept even if it cannot be registered. An empty root clears it, after which
// OnPeerAsksForPlayer logs an error instead of making a player.
void ReplicationManager::SetPlayerTemplate(Ref<Object> root) {
    playerTemplate = root;
    if (root && !Replication::RegisterTemplate(root)) {
        Log::Error("The player template {0} has no NetObject.", root->Name());
    }
}

bool ReplicationManager::StartServer() {
    // The former role goes before the listen, so that a port it held is free again. It therefore
    // stays stopped when the listen fails.
    TakeOverRoles();
    auto listener = ListenOnUdp(address, port, maxConnections, timeoutSeconds, connectsPerAddress);
    // With kNoPort an empty listener is no failure: the server opens without a transport, and
    // Serve can add some later.
    if (!listener && port != kNoPort) {
        Log::Error("The server cannot listen on port {0}.", port);
        return false;
    }
    OpenServer(std::move(listener));
    AnnounceServer();
    return true;
}

void ReplicationManager::StartHost() {
    TakeOverRoles();
    auto listener = ListenOnUdp(address, port, maxConnections, timeoutSeconds, connectsPerAddress);
    if (!listener && port != kNoPort) Log::Warning("The host cannot listen on port {0}, and runs without.", port);
    OpenServer(std::move(listener));

    Roles& roles = Roles::Current();
    auto [serverEnd, clientEnd] = MakeTransportPair();
    roles.server->ServeOwnClient(std::move(serverEnd));
    roles.client = std::make_shared<ReplicationClient>(this, std::move(clientEnd));

    Tell("OnHostStarted", [&] { OnHostStarted(); });
    // The reference `roles` shows the present state, so a role that OnHostStarted stopped is not
    // announced.
    if (roles.server) AnnounceServer();
    if (roles.client) Tell("OnClientStarted", [&] { OnClientStarted(); });
}

void ReplicationManager::StartClient() {
    StartClient(ConnectOverUdp(address, port, timeoutSeconds));
}

// The caller has made the transport already, so it exists before the former role is stopped.
void ReplicationManager::StartClient(std::unique_ptr<Transport> transport) {
    TakeOverRoles();
    Roles::Current().client = std::make_shared<ReplicationClient>(this, std::move(transport));
    Tell("OnClientStarted", [&] { OnClientStarted(); });
}

void ReplicationManager::Stop() {
    // A manager whose place another has taken must not end the other's role.
    if (Roles::Current().manager == this) Roles::Current().StopAll();
}

void ReplicationManager::TakeOverRoles() {
    Roles::Current().StopAll();
    // The frame's receive turn stops all roles when this is empty, so it has to be set before a
    // role is to run.
    Roles::Current().manager = this;
}

void ReplicationManager::OpenServer(std::unique_ptr<Transport> listener) {
    // The server must be in its slot before Serve, which finds it there.
    Roles::Current().server = std::make_shared<ReplicationServer>(this);
    if (listener) Serve(std::move(listener));
}

void ReplicationManager::AnnounceServer() {
    Tell("OnServerStarted", [&] { OnServerStarted(); });
    // The callback may have stopped the server.
    if (Replication::IsServerActive()) Replication::SpawnSceneObjects();
}

std::vector<Ref<NetConnection>> ReplicationManager::Connections() const {
    const auto& server = Roles::Current().server;
    return server ? server->Connections() : std::vector<Ref<NetConnection>>();
}

// Without a server the list is empty and the count 0. Of three connections, one of them without a
// player object, it counts 2.
int ReplicationManager::PlayerCount() const {
    const auto hasPlayer = [](Ref<NetConnection> each) { return static_cast<bool>(each->PlayerObject()); };
    return static_cast<int>(std::ranges::count_if(Connections(), hasPlayer));
}

// The connection must not be empty, as it is dereferenced; an empty player takes the present one
// away. The copied pointer keeps the server alive if a callback stops it meanwhile.
void ReplicationManager::SetPlayerObject(Ref<NetConnection> connection, Ref<Object> player) {
    if (const auto server = Roles::Current().ServerFor("SetPlayerObject")) server->SetPlayerObject(*connection, player);
}

void ReplicationManager::Serve(std::unique_ptr<Transport> transport) {
    if (const auto server = Roles::Current().ServerFor("Serve")) server->Serve(std::move(transport));
}

Ref<NetConnection> ReplicationManager::ServerConnection() const {
    const auto& client = Roles::Current().client;
    return client ? client->Connection() : nullptr;
}

void ReplicationManager::BecomeReady() {
    // A connection implies a client, so the next line can use the pointer unchecked.
    if (!ServerConnection()) return Log::Error("BecomeReady needs a connected client.");
    Roles::Current().client->BecomeReady();
}

void ReplicationManager::AskForPlayer() {
    if (!ServerConnection()) return Log::Error("AskForPlayer needs a connected client.");
    Roles::Current().client->AskForPlayer();
}

// A call without a server, or for a connection that is ready or ending, does nothing.
void ReplicationManager::OnPeerReady(Ref<NetConnection> connection) {
    if (const auto server = Roles::Current().server) server->MakeReady(*connection);
}

void ReplicationManager::OnPeerAsksForPlayer(Ref<NetConnection> connection) {
    if (!playerTemplate) return Log::Error("A client asks for a player object, but there is no player template.");
    SetPlayerObject(connection, MakeCopy(playerTemplate));
}

void ReplicationManager::OnPeerDisconnected(Ref<NetConnection> connection) {
    const Ref<Object> player = connection->PlayerObject();
    // An override that has called SetPlayerObject with an empty player first leaves nothing to
    // destroy here.
    if (!player) return;
    player->Destroy();
    Replication::Unspawn(player);
}

void ReplicationManager::SetHandler(Handlers& handlers, WireMessage type, Handler handler) {
    // The server's Handle switches on the layer's ids before it looks into the map, so a handler
    // for one of those would not be reached.
    if (static_cast<uint16_t>(type) < kFirstCustomMessageId) {
        throw std::invalid_argument(Format("The message id {0} is the layer's own.", static_cast<int>(type)));
    }
    handlers[type] = std::move(handler);
}

void ReplicationManager::RunHandler(const Handlers& handlers, NetConnection& sender, OpenedMessage& message) {
    const auto found = handlers.find(message.type);
    if (found == handlers.end()) throw WireError(Format("its type {0} is unknown", static_cast<int>(message.type)));
    const Handler handler = found->second;  // It may replace itself.
    handler(sender, message.payload);
}

// With the channels ReliableSequenced and StateUpdate added, 0 is reliable and 1 unreliable, while
// 2 and -1 fall outside the list and are reliable.
Reliability ReplicationManager::ReliabilityOf(int channel) const {
    if (channel < 0 || channel >= std::ssize(channels)) return Reliability::Reliable;
    const ChannelKind kind = channels[channel];
    const bool mayLose = kind == ChannelKind::UnreliableSequenced || kind == ChannelKind::StateUpdate;
    return mayLose ? Reliability::Unreliable : Reliability::Reliable;
}

void ReplicationManager::Tell(const char* callbackName, const std::function<void()>& callback) {
    // The brackets make a string first, since two character pointers cannot be added. The label is
    // passed as a function, so its text is built when Guard asks for it.
    Guard(callback, [&] { return callbackName + (" of " + Lifecycle::Label(*this)); });
}

}  // namespace duelgate
