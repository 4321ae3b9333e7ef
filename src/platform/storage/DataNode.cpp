/*
 * A tree of null, text, list and map nodes, each with its place in the source. Scalars stay text
 * until a reader such as AsInt converts them, so errors can quote what was written. Readers that
 * meet the wrong kind or form call Expected, which throws a DataError with the node's place. Null
 * passes as an empty list or map, and turns into one on the first Append or Set.
 */
#include "platform/storage/DataNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace duelgate {
namespace {

constexpr size_t kLongestQuoteBytes = 60;

template <class Number>
Number ReadNumber(const DataNode& node, std::string_view what) {
    if (!node.IsScalar()) node.Expected(what);
    std::string_view digits = node.AsText();
    // from_chars accepts no plus sign, so "+5" is read as "5". "+-5" keeps its plus and is thus
    // refused instead of becoming -5.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);

    Number number{};
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // The whole text must be the number: "12a" stops early and fails, as does a value that is out
    // of range. from_chars also reads "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || stop != end || !std::isfinite(number)) node.Expected(what);
    return number;
}

std::string Shortened(std::string text) {
    if (text.size() <= kLongestQuoteBytes) return text;
    // text[length] is the first byte to be dropped. If a two-byte character fills bytes 59 and 60,
    // byte 60 is a continuation byte, so the cut moves back to 59 and drops the character whole.
    size_t length = kLongestQuoteBytes;
    while (length > 0 && (text[length] & 0xC0) == 0x80) --length;  // Not inside a character.
    return text.substr(0, length) + "...";
}

std::string KeyText(const std::string& key) {
    // Keys that are empty or hold one of these characters are quoted, so that they can't be
    // mistaken for the punctuation around them.
    const bool isPlain = !key.empty() && key.find_first_of("\"\\:,{}[] \n") == std::string::npos;
    return isPlain ? key : fmt::format("{:?}", key);
}

}  // namespace

std::string SourcePlace::ToText() const {
    const std::string name = file ? *file : "(no file)";
    return line > 0 ? fmt::format("{}:{}", name, line) : name;
}

DataError::DataError(const SourcePlace& place, std::string_view message)
    : std::runtime_error(fmt::format("{}: {}", place.ToText(), message)) {}

DataNode DataNode::Scalar(std::string text, SourcePlace place) {
    DataNode node;
    node.kind = Kind::Scalar;
    node.place = std::move(place);
    node.text = std::move(text);
    return node;
}

DataNode DataNode::Null(SourcePlace place) {
    DataNode node;
    node.place = std::move(place);
    return node;
}

DataNode DataNode::List(SourcePlace place) {
    DataNode node = Null(std::move(place));
    node.kind = Kind::List;
    return node;
}

DataNode DataNode::Map(SourcePlace place) {
    DataNode node = Null(std::move(place));
    node.kind = Kind::Map;
    return node;
}

std::string DataNode::ToText() const {
    if (IsNull()) return "null";
    if (IsScalar()) return fmt::format("{:?}", text);

    std::vector<std::string> pieces;
    for (const DataNode& item : items) pieces.push_back(item.ToText());
    for (const auto& [key, value] : entries) pieces.push_back(KeyText(key) + ": " + value.ToText());
    return IsList() ? fmt::format("[{}]", fmt::join(pieces, ", ")) : fmt::format("{{{}}}", fmt::join(pieces, ", "));
}

const std::string& DataNode::AsText() const {
    if (!IsScalar()) Expected("a text");
    return text;
}

bool DataNode::AsBool() const {
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    // Other spellings, such as "TRUE", end here, and so do nodes that aren't scalars, since their
    // text is empty.
    Expected("true or false");
}

int DataNode::AsInt() const {
    return ReadNumber<int>(*this, "a whole number");
}

int64_t DataNode::AsInt64() const {
    return ReadNumber<int64_t>(*this, "a whole number");
}

float DataNode::AsFloat() const {
    return ReadNumber<float>(*this, "a number");
}

double DataNode::AsDouble() const {
    return ReadNumber<double>(*this, "a number");
}

const std::vector<DataNode>& DataNode::Items() const {
    // Null counts as an empty list, so a key written without a value needs no special case.
    if (!IsList() && !IsNull()) Expected("a list");
    return items;
}

const std::vector<DataNode::Entry>& DataNode::Entries() const {
    if (!IsMap() && !IsNull()) Expected("a map");
    return entries;
}

// Searches in order and throws if the node is neither a map nor null. The pointer leads into the
// entries, so adding or removing a key can invalidate it.
const DataNode* DataNode::Find(std::string_view key) const {
    const auto found = std::ranges::find(Entries(), key, &Entry::first);
    return found == entries.end() ? nullptr : &found->second;
}

DataNode* DataNode::Find(std::string_view key) {
    return const_cast<DataNode*>(std::as_const(*this).Find(key));
}

const DataNode& DataNode::At(std::string_view key) const {
    if (const DataNode* value = Find(key)) return *value;
    Expected(fmt::format("a map with the key \"{}\"", key));
}

void DataNode::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : Entries()) {
        if (std::ranges::find(keys, key) != keys.end()) continue;
        // Fails on the value, not the map, so that the error names the place of the wrong key.
        value.Fail(fmt::format("unknown key \"{}\"; expected one of: {}", key, fmt::join(keys, ", ")));
    }
}

DataNode& DataNode::Set(std::string_view key, DataNode value) {
    // Find also refuses lists and scalars before anything changes. A key that is present keeps its
    // position and gets the new value.
    if (DataNode* present = Find(key)) return *present = std::move(value);
    kind = Kind::Map;
    // The reference holds only until the entries next change.
    return entries.emplace_back(key, std::move(value)).second;
}

void DataNode::Append(DataNode item) {
    // Checked before `kind` is set, so that a map or scalar isn't turned into a list.
    if (!IsList() && !IsNull()) Expected("a list");
    kind = Kind::List;
    items.push_back(std::move(item));
}

bool DataNode::Remove(std::string_view key) {
    const auto found = std::ranges::find(Entries(), key, &Entry::first);
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
}

void DataNode::Fail(std::string_view message) const {
    throw DataError(place, message);
}

void DataNode::Expected(std::string_view what) const {
    // Uses ToText, which works for every kind; AsText would come back here for a node that isn't a
    // scalar. AsInt on a list with the text 1 reports: expected a whole number, found ["1"].
    Fail(fmt::format("expected {}, found {}", what, IsNull() ? "nothing" : Shortened(ToText())));
}

}  // namespace duelgate
