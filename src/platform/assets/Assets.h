#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"

namespace duelgate {

struct PackedAsset;

/// An open bundle. It owns its assets.
class Bundle : public Tracked {
public:
    Bundle(std::string name, std::vector<PackedAsset> assets);
    ~Bundle() override;

    const std::string& Name() const { return name; }

    /// Whether it has an asset of any class with that name (the last part of its id).
    bool Contains(std::string_view assetName) const { return byName.contains(assetName); }

    bool Contains(std::string_view assetName, std::string_view className) const;

    /// The asset of that name that is a `T`, loaded if need be.
    template <class T>
    Ref<T> FindByName(std::string_view assetName) {
        return Find(byName, assetName, &IsA<T>).template As<T>();
    }

    template <class T>
    Ref<T> FindById(std::string_view id) {
        return Find(byId, id, &IsA<T>).template As<T>();
    }

    /// Every `T` whose id begins with the prefix.
    template <class T>
    std::vector<Ref<T>> LoadAll(std::string_view idPrefix = {}) {
        std::vector<Ref<T>> found;
        for (const Ref<Asset> asset : LoadAll(idPrefix, &IsA<T>)) found.push_back(asset.template As<T>());
        return found;
    }

    /// Loads and verifies every asset, logging what is wrong.
    void VerifyAll();

private:
    friend class Assets;
    struct Entry;
    using Index = std::multimap<std::string, Entry*, std::less<>>;
    using Filter = bool (*)(const Asset&);

    template <class T>
    static bool IsA(const Asset& asset) {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }

    Ref<Asset> Find(const Index& index, std::string_view key, Filter filter);
    std::vector<Ref<Asset>> LoadAll(std::string_view idPrefix, Filter filter);
    Ref<Asset> Load(Entry& entry, Filter filter);
    void Close();

    std::string name;
    std::vector<Entry> entries;
    Index byId;
    Index byName;
};

/// The open bundles. An asset may refer to those of any of them.
class Assets {
public:
    /// The file in a pack folder that holds what the program needs before it has downloaded anything.
    static constexpr const char* kBuiltInBundle = "builtin";

    /// The folder in a pack folder that holds the bundles to download.
    static constexpr const char* kBundleFolder = "bundles";

    /// The file in the bundle folder that names each bundle beside the SHA-256 digest of its bytes, a line
    /// "DIGEST  NAME" to a bundle. It is no bundle.
    static constexpr const char* kDigestListName = "SHA256SUMS";

    /// Opens the built-in bundle of a pack folder; answers whether it could.
    static bool OpenPack(const std::filesystem::path& folder);
    static const std::filesystem::path& PackFolder();
    static Ref<Bundle> BuiltIn();

    /// Opens the pack folder's own copies of all other bundles, for a program that downloads none.
    static void OpenPackedBundles();

    /// Empty, and logged, if the file is missing or damaged.
    static Ref<Bundle> Open(const std::filesystem::path& file);
    static Ref<Bundle> Open(std::string name, std::vector<PackedAsset> assets);

    /// Every reference to the bundle's assets becomes empty.
    static void Close(Ref<Bundle> bundle);
    static void CloseAll();

    /// In the order in which they were opened.
    static std::vector<Ref<Bundle>> OpenBundles();

    /// The `T` with that id, from the first open bundle that has one.
    template <class T>
    static Ref<T> Find(std::string_view id) {
        return FirstFound<T>(&Bundle::FindById<T>, id);
    }

    template <class T>
    static Ref<T> FindByName(std::string_view name) {
        return FirstFound<T>(&Bundle::FindByName<T>, name);
    }

private:
    template <class T>
    static Ref<T> FirstFound(Ref<T> (Bundle::*find)(std::string_view), std::string_view key) {
        for (const Ref<Bundle> bundle : OpenBundles()) {
            if (const Ref<T> found = (*bundle.*find)(key)) return found;
        }
        return {};
    }
};

}  // namespace duelgate
