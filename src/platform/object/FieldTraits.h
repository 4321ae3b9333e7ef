// The kinds of value that a field can hold. Part of Fields.h.
#pragma once

#include "platform/object/Fields.h"

namespace duelgate {

// These overloads decide what `HasPlainForm` accepts. The value is taken by non-const reference,
// so numbers are not converted to fit: a `short` field matches none of them.
void LoadPlain(bool& value, const DataNode& node);
void LoadPlain(int& value, const DataNode& node);
void LoadPlain(int64_t& value, const DataNode& node);
void LoadPlain(float& value, const DataNode& node);
void LoadPlain(double& value, const DataNode& node);
void LoadPlain(std::string& value, const DataNode& node);
void LoadPlain(Vec2& value, const DataNode& node);
void LoadPlain(Vec2i& value, const DataNode& node);
void LoadPlain(Vec3& value, const DataNode& node);
void LoadPlain(Vec4& value, const DataNode& node);
void LoadPlain(Quat& value, const DataNode& node);
void LoadPlain(Color& value, const DataNode& node);
void LoadPlain(Rect& value, const DataNode& node);
void LoadPlain(Insets& value, const DataNode& node);
void LoadPlain(DataNode& value, const DataNode& node);
int32_t ReadEnumerator(const EnumTable& table, const DataNode& node);

// The concepts choose among the specialisations below. A type that meets two of them, say with
// both `Describe` and `FromData`, makes the choice ambiguous and does not compile.
template <class T>
concept HasPlainForm = requires(T& value, const DataNode& node) { LoadPlain(value, node); };

template <class T>
concept HasDescribe = requires(T& value, Fields& fields) { value.Describe(fields); };

template <class T>
concept HasFromData = requires(const DataNode& node) { T::FromData(node); };

// There is no `Copy` here, nor for `FromData` types and enumerators, so `CopyValue` falls back on
// assignment.
template <HasPlainForm T>
struct FieldTraits<T> {
    static void Load(T& value, const DataNode& node, const FieldSite&) { LoadPlain(value, node); }
};

template <HasFromData T>
struct FieldTraits<T> {
    // Since copies are assigned, a `Ref` held inside such a type is not redirected to the copied
    // object; a type that needs this should have `Describe` instead.
    static void Load(T& value, const DataNode& node, const FieldSite&) { value = T::FromData(node); }
};

template <NamedEnum T>
struct FieldTraits<T> {
    static void Load(T& value, const DataNode& node, const FieldSite&) {
        value = static_cast<T>(ReadEnumerator(EnumTableOf(value), node));
    }
};

template <HasDescribe T>
struct FieldTraits<T> {
    static void Load(T& value, const DataNode& node, const FieldSite& site) {
        // The list holds pointers into `value`, so it is used at once and not kept. Members that
        // the map does not mention keep their defaults.
        Fields::Of(value).Load(node, site, TypeName(typeid(T)));
    }
    static void Copy(T& copy, const T& original, const CopyMap& map) {
        // `Describe` only lists members; nothing writes through the original's list.
        Fields::Of(copy).CopyFrom(Fields::Of(const_cast<T&>(original)), map);
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    // For a class that is only declared, `derived_from` below could not tell an asset from a
    // component.
    static_assert(requires { sizeof(T); }, "Include the header of a field's class in the file of its Describe.");

    static void Load(Ref<T>& value, const DataNode& node, const FieldSite& site) {
        if (node.IsNull()) {
            value = nullptr;
        } else if constexpr (std::derived_from<T, Asset>) {
            value = Assets::Find<T>(node.AsText());
            if (!value) node.Expected("the id of a " + TypeName(typeid(T)) + " that can be used from here");
        } else if constexpr (std::same_as<T, Object>) {
            value = site.FindObject(node);
        } else {
            // The first component that is a `T` wins. With a name after ":", there is at most one
            // candidate, and if it is of another class the loop ends without a result and the
            // error below follows.
            for (const Ref<Component> component : site.FindComponents(node)) {
                value = component.As<T>();
                if (value) return;
            }
            node.Expected("an object with a " + TypeName(typeid(T)));
        }
    }
    static void Copy(Ref<T>& copy, Ref<T> original, const CopyMap& map) { copy = map(original); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(std::vector<T>& values, const DataNode& node, const FieldSite& site) {
        // Content replaces the list: defaults put there by a constructor are dropped, not
        // extended.
        values.clear();
        // Each element is made first and then filled in place, before the next one can move it.
        // `Load` needs a real `T&`, which rules out a vector of `bool`.
        for (const DataNode& item : node.Items()) FieldTraits<T>::Load(values.emplace_back(), item, site);
    }
    static void Copy(std::vector<T>& copy, const std::vector<T>& original, const CopyMap& map) {
        copy.clear();
        // Items go through `CopyValue` rather than plain vector assignment, so that references
        // within them are mapped too.
        for (const T& item : original) CopyValue(copy.emplace_back(), item, map);
    }
};

template <class T, size_t Count>
struct FieldTraits<std::array<T, Count>> {
    static void Load(std::array<T, Count>& values, const DataNode& node, const FieldSite& site) {
        // The count must match exactly, as a fixed array has no way to mark elements as unset.
        if (node.Items().size() != Count) node.Expected("a list of " + std::to_string(Count));
        for (size_t i = 0; i < Count; ++i) FieldTraits<T>::Load(values[i], node.Items()[i], site);
    }
    static void Copy(std::array<T, Count>& copy, const std::array<T, Count>& original, const CopyMap& map) {
        for (size_t i = 0; i < Count; ++i) CopyValue(copy[i], original[i], map);
    }
};

template <class Key, class T>
struct FieldTraits<OrderedMap<Key, T>> {
    static void Load(OrderedMap<Key, T>& values, const DataNode& node, const FieldSite& site) {
        values.Clear();
        for (const auto& [key, item] : node.Entries()) {
            // The key is wrapped in a node so that the key type's own traits can read it,
            // enumerators included. It borrows the item's place, so a mistake in the key is
            // reported there.
            FieldTraits<T>::Load(values[ReadValue<Key>(DataNode::Scalar(key, item.Place()))], item, site);
        }
    }
    static void Copy(OrderedMap<Key, T>& copy, const OrderedMap<Key, T>& original, const CopyMap& map) {
        copy.Clear();
        for (const auto& [key, item] : original) CopyValue(copy[key], item, map);
    }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static void Load(std::optional<T>& value, const DataNode& node, const FieldSite& site) {
        value.reset();
        // Null means no value, which differs from a zero: for an optional number, a null leaves it
        // empty and 0 gives it the value 0.
        if (!node.IsNull()) FieldTraits<T>::Load(value.emplace(), node, site);
    }
    static void Copy(std::optional<T>& copy, const std::optional<T>& original, const CopyMap& map) {
        copy.reset();
        if (original) CopyValue(copy.emplace(), *original, map);
    }
};

/// A copy gets a record of its own.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Load(std::shared_ptr<T>& value, const DataNode& node, const FieldSite& site) {
        value = node.IsNull() ? nullptr : std::make_shared<T>();
        if (value) FieldTraits<T>::Load(*value, node, site);
    }
    static void Copy(std::shared_ptr<T>& copy, const std::shared_ptr<T>& original, const CopyMap& map) {
        // Two pointers that share a record in the original get separate records in the copy. The
        // new record is a plain `T`, even if the original's is of a derived class.
        copy = original ? std::make_shared<T>() : nullptr;
        if (copy) CopyValue(*copy, *original, map);
    }
};

/// A copy gets the bound calls, but not the listeners that code added.
template <class... Arguments>
struct FieldTraits<Event<void(Arguments...)>> {
    using Target = Event<void(Arguments...)>;

    static void Load(Target& event, const DataNode& node, const FieldSite& site) {
        // The added `nullptr_t` gives the tuple a first element even for an event without
        // arguments. For an event with several, only the first type counts, since an action takes
        // at most one value.
        const std::type_info& argumentType = typeid(std::tuple_element_t<0, std::tuple<Arguments..., std::nullptr_t>>);
        event.BoundCalls().clear();
        // A single call may stand without a list around it; it is treated as a list of one.
        for (const DataNode& call : node.IsList() || node.IsNull() ? node.Items() : std::vector{node}) {
            event.BoundCalls().push_back(site.BindCall(call, argumentType));
        }
    }
    static void Copy(Target& copy, const Target& original, const CopyMap& map) {
        copy.BoundCalls() = original.BoundCalls();
        // Only the target needs changing, because the bound function receives it as a parameter.
        // Within a copied panel, a button thus calls the copied panel, while a target outside the
        // panel stays the same.
        for (BoundCall& call : copy.BoundCalls()) call.target = map(call.target);
    }
};

}  // namespace duelgate
