/*
 * Plays the client role: Receive polls the transport and passes messages to Handle, or to
 * HandleOnHost if a server runs in the same process. A pure client keeps mirrors of the server's
 * objects in its own map, copied from templates or found in scenes, while a host's client looks up
 * the server's objects. New objects wait in a list until CaughtUp arrives, and later ones are
 * announced at once. The connection exists only from the Connected arrival on, so sending and
 * becoming ready must come after it.
 */
#include "platform/replication/ReplicationClient.h"

#include "platform/log/Guard.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/scene/Template.h"

namespace duelgate {
namespace {

// On a host Replication::Find reads the server's map, so this gives the server's own object, or
// null once the server has dropped it.
Ref<NetObject> FindOnHost(uint32_t netId) {
    const Ref<Object> object = Replication::Find(netId);
    return object ? object->FindComponent<NetObject>() : nullptr;
}

}  // namespace

// The host question is settled here for good, so a host must have its server role in place before
// it makes its client.
ReplicationClient::ReplicationClient(Ref<ReplicationManager> manager, std::unique_ptr<Transport> transport)
    : manager(manager), transport(std::move(transport)), isOfHost(Replication::IsServerActive()) {}

// The connection keeps its memory, for a handler further up the stack.
void ReplicationClient::Stop() {
    // Set first, so that a Receive or Spawn further up the stack sees it when control returns
    // there.
    isStopped = true;
    if (connection) connection->Close();
    transport.reset();
    while (!objects.empty()) Unspawn(objects.begin()->first);
}

void ReplicationClient::Receive() {
    using enum Transport::Arrival::Kind;
    // The limit keeps a flood of messages from holding up the frame; the rest waits for the next
    // one. A handler may stop the client, which resets the transport, so both conditions are
    // tested before every poll.
    for (int count = 0; count < kMaxArrivalsPerFrame && !isStopped && manager; ++count) {
        const auto arrival = transport->Poll();
        if (!arrival) return;
        if (arrival->kind == Connected) {
            connection = std::make_unique<NetConnection>(*transport, arrival->peer, 0);
            manager->Tell("OnConnected", [&] { manager->OnConnected(); });
        } else if (arrival->kind == Disconnected) {
            Roles::Current().StopClient();
            // The loop tested the manager before the role was stopped, so the test is repeated.
            if (manager) manager->Tell("OnDisconnected", [&] { manager->OnDisconnected(); });
        } else {
            connection->Deliver(arrival->packet,
                                [&](OpenedMessage& message) { isOfHost ? HandleOnHost(message) : Handle(message); });
        }
    }
}

void ReplicationClient::BecomeReady() {
    // The exchange lets Ready go out once per connection, however often this is called.
    if (!std::exchange(connection->isReady, true)) connection->SendMessage(WireMessage::Ready);
}

void ReplicationClient::Handle(OpenedMessage& message) {
    WireReader& payload = message.payload;
    switch (message.type) {
        case WireMessage::SpawnCopy:
        case WireMessage::SpawnSceneObject: return Spawn(message);
        case WireMessage::CaughtUp: payload.ExpectEnd(); return FinishCatchingUp();
        case WireMessage::Unspawn: return Unspawn(payload.ReadLast<uint32_t>());
        case WireMessage::Ownership: {
            NetObject& object = Find(payload.Read<uint32_t>());
            object.isOwnPlayer = payload.ReadLast<bool>();
            // Losing an object that is not the current player must leave the player alone: with
            // object 7 as player, a message that 9 is not owned changes nothing, while one about 7
            // clears it.
            if (object.isOwnPlayer || connection->player == &object) {
                connection->player = object.isOwnPlayer ? &object : nullptr;
            }
            return;
        }
        case WireMessage::State: return Find(payload.Read<uint32_t>()).ReadDelta(payload, SyncReading::React);
        case WireMessage::SettledState:
            return Find(payload.Read<uint32_t>()).ReadDelta(payload, SyncReading::ReactIfDifferent);
        case WireMessage::ClientCall:
        case WireMessage::SiblingClientCall:
        // Commands are routed here too, so that RunCall refuses them by name instead of leaving
        // them to the custom handlers.
        case WireMessage::Command:
        case WireMessage::SiblingCommand: return RunCall(message);
        default: return ReplicationManager::RunHandler(manager->clientHandlers, *connection, message);
    }
}

// The objects are the server's own and already hold their values, so for a spawn only the id is
// read and the rest of the payload is left alone.
void ReplicationClient::HandleOnHost(OpenedMessage& message) {
    switch (message.type) {
        case WireMessage::SpawnCopy:
        case WireMessage::SpawnSceneObject: {
            const Ref<NetObject> object = FindOnHost(message.payload.Read<uint32_t>());
            // Ownership is taken from the object, not from the message, so it is the state of now
            // and not that of the sending.
            if (object && object->isOwnPlayer) connection->player = object;
            return Announce(object);
        }
        case WireMessage::Ownership: {
            const Ref<NetObject> object = FindOnHost(message.payload.Read<uint32_t>());
            connection->player = object && object->isOwnPlayer ? object : nullptr;
            return;
        }
        case WireMessage::Unspawn:
            // The object's own flag decides here; the id in the message is not read.
            if (connection->player && !connection->player->isOwnPlayer) connection->player = {};
            return;
        default: return Handle(message);
    }
}

void ReplicationClient::RunCall(OpenedMessage& message) {
    const auto header = NetObject::CallHeader::Read(message.type, message.payload);
    // An unknown id is an error on a pure client, but gives null on a host.
    const Ref<NetObject> object = isOfHost ? FindOnHost(header.netId) : &Find(header.netId);
    if (!object) return;  // The host has removed it since the call was made.
    const RemoteCallBase& call = object->FindCall(header);
    // The declared target is tested as well as the header, so a client-call message that names a
    // command is refused before its method runs.
    if (header.isCommand || call.Target() == CallTarget::Server) {
        throw WireError(Format("Command {0} called on client", call.Name()));
    }
    call.Receive(message.payload);
}

NetObject& ReplicationClient::Find(uint32_t netId) const {
    const auto found = objects.find(netId);
    // An entry whose object has been destroyed locally is treated like a missing one.
    if (found == objects.end() || !found->second) throw WireError(Format("there is no object {0}", netId));
    return *found->second;
}

void ReplicationClient::Spawn(OpenedMessage& message) {
    WireReader& payload = message.payload;
    const auto [netId, isOwn, key] = payload.Read<std::tuple<uint32_t, bool, std::string>>();
    // Tested before anything is made, so a refused id leaves no object behind. Ids 1 to 42949 pass
    // if they are not in the map.
    if (netId == 0 || netId > kMaxNetId || objects.contains(netId)) {
        throw WireError(Format("the id {0} is not free", netId));
    }

    // Both ways check the initial state before they return and leave the payload standing at its
    // start, ready for ReadInitialState below.
    const Ref<NetObject> object =
        message.type == WireMessage::SpawnCopy ? MakeMirror(netId, key, payload) : FindInScenes(key, payload);
    // Making a copy can run game code that stops the client. Stop has then already emptied the
    // map, and an object entered now would stay behind in it.
    if (isStopped) return LetGo(netId, object);
    // Id, ownership and values are all in place before Announce, which ignores an object without
    // an id and may call OnClientSpawn at once.
    objects[netId] = object;
    object->Bind(netId);
    object->isOwnPlayer = isOwn;
    if (isOwn) connection->player = object;
    object->ReadInitialState(payload);
    Announce(object);
}

Ref<NetObject> ReplicationClient::MakeMirror(uint32_t netId, const std::string& key, WireReader& payload) {
    const auto& templates = Roles::Current().templates;
    const auto found = templates.find(key);
    if (found == templates.end() || !found->second.original) {
        throw WireError(Format("no template {0} is registered", key));
    }
    // The entry is copied, because a make handler could register the template again and replace it
    // during the call.
    const auto [original, handlers] = found->second;
    const auto [position, rotation] = payload.Read<std::tuple<Vec3, Quat>>();
    // Checked against the original, so a bad message costs no copy. The check gets its own copy of
    // the reader and does not move this one.
    original->CheckInitialState(payload);

    const Ref<Object> made =
        handlers.make ? handlers.make(position, rotation) : MakeCopy(original->GetObject(), position, rotation);
    const Ref<NetObject> mirror = made ? made->FindComponent<NetObject>() : nullptr;
    // A nonzero id means that the pool handed out an object still in use as another mirror.
    if (!mirror || mirror->netId != 0) throw WireError(Format("no free copy of {0} was made", key));
    // Kept by id, so the object goes back to the pool it came from even if the template gets other
    // handlers meanwhile.
    if (handlers.release) releases[netId] = handlers.release;
    return mirror;
}

Ref<NetObject> ReplicationClient::FindInScenes(const std::string& key, const WireReader& payload) const {
    for (const Ref<NetObject> object : NetObject::AllOfScenes()) {
        // Objects that already have an id are taken, so a second message with the same key gets
        // the next free one.
        if (object->netId != 0 || object->Key() != key) continue;
        object->CheckInitialState(payload);
        return object;
    }
    throw WireError(Format("the scene has no free object {0}", key));
}

void ReplicationClient::Announce(Ref<NetObject> object) {
    // Also covers objects that lost their id while waiting in the list: on a host, an Unspawn
    // message does not remove them from it.
    if (!object || object->netId == 0) return;
    if (hasCaughtUp) return object->TellClientSpawn();
    unannounced.push_back(object);
}

void ReplicationClient::FinishCatchingUp() {
    // Must be set before the loop, or Announce would put the objects back on the list. The list is
    // emptied first, so a callback that unspawns something cannot disturb the iteration.
    hasCaughtUp = true;
    for (const Ref<NetObject> object : std::exchange(unannounced, {})) Announce(object);
}

void ReplicationClient::Unspawn(uint32_t netId) {
    // Taken out of the map before any callback runs, so nothing finds the object half removed, and
    // the loop in Stop always advances.
    const auto entry = objects.extract(netId);
    if (!entry) throw WireError(Format("there is no object {0}", netId));
    const Ref<NetObject> mirror = entry.mapped();
    // An object removed before CaughtUp never hears OnClientSpawn.
    std::erase(unannounced, mirror);
    // The object is already destroyed, but LetGo must still drop its release handler.
    if (!mirror) return LetGo(netId, mirror);

    // What the server's calls set going must not run on into the object's next life.
    for (const Ref<Replicated> part : mirror->parts) {
        if (part) part->StopAllRoutines();
    }
    if (connection->player == mirror) connection->player = {};
    // Has to precede LetGo: a pool may hand the object out again, and MakeMirror refuses one that
    // still has an id.
    mirror->Unbind();
    LetGo(netId, mirror);
}

void ReplicationClient::LetGo(uint32_t netId, Ref<NetObject> mirror) {
    // Extracted even for an empty mirror, so that a later object with the same id does not inherit
    // the handler.
    const auto release = releases.extract(netId);
    if (!mirror) return;
    if (release) {
        Guard([&] { release.mapped()(mirror->GetObject()); }, [] { return "releasing a networked object"; });
    } else if (!mirror->IsOfScene()) {
        // Only copies without a release handler are destroyed. An object of a scene stays, where
        // FindInScenes can pick it up again.
        mirror->GetObject()->Destroy();
    }
}

}  // namespace duelgate
