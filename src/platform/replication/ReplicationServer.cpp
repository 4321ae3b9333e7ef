/*
 * Runs the server's two turns of a frame: Receive polls the doors, admits and dismisses peers and
 * handles their messages, and SendChanges sends what changed in the spawned objects. Objects are
 * kept by network id, and their news goes to the connections in readyConnections, which MakeReady
 * fills. Pending changes of an object go out before a call, an unspawn or a newcomer's spawn
 * message, so that clients see things in the order they happened. Callbacks may stop the server or
 * add doors midway, which is why Receive keeps checking IsRunning and Stop leaves the connections
 * in memory.
 */
#include "platform/replication/ReplicationServer.h"

#include "platform/log/Log.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// An interval of two frames must not become three because a frame came a little early.
constexpr double kSendSlackSeconds = 0.004;

// Values that went out unreliably are repeated reliably once their component is at rest, or else after this long.
constexpr double kMaxUnsettledSeconds = 1;

// Callers take an empty result as nothing to do. In SetPlayerObject a player without a NetObject
// thus acts like an empty one: the former player still loses its owner.
Ref<NetObject> NetObjectOf(const Object& object) {
    const Ref<NetObject> found = object.FindComponent<NetObject>();
    if (!found) Log::Error("{0} has no NetObject.", object.Path());
    return found;
}

}  // namespace

void ReplicationServer::Serve(std::unique_ptr<Transport> transport) {
    doors.push_back({std::move(transport), false});
}

void ReplicationServer::ServeOwnClient(std::unique_ptr<Transport> transport) {
    doors.push_back({std::move(transport), true});
}

// The doors and connections keep their memory, for a handler further up the stack.
void ReplicationServer::Stop() {
    // The last changes must go out while the ready list and the transports still exist.
    for (const auto& [netId, object] : objects) {
        if (object) SendState(*object, Timing::Now);
    }
    // This ends the loop in Receive if a handler called Stop from there.
    isStopped = true;
    readyConnections.clear();
    for (Door& door : doors) {
        // Connections were made on the transport, so they close before it is reset.
        for (const auto& [peer, connection] : door.connections) connection->Close();
        door.transport.reset();
    }
    // The map is emptied before the walk, so nothing that a destroy sets off can change what is
    // being walked or find an object here.
    for (const auto& [netId, object] : std::exchange(objects, {})) {
        if (!object) continue;
        // Copies exist only through spawning and go; objects of the scene stay and are merely
        // unbound.
        if (!object->IsOfScene()) object->GetObject()->Destroy();
        object->Unbind();
    }
}

void ReplicationServer::Receive() {
    using enum Transport::Arrival::Kind;
    // A callback may add a door. That invalidates a deque's iterators but not references to its
    // elements, hence the index beside the reference.
    for (size_t i = 0; i < doors.size(); ++i) {
        Door& door = doors[i];
        // The limit holds for each door, so two doors can bring 8192 arrivals in a frame.
        // IsRunning is checked before each poll because Stop resets the transport.
        for (int count = 0; count < kMaxArrivalsPerFrame && IsRunning(); ++count) {
            const auto arrival = door.transport->Poll();
            if (!arrival) break;
            // A connect passes here too: if the peer number is still in use, its old connection
            // ends properly before Admit puts a new one in its place.
            if (arrival->kind != Packet) Dismiss(door, arrival->peer);
            if (arrival->kind == Connected && IsRunning()) Admit(door, arrival->peer);

            const auto sender = door.connections.find(arrival->peer);
            // Packets from a peer without a connection, such as one just dismissed, are dropped.
            if (arrival->kind != Packet || sender == door.connections.end()) continue;
            NetConnection& connection = *sender->second;
            connection.Deliver(arrival->packet, [&](OpenedMessage& message) { Handle(connection, message); });
        }
    }
}

void ReplicationServer::Admit(Door& door, int peer) {
    auto& connection = door.connections[peer];
    // Others are numbered from 1, as the counter starts at the own client's 0. Unlike peer
    // numbers, these ids are counted across all doors.
    const int id = door.isForOwnClient ? kOwnClientId : ++lastConnectionId;
    connection = std::make_unique<NetConnection>(*door.transport, peer, id);
    // The connection is in the map by now, so the callback finds it in Connections().
    manager->Tell("OnPeerConnected", [&] { manager->OnPeerConnected(connection.get()); });
}

void ReplicationServer::Dismiss(Door& door, int peer) {
    // The node owns the connection until this method returns, which keeps it readable in the
    // callback though Connections() no longer lists it. An unknown peer gives an empty node.
    const auto gone = door.connections.extract(peer);
    if (!gone) return;
    NetConnection& connection = *gone.mapped();
    // From now on MakeReady refuses the connection, even if the callback asks for it.
    connection.isEnding = true;
    // The list holds bare pointers, so the connection must leave it before it is freed.
    std::erase(readyConnections, &connection);
    manager->Tell("OnPeerDisconnected", [&] { manager->OnPeerDisconnected(&connection); });
    // The callback may have removed the player already. One that is kept must not go on pointing
    // to this connection.
    if (connection.player) SetOwner(*connection.player, {});
}

std::vector<Ref<NetConnection>> ReplicationServer::Connections() const {
    std::vector<Ref<NetConnection>> all;
    for (const Door& door : doors) {
        for (const auto& [peer, connection] : door.connections) all.emplace_back(connection.get());
    }
    return all;
}

// Messages that come out of turn throw before the manager's callbacks run, so OnPeerAsksForPlayer
// can count on a ready connection without a player object.
void ReplicationServer::Handle(NetConnection& sender, OpenedMessage& message) {
    switch (message.type) {
        case WireMessage::Ready:
            message.payload.ExpectEnd();
            if (sender.isReady) throw WireError("the connection is ready already");
            return manager->OnPeerReady(&sender);
        case WireMessage::AskForPlayer:
            message.payload.ExpectEnd();
            if (!sender.isReady) throw WireError("the connection is not ready");
            if (sender.player) throw WireError("the connection has a player object already");
            return manager->OnPeerAsksForPlayer(&sender);
        // Client calls are sent along as well, to be refused there with an error that names the
        // call.
        case WireMessage::Command:
        case WireMessage::SiblingCommand:
        case WireMessage::ClientCall:
        case WireMessage::SiblingClientCall: return RunCommand(sender, message);
        default: return ReplicationManager::RunHandler(manager->serverHandlers, sender, message);
    }
}

void ReplicationServer::RunCommand(const NetConnection& sender, OpenedMessage& message) const {
    const auto header = NetObject::CallHeader::Read(message.type, message.payload);
    const auto found = objects.find(header.netId);
    // A destroyed object keeps an empty entry until RemoveDestroyed runs, so both cases count as
    // missing.
    if (found == objects.end() || !found->second) throw WireError(Format("there is no object {0}", header.netId));
    const RemoteCallBase& call = found->second->FindCall(header);
    if (!header.isCommand || call.Target() != CallTarget::Server) {
        throw WireError(Format("RPC {0} called on server", call.Name()));
    }
    // Ownership is checked before the arguments are read, so a foreign command has no effect. A
    // connection may command just its one player object.
    if (found->second != sender.player) throw WireError(Format("it does not own object {0}", header.netId));
    call.Receive(message.payload);
}

void ReplicationServer::MakeReady(NetConnection& connection) {
    if (connection.isReady || connection.isEnding) return;
    // The loop dereferences every entry, so the empty ones have to go first.
    RemoveDestroyed();
    for (const auto& [netId, object] : objects) {
        // The others get the pending changes first, so that the newcomer does not hear of values it starts with.
        SendState(*object, Timing::Now);
        SendSpawn(connection, *object);
    }
    connection.SendMessage(WireMessage::CaughtUp);
    // The connection joins the list after the loop. Earlier, SendState would send it changes of
    // objects whose spawn message it has not had.
    connection.isReady = true;
    readyConnections.push_back(&connection);
}

void ReplicationServer::SetPlayerObject(NetConnection& connection, Ref<Object> player) {
    const Ref<NetObject> object = player ? NetObjectOf(*player) : nullptr;
    if (connection.player && connection.player != object) SetOwner(*connection.player, {});
    if (!object) return;
    // The owner is set before the spawn, so a new object's spawn message already tells the client
    // that it is its own. For an object that is spawned already, SetOwner sends an Ownership
    // message and Spawn does nothing.
    SetOwner(*object, &connection);
    Spawn(*player);
}

// Keeps both sides of the link in step, the object's owner and the connection's player. A former
// player of the new owner must be released beforehand, because its pointer is overwritten here.
void ReplicationServer::SetOwner(NetObject& object, Ref<NetConnection> owner) {
    if (object.owner == owner) return;
    const auto tell = [&](NetConnection& connection, bool isOwn) {
        connection.player = isOwn ? &object : nullptr;
        // Without an id, or for a connection that is not ready, the later spawn message carries
        // the ownership.
        if (!connection.isReady || object.netId == 0) return;
        connection.SendMessage(WireMessage::Ownership, [&](WireWriter& writer) { writer.Write(object.netId, isOwn); });
    };
    if (object.owner) tell(*object.owner, false);
    if (owner) tell(*owner, true);
    object.owner = owner;
    object.isOwnPlayer = owner && owner->Id() == kOwnClientId;
}

void ReplicationServer::Spawn(Object& object) {
    const Ref<NetObject> spawned = NetObjectOf(object);
    if (!spawned || spawned->netId != 0) return;
    // The object has its id, and ready clients have been sent its spawn, before its own spawn
    // callback runs.
    Enrol(*spawned);
    spawned->TellServerSpawn();
}

void ReplicationServer::SpawnSceneObjects() {
    std::vector<Ref<NetObject>> spawned = NetObject::AllOfScenes();
    std::erase_if(spawned, [](Ref<NetObject> object) { return object->netId != 0; });
    // All objects get their ids before the first callback, which may therefore refer to any of
    // them over the network.
    for (const Ref<NetObject> object : spawned) Enrol(*object);
    for (const Ref<NetObject> object : spawned) {
        // An earlier object's callback may have destroyed or unspawned this one.
        if (object && object->netId != 0) object->TellServerSpawn();
    }
}

void ReplicationServer::Enrol(NetObject& object) {
    object.Bind(NextFreeId());
    objects[object.netId] = &object;
    for (NetConnection* connection : readyConnections) SendSpawn(*connection, object);
}

// Ids go round, so that one is used again as late as possible.
uint32_t ReplicationServer::NextFreeId() {
    // With no free id the loop below would not end.
    if (objects.size() >= kMaxNetId) throw std::length_error("Every network id is in use.");
    do {
        // The result lies between 1 and kMaxNetId, and never is 0, which marks an object that is
        // not spawned. If the limit were 5, 4 would lead to 5, and 5 to 1.
        lastNetId = lastNetId % kMaxNetId + 1;
    } while (objects.contains(lastNetId));
    return lastNetId;
}

void ReplicationServer::SendSpawn(NetConnection& connection, const NetObject& object) {
    const WireMessage type = object.IsOfScene() ? WireMessage::SpawnSceneObject : WireMessage::SpawnCopy;
    connection.SendMessage(type, [&](WireWriter& writer) {
        writer.Write(object.netId, object.owner == &connection, object.Key());
        // A client must read the values in this order, and expect a place only for a copy.
        if (!object.IsOfScene()) writer.Write(object.Position(), object.Rotation());
        object.WriteInitialState(writer, connection);
    });
}

void ReplicationServer::Unspawn(Object& object) {
    const Ref<NetObject> spawned = NetObjectOf(object);
    if (!spawned || spawned->netId == 0) return;
    // This needs the object still bound and listed, as do the lines down to Unbind, which use its
    // id and owner. The owner gets no Ownership message, since the object itself goes.
    SendState(*spawned, Timing::Now);
    SendUnspawn(spawned->netId);
    objects.erase(spawned->netId);
    if (spawned->owner) spawned->owner->player = {};
    spawned->Unbind();
}

void ReplicationServer::SendUnspawn(uint32_t netId) {
    for (NetConnection* connection : readyConnections) {
        connection->SendMessage(WireMessage::Unspawn, [&](WireWriter& writer) { writer.Write(netId); });
    }
}

void ReplicationServer::RemoveDestroyed() {
    std::erase_if(objects, [&](const auto& entry) {
        // The entry's key is all that is left to tell clients which object went.
        if (!entry.second) SendUnspawn(entry.first);
        return !entry.second;
    });
}

void ReplicationServer::SendCall(NetObject& object, std::string_view message,
                                 const std::function<bool(const NetConnection&)>& isFor) {
    // The call may rely on values that were set just before it, so they are sent first. Unlike
    // those values, the call also goes to the own client if `isFor` takes it.
    SendState(object, Timing::Now);
    for (NetConnection* connection : readyConnections) {
        if (isFor(*connection)) connection->SendPacket(message);
    }
}

void ReplicationServer::SendChanges() {
    RemoveDestroyed();
    for (const auto& [netId, object] : objects) SendState(*object, Timing::WhenDue);
    for (const Door& door : doors) door.transport->Flush();
}

void ReplicationServer::SendState(const NetObject& object, Timing timing) {
    for (uint32_t index = 0; index < object.parts.size(); ++index) {
        // A part that is gone is skipped but keeps its place, so the indices that clients know do
        // not shift.
        if (Replicated* part = object.parts[index].Get()) SendState(*part, index, timing);
    }
}

// A new audience has seen only the public forms.
void ReplicationServer::FollowAudience(Replicated& part) {
    if (!part.syncedState.HasPrivate()) return;
    const Ref<NetConnection> audience = part.PrivateAudience();
    // -1 stands for no audience; connection ids start at 0.
    const int id = audience ? audience->Id() : -1;
    if (id == part.audienceId) return;
    part.audienceId = id;
    // Everything is sent anew, which gives the new audience the private values as well.
    part.syncedState.MarkAllDirty();
}

void ReplicationServer::SendState(Replicated& part, uint32_t index, Timing timing) {
    FollowAudience(part);
    const uint32_t dirtyMask = part.syncedState.DirtyMask();
    if (dirtyMask == 0 && part.unsettledMask == 0) return;
    const double now = Clock::RealNow();
    // With a next send time of 10.100, a frame at 10.097 sends, since 10.101 is past it, and one
    // at 10.095 waits.
    if (timing == Timing::WhenDue && now + kSendSlackSeconds < part.nextSendTime) return;

    if (dirtyMask != 0) {
        const Reliability reliability = manager ? manager->ReliabilityOf(part.SendChannel()) : Reliability::Reliable;
        SendDelta(WireMessage::State, part, index, dirtyMask, reliability);
        part.syncedState.ClearDirty();
        part.nextSendTime = now + part.SendIntervalSeconds();
        // The time runs from the first change that is not yet settled; later ones do not put it
        // off. This must be tested before the next line fills the mask.
        if (part.unsettledMask == 0) part.settleTime = now + kMaxUnsettledSeconds;
        if (reliability == Reliability::Unreliable) part.unsettledMask |= dirtyMask;
    }
    // Say bit 1 goes out unreliably at second 5. If nothing changes by the next due turn, it is
    // repeated reliably then. If bit 4 changes meanwhile, the mask grows to 5, and both are
    // repeated at second 6 at the latest due turn allows, or at once with Timing::Now.
    if (part.unsettledMask != 0 && (timing == Timing::Now || dirtyMask == 0 || now >= part.settleTime)) {
        SendDelta(WireMessage::SettledState, part, index, std::exchange(part.unsettledMask, 0), Reliability::Reliable);
    }
}

void ReplicationServer::SendDelta(WireMessage type, const Replicated& part, uint32_t index, uint32_t mask,
                                  Reliability reliability) {
    const auto compose = [&](SyncedView view) {
        return ComposeMessage(type, [&](WireWriter& writer) {
            writer.Write(part.NetId(), index);
            part.syncedState.WriteDelta(writer, mask, view);
        });
    };
    // At most two messages are composed, however many connections there are: one with the private
    // values and one without.
    const auto whole = compose(SyncedView::Whole);
    const bool isPrivate = part.syncedState.HasPrivate();
    const auto shown = isPrivate ? compose(SyncedView::Public) : whole;
    const Ref<NetConnection> audience = isPrivate ? part.PrivateAudience() : nullptr;
    for (NetConnection* connection : readyConnections) {
        const auto& message = audience == connection ? whole : shown;
        // The own client shares the server's objects and so has the values already. An empty
        // message is not sent.
        if (message && connection->Id() != kOwnClientId) connection->SendPacket(*message, reliability);
    }
}

}  // namespace duelgate
