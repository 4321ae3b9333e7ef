/*
 * Takes a remote call from its declaration to the network. The constructor derives the call's id
 * and enters the call in its component's list; Send then checks the role, lets the NetObject
 * compose the message and hands it on. Commands leave through the client role, client calls
 * through the server role with a filter that picks the connections.
 */
#include "platform/replication/RemoteCall.h"

#include "platform/log/Log.h"
#include "platform/replication/NetObject.h"
#include "platform/replication/ReplicationClient.h"
#include "platform/replication/ReplicationServer.h"
#include "platform/replication/Roles.h"

namespace duelgate {

RemoteCallBase::RemoteCallBase(Replicated& owner, const std::type_info& declaringClass, std::string_view name,
                               CallTarget target)
    : owner(owner),
      name(name),
      target(target),
      id(CallIdOf(TypeName(declaringClass) + (target == CallTarget::Server ? ":Cmd:" : ":Rpc:") + std::string(name))) {
    // The component keeps this address, so the call has to stay where it was built. The list
    // already exists, because the Replicated base is constructed before the members of a derived
    // class.
    owner.remoteCalls.push_back(this);
}

bool RemoteCallBase::RunsAtOnce() const {
    // Client calls take the message path even on a host.
    return target == CallTarget::Server && Replication::IsHost();
}

bool RemoteCallBase::MaySend() const {
    const bool isCommand = target == CallTarget::Server;
    if (isCommand && !Replication::IsClientActive()) {
        Log::Error("Command function {0} called on server.", name);
    } else if (!isCommand && !Replication::IsServerActive()) {
        Log::Error("RPC Function {0} called on client.", name);
    } else if (owner.NetId() == 0) {
        Log::Warning("{0} is not sent: its object is not spawned.", name);
    } else if (isCommand && !owner.IsOwnPlayer()) {
        Log::Warning("{0} is not sent: this client does not own its object.", name);
    } else {
        return true;
    }
    return false;
}

void RemoteCallBase::Send(const PayloadWriter& writeArguments, Reach reach) const {
    if (!MaySend()) return;
    // MaySend has seen a nonzero id, which a component without a NetObject cannot have, so there
    // is something to dereference.
    NetObject& object = *owner.netObject;
    const auto message = object.ComposeCall(*this, writeArguments);
    if (!message) return;
    if (target == CallTarget::Server) return Roles::Current().client->Send(*message);
    // A null audience equals no connection's address: Reach::Audience then selects nobody and
    // Reach::AllButAudience everybody.
    const Ref<NetConnection> audience = reach == Reach::Declared ? nullptr : owner.PrivateAudience();
    Roles::Current().server->SendCall(object, *message, [&](const NetConnection& connection) {
        switch (reach) {
            case Reach::Audience: return audience == &connection;
            case Reach::AllButAudience: return audience != &connection;
            case Reach::Declared: break;
        }
        // Only Reach::Declared gets here. An owner call on an object without an owner matches no
        // connection.
        return target == CallTarget::AllClients || object.owner == &connection;
    });
}

}  // namespace duelgate
