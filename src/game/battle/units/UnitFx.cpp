/*
 * Spawns an effect by key and switches on its Fx_OneTime component if it has one; any other effect
 * is handed back without being started here.
 */
#include "game/battle/units/UnitFx.h"

#include "game/battle/units/SpawnMaster.h"
#include "game/fx/FxBase.h"
#include "platform/object/Object.h"

namespace duelgate {

Ref<Object> PlayOneShotFx(const std::string& key, Vec3 position, Quat rotation) {
    const Ref<Object> fx = SpawnMaster::SpawnEffect(key, position, rotation);
    if (fx) {
        if (const auto oneTime = fx->FindComponent<Fx_OneTime>()) oneTime->On(nullptr);
    }
    return fx;
}

}  // namespace duelgate
