#include "platform/storage/Preferences.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/core.h>

#include "platform/log/Log.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

constexpr std::chrono::seconds kRetryPause{10};

constexpr std::string_view kText = "text";
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";

struct Value {
    std::string type;
    std::string text;

    bool operator==(const Value&) const = default;
};

using Values = std::map<std::string, Value, std::less<>>;

struct Store {
    std::filesystem::path file;
    Values values;
    bool hasChanged = false;
    bool wereLost = false;
    std::chrono::steady_clock::time_point nextAttempt;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::optional<std::string> Get(std::string_view key, std::string_view type) {
    const Values& values = TheStore().values;
    const auto found = values.find(key);
    if (found == values.end() || found->second.type != type) return std::nullopt;
    return found->second.text;
}

void Put(std::string_view key, std::string_view type, std::string text) {
    Value value{std::string(type), std::move(text)};
    Value& stored = TheStore().values[std::string(key)];
    if (stored == value) return;
    stored = std::move(value);
    TheStore().hasChanged = true;
}

std::string Encode(const Values& values) {
    DataNode root = DataNode::Map();
    for (const auto& [key, value] : values) {
        DataNode& entry = root.Set(key, DataNode::Map());
        entry.Set("type", DataNode::Scalar(value.type));
        entry.Set("value", DataNode::Scalar(value.text));
    }
    return root.Encode();
}

Values Decode(std::string_view bytes) {
    const DataNode root = DataNode::Decode(bytes);
    Values values;
    for (const auto& [key, entry] : root.Entries())
        values[key] = {entry.At("type").AsText(), entry.At("value").AsText()};
    return values;
}

}  // namespace

std::string Preferences::GetText(std::string_view key, std::string_view fallback) {
    return Get(key, kText).value_or(std::string(fallback));
}

int Preferences::GetInt(std::string_view key, int fallback) {
    return TryParse<int>(Get(key, kInt).value_or("")).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    return TryParse<float>(Get(key, kFloat).value_or("")).value_or(fallback);
}

void Preferences::SetText(std::string_view key, std::string_view value) {
    Put(key, kText, std::string(value));
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, kInt, std::to_string(value));
}

// fmt prints as many digits as bring the very same float back.
void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, kFloat, fmt::format("{}", value));
}

bool Preferences::Has(std::string_view key) {
    return TheStore().values.contains(key);
}

std::optional<std::string> Preferences::Peek(const std::filesystem::path& file, std::string_view key) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) return std::nullopt;
    try {
        const Values values = Decode(*bytes);
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second.text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Preferences::Delete(std::string_view key) {
    if (TheStore().values.erase(std::string(key)) > 0) TheStore().hasChanged = true;
}

void Preferences::DeleteAll() {
    if (!std::exchange(TheStore().values, {}).empty()) TheStore().hasChanged = true;
}

void Preferences::Save() {
    Store& store = TheStore();
    if (!store.hasChanged || store.file.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < store.nextAttempt) return;

    if (SaveKeptFile(store.file, Encode(store.values))) {
        store.hasChanged = false;
    } else {
        store.nextAttempt = now + kRetryPause;
    }
}

void Preferences::Open(const std::filesystem::path& file, bool isExpected) {
    Close();
    Store& store = TheStore();
    store.file = file;
    const KeptFile kept = ReadKeptFile(file, [](std::string_view bytes) {
        // Even no values are written as something.
        if (bytes.empty()) throw std::runtime_error("it is empty");
        Decode(bytes);
    });
    if (kept.bytes) store.values = Decode(*kept.bytes);
    // The file itself is written again from its copy.
    store.hasChanged = kept.isLastCopy;
    // With no bytes and nothing set aside, neither copy was there.
    store.wereLost = !kept.bytes && (kept.wasDamaged || isExpected);
    if (store.wereLost && !kept.wasDamaged) Log::Warning("{0} is missing, and so is its last copy.", file.string());
    if (store.wereLost) {
        SetInt(kLostKey, 1);
        Save();
    }
}

bool Preferences::WereLost() {
    return TheStore().wereLost || Has(kLostKey);
}

void Preferences::Close() {
    TheStore().nextAttempt = {};
    Save();
    TheStore() = {};
}

}  // namespace duelgate
