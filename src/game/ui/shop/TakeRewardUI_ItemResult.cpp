#include "game/ui/shop/TakeRewardUI_ItemResult.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/AnimatorUtility.h"
#include "game/ui/shop/RewardItems.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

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

constexpr float kParticleShare = 0.1f;
constexpr float kParticleLanded = 10;
constexpr float kParticleLeastAlpha = 0.5f;

}  // namespace

REGISTER_COMPONENT(TakeRewardUI_ItemResult);
REGISTER_COMPONENT(TakeRewardUI_ResultItem);
REGISTER_COMPONENT(TakeRewardUI_MoneyParticle);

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

// --- The older cell.

void TakeRewardUI_ResultItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Required("baseObject", baseObject);
    fields.Optional("itemImage", itemImage);
    fields.Optional("countText", countText);
}

void TakeRewardUI_ResultItem::OnWake() {
    if (!animator) animator = FindComponent<Animator>();
}

void TakeRewardUI_ResultItem::SetData(int index, TakeRewardUI::Entry entry) {
    data = std::move(entry);
    delay = index == 0 ? 0 : static_cast<float>(index) * TakeRewardUI_ItemResult::kStaggerSeconds;
}

Ref<Object> TakeRewardUI_ResultItem::Build(std::string_view key) {
    if (built) built->DestroyNow();
    const Ref<Object> original = ResourceManager::Instance().GetTemplate(key);
    built = original ? MakeCopy(original, baseObject) : nullptr;
    return built;
}

void TakeRewardUI_ResultItem::UpdateUI() {
    if (!data) return;
    const ResourceManager& resources = ResourceManager::Instance();
    const auto write = [this](const std::string& text) {
        if (countText) countText->SetText(text);
    };
    switch (data->rewardType) {
        case ERewardType::GAMEMONEY:
        case ERewardType::CASH: {
            const bool isCash = data->rewardType == ERewardType::CASH;
            if (itemImage) itemImage->SetSprite(resources.GetRewardIconSprite(isCash ? "Cash_Reward" : "Gold_Reward"));
            const auto count = isCash ? std::static_pointer_cast<TakeRewardUI::CashInfo>(data)->count
                                      : std::static_pointer_cast<TakeRewardUI::GoldInfo>(data)->count;
            write(Format("+{0}", count));
            break;
        }
        case ERewardType::GET_CARD: {
            const GetCardData& card = std::static_pointer_cast<TakeRewardUI::CardInfo>(data)->card;
            const Ref<Object> face = Build("RewardCardInfo");
            const auto record = StorageMaster::Common::TryGetUICardData(card.cardNo);
            const Inventory::Record held = UserInfo::Instance().inventory.TryGetData(card.cardNo);
            if (const Ref<CardInfoUI> cardUI = face ? face->FindComponent<CardInfoUI>() : nullptr; cardUI && record)
                cardUI->SetData(*record, 0, false,
                                held ? held->level : GlobalGameData::GetCardFirstLevel(record->cardClass),
                                CardInfoUI::EStyle::Deck);
            write(Format("x{0}", card.cardCount + card.convertedCount));
            break;
        }
        case ERewardType::GET_PIECE: {
            const GetPieceData& piece = std::static_pointer_cast<TakeRewardUI::PieceInfo>(data)->piece;
            const Ref<Object> picture = Build("RewardPieceInfo");
            const auto record = StorageMaster::Common::TryGetUICardData(piece.cardNo);
            if (const Ref<PieceInfoUI> pieceUI = picture ? picture->FindComponent<PieceInfoUI>() : nullptr;
                pieceUI && record)
                pieceUI->SetData(*record);
            write(Format("x{0}", piece.pieceCount + piece.convertedCount));
            break;
        }
        case ERewardType::EMOTICON:
            if (itemImage)
                itemImage->SetSprite(resources.GetEmoticonSprite(
                    std::static_pointer_cast<TakeRewardUI::EmoticonInfo>(data)->emoticonID));
            write("x1");
            break;
        default: Log::Error("Check TakeRewardUI_ResultItem : {0}", data->rewardType); break;
    }
}

void TakeRewardUI_ResultItem::Open() {
    isDelayed = true;
    UIBase::Open();
    animator->Trigger("CloseIdle");
}

void TakeRewardUI_ResultItem::OnFrame() {
    if (!isDelayed) return;
    if (delay > 0) {
        delay -= static_cast<float>(Clock::Delta());
        return;
    }
    isDelayed = false;
    UIBase::Open();
    AnimatorUtility::ResetAllTriggers(animator, {"Open"});
    animator->Trigger("Open");
}

void TakeRewardUI_ResultItem::SkipOpen() {
    isDelayed = false;
    UIBase::Open();
    AnimatorUtility::ResetAllTriggers(animator, {"OpenIdle"});
    animator->Trigger("OpenIdle");
}

bool TakeRewardUI_ResultItem::ChkEndOpen() const {
    return animator->IsTagged("OpenIdle") && !isDelayed;
}

void TakeRewardUI_ResultItem::Close() {
    if (built) built->DestroyNow();
    built = nullptr;
    delay = 0;
    isDelayed = false;
    animator->ClearTriggers();
    UIBase::Close();
}

// --- A rising coin or gem.

void TakeRewardUI_MoneyParticle::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("icon", icon);
}

void TakeRewardUI_MoneyParticle::SetData(Ref<Object> newParent, bool newIsCash) {
    parent = newParent;
    isCash = newIsCash;
    icon->SetSprite(
        ResourceManager::Instance().GetRewardIconSprite(isCash ? ERewardType::CASH : ERewardType::GAMEMONEY));
}

void TakeRewardUI_MoneyParticle::Open() {
    UIBase::Open();
    if (parent) SetPosition(parent->Position());
    target = GetRect()->AnchoredPosition() + Vec2(0, kRise);
    icon->SetAlpha(1);
}

void TakeRewardUI_MoneyParticle::OnFrame() {
    const Ref<UiRect> rect = GetRect();
    rect->SetAnchoredPosition(Lerp(rect->AnchoredPosition(), target, kParticleShare));
    const float left = target.y - rect->AnchoredPosition().y;
    icon->SetAlpha(left / kRise + kParticleLeastAlpha);
    if (left < kParticleLanded) Close();
}

}  // namespace duelgate
