/*
 * Turns the content's tables into encrypted XML assets. `Pack` only notes which bundle declares a
 * table; the rows wait for `Finish`, which reads all the files at once, since rows for one table
 * may stand in several of them. `PackTable` does the writing and is open to other kinds that have
 * rows of their own.
 */
#include "tools/content/TableKind.h"

#include "platform/crypto/Cipher.h"
#include "platform/storage/Settings.h"
#include "platform/text/Xml.h"
#include "tools/content/CardCheck.h"

namespace duelgate::tools {
namespace {

/// Gathers each table from the files that have rows for it. It goes into the bundle of the file that declares it.
class TableKind : public ContentKind {
public:
    bool MayRepeatNames() const override { return true; }

    void Pack(const SourceEntry& entry, PackJob&) override {
        // Files that hold only rows have no say in the bundle.
        if (entry.Name() != SourceTables::kSchemaEntry) return;
        for (const auto& [table, schema] : entry.node.Entries()) bundles.Set(table, entry.bundle);
    }

    void Finish(PackJob& job) override {
        const SourceTables tables = ReadTables(job.Source());
        for (const auto& [name, table] : tables.All()) {
            // A table whose schema has no "packedAs" is not packed, though `Check` still reads it.
            const DataNode* packedAs = table.schema.Find("packedAs");
            if (packedAs) PackTable(job, packedAs->AsText(), bundles.At(name), table.rows.Values());
        }
    }

    void Check(const ContentSource& source) override { CheckCards(source, ReadTables(source)); }

private:
    OrderedMap<std::string, std::string> bundles;  // By table.
};

REGISTER_CONTENT_KIND(TableKind, "tables");

}  // namespace

SourceTables ReadTables(const ContentSource& source) {
    std::vector<DataNode::Entry> entries;
    for (const auto& [id, entry] : source.Entries("tables")) entries.emplace_back(entry.Name(), entry.node);
    return SourceTables(entries);
}

void PackTable(PackJob& job, const std::string& name, const std::string& bundle, const std::vector<SourceRow>& rows) {
    XmlElement table{"Data"};
    for (const SourceRow& row : rows) {
        // A row becomes one Info element with an attribute for each of its columns, in the row's
        // own order.
        XmlElement& info = table.children.emplace_back(XmlElement{"Info"});
        for (const auto& [column, value] : row) info.SetAttribute(column, value);
    }
    const std::string key = Settings::GetText("ciphers.dataFileKey");
    const std::string text = XmlDocument{std::move(table)}.Write();
    job.Add({.id = name, .bundle = bundle}, "TextAsset", DataNode::Map(), Cipher::Des(key, key).Encrypt(text));
}

}  // namespace duelgate::tools
