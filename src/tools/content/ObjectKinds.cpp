// The kinds of content that are packed as they are written: templates, scenes and plain data.
#include <optional>
#include <set>

#include "platform/assets/Asset.h"
#include "tools/content/ContentKind.h"
#include "tools/content/TemplateExpander.h"

namespace duelgate::tools {
namespace {

// Shares one expander among the entries of a kind. It is made at the first entry, as the source is
// only known from the job, and it keeps that source, so an object of this class serves a single
// packing.
class ExpandingKind : public ContentKind {
protected:
    DataNode Expand(std::string_view kind, const SourceEntry& entry, const PackJob& job) {
        if (!expander) expander.emplace(job.Source());
        return expander->ExpandEntry(kind, entry);
    }

private:
    std::optional<TemplateExpander> expander;
};

class TemplateKind : public ExpandingKind {
public:
    void Pack(const SourceEntry& entry, PackJob& job) override {
        job.Add(entry, "Template", Expand("templates", entry, job));
    }
};

class SceneKind : public ExpandingKind {
public:
    void Pack(const SourceEntry& entry, PackJob& job) override {
        // Ids differ by folder, but names must not: after "a/Main", a scene "b/Main" fails here
        // although its id is new.
        if (!names.insert(entry.Name()).second) entry.node.Fail("expected a name that no other scene has");
        job.Add(entry, "SceneAsset", Expand("scenes", entry, job));
    }

private:
    std::set<std::string> names;
};

/// Any asset class, named by the key "class", with its fields.
class DataKind : public ContentKind {
public:
    void Pack(const SourceEntry& entry, PackJob& job) override {
        const DataNode& className = entry.node.At("class");
        if (!ClassRegistry<Asset>::Find(className.AsText())) className.Expected("the name of an asset class");
        // A copy, as the source's entry is const. The key "class" is taken out because it is
        // passed on as the class name and is not a field.
        DataNode fields = entry.node;
        fields.Remove("class");
        job.Add(entry, className.AsText(), std::move(fields));
    }
};

REGISTER_CONTENT_KIND(TemplateKind, "templates");
REGISTER_CONTENT_KIND(SceneKind, "scenes");
REGISTER_CONTENT_KIND(DataKind, "data");

}  // namespace
}  // namespace duelgate::tools
