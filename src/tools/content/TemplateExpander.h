#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tools/content/ContentSource.h"

namespace duelgate::tools {

/// Resolves `use`, overrides and exposed keys, which leaves the plain trees that the game loads. docs/content.md has
/// the rules.
class TemplateExpander {
public:
    explicit TemplateExpander(const ContentSource& source) : source(source) {}

    /// The entry of the folder "templates" or "scenes". A scene's own `use` names another scene.
    DataNode ExpandEntry(std::string_view kind, const SourceEntry& entry);

private:
    const DataNode& Resolve(std::string_view kind, const SourceEntry& entry);
    DataNode Expand(const DataNode& written, std::string_view baseKind);
    void Override(DataNode& object, const DataNode& written);
    void OverrideChild(DataNode& object, std::string_view path, const DataNode& written);
    void SetExposed(DataNode& object, const std::string& key, const DataNode& value);

    const ContentSource& source;
    std::map<const SourceEntry*, DataNode> resolved;
    std::set<const SourceEntry*> resolving;
};

}  // namespace duelgate::tools
