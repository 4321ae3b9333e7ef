#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/object/ClassRegistry.h"
#include "platform/object/Layer.h"
#include "platform/object/Ref.h"

namespace duelgate {

class Component;
class UiRect;

/// Whether a search enters children that are switched off.
enum class Inactive { Skip, Include };

/// Which pose an object keeps when it gets another parent.
enum class KeepPose { Local, World };

/// A thing in a scene or a template: a name, a pose, ordered children, and the components that make it do something.
class Object final : public Tracked {
public:
    /// A new active object: the last child of `parent`, or without one at the top of the active scene.
    static Ref<Object> Create(std::string name, Ref<Object> parent = {});
    ~Object() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    Layer GetLayer() const { return layer; }
    void SetLayer(Layer newLayer) { layer = newLayer; }

    /// The names from the top of the scene or template down to this object, joined by "/".
    std::string Path() const;

    // Life

    /// The object's own flag.
    bool IsActive() const { return isActive; }

    /// Whether this object and all above it are active, in a loaded scene. A template never is.
    bool IsActiveInHierarchy() const { return isActiveInHierarchy; }

    /// Runs the wake, enable or disable callbacks that the change calls for before it returns.
    void SetActive(bool active);

    /// Destroys the object with everything below it at the end of the frame.
    void Destroy();
    void DestroyAfter(float seconds);

    /// Destroys it at once. Its memory stays until the end of the frame, so a caller up the stack is safe.
    void DestroyNow();

    // Hierarchy

    /// Empty at the top of a scene or template.
    Ref<Object> Parent() const { return parent && parent->parent ? parent : nullptr; }

    /// Makes this the last child of `newParent`, or without one a top object of its scene.
    void SetParent(Ref<Object> newParent, KeepPose keep = KeepPose::Local);

    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(Ref<const Object> ancestor) const;

    int ChildCount() const { return static_cast<int>(children.size()); }

    /// Empty if there is no such child.
    Ref<Object> Child(int index) const { return index >= 0 && index < ChildCount() ? children[index].get() : nullptr; }
    std::vector<Ref<Object>> Children() const;

    /// The object at a path of names such as "Buttons/Yes", active or not. "Row#2" is the second child named "Row".
    Ref<Object> FindChild(std::string_view path) const;

    /// The place among the siblings. Later ones are drawn over earlier ones.
    int SiblingPlace() const;
    void SetSiblingPlace(int index);
    void MoveToFirst() { SetSiblingPlace(0); }
    void MoveToLast();

    // Pose: relative to the parent where it says "local", else in the world. Angles are in degrees.

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalEuler() const { return ToEuler(localRotation); }
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }

    Vec3 Position() const { return LocalToWorld()[3]; }
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 Euler() const { return ToEuler(Rotation()); }
    void SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }

    /// The product of the scales from the top down.
    Vec3 WorldScale() const;

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    void LookAt(Vec3 point, Vec3 up = kUp);

    const Mat4& LocalToWorld() const;
    /// Changes whenever the pose in the world may have changed: its own, or that of an object above it.
    uint64_t PoseVersion() const { return poseVersion; }
    Vec3 ToWorld(Vec3 localPoint) const { return LocalToWorld() * Vec4(localPoint, 1); }

    /// An axis that is scaled to nothing gives 0.
    Vec3 ToLocal(Vec3 worldPoint) const;

    /// The rectangle of an interface object; empty for any other.
    Ref<UiRect> GetRect() const { return rect; }

    // Components. `T` is a component class, a base class or an interface; results come in scene order.

    /// On an active object the component wakes at once.
    template <class T>
    Ref<T> AddComponent() {
        return AddComponent(&ClassRegistry<Component>::Make<T>).template As<T>();
    }

    /// Empty if no component class has that name.
    Ref<Component> AddComponent(std::string_view className);

    template <class T>
    Ref<T> FindOrAddComponent() {
        const Ref<T> present = FindComponent<T>();
        return present ? present : AddComponent<T>();
    }

    template <class T>
    Ref<T> FindComponent() const {
        for (const auto& component : components) {
            if (T* found = dynamic_cast<T*>(component.get())) return found;
        }
        return {};
    }

    template <class T>
    std::vector<Ref<T>> FindComponents() const {
        std::vector<Ref<T>> found;
        CollectOwn(found);
        return found;
    }

    /// Searches this object, then everything below it.
    template <class T>
    Ref<T> FindInChildren(Inactive inactive = Inactive::Skip) const {
        if (const Ref<T> own = FindComponent<T>()) return own;
        for (const auto& child : children) {
            if (!child->isActive && inactive == Inactive::Skip) continue;
            if (const Ref<T> found = child->FindInChildren<T>(inactive)) return found;
        }
        return {};
    }

    template <class T>
    std::vector<Ref<T>> FindAllInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<Ref<T>> found;
        CollectBelow(found, inactive);
        return found;
    }

    /// Searches this object, then upward, whether active or not.
    template <class T>
    Ref<T> FindInParents() const {
        for (const Object* object = this; object; object = object->parent) {
            if (const Ref<T> found = object->FindComponent<T>()) return found;
        }
        return {};
    }

private:
    friend class Lifecycle;
    friend class ObjectBuilder;
    friend class UiRect;

    explicit Object(std::string name);

    Object& Adopt(std::unique_ptr<Object> child);
    std::unique_ptr<Object> Detach();
    Ref<Component> AddComponent(ClassRegistry<Component>::Factory factory);
    Component& Attach(ClassRegistry<Component>::Factory factory);
    void NotifyChildrenChanged();
    void InvalidatePose();

    template <class T>
    void CollectOwn(std::vector<Ref<T>>& found) const {
        for (const auto& component : components) {
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
    }

    template <class T>
    void CollectBelow(std::vector<Ref<T>>& found, Inactive inactive) const {
        CollectOwn(found);
        for (const auto& child : children) {
            if (child->isActive || inactive == Inactive::Include) child->CollectBelow(found, inactive);
        }
    }

    std::string name;
    std::string tag;
    Layer layer;
    bool isActive = true;
    bool isActiveInHierarchy = false;
    bool isDoomed = false;  // To be destroyed at the end of the frame.
    bool isDying = false;

    // Each scene and template hangs under a holder: an object without a parent, which the game never sees.
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    Ref<UiRect> rect;

    Vec3 localPosition{0};
    Quat localRotation = kNoRotation;
    Vec3 localScale{1};
    mutable Mat4 localToWorld{1};
    mutable bool isPoseStale = true;
    uint64_t poseVersion = 0;
};

}  // namespace duelgate
