#include <gmock/gmock.h>

#include "platform/log/Log.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

TEST(content, CheckerRefusesAnIncompleteCard) {
    Log::SetPrinting(false);
    TempFolder checkout;
    checkout.Write("content/sprites/cards/a.yaml", "Sprite_C1: {size: 2, svg: <rect/>}\nSprite_S1: {use: Sprite_C1}");
    checkout.Write("content/tables/a.yaml", R"(
schema:
  characters: {key: No, columns: {Skill1: text}}
  cardTexts: {key: No, columns: {Name: text}}
  spells: {key: No, columns: {Cost: integer}}
  spellTexts: {key: No, columns: {Name: text}}
characters: {C1: {Skill1: ST_1}, C2: {Skill1: ""}}
cardTexts: {C1: {Name: One}}
spells: {S1: {Cost: 1, levels: [1, 2, 4]}}
spellTexts: {S1: {Name: One}})");
    EXPECT_THAT(tools::CheckContent({{checkout / "content"}, checkout / "cache"}),
                testing::UnorderedElementsAre(HasSubstr("ST_1 in skillTexts"), HasSubstr("ST_1_1 in skills"),
                                              HasSubstr("Sprite_C2"), HasSubstr("C2 in cardTexts"),
                                              HasSubstr("S1_3 in spells")));
}

}  // namespace
}  // namespace duelgate::test
