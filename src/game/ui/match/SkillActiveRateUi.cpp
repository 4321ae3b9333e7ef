/*
 * Shows a skill's charge as the fill of an image by listening to the skill's update event. Binding
 * moves the subscription from the old skill to the new one, each event reads the rate afresh, and
 * clearing ends the subscription.
 */
#include "game/ui/match/SkillActiveRateUi.h"

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/Unit.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(SkillActiveRateUi);

void SkillActiveRateUi::Describe(Fields& fields) {
    fields.Optional("skillRateImg", skillRateImg);
}

void SkillActiveRateUi::SetSkillActiveRateUi(Ref<SkillComponent> newSkill) {
    // The old subscription goes first; otherwise the former skill would still call this gauge, and
    // binding the same skill twice would register it twice.
    if (skill) skill->onUpdateSkillActiveRateUi.Remove(this, &SkillActiveRateUi::UpdateSkillActiveRateUi);
    skill = newSkill;
    if (skill) skill->onUpdateSkillActiveRateUi.Add(this, &SkillActiveRateUi::UpdateSkillActiveRateUi);
}

void SkillActiveRateUi::UpdateSkillActiveRateUi() {
    if (skill && skillRateImg) skillRateImg->SetFillAmount(skill->GetSkillActiveCoolRate());
}

void SkillActiveRateUi::Clear() {
    if (skill) skill->onUpdateSkillActiveRateUi.Remove(this, &SkillActiveRateUi::UpdateSkillActiveRateUi);
    skill = nullptr;
    if (skillRateImg) skillRateImg->SetFillAmount(0);
}

int SkillActiveRateUi::BindGauges(const Unit& unit, const std::vector<Ref<SkillActiveRateUi>>& gauges) {
    size_t bound = 0;
    for (const Ref<SkillComponent>& skill : unit.skillComponents) {
        if (bound >= gauges.size()) break;
        if (!skill) continue;
        const ESkillActiveType type = skill->SkillActiveType();
        if (type != ESkillActiveType::Cooltime && type != ESkillActiveType::AttactCount) continue;
        // The slot is taken before the null test, so a null gauge still uses up its skill and
        // counts in the answer.
        const Ref<SkillActiveRateUi>& gauge = gauges[bound++];
        if (!gauge) continue;
        gauge->SetSkillActiveRateUi(skill);
        gauge->SetActive(true);
    }
    return static_cast<int>(bound);
}

}  // namespace duelgate
