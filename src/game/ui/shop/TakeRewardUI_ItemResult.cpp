#include "game/ui/shop/TakeRewardUI_ItemResult.h"

#include "game/assets/ResourceManager.h"
#include "game/ui/framework/AnimatorUtility.h"
#include "game/ui/shop/RewardItems.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// The item view's template of an entry kind; empty for a kind without one.
std::string_view TemplateOf(ERewardType type) {
    switch (type) {
        case ERewardType::GAMEMONEY:
        case ERewardType::CASH: return "ResultGameMoneyItem";
        case ERewardType::GET_CARD: return "ResultCardItem";
        case ERewardType::GET_PIECE: return "ResultPieceItem";
        case ERewardType::EMOTICON: return "ResultEmoticonItem";
        default: return {};
    }
}

}  // namespace

REGISTER_COMPONENT(TakeRewardUI_ItemResult);

void TakeRewardUI_ItemResult::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Required("baseObject", baseObject);
}

void TakeRewardUI_ItemResult::OnWake() {
    if (!animator) animator = FindComponent<Animator>();
}

void TakeRewardUI_ItemResult::SetData(int index, TakeRewardUI::Entry entry) {
    data = std::move(entry);
    delay = index == 0 ? 0 : static_cast<float>(index) * kStaggerSeconds;
}

void TakeRewardUI_ItemResult::UpdateUI() {
    if (!data) return;
    if (itemView) itemView->GetObject()->DestroyNow();
    itemView = nullptr;
    const std::string_view key = TemplateOf(data->rewardType);
    if (key.empty()) {
        Log::Error("Check TakeRewardUI_ResultItem : {0}", data->rewardType);
        return;
    }
    const Ref<Object> original = ResourceManager::Instance().GetTemplate(key);
    if (!original) return;
    const Ref<Object> copy = MakeCopy(original, baseObject);
    itemView = copy->FindComponent<ResultItemUIBase>();
    if (!itemView) {
        Log::Error("Null Item {0}", data->rewardType);
        return;
    }
    itemView->SetData(data);
    itemView->UpdateUI();
}

void TakeRewardUI_ItemResult::Open() {
    isDelayed = true;
    UIBase::Open();
}

void TakeRewardUI_ItemResult::OnFrame() {
    if (!isDelayed) return;
    if (delay > 0) {
        delay -= static_cast<float>(Clock::Delta());
        return;
    }
    isDelayed = false;
    UIBase::Open();
    if (itemView) itemView->Open();
    AnimatorUtility::ResetAllTriggers(animator, {"Open"});
    animator->Trigger("Open");
}

void TakeRewardUI_ItemResult::SkipOpen() {
    isDelayed = false;
    UIBase::Open();
    if (itemView) itemView->Open();
    AnimatorUtility::ResetAllTriggers(animator, {"OpenIdle"});
    animator->Trigger("OpenIdle");
}

bool TakeRewardUI_ItemResult::ChkEndOpen() const {
    return animator->IsTagged("OpenIdle") && !isDelayed;
}

void TakeRewardUI_ItemResult::Close() {
    if (itemView) itemView->GetObject()->DestroyNow();
    delay = 0;
    itemView = nullptr;
    isDelayed = false;
    animator->ClearTriggers();
    UIBase::Close();
}

}  // namespace duelgate
