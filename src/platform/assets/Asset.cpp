/*
 * Fills an asset's fields from its document, unless its class overrides Load.
 */
#include "platform/assets/Asset.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_ASSET(TextAsset);

void Asset::Load(const DataNode& document) {
    Fields::Of(*this).Load(document, {}, ClassName());
}

}  // namespace duelgate
