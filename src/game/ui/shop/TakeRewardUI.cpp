/*
 * Turns a reward into a list of entries and plays them one after another as a coroutine. The
 * SetData overloads fill two lists that share their entries: OpenProc uses up the first during the
 * reveals, and the result grid reads the second afterwards. Totals and the card copy are advanced
 * in SetData, before the first reveal, so the reveals receive amounts that already include the
 * reward. Taps only set isClicked, which the wait routines poll. At the end of the sequence Close
 * either resets everything or, if the end check says so, loads the next queued reward and opens
 * again.
 */
#include "game/ui/shop/TakeRewardUI.h"

#include <cmath>

#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/core/WaitInstructionCache.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "game/ui/shop/TakeRewardUI_ItemResult.h"
#include "game/ui/shop/TakeRewardUI_Reveals.h"
#include "game/ui/shop/UIManager_Shop.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// The shop page's mask stays off while the reward screen shows.
void ShowShopMask(bool show) {
    // The lobby, the shop or its mask may be absent; then nothing is changed.
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UIManager_Shop> shop = lobby ? lobby->ShopPageInfo().manager().As<UIManager_Shop>() : nullptr;
    if (shop && shop->MaskImage()) shop->MaskImage()->SetEnabled(show);
}

constexpr float kRevealGapSeconds = 0.1f;
constexpr float kGridTapDelaySeconds = 0.1f;
constexpr float kGridCloseDelaySeconds = 1;
constexpr float kEmoticonCloseDelaySeconds = 0.2f;

// The hint stays hidden for 1.5 s, then pulses with a period of pi seconds.
constexpr float kHintStartPhase = -3;
constexpr float kHintPhasePerSecond = 2;

constexpr std::string_view kLobbyMusic = "MainLobby002";

}  // namespace

REGISTER_COMPONENT(TakeRewardUI);

void TakeRewardUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("backgroundUI", backgroundUI);
    fields.Required("resultUI", resultUI);
    fields.Required("resultRtf", resultRtf);
    fields.Required("resultItem", resultItemTemplate);
    fields.Required("trophyUI", trophyUI);
    fields.Required("boxUI", boxUI);
    fields.Required("moneyUI", moneyUI);
    fields.Required("cardUI", cardUI);
    fields.Required("legendCardUI", legendCardUI);
    fields.Required("pieceUI", pieceUI);
    fields.Required("emoticonUI", emoticonUI);
    fields.Required("noticeLabel", noticeLabel);
}

void TakeRewardUI::OnWake() {
    resultItemCreator.SetData(resultRtf, resultItemTemplate);
}

// --- The entries.

void TakeRewardUI::ClearEntries() {
    rewardDatas.clear();
    resultDatas.clear();
}

// Both lists point to the same object. The first is emptied entry by entry during the reveals, so
// the second is needed to show everything again in the grid.
void TakeRewardUI::AddEntry(Entry entry) {
    rewardDatas.push_back(entry);
    resultDatas.push_back(std::move(entry));
}

void TakeRewardUI::SetData(const TakeRewardData& data) {
    ClearEntries();
    // Seeds the totals and the copy only when they are unset, so a chained reward goes on from the
    // running values. For example, 500 gold plus a reward of 100 leaves 600; a following record
    // that notes 500 as its previous amount does not pull the total back.
    if (prevUserGameMoneyAmount <= 0) prevUserGameMoneyAmount = data.prevGameMoneyAmount;
    if (prevUserCashAmount <= 0) prevUserCashAmount = data.prevCashAmount;
    if (!prevUserInventory) prevUserInventory = data.prevInventory;

    const CS_Reward::RewardData& reward = data.rewardData;
    switch (reward.type) {
        case ERewardType::GAMEMONEY:
            if (const auto count = reward.TryParseRewardContents<int>()) {
                prevUserGameMoneyAmount += *count;
                AddEntry(std::make_shared<GoldInfo>(*count));
            }
            break;
        case ERewardType::CASH:
            if (const auto count = reward.TryParseRewardContents<int>()) {
                prevUserCashAmount += *count;
                AddEntry(std::make_shared<CashInfo>(*count));
            }
            break;
        case ERewardType::GET_CARD:
            if (const auto cards = reward.TryParseRewardContents<std::vector<GetCardData>>()) {
                for (const GetCardData& card : *cards) {
                    // A card that the copy lacks gets no entry and so no reveal. TakeOpening
                    // differs: it ignores the result of AddToCopy and makes an entry for each card
                    // and piece.
                    if (!AddToCopy(card.cardNo, card.cardCount, 0)) continue;
                    AddEntry(std::make_shared<CardInfo>(card));
                }
            }
            break;
        case ERewardType::GET_PIECE:
            if (const auto pieces = reward.TryParseRewardContents<std::vector<GetPieceData>>()) {
                for (const GetPieceData& piece : *pieces) {
                    if (!AddToCopy(piece.cardNo, 0, piece.pieceCount)) continue;
                    AddEntry(std::make_shared<PieceInfo>(piece));
                }
            }
            break;
        case ERewardType::BOX:
            // Only the entries come from here. The box animation and the grid depend on isBox,
            // which has to be set separately before OpenProc reaches its test.
            if (const auto opening = reward.TryParseRewardContents<OpenTrophyOrBoxResponse>())
                TakeOpening(*opening, true);
            break;
        case ERewardType::EMOTICON:
            // The contents may be a list or a single emoticon, so the list is tried first and the
            // single form second.
            if (const auto list = reward.TryParseRewardContents<std::vector<GetEmoticonData>>()) {
                for (const GetEmoticonData& emoticon : *list)
                    AddEntry(std::make_shared<EmoticonInfo>(emoticon.emoticonID, emoticon.convertedGold));
            } else if (const auto one = reward.TryParseRewardContents<GetEmoticonData>()) {
                AddEntry(std::make_shared<EmoticonInfo>(one->emoticonID, one->convertedGold));
            } else {
                Log::Error("[Error] {0} : {1} Type Emoticon try prase failed", ClassName(), "SetData");
            }
            break;
        default: break;
    }
    // Set even when the contents could not be parsed or the type has no case. OpenProc waits for
    // this flag; without it the screen would stay up waiting, whereas with no entries it runs
    // through to Close.
    isSetData = true;
}

bool TakeRewardUI::AddToCopy(const std::string& cardNo, int cards, int pieces) {
    const Inventory::Record held = prevUserInventory ? prevUserInventory->TryGetData(cardNo) : nullptr;
    if (!held) return false;
    // The copy shares its records with the player's cards until the reply replaces them, so it takes a new one.
    InventoryCardData changed = *held;
    // The amounts are added to what is held: 3 cards and 10 pieces with a gift of 2 cards become 5
    // and 10. Callers pass 0 for the kind that was not given.
    changed.haveCardCount += cards;
    changed.havePieceCount += pieces;
    prevUserInventory->IncludeCard(std::move(changed), false);
    return true;
}

// Does the sums first and builds the entries afterwards. With 1000 gold before, 200 in the opening
// and a card converted to 50, the total is 1250 before any reveal starts. The entries are added as
// gold, pieces, cards, emoticons, which is therefore the order of the reveals and of the grid.
void TakeRewardUI::TakeOpening(const OpenTrophyOrBoxResponse& opening, bool addsEmoticons) {
    for (const GetCardData& card : opening.cardList) {
        AddToCopy(card.cardNo, card.cardCount, 0);
        prevUserGameMoneyAmount += card.convertedGold;
    }
    for (const GetPieceData& piece : opening.pieceList) {
        AddToCopy(piece.cardNo, 0, piece.pieceCount);
        prevUserGameMoneyAmount += piece.convertedGold;
    }
    if (addsEmoticons) {
        for (const GetEmoticonData& emoticon : opening.emoticonList) {
            // This writes to the player's own emoticon inventory and not to a copy, which is why
            // it depends on the caller's flag.
            UserInfo::Instance().emoticonInventory.AddEmoticons(emoticon.emoticonID, true);
            prevUserGameMoneyAmount += emoticon.convertedGold;
        }
    }
    prevUserGameMoneyAmount += opening.gold;

    AddEntry(std::make_shared<GoldInfo>(opening.gold));
    for (const GetPieceData& piece : opening.pieceList) AddEntry(std::make_shared<PieceInfo>(piece));
    for (const GetCardData& card : opening.cardList) AddEntry(std::make_shared<CardInfo>(card));
    for (const GetEmoticonData& emoticon : opening.emoticonList)
        AddEntry(std::make_shared<EmoticonInfo>(emoticon.emoticonID, emoticon.convertedGold));
}

void TakeRewardUI::SetData(const TakeRewardData& data, const OpenTrophyOrBoxResponse& opening) {
    ClearEntries();
    // Unlike the form that takes only a record, this replaces the totals and the copy even if an
    // earlier reward left values in them.
    prevUserGameMoneyAmount = data.prevGameMoneyAmount;
    prevUserCashAmount = data.prevCashAmount;
    prevUserInventory = data.prevInventory;
    TakeOpening(opening, false);
    isSetData = true;
}

void TakeRewardUI::SetData(const TakeRewardData& data, const GetCardData& card) {
    ClearEntries();
    prevUserGameMoneyAmount = data.prevGameMoneyAmount;
    prevUserCashAmount = data.prevCashAmount;
    prevUserInventory = data.prevInventory;
    AddToCopy(card.cardNo, card.cardCount, 0);
    AddEntry(std::make_shared<CardInfo>(card));
    isSetData = true;
}

void TakeRewardUI::SetData(const std::vector<GetCardData>& cards, int getCash) {
    ClearEntries();
    AddEntry(std::make_shared<CashInfo>(getCash));
    for (const GetCardData& card : cards) AddEntry(std::make_shared<CardInfo>(card));
    isSetData = true;
}

// --- Opening and closing.

void TakeRewardUI::Open(EndCheck endCheck) {
    // An empty check leaves the earlier one in place, so passing nothing does not remove it.
    if (endCheck) endCheckEvent = std::move(endCheck);
    Open();
}

void TakeRewardUI::Open() {
    if (bOpen) return;
    bOpen = true;
    if (const auto lobbyData = LobbyDataManager::Instance()) lobbyData->isTrophyOpened = false;
    Log::Info("Box Setting : {0} Trophy Setting : {1} ", isBox, isTrophy);

    resultUI->SetActive(false);
    ShowShopMask(false);
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->CloseTutorialPointers();
    }

    UIBase::Open();
    SoundManager::StopBgm(false);
    StartRoutine(OpenProc());
    RestartSounds();
}

void TakeRewardUI::RestartSounds() {
    effectSoundCtrl->SkipEffectSound();
    effectSoundCtrl->Release();
    // The old cycle is stopped before its handle is overwritten; otherwise two cycles could work
    // on the same controller, and the first could no longer be stopped by its handle.
    soundCycle.Stop();
    soundCycle = StartRoutine(effectSoundCtrl->DoCycle());
}

void TakeRewardUI::Close() {
    StopAllRoutines();
    // The flags must be cleared before the branches below: Open returns at once while bOpen is
    // set, and a chained box marks the screen anew, which a later reset would wipe out.
    isClicked = bOpen = isSetData = isTrophy = isBox = false;
    if (const auto lobbyData = LobbyDataManager::Instance()) lobbyData->isOpeningNormalTrophy = false;
    trophyUI->Close();
    boxUI->Close();

    resultDatas.clear();
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (lobby && lobby->MyMoneyUI()) lobby->MyMoneyUI()->UpdateUI();
    resultItemCreator.CloseAllItems();

    if (!endCheckEvent) {
        UIBase::Close();
        ResetForClose();
        effectSoundCtrl->SkipEffectSound();
        effectSoundCtrl->Release();
    } else if (endCheckEvent()) {
        const auto lobbyData = LobbyDataManager::Instance();
        const std::optional<TakeRewardData> next = lobbyData ? lobbyData->DequeueZirRewardWaitQueue() : std::nullopt;
        if (next) {
            if (next->rewardData.type == ERewardType::BOX) {
                // The contents are parsed here just for the box's id, and again in SetData for the
                // entries. If parsing fails, the box is not prepared and its opening is not
                // played.
                if (const auto opening = next->rewardData.TryParseRewardContents<OpenTrophyOrBoxResponse>())
                    boxUI->SetBoxData(opening->slotTrophyItemNo);
            }
            SetData(*next);
        }
        // Runs even if the queue gave nothing. The new sequence then waits in OpenProc until some
        // SetData call delivers a reward.
        Open();
    } else {
        ResetForClose();
        UIBase::Close();
    }
}

void TakeRewardUI::ResetForClose() {
    backgroundUI->SetActive(false);
    const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (lobby && !UserInfo::Instance().isCompletedAllTutorial()) lobby->SetTutorialUI();
    ShowShopMask(true);
    // Zero and null are what SetData takes as unset, so the next reward starts from the amounts in
    // its own record.
    prevUserGameMoneyAmount = prevUserCashAmount = 0;
    if (prevUserInventory) prevUserInventory->Clear();
    prevUserInventory = nullptr;
    SoundManager::PlayBgm(kLobbyMusic);
}

// --- The sequence.

Routine TakeRewardUI::OpenProc() {
    backgroundUI->SetActive(true);
    while (!isSetData) co_await NextFrame();

    if (isTrophy) {
        trophyUI->Open();
        co_await trophyUI->OpenTrophyReward();
    }
    if (isBox) {
        boxUI->Open();
        co_await boxUI->OpenBoxReward();
    }

    while (!rewardDatas.empty()) {
        // The entry is copied out before the erase, which would leave a reference to the front
        // element dangling. The copy lives in the coroutine's frame, so references into it, such
        // as card and piece below, stay valid across each co_await.
        const Entry entry = rewardDatas.front();
        rewardDatas.erase(rewardDatas.begin());
        switch (entry->rewardType) {
            case ERewardType::GET_CARD: {
                // The casts in this switch rely on the constructors, where each info type passes
                // its own fixed rewardType. A new entry type needs a value that no other one uses.
                const GetCardData& card = static_cast<const CardInfo&>(*entry).card;
                // The legend reveal is converted to the base Ref so that both choices have one
                // type and share the calls below.
                const Ref<TakeRewardUI_Card> reveal =
                    card.cardClass == ECardClass::ECardClass_Legend ? Ref<TakeRewardUI_Card>(legendCardUI) : cardUI;
                reveal->SetData(this, card.cardNo, card.cardCount, card.convertedCount, card.convertedGold,
                                prevUserInventory);
                reveal->Open();
                co_await reveal->TakeProc();
                break;
            }
            case ERewardType::GET_PIECE: {
                const GetPieceData& piece = static_cast<const PieceInfo&>(*entry).piece;
                pieceUI->SetData(this, piece.cardNo, piece.pieceCount, piece.convertedCount, piece.convertedGold,
                                 prevUserInventory);
                pieceUI->Open();
                co_await pieceUI->OpenProc();
                break;
            }
            case ERewardType::CASH:
                moneyUI->SetData(this, static_cast<const CashInfo&>(*entry).count, prevUserCashAmount, true);
                moneyUI->Open();
                co_await moneyUI->OpenProc();
                break;
            case ERewardType::GAMEMONEY:
                moneyUI->SetData(this, static_cast<const GoldInfo&>(*entry).count, prevUserGameMoneyAmount, false);
                moneyUI->Open();
                co_await moneyUI->OpenProc();
                break;
            case ERewardType::EMOTICON: {
                const auto& emoticon = static_cast<const EmoticonInfo&>(*entry);
                emoticonUI->SetData(this, emoticon.emoticonID, emoticon.convertedGold);
                emoticonUI->Open();
                co_await RevealEmoticon();
                break;
            }
            default: break;
        }
        co_await WaitInstructionCache::WaitSeconds(kRevealGapSeconds);
    }

    if (isTrophy || isBox) {
        // The marks are used up here; a plain reward has neither and closes straight after its
        // last reveal, without a grid.
        isTrophy = isBox = false;
        resultUI->SetActive(true);
        resultItemCreator.UpdateItems(
            static_cast<int>(resultDatas.size()),
            [this](int index, Ref<TakeRewardUI_ItemResult> item) { UpdateResultItemUI(index, item); });
        // A tap here only finishes the opening of the cells. The wait below clears it, so closing
        // the grid takes another tap.
        co_await WaitForEndOrTouch(
            kGridTapDelaySeconds, [this] { return ChkEndOpenAllItems(); }, [this] { SkipOpenAllResultItems(); });
        NoticeLabelOpen();
        co_await WaitForTouch(kGridCloseDelaySeconds);
        NoticeLabelClose();
        // Must stay the last step: Close stops the screen's routines, this one among them, and may
        // already have started the next sequence.
        Close();
    } else {
        NoticeLabelClose();
        Close();
    }
}

// Takes two waits: in the first a tap cuts the opening short, in the second a fresh tap closes the
// reveal. Closing and reopening the hint between them restarts its phase, so it is hidden for
// another 1.5 s.
Routine TakeRewardUI::RevealEmoticon() {
    NoticeLabelOpen();
    co_await WaitForEndOrTouch(0, [this] { return emoticonUI->ChkEndOpen(); }, [this] { emoticonUI->SkipOpen(); });
    NoticeLabelClose();
    NoticeLabelOpen();
    co_await WaitForTouch(kEmoticonCloseDelaySeconds);
    NoticeLabelClose();
    emoticonUI->SkipClose();
}

// --- Waits.

Routine TakeRewardUI::WaitForTouch(float delay) {
    isClicked = false;
    for (;;) {
        if (delay > 0) {
            delay -= static_cast<float>(Clock::Delta());
        } else if (isClicked) {
            break;
        }
        co_await NextFrame();
    }
}

Routine TakeRewardUI::WaitForEndOrTouch(float delay, std::function<bool()> endCheck, std::function<void()> skip) {
    isClicked = false;
    for (;;) {
        if (delay > 0) {
            delay -= static_cast<float>(Clock::Delta());
        } else if (isClicked) {
            skip();
            break;
        } else if (endCheck()) {
            break;
        }
        co_await NextFrame();
    }
}

Routine TakeRewardUI::WaitForSecondsOrTouch(float delay, float seconds, std::function<void()> skip) {
    isClicked = false;
    for (;;) {
        if (delay > 0) {
            delay -= static_cast<float>(Clock::Delta());
        } else if (isClicked) {
            skip();
            break;
        } else if ((seconds -= static_cast<float>(Clock::Delta())) <= 0) {
            break;
        }
        co_await NextFrame();
    }
}

void TakeRewardUI::OnPointerClick(const PointerEvent&) {
    isClicked = true;
}

void TakeRewardUI::TapByBackKey() {
    // An empty event is enough, since both OnPointerDown handlers ignore their argument and only
    // set isSkip.
    const PointerEvent tap;
    if (trophyUI->IsActiveInHierarchy()) trophyUI->OnPointerDown(tap);
    if (boxUI->IsActiveInHierarchy()) boxUI->OnPointerDown(tap);
    moneyUI->TapIfCatching();
    pieceUI->TapIfCatching();
    cardUI->TapIfCatching();
    legendCardUI->TapIfCatching();
    isClicked = true;
}

void TakeRewardUI::OnEnable() {
    // Registered and removed with the same key, this, so the back key reaches the screen only
    // while it is enabled.
    InputBroadcaster::Instance()->PushReturnActionListener(this, WhileAlive(this, [this] { TapByBackKey(); }));
}

void TakeRewardUI::OnDisable() {
    InputBroadcaster::PopReturnActionListener(this);
}

// --- The tap hint.

void TakeRewardUI::NoticeLabelOpen() {
    timer = kHintStartPhase;
    // The colours start fully transparent because OnFrame leaves them alone until the phase is
    // above zero; otherwise the label would show the last pulse's alpha during the pause.
    noticeLabel->SetColor(Color(1, 1, 1, 0));
    noticeLabel->SetOutlineColor(Color(0, 0, 0, 0));
    noticeLabel->SetShadowColor(Color(0, 0, 0, 0));
    noticeLabel->GetObject()->SetActive(true);
}

void TakeRewardUI::NoticeLabelClose() {
    noticeLabel->GetObject()->SetActive(false);
}

void TakeRewardUI::OnFrame() {
    if (!noticeLabel->IsActiveInHierarchy()) return;
    timer += kHintPhasePerSecond * static_cast<float>(Clock::Delta());
    if (timer <= 0) return;
    // The phase runs at 2 per second, so the first peak, at half of pi, comes about 0.79 s after
    // the pause, or 2.29 s after NoticeLabelOpen. Text, outline and shadow share one alpha and
    // fade together.
    const float alpha = std::sin(timer);
    noticeLabel->SetColor(Color(1, 1, 1, alpha));
    noticeLabel->SetOutlineColor(Color(0, 0, 0, alpha));
    noticeLabel->SetShadowColor(Color(0, 0, 0, alpha));
}

// --- The result grid.

void TakeRewardUI::UpdateResultItemUI(int index, Ref<TakeRewardUI_ItemResult> item) {
    // The creator may still hold cells from a larger grid; those past the end of the list are
    // closed, which also keeps the index within resultDatas.
    if (index >= static_cast<int>(resultDatas.size())) {
        item->Close();
        return;
    }
    item->SetData(index, resultDatas[index]);
    item->UpdateUI();
    item->Open();
}

void TakeRewardUI::SkipOpenResultItem(int index, Ref<TakeRewardUI_ItemResult> item) {
    if (index < static_cast<int>(resultDatas.size())) {
        item->SkipOpen();
    } else {
        item->Close();
    }
}

bool TakeRewardUI::ChkEndOpenAllItems() const {
    // The smaller of the two counts bounds the loop, so neither a missing cell nor a leftover one
    // is asked. With 5 entries and 8 cells it asks 5; with no entries it answers true at once.
    const int inUse = std::min(static_cast<int>(resultDatas.size()), resultItemCreator.ItemCount());
    for (int index = 0; index < inUse; ++index) {
        if (!resultItemCreator.GetItem(index)->ChkEndOpen()) return false;
    }
    return true;
}

void TakeRewardUI::SkipOpenAllResultItems() {
    // Goes through the same creator as the opening did, with a callback that finishes each cell
    // and does not set its data again.
    resultItemCreator.UpdateItems(
        static_cast<int>(resultDatas.size()),
        [this](int index, Ref<TakeRewardUI_ItemResult> item) { SkipOpenResultItem(index, item); });
}

}  // namespace duelgate
