#pragma once

#include <map>
#include <queue>
#include <string>
#include <vector>

#include "game/core/BaseSingleton.h"
#include "game/lobby/data/Listener.h"
#include "game/lobby/data/UIMessage.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The message bus. It carries only short texts; a listener reads what it needs from the stores when one arrives.
/// Everything waits for one cycle late in the frame, so any call is safe at any time, also from a listener.
class BroadcastManager : public BaseSingleton<BroadcastManager> {
public:
    NAMED_MEMBER_ENUM(EKey, ETC, UI, UI_SYSTEM_MESSAGE, GAME_OPTION_MESSAGE, INPUT_KEY_MESSAGE);
    using Listener = Ref<IListener<std::string>>;

    BroadcastManager();

    /// One that registers twice hears everything twice. One that is destroyed is forgotten.
    void RegistListener(EKey key, Listener listener);
    void UnregistListener(EKey key, Listener listener);

    /// Each listener hears the whole batch before the next hears any of it. Without a listener the batch is lost.
    void Broadcast(EKey key, std::vector<std::string> msgs);

    /// Applies the registrations, then delivers the batches, including those that listeners post meanwhile. A listener
    /// that throws ends the cycle, and the batches after its own wait for the next.
    void RunCycle();

    /// Forgets the listeners, but nothing that is queued.
    void Clear() { listenerLists.clear(); }

private:
    class Invoker;

    struct RegistProc {
        enum class EProcType { Regist, Unregist };

        EKey key;
        Listener listener;
        EProcType procType;
    };

    struct BroadcastProc {
        EKey key;
        std::vector<std::string> msgs;
    };

    void DoProcing(const RegistProc& proc);
    void DoProcing(const BroadcastProc& proc);

    std::map<EKey, std::vector<Listener>> listenerLists;
    std::queue<RegistProc> registProcQueue;
    std::queue<BroadcastProc> broadcastProcQueue;
};

}  // namespace duelgate
