#pragma once

#include <cstdint>
#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "platform/object/Component.h"

namespace duelgate {

class InGameUI_SpellButton;
struct InputData;
enum class EInputType : int32_t;

/// The client's casting of a spell held on one of the local player's stones. In a battle phase a spell button chooses
/// the spell; the finger then shows the marker of the spell's area on the field, and lifting it on the field sends the
/// cast, lifting it on the cancel area gives the cast up. The server frees the stone and spawns the spell.
class SpellCaster : public Component {
public:
    /// The tags of the colliders on which a lifted finger casts or gives up.
    static constexpr std::string_view kFieldAreaTag = "InGameFieldArea";
    static constexpr std::string_view kCancelAreaTag = "SpellCancelArea";

    /// The marker's scale for a stone's spell area, times the inverse tile size.
    static constexpr float kMarkerScale = 0.4f;

    void Describe(Fields& fields) override;

    /// Once the local player's side is ready: listens to the touches and becomes the caster of both spell buttons.
    void Init();
    bool isCasting() const { return spellKey != "None"; }
    void SetSpell(const std::string& key, ESpellStonePosition position);
    void UseSpell();
    void CancelCasting();
    void ShowSpellCastPosition(Vec3 point);

    /// The listener of the match's touches.
    void InputSpellCast(InputData& input, EInputType type);

    const std::string& SpellKey() const { return spellKey; }
    ESpellStonePosition StonePosition() const { return stonePosition; }
    Ref<Object> SpellAreaObj() const { return spellAreaObj; }

private:
    Ref<InGameUI_SpellButton> ButtonAt(ESpellStonePosition position) const;

    std::string spellKey = "None";
    ESpellStonePosition stonePosition = ESpellStonePosition::None;
    Ref<InGameUI_SpellButton> leftSpellButton;
    Ref<InGameUI_SpellButton> rightSpellButton;
    Ref<Object> spellAreaObj;
};

}  // namespace duelgate
