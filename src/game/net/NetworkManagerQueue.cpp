/*
 * Runs network actions one after another and tracks what is still in flight. Actions go to
 * `curNetworkSAQ` until `InvokeNA` starts a run; later ones wait in `processQueue` and form the
 * next run. `OnRunEnded` starts that run, or calls `onEndInvokeNA` once nothing waits.
 */
#include "game/net/NetworkManager.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"

namespace duelgate {

bool NetworkManager::EnqueueNA(Action action) {
    if (curNetworkSAQ->IsInvoked()) {
        processQueue.push_back(std::move(action));
    } else {
        curNetworkSAQ->EnqueueAction(std::move(action), [this] { return isCanRequestCondtion(); });
    }
    return true;
}

void NetworkManager::InvokeNA() {
    if (curNetworkSAQ->IsInvoked()) return Log::Info("{0}, already invoking..", Here());
    curNetworkSAQ->SequentialInvoke(NAQInvoker(), [this] { OnRunEnded(); });
}

void NetworkManager::OnRunEnded() {
    // A queue resets itself after its end callback, so the next run needs another.
    curNetworkSAQ = std::make_unique<SequentialActionQueue>();
    if (processQueue.empty()) {
        // Emptied before the call, so the callback runs once and may set a new one for a later
        // run.
        if (const Action onEnd = std::exchange(onEndInvokeNA, {})) onEnd();
        return;
    }
    // The list is moved out first, and the fresh queue is not running yet, so these actions land
    // in it with their request condition.
    for (Action& action : std::exchange(processQueue, {})) {
        if (action) EnqueueNA(std::move(action));
    }
    InvokeNA();
}

bool NetworkManager::IsRequesting() {
    const Ref<NetworkManager> hub = Instance();
    return hub && (hub->curNetworkSAQ->IsInvoked() || hub->requestCount > 0);
}

void NetworkManager::InitializeNAQ() {
    NAQInvoker()->StopAllRoutines();
    onEndInvokeNA = nullptr;
    processQueue.clear();
    curNetworkSAQ->Release();
    requestCount = 0;
}

Ref<NetworkManager::Invoker> NetworkManager::NAQInvoker() {
    if (!m_NAQInvoker) m_NAQInvoker = Object::Create("NAQInvoker", GetObject())->AddComponent<Invoker>();
    return m_NAQInvoker;
}

void NetworkManager::RemoveObjForRequestProcessing(std::string_view name) {
    if (objectsForReqeustProcessing.Remove(name))
        Log::Info("NetworkManager : AddObjForRequestProcessing, Remove Object({0})", name);
}

void NetworkManager::RecvData() {
    // Stops at 0: a count of 3 becomes 2, while 1 or less becomes 0 and clears the objects held
    // for the requests.
    if (requestCount > 1) {
        --requestCount;
    } else {
        requestCount = 0;
        objectsForReqeustProcessing.Clear();
    }
}

}  // namespace duelgate
