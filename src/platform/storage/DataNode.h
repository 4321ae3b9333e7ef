#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duelgate {

/// Where in a text file something was written.
struct SourcePlace {
    std::shared_ptr<const std::string> file;
    int line = 0;

    /// "file:line", or the file alone for line 0.
    std::string ToText() const;
};

/// A mistake in content or settings. `what()` is "file:line: message".
class DataError : public std::runtime_error {
public:
    DataError(const SourcePlace& place, std::string_view message);
};

/// A value of a content or settings file: nothing, a text, a list, or a map in written order. Every value remembers its
/// file and line, also inside a bundle, and a reader that finds something else than it needs throws a `DataError` that
/// says what it expected.
class DataNode {
public:
    enum class Kind : uint8_t { Null, Scalar, List, Map };
    using Entry = std::pair<std::string, DataNode>;

    /// Texts and bytes whose values nest deeper are refused.
    static constexpr int kDeepestLevel = 200;

    DataNode() = default;
    static DataNode Null(SourcePlace place);
    static DataNode Scalar(std::string text, SourcePlace place = {});
    static DataNode List(SourcePlace place = {});
    static DataNode Map(SourcePlace place = {});

    /// Reads YAML. A key that a map repeats is an error.
    static DataNode ParseYaml(std::string_view text, std::string fileName);
    static DataNode ReadYaml(const std::filesystem::path& file);

    /// The form that bundles hold. Equal values give equal bytes. `Decode` throws a `DataError` on damaged bytes.
    std::string Encode() const;
    static DataNode Decode(std::string_view bytes);

    /// The value on one line, without places: for messages, comparisons and cache keys.
    std::string ToText() const;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }
    const SourcePlace& Place() const { return place; }

    const std::string& AsText() const;
    bool AsBool() const;
    int AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;

    /// The items of a list and the entries of a map. Nothing counts as empty.
    const std::vector<DataNode>& Items() const;
    const std::vector<Entry>& Entries() const;

    /// A map's value for the key, or null.
    const DataNode* Find(std::string_view key) const;
    DataNode* Find(std::string_view key);

    /// A map's value for a key that must be there.
    const DataNode& At(std::string_view key) const;

    /// Throws if a map has any other key.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    /// Adds or replaces a map's entry, and adds a list's item. Nothing becomes a map or a list first.
    DataNode& Set(std::string_view key, DataNode value);
    void Append(DataNode item);
    bool Remove(std::string_view key);

    /// Throws a `DataError` at this value's place.
    [[noreturn]] void Fail(std::string_view message) const;

    /// Throws "expected <what>, found <this value>".
    [[noreturn]] void Expected(std::string_view what) const;

private:
    Kind kind = Kind::Null;
    SourcePlace place;
    std::string text;
    std::vector<DataNode> items;
    std::vector<Entry> entries;
};

}  // namespace duelgate
