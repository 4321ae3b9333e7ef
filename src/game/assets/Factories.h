#pragma once

#include <string_view>

#include "game/assets/ObjectPool.h"

namespace duelgate {

/// Spawns from the object pool, and registers a key the first time that it is asked for.
template <TemplateType Group>
class PooledFactory : public ObjectPoolKey {
public:
    /// Empty if the key has no template.
    Ref<Object> Spawn(std::string_view key, Vec3 position, Quat rotation = kNoRotation) const {
        ObjectPool& pool = ObjectPool::GetInstance(*this);
        if (const Ref<Object> object = pool.Instantiate(key, position, rotation)) return object;
        pool.Regist(key, 1, Group);
        return pool.Instantiate(key, position, rotation);
    }
};

class UIFactory : public PooledFactory<TemplateType::Common_UI> {};
class EffectFactory : public PooledFactory<TemplateType::Common_Fx> {};
class EtcFactory : public PooledFactory<TemplateType::Ingame_Etc> {};

// Backgrounds lie in their scenes and sounds have pools of their own, so these two spawn nothing.
class BackgroundObjectFactory : public ObjectPoolKey {};
class SoundFactory : public ObjectPoolKey {};

}  // namespace duelgate
