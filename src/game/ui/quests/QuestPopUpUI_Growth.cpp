#include "game/ui/quests/QuestPopUpUI_Growth.h"

#include <algorithm>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlKeys.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/Scroll.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/MainLobbyUI_QuestTiles.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RewardItemUI.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

namespace duelgate {
namespace {

constexpr float kScrollFactor = 0.1f;

std::shared_ptr<AchievementQuestData> Growth() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->GetAchievementQuestData() : nullptr;
}

bool IsReached(const AchievementQuestDataItem& quest) {
    const auto data = Growth();
    return data && data->userMaxRankScore >= quest.score;
}

int CurrentRankScore() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    return record ? record->currentSeasonRankScore : 0;
}

void SliderUpdate(const Ref<Slider>& slider, int score) {
    if (!slider) return Log::Error("Slider is Null Please Check Inspector");
    slider->SetValue(QuestPopUpUI_Growth::SliderValueOf(score));
}

/// A box's name in the current language, from the table of trophy and box names.
std::string BoxName(const std::string& boxId) {
    const auto table = XmlDataManager::LoadXmlData(XmlKeys::TrophyTextData, XmlDataDic::EType::ASSET_BUNDLE_XML);
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (!table || !options) return "";
    const std::string language = options->GetLanguageName().substr(0, 3);
    return table->FindData("TrophyID", boxId, language + "_Name");
}

/// The box id of a reward whose contents are a text; nothing for other rewards.
std::optional<std::string> BoxIdOf(const CS_Reward::RewardData& reward) {
    if (reward.type != ERewardType::BOX && reward.type != ERewardType::EMOTICON &&
        reward.type != ERewardType::LIMITED_PACKAGE) {
        return std::nullopt;
    }
    return reward.contents;
}

}  // namespace

REGISTER_COMPONENT(AchievementQuestItem);
REGISTER_COMPONENT(QuestPopUpUI_Growth);

// --- A row.

void AchievementQuestItem::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("contentRtf", contentRtf);
}

void AchievementQuestItem::SetData(Ref<QuestPopUpUI_Growth> popUp, std::shared_ptr<AchievementQuestDataItem> quest,
                                   Ref<AQItemUI_Arrow> arrow) {
    targetUI = popUp;
    item = std::move(quest);
    arrowItemUI = arrow;
    if (!rewardItemUI && item) SetRewardItemUI();
}

void AchievementQuestItem::SetRewardItemUI() {
    rewardItemUI = RewardItemUIBase::Create(Ref<UIBase>(this), arrowItemUI, item->rewardData);
}

void AchievementQuestItem::UpdateUI() {
    if (rewardItemUI && item) rewardItemUI->UpdateUI(item->isConfirmed);
}

void AchievementQuestItem::OnPointerDown(const PointerEvent& event) {
    isScroll = false;
    if (targetUI) targetUI->OnPointerDown(event);
}

void AchievementQuestItem::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (targetUI && targetUI->MyScrollRect()) targetUI->MyScrollRect()->OnBeginDrag(event);
}

void AchievementQuestItem::OnDrag(const PointerEvent& event) {
    isScroll = true;
    if (targetUI && targetUI->MyScrollRect()) targetUI->MyScrollRect()->OnDrag(event);
}

void AchievementQuestItem::OnEndDrag(const PointerEvent& event) {
    if (targetUI && targetUI->MyScrollRect()) targetUI->MyScrollRect()->OnEndDrag(event);
}

void AchievementQuestItem::OnPointerClick(const PointerEvent&) {
    if (isScroll || !item || item->isConfirmed || !targetUI) return;
    if (!IsReached(*item)) return OpenBoxInfoPopup();
    if (targetUI->IsLowestAchievementQuestItem(item)) RequestCompletedAchievementQuest();
}

void AchievementQuestItem::RequestConfirmQuestResult(bool result) {
    Log::Info("##### Quest Result : {0}", result);
    isConfirmed = result;
}

void AchievementQuestItem::OpenBoxInfoPopup() {
    const auto boxId = BoxIdOf(item->rewardData);
    if (!boxId || (*boxId != "BOX_001" && *boxId != "BOX_002" && *boxId != "BOX_003")) return;
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store) return;
    const BoxProductShopData product = store->boxProductInfo.GetBoxProductInfo(*boxId);
    if (product.ItemNo.empty()) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UIBase> found = lobby ? lobby->FindUIObject(BoxItemInfoPopUpUI::kName) : nullptr;
    if (const auto popUp = found.As<BoxItemInfoPopUpUI>()) {
        popUp->SetData(product, BoxName(*boxId), false);
        popUp->Open();
    }
}

void AchievementQuestItem::RequestCompletedAchievementQuest() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    const std::string questNo = item->questNo;
    hub->EnqueueNA(WhileAlive(this, [this, hub, questNo] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<AchievementQuestItem>(this));
        hub->CommonRequester()->ConfirmCompletedAchievementQuest(UserInfo::Instance().Id, questNo, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [hub] {
        hub->CommonRequester()->RequestUserInfoData(UserInfo::Instance().Id, true);
        hub->CommonRequester()->RequestAchievementQuestData(UserInfo::Instance().Id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (!isConfirmed) return;
        if (targetUI) targetUI->UpdateUI();
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        const Ref<MainLobbyUI_HomeUI> home = lobby ? lobby->HomeUI() : nullptr;
        if (const Ref<MainLobbyUI_GrowthQuest> tile = home ? home->GrowthQuestUI() : nullptr) tile->UpdateUI();
        const Ref<TakeRewardUI> screen = lobby ? lobby->RewardUI() : nullptr;
        if (screen) {
            const auto boxId = item ? BoxIdOf(item->rewardData) : std::nullopt;
            if (item && item->rewardData.type == ERewardType::BOX && boxId && screen->BoxUI()) {
                screen->BoxUI()->SetBoxData(*boxId);
            }
            screen->Open();
        }
        isConfirmed = false;
    }));
    hub->InvokeNA();
}

// --- The pop-up.

void QuestPopUpUI_Growth::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("m_ArrowBaseObj", m_ArrowBaseObj);
    fields.Optional("m_CurrScoreSlider", m_CurrScoreSlider);
    fields.Optional("m_BestScoreSlider", m_BestScoreSlider);
    fields.Optional("m_CurrRankScoreText", m_CurrRankScoreText);
    fields.Optional("m_CurrRankHandleObj", m_CurrRankHandleObj);
    fields.Required("m_ItemRtf", m_ItemRtf);
    fields.Required("m_MyScrollRect", m_MyScrollRect);
    fields.Required("m_ItemTemplate", m_ItemTemplate);
}

float QuestPopUpUI_Growth::SliderValueOf(int score) {
    const float s = static_cast<float>(score);
    if (score <= 750) return s;
    if (score <= 1500) return 750 + (s - 750) / 1.5f;
    if (score <= 2500) return 1250 + (s - 1500) / 2;
    if (score <= 2501) return 1750;
    return 1750 + (s - 2500) / 3;
}

void QuestPopUpUI_Growth::OnOpenPopUp() {
    Initialized();
    UpdateUI();
    StartRoutine(CentreAtOpening());
}

void QuestPopUpUI_Growth::Initialized() {
    if (!m_ItemCreator) {
        m_ItemCreator = std::make_unique<UIItemCreator<AchievementQuestItem>>();
        m_ItemCreator->SetData(m_ItemRtf, m_ItemTemplate);
    }
    if (m_ArrowItems.empty() && m_ArrowBaseObj) {
        for (const Ref<AQItemUI_Arrow> arrow : m_ArrowBaseObj->FindAllInChildren<AQItemUI_Arrow>()) {
            if (arrow->GetObject() != m_ArrowBaseObj) m_ArrowItems.push_back(arrow);
        }
        if (m_ArrowItems.empty()) Log::Error("Arrow Components Count 0");
    }
    m_StartAutoScroll = false;
}

void QuestPopUpUI_Growth::UpdateUI() {
    const auto data = Growth();
    const int current = CurrentRankScore();
    SliderUpdate(m_CurrScoreSlider, current);
    if (data) SliderUpdate(m_BestScoreSlider, data->userMaxRankScore);
    const int count = data ? static_cast<int>(data->questList.size()) : 0;
    m_ItemCreator->UpdateItems(count, [this](int index, Ref<AchievementQuestItem> row) { UpdateItemUI(index, row); });
    if (m_CurrRankScoreText) m_CurrRankScoreText->SetText(std::to_string(current));
    if (m_CurrRankHandleObj) m_CurrRankHandleObj->SetActive(current > 0);
    UpdateArrows();
    UpdateHighlight();
}

void QuestPopUpUI_Growth::UpdateItemUI(int index, Ref<AchievementQuestItem> row) {
    const auto data = Growth();
    if (!data || index >= static_cast<int>(data->questList.size()) || !row) return;
    const Ref<AQItemUI_Arrow> arrow = index < static_cast<int>(m_ArrowItems.size()) ? m_ArrowItems[index] : nullptr;
    row->SetData(Ref<QuestPopUpUI_Growth>(this), data->questList[index], arrow);
    row->UpdateUI();
    row->Open();
}

void QuestPopUpUI_Growth::ForEachReachedRow(
    const std::function<bool(AchievementQuestItem&, const AchievementQuestDataItem&)>& visit) {
    const auto data = Growth();
    if (!data) return;
    for (int index = 0; index < static_cast<int>(data->questList.size()); ++index) {
        const Ref<AchievementQuestItem> row = m_ItemCreator->GetItem(index);
        if (!row) {
            Log::Error("[Error] Item is null ref {0}", index);
            continue;
        }
        const auto& quest = data->questList[index];
        if (quest && IsReached(*quest) && !visit(*row, *quest)) return;
    }
}

void QuestPopUpUI_Growth::UpdateArrows() {
    ForEachReachedRow([](AchievementQuestItem& row, const AchievementQuestDataItem& quest) {
        if (!row.ArrowItemUI()) return true;
        if (quest.isConfirmed) {
            row.ArrowItemUI()->Stop();
        } else {
            row.ArrowItemUI()->Play();
        }
        return true;
    });
}

// Only the first reached reward that is not taken yet is highlighted.
void QuestPopUpUI_Growth::UpdateHighlight() {
    ForEachReachedRow([](AchievementQuestItem& row, const AchievementQuestDataItem& quest) {
        if (!row.RewardItemUI()) return true;
        row.RewardItemUI()->ActiveEffectFrame(!quest.isConfirmed);
        return quest.isConfirmed;
    });
}

bool QuestPopUpUI_Growth::IsTakeableItem(const AchievementQuestDataItem& quest) {
    return !quest.isConfirmed && IsReached(quest);
}

int QuestPopUpUI_Growth::GetLowestComplatedItemIdx() {
    const auto data = Growth();
    if (!data) return -1;
    for (int index = 0; index < static_cast<int>(data->questList.size()); ++index) {
        if (data->questList[index] && IsTakeableItem(*data->questList[index])) return index;
    }
    return -1;
}

int QuestPopUpUI_Growth::GetNextRewardItemIndex() {
    const auto data = Growth();
    if (!data) return -1;
    for (int index = 0; index < static_cast<int>(data->questList.size()); ++index) {
        const auto& quest = data->questList[index];
        if (quest && !quest->isConfirmed && !IsReached(*quest)) return index;
    }
    return -1;
}

bool QuestPopUpUI_Growth::IsLowestAchievementQuestItem(const std::shared_ptr<AchievementQuestDataItem>& quest) {
    if (!quest) return false;
    const int index = GetLowestComplatedItemIdx();
    Log::Info("Index = {0}", index);
    const auto data = Growth();
    if (index < 0 || !data || index >= static_cast<int>(data->questList.size()) || !data->questList[index]) {
        return false;
    }
    const auto& lowest = data->questList[index];
    Log::Info("CompItem : {0} Item : {1}", lowest->questNo, quest->questNo);
    if (lowest->questNo.empty() || quest->questNo.empty()) {
        Log::Error("[Error] {0} : {1} AQ Number is Null or Empty", "QuestPopUpUI_Growth",
                   "IsLowestAchievementQuestItem");
        return false;
    }
    if (lowest->questNo == quest->questNo) return true;
    if (const Ref<AchievementQuestItem> row = m_ItemCreator->GetItem(index)) {
        SetScrollTarget(row->ContentRft() ? row->ContentRft() : row->GetObject()->GetRect());
    }
    return false;
}

void QuestPopUpUI_Growth::SetScrollTarget(Ref<UiRect> target) {
    m_TargetVerticalNormalizedPos = Scroll::ScrollToItemPageCenter(m_MyScrollRect, target, true);
    Log::Info("Target Vertical Pos : {0} ", m_TargetVerticalNormalizedPos);
    const bool running = m_StartAutoScroll;
    m_StartAutoScroll = true;
    if (!running) StartRoutine(AutoScroll());
}

Routine QuestPopUpUI_Growth::AutoScroll() {
    while (m_StartAutoScroll) {
        const float now = m_MyScrollRect->NormalizedPosition().y;
        m_MyScrollRect->SetVerticalPosition(now + (m_TargetVerticalNormalizedPos - now) * kScrollFactor);
        co_await NextFrame();
    }
}

Routine QuestPopUpUI_Growth::CentreAtOpening() {
    co_await EndOfFrame();
    int index = GetLowestComplatedItemIdx();
    if (index < 0) index = GetNextRewardItemIndex();
    if (index < 0) co_return;
    if (const Ref<AchievementQuestItem> row = m_ItemCreator->GetItem(index)) {
        const Ref<UiRect> rect = row->ContentRft() ? row->ContentRft() : row->GetObject()->GetRect();
        m_MyScrollRect->SetVerticalPosition(Scroll::ScrollToItemPageCenter(m_MyScrollRect, rect, true));
    }
}

void QuestPopUpUI_Growth::OnPointerDown(const PointerEvent&) {
    m_StartAutoScroll = false;
}

}  // namespace duelgate
