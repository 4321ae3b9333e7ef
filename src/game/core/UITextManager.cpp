#include "game/core/UITextManager.h"

#include <utility>

#include "game/core/GameOptionManager.h"
#include "game/core/XmlDataManager.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"

namespace duelgate {

REGISTER_COMPONENT(UITextManager);

void UITextManager::OnWake() {
    if (!BecomeInstance()) {
        GetObject()->Destroy();
        return;
    }
    Create(GameOptionManager::Instance()->GetLanguageName(), EUITextType::Common);
}

void UITextManager::Create(std::string language, EUITextType type) {
    languageName = std::move(language);
    Texts* texts = TextsOf(type);
    if (!texts) {
        Log::Info("UITextManager can't create(Type : {0})", type);
        return;
    }

    const char* tableName = type == EUITextType::Common ? XmlKeys::UITextData_Common : XmlKeys::UITextData_Tutorial;
    const auto table = XmlDataManager::LoadXmlData(tableName, XmlDataDic::EType::ENGINE_RESOURCES);
    if (!table) {
        Log::Error("{0}, the table {1} is missing.", Here(), tableName);
        return;
    }
    texts->Clear();
    for (const XmlElement& row : table->Rows()) texts->TryAdd(row.Attribute("TextNo"), row.Attribute(languageName));
}

void UITextManager::Reload() {
    for (const EUITextType type : EnumValues<EUITextType>()) {
        if (isCreated(type)) Create(GameOptionManager::Instance()->GetLanguageName(), type);
    }
    onReloaded.Raise();
}

void UITextManager::Clear(EUITextType type) {
    if (Texts* texts = TextsOf(type)) {
        texts->Clear();
    } else {
        Log::Info("UITextManager can't clear(Type : {0})", type);
    }
}

bool UITextManager::isCreated(EUITextType type) const {
    const Texts* texts = TextsOf(type);
    return texts && !texts->IsEmpty();
}

std::string UITextManager::GetText(std::string_view textNo, EUITextType type) const {
    if (textNo.empty()) return "";
    const Texts* texts = TextsOf(type);
    if (!texts) {
        Log::Info("UITextManager not found text(Type : {0})", type);
        return "";
    }
    if (const std::string* text = texts->Find(textNo)) return *text;
    Log::Error("{0}, TextNo({1}) is not among the {2} texts.", Here(), textNo, type);
    return std::string(textNo);
}

UITextManager::Texts* UITextManager::TextsOf(EUITextType type) {
    return const_cast<Texts*>(std::as_const(*this).TextsOf(type));
}

const UITextManager::Texts* UITextManager::TextsOf(EUITextType type) const {
    switch (type) {
        case EUITextType::Common: return &commonTxts;
        case EUITextType::Tutorial: return &tutorialTxts;
    }
    return nullptr;
}

std::string UIText(std::string_view textNo, EUITextType type) {
    return UITextManager::Instance()->GetText(textNo, type);
}

}  // namespace duelgate
