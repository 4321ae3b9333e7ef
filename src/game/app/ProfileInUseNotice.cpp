#include "game/app/ProfileInUseNotice.h"

#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/device/Locale.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/storage/Profile.h"
#include "platform/text/Text.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(ProfileInUseNotice);

void ProfileInUseNotice::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("message", message);
    fields.Required("close", close);
}

void ProfileInUseNotice::OnWake() {
    // With no profile open the options keep nothing. The language is the one that the profile's player reads in the
    // other game, from its preferences, which are only read; before it has chosen one, as the login chooses it.
    if (const auto options = GameOptionManager::Instance()) {
        const auto kept = GameOptionManager::LanguageKeptIn(Profile::PreferencesFileOf(Profile::InUseElsewhere()));
        options->SetLanguageName(
            kept.value_or(Locale::Country() == "KR" ? ELanguageType::KOREAN : ELanguageType::ENGLISH));
    }
    message->SetLiteralText(Text::Replace(UIText("00790"), "[data1]", Profile::InUseElsewhere()));
    close->OnClickEvent.Add([] { FrameLoop::Quit(); });
}

}  // namespace duelgate
