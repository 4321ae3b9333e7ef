#include "platform/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <set>

#include "platform/log/Log.h"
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

/// The outermost keys of the tree that the programs sharing the folder read. A program reads only some of them whole;
/// a key outside them is a mistake for all.
constexpr std::string_view kSections[] = {"backend",   "ciphers",  "client", "clock", "content",  "device",
                                          "devserver", "devtools", "driver", "pages", "profiles", "regions"};

/// What the parts of this program declared that they read, and what they have read.
struct Declared {
    std::mutex mutex;
    std::set<std::string, std::less<>> sections;
    std::set<std::string, std::less<>> keys;
    std::vector<std::function<void()>> checks;
};

Declared& Declarations() {
    static Declared declared;
    return declared;
}

void NoteRead(std::string_view key) {
    Declared& declared = Declarations();
    const std::scoped_lock lock(declared.mutex);
    if (!declared.keys.contains(key)) declared.keys.emplace(key);
}

/// Whether the key, or one that holds it, was declared or read. Called with the lock held.
bool IsDeclared(const Declared& declared, std::string_view key) {
    for (size_t end = key.find('.'); end != std::string_view::npos; end = key.find('.', end + 1)) {
        if (declared.keys.contains(key.substr(0, end))) return true;
    }
    return declared.keys.contains(key);
}

void AddUnread(const Declared& declared, const std::string& key, const DataNode& node,
               std::vector<std::string>& unread) {
    if (IsDeclared(declared, key)) return;
    if (node.IsMap() && !node.Entries().empty()) {
        for (const auto& [inner, value] : node.Entries()) AddUnread(declared, key + "." + inner, value, unread);
    } else {
        unread.push_back(Format("\"{0}\" ({1})", key, node.Place().ToText()));
    }
}

/// How far a key leads into the tree.
struct Lookup {
    const DataNode* deepest;
    bool isFound;
};

Lookup LookUp(std::string_view path) {
    NoteRead(path);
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
    // Compared as the float that is kept, so that the ends of the range are taken as they are written, though a
    // float holds neither 0.001 nor most others exactly.
    const auto isWithin = [&](double number) {
        if (!(std::abs(number) <= std::numeric_limits<float>::max())) return false;
        const auto kept = static_cast<float>(number);
        return kept >= least && kept <= most;
    };
    if (!value || !isWithin(*value)) {
        node->Fail(Format("expected the setting \"{0}\" to be a number from {1} to {2}, found {3}", key, least, most,
                          node->ToText()));
    }
    return static_cast<float>(*value);
}

std::string Settings::GetText(std::string_view key, std::string_view fallback,
                              std::initializer_list<std::string_view> choices) {
    const DataNode* node = Find(key);
    if (!node) return std::string(fallback);
    if (!node->IsScalar() || std::ranges::find(choices, node->AsText()) == choices.end()) {
        node->Fail(Format("expected the setting \"{0}\" to be one of {1}, found {2}", key,
                          Text::Join(std::vector<std::string>(choices.begin(), choices.end()), ", "), node->ToText()));
    }
    return node->AsText();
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

void Settings::CheckAtStart() {
    std::vector<std::function<void()>> checks;
    {
        Declared& declared = Declarations();
        const std::scoped_lock lock(declared.mutex);
        checks = declared.checks;
    }
    for (const auto& check : checks) check();
    for (const std::string& key : UnreadKeys())
        Log::Warning("The setting {0} is read by nothing: is it misspelt?", key);
}

std::vector<std::string> Settings::UnreadKeys() {
    Declared& declared = Declarations();
    const std::scoped_lock lock(declared.mutex);
    std::vector<std::string> unread;
    for (const auto& [section, node] : Tree().Entries()) {
        if (declared.sections.contains(section)) {
            AddUnread(declared, section, node, unread);
        } else if (std::ranges::find(kSections, section) == std::end(kSections)) {
            unread.push_back(Format("\"{0}\" ({1})", section, node.Place().ToText()));
        }
    }
    return unread;
}

SettingKeys::SettingKeys(std::initializer_list<std::string_view> sections, std::initializer_list<std::string_view> keys,
                         std::function<void()> check) {
    Declared& declared = Declarations();
    const std::scoped_lock lock(declared.mutex);
    for (std::string_view section : sections) declared.sections.emplace(section);
    for (std::string_view key : keys) declared.keys.emplace(key);
    if (check) declared.checks.push_back(std::move(check));
}

}  // namespace duelgate
