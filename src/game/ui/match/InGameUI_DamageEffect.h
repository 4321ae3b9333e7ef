#pragma once

#include <string>

#include "game/battle/units/DamageType.h"
#include "game/ui/match/InGameUI_FloatingText.h"
#include "platform/math/Color.h"

namespace duelgate {

/// Floats a hit or a heal over a unit for half a second.
class InGameUI_DamageEffect : public InGameUI_FloatingText {
public:
    void Describe(Fields& fields) override;

    /// A critical hit of a kind other than spell or skill shows a word in place of its number.
    void SetData_Damage(int newDmg, DamageType dmgType, bool newIsCriticalDmg, bool isMine);
    void SetData_Heal(int amount);
    void Close() override { UIBase::Close(); }

    struct Look {
        std::string text;
        Color color;
    };
    static Look DamageLook(int dmg, DamageType dmgType, bool isCriticalDmg);

    static constexpr Color kSpellColor{1, 0.9215686f, 0.0156863f, 1};
    static constexpr Color kSkillColor{1, 0, 1, 1};
    static constexpr Color kCriticalColor{1, 0, 0, 1};
    static constexpr Color kNormalColor{1, 1, 1, 1};
    static constexpr Color kHealColor{0, 1, 0, 1};

protected:
    float DisplaySeconds() const override { return 0.5f; }
    bool ResetsRotation() const override { return false; }

private:
    void Show(const Look& look);

    int dmg = 0;
    bool isCriticalDmg = false;
    Color myDmgColor = kNormalColor;
    Color otherDmgColor = kNormalColor;
    Color cachedSkillColor = kSkillColor;
};

}  // namespace duelgate
