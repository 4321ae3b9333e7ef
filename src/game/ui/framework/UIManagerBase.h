#pragma once

#include <string>
#include <string_view>

#include "game/ui/framework/UIBase.h"
#include "platform/collections/OrderedMap.h"
#include "platform/scene/Scenes.h"

namespace duelgate {

/// The interface of one scene or lobby page. It finds screens by the name of their object. Do not keep a manager across
/// scenes: ask `GetManager` each time.
class UIManagerBase : public Component {
public:
    void Describe(Fields& fields) override;

    /// The first active manager of that class; empty if there is none.
    template <class T>
    static Ref<T> GetManager() {
        if (!instance.As<T>()) instance = Scenes::FindActive<T>();
        return instance.As<T>();
    }

    template <class T>
    static bool TryGetManager(Ref<T>& manager) {
        manager = GetManager<T>();
        return static_cast<bool>(manager);
    }

    /// A screen that was loaded when the manager woke, active or not; of two with one name, the later. Any other name
    /// is an error.
    virtual Ref<UIBase> AccessUIObject(std::string_view uiName);

    /// The same, where a missing screen is to be passed over: empty and no error.
    Ref<UIBase> FindUIObject(std::string_view uiName) const { return mUIDictionary.ValueOr(uiName); }

    virtual void Open() { SetActive(true); }
    virtual void Close() { SetActive(false); }

protected:
    void OnWake() override;

private:
    static inline Ref<UIManagerBase> instance;  // The last that was asked for.
    OrderedMap<std::string, Ref<UIBase>> mUIDictionary;
};

}  // namespace duelgate
