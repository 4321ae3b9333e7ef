/*
 * Runs two home tiles for the timed quest, both fed by the quest record in LobbyDataManager and by
 * the clock text of TimeManager. The first tile keeps its own pair of end times: arriving income
 * icons pull the target earlier, the count-down eases the shown time after it, and text, gauge and
 * ready state follow the shown one. It needs SetData before Open, because Open's routines read
 * those times. The second, older tile counts to the record's end time directly and animates only
 * its gauge. On both, an accepted tap queues a request and then a step that reopens the tile or
 * hints at the time left.
 */
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"

#include <cfenv>
#include <cmath>

#include "game/assets/ResourceHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/LobbyGameRewardEffect.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace duelgate {
namespace {

constexpr std::string_view kLastQuestNo = "CQ_99";
constexpr float kToastSeconds = 1;
constexpr float kRefusalSeconds = 1.5f;
// Each icon starts this much later than the one before it, so they fly as a stream and not as one
// clump.
constexpr float kIconDelayStep = 0.04f;
constexpr float kIconCreateSeconds = 0.8f;
constexpr float kIconArriveSeconds = 0.6f;
constexpr float kFlightSettleSeconds = 2.0f;
constexpr float kIconWaitSeconds = 0.02f;
// These three values shape the easing in CountDown: a gap below 5 seconds is closed at once, a
// larger one by a quarter a frame but by no less than 4 seconds.
constexpr double kWholeGapSeconds = 5;
constexpr double kMinStepSeconds = 4;
constexpr double kStepShare = 0.25;
constexpr double kMinutesPerHint = 20;
constexpr int kLastTutorialFlag = 99;
// The panel values are indexes into m_BackPanelSprites, so the sprites must be listed in the order
// idle, running, reached.
constexpr int kPanelIdle = 0;
constexpr int kPanelRunning = 1;
constexpr int kPanelReached = 2;
// The tile of the older form fills its gauge with the decrease this fast, in seconds a second.
constexpr float kQuestFillRate = 2000;
constexpr float kQuestBlendRate = 5;
constexpr float kQuestCountDownSeconds = 0.5f;

// Both tiles clear exactly these names before they fire one, so a new trigger has to be added here
// too.
const std::vector<std::string> kTriggers = {"idle", "create", "takeIdle", "tick"};

// Gives no value when the clock text does not parse. Callers then skip their step and do not count
// from a wrong time.
std::optional<DateTime> ClockNow() {
    return DateTime::TryParseExact(Text::Trim(TimeManager::Today()), DateTime::kIsoFormat);
}

// The routines ask for the record again on each pass, so a record replaced by a reply takes effect
// without restarting them.
std::shared_ptr<TimeQuestData> Record() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->GetTimeQuestData() : nullptr;
}

// Each part is held at zero, so a time just past the end reads as zeros and not as negative
// numbers. 3725 seconds gives "01 : 02 : 05".
std::string Clock3(TimeSpan span) {
    return Format("{0:00} : {1:00} : {2:00}", std::max(0, span.Hours()), std::max(0, span.Minutes()),
                  std::max(0, span.Seconds()));
}

void ShowPanel(Ref<Image> panel, const std::vector<Ref<Sprite>>& sprites, int index, Ref<Material> shine) {
    if (!panel) return;
    // A missing sprite leaves the old picture in place, while the material below is set in any
    // case; null takes the shine off.
    if (index < static_cast<int>(sprites.size()) && sprites[index]) panel->SetSprite(sprites[index]);
    panel->SetMaterial(shine);
}

void ShowIf(Ref<Object> object, bool isActive) {
    if (object) object->SetActive(isActive);
}

/// With a reward on its way, the time it still needs; without one, the group of the ready box or of its cool time.
void ShowTimeGroups(Ref<Object> remaining, Ref<Object> ready, Ref<Object> coolTime, bool hasReward, bool isReached) {
    // One of the three groups is on after each call. With a reward isReached is not looked at: a
    // ready box keeps the remaining-time group, whose label then carries text 00413 in place of
    // the clock.
    if (!hasReward) {
        ShowIf(remaining, false);
        ShowIf(ready, isReached);
        ShowIf(coolTime, !isReached);
    } else {
        ShowIf(ready, false);
        ShowIf(coolTime, false);
        ShowIf(remaining, true);
    }
}

}  // namespace

REGISTER_COMPONENT(MainLobbyUI_TimeBox);
REGISTER_COMPONENT(MainLobbyUI_TimeQuest);

void MainLobbyUI_TimeBox::Describe(Fields& fields) {
    // Only the box picture is required, and UpdateUI passes it on without a test. The other object
    // references are tested where they are used.
    UIBase::Describe(fields);
    fields.Optional("targetAnimTime", targetAnimTime);
    fields.Optional("m_animCurve", m_animCurve);
    fields.Optional("m_BoxAnimator", m_BoxAnimator);
    fields.Optional("m_Create", m_Create);
    fields.Optional("m_Target", m_Target);
    fields.Optional("m_CoolTimeGroup", m_CoolTimeGroup);
    fields.Optional("m_QuestRemainTimeGroup", m_QuestRemainTimeGroup);
    fields.Optional("m_ActiveGroup", m_ActiveGroup);
    fields.Optional("m_QuestRemainTimeText", m_QuestRemainTimeText);
    fields.Optional("m_QuestCoolTimeText", m_QuestCoolTimeText);
    fields.Required("m_BoxImage", m_BoxImage);
    fields.Optional("m_BackPanelImage", m_BackPanelImage);
    fields.Optional("m_GaugeSlider", m_GaugeSlider);
    fields.Optional("m_GaugeImage", m_GaugeImage);
    fields.Optional("m_HandleImage", m_HandleImage);
    fields.Optional("m_BackPanelSprites", m_BackPanelSprites);
    fields.Optional("m_TakeBtn", m_TakeBtn);
}

void MainLobbyUI_TimeBox::OnWake() {
    if (m_TakeBtn) m_TakeBtn->OnClickEvent.Add(this, &MainLobbyUI_TimeBox::OnTap);
    if (m_GaugeSlider) m_GaugeSlider->SetValue(0);
    // The material is fetched once here because Gauge assigns it again on each frame while the
    // gauge is full.
    m_HorizonMaterial = ResourceHelper::GetCardSpecularEffectMaterial("SpriteHorizon");
}

void MainLobbyUI_TimeBox::SetData(DateTime startTime, DateTime endTime, int decreaseSeconds, int intervalMinutes) {
    m_OriginalEndTime = endTime;
    m_OriginDecreaseTime = decreaseSeconds;
    // The backend's end time already has the decrease taken off, so it is added back and the tile
    // starts from the time before it. With an end of 12:00:00 and a decrease of 600 seconds it
    // starts at 12:10:00, and the income flight brings it down to 12:00:00. Both end times start
    // equal, so nothing is eased before the first icon lands.
    m_CurrEndTime = m_PrevEndTime = endTime.AddSeconds(decreaseSeconds);
    // The start plus the full interval, without any decrease, gives the length that Gauge measures
    // against.
    OriginEndTime = startTime.AddMinutes(intervalMinutes);
    Log::Info("{0}/{1}", startTime.ToText(), OriginEndTime.ToText());
}

void MainLobbyUI_TimeBox::UpdateUI() {
    const auto record = Record();
    const std::string reward = record ? record->Reward : "";
    Log::Info("TimeBox Reward : {0}", reward);
    UIHelper::SetBoxFullImage(m_BoxImage, reward);
    const auto now = ClockNow();
    // Judged by the shown end time, not by the record's, so the box does not look ready while the
    // count is still running down. Without a clock it counts as not reached.
    const bool isReached = now && (m_PrevEndTime - *now).TotalSeconds() <= 0;
    ActiveEffect(record.get(), isReached);
}

void MainLobbyUI_TimeBox::ActiveEffect(const TimeQuestData* data, bool isReached) {
    const bool hasReward = data && !data->Reward.empty();
    // Reached wins over the reward test, so a finished cool time without a reward gets the reached
    // panel too.
    const int panel = isReached ? kPanelReached : hasReward ? kPanelRunning : kPanelIdle;
    ShowPanel(m_BackPanelImage, m_BackPanelSprites, panel, isReached ? m_HorizonMaterial : nullptr);
    ActiveGroup(data, isReached);
}

void MainLobbyUI_TimeBox::ActiveGroup(const TimeQuestData* data, bool isReached) {
    ShowTimeGroups(m_QuestRemainTimeGroup, m_ActiveGroup, m_CoolTimeGroup, data && !data->Reward.empty(), isReached);
}

void MainLobbyUI_TimeBox::Open() {
    UIBase::Open();
    if (m_OriginDecreaseTime > 0) isGainTimeScore = true;
    // A second Open, as after a confirmed request, would otherwise leave two count-downs easing
    // the same end time. This also ends an income flight still under way.
    StopAllRoutines();
    StartRoutine(AnimationSequence());
    StartRoutine(CountDown());
    StartRoutine(Gauge());
    // From now on OnEnable may start the count-down and the gauge again.
    isCounting = true;
}

void MainLobbyUI_TimeBox::OnEnable() {
    // A page that hides the home screen ends the tile's routines; the time goes on when the home screen shows again.
    if (!isCounting) return;
    // The box animation is not started again here, so showing the home screen once more does not
    // replay it.
    StartRoutine(CountDown());
    StartRoutine(Gauge());
}

void MainLobbyUI_TimeBox::Close() {
    UIBase::Close();
}

Routine MainLobbyUI_TimeBox::AnimationSequence() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<TakeRewardUI> reward = lobby ? lobby->RewardUI() : nullptr;
    // The box waits until the reward screen has gone, so its create animation is not played behind
    // that screen. Without a reward screen the wait ends at once.
    co_await While([reward] { return reward && reward->GetObject()->IsActiveInHierarchy(); });
    const auto record = Record();
    // In the cool time there is no box to reveal, and the saved quest number stays that of the
    // last box shown.
    if (!record || record->Reward.empty()) co_return;
    const std::string key = Format("TimeBox_{0}", UserInfo::Instance().Id);
    const std::string stored = Preferences::GetText(key);
    Log::Info("PrevQuest No : {0} CurrQuestNo :{1}", stored, record->QuestNo);
    ResetAllTriggers();
    // The saved number tells a box this player has already seen on the device, which just idles,
    // from a new one, which plays create. It is saved after the comparison, so the next Open finds
    // it equal.
    if (m_BoxAnimator) m_BoxAnimator->Trigger(stored == record->QuestNo ? "idle" : "create");
    Preferences::SetText(key, record->QuestNo);
    Preferences::Save();
}

Routine MainLobbyUI_TimeBox::CountDown() {
    for (;; co_await NextFrame()) {
        const auto now = ClockNow();
        if (!now) continue;
        // A target that is later than the shown time, or equal to it, is taken over at once; only
        // a decrease is eased.
        if (m_PrevEndTime <= m_CurrEndTime) {
            m_PrevEndTime = m_CurrEndTime;
        } else {
            const double gap = (m_PrevEndTime - m_CurrEndTime).TotalSeconds();
            // A gap of 600 seconds shrinks by 150, then by 112.5, and so on. A gap of 12 falls by
            // the minimum of 4 to 8, then to 4, and is then closed whole. As a step is taken only
            // from 5 seconds up, the shown time cannot pass its target.
            m_PrevEndTime = gap < kWholeGapSeconds
                                ? m_CurrEndTime
                                : m_PrevEndTime.AddSeconds(-std::max(kMinStepSeconds, gap * kStepShare));
        }
        const TimeSpan remaining = m_PrevEndTime - *now;
        UpdateRemainTimeText(remaining);
        if (remaining.TotalSeconds() <= 0) {
            // Old triggers are cleared first, so that one still pending does not play on top of
            // the ready animation.
            ResetAllTriggers();
            if (m_BoxAnimator) m_BoxAnimator->Trigger("takeIdle");
            // This replaces the zero clock that UpdateRemainTimeText has just written.
            if (m_QuestRemainTimeText) m_QuestRemainTimeText->SetText(UIText("00413"));
            // The temporary pointer to the record lives until the call returns, so the raw pointer
            // stays valid inside ActiveEffect.
            ActiveEffect(Record().get(), true);
            // The routine ends for good at zero; a new count needs another Open or OnEnable.
            co_return;
        }
    }
}

Routine MainLobbyUI_TimeBox::Gauge() {
    if (!Record()) co_return;
    for (;; co_await NextFrame()) {
        const auto record = Record();
        const auto now = ClockNow();
        // A frame without a record or a clock leaves the gauge as it stands and tries again on the
        // next one.
        if (!record || !now) continue;
        const double total = (OriginEndTime - record->StartTime).TotalSeconds();
        const double remaining = (m_PrevEndTime - *now).TotalSeconds();
        // With 900 of 3600 seconds left the ratio is 0.25 and the gauge stands at 0.75. Once the
        // time is up the total is put in for the remainder, which makes the ratio 1, and the next
        // line passes that through as a full gauge.
        const double ratio = (remaining > 0 ? remaining : total) / total;
        const float value = static_cast<float>(ratio < 1 ? 1 - ratio : ratio);
        if (m_GaugeSlider) m_GaugeSlider->SetValue(value);
        elapsedTime += Clock::Delta();
        // The time starts over after targetAnimTime, so the curve repeats and the handle keeps
        // pulsing through its alpha.
        if (elapsedTime >= targetAnimTime) elapsedTime = 0;
        if (m_HandleImage) {
            m_HandleImage->SetColor({1, 1, 1, m_animCurve.Evaluate(elapsedTime)});
            // A full gauge has no moving end left, so the handle goes and the shine comes on
            // instead.
            m_HandleImage->GetObject()->SetActive(value < 1);
        }
        if (m_GaugeImage) m_GaugeImage->SetMaterial(value >= 1 ? m_HorizonMaterial : nullptr);
    }
}

void MainLobbyUI_TimeBox::UpdateRemainTimeText(TimeSpan remaining) {
    const auto record = Record();
    // Writes to the label whose group ShowTimeGroups has switched on: the remaining time with a
    // reward, the cool time without one.
    if (m_QuestRemainTimeText && record && !record->Reward.empty()) {
        m_QuestRemainTimeText->SetText(Clock3(remaining));
    } else if (m_QuestCoolTimeText) {
        m_QuestCoolTimeText->SetText(Clock3(remaining));
    }
}

void MainLobbyUI_TimeBox::StartCreateIncome() {
    StartRoutine(CreateIncome());
}

Routine MainLobbyUI_TimeBox::CreateIncome() {
    // Whole division: at 200 seconds an icon, a decrease of 500 gives 2 icons, and the last 100
    // seconds are settled when the flight ends.
    m_CreateEffectCount = m_OriginDecreaseTime / kSecondsPerIcon;
    float delay = 0;
    for (int icon = 0; icon < m_CreateEffectCount; ++icon) {
        delay += kIconDelayStep;
        ShowTakeIncomeParticle(kSecondsPerIcon, kIconCreateSeconds, kIconArriveSeconds, delay);
    }
    // Counted from the last icon's delay: with 3 icons that is 0.12 + 0.8 + 2.0, so 2.92 seconds.
    // The 2 seconds leave room for the shorter arrival phase.
    co_await Seconds(delay + kIconCreateSeconds + kFlightSettleSeconds);
    // The icons take whole 200 s, and one that is lost takes nothing: the flight ends on the backend's end time.
    const auto record = Record();
    m_CurrEndTime = record ? record->EndTime : m_OriginalEndTime;
    UpdateUI();
    // Cleared last, so the flag stays up for as long as the flight runs.
    isGainTimeScore = false;
}

void MainLobbyUI_TimeBox::ShowTakeIncomeParticle(int income, float createDuration, float arriveDuration, float delay) {
    // Each missing piece just drops the icon. It then takes no time off, and CreateIncome still
    // sets the right end.
    if (!m_Create || !m_Target) return;
    const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr("Income_TimeQuest");
    if (!sprite) return;
    const Ref<LobbyGameRewardEffect> icon = LobbyGameRewardEffect::SpawnOnLobby();
    if (!icon) return;
    // The start is a position read now, while the target is handed over as an object. The income
    // comes back through the callback as the number of seconds to take off.
    icon->SetData(sprite, income, createDuration, arriveDuration, kIconWaitSeconds, delay,
                  LobbyGameRewardEffect::LobbyStartValue(), m_Create->Position(), m_Target,
                  WhileAlive(this, [this](int decreaseSeconds) { UpdateTime(decreaseSeconds); }));
    icon->Open();
}

void MainLobbyUI_TimeBox::UpdateTime(int decreaseSeconds) {
    ++m_AccumulateEffectCount;
    // Only the target moves here; CountDown brings the shown time after it over the next frames.
    m_CurrEndTime = m_CurrEndTime.AddSeconds(-decreaseSeconds);
    // The box ticks once, when about half of the icons have landed: with 5 icons the half is cut
    // to 2, so it is on the second arrival.
    if (m_AccumulateEffectCount == Truncate(m_CreateEffectCount * 0.5f)) {
        Log::Info("<color=red>Tick Excute</color>");
        ResetAllTriggers();
        if (m_BoxAnimator) m_BoxAnimator->Trigger("tick");
    }
    if (m_AccumulateEffectCount >= m_CreateEffectCount) {
        // The counter has to start from zero for the next flight. The last arrival also settles
        // the remainder that whole icons cannot carry, such as 100 of 500 seconds.
        m_AccumulateEffectCount = 0;
        const auto record = Record();
        m_CurrEndTime = record ? record->EndTime : m_OriginalEndTime;
    }
}

void MainLobbyUI_TimeBox::ResetAllTriggers() {
    if (!m_BoxAnimator) return;
    for (const std::string& trigger : kTriggers) m_BoxAnimator->ClearTrigger(trigger);
}

void MainLobbyUI_TimeBox::OnTap() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", kToastSeconds);
    // Flags up to 99 count as still in the tutorial and refuse the tap; 100 and above let it
    // through.
    if (UserInfo::Instance().tutorialFlag <= kLastTutorialFlag) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00177", kToastSeconds);
    }
    if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->SetIdleTimeZero();
    RequestOpenTimeBox();
}

void MainLobbyUI_TimeBox::RequestOpenTimeBox() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        OpenRequestWait();
        // The tile is registered before the request goes out, so that the reply can find it and
        // report through RequestTimeQuestResult.
        hub->AddObjForRequestProcessing("TimeQuest", Ref<MainLobbyUI_TimeBox>(this));
        hub->CommonRequester()->RequestMyTimeQuest(UserInfo::Instance().Id, true, true);
    }));
    // This step is queued behind the request and reads what the reply has left in m_IsConfirmed
    // and in the store.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        const auto record = Record();
        if (m_IsConfirmed) {
            // Taken back at once, so the next tap does not start with an old confirmation.
            m_IsConfirmed = false;
            // The times must be in place before UpdateUI and Open, which both work from them.
            if (record) SetData(record->StartTime, record->EndTime, record->DecreaseTime, record->Interval);
            UpdateUI();
            Open();
            return;
        }
        if (!record) return;
        // Without a reward the box is in its cool time, and the tap stays silent unless the record
        // carries the last quest's number.
        if (record->Reward.empty()) {
            if (record->QuestNo == kLastQuestNo) ForwardCanvasHelper::ShowMessageByTextNo("00505", kRefusalSeconds);
            return;
        }
        const auto now = ClockNow();
        if (!now) return;
        // Halves go to the even neighbour.
        const double hints = std::nearbyint((record->EndTime - *now).TotalMinutes() / kMinutesPerHint);
        // The hint is the time left in units of 20 minutes, and at least 1: 50 minutes is 2.5 and
        // gives 2, 70 minutes is 3.5 and gives 4, and 5 minutes rounds to 0 and is raised to 1.
        const int shown = std::max(1, static_cast<int>(hints));
        ForwardCanvasHelper::ShowMessageByString(Text::Replace(UIText("00484"), "[data1]", std::to_string(shown)),
                                                 kRefusalSeconds);
    }));
    hub->InvokeNA();
}

void MainLobbyUI_TimeBox::RequestTimeQuestResult(bool confirmed) {
    // Only notes the answer; the tile itself changes when the queued step in RequestOpenTimeBox
    // reads it.
    m_IsConfirmed = confirmed;
}

// --- The older form.

void MainLobbyUI_TimeQuest::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("m_BoxAnimator", m_BoxAnimator);
    fields.Optional("m_BoxImage", m_BoxImage);
    fields.Optional("m_Create", m_Create);
    fields.Optional("m_Target", m_Target);
    fields.Optional("m_CoolTimeGroup", m_CoolTimeGroup);
    fields.Optional("m_QuestRemainTimeGroup", m_QuestRemainTimeGroup);
    fields.Optional("m_ActiveGroup", m_ActiveGroup);
    fields.Optional("m_QuestRemainTimeText", m_QuestRemainTimeText);
    fields.Optional("m_QuestCoolTimeText", m_QuestCoolTimeText);
    fields.Optional("m_BackPanelImage", m_BackPanelImage);
    fields.Optional("m_GaugeImage", m_GaugeImage);
    fields.Optional("m_BackPanelSprites", m_BackPanelSprites);
    fields.Required("m_TakeBtn", m_TakeBtn);
}

void MainLobbyUI_TimeQuest::OnWake() {
    m_TakeBtn->OnClickEvent.Add(this, &MainLobbyUI_TimeQuest::OnTap);
    // Zero also tells Fill that the gauge has not been drawn yet, which makes it jump to the first
    // value without blending.
    if (m_GaugeImage) m_GaugeImage->SetFillAmount(0);
}

void MainLobbyUI_TimeQuest::Open() {
    UIBase::Open();
    if (const auto record = Record()) {
        // The full length before the decrease: an end 3000 seconds after the start and a decrease
        // of 600 give 3600.
        m_FinalTotalSecond =
            static_cast<float>((record->EndTime - record->StartTime).TotalSeconds()) + record->DecreaseTime;
        m_DecreaseTime = record->DecreaseTime;
        if (record->DecreaseTime > 0) isGainTimeScore = true;
    }
    UpdateUI();
    StartRoutine(CountDown());
    StartRoutine(Fill());
}

void MainLobbyUI_TimeQuest::UpdateUI() {
    const auto record = Record();
    // Stays false without a record or a clock, because UpdateQuestTime writes it only when it can
    // read the time.
    bool isReached = false;
    if (record) UpdateQuestTime(record->EndTime, isReached);
    UpdateBoxImage();
    ActiveEffect(isReached);
}

TimeSpan MainLobbyUI_TimeQuest::UpdateQuestTime(DateTime endTime, bool& isReached) {
    const auto now = ClockNow();
    if (!now) {
        const auto record = Record();
        // Without a clock the whole length of the quest is returned, or zero without a record, and
        // isReached is left as the caller set it.
        return endTime - (record ? record->StartTime : endTime);
    }
    const TimeSpan remaining = endTime - *now;
    if (m_QuestRemainTimeText) {
        m_QuestRemainTimeText->SetText(Clock3(remaining));
        if (m_QuestCoolTimeText) m_QuestCoolTimeText->SetText(Clock3(remaining));
    }
    isReached = remaining.TotalSeconds() <= 0;
    return remaining;
}

void MainLobbyUI_TimeQuest::UpdateBoxImage() {
    const auto record = Record();
    if (!m_BoxImage || !record || record->Reward.empty()) return;
    // The sprite name is the reward's name with "_Full" behind it. A name that is not found is
    // logged, and the old picture stays.
    const std::string name = record->Reward + "_Full";
    if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(name)) {
        m_BoxImage->SetSprite(sprite);
    } else {
        Log::Error("MainLobbyUI_TimeQuest : no box picture {0}", name);
    }
}

void MainLobbyUI_TimeQuest::ActiveEffect(bool isReached) {
    const auto record = Record();
    const bool hasReward = record && !record->Reward.empty();
    const int panel = isReached ? kPanelReached : hasReward ? kPanelRunning : kPanelIdle;
    ShowPanel(m_BackPanelImage, m_BackPanelSprites, panel,
              isReached ? ResourceHelper::GetCardSpecularEffectMaterial("SpriteHorizon") : nullptr);
    ShowTimeGroups(m_QuestRemainTimeGroup, m_ActiveGroup, m_CoolTimeGroup, hasReward, isReached);
}

Routine MainLobbyUI_TimeQuest::CountDown() {
    for (;; co_await Seconds(kQuestCountDownSeconds)) {
        const auto record = Record();
        if (!record) continue;
        bool isReached = false;
        // Uses the record's end time as it is, which already has the decrease in it, so this label
        // does not run down in steps like the other tile's.
        UpdateQuestTime(record->EndTime, isReached);
        if (!isReached) continue;
        ResetAllTriggers();
        if (m_BoxAnimator) m_BoxAnimator->Trigger("takeIdle");
        if (m_QuestRemainTimeText) m_QuestRemainTimeText->SetText(UIText("00413"));
        ActiveEffect(true);
        co_return;
    }
}

Routine MainLobbyUI_TimeQuest::Fill() {
    float blend = 0;
    for (;; co_await NextFrame()) {
        const auto record = Record();
        const auto now = ClockNow();
        // The last test keeps the divisions below from dividing by zero before Open has found a
        // record.
        if (!record || !now || !m_GaugeImage || m_FinalTotalSecond <= 0) continue;
        if (m_CurDecreseTime < static_cast<float>(m_DecreaseTime)) {
            // The decrease is counted up at 2000 seconds a second, so 600 seconds take about 0.3
            // seconds. In the same time the blend passes 1, where the minimum below holds it.
            m_CurDecreseTime += Clock::Delta() * kQuestFillRate;
            blend += Clock::Delta() * kQuestBlendRate;
        } else {
            // Takes back the overshoot of the last frame, for example from 620 to the real 600.
            m_CurDecreseTime = static_cast<float>(m_DecreaseTime);
            blend = 0;
        }
        m_CurrTotalSecond = static_cast<float>((*now - record->StartTime).TotalSeconds());
        if (m_GaugeImage->FillAmount() == 0) {
            // The decrease counts as time already passed: 900 seconds after the start, with a
            // decrease of 600 and a length of 3600, the gauge begins at 1500 / 3600, about 0.42.
            m_GaugeImage->SetFillAmount((m_CurrTotalSecond + static_cast<float>(m_DecreaseTime)) / m_FinalTotalSecond);
        } else {
            const float target = (m_CurrTotalSecond + m_CurDecreseTime) / m_FinalTotalSecond;
            const float fill = m_GaugeImage->FillAmount();
            m_GaugeImage->SetFillAmount(fill + (target - fill) * std::min(1.0f, blend));
        }
    }
}

void MainLobbyUI_TimeQuest::OnTap() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", kToastSeconds);
    // The same limit as on the other tile, tested the other way round: 100 and above go on to the
    // request.
    if (UserInfo::Instance().tutorialFlag > kLastTutorialFlag) return TakeTimeQuestReward();
    ForwardCanvasHelper::ShowMessageByTextNo("00177", kToastSeconds);
}

void MainLobbyUI_TimeQuest::TakeTimeQuestReward() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub] {
        OpenRequestWait();
        // The timed quest's reply tells the time box tile registered under this name; this tile is not one.
        hub->CommonRequester()->RequestMyTimeQuest(UserInfo::Instance().Id, true, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        if (m_IsConfirmed) {
            m_IsConfirmed = false;
            Open();
            return;
        }
        const auto record = Record();
        const auto now = ClockNow();
        if (!record || !now) return;
        // The cast cuts the fraction off, unlike the rounding on the other tile: 59 minutes left
        // is 2.95 and shows 2 here but 3 there. Less than 20 minutes is raised to 1.
        const int shown = std::max(1, static_cast<int>((record->EndTime - *now).TotalMinutes() / kMinutesPerHint));
        ForwardCanvasHelper::ShowMessageByString(Text::Replace(UIText("00484"), "[data1]", std::to_string(shown)),
                                                 kRefusalSeconds);
    }));
    hub->InvokeNA();
}

void MainLobbyUI_TimeQuest::ResetAllTriggers() {
    if (!m_BoxAnimator) return;
    for (const std::string& trigger : kTriggers) m_BoxAnimator->ClearTrigger(trigger);
}

}  // namespace duelgate
