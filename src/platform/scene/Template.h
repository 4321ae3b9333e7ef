#pragma once

#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/object/Component.h"

namespace duelgate {

/// A tree of objects to make copies of. Its own objects never wake. The game usually holds one by its root object, or
/// by a component of that.
class Template : public Asset {
public:
    Template();
    ~Template() override;

    Ref<Object> Root() const { return holder->Child(0); }

    /// The roots of all loaded templates.
    static std::vector<Ref<Object>> LoadedRoots();

protected:
    void Load(const DataNode& document) override;
    void Close() override;

private:
    std::unique_ptr<Object> holder;
};

/// Copies a template's object, or a live one, with everything below it; references that point inside the original point
/// inside the copy. The copy has the original's name and local pose, becomes the last child of `parent` (or goes to the
/// top of the active scene) and wakes before this returns, if it is active there.
Ref<Object> MakeCopy(Ref<Object> original, Ref<Object> parent = {});

/// The same, with a pose in the world that the copy has before it wakes.
Ref<Object> MakeCopy(Ref<Object> original, Vec3 position, Quat rotation, Ref<Object> parent = {});

/// The same, switched off: to fill a pool, or to hand the copy its data before it wakes.
Ref<Object> MakeInactiveCopy(Ref<Object> original, Ref<Object> parent = {});

/// The component of `copy` that stands for `original`; `copy` was made from the object of `original`.
Ref<Component> CounterpartIn(Ref<Object> copy, Ref<Component> original);

/// Copies a component's object, and answers that component of the copy.
template <std::derived_from<Component> T>
Ref<T> MakeCopy(Ref<T> original, Ref<Object> parent = {}) {
    return CounterpartIn(MakeCopy(original->GetObject(), parent), original).template As<T>();
}

}  // namespace duelgate
