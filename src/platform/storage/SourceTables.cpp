/*
 * Turns YAML entries into tables whose cells are all text. Declarations are taken in first; then
 * each written row is laid over its defaults, resolved once per level, checked against the
 * schema's columns and stored under its key. The steps share `RowVariant`, which knows the level
 * being worked out, and the tables, which are only added to. A mistake throws from the node that
 * holds it and passes to the nearest guard, around a file, an entry or a single row.
 */
#include "platform/storage/SourceTables.h"

#include <set>

#include "platform/collections/Lists.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"
#include "platform/text/Json.h"
#include "platform/text/Regex.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

constexpr std::string_view kDefaults = "defaults";
constexpr std::string_view kLevels = "levels";
constexpr std::string_view kPerLevel = "perLevel";

// A set, so that the order and the number of uses do not count. The brace pattern stops after the
// digits: "{0}" and "{0:00}" both give "{0", which lets the languages format a value differently.
std::set<std::string> PlaceholdersOf(std::string_view text) {
    static const Regex kPlaceholder(R"(\[data\d*\]|\{\d+)");
    std::set<std::string> found;
    for (const RegexMatch& match : kPlaceholder.Matches(text)) found.insert(match.text);
    return found;
}

/// Maps are merged key by key; anything else is replaced.
DataNode Overlaid(const DataNode* base, const DataNode& over) {
    // A map with `perLevel` stands for one value and not for a group of keys, so it replaces or is
    // replaced whole. Merged with other keys it would be refused by `Resolve`.
    if (!base || !base->IsMap() || !over.IsMap() || base->Find(kPerLevel) || over.Find(kPerLevel)) return over;
    DataNode merged = DataNode::Map(over.Place());
    for (const auto& [key, value] : base->Entries()) merged.Set(key, value);
    // A key that the base lacks finds a null base and is taken as written. For example, {b: {d:
    // 4}} over {a: 1, b: {c: 2, d: 3}} gives {a: 1, b: {c: 2, d: 4}}.
    for (const auto& [key, value] : over.Entries()) merged.Set(key, Overlaid(base->Find(key), value));
    return merged;
}

/// What a written row stands for at one of its levels.
struct RowVariant {
    // Works on a copy through lists and maps, so the written node can be resolved again for the
    // next level. `$key` is the key as written, without the level: for "fire" at level 3,
    // "$key/$level" becomes "fire/3".
    DataNode Resolve(const DataNode& node) const {
        if (node.IsScalar()) {
            const std::string text = Text::Replace(node.AsText(), "$key", key);
            // Without levels there is nothing that `Level` could index.
            if (levels.empty() && Text::Contains(text, "$level")) node.Fail("expected a row with levels");
            return DataNode::Scalar(levels.empty() ? text : Text::Replace(text, "$level", Level()), node.Place());
        }
        if (node.IsList()) {
            DataNode list = DataNode::List(node.Place());
            for (const DataNode& item : node.Items()) list.Append(Resolve(item));
            return list;
        }
        if (!node.IsMap()) return node;
        if (const DataNode* values = node.Find(kPerLevel)) {
            node.AllowOnly({kPerLevel});
            // Values belong to levels by position, not by number: with levels [1, 5, 10] and
            // values [20, 30, 40], level 5 takes 30. Equal sizes keep `levelIndex` within the
            // list.
            if (levels.empty() || values->Items().size() != levels.size()) {
                values->Expected(Format("a value for each of the row's {0} levels", levels.size()));
            }
            // The chosen value is resolved in turn, so it may itself hold `$level`.
            return Resolve(values->Items()[levelIndex]);
        }
        DataNode map = DataNode::Map(node.Place());
        for (const auto& [name, value] : node.Entries()) map.Set(name, Resolve(value));
        return map;
    }

    std::string Level() const { return ToText(levels[levelIndex].AsInt()); }
    std::string RowKey() const { return levels.empty() ? key : key + "_" + Level(); }

    std::string key;
    // Empty for a row without levels; otherwise `levelIndex` must be below its size when `Level`
    // is called.
    std::vector<DataNode> levels;
    size_t levelIndex = 0;
};

/// A word that reads as a number or a bool is one.
Json ToJson(const DataNode& node) {
    if (node.IsNull()) return {};
    if (node.IsScalar()) {
        // Only numbers and bools are taken from the parse. A scalar such as "[1]" is JSON too, but
        // stays a text.
        const auto value = Json::TryParse(node.AsText());
        return value && (value->IsNumber() || value->IsBool()) ? *value : Json(node.AsText());
    }
    if (node.IsList()) return Json(Lists::Map(node.Items(), ToJson));
    Json object = Json::Object();
    for (const auto& [key, value] : node.Entries()) object.Set(key, ToJson(value));
    return object;
}

// The cell holds the position, counted from 0: "ice" among [none, fire, ice] gives "2". Putting a
// name in front of others therefore changes the cells of those behind it.
std::string IndexAmong(const DataNode& names, const DataNode& value) {
    const int index =
        Lists::IndexWhere(names.Items(), [&](const DataNode& name) { return name.AsText() == value.AsText(); });
    if (index < 0) value.Expected("one of " + names.ToText());
    return ToText(index);
}

void AddCells(SourceRow& row, const std::string& column, const DataNode& type, const DataNode& value) {
    if (type.IsList()) {
        row.Set(column, IndexAmong(type, value));
    } else if (type.AsText() == "text") {
        row.Set(column, value.AsText());
    } else if (type.AsText() == "integer") {
        row.Set(column, ToText(value.AsInt()));
    } else if (type.AsText() == "decimal") {
        row.Set(column, ToText(value.AsFloat()));
    } else if (type.AsText() == "flag") {
        row.Set(column, value.AsBool() ? "1" : "0");
    } else if (type.AsText() == "json") {
        row.Set(column, ToJson(value).Write());
    } else if (type.AsText() == "wording") {
        // One column makes two cells: "Name" gives "Kor_Name" and "Eng_Name". The `languages` type
        // below uses fixed cell names instead, whatever the column is called.
        const Wording wording = Wording::FromData(value);
        row.Set("Kor_" + column, wording.korean);
        row.Set("Eng_" + column, wording.english);
    } else if (type.AsText() == "languages") {
        const Wording wording = Wording::FromData(value);
        row.Set("Korean", wording.korean);
        row.Set("English", wording.english);
    } else {
        type.Expected("text, integer, decimal, flag, json, wording, languages or a list of names");
    }
}

SourceRow MakeRow(const DataNode& schema, const std::string& key, const DataNode& written) {
    const DataNode& columns = schema.At("columns");
    // Unknown columns are looked for first, so a misspelt one is reported by the name that was
    // written.
    for (const auto& [column, value] : written.Entries()) {
        if (columns.Find(column)) continue;
        const auto names = Lists::Map(columns.Entries(), &DataNode::Entry::first);
        value.Fail(Format("expected one of the columns {0}, found \"{1}\"", Text::Join(names, ", "), column));
    }
    SourceRow row{{schema.At("key").AsText(), key}};
    for (const auto& [column, type] : columns.Entries()) AddCells(row, column, type, written.At(column));
    return row;
}

// The row comes with its defaults already laid under it, so `levels` may stem from them. `written`
// is a copy, and changing it leaves the source as it was.
void AddRow(SourceTable& table, const std::string& key, DataNode written) {
    RowVariant variant{key};
    if (const DataNode* levels = written.Find(kLevels)) variant.levels = levels->Items();
    // It is no column, and `MakeRow` would refuse it. The variant holds its own list by now.
    written.Remove(kLevels);
    // Runs at least once, so a row without levels, or with an empty list of them, gives one row
    // under its plain key. The key "fire" with levels [1, 2] gives "fire_1" and "fire_2".
    do {
        const std::string rowKey = variant.RowKey();
        // Keys are compared after the level is added: "fire" at level 1 clashes with a row written
        // as "fire_1".
        if (!table.rows.TryAdd(rowKey, MakeRow(table.schema, rowKey, variant.Resolve(written)))) {
            written.Fail(Format("expected a new key, but the table already has {0}", rowKey));
        }
    } while (++variant.levelIndex < variant.levels.size());
}

}  // namespace

std::string ToJsonText(const DataNode& node) {
    return ToJson(node).Write();
}

Wording Wording::FromData(const DataNode& node) {
    node.AllowOnly({"en", "ko"});
    Wording wording{node.At("en").AsText(), node.At("ko").AsText()};
    // Both texts may be empty, but not just one of them.
    if (wording.english.empty() != wording.korean.empty()) node.Fail("expected a text in both languages");
    if (PlaceholdersOf(wording.english) != PlaceholdersOf(wording.korean)) {
        node.Fail("expected the same placeholders in both languages");
    }
    return wording;
}

// Two passes, because rows need their table declared, and the entries may come in any order.
SourceTables::SourceTables(const std::vector<DataNode::Entry>& entries) {
    for (const auto& [name, node] : entries) {
        if (name != kSchemaEntry) continue;
        GuardData(node, [&] {
            for (const auto& [table, schema] : node.Entries()) Declare(table, schema);
        });
    }
    for (const auto& [name, node] : entries) {
        if (name != kSchemaEntry) GuardData(node, [&] { AddRows(name, node); });
    }
}

// Entries of the same name from several files stay separate, so a table's rows can be spread over
// files.
SourceTables SourceTables::ReadFolder(const std::filesystem::path& folder) {
    std::vector<DataNode::Entry> entries;
    for (const std::filesystem::path& file : FilesUnder(folder, ".yaml")) {
        GuardData({}, [&] { Lists::Append(entries, DataNode::ReadYaml(file).Entries()); });
    }
    // Left in, these entries would be taken for rows of a table called "bundle".
    std::erase_if(entries, [](const DataNode::Entry& entry) { return entry.first == "bundle"; });
    return SourceTables(entries);
}

void SourceTables::Declare(const std::string& name, const DataNode& schema) {
    schema.AllowOnly({"packedAs", "key", "columns", kDefaults});
    if (!tables.TryAdd(name, {schema})) schema.Fail(Format("expected a new table, but there already is {0}", name));
}

void SourceTables::AddRows(const std::string& name, const DataNode& rows) {
    SourceTable* table = tables.Find(name);
    if (!table)
        rows.Fail(Format("expected one of the tables {0}, found \"{1}\"", Text::Join(tables.Keys(), ", "), name));

    // Three layers, the later one winning: the schema's defaults, those of this entry, then the
    // row. With a cost of 1 in the schema and 2 here, a row that gives none gets 2. The entry's
    // defaults hold for its own rows only, wherever they stand among them.
    const DataNode* shared = rows.Find(kDefaults);
    const DataNode defaults = Overlaid(table->schema.Find(kDefaults), shared ? *shared : DataNode::Map());
    for (const auto& [key, row] : rows.Entries()) {
        if (key != kDefaults) GuardData(row, [&] { AddRow(*table, key, Overlaid(&defaults, row)); });
    }
}

}  // namespace duelgate
