/*
 * Keeps the object tree: a parent owns its children and components, and a child points back at its
 * parent. `Adopt` and `Detach` only change links, so the methods around them then tell the
 * components concerned and have `Lifecycle` bring activity up to date. Poses are stored relative
 * to the parent; the world matrix is cached, marked stale down the tree on a change and rebuilt
 * when next read.
 */
#include "platform/object/Object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/object/Component.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/NumberedName.h"
#include "platform/object/UiRect.h"
#include "platform/scene/Scenes.h"

namespace duelgate {
namespace {

// (6, 4, 2) by (2, 0, 1) gives (3, 0, 2).
Vec3 DivideOrZero(Vec3 value, Vec3 divisor) {
    for (int axis = 0; axis < 3; ++axis) value[axis] = divisor[axis] == 0 ? 0 : value[axis] / divisor[axis];
    return value;
}

}  // namespace

Object::Object(std::string name) : name(std::move(name)) {}

Object::~Object() = default;

Ref<Object> Object::Create(std::string name, Ref<Object> parent) {
    Object& home = parent ? *parent : Scenes::ActiveHolder();
    Object& object = home.Adopt(std::unique_ptr<Object>(new Object(std::move(name))));
    Lifecycle::RefreshActivity(object);
    home.NotifyChildrenChanged();
    return &object;
}

std::string Object::Path() const {
    const Ref<Object> above = Parent();
    return above ? above->Path() + "/" + name : name;
}

void Object::SetActive(bool active) {
    if (isActive == active) return;
    isActive = active;
    if (parent) parent->NotifyChildrenChanged();
    Lifecycle::RefreshActivity(*this);
}

void Object::Destroy() {
    // From here on `RefreshRunning` enables nothing in this subtree. `DestroyAfter` leaves the
    // mark off, so its target runs on until its time.
    isDoomed = true;
    Lifecycle::DestroyLater(this, 0);
}

void Object::DestroyAfter(float seconds) {
    Lifecycle::DestroyLater(this, seconds);
}

void Object::DestroyNow() {
    Lifecycle::Destroy(*this);
}

void Object::SetParent(Ref<Object> newParent, KeepPose keep) {
    if (isDying || !parent) return;
    if (newParent && newParent->IsWithin(this)) throw std::invalid_argument(Path() + " cannot be put below itself.");

    Object* home = newParent.Get();
    // In holder/A/B/C, C without a new parent goes up to the holder and lands beside A.
    if (!home) {
        for (home = parent; home->parent;) home = home->parent;
    }
    if (home == parent) return;

    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    // What woke under a doomed parent has not been enabled yet.
    const auto heldBack = Lifecycle::IsDoomed(*this) ? FindAllInChildren<Component>() : std::vector<Ref<Component>>();
    Object& oldHome = *parent;
    home->Adopt(Detach());
    if (rect) rect->Refresh();
    if (keep == KeepPose::World) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        SetLocalScale(DivideOrZero(scale, home->WorldScale()));
    }

    oldHome.NotifyChildrenChanged();
    home->NotifyChildrenChanged();
    Lifecycle::Notify(FindAllInChildren<Component>(Inactive::Include), &Component::OnParentChanged, "OnParentChanged");
    Lifecycle::RefreshActivity(*this);
    // `RefreshActivity` returns early when the move leaves the object as active as before, so
    // these would otherwise stay disabled.
    for (const Ref<Component> component : heldBack) {
        if (component) Lifecycle::RefreshRunning(*component);
    }
}

bool Object::IsWithin(Ref<const Object> ancestor) const {
    for (const Object* object = this; object; object = object->parent) {
        if (object == ancestor.Get()) return true;
    }
    return false;
}

std::vector<Ref<Object>> Object::Children() const {
    std::vector<Ref<Object>> result;
    result.reserve(children.size());
    for (const auto& child : children) result.emplace_back(child.get());
    return result;
}

Ref<Object> Object::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    NumberedName wanted(path.substr(0, slash));
    for (const auto& child : children) {
        // For "Row#2/Icon" the first Row counts 2 down to 1 and the second reaches 0. That child
        // alone is searched for the rest of the path; there is no way back to a later Row.
        if (!wanted.CountsDownAt(child->name)) continue;
        return slash == std::string_view::npos ? child.get() : child->FindChild(path.substr(slash + 1));
    }
    return {};
}

int Object::SiblingPlace() const {
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Object>::get) - siblings.begin());
}

void Object::SetSiblingPlace(int index) {
    if (!parent) return;
    const auto from = parent->children.begin() + SiblingPlace();
    // A place below 0 means the first, and one past the end means the last.
    const auto to = parent->children.begin() + std::clamp(index, 0, parent->ChildCount() - 1);
    if (from == to) return;
    // Moving A of A B C D to place 2 gives B C A D; moving D to place 1 gives A D B C. The
    // siblings in between shift by one and keep their order.
    if (from < to) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    parent->NotifyChildrenChanged();
}

void Object::MoveToLast() {
    if (parent) SetSiblingPlace(parent->ChildCount() - 1);
}

void Object::SetLocalPosition(Vec3 position) {
    if (position == localPosition) return;
    localPosition = position;
    InvalidatePose();
    if (rect) rect->FollowObject();
}

void Object::SetLocalRotation(Quat rotation) {
    // Unit length lets `SetRotation` and `ToLocal` use the conjugate as the inverse.
    localRotation = glm::normalize(rotation);
    InvalidatePose();
}

void Object::SetLocalScale(Vec3 scale) {
    localScale = scale;
    InvalidatePose();
}

void Object::SetPosition(Vec3 position) {
    SetLocalPosition(parent ? parent->ToLocal(position) : position);
}

Quat Object::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Object::SetRotation(Quat rotation) {
    SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * rotation : rotation);
}

Vec3 Object::WorldScale() const {
    return parent ? parent->WorldScale() * localScale : localScale;
}

void Object::LookAt(Vec3 point, Vec3 up) {
    if (point != Position()) SetRotation(LookRotation(point - Position(), up));
}

const Mat4& Object::LocalToWorld() const {
    if (isPoseStale) {
        Mat4 local = glm::mat4_cast(localRotation);
        for (int axis = 0; axis < 3; ++axis) local[axis] *= localScale[axis];
        local[3] = Vec4(localPosition, 1);
        // This freshens the parents too, which `InvalidatePose` relies on when it stops at a stale
        // object.
        localToWorld = parent ? parent->LocalToWorld() * local : local;
        isPoseStale = false;
    }
    return localToWorld;
}

Vec3 Object::ToLocal(Vec3 worldPoint) const {
    // The objects above are undone first, then this one's position, rotation and scale. With local
    // x 10, scale 2 and no rotation, 16 in the parent becomes 3.
    const Vec3 inParent = parent ? parent->ToLocal(worldPoint) : worldPoint;
    return DivideOrZero(glm::conjugate(localRotation) * (inParent - localPosition), localScale);
}

Ref<Component> Object::AddComponent(std::string_view className) {
    const auto factory = ClassRegistry<Component>::Find(className);
    return factory ? AddComponent(factory) : nullptr;
}

Ref<Component> Object::AddComponent(ClassRegistry<Component>::Factory factory) {
    const Ref<Component> component = &Attach(factory);
    // `OnLoaded` comes before waking. On an inactive object `Activate` skips the component, which
    // stays Asleep until the object is activated.
    Lifecycle::Notify({component}, &Component::OnLoaded, "OnLoaded");
    Lifecycle::Activate({component});
    return component;
}

Component& Object::Attach(ClassRegistry<Component>::Factory factory) {
    Component& component = *components.emplace_back(factory());
    component.object = this;
    component.factory = factory;
    if (auto* newRect = dynamic_cast<UiRect*>(&component)) rect = newRect;
    return component;
}

Object& Object::Adopt(std::unique_ptr<Object> child) {
    child->parent = this;
    child->InvalidatePose();
    return *children.emplace_back(std::move(child));
}

std::unique_ptr<Object> Object::Detach() {
    // Needs a parent. The returned pointer is the only owner, so the object dies with it unless it
    // is adopted or buried.
    const auto place = parent->children.begin() + SiblingPlace();
    std::unique_ptr<Object> self = std::move(*place);
    parent->children.erase(place);
    parent = nullptr;
    return self;
}

void Object::NotifyChildrenChanged() {
    if (!components.empty()) {
        // A copy of handles, because a callback may add or remove components.
        Lifecycle::Notify(FindComponents<Component>(), &Component::OnChildrenChanged, "OnChildrenChanged");
    }
}

// A fresh pose implies fresh poses above it, so below a stale one everything is stale already.
void Object::InvalidatePose() {
    // Several moves with no read of `LocalToWorld` between them raise the version once, so whoever
    // compares versions must also read the matrix to learn of the next move.
    if (std::exchange(isPoseStale, true)) return;
    ++poseVersion;
    for (const auto& child : children) child->InvalidatePose();
}

}  // namespace duelgate
