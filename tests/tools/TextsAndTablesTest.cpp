/*
 * Checks how texts, tables and key rules hang together, and how table rows are worked out from
 * defaults and levels. A checkout starts out consistent; a test then adds or replaces one file and
 * expects the checker to name the break. Packing must reach the same verdict while skipping the
 * check when nothing has changed, which a counter in a test asset reveals.
 */
#include <gmock/gmock.h>

#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/SourceTables.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"

namespace duelgate::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Stands for a component that shows a text. With textType left empty the number must belong to a
// Common text; with Tutorial, to a Tutorial one.
struct Caption : Component {
    void Describe(Fields& fields) override {
        fields.Optional("textNo", textNo);
        fields.Optional("textType", textType);
    }
    std::string textNo;
    std::string textType;
};
REGISTER_COMPONENT(Caption);

struct Shelf : Asset {
    // FX_Listed is no asset's id and is known only through this answer, which is what the
    // collection part of the Effects rule asks for.
    bool HasEntry(std::string_view key) const override { return key == "FX_Listed"; }
    // The count is shared by all tests in the process, so a test compares it with an earlier
    // reading and not with a fixed number.
    void Verify() override { ++verified; }

    /// How many times the checker has verified a shelf.
    static inline int verified = 0;
};
REGISTER_ASSET(Shelf);

/// A checkout whose content and code agree.
struct Checkout : TempFolder {
    Checkout() {
        Log::SetPrinting(false);
        Write("content/texts/a.yaml", R"("00001": {en: Yes, ko: 예})");
        Write("content/texts/tutorial/a.yaml", R"("00002": {en: Tap, ko: 탭})");
        Write("content/data/a.yaml", "FX_Named: {class: Shelf}");
        Write("content/tables/a.yaml", R"(
schema:
  cards:
    packedAs: b0001
    key: No
    columns: {Cost: integer, Class: [Normal, Rare], Name: wording, Json: json}
    defaults: {Class: Normal, Name: {en: "", ko: ""}, Json: {key: $key}}
cards: {C1: {Cost: 1}})");
        // A rule finds keys in code by their pattern and the code around them. Common skips a
        // number that Tutorial follows, so each text number falls under one of the two rules.
        // Cards looks only in battle/ and only after Spawn.
        Write("content/keys/a.yaml", R"(
Common: {pattern: '\d{5}', after: '(?!,Tutorial)', in: {texts: Common}}
Tutorial: {pattern: '\d{5}', after: ',Tutorial', in: {texts: Tutorial}}
Cards: {pattern: 'C\d', files: battle/, before: 'Spawn\(', in: {table: cards}}
Effects: {pattern: 'FX_\w+', in: [{asset: Shelf}, {collection: Shelf}]})");
        // Every "00009" here sits in a comment, an escaped string or a raw string and must not
        // count as a key. The quote character and the digit separator would mislead a scanner that
        // pairs quotes naively. "Tutorial" is on the next line, so line breaks must not keep a
        // rule from matching. C9 lies outside battle/.
        Write("src/game/a.cpp", R"code(// "00009"
            /* "00009" */ f('"', 1'000, "00001", "say \"00009\"", R"x(" "00009")x", "FX_Named", "FX_Listed");
            f("00002",
              Tutorial); Spawn("C9");)code");
        // C9 is in battle/ here but does not follow Spawn, so it is left alone too.
        Write("src/game/battle/a.h", R"(Spawn("C1"); Print("C9");)");
    }

    tools::Problems Check() const { return tools::CheckContent({{*this / "content"}, *this / "cache"}); }
    tools::Problems Pack() const {
        return tools::PackContent({{*this / "content"}, *this / "cache", true}, *this / "pack");
    }
};

TEST(content, CheckerRefusesMissingTextsRowsAndKeys) {
    // The untouched checkout must pass first; otherwise a problem in a case below could come from
    // the checkout itself.
    ASSERT_THAT(Checkout().Check(), testing::IsEmpty());
    const struct {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"content/texts/x.yaml", R"("00003": {en: No})", "ko"},
        {"content/texts/x.yaml", R"("00003": {en: No, ko: ""})", "both languages"},
        {"content/texts/x.yaml", R"("00003": {en: "[data1] left", ko: 남음})", "placeholders"},
        {"content/texts/x.yaml", R"("3": {en: No, ko: 아니요})", "five digits"},
        {"content/texts/x.yaml", R"("00001": {en: No, ko: 아니요})", "a new id"},
        {"content/templates/x.yaml", R"(A: {components: {Caption: {textNo: "00002"}}})", "a Common text"},
        {"content/scenes/x.yaml",
         R"(S: {children: {A: {components: {Caption: {textNo: "00001", textType: Tutorial}}}}})", "a Tutorial text"},
        {"content/tables/x.yaml", "cards: {C1: {Cost: 2}}", "already has C1"},
        {"content/tables/x.yaml", "cards: {C2: {}}", "Cost"},
        {"content/tables/x.yaml", "cards: {C2: {Cost: cheap}}", "cheap"},
        {"content/tables/x.yaml", "cards: {C2: {Cost: 1, Hp: 1}}", "one of the columns"},
        {"content/tables/x.yaml", "cards: {C2: {Cost: 1, Class: Epic}}", "Epic"},
        {"content/tables/x.yaml", "cards: {C2: {levels: [1, 2], Cost: {perLevel: [1]}}}", "2 levels"},
        {"content/tables/x.yaml", "cars: {C2: {}}", "one of the tables"},
        {"src/game/x.cpp", R"(UIText("00002");)", "00002"},
        {"src/game/x.h", R"(UIText("00001", Tutorial);)", "00001"},
        {"src/game/battle/x.cpp", R"(Spawn("C9");)", "C9"},
        {"src/game/x.cpp", R"(Play(flag ? "FX_Named" : "FX_Gone");)", "FX_Gone"},
    };
    for (const auto& [file, text, expected] : cases) {
        const Checkout checkout;
        checkout.Write(file, std::string("\n") + text);
        EXPECT_THAT(checkout.Check(), ElementsAre(AllOf(HasSubstr(std::string(file) + ":2:"), HasSubstr(expected))))
            << text;
    }
}

// Packing checks only when something that the checker reads has changed since its last check: a key rule and the
// code it scans count as much as the content that is packed.
TEST(content, PackingChecksAgainWhateverTheCheckerReads) {
    const struct {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"content/keys/a.yaml", R"(Cards: {pattern: 'C\d', before: 'Spawn\(', in: {texts: Common}})",
         R"(expected "C1" in {texts: "Common"} (the rule Cards))"},
        {"content/texts/a.yaml", R"("00003": {en: Yes, ko: 예})", R"(expected "00001")"},
        {"src/game/battle/b.h", R"(Spawn("C9");)", R"(expected "C9")"},
    };
    for (const auto& [file, text, expected] : cases) {
        SCOPED_TRACE(file);
        const Checkout checkout;
        // The first pack must raise the count and the second must leave it as it is, which tells a
        // skipped check from one that merely found nothing.
        const int before = Shelf::verified;
        ASSERT_THAT(checkout.Pack(), testing::IsEmpty());
        const int checks = Shelf::verified;
        EXPECT_GT(checks, before);
        EXPECT_THAT(checkout.Pack(), testing::IsEmpty());
        EXPECT_EQ(Shelf::verified, checks) << "checked again what had not changed";

        // Two cases replace a file of the checkout, while the third adds a header that was not
        // there before, so new files must be noticed as well.
        checkout.Write(file, text);
        const tools::Problems problems = checkout.Pack();
        // Replacing the texts or a rule may cause more than one problem, so one match suffices
        // here; the next line compares the full list with the checker's.
        EXPECT_THAT(problems, testing::Contains(HasSubstr(expected)));
        EXPECT_EQ(problems, checkout.Check());
    }
}

TEST(content, RowsTakeDefaultsAndLevels) {
    const Checkout checkout;
    // The defaults in this file come on top of those in the schema. S1 states no class and no
    // name, so it takes Rare and the wording with its level filled in.
    checkout.Write("content/tables/more/b.yaml", R"(
cards:
  defaults: {Class: Rare, Name: {en: Bolt $level, ko: 번개 $level}}
  S1: {levels: [1, 3], Cost: 4, Json: {hits: [{damage: {perLevel: [10, 12.5]}, stuns: true}]}})");
    const SourceTables tables = SourceTables::ReadFolder(checkout / "content/tables");
    const auto& rows = tables.All().At("cards").rows;
    // A row with levels is split into one row per level, with the level as a suffix; C1 has none
    // and keeps its key. Files in subfolders add to the same table.
    EXPECT_THAT(rows.Keys(), ElementsAre("C1", "S1_1", "S1_3"));
    const SourceRow& row = rows.At("S1_3");
    // Rare is second in its column's list and is stored as 1, counted from 0. Level 3 is the
    // second of the levels [1, 3], so perLevel gives 12.5. $key stands for S1 without the suffix,
    // and the row's own Json is merged with the default instead of replacing it.
    EXPECT_THAT(
        std::vector(row.begin(), row.end()),
        ElementsAre(Pair("No", "S1_3"), Pair("Cost", "4"), Pair("Class", "1"), Pair("Kor_Name", "번개 3"),
                    Pair("Eng_Name", "Bolt 3"), Pair("Json", R"({"key":"S1","hits":[{"damage":12.5,"stuns":true}]})")));
}

}  // namespace
}  // namespace duelgate::test
