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
    // With no profile open the options keep nothing, so this chooses as the login does at a first start.
    if (const auto options = GameOptionManager::Instance())
        options->SetLanguageName(Locale::Country() == "KR" ? ELanguageType::KOREAN : ELanguageType::ENGLISH);
    message->SetLiteralText(Text::Replace(UIText("00790"), "[data1]", Profile::InUseElsewhere()));
    close->OnClickEvent.Add([] { FrameLoop::Quit(); });
}

}  // namespace duelgate
