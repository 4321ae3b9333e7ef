#pragma once

namespace duelgate {

/// Marks a class that may reach the object pool. Everyone else goes through a factory.
class ObjectPoolKey {};

}  // namespace duelgate
