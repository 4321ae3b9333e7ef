/*
 * Fetches, keeps and draws one player's match records, top cards and deck. SetData names the
 * player; Open then either redraws what the page holds or queues three steps that ask for the
 * records, ask for the deck, and build and show the page. The setters store what the requests
 * bring, and UpdateUI draws the deck and the chosen tab from that stored state. Deck cells look up
 * their card by index in the page's deck and hand their drags to the page's scroll view. When Load
 * finds a changed game count, a routine replays the first tab from zero and ends by opening the
 * slots, each after its own delay.
 */
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"

#include <cmath>

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/TabButtons.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(InfoPopUpUI_TopCardSlot);
REGISTER_COMPONENT(ProfileDeckCard);
REGISTER_COMPONENT(UserInfoPopUpUI_InfoPage);

namespace {

constexpr std::string_view kClass = "UserInfoPopUpUI_InfoPage";
constexpr float kTapVolume = 0.6f;
constexpr float kOpenActionPauseSeconds = 0.5f;

Ref<WaitForRequestDataUI> WaitScreen() {
    return ForwardCanvasHelper::GetNetworkDelayUI();
}

Ref<Sprite> CardPicture(const std::string& cardNo) {
    return ResourceManager::Instance().GetCardImageSprite(cardNo);
}

std::string ColoredCount(std::string_view textNo, int count) {
    return Format("{0} : <color=#61E732FF>{1}</color>", UIText(textNo), count);
}

// DrawCurrentTab and OpenAction both build the line here, so the numbers that count up and the
// final ones have the same layout. The arguments go wins, losses, draws, as in ComputeDonut.
std::string ResultLine(int wins, int losses, int draws) {
    return Format("{0}<color=#61E732FF>{1}</color> {2}<color=#FC3838FF>{3}</color> {4}{5}", wins, UIText("00113"),
                  losses, UIText("00114"), draws, UIText("00426"));
}

std::string PercentText(const std::string& color, int percent) {
    return Format("<color=#{0}>{1}%</color>", color, percent);
}

}  // namespace

// --- A top-card slot.

void InfoPopUpUI_TopCardSlot::Describe(Fields& fields) {
    Component::Describe(fields);
    // The animator may be absent, so its uses are guarded. The picture and the text are required
    // because DrawSlots writes to them without a null check.
    fields.Optional("slotAnimator", slotAnimator);
    fields.Required("cardImg", cardImg);
    fields.Required("contentText", contentText);
    fields.Optional("delay", delay);
}

// Clears triggers that the animator has not consumed yet, so that a leftover "close" cannot fire
// after a newer "open", or the other way round.
void InfoPopUpUI_TopCardSlot::ResetTriggers() {
    if (!slotAnimator) return;
    for (const char* trigger : {"close", "open", "openIdle"}) slotAnimator->ClearTrigger(trigger);
}

// Only starts the countdown; OnFrame fires the trigger when it runs out. Without the animation
// nothing changes, and a second call restarts the delay from its full length.
void InfoPopUpUI_TopCardSlot::Open(bool useAnim) {
    if (!useAnim) return;
    elapsedTime = delay;
    isDelay = true;
}

void InfoPopUpUI_TopCardSlot::Close() {
    ResetTriggers();
    if (slotAnimator) slotAnimator->Trigger("close");
}

// Counts down by frame time and fires once, because isDelay is cleared before the trigger. With a
// delay of 0 the slot opens on the first frame after Open.
void InfoPopUpUI_TopCardSlot::OnFrame() {
    if (!isDelay) return;
    elapsedTime -= Clock::Delta();
    if (elapsedTime > 0) return;
    isDelay = false;
    ResetTriggers();
    if (slotAnimator) slotAnimator->Trigger("open");
}

// --- A deck cell.

void ProfileDeckCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
    fields.Optional("noticeIcon", noticeIcon);
}

// Must come before UpdateUI, which needs the page and the index. The key is kept for the tap,
// while UpdateUI reads the card again from the page's deck by index.
void ProfileDeckCard::SetData(Ref<UserInfoPopUpUI_InfoPage> page, int index, std::string cardKey) {
    targetUI = page;
    itemIdx = index;
    cardkey = std::move(cardKey);
}

// Returns early, leaving the cell as it was drawn, when there is no page, the index has no key or
// the key has no card data.
void ProfileDeckCard::UpdateUI() {
    if (!targetUI) return;
    const std::string key = targetUI->UserDeck().GetKeyByIndex(itemIdx);
    const auto data = key.empty() ? nullptr : StorageMaster::Common::TryGetUICardData(key);
    if (!data) return;
    const int count = targetUI->UserDeck().GetIncludedCardCount(key);
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const bool gray = store && store->isBugCard(key);
    if (noticeIcon) noticeIcon->SetActive(gray);
    // The viewer's own level of the card.
    const auto owned = UserInfo::Instance().inventory.TryGetData(key);
    // A card the viewer does not own counts as level 1. The value is kept because OnPointerClick
    // opens the card's information at the same level.
    shownLevel = owned ? owned->level : 1;
    cardInfoUI->SetData(*data, count, gray, shownLevel, CardInfoUI::EStyle::Deck);
}

// Each press starts as a possible tap; a drag that begins before the release turns it into a
// scroll.
void ProfileDeckCard::OnPointerDown(const PointerEvent&) {
    isScroll = false;
}

void ProfileDeckCard::OnPointerClick(const PointerEvent&) {
    SoundManager::PlayUISfx("SFX_5003", false, kTapVolume);
    if (isScroll || cardkey.empty()) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<CardInfoPopUpUI> popUp = lobby ? lobby->CardInfoPopUp() : nullptr;
    if (!popUp) return;
    popUp->SetData("", cardkey, 0, shownLevel, CardInfoUI::EStyle::Deck);
    popUp->Open();
}

// The cell receives the drag events itself, so it passes them on to the page's scroll view.
// Without this the deck could not be scrolled by dragging on a card.
void ProfileDeckCard::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (targetUI && targetUI->ParentScroll()) targetUI->ParentScroll()->OnBeginDrag(event);
}

void ProfileDeckCard::OnDrag(const PointerEvent& event) {
    if (targetUI && targetUI->ParentScroll()) targetUI->ParentScroll()->OnDrag(event);
}

void ProfileDeckCard::OnEndDrag(const PointerEvent& event) {
    // The flag stays set after the drag, so a click reported for the same press does not open the
    // card. The next OnPointerDown clears it.
    isScroll = true;
    if (targetUI && targetUI->ParentScroll()) targetUI->ParentScroll()->OnEndDrag(event);
}

// --- The page.

void UserInfoPopUpUI_InfoPage::Describe(Fields& fields) {
    UIBase::Describe(fields);
    // The tab buttons, contentRft and itemTemplate are required because InitializeUI and UpdateUI
    // rely on them without a null check. The optional references are tested before use, so a
    // layout may leave them out.
    fields.Required("currentBtn", currentBtn);
    fields.Required("seasonBtn", seasonBtn);
    fields.Required("totalBtn", totalBtn);
    fields.Optional("winDonutGraphImage", winDonutGraphImage);
    fields.Optional("loseDonutGraphImage", loseDonutGraphImage);
    fields.Optional("drawDonutGraphImage", drawDonutGraphImage);
    fields.Optional("totalGameResultText", totalGameResultText);
    fields.Optional("percentText", percentText);
    fields.Optional("arrowImg", arrowImg);
    fields.Optional("arrowSprites", arrowSprites);
    fields.Optional("changeScoreText", changeScoreText);
    fields.Optional("mainHeroImg", mainHeroImg);
    fields.Optional("userNicknameText", userNicknameText);
    fields.Optional("userRankText", userRankText);
    fields.Optional("winStackCountText", winStackCountText);
    fields.Optional("totalWinText", totalWinText);
    fields.Optional("userRankScoreText", userRankScoreText);
    fields.Optional("m_GuidCodeText", m_GuidCodeText);
    fields.Required("contentRft", contentRft);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("parentScroll", parentScroll);
    fields.Optional("topCostSlots", topCostSlots);
    fields.Optional("topDropSlots", topDropSlots);
    fields.Optional("topLockSlots", topLockSlots);
    fields.Optional("seasonAndTotalObject", seasonAndTotalObject);
    fields.Optional("currentObject", currentObject);
    fields.Optional("arrowScaleX", arrowScaleX);
    fields.Optional("arrowScaleY", arrowScaleY);
    fields.Optional("arrowAnimSpeed", arrowAnimSpeed);
    fields.Optional("arrowAnimTargetTime", arrowAnimTargetTime);
}

// The template is only the pattern that InitializeUI gives to the deck cells, so it must not be
// visible as a card of its own.
void UserInfoPopUpUI_InfoPage::OnWake() {
    if (itemTemplate) itemTemplate->SetActive(false);
}

// Stores the game count whenever the page goes inactive, which is what lets the next Load tell
// whether games were played since.
void UserInfoPopUpUI_InfoPage::OnDeactivated() {
    Save();
}

// Only remembers the id. Nothing is asked for or cleared until Open, which logs an error and stops
// if the id is empty.
void UserInfoPopUpUI_InfoPage::SetData(std::string id) {
    userId = std::move(id);
}

// Records are dropped only when the player changes. For the same player they stay until new ones
// replace them, so a failed refresh still has figures to draw.
void UserInfoPopUpUI_InfoPage::ForgetShownPlayer() {
    // A failed reply must not show the previous player's figures as this one's.
    if (shownUserId == userId) return;
    shownUserId = userId;
    refData.reset();
    seasonRecordData.reset();
    lastRecordData.reset();
    totalRecordData.reset();
    userDeck.Clear();
}

// Takes the place of a deck request on the viewer's own page. It clears first because AddCard adds
// to what the deck already holds.
void UserInfoPopUpUI_InfoPage::RefillFromOwnDeck() {
    userDeck.Clear();
    for (const DeckData& entry : UserInfo::Instance().GetCurrentDeck().GetDeckDataList()) {
        userDeck.AddCard(entry.cardKey, entry.cardCount, 1);
    }
}

void UserInfoPopUpUI_InfoPage::Open() {
    if (userId.empty()) return Log::Error("{0} : {1}, UserId is null reference.", kClass, "Open");
    UserInfo& user = UserInfo::Instance();
    const bool isOwn = userId == user.Id;
    const auto writeGuid = [&] {
        if (m_GuidCodeText) m_GuidCodeText->SetText(Format("ID : {0}", user.guid));
    };
    if (!isOwn) return RequestPage();
    // isRespond is set once a request for the own page has been queued. Until then the page must
    // go through RequestPage; afterwards it opens at once from what it holds, and only the deck is
    // read again, so that changes to it show.
    if (!isRespond) {
        writeGuid();
        RequestPage();
        return;
    }
    UIBase::Open();
    RefillFromOwnDeck();
    UpdateUI();
    writeGuid();
}

// Stops the opening routine before the page closes; otherwise it would go on writing to the
// labels, fills and slots on later frames.
void UserInfoPopUpUI_InfoPage::Close() {
    if (m_GuidCodeText) m_GuidCodeText->SetText("");
    openAction.Stop();
    UIBase::Close();
}

// Queues the work in three steps whose order matters: the deck request needs refData from the
// first step, and the drawing needs the results of both.
void UserInfoPopUpUI_InfoPage::RequestPage() {
    // Leaves before anything is forgotten or marked, so the records stay as they are and isRespond
    // does not change. The page is not shown by this call.
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesing..", kClass, "RequestPage");
    }
    ForgetShownPlayer();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    // A copy for the queued steps, so both requests name the same player even if SetData is called
    // before they run.
    const std::string id = userId;
    const bool queued = hub->EnqueueNA([this, id] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Open();
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", Ref<UserInfoPopUpUI_InfoPage>(this));
        const Ref<NodeJSRestfulManager> client = network->CommonRequester();
        client->RequestLastPlayerRecordDatas(id);
        client->RequestSeasonPlayerRecordDatas(id);
        client->RequestTotalPlayerRecordDatas(id);
        client->RequestUserInfoData(id, true);
    });
    hub->EnqueueNA([this, id] {
        if (id == UserInfo::Instance().Id) return RefillFromOwnDeck();
        // Without the player's record there is no deck index to ask for.
        if (!refData) return Log::Info("{0} : {1}, refData is missing; the deck is not asked for.", kClass, id);
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing("UserInfoPopUpUI_InfoPage", Ref<UserInfoPopUpUI_InfoPage>(this));
        network->CommonRequester()->RequestUserDeck(id, refData->CurrentDeckIndex);
    });
    hub->EnqueueNA([this] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Close();
        InitializeUI();
        // Load must come before the check of needOpenAction below, and InitializeUI before both,
        // because it sets currentPageIndex. The animation belongs to the first tab only.
        Load();
        UIBase::Open();
        if (needOpenAction && currentPageIndex == 0) {
            // Ends a routine left from an earlier opening, so that two of them never write to the
            // same fills and labels.
            openAction.Stop();
            openAction = StartRoutine(OpenAction());
        }
    });
    // A refused request leaves the own page to be asked for at the next opening.
    if (queued && userId == UserInfo::Instance().Id) isRespond = true;
    hub->InvokeNA();
}

// Runs at each requested opening. The deck cells are bound to their container and template only
// the first time, while the tabs are set up again and return to the default page.
void UserInfoPopUpUI_InfoPage::InitializeUI() {
    if (!hasDeckCells) {
        deckCells.SetData(contentRft, itemTemplate);
        hasDeckCells = true;
    }
    currentPageIndex = defaultPageIndex;
    const std::array<Ref<PopUpUI_TabButton>, 3> buttons{currentBtn, seasonBtn, totalBtn};
    for (int index = 0; index < 3; ++index) {
        const Ref<PopUpUI_TabButton> button = buttons[static_cast<size_t>(index)];
        button->tabIndex = index;
        // Old handlers are removed first; otherwise each opening would add one more and a single
        // click would redraw the page several times.
        button->OnClickEvent.RemoveAll();
        button->OnClickEvent.Add(this, [this, index] { SetCurrentPageIndex(index); });
    }
    isInit = true;
    UpdateUI();
}

void UserInfoPopUpUI_InfoPage::SetCurrentPageIndex(int index) {
    currentPageIndex = index;
    UpdateUI();
}

// Redraws the deck whatever the tab, then lets each button compare its index with the current one.
// Index 0 is the latest results, 1 the season and any other value the all-time record.
void UserInfoPopUpUI_InfoPage::UpdateUI() {
    if (hasDeckCells) {
        deckCells.UpdateItems(userDeck.GetIncludedCardNoCount(), [this](int index, Ref<ProfileDeckCard> cell) {
            const std::string key = userDeck.GetKeyByIndex(index);
            // An index without a key closes its cell, so a reused cell cannot go on showing an
            // earlier card.
            if (key.empty()) return cell->Close();
            cell->SetData(Ref<UserInfoPopUpUI_InfoPage>(this), index, key);
            cell->UpdateUI();
            cell->Open();
        });
    }
    for (const Ref<PopUpUI_TabButton>& button : {currentBtn, seasonBtn, totalBtn}) button->UpdateUI(currentPageIndex);
    if (currentPageIndex == 0) return DrawCurrentTab();
    DrawRecordTab(currentPageIndex == 1 ? seasonRecordData : totalRecordData, currentPageIndex == 1);
}

void UserInfoPopUpUI_InfoPage::DrawRecordTab(const std::optional<PlayerTotalRecordData>& stored, bool isSeason) {
    if (seasonAndTotalObject) seasonAndTotalObject->SetActive(true);
    if (currentObject) currentObject->SetActive(false);
    // A record that never arrived draws as an empty one.
    const PlayerTotalRecordData record = stored.value_or(PlayerTotalRecordData{});
    if (mainHeroImg) mainHeroImg->SetSprite(CardPicture(record.MainCard));
    if (userNicknameText) userNicknameText->SetText(record.Nickname);
    if (totalWinText) totalWinText->SetText(ColoredCount("00013", record.WinCount));
    if (winStackCountText) winStackCountText->SetText(ColoredCount("00014", record.WinningStreak));
    if (userRankText) {
        // A rank below 1 means no place, which is also what a missing record gives. Only the
        // season tab adds the percentage: rank 5 among 200 players gives 5 * 100 / 200 = 2.
        if (record.Rank < 1) {
            userRankText->SetText(Format("<color=#FFFF00FF>{0}</color>", UIText("00421")));
        } else if (isSeason) {
            // "Place 2", not an English ordinal that would need a suffix for each number.
            userRankText->SetText(
                Format("{0} <color=#FFFF00FF>({1} {2}%)</color>",
                       Text::Replace(UIText("00419"), "[data1]", Format("<color=#FFFF00FF>{0}</color>", record.Rank)),
                       UIText("00423"), TopPercent(record.Rank, record.UserCount)));
        } else {
            userRankText->SetText(
                Text::Replace(UIText("00436"), "[data1]", Format("<color=#FFFF00FF>{0}</color>", record.Rank)));
        }
    }
    if (userRankScoreText) userRankScoreText->SetText(Format("{0} {1}", record.RankScore, UIText("00420")));
    DrawSlots(stored ? &stored->processRecordData : nullptr);
}

void UserInfoPopUpUI_InfoPage::DrawCurrentTab() {
    if (currentObject) currentObject->SetActive(true);
    if (seasonAndTotalObject) seasonAndTotalObject->SetActive(false);
    const PlayerLastRecordData record = lastRecordData.value_or(PlayerLastRecordData{});
    // The shown player's score against that player's score before the latest matches.
    const int change = (refData ? refData->currentSeasonRankScore : record.oldRankScore) - record.oldRankScore;
    // A rise uses the first sprite and a fall the second. A score of 1250 against an old one of
    // 1200 gives +50 and the first sprite. Without refData the change is 0.
    if (arrowImg) {
        if (change > 0 && !arrowSprites.empty()) arrowImg->SetSprite(arrowSprites[0]);
        if (change < 0 && arrowSprites.size() > 1) arrowImg->SetSprite(arrowSprites[1]);
        // No change hides the arrow through its alpha, so the sprite it last had does not matter.
        arrowImg->SetColor(change == 0 ? Color(1, 1, 1, 0) : Color(1, 1, 1, 1));
        // OpenAction shrinks the arrow to 0 and may be stopped before it grows back, so a plain
        // redraw restores the full scale.
        arrowImg->GetObject()->SetLocalScale(1);
    }
    if (changeScoreText) changeScoreText->SetText(ScoreChangeText(change));
    if (totalGameResultText) {
        totalGameResultText->SetText(ResultLine(record.winCount, record.loseCount, record.drawCount));
    }
    DrawSlots(lastRecordData ? &lastRecordData->processRecordData : nullptr);
    donut = ComputeDonut(record.winCount, record.loseCount, record.drawCount);
    if (winDonutGraphImage) winDonutGraphImage->SetFillAmount(donut.winGraphFillAmount);
    if (loseDonutGraphImage) loseDonutGraphImage->SetFillAmount(donut.loseGraphFillAmount);
    if (drawDonutGraphImage) drawDonutGraphImage->SetFillAmount(donut.drawGraphFillAmount);
    if (percentText) percentText->SetText(PercentText(donut.targetPercentTextColor, donut.targetPercentAmount));
}

// Null figures are replaced by three placeholder entries per row, so every slot falls back to the
// default card and "-" instead of keeping the previous player's picture.
void UserInfoPopUpUI_InfoPage::DrawSlots(const ProcessedRecordData* figures) {
    const ProcessedRecordData empty{FillSlots(SlotData{}), FillSlots(SlotData{}), FillSlots(SlotData{})};
    const ProcessedRecordData& shown = figures ? *figures : empty;
    const auto draw = [](const SlotData& data, const std::vector<Ref<InfoPopUpUI_TopCardSlot>>& slots) {
        // Unlike null figures, a record that is present but whose slot maps were never filled
        // arrives here with empty maps. The error is logged and that row keeps what it showed.
        if (data.empty() || slots.empty())
            return Log::Error("[Error] {0} : {1} dataDic or slot count 0", kClass, "DrawSlots");
        for (size_t index = 0; index < static_cast<size_t>(kSlotCount) && index < slots.size(); ++index) {
            const Ref<InfoPopUpUI_TopCardSlot>& slot = slots[index];
            if (!slot) continue;
            // Both branches of the choice yield a temporary, and the reference keeps it alive for
            // the rest of this pass, so key and value stay valid.
            const auto& [key, value] = index < data.size() ? data[index] : SlotData::value_type{};
            Ref<Sprite> picture = CardPicture(key);
            if (!picture) picture = ResourceManager::Instance().GetLobbyShopItemSprite("UserInfo_DefaultCard");
            slot->CardImg()->SetSprite(picture);
            slot->ContentText()->SetText(value < 1 ? "-" : std::to_string(value));
        }
    };
    draw(shown.costDic, topCostSlots);
    draw(shown.dropDic, topDropSlots);
    draw(shown.lockDic, topLockSlots);
}

// Replays the first tab in stages: everything is set to zero, then the fills and numbers climb
// together, then the arrow grows, and last the slots open. Close stops it at whichever wait it has
// reached.
Routine UserInfoPopUpUI_InfoPage::OpenAction() {
    // The page may not be active in the hierarchy yet when the routine starts, so it waits;
    // otherwise part of the animation would play unseen.
    co_await NextFrame();
    while (!GetObject()->IsActiveInHierarchy()) co_await NextFrame();
    // A local copy, because the routine spans many frames and the stored record may be replaced or
    // cleared between them.
    const PlayerLastRecordData record = lastRecordData.value_or(PlayerLastRecordData{});
    donut = ComputeDonut(record.winCount, record.loseCount, record.drawCount);
    curCount = 0;
    if (arrowImg) arrowImg->GetObject()->SetLocalScale(0);
    for (const Ref<Image>& fill : {winDonutGraphImage, loseDonutGraphImage, drawDonutGraphImage}) {
        if (fill) fill->SetFillAmount(0);
    }
    if (percentText) percentText->SetText(PercentText(donut.targetPercentTextColor, 0));
    if (totalGameResultText) totalGameResultText->SetText(ResultLine(0, 0, 0));
    for (const auto* slots : {&topCostSlots, &topDropSlots, &topLockSlots}) {
        for (const Ref<InfoPopUpUI_TopCardSlot>& slot : *slots) {
            if (slot) slot->Close();
        }
    }
    co_await Seconds(kOpenActionPauseSeconds);
    // Units per second for a count. A target above 1 takes about one second, such as 40 at 40 per
    // second; a target of 1 runs at 2 per second and takes half a second.
    const auto rate = [](float target) { return target <= 1 ? target * 2 : target; };
    const float percentRate = rate(static_cast<float>(donut.targetPercentAmount));
    const std::array<float, 3> finals{static_cast<float>(record.winCount), static_cast<float>(record.loseCount),
                                      static_cast<float>(record.drawCount)};
    std::array<float, 3> counts{0, 0, 0};
    const std::array<float, 3> targets{donut.winGraphFillAmount, donut.loseGraphFillAmount, donut.drawGraphFillAmount};
    const std::array<Ref<Image>, 3> fills{winDonutGraphImage, loseDonutGraphImage, drawDonutGraphImage};
    float t = 0;
    // Ends on the first frame in which every fill is at its target and no number still had to
    // move. With no matches at all, that is the first frame.
    for (bool arrived = false; !arrived;) {
        co_await NextFrame();
        t += Clock::Delta();
        arrived = true;
        for (size_t index = 0; index < 3; ++index) {
            // A missing image counts as already at its target, so it cannot hold up the loop.
            const float current = fills[index] ? fills[index]->FillAmount() : targets[index];
            // The fraction is the total time, not the frame time, so the step covers a growing
            // part of the remaining gap: a tenth at 0.1 seconds and all of it from 1 second on.
            // The cap at 1 prevents overshooting.
            const float next = std::clamp(current + (targets[index] - current) * std::min(t, 1.0f), 0.0f, 1.0f);
            if (fills[index]) fills[index]->SetFillAmount(next);
            if (std::abs(next - targets[index]) > 1e-4f) arrived = false;
            if (counts[index] < finals[index]) {
                counts[index] = std::min(finals[index], counts[index] + Clock::Delta() * rate(finals[index]));
                arrived = false;
            }
        }
        if (curCount < static_cast<float>(donut.targetPercentAmount)) {
            // Unlike the match counts, this is not capped at its target: from 59 with a rate of
            // 60, a frame of 0.1 seconds gives 65. The exact percent is written after the loop.
            curCount += Clock::Delta() * percentRate;
            if (percentText)
                percentText->SetText(PercentText(donut.targetPercentTextColor, static_cast<int>(curCount)));
            arrived = false;
        }
        if (totalGameResultText) {
            totalGameResultText->SetText(
                ResultLine(static_cast<int>(counts[0]), static_cast<int>(counts[1]), static_cast<int>(counts[2])));
        }
    }
    if (totalGameResultText)
        totalGameResultText->SetText(ResultLine(record.winCount, record.loseCount, record.drawCount));
    if (percentText) percentText->SetText(PercentText(donut.targetPercentTextColor, donut.targetPercentAmount));
    // Time runs at arrowAnimSpeed, so a speed of 2 reaches a target time of 0.5 after a quarter of
    // a second. The speed must be above zero or the loop would not end. The stage takes its time
    // even without an arrow image.
    for (float elapsed = 0;;) {
        co_await NextFrame();
        elapsed += Clock::Delta() * arrowAnimSpeed;
        if (arrowImg) {
            const Vec3 scale = arrowImg->GetObject()->LocalScale();
            arrowImg->GetObject()->SetLocalScale(
                Vec3(arrowScaleX.Evaluate(elapsed), arrowScaleY.Evaluate(elapsed), scale.z));
        }
        if (elapsed >= arrowAnimTargetTime) break;
    }
    // All slots are started in the same frame; differences in their own delay values are what make
    // them open one after another.
    for (const auto* slots : {&topCostSlots, &topDropSlots, &topLockSlots}) {
        for (const Ref<InfoPopUpUI_TopCardSlot>& slot : *slots) {
            if (slot) slot->Open(true);
        }
    }
}

// Writes the viewer's own game count under the shown player's id, so each profile remembers how
// many games the viewer had when it was last closed. A missing or zero count is not written, which
// keeps the earlier value.
void UserInfoPopUpUI_InfoPage::Save() {
    if (!refData) return Log::Info("[Warning] {0} : {1} refData is null ref", kClass, "Save");
    const auto& own = UserInfo::Instance().GetUserInfoData();
    const int games = own ? own->totalGameCount : 0;
    if (games <= 0) return;
    Preferences::SetInt(refData->ID, games);
    Preferences::Save();
}

// Asks for the animation when the viewer's count differs from the one Save stored for this
// profile: 40 stored and 41 now plays it, 41 and 41 does not. The user id serves as the key when
// the player's record did not arrive.
void UserInfoPopUpUI_InfoPage::Load() {
    const std::string key = refData ? refData->ID : userId;
    const int stored = Preferences::GetInt(key, 0);
    const auto& own = UserInfo::Instance().GetUserInfoData();
    const int games = own ? own->totalGameCount : 0;
    // A count below 1 with nothing stored is a viewer without games on a first visit, and there is
    // nothing to animate.
    needOpenAction = stored != games && !(games < 1 && !Preferences::Has(key));
}

void UserInfoPopUpUI_InfoPage::SetUserData(const UserInfoData& record) {
    refData = record;
}

// Replaces the whole deck, so a second reply does not add its cards to those of the first.
void UserInfoPopUpUI_InfoPage::SetUserDeck(const std::vector<DeckData>& entries) {
    userDeck.Clear();
    for (const DeckData& entry : entries) userDeck.AddCard(entry.cardKey, entry.cardCount, 1);
}

// The id is only checked for being empty; it is neither stored nor compared with the shown player.
void UserInfoPopUpUI_InfoPage::SetLastRecordData(const std::string& id, int oldScore, int win, int lose, int draw) {
    if (id.empty()) return Log::Error("{0} : {1}, the id is empty.", kClass, "SetLastRecordData");
    // The whole record is replaced and its slot maps start empty, so SetLastSlotData has to be
    // called after this, not before.
    lastRecordData = PlayerLastRecordData{oldScore, win, lose, draw, {}};
}

void UserInfoPopUpUI_InfoPage::SetSeasonRecordData(const std::string& id, const std::string& nickname,
                                                   const std::string& mainCard, int rank, int rankScore, int userCount,
                                                   int winningStreak, int winCount) {
    if (id.empty()) return;
    // As with the latest results, the slot maps begin empty and SetSeasonSlotData must follow. An
    // empty id leaves the earlier record in place.
    seasonRecordData =
        PlayerTotalRecordData{nickname, mainCard, rank, rankScore, userCount, winningStreak, winCount, {}};
}

void UserInfoPopUpUI_InfoPage::SetTotalRecordData(const std::string& id, const std::string& nickname,
                                                  const std::string& mainCard, int rank, int rankScore, int userCount,
                                                  int winningStreak, int winCount) {
    if (id.empty()) return;
    totalRecordData =
        PlayerTotalRecordData{nickname, mainCard, rank, rankScore, userCount, winningStreak, winCount, {}};
}

// Does nothing without a record to attach the figures to. The three maps are handled separately,
// so a null one is logged and stays empty while the others are still filled.
void UserInfoPopUpUI_InfoPage::SetLastSlotData(const SlotData* costs, const SlotData* drops, const SlotData* locks) {
    if (!lastRecordData) return;
    // Clears the stored figures and binds the reference to them in one statement, so the fills
    // below write into the record itself.
    ProcessedRecordData& figures = lastRecordData->processRecordData = {};
    const auto fill = [](const SlotData* source, SlotData& target, std::string_view what) {
        if (!source)
            return Log::Error("[Error] {0} : {1} " + std::string(what) + " dic is null ref", kClass, "SetLastSlotData");
        target = FillSlots(*source);
    };
    fill(costs, figures.costDic, "costs");
    fill(drops, figures.dropDic, "drops");
    fill(locks, figures.lockDic, "locks");
}

void UserInfoPopUpUI_InfoPage::SetSeasonSlotData(const Tope3Data* top3) {
    if (!seasonRecordData) return;
    // Cleared before the null check, so a reply without a list leaves empty maps and not the
    // figures of an earlier one.
    seasonRecordData->processRecordData = {};
    if (!top3) return;
    seasonRecordData->processRecordData = {FillSlots(top3->costarr), FillSlots(top3->droparr),
                                           FillSlots(top3->lockarr)};
}

void UserInfoPopUpUI_InfoPage::SetTotalSlotData(const Tope3Data* top3) {
    if (!totalRecordData) return;
    totalRecordData->processRecordData = {};
    if (!top3) return;
    totalRecordData->processRecordData = {FillSlots(top3->costarr), FillSlots(top3->droparr), FillSlots(top3->lockarr)};
}

// Missing places are padded with the index as key and 0 as value. One item with card A and value 5
// becomes A:5, "1":0, "2":0, and the padded places are drawn as "-".
UserInfoPopUpUI_InfoPage::SlotData UserInfoPopUpUI_InfoPage::FillSlots(const std::vector<Tope3DataItem>& items) {
    SlotData slots;
    for (int index = 0; index < kSlotCount; ++index) {
        if (index < static_cast<int>(items.size())) {
            slots.emplace_back(items[static_cast<size_t>(index)].CardNo, items[static_cast<size_t>(index)].Value);
        } else {
            slots.emplace_back(std::to_string(index), 0);
        }
    }
    return slots;
}

UserInfoPopUpUI_InfoPage::SlotData UserInfoPopUpUI_InfoPage::FillSlots(const SlotData& source) {
    SlotData slots;
    for (int index = 0; index < kSlotCount; ++index) {
        // An entry with an empty key counts as missing too, so its place gets the padded key and 0
        // whatever its value was.
        if (index < static_cast<int>(source.size()) && !source[static_cast<size_t>(index)].first.empty()) {
            slots.push_back(source[static_cast<size_t>(index)]);
        } else {
            Log::Info("[Notice] {0} : {1} Slot Data is empty, so this dicionary data key is idx num to string.", kClass,
                      "FillSlots");
            slots.emplace_back(std::to_string(index), 0);
        }
    }
    return slots;
}

// Each fill is the sum of the shares up to and including its own, as the three images lie over one
// another. With 6 wins, 3 losses and 1 draw the fills are 0.6, 0.9 and 1.0, and the text shows 60
// percent.
UserInfoPopUpUI_InfoPage::Donut UserInfoPopUpUI_InfoPage::ComputeDonut(int wins, int losses, int draws) {
    // The sum is made in double, so large counts cannot overflow an int.
    const double total = static_cast<double>(wins) + losses + draws;
    // A count of 0 gives 0 without dividing, which keeps a player without matches from producing 0
    // / 0.
    const auto share = [total](int count) { return count == 0 ? 0.0 : count / total; };
    const double winShare = share(wins);
    const double loseShare = share(losses);
    const double drawShare = share(draws);
    Donut donut;
    donut.winGraphFillAmount = static_cast<float>(winShare);
    donut.loseGraphFillAmount = static_cast<float>(winShare + loseShare);
    donut.drawGraphFillAmount = static_cast<float>(winShare + loseShare + drawShare);
    double shown = 0;
    // Picks the largest share, and ties go to wins first, then losses. 2, 2, 2 shows the wins at
    // 33 percent, while 1, 4, 4 shows the losses at 44. Draws are shown only when they exceed both
    // others.
    if (wins < draws) {
        if (losses < draws) {
            shown = drawShare;
            donut.targetPercentTextColor = "FFFFFFFF";
        } else {
            shown = loseShare;
            donut.targetPercentTextColor = "F23838FF";
        }
    } else if (wins >= losses) {
        shown = winShare;
        donut.targetPercentTextColor = "61E732FF";
    } else {
        shown = loseShare;
        donut.targetPercentTextColor = "F23838FF";
    }
    // A half goes to the even neighbour.
    donut.targetPercentAmount = static_cast<int>(std::nearbyint(shown * 100));
    return donut;
}

int UserInfoPopUpUI_InfoPage::TopPercent(int rank, int userCount) {
    // Avoids a division by zero when no player count arrived, and answers with the lowest value of
    // the range.
    if (userCount == 0) return 1;
    // Integer division drops the fraction, so 7 of 30 gives 23. Rank 1 of 500 gives 0, which is
    // raised to 1, and a rank beyond the player count is held at 100.
    return std::clamp(rank * 100 / userCount, 1, 100);
}

// Zero carries no sign, in line with the arrow that DrawCurrentTab makes transparent for the same
// value.
std::string UserInfoPopUpUI_InfoPage::ScoreChangeText(int change) {
    if (change > 0) return Format("+{0}", change);
    if (change < 0) return Format("-{0}", -change);
    return "0";
}

}  // namespace duelgate
