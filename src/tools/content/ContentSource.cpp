/*
 * Reads the YAML files of the content folders into two tables: bundle groups by name, and entries
 * by kind, a kind being the top folder that a file lies in. The group files of all the folders are
 * read first, because a content file may only name a bundle that HasBundle already finds. Each
 * file is read under its own GuardData, and so is each entry, so a mistake in one is logged and
 * the others still get their turn.
 */
#include "tools/content/ContentSource.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"
#include "tools/content/ContentKind.h"

namespace duelgate::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGroupsFile = "bundles.yaml";

bool IsPlainName(std::string_view name) {
    // Slash and dot are kept out, so a name is a single path step and the last slash of an id is
    // the one right before the name.
    return !name.empty() &&
           std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

}  // namespace

ContentSource::ContentSource(const std::vector<fs::path>& roots) {
    for (const fs::path& root : roots) {
        if (fs::exists(root / kGroupsFile)) GuardData({}, [&] { ReadGroups(DataNode::ReadYaml(root / kGroupsFile)); });
    }
    for (const fs::path& root : roots) {
        for (const fs::path& file : FilesUnder(root, ".yaml")) {
            if (file != root / kGroupsFile) GuardData({}, [&] { ReadFile(root, file); });
        }
    }
}

const SourceEntries& ContentSource::Entries(std::string_view kind) const {
    static const SourceEntries kNone;
    const auto found = entriesByKind.find(kind);
    return found == entriesByKind.end() ? kNone : found->second;
}

bool ContentSource::HasBundle(std::string_view name) const {
    return name == Assets::kBuiltInBundle || std::ranges::any_of(groups, [&](const auto& group) {
               return std::ranges::count(group.second.bundles, name) > 0;
           });
}

void ContentSource::ReadGroups(const DataNode& file) {
    for (const auto& [name, node] : file.Entries()) {
        node.AllowOnly({"bundles", "needs"});
        if (groups.Contains(name)) node.Expected("a group that is not listed yet");
        BundleGroup group;
        for (const DataNode& bundle : node.At("bundles").Items()) {
            if (!IsPlainName(bundle.AsText()) || HasBundle(bundle.AsText()))
                bundle.Expected("a new, plain bundle name");
            group.bundles.push_back(bundle.AsText());
        }
        if (const DataNode* needs = node.Find("needs")) {
            for (const DataNode& need : needs->Items()) {
                // Needs can only point backwards, so groups never need each other in a ring, and
                // the packer's recursive OpenGroup comes to an end.
                if (!groups.Contains(need.AsText())) need.Expected("a group that is listed before this one");
                group.needs.push_back(need.AsText());
            }
        }
        groups.Add(name, std::move(group));
    }
}

void ContentSource::ReadFile(const fs::path& root, const fs::path& file) {
    const DataNode document = DataNode::ReadYaml(file);
    const std::string kind = *file.lexically_relative(root).begin();
    const auto makeKind = ClassRegistry<ContentKind>::Find(kind);
    if (!makeKind) {
        std::string kinds;
        for (const auto& [name, factory] : ClassRegistry<ContentKind>::All()) kinds += " " + name + "/";
        document.Fail("expected this file under one of" + kinds);
    }

    const DataNode* bundle = document.Find("bundle");
    // Thrown outside the guard of the entries, so a wrong bundle name drops the whole file.
    if (bundle && !HasBundle(bundle->AsText())) bundle->Expected("a bundle of " + std::string(kGroupsFile));

    const fs::path folder = file.lexically_relative(root / kind).parent_path();
    const bool mayRepeatNames = makeKind()->MayRepeatNames();
    SourceEntries& entries = entriesByKind[kind];
    for (const auto& [name, node] : document.Entries()) {
        if (name == "bundle") continue;
        GuardData(node, [&] {
            if (!IsPlainName(name))
                node.Fail(Format("expected a name of letters, digits, _ and -, found \"{0}\"", name));
            // In "templates/ui/dialogs.yaml" the entry Dialog gets the id "ui/Dialog". The file's
            // own name is left out, so all files of one folder share their names, unless the kind
            // may repeat them: then the whole path of the file comes first.
            const std::string id = (mayRepeatNames ? file : folder) / name;
            if (const SourceEntry* earlier = entries.Find(id)) {
                node.Fail(Format("expected a new id, but {0} stands at {1}", id, earlier->node.Place().ToText()));
            }
            entries.Add(id, {id, bundle ? bundle->AsText() : Assets::kBuiltInBundle, node, file, root});
        });
    }
}

}  // namespace duelgate::tools
