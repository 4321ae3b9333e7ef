#include "platform/ui/LayoutElement.h"

namespace duelgate {

// PENDING: the layouts define this; delete this file when they are here.
[[gnu::weak]] void MarkLayoutDirty(Ref<Object>) {}

}  // namespace duelgate
