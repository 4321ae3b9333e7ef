#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collections/OrderedMap.h"
#include "platform/storage/DataNode.h"

namespace duelgate {

/// A document written in YAML as one line of JSON: a word that reads as a number or a bool is one.
std::string ToJsonText(const DataNode& node);

/// A text in both languages, written `{en: ..., ko: ...}`.
struct Wording {
    /// Refuses a missing language, and placeholders ("[data1]", "{0}") that only one language has.
    static Wording FromData(const DataNode& node);

    std::string english;
    std::string korean;
};

/// A row as the game reads it: the text of every column, in the schema's order.
using SourceRow = OrderedMap<std::string, std::string>;

struct SourceTable {
    /// Its entry in the schema.
    DataNode schema;

    /// By the text of their key column.
    OrderedMap<std::string, SourceRow> rows;
};

/// The data tables as they are written under content/tables (docs/content.md has the form), with their defaults and
/// levels worked out. The packer and the local backend both read them through this. Mistakes are logged.
class SourceTables {
public:
    /// The entry that declares tables; any other holds rows of the table of its name.
    static constexpr std::string_view kSchemaEntry = "schema";

    /// From the top-level entries of all files.
    explicit SourceTables(const std::vector<DataNode::Entry>& entries);
    static SourceTables ReadFolder(const std::filesystem::path& folder);

    const OrderedMap<std::string, SourceTable>& All() const { return tables; }

private:
    void Declare(const std::string& name, const DataNode& schema);
    void AddRows(const std::string& name, const DataNode& rows);

    OrderedMap<std::string, SourceTable> tables;
};

}  // namespace duelgate
