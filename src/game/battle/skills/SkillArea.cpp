/*
 * Shows a scaled marker, counts its time down each frame, then hides it and returns it to the
 * pool.
 */
#include "game/battle/skills/SkillArea.h"

#include "game/assets/ObjectPool.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(SkillArea);

void SkillArea::Describe(Fields& fields) {
    fields.Optional("areaObj", areaObj);
}

void SkillArea::Show(float seconds, float newRange) {
    isHide = false;
    duration = timer = seconds;
    range = newRange;
    // A range of 5 gives a width scale of 1; the height stays at 0.2.
    GetObject()->SetLocalScale({range * 0.2f, 0.2f, range * 0.2f});
    if (areaObj) areaObj->SetActive(true);
}

void SkillArea::Hide() {
    duration = timer = range = 0;
    isHide = true;
    GetObject()->SetLocalScale(Vec3{0});
    if (areaObj) areaObj->SetActive(false);
}

void SkillArea::Destroy() {
    ObjectPool::Destroy(GetObject(), kPoolKey);
}

void SkillArea::OnFrame() {
    if (isHide) return;
    timer -= Clock::Delta();
    if (timer > 0) return;
    // Hidden first, so the object enters the pool with isHide set and OnFrame idle.
    Hide();
    Destroy();
}

}  // namespace duelgate
