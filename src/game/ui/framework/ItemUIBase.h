#pragma once

#include <string>

#include "game/lobby/data/Listener.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

// A widget that hears messages registers on the channel `UI` while it is enabled, and calls its own `Listen` at once.

/// Base of a list's item that pulls the data of its row.
class ItemUIBase : public Component, public IListener<std::string> {
public:
    void Listen(const std::string&) override {}

    /// Set by the list that makes the item.
    int itemIndex = -1;
};

/// Base of a widget that shows one `T`.
template <class T>
class InfoUIBase : public UIBase, public IListener<std::string> {
public:
    virtual void SetTarget(Ref<T> target) { targetScript = target; }

protected:
    Ref<T> targetScript;
};

}  // namespace duelgate
