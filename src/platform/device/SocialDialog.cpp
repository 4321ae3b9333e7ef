#include "platform/device/SocialDialog.h"

#include "platform/assets/Assets.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(SocialDialog);

void SocialDialog::Ask(std::string titleWords, std::vector<std::string> choiceWords, Answer onAnswer) {
    const Ref<Bundle> builtIn = Assets::BuiltIn();
    const Ref<Template> look = builtIn ? builtIn->FindByName<Template>("SocialDialog") : Ref<Template>();
    const Ref<SocialDialog> shape = look ? look->Root()->FindComponent<SocialDialog>() : Ref<SocialDialog>();
    if (!shape) {
        Log::Warning("SocialDialog : no dialog to ask \"{0}\" with", titleWords);
        if (onAnswer) onAnswer(std::nullopt);
        return;
    }
    const Ref<Object> copy = MakeInactiveCopy(shape->GetObject());
    Scenes::Keep(copy);
    const Ref<SocialDialog> dialog = copy->FindComponent<SocialDialog>();
    copy->SetActive(true);
    dialog->Fill(std::move(titleWords), choiceWords, std::move(onAnswer));
}

void SocialDialog::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("title", title);
    fields.Required("choice", choice);
    fields.Required("cancel", cancel);
}

void SocialDialog::Fill(std::string titleWords, const std::vector<std::string>& choiceWords, Answer onAnswer) {
    answer = std::move(onAnswer);
    title->SetLiteralText(std::move(titleWords));
    choice->SetActive(false);
    for (int index = 0; index < static_cast<int>(choiceWords.size()); ++index) {
        const Ref<Button> row = MakeCopy(choice, choice->GetObject()->Parent());
        row->GetObject()->SetName(choiceWords[index]);
        if (const Ref<Label> label = row->FindInChildren<Label>()) label->SetLiteralText(choiceWords[index]);
        row->onClick.Add(this, [this, index] { Finish(index); });
        row->SetActive(true);
    }
    cancel->onClick.Add(this, [this] { Finish(std::nullopt); });
}

void SocialDialog::Finish(std::optional<int> picked) {
    Answer onAnswer = std::exchange(answer, nullptr);
    GetObject()->Destroy();
    if (onAnswer) onAnswer(picked);
}

void SocialDialog::OnDestroy() {
    if (Answer onAnswer = std::exchange(answer, nullptr)) onAnswer(std::nullopt);
}

}  // namespace duelgate
