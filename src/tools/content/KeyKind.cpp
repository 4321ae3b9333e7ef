// Finds the keys that the game's code names and the content lacks, by the rules under the content's "keys" folder.
#include <algorithm>
#include <functional>

#include "platform/assets/Assets.h"
#include "platform/collections/Lists.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"
#include "platform/text/Regex.h"
#include "tools/content/StringLiterals.h"
#include "tools/content/TableKind.h"
#include "tools/content/TextKind.h"

namespace duelgate::tools {
namespace {

namespace fs = std::filesystem;

/// From the content folder.
constexpr const char* kCodeFolder = "../src/game";

/// Somewhere that keys live, as a test of whether one does.
using Place = std::function<bool(const std::string& key)>;

// Asks the bundles that are open when a key is tested, not when the rule is read, so the result
// depends on the packer having opened them all before it calls Check.
Place AssetsOfClass(const std::string& className) {
    return [className](const std::string& key) {
        return std::ranges::any_of(Assets::OpenBundles(),
                                   [&](auto bundle) { return bundle->Contains(key, className); });
    };
}

// Loads the assets once, while the rule is read, and the returned test holds on to those it found,
// so testing many keys loads nothing again. Class names are compared as text: an asset of a
// derived class is not counted.
Place CollectionsOfClass(const std::string& className) {
    std::vector<Ref<Asset>> collections;
    for (const Ref<Bundle> bundle : Assets::OpenBundles()) Lists::Append(collections, bundle->LoadAll<Asset>());
    std::erase_if(collections, [&](Ref<Asset> asset) { return asset->ClassName() != className; });
    return [collections](const std::string& key) {
        return std::ranges::any_of(collections, [&](Ref<Asset> collection) { return collection->HasEntry(key); });
    };
}

// The returned tests point into the source and the tables instead of copying them, so both must
// outlive every rule that is built here.
Place ReadPlace(const DataNode& node, const ContentSource& source, const SourceTables& tables) {
    node.AllowOnly({"texts", "table", "asset", "collection"});
    if (node.Entries().size() != 1) node.Expected("one place");
    const auto& [kind, name] = node.Entries().front();
    if (kind == "texts") return [&source, name](const std::string& key) { return HasTextNumber(source, name, key); };
    if (kind == "table") {
        const SourceTable* table = tables.All().Find(name.AsText());
        if (!table) name.Expected("the name of a table");
        return [table](const std::string& key) { return table->rows.Contains(key); };
    }
    // Only "asset" and "collection" are left at this point. A misspelt class is reported here,
    // once and at the rule, instead of as a missing key at each literal.
    if (!ClassRegistry<Asset>::Find(name.AsText())) name.Expected("the name of an asset class");
    return kind == "asset" ? AssetsOfClass(name.AsText()) : CollectionsOfClass(name.AsText());
}

/// A condition that is left out always holds.
Regex ReadCondition(const DataNode& rule, std::string_view key, std::string_view frame) {
    const DataNode* pattern = rule.Find(key);
    return Regex(pattern ? Format(frame, pattern->AsText()) : "");
}

// One rule: which literals it concerns, and the places of which at least one must have them. The
// patterns are framed with anchors: "pattern" must cover the whole literal, "files" the start of
// the path, "before" the code that ends right at the literal and "after" the code that starts
// right behind it. The inner group keeps alternatives within the anchors: a|b becomes \A(?:a|b)\z,
// while \Aa|b\z would also accept "ax".
class KeyRule {
public:
    KeyRule(const SourceEntry& entry, const ContentSource& source, const SourceTables& tables)
        : entry(entry),
          pattern(Format(R"(\A(?:{0})\z)", entry.node.At("pattern").AsText())),
          files(ReadCondition(entry.node, "files", R"(\A(?:{0}))")),
          before(ReadCondition(entry.node, "before", R"((?:{0})\z)")),
          after(ReadCondition(entry.node, "after", R"(\A(?:{0}))")) {
        const DataNode& in = entry.node.At("in");
        // A single place may be written without a list, and is then treated as a list of one.
        for (const DataNode& place : in.IsList() ? in.Items() : std::vector{in}) {
            places.push_back(ReadPlace(place, source, tables));
        }
    }

    bool AppliesTo(const StringLiteral& literal, const std::string& file) const {
        return pattern.IsMatch(literal.text) && files.IsMatch(file) && before.IsMatch(literal.before) &&
               after.IsMatch(literal.after);
    }

    // Logs instead of throwing, so that one run reports all the missing keys and not just the
    // first.
    void Check(const StringLiteral& literal, const fs::path& file) const {
        if (std::ranges::any_of(places, [&](const Place& has) { return has(literal.text); })) return;
        Log::Error("{0}:{1}: expected \"{2}\" in {3} (the rule {4})", file.string(), literal.line, literal.text,
                   entry.node.At("in").ToText(), entry.id);
    }

private:
    // Refers to the entry inside the ContentSource, which therefore has to stay alive and
    // unchanged as long as the rule.
    const SourceEntry& entry;
    Regex pattern;
    Regex files;
    Regex before;
    Regex after;
    std::vector<Place> places;
};

void CheckFile(const fs::path& file, const fs::path& codeFolder, const std::vector<KeyRule>& rules) {
    // Rules see the path from the code folder on: "src/game/ui/Hud.cpp" is matched as
    // "ui/Hud.cpp".
    const std::string shortName = file.lexically_relative(codeFolder);
    for (const StringLiteral& literal : FindStringLiterals(ReadFile(file).value())) {
        for (const KeyRule& rule : rules) {
            if (rule.AppliesTo(literal, shortName)) rule.Check(literal, file);
        }
    }
}

class KeyKind : public ContentKind {
public:
    // Adds no asset. It only rejects unknown keys, so that a misspelt condition is reported and
    // not taken for one that was left out, which would widen the rule.
    void Pack(const SourceEntry& entry, PackJob&) override {
        entry.node.AllowOnly({"pattern", "files", "before", "after", "in"});
    }

    void Check(const ContentSource& source) override {
        const SourceTables tables = ReadTables(source);
        // Grouped by code folder, so that a file is searched for literals once and not again for
        // each rule. It is declared after the tables, and so destroyed before them, because the
        // rules point into them.
        OrderedMap<std::string, std::vector<KeyRule>> rulesByFolder;
        for (const auto& [id, entry] : source.Entries("keys")) {
            GuardData(entry.node,
                      [&] { rulesByFolder[CodeFolderOf(entry).string()].emplace_back(entry, source, tables); });
        }
        for (const auto& [codeFolder, rules] : rulesByFolder) {
            for (const fs::path& file : CodeFiles(codeFolder)) CheckFile(file, codeFolder, rules);
        }
    }

    std::vector<fs::path> FilesChecked(const ContentSource& source) const override {
        std::vector<fs::path> files;
        std::vector<fs::path> folders;
        for (const auto& [id, entry] : source.Entries("keys")) {
            const fs::path codeFolder = CodeFolderOf(entry);
            // Several rules, and several content folders, can lead to the same code folder; its
            // files are listed once. A folder that does not exist adds none.
            if (std::ranges::count(folders, codeFolder) > 0 || !fs::is_directory(codeFolder)) continue;
            folders.push_back(codeFolder);
            Lists::Append(files, CodeFiles(codeFolder));
        }
        return files;
    }

private:
    // Normalizing removes the "..", so "work/content" gives "work/src/game". Content folders that
    // lie side by side then give equal paths, which the grouping in Check and the search in
    // FilesChecked compare.
    static fs::path CodeFolderOf(const SourceEntry& entry) { return (entry.root / kCodeFolder).lexically_normal(); }

    static std::vector<fs::path> CodeFiles(const fs::path& codeFolder) {
        std::vector<fs::path> files;
        for (const char* extension : {".h", ".cpp"}) Lists::Append(files, FilesUnder(codeFolder, extension));
        return files;
    }
};

REGISTER_CONTENT_KIND(KeyKind, "keys");

}  // namespace
}  // namespace duelgate::tools
