#pragma once

#include <utility>

#include "platform/routine/Event.h"

namespace duelgate {

/// A value that tells its listeners whenever it is set, also to what it was.
template <class T>
class NotifiableData {
public:
    const T& Data() const { return m_data; }
    void SetData(T data) {
        m_data = std::move(data);
        Invoke();
    }

    void Invoke() const { m_event.Raise(m_data); }

    // These take what `Event::Add` and `Event::Remove` do.
    void AddListener(auto... listener) { m_event.Add(std::move(listener)...); }
    void RemoveListener(auto... listener) { m_event.Remove(listener...); }

private:
    T m_data{};
    Event<void(T)> m_event;
};

}  // namespace duelgate
