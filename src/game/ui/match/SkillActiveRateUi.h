#pragma once

#include <vector>

#include "platform/object/Component.h"

namespace duelgate {

class Image;
class SkillComponent;
class Unit;

/// The charge gauge of one skill on a unit's floating bar: the image's fill follows the skill's charge.
class SkillActiveRateUi final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Binds the gauge to the skill and follows its charge from now on.
    void SetSkillActiveRateUi(Ref<SkillComponent> newSkill);
    void UpdateSkillActiveRateUi();

    /// Forgets the bound skill and empties the gauge.
    void Clear();

    /// For the floating bar: binds its gauges in order to the unit's skills that are charged by time or by attacks,
    /// and shows each bound gauge. Answers how many are bound.
    static int BindGauges(const Unit& unit, const std::vector<Ref<SkillActiveRateUi>>& gauges);

    Ref<SkillComponent> Skill() const { return skill; }

protected:
    void OnDestroy() override { Clear(); }

private:
    Ref<Image> skillRateImg;
    Ref<SkillComponent> skill;
};

}  // namespace duelgate
