#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "game/assets/IObjectSpawner.h"
#include "game/assets/ObjectPoolKey.h"
#include "game/assets/TemplateType.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// Inactive copies of templates by key, handed out first in, first out. The copies belong to the scene in which they
/// were made, and the pool passes over those that went with it.
class ObjectPool : public IObjectSpawner {
public:
    static ObjectPool& GetInstance(const ObjectPoolKey&);

    /// Forgets the pool. What is released after that is destroyed, until its key is registered again.
    static void Initialize();

    /// Parks a copy for its next use; destroys it if its key is not registered. Release a copy once.
    static void Destroy(Ref<Object> object, std::string_view key);

    /// Makes `count` copies, in place of those that the key had. A key without a template stays unregistered.
    void Regist(std::string_view key, int count, TemplateType type);
    void Regist(std::string_view key, int count, TemplateType type, Vec3 position, Quat rotation);

    Ref<Object> Instantiate(std::string_view key, Vec3 position, Quat rotation) override;

    /// Destroys the key's waiting copies, and unregisters it.
    void Release(std::string_view key);

private:
    void Fill(std::string_view key, int count, const std::function<Ref<Object>(Ref<Object>)>& copy);

    OrderedMap<std::string, std::deque<Ref<Object>>> pool;
    OrderedMap<std::string, Ref<Object>> templates;
};

/// Whether a key stands for nothing: it is empty, or is the ghost's key of an empty one.
inline bool IsBlankTemplateKey(std::string_view key) {
    return key.empty() || key == "_D";
}

}  // namespace duelgate
