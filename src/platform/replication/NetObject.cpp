/*
 * Gives an object its network identity and moves the state and calls of its Replicated components
 * to and from the wire. Bind collects those components into `parts`, whose order numbers them in
 * messages, so both sides must have them in the same order. Incoming state is checked in full
 * before it is stored. Calls are addressed by id and, where several components share an id, by
 * their place among them.
 */
#include "platform/replication/NetObject.h"

#include <algorithm>

#include "platform/log/Guard.h"
#include "platform/object/Fields.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

/// The object's path, with siblings of one name told apart as content does it: "Field/Stone#2".
std::string NumberedPath(const Object& object) {
    const Ref<Object> parent = object.Parent();
    if (!parent) return object.Name();
    int number = 1;
    // Counts earlier siblings of the same name: after a Tree and a Stone, a second Stone gets 2,
    // while the first has no suffix.
    for (int i = 0, place = object.SiblingPlace(); i < place; ++i) number += parent->Child(i)->Name() == object.Name();
    return NumberedPath(*parent) + "/" + object.Name() + (number > 1 ? Format("#{0}", number) : "");
}

}  // namespace

REGISTER_COMPONENT(NetObject);

template <>
struct FieldTraits<NetObject::Origin> {
    static void Load(NetObject::Origin&, const DataNode& node, const FieldSite&) {
        node.Fail("the origin is not for content to set");
    }

    // What lies inside a copied piece of scenery still counts as part of the scene.
    static void Copy(NetObject::Origin& copy, const NetObject::Origin& original, const CopyMap& map) {
        const Ref<Object> parent = map(original.parent);
        // A copy that keeps the original's parent is a separate copy. One whose parent was copied
        // along with it has a new parent and takes over the original's flag.
        copy = {original.key, parent, original.isCopy || parent == original.parent};
    }
};

void NetObject::Describe(Fields& fields) {
    fields.Optional("origin", origin);
}

void NetObject::OnLoaded() {
    // A copy of an object that has already recorded its origin brings the key along and keeps it.
    if (!origin.key.empty()) return;
    origin.key = origin.isCopy ? Name() : NumberedPath(*GetObject());
    origin.parent = GetObject()->Parent();
}

std::vector<Ref<NetObject>> NetObject::AllOfScenes() {
    std::vector<Ref<NetObject>> found;
    for (const Ref<Object> top : Scenes::TopObjects()) {
        for (const Ref<NetObject> each : top->FindAllInChildren<NetObject>(Inactive::Include)) {
            if (each->IsOfScene()) found.push_back(each);
        }
    }
    return found;
}

void NetObject::Bind(uint32_t id) {
    netId = id;
    parts = GetObject()->FindComponents<Replicated>();
    for (const Ref<Replicated> part : parts) {
        part->netObject = this;
        part->syncedState.ClearDirty();
        part->unsettledMask = 0;
    }
}

void NetObject::Unbind() {
    netId = 0;
    isOwnPlayer = false;
    owner = {};
    // Told last, so the listeners already see the id and owner reset.
    Tell(&Replicated::OnUnspawn, "OnUnspawn");
}

void NetObject::Tell(void (Replicated::*callback)(), const char* callbackName) {
    // Goes through a copy, since a callback may change `parts`. The test for empty covers
    // components that an earlier callback destroyed.
    for (const Ref<Replicated> part : std::vector(parts)) {
        if (!part) continue;
        Replicated& listener = *part;
        Guard([&] { (listener.*callback)(); }, [&] { return callbackName + (" of " + Lifecycle::Label(listener)); });
    }
}

void NetObject::WriteInitialState(WireWriter& writer, const NetConnection& connection) const {
    for (const Ref<Replicated> part : parts) {
        // The states follow one another without an index, so leaving one out would make the
        // receiver read the next into the wrong component.
        if (!part) throw WireError(Name() + " cannot be sent: it has lost a networked component.");
        part->syncedState.WriteInitial(writer, part->ViewFor(connection));
    }
}

// Looks the components up afresh instead of using `parts`, so it also works before Bind. The
// reader is taken by value, so the caller's place in the payload does not move.
void NetObject::CheckInitialState(WireReader payload) const {
    for (const Ref<Replicated> part : GetObject()->FindComponents<Replicated>()) {
        part->syncedState.ReadInitial(payload, SyncReading::Check);
    }
    payload.ExpectEnd();
}

void NetObject::ReadInitialState(WireReader& payload) const {
    // Throws on a malformed payload before any component has stored a value.
    CheckInitialState(payload);
    for (const Ref<Replicated> part : parts) part->syncedState.ReadInitial(payload, SyncReading::Store);
}

void NetObject::ReadDelta(WireReader& payload, SyncReading reading) const {
    const auto index = payload.Read<uint32_t>();
    if (index >= parts.size() || !parts[index]) throw WireError(Format("{0} has no component {1}", Name(), index));
    const SyncedState& state = parts[index]->syncedState;

    // The trial runs on a copy up to the end of the payload, so a delta with a bad tail changes
    // nothing. The real reading then starts from the same place.
    WireReader trial = payload;
    state.ReadDelta(trial, SyncReading::Check);
    trial.ExpectEnd();
    state.ReadDelta(payload, reading);
}

NetObject::CallHeader NetObject::CallHeader::Read(WireMessage type, WireReader& payload) {
    const bool isForSibling = type == WireMessage::SiblingCommand || type == WireMessage::SiblingClientCall;
    const bool isCommand = type == WireMessage::Command || type == WireMessage::SiblingCommand;
    // Braces evaluate from left to right, so the fields are read in the order in which ComposeCall
    // writes them.
    return {isCommand, isForSibling ? payload.Read<uint32_t>() : 0, payload.Read<uint32_t>(), payload.Read<uint32_t>()};
}

// A call's id names a class, not a component. The plain message is for the first component that has the call.
std::optional<std::string> NetObject::ComposeCall(const RemoteCallBase& call,
                                                  const PayloadWriter& writeArguments) const {
    using enum WireMessage;
    const auto siblings = CallsWithId(call.Id());
    // If two components have the same call, the first gets 0 and sends the plain message without
    // an index; the second gets 1 and sends the sibling form.
    const auto siblingIndex = static_cast<uint32_t>(std::ranges::find(siblings, &call) - siblings.begin());
    const bool isCommand = call.Target() == CallTarget::Server;
    const WireMessage type =
        siblingIndex == 0 ? (isCommand ? Command : ClientCall) : (isCommand ? SiblingCommand : SiblingClientCall);
    return ComposeMessage(type, [&](WireWriter& writer) {
        if (siblingIndex > 0) writer.Write(siblingIndex);
        writer.Write(call.Id(), netId);
        writeArguments(writer);
    });
}

const RemoteCallBase& NetObject::FindCall(const CallHeader& header) const {
    const auto siblings = CallsWithId(header.callId);
    // The index comes from the wire. With no matching call the list is empty, so even index 0 is
    // refused.
    if (header.siblingIndex >= siblings.size()) throw WireError(Format("{0} has no call {1}", Name(), header.callId));
    return *siblings[header.siblingIndex];
}

std::vector<const RemoteCallBase*> NetObject::CallsWithId(uint32_t callId) const {
    std::vector<const RemoteCallBase*> found;
    for (const Ref<Replicated> part : parts) {
        if (!part) continue;
        for (const RemoteCallBase* call : part->remoteCalls) {
            if (call->Id() == callId) found.push_back(call);
        }
    }
    return found;
}

}  // namespace duelgate
