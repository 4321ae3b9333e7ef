/*
 * Answers a component's questions about identity and ownership through its NetObject, with 0,
 * false or null while it has none.
 */
#include "platform/replication/Replicated.h"

#include "platform/replication/NetConnection.h"
#include "platform/replication/NetObject.h"

namespace duelgate {

uint32_t Replicated::NetId() const {
    return netObject ? netObject->NetId() : 0;
}

bool Replicated::IsOwnPlayer() const {
    return netObject && netObject->IsOwnPlayer();
}

Ref<NetConnection> Replicated::OwnerConnection() const {
    return netObject ? netObject->OwnerConnection() : nullptr;
}

Ref<NetConnection> Replicated::PrivateAudience() const {
    return OwnerConnection();
}

SyncedView Replicated::ViewFor(const NetConnection& connection) const {
    // Without private variables every connection gets the whole form. With them and a null
    // audience, none does.
    return !syncedState.HasPrivate() || PrivateAudience() == &connection ? SyncedView::Whole : SyncedView::Public;
}

}  // namespace duelgate
