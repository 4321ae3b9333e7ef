/*
 * Writes small content folders with deliberate gaps, runs the checker over them and compares
 * everything it reports. The matchers ignore order but need one match per problem, so an extra
 * complaint fails a test just as a missing one does. The registered component gives one skill key
 * a class that templates can carry.
 */
#include <gmock/gmock.h>

#include "platform/log/Log.h"
#include "platform/object/Component.h"
#include "platform/object/Fields.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

/// A skill class, as the game's are named: "Skill_" and its key.
class Skill_ST_7 : public Component {
public:
    // The template of M1 sets this field to ST_8 although the class is named for ST_7, so the
    // field must be readable under exactly this name.
    void Describe(Fields& fields) override { fields.Optional("skillKey", skillKey); }
    std::string skillKey;
};
REGISTER_COMPONENT(Skill_ST_7);

// C1 names the skill ST_1, which has neither a text nor a row; the row is asked for by its first
// level, ST_1_1. C2 names no skill and lacks only its sprite and its card text.
TEST(content, CheckerRefusesAnIncompleteCard) {
    Log::SetPrinting(false);
    TempFolder checkout;
    checkout.Write("content/sprites/cards/a.yaml", "Sprite_C1: {size: 2, svg: <rect/>}\nSprite_S1: {use: Sprite_C1}");
    // Levels 1, 2 and 4 make the rows S1_1, S1_2 and S1_4, so the gap is reported as S1_3.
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
    checkout.Write("content/templates/ingame/characters/a.yaml", "C1: {}\nC2: {}");
    checkout.Write("content/templates/ingame/etc/a.yaml", "C1_D: {}\nC2_D: {}");
    EXPECT_THAT(tools::CheckContent({{checkout / "content"}, checkout / "cache"}),
                testing::UnorderedElementsAre(HasSubstr("ST_1 in skillTexts"), HasSubstr("ST_1_1 in skills"),
                                              HasSubstr("Sprite_C2"), HasSubstr("C2 in cardTexts"),
                                              HasSubstr("S1_3 in spells")));
}

// The skill of C2 has no class, so only its ghost is missed. M1 has no ghost either, yet the one
// complaint about it is the skill that its template carries and its row does not name.
TEST(content, CheckerRefusesAUnitCardWithoutItsTemplateGhostOrSkills) {
    Log::SetPrinting(false);
    TempFolder checkout;
    checkout.Write("content/sprites/cards/a.yaml", R"(
Sprite_C1: {size: 2, svg: <rect/>}
Sprite_C2: {use: Sprite_C1}
Sprite_C3: {use: Sprite_C1}
Sprite_C4: {use: Sprite_C1}
Sprite_M1: {use: Sprite_C1})");
    // ST_7 has its class; ST_1 has none yet.
    checkout.Write("content/tables/a.yaml", R"(
schema:
  characters: {key: No, columns: {Skill1: text}}
  monsters: {key: No, columns: {Skill1: text}}
  cardTexts: {key: No, columns: {Name: text, IsTakable: flag}, defaults: {IsTakable: true}}
  skills: {key: No, columns: {Data1: text}}
  skillTexts: {key: No, columns: {Name: text}}
characters: {C1: {Skill1: ST_7}, C2: {Skill1: ST_1}, C3: {Skill1: ""}, C4: {Skill1: ""}}
monsters: {M1: {Skill1: ""}}
cardTexts:
  C1: {Name: One}
  C2: {Name: Two}
  C3: {Name: Three, IsTakable: false}
  C4: {Name: Four}
  M1: {Name: Monster}
skills:
  defaults: {levels: [1, 3, 5, 7, 9, 11]}
  ST_7: {Data1: ""}
  ST_8: {Data1: ""}
  ST_1: {Data1: ""}
skillTexts: {ST_7: {Name: Hit}, ST_8: {Name: Kick}, ST_1: {Name: March}})");
    checkout.Write("content/templates/ingame/characters/a.yaml", "C1: {}\nC2: {}\nC4: {}");
    checkout.Write("content/templates/ingame/monsters/a.yaml", "M1: {components: {Skill_ST_7: {skillKey: ST_8}}}");
    checkout.Write("content/templates/ingame/etc/a.yaml", "C1_D: {}\nC3_D: {}");
    EXPECT_THAT(
        tools::CheckContent({{checkout / "content"}, checkout / "cache"}),
        testing::UnorderedElementsAre(HasSubstr("the skill ST_7 in its template for the card C1"),
                                      HasSubstr("the template ingame/etc/C2_D for the card C2"),
                                      HasSubstr("the template ingame/characters/C3 for the card C3"),
                                      HasSubstr("the template ingame/etc/C4_D for the card C4"),
                                      HasSubstr("the template's skill ST_8 in Skill1 or Skill2 for the card M1")));
}

}  // namespace
}  // namespace duelgate::test
