#pragma once

#include <type_traits>

#include "platform/object/Ref.h"

namespace duelgate {

/// An enumerator is passed by value, a text by reference.
template <class T>
using MessageOf = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

/// Hears messages of one type. The class that implements it is also a `Tracked`, as every component is.
template <class T>
class IListener {
public:
    virtual ~IListener() = default;
    virtual void Listen(MessageOf<T> message) = 0;
};

template <class T>
class IBroadcaster {
public:
    virtual ~IBroadcaster() = default;
    virtual void RegistListener(Ref<IListener<T>> listener) = 0;
    virtual void UnregistListener(Ref<IListener<T>> listener) = 0;
    virtual void Broadcast(MessageOf<T> message) = 0;
};

}  // namespace duelgate
