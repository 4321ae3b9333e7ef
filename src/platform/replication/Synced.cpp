/*
 * Ties a synced variable to one bit of its owner's state, which marks it as changed, and runs its
 * change hook.
 */
#include "platform/replication/Synced.h"

#include "platform/log/Guard.h"
#include "platform/object/Lifecycle.h"
#include "platform/replication/Replicated.h"

namespace duelgate {

SyncedBase::SyncedBase(Replicated& owner, const std::type_info& declaringClass)
    : owner(owner), bit(owner.syncedState.Add(*this, declaringClass)) {}

void SyncedBase::MarkDirty() {
    owner.syncedState.MarkDirty(bit);
}

// A component has no object while it is constructed.
bool SyncedBase::HookRunsOnAssignment() const {
    return !isInHook && Replication::IsHost() && owner.GetObject();
}

void SyncedBase::RunHook(const std::function<void()>& callHook) {
    // An assignment made inside the hook does not start it again. Guard keeps exceptions in, so
    // the flag is cleared.
    isInHook = true;
    Guard(callHook, [&] { return "a change hook of " + Lifecycle::Label(owner); });
    isInHook = false;
}

}  // namespace duelgate
