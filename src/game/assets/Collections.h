#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/collections/Lists.h"
#include "platform/collections/OrderedMap.h"
#include "platform/log/Log.h"
#include "platform/object/Object.h"

namespace duelgate {

class Material;
class Sound;
class Sprite;

template <class T>
using ResourceTable = OrderedMap<std::string, Ref<T>>;

/// An authored list of resources by key. Besides the `datas` that it lists, it takes everything under its `folders`,
/// each by its name, so that adding a resource means adding only the resource.
template <class T>
class ResourceCollection : public Asset {
public:
    struct Data {
        void Describe(Fields& fields);
        void SetData(const Data& other) { *this = other; }
        void Initialize() { *this = {}; }

        std::string key;
        Ref<T> res;
    };

    void Describe(Fields& fields) override;
    bool HasEntry(std::string_view key) const override { return ContainsKey(key); }

    /// The first entry of that key, else the default entry.
    const Data& operator[](std::string_view key) const {
        const Data* data = TryGetData(key);
        return data ? *data : defaultData;
    }

    const Data* TryGetData(std::string_view key) const {
        return Lists::Find(datas, [&](const Data& data) { return data.key == key; });
    }

    /// A miss gives the default entry's value. One that is not a `Value` comes as an empty one.
    template <class Value>
    bool TryGetValue(std::string_view key, Ref<Value>& value) const {
        value = (*this)[key].res.template As<Value>();
        return ContainsKey(key);
    }

    bool ContainsKey(std::string_view key) const { return TryGetData(key) != nullptr; }
    int Count() const { return Lists::Count(datas); }
    void AddData(Data data) { datas.push_back(std::move(data)); }
    void CopyTo(ResourceCollection& other) const { other.datas = datas; }

    /// Of two entries with one key the first stays. A value that is not a `Value` is added as an empty one. With
    /// `log`, a collection of sprites names each that it adds.
    template <class Value>
    void AddToDictionary(ResourceTable<Value>& table, bool log = false) const {
        for (const Data& data : datas) {
            const Ref<Value> value = data.res.template As<Value>();
            if (!table.TryAdd(data.key, value)) {
                Log::Error("AddToDictionary : Already contain Key({0})", data.key);
            } else if (log && std::same_as<T, Sprite>) {
                Log::Info("AddToDictionary Key : {0} , Sprite : {1}", data.key, value ? value->Name() : "");
            }
        }
    }

protected:
    void Load(const DataNode& document) override;

private:
    std::vector<Data> datas;
    Data defaultData;
    std::vector<std::string> folders;
};

class AudioCollection : public ResourceCollection<Sound> {};
class MaterialCollection : public ResourceCollection<Material> {};
class SpriteCollection : public ResourceCollection<Sprite> {};

/// Templates, by their roots.
class SceneObjectCollection : public ResourceCollection<Object> {};

/// Any assets: fonts and animation controllers. `GenericCollection<T>` is a keyed container, not an asset.
class GenericAssetCollection : public ResourceCollection<Asset> {};

}  // namespace duelgate
