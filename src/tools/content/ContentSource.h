#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collections/OrderedMap.h"
#include "platform/storage/DataNode.h"

namespace duelgate::tools {

/// One named entry of a content file.
struct SourceEntry {
    /// The file's folder under its kind's, and the entry's name: "ui/Dialog".
    std::string id;
    std::string bundle;
    DataNode node;

    /// The file that holds it; other files that it names lie beside that.
    std::filesystem::path file;

    /// The content folder that it was found under.
    std::filesystem::path root;

    std::string Name() const { return id.substr(id.rfind('/') + 1); }
};

using SourceEntries = OrderedMap<std::string, SourceEntry>;

/// Bundles that the game opens together, and the groups that are open whenever they are.
struct BundleGroup {
    std::vector<std::string> bundles;
    std::vector<std::string> needs;
};

/// The YAML files of some content folders, read as one. Mistakes are logged.
class ContentSource {
public:
    explicit ContentSource(const std::vector<std::filesystem::path>& roots);

    /// The entries under a top folder, by id, in order of file name and then as written.
    const SourceEntries& Entries(std::string_view kind) const;
    const OrderedMap<std::string, BundleGroup>& Groups() const { return groups; }
    bool HasBundle(std::string_view name) const;

private:
    void ReadGroups(const DataNode& file);
    void ReadFile(const std::filesystem::path& root, const std::filesystem::path& file);

    OrderedMap<std::string, BundleGroup> groups;
    std::map<std::string, SourceEntries, std::less<>> entriesByKind;
};

}  // namespace duelgate::tools
