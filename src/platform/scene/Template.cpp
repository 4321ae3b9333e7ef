/*
 * Holds template trees under holders that are never opened, and makes live copies of them or of
 * other objects. Each kind of copy starts in MakeInactiveCopy and is switched on last, if the
 * original is, so a pose can be set in between. Loaded templates enter a shared list, through
 * which searches reach their roots.
 */
#include "platform/scene/Template.h"

#include <algorithm>

#include "platform/object/Lifecycle.h"
#include "platform/object/LiveList.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

LiveList<Template> loadedTemplates;

Ref<Object> ActivateLike(Ref<Object> copy, bool active) {
    copy->SetActive(active);
    return copy;
}

}  // namespace

REGISTER_ASSET(Template);

Template::Template() : holder(Lifecycle::MakeHolder()) {}

Template::~Template() = default;

void Template::Load(const DataNode& document) {
    loadedTemplates.Add(this);
    // The whole document is one object, named after the asset, and becomes the holder's child 0,
    // which Root answers.
    ObjectBuilder::Build({{Name(), document}}, *holder);
}

void Template::Close() {
    loadedTemplates.Remove(this);
    Lifecycle::Close(*holder);
    Asset::Close();
}

std::vector<Ref<Object>> Template::LoadedRoots() {
    std::vector<Ref<Object>> roots;
    loadedTemplates.ForEach([&](const Template& loaded) {
        // There is no root if the object couldn't be built.
        if (loaded.Root()) roots.push_back(loaded.Root());
    });
    return roots;
}

Ref<Object> MakeCopy(Ref<Object> original, Ref<Object> parent) {
    return ActivateLike(MakeInactiveCopy(original, parent), original->IsActive());
}

Ref<Object> MakeCopy(Ref<Object> original, Vec3 position, Quat rotation, Ref<Object> parent) {
    const Ref<Object> copy = MakeInactiveCopy(original, parent);
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    return ActivateLike(copy, original->IsActive());
}

Ref<Object> MakeInactiveCopy(Ref<Object> original, Ref<Object> parent) {
    return ObjectBuilder::Copy(*original, parent ? *parent : Scenes::ActiveHolder());
}

Ref<Component> CounterpartIn(Ref<Object> copy, Ref<Component> original) {
    if (!copy) return {};
    const auto originals = original->GetObject()->FindComponents<Component>();
    const auto copies = copy->FindComponents<Component>();
    // Pairs by position: the original's third component gives the copy's third. This holds as long
    // as neither object's list of components has changed since copying.
    const size_t index = std::ranges::find(originals, original) - originals.begin();
    return index < copies.size() ? copies[index] : nullptr;
}

}  // namespace duelgate
