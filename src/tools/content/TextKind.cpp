/*
 * Packs the game's texts, one file per number, into two tables and checks that objects refer only
 * to numbers that exist. `Pack` gathers rows by table and `Finish` writes them through
 * `PackTable`. `Check` does not need those rows: it expands templates and scenes and looks the
 * numbers up among the source entries, as `HasTextNumber` does for other callers.
 */
#include "tools/content/TextKind.h"

#include "platform/assets/Assets.h"
#include "platform/collections/Lists.h"
#include "platform/storage/DataGuard.h"
#include "platform/text/Regex.h"
#include "tools/content/TableKind.h"
#include "tools/content/TemplateExpander.h"

namespace duelgate::tools {
namespace {

struct TextTable {
    const char* type;
    // Together with the number this makes the entry's id, so "tutorial/00012" is number 00012 of
    // the tutorial table and plain "00012" that of the common one.
    const char* idPrefix;
    const char* packedAs;
};

constexpr TextTable kCommon{"Common", "", "a0001"};
constexpr TextTable kTutorial{"Tutorial", "tutorial/", "a0002"};
constexpr TextTable kTextTables[] = {kCommon, kTutorial};

/// Looks through an object's tree for the field "textNo", of whichever component.
void CheckTextNumbers(const ContentSource& source, const DataNode& node) {
    // A list has no fields of its own, so after its items the next test ends the call.
    if (node.IsList()) {
        for (const DataNode& item : node.Items()) CheckTextNumbers(source, item);
    }
    if (!node.IsMap()) return;
    for (const auto& [key, value] : node.Entries()) CheckTextNumbers(source, value);

    const DataNode* number = node.Find("textNo");
    // An absent or empty number means that there is no text to look up.
    if (!number || !number->IsScalar() || number->AsText().empty()) return;
    // A component that does not give its "textType" is held to the common table.
    const DataNode type = node.Find("textType") ? node.At("textType") : DataNode::Scalar(kCommon.type);
    GuardData(*number, [&] {
        if (HasTextNumber(source, type, number->AsText())) return;
        number->Expected(Format("the number of a {0} text", type.AsText()));
    });
}

/// Gathers the texts of all files into the two built-in tables.
class TextKind : public ContentKind {
public:
    void Pack(const SourceEntry& entry, PackJob&) override {
        static const Regex kNumber(R"(\A[0-9]{5}\z)");
        const std::string number = entry.Name();
        if (!kNumber.IsMatch(number)) entry.node.Fail(Format("expected a number of five digits, found {0}", number));
        // Comparing the whole id, not just its start, turns away a file in some other folder, such
        // as "other/00012".
        const TextTable* table =
            Lists::Find(kTextTables, [&](const TextTable& each) { return entry.id == each.idPrefix + number; });
        if (!table) entry.node.Fail("expected this file in texts/ or texts/tutorial/");

        const Wording wording = Wording::FromData(entry.node);
        rows[table->packedAs].push_back({{"TextNo", number}, {"Korean", wording.korean}, {"English", wording.english}});
    }

    void Finish(PackJob& job) override {
        // With no texts at all neither table is written; with one text both are, even if one of
        // them has no rows.
        if (rows.IsEmpty()) return;
        for (const TextTable& table : kTextTables) {
            PackTable(job, table.packedAs, Assets::kBuiltInBundle, rows[table.packedAs]);
        }
    }

    void Check(const ContentSource& source) override {
        // Sharing one expander lets scenes reuse the templates that are already resolved. The
        // check needs expanded trees, as a number may come from an override or an exposed key.
        TemplateExpander expander(source);
        for (const char* kind : {"templates", "scenes"}) {
            for (const auto& [id, entry] : source.Entries(kind)) {
                CheckTextNumbers(source, expander.ExpandEntry(kind, entry));
            }
        }
    }

private:
    OrderedMap<std::string, std::vector<SourceRow>> rows;  // By packed name.
};

REGISTER_CONTENT_KIND(TextKind, "texts");

}  // namespace

bool HasTextNumber(const ContentSource& source, const DataNode& type, const std::string& number) {
    const TextTable* table =
        Lists::Find(kTextTables, [&](const TextTable& each) { return type.AsText() == each.type; });
    // An unknown type is blamed on the type and not on the number.
    if (!table) type.Expected("Common or Tutorial");
    return source.Entries("texts").Contains(table->idPrefix + number);
}

}  // namespace duelgate::tools
