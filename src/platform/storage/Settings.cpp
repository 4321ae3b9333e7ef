#include "platform/storage/Settings.h"

#include <memory>
#include <set>

#include "platform/storage/CommandLine.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

SourcePlace PlaceNamed(std::string name) {
    return {std::make_shared<const std::string>(std::move(name))};
}

DataNode& Tree() {
    static DataNode tree = Settings::ReadFolder(InstallFolder() / "config");
    return tree;
}

void Merge(DataNode& map, std::string_view key, const DataNode& value) {
    DataNode* present = map.Find(key);
    if (present && present->IsMap() && value.IsMap()) {
        for (const auto& [innerKey, innerValue] : value.Entries()) Merge(*present, innerKey, innerValue);
    } else {
        map.Set(key, value);
    }
}

void MergeAtPath(DataNode& tree, std::string_view path, const DataNode& value) {
    const std::vector<std::string> keys = Text::Split(path, '.');
    if (keys.size() > DataNode::kDeepestLevel) value.Fail("the key has too many pieces");

    DataNode* map = &tree;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        DataNode* inner = map->Find(keys[i]);
        if (inner && !inner->IsMap() && !inner->IsNull()) {
            value.Fail(Format("expected \"{0}\" to be a map, but see {1}", keys[i], inner->Place().ToText()));
        }
        map = inner ? inner : &map->Set(keys[i], DataNode::Map(value.Place()));
    }
    Merge(*map, keys.back(), value);
}

void MergeFile(DataNode& tree, const DataNode& file) {
    for (const auto& [path, value] : file.Entries()) MergeAtPath(tree, path, value);
}

/// How far a key leads into the tree.
struct Lookup {
    const DataNode* deepest;
    bool isFound;
};

Lookup LookUp(std::string_view path) {
    const DataNode* node = &Tree();
    for (const std::string& key : Text::Split(path, '.')) {
        const DataNode* inner = node->Find(key);
        if (!inner) return {node, false};
        node = inner;
    }
    return {node, !node->IsNull()};
}

}  // namespace

std::string Settings::GetText(std::string_view key) {
    return At(key).AsText();
}

std::string Settings::GetText(std::string_view key, std::string_view fallback) {
    return Find(key) ? GetText(key) : std::string(fallback);
}

int Settings::GetInt(std::string_view key) {
    return At(key).AsInt();
}

int Settings::GetInt(std::string_view key, int fallback) {
    return Find(key) ? GetInt(key) : fallback;
}

float Settings::GetFloat(std::string_view key) {
    return At(key).AsFloat();
}

float Settings::GetFloat(std::string_view key, float fallback) {
    return Find(key) ? GetFloat(key) : fallback;
}

int Settings::GetInt(std::string_view key, int fallback, int least, int most) {
    const DataNode* node = Find(key);
    if (!node) return fallback;
    const auto value = node->IsScalar() ? TryParse<int64_t>(node->AsText()) : std::nullopt;
    if (!value || *value < least || *value > most) {
        node->Fail(Format("expected the setting \"{0}\" to be a whole number from {1} to {2}, found {3}", key, least,
                          most, node->ToText()));
    }
    return static_cast<int>(*value);
}

float Settings::GetFloat(std::string_view key, float fallback, float least, float most) {
    const DataNode* node = Find(key);
    if (!node) return fallback;
    const auto value = node->IsScalar() ? TryParse<double>(node->AsText()) : std::nullopt;
    if (!value || !(*value >= least && *value <= most)) {
        node->Fail(Format("expected the setting \"{0}\" to be a number from {1} to {2}, found {3}", key, least, most,
                          node->ToText()));
    }
    return static_cast<float>(*value);
}

bool Settings::GetBool(std::string_view key) {
    return At(key).AsBool();
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    return Find(key) ? GetBool(key) : fallback;
}

const DataNode& Settings::At(std::string_view key) {
    const auto [deepest, isFound] = LookUp(key);
    if (!isFound) deepest->Fail(Format("expected the setting \"{0}\"", key));
    return *deepest;
}

const DataNode* Settings::Find(std::string_view key) {
    const auto [deepest, isFound] = LookUp(key);
    return isFound ? deepest : nullptr;
}

const DataNode& Settings::All() {
    return Tree();
}

void Settings::Apply(const CommandLine& commandLine) {
    for (const std::string& file : commandLine.Options("settings")) Override(DataNode::ReadYaml(file));
    for (const std::string& assignment : commandLine.Options("set")) {
        const size_t equals = assignment.find('=');
        if (equals == 0 || equals == std::string::npos) {
            throw UsageError(Format("--set needs KEY=VALUE, not \"{0}\"", assignment));
        }
        Set(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
}

void Settings::Set(std::string_view key, std::string_view value) {
    const std::string origin = Format("--set {0}", key);
    const bool isYaml =
        (value.starts_with('[') && value.ends_with(']')) || (value.starts_with('{') && value.ends_with('}'));
    MergeAtPath(Tree(), key,
                isYaml ? DataNode::ParseYaml(value, origin) : DataNode::Scalar(std::string(value), PlaceNamed(origin)));
}

void Settings::Override(const DataNode& overrides) {
    MergeFile(Tree(), overrides);
}

void Settings::Replace(DataNode all) {
    Tree() = std::move(all);
}

DataNode Settings::ReadFolder(const std::filesystem::path& folder) {
    DataNode tree = DataNode::Map(PlaceNamed(folder.string()));

    std::error_code error;
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".yaml") files.insert(entry.path());
    }
    if (error) tree.Fail("expected a folder of settings: " + error.message());

    for (const auto& file : files) MergeFile(tree, DataNode::ReadYaml(file));
    return tree;
}

}  // namespace duelgate
