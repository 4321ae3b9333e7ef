/*
 * Turns a count or a flag into the state of a badge and, if enabled, makes its icon pulse. Both
 * updates go through one method that shows or hides the whole object and sets the sprite, and the
 * frame step then changes only the alpha.
 */
#include "game/ui/framework/UpdatedIconUI.h"

#include <cmath>

#include "game/assets/ResourceManager.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// About half a turn of the sine. Its absolute value repeats there, so taking this much off the
// phase makes no visible jump.
constexpr float kPulsePeriod = 3.14f;
constexpr float kFaintestAlpha = 0.3f;

}  // namespace

REGISTER_COMPONENT(UpdatedIconUI);

void UpdatedIconUI::Describe(Fields& fields) {
    fields.Optional("icon_notice", icon_notice);
    fields.Optional("icon_new", icon_new);
    fields.Optional("icon_base", icon_base);
    fields.Optional("updatedIcon", updatedIcon);
    fields.Optional("updatedCount", updatedCount);
    fields.Optional("sinSpeed", sinSpeed);
    fields.Optional("enableSinAnimation", enableSinAnimation);
}

void UpdatedIconUI::UpdateIcon(int count) {
    // A count of zero or less hides the badge and clears its number.
    Show(count > 0, count > 0 ? icon_base : icon_notice);
    if (!updatedCount) return;
    updatedCount->SetText(isUpdated ? ToText(count) : "");
    updatedCount->SetEnabled(isUpdated);
}

void UpdatedIconUI::UpdateIcon(bool onNewIcon) {
    Show(onNewIcon, onNewIcon ? icon_new : nullptr);
}

void UpdatedIconUI::Show(bool isShown, Ref<Sprite> sprite) {
    isUpdated = isShown;
    SetActive(isShown);
    if (!updatedIcon) return;
    updatedIcon->SetSprite(sprite ? sprite : ResourceManager::Instance().defaultSprite);
    updatedIcon->SetEnabled(isShown);
}

void UpdatedIconUI::OnFrame() {
    if (!enableSinAnimation || !updatedIcon) return;
    sinValue += Clock::Delta() * sinSpeed;
    if (sinValue > kPulsePeriod) sinValue -= kPulsePeriod;
    // The sum runs from 0.3 to 1.3 and is cut at 1: a sine of 0.5 gives 0.8, and above 0.7 the
    // icon stays at full alpha.
    updatedIcon->SetAlpha(std::min(std::abs(std::sin(sinValue)) + kFaintestAlpha, 1.0f));
}

}  // namespace duelgate
