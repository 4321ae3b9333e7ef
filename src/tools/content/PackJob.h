#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/BundleFile.h"
#include "tools/content/ContentSource.h"

namespace duelgate::tools {

/// The assets of one packing, by bundle.
class PackJob {
public:
    PackJob(const ContentSource& source, std::filesystem::path cacheFolder);

    const ContentSource& Source() const { return source; }

    /// Adds the asset of that class with the entry's id, to the entry's bundle.
    void Add(const SourceEntry& entry, std::string className, DataNode document, std::string bytes = {});

    /// The same for bytes that are slow to make. `recipe` is all that they depend on, with a version of the code that
    /// makes them. `make` runs later, on any thread, and only if the cache has nothing for the recipe.
    void AddMade(const SourceEntry& entry, std::string className, DataNode document, std::string_view recipe,
                 std::function<std::string()> make);

    /// Makes what the cache lacks.
    void MakeBytes();

    std::vector<PackedAsset> AssetsOf(std::string_view bundle) const;

    /// Changes whenever the bundle's file would.
    std::string DigestOf(std::string_view bundle) const;

private:
    struct Item {
        std::string bundle;
        PackedAsset asset;
        std::string digest;
    };
    struct Task {
        DataNode node;
        std::function<std::string()> make;
    };

    void AddItem(const SourceEntry& entry, PackedAsset asset, std::string_view bytesDigest);

    const ContentSource& source;
    std::filesystem::path cacheFolder;
    OrderedMap<std::string, Item> items;  // By class and id.
    OrderedMap<std::string, Task> tasks;  // By file in the cache.
};

}  // namespace duelgate::tools
