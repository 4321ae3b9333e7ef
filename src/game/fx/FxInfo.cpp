/*
 * Ties the settings of an effect on a unit's model to their names in the data, all optional.
 */
#include "game/fx/FxInfo.h"

#include "platform/object/Fields.h"

namespace duelgate {

void FxInfo::Describe(Fields& fields) {
    fields.Optional("fxKey", fxKey);
    fields.Optional("fxSpawnTf", fxSpawnTf);
    fields.Optional("fxOffset", fxOffset);
    fields.Optional("isFollowingSpawnTf", isFollowingSpawnTf);
}

}  // namespace duelgate
