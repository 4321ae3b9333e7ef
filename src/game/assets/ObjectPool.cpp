/*
 * Keeps spare copies of templates so that a spawn can reuse one instead of building it anew.
 * Regist fills a queue through Fill, Instantiate takes from its front, and Destroy puts a copy
 * back at its end. A key must be registered before Instantiate gives anything but an empty
 * reference.
 */
#include "game/assets/ObjectPool.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/units/GameHelper.h"
#include "platform/loop/PerRun.h"
#include "platform/scene/Template.h"

namespace duelgate {
namespace {

PerRun<ObjectPool> instance;

}  // namespace

ObjectPool& ObjectPool::GetInstance(const ObjectPoolKey&) {
    return *instance;
}

// An empty pool is as good as none, and whoever is in the middle of a spawn still holds a pool that exists.
void ObjectPool::Initialize() {
    instance->pool.Clear();
    instance->templates.Clear();
}

void ObjectPool::Destroy(Ref<Object> object, std::string_view key) {
    object->SetPosition(GameHelper::OffenceStayPos);
    object->SetActive(false);
    if (auto* queue = instance->pool.Find(key)) {
        queue->push_back(object);
    } else if (object) {
        object->Destroy();
    }
}

void ObjectPool::Regist(std::string_view key, int count, TemplateType) {
    if (!IsBlankTemplateKey(key)) Fill(key, count, [](Ref<Object> original) { return MakeCopy(original); });
}

void ObjectPool::Regist(std::string_view key, int count, TemplateType, Vec3 position, Quat rotation) {
    Fill(key, count, [&](Ref<Object> original) { return MakeCopy(original, position, rotation); });
}

void ObjectPool::Fill(std::string_view key, int count, const std::function<Ref<Object>(Ref<Object>)>& copy) {
    const Ref<Object> original = ResourceManager::Instance().GetTemplate(key);
    if (!original) return;
    std::deque<Ref<Object>> queue;
    for (int made = 0; made < count; ++made) queue.emplace_back(copy(original))->SetActive(false);
    // Keys enter both maps only here, so a key found in pool has a template too, which Instantiate
    // relies on when the queue runs dry.
    templates[key] = original;
    pool[key] = std::move(queue);
}

Ref<Object> ObjectPool::Instantiate(std::string_view key, Vec3 position, Quat rotation) {
    auto* queue = pool.Find(key);
    if (!queue) return {};

    Ref<Object> object;
    // The pop also runs after the round that finds a live copy, so that copy leaves the queue: of
    // dead, live, live, two are popped and one stays.
    for (; !object && !queue->empty(); queue->pop_front()) object = queue->front();
    if (!object) object = MakeInactiveCopy(templates.At(key));
    object->SetPosition(position);
    object->SetRotation(rotation);
    object->SetActive(true);
    return object;
}

void ObjectPool::Release(std::string_view key) {
    for (const Ref<Object> object : pool.ValueOr(key)) {
        if (object) object->Destroy();
    }
    pool.Remove(key);
}

}  // namespace duelgate
