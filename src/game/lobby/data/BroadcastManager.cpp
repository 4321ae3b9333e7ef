/*
 * Queues registrations and messages, and handles them in one pass late in the frame, driven by a
 * component that outlives scene changes. Registrations go first, so a listener that registers
 * after a broadcast in the same frame still hears it, and one that unregisters by then does not.
 */
#include "game/lobby/data/BroadcastManager.h"

#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Component.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

template <class T>
T TakeOldest(std::queue<T>& queue) {
    T oldest = std::move(queue.front());
    // Gone from the queue before it is handled, so a batch whose listener throws is not delivered
    // again.
    queue.pop();
    return oldest;
}

}  // namespace

/// Runs the cycle once a frame, in every scene.
class BroadcastManager::Invoker : public Component {
public:
    Ref<BroadcastManager> manager;

protected:
    // Must not use `manager`, which is set only after `AddComponent` has returned.
    void OnWake() override { Scenes::Keep(GetObject()); }
    void OnLateFrame() override { manager->RunCycle(); }
};

BroadcastManager::BroadcastManager() {
    Object::Create("BroadcastManager")->AddComponent<Invoker>()->manager = this;
}

void BroadcastManager::RegistListener(EKey key, Listener listener) {
    registProcQueue.push({key, listener, RegistProc::EProcType::Regist});
}

void BroadcastManager::UnregistListener(EKey key, Listener listener) {
    registProcQueue.push({key, listener, RegistProc::EProcType::Unregist});
}

void BroadcastManager::Broadcast(EKey key, std::vector<std::string> msgs) {
    broadcastProcQueue.push({key, std::move(msgs)});
}

void BroadcastManager::RunCycle() {
    while (!registProcQueue.empty()) DoProcing(TakeOldest(registProcQueue));
    while (!broadcastProcQueue.empty()) DoProcing(TakeOldest(broadcastProcQueue));
}

void BroadcastManager::DoProcing(const RegistProc& proc) {
    std::vector<Listener>& listeners = listenerLists[proc.key];
    if (proc.procType == RegistProc::EProcType::Regist) {
        listeners.push_back(proc.listener);
    } else {
        Lists::Remove(listeners, proc.listener);
    }
    // Destroyed listeners are swept out here, whenever a registration for their key is handled.
    std::erase(listeners, nullptr);
    // Last, because it ends the life of the list that `listeners` refers to.
    if (listeners.empty()) listenerLists.erase(proc.key);
}

void BroadcastManager::DoProcing(const BroadcastProc& proc) {
    // `find`, because `[]` would add an empty list for a key without listeners.
    const auto channel = listenerLists.find(proc.key);
    if (channel == listenerLists.end()) {
        Log::Info("{0}, Key({1}) Listener not found.", Here(), proc.key);
        return;
    }
    // A copy, because a listener may call `Clear`.
    for (const Listener listener : std::vector(channel->second)) {
        for (const std::string& message : proc.msgs) {
            // Tested for each message, since an earlier one may have destroyed the listener.
            if (listener) listener->Listen(message);
        }
    }
}

}  // namespace duelgate
