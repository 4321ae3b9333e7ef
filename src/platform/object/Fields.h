#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/collections/OrderedMap.h"
#include "platform/math/Color.h"
#include "platform/math/Insets.h"
#include "platform/object/Component.h"
#include "platform/routine/Event.h"
#include "platform/storage/DataNode.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where a field is loaded: paths in content start from this object. An asset has none.
struct FieldSite {
    Ref<Object> object;

    Ref<Object> FindObject(const DataNode& reference) const;

    /// The components of the object that a reference names, or the one that it names after ":".
    std::vector<Ref<Component>> FindComponents(const DataNode& reference) const;

    BoundCall BindCall(const DataNode& call, const std::type_info& argumentType) const;
};

/// Which part of a copy stands for which part of its original.
class CopyMap {
public:
    void Add(const Tracked& original, Tracked& copy) { copies.emplace(original.GetLifetime().Hash(), &copy); }

    /// A reference to something outside the original stays as it is.
    template <class T>
    Ref<T> operator()(Ref<T> original) const {
        const auto copy = copies.find(original.GetLifetime().Hash());
        return copy == copies.end() ? original : copy->second.template As<T>();
    }

private:
    std::unordered_map<size_t, Ref<Tracked>> copies;
};

/// How values of a type are read from content, and, if plain assignment will not do, copied. A type of your own needs
/// no traits if it has `void Describe(Fields&)` or `static T FromData(const DataNode&)`.
template <class T>
struct FieldTraits;

/// Reads a value that refers to no object.
template <class T>
T ReadValue(const DataNode& node) {
    T value{};
    FieldTraits<T>::Load(value, node, {});
    return value;
}

template <class T>
void CopyValue(T& copy, const T& original, const CopyMap& map) {
    if constexpr (requires { FieldTraits<T>::Copy(copy, original, map); }) {
        FieldTraits<T>::Copy(copy, original, map);
    } else {
        copy = original;
    }
}

/// The list that a `Describe` fills. docs/content.md shows how each kind of value is written.
class Fields {
public:
    /// Content must set it.
    template <class T>
    void Required(std::string_view name, T& value) {
        Add(name, value, true);
    }

    template <class T>
    void Optional(std::string_view name, T& value) {
        Add(name, value, false);
    }

    /// Offers a method to the events of templates. It takes nothing, or one value: the template's, else the event's.
    template <class Class, class... Parameters>
        requires(sizeof...(Parameters) <= 1)
    void Action(std::string_view name, void (Class::*method)(Parameters...)) {
        offers.push_back({name, std::bind_front(&Bind<Class, Parameters...>, method)});
    }

    /// Sets the fields from a map. Each mistake is logged as an error with its place, and the rest is still read.
    void Load(const DataNode& map, const FieldSite& site, std::string_view ownerName) const;
    void CopyFrom(const Fields& original, const CopyMap& map) const;

    template <class T>
    static Fields Of(T& described) {
        Fields fields;
        described.Describe(fields);
        return fields;
    }

private:
    friend struct FieldSite;
    using Call = decltype(BoundCall::call);

    struct Field {
        std::string_view name;
        void* value;
        bool isRequired;
        void (*load)(void* value, const DataNode& node, const FieldSite& site);
        void (*copy)(void* value, const void* original, const CopyMap& map);
    };

    struct Offer {
        std::string_view name;
        std::function<Call(const DataNode& call, const DataNode* given, const std::type_info& argumentType)> bind;
    };

    template <class Class, class... Parameters>
    static Call Bind(void (Class::*method)(Parameters...), const DataNode& call, const DataNode* given,
                     const std::type_info& argumentType);

    template <class T>
    void Add(std::string_view name, T& value, bool isRequired) {
        fields.push_back({name, &value, isRequired,
                          [](void* target, const DataNode& node, const FieldSite& site) {
                              FieldTraits<T>::Load(*static_cast<T*>(target), node, site);
                          },
                          [](void* target, const void* original, const CopyMap& map) {
                              CopyValue(*static_cast<T*>(target), *static_cast<const T*>(original), map);
                          }});
    }

    std::vector<Field> fields;
    std::vector<Offer> offers;
};

template <class Class, class... Parameters>
Fields::Call Fields::Bind(void (Class::*method)(Parameters...), const DataNode& call, const DataNode* given,
                          const std::type_info& argumentType) {
    if constexpr (sizeof...(Parameters) == 0) {
        if (given) given->Fail("the action takes no value");
        return [method](Tracked& target, const void*) { (dynamic_cast<Class&>(target).*method)(); };
    } else {
        using Value = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Parameters...>>>;
        if constexpr (requires { sizeof(FieldTraits<Value>); }) {
            if (given) {
                return [method, value = ReadValue<Value>(*given)](Tracked& target, const void*) {
                    (dynamic_cast<Class&>(target).*method)(value);
                };
            }
        }
        if (given || argumentType != typeid(Value)) call.Fail("the action needs a " + TypeName(typeid(Value)));
        return [method](Tracked& target, const void* argument) {
            (dynamic_cast<Class&>(target).*method)(*static_cast<const Value*>(argument));
        };
    }
}

}  // namespace duelgate

#include "platform/object/FieldTraits.h"
