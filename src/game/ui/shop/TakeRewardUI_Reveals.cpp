#include "game/ui/shop/TakeRewardUI_Reveals.h"

#include <algorithm>
#include <cmath>

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/fx/EffectSoundController.h"
#include "game/lobby/data/Deck.h"
#include "game/lobby/data/Inventory.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/shop/RewardCountUp.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kMoneyOpenSeconds = 0.4f;
constexpr float kCardOpenSeconds = 1;
constexpr float kCardTakeSeconds = 4.5f;
constexpr float kLegendTakeSeconds = 6.4f;
constexpr float kCardConvertSeconds = 0.3f;
constexpr float kLegendConvertSeconds = 0.4f;
constexpr float kPieceOpenSeconds = 0.4f;
constexpr float kPieceConvertSeconds = 0.4f;
constexpr float kEmoticonConvertSeconds = 0.4f;

constexpr std::string_view kTakeCountFormat = "<color=#A8FDFEFF>x</color>{0}";

int Whole(float value) {
    return static_cast<int>(value);
}

// The triggers of the reveals that count copies held and gold converted.
const std::vector<std::string>& CountingResetList() {
    static const std::vector<std::string> list{"Open",      "OpenIdle",    "Count",        "Close",
                                               "CloseIdle", "ConvertOpen", "ConvertCount", "ConvertOpenIdle"};
    return list;
}

}  // namespace

REGISTER_COMPONENT(TakeRewardUI_Money);
REGISTER_COMPONENT(TakeRewardUI_Card);
REGISTER_COMPONENT(TakeRewardUI_CardLegend);
REGISTER_COMPONENT(TakeRewardUI_Piece);
REGISTER_COMPONENT(TakeRewardUI_Emoticon);

// --- What the reveals share.

void TakeRewardUI_Reveal::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("backgroundImg", backgroundImg);
}

void TakeRewardUI_Reveal::OnWake() {
    animator = FindComponent<Animator>();
    CatchTaps(false);
}

void TakeRewardUI_Reveal::Open() {
    StopAllRoutines();
    CatchTaps(true);
}

void TakeRewardUI_Reveal::ResetTriggers() {
    for (const std::string& trigger : ResetList()) animator->ClearTrigger(trigger);
}

void TakeRewardUI_Reveal::BeginSequence() {
    ResetTriggers();
    isSkipped = isEndCounting = false;
}

void TakeRewardUI_Reveal::Play(const std::string& trigger) {
    ResetTriggers();
    animator->Trigger(trigger);
}

void TakeRewardUI_Reveal::Close() {
    Play("Close");
}

void TakeRewardUI_Reveal::SkipOpen() {
    Play("OpenIdle");
    isSkipped = true;
}

void TakeRewardUI_Reveal::Schedule(std::string sfxKey, float delay) {
    rewardUI->EffectSoundCtrl().Add(EffectSound(std::move(sfxKey), delay));
}

void TakeRewardUI_Reveal::SkipSounds() {
    rewardUI->EffectSoundCtrl().SkipEffectSound();
}

void TakeRewardUI_Reveal::TapIfCatching() {
    if (backgroundImg && backgroundImg->IsActiveAndEnabled()) isSkipped = true;
}

void TakeRewardUI_Reveal::CatchTaps(bool catches) {
    if (backgroundImg) backgroundImg->SetEnabled(catches);
}

bool TakeRewardUI_Reveal::TakeTap() {
    return std::exchange(isSkipped, false);
}

bool TakeRewardUI_Reveal::TakeTapAndHush() {
    if (!TakeTap()) return false;
    SkipSounds();
    return true;
}

Routine TakeRewardUI_Reveal::WaitForCloseTap() {
    rewardUI->NoticeLabelOpen();
    while (!isSkipped) co_await NextFrame();
    rewardUI->NoticeLabelClose();
    isSkipped = false;
}

Routine TakeRewardUI_Reveal::WaitOrTap(float seconds, bool* tapped) {
    *tapped = false;
    while (seconds > 0) {
        if (isSkipped) {
            *tapped = true;
            co_return;
        }
        seconds -= static_cast<float>(Clock::Delta());
        co_await NextFrame();
    }
}

// --- Money.

void TakeRewardUI_Money::Describe(Fields& fields) {
    TakeRewardUI_Reveal::Describe(fields);
    fields.Required("itemImg", itemImg);
    fields.Required("takeCount", takeCount);
    fields.Required("moneyIcon", moneyIcon);
    fields.Required("haveCount", haveCount);
    fields.Required("moneyLabel", moneyLabel);
}

const std::vector<std::string>& TakeRewardUI_Money::ResetList() const {
    static const std::vector<std::string> list{"Open", "OpenIdle", "Count", "Close", "CloseIdle"};
    return list;
}

void TakeRewardUI_Money::SetData(Ref<TakeRewardUI> screen, int amount, int total, bool isCash) {
    rewardUI = screen;
    totalCount = total;
    Amount = amount;
    IsCash = isCash;
    const ResourceManager& resources = ResourceManager::Instance();
    itemImg->SetSprite(resources.GetRewardIconSprite(isCash ? "Cash_Reward" : "Gold_Reward"));
    moneyLabel->SetText(UIText(isCash ? "00396" : "00395"));
    moneyIcon->SetSprite(resources.GetRewardIconSprite(isCash ? ERewardType::CASH : ERewardType::GAMEMONEY));
    curCount = static_cast<float>(std::max(total - amount, 0));
    takeCount->SetText(Format("+{0}", amount));
    haveCount->SetText(Format("{0}", Whole(curCount)));
}

void TakeRewardUI_Money::SetData(Ref<TakeRewardUI> screen, int amount, bool isCash) {
    const UserInfo& user = UserInfo::Instance();
    SetData(screen, amount, isCash ? user.GetCash() : user.GetMagicInk(), isCash);
}

void TakeRewardUI_Money::DrawCount(float value) {
    haveCount->SetText(Format("{0:#,#}", Whole(value)));
}

Routine TakeRewardUI_Money::OpenProc() {
    BeginSequence();
    animator->Trigger("Open");
    Schedule("SFX_5029", 0);
    Schedule("SFX_5033", 0.05f);
    co_await NextFrame();

    bool tapped = false;
    co_await WaitOrTap(kMoneyOpenSeconds, &tapped);
    if (tapped) {
        isSkipped = false;
        animator->Trigger("OpenIdle");
        SkipSounds();
    }

    Schedule(IsCash ? "SFX_5032" : "SFX_5031", 0);
    co_await RewardCountUp::Run(
        static_cast<float>(Amount), &curCount, static_cast<float>(totalCount), [this] { return TakeTap(); },
        [this](float value) { DrawCount(value); }, [this] { Counting(); });
    Counting();
    DrawCount(static_cast<float>(totalCount));
    co_await WaitForCloseTap();
    SkipClose();
}

void TakeRewardUI_Money::Counting() {
    ResetTriggers();
    animator->SetFlag("IsCash", IsCash);
    animator->Trigger("Count");
}

void TakeRewardUI_Money::SkipClose() {
    Play("CloseIdle");
    Clear();
}

void TakeRewardUI_Money::Clear() {
    IsCash = false;
    Amount = totalCount = 0;
    curCount = 0;
    isSkipped = isEndCounting = false;
    takeCount->SetText("");
    haveCount->SetText("");
    moneyLabel->SetText("");
    CatchTaps(false);
}

// --- Cards.

void TakeRewardUI_Card::Describe(Fields& fields) {
    TakeRewardUI_Reveal::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
    fields.Required("cardName", cardName);
    fields.Required("takeCount", takeCount);
    fields.Required("haveCount", haveCount);
    fields.Required("haveCountBar", haveCountBar);
    fields.Required("convertedGoldText", convertedGoldText);
    fields.Optional("moneyIcon", moneyIcon);
}

const std::vector<std::string>& TakeRewardUI_Card::ResetList() const {
    return CountingResetList();
}

void TakeRewardUI_Card::SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int convertedCount,
                                int gold, std::shared_ptr<Inventory> inventory) {
    rewardUI = screen;
    cardNo = std::move(newCardNo);
    Amount = amount;
    convertedCard = convertedCount;
    convertedGold = gold;
    curGoldCount = 0;

    const Inventory::Record held = inventory ? inventory->TryGetData(cardNo) : nullptr;
    if (held) {
        curCount = static_cast<float>(std::max(held->haveCardCount - amount, 0));
        totalCount = static_cast<float>(held->haveCardCount);
        maxCount = Deck::HaveOneCardMaxCount(held->cardClass);
        haveCountBar->SetFillAmount(maxCount > 0 ? curCount / static_cast<float>(maxCount) : 0);
        haveCount->SetText(totalCount >= static_cast<float>(maxCount) ? "MAX"
                                                                      : Format("{0}/{1}", Whole(curCount), maxCount));
    } else {
        curCount = 0;
        totalCount = 1;
        maxCount = GlobalGameData::GetCardUpgradePiece(ECardClass::ECardClass_Normal, 1);
        haveCount->SetText(Format("{0}/{1}", 0, maxCount));
        haveCountBar->SetFillAmount(0);
    }

    if (const auto record = StorageMaster::Common::TryGetUICardData(cardNo)) {
        takeCount->SetText(Format(kTakeCountFormat, amount + convertedCount));
        cardName->SetText(record->cardName);
        // A card missing from the copy is a new one, which begins at its class's first level.
        cardInfoUI->SetData(*record, amount, false,
                            held ? held->level : GlobalGameData::GetCardFirstLevel(record->cardClass),
                            CardInfoUI::EStyle::Deck);
    } else {
        cardName->SetText("");
    }
    convertedGoldText->SetText(Format("{0}", Whole(curGoldCount)));
}

void TakeRewardUI_Card::SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int convertedCount,
                                int gold) {
    SetData(screen, std::move(newCardNo), amount, convertedCount, gold, UserInfo::Instance().inventory.Clone());
}

void TakeRewardUI_Card::DrawHolding(float value, float shownTotal) {
    if (shownTotal >= static_cast<float>(maxCount)) {
        haveCount->SetText("MAX");
        haveCountBar->SetFillAmount(1);
    } else {
        haveCount->SetText(Format("{0}/{1}", Whole(value), maxCount));
        haveCountBar->SetFillAmount(maxCount > 0 ? value / static_cast<float>(maxCount) : 0);
    }
}

void TakeRewardUI_Card::DrawGold(float value) {
    convertedGoldText->SetText(Format("{0}", Whole(value)));
}

Routine TakeRewardUI_Card::ShowFace() {
    BeginSequence();
    co_await NextFrame();

    animator->Trigger("Open");
    Schedule("SFX_5036", 0);
    bool tapped = false;
    co_await WaitOrTap(kCardOpenSeconds, &tapped);
    if (tapped) {
        SkipSounds();
        isSkipped = false;
    }

    Schedule("SFX_5037", 0);
    Play("OpenIdle");
    rewardUI->NoticeLabelOpen();
    while (!isSkipped) co_await NextFrame();
}

Routine TakeRewardUI_Card::TakeProc() {
    co_await ShowFace();
    bool tapped = false;

    animator->Trigger("Take");
    Schedule("SFX_5038", 0);
    Schedule("SFX_5039", 0.62f);
    rewardUI->NoticeLabelClose();
    isSkipped = false;
    ResetTriggers();
    co_await WaitOrTap(kCardTakeSeconds, &tapped);
    if (tapped) {
        SkipSounds();
        isSkipped = false;
    }

    Play("TakeIdle");

    if (Amount >= 1 && convertedCard <= 0) {
        co_await RewardCountUp::Run(
            static_cast<float>(Amount), &curCount, totalCount, [this] { return TakeTapAndHush(); },
            [this](float value) { DrawHolding(value, totalCount); }, [this] { Counting(); });
        DrawHolding(totalCount, totalCount);
        Counting();
    }
    DrawHolding(std::round(totalCount), totalCount);
    co_await NextFrame();

    if (convertedCard > 0) {
        Play("ConvertOpen");
        co_await NextFrame();
        Schedule("SFX_5042", 0);
        co_await WaitOrTap(kCardConvertSeconds, &tapped);
        if (tapped) SkipSounds();
        Play("ConvertOpenIdle");
        co_await RewardCountUp::Run(
            static_cast<float>(convertedGold), &curGoldCount, static_cast<float>(convertedGold),
            [this] { return TakeTap(); }, [this](float value) { DrawGold(value); }, [this] { ConvertedCounting(); });
        ConvertedCounting();
        convertedGoldText->SetText(Format("{0}", convertedGold));
        isEndCounting = true;
    }
    co_await WaitForCloseTap();
    SkipClose();
    CatchTaps(false);
}

void TakeRewardUI_Card::Counting() {
    ResetTriggers();
    if (!isSkipped) animator->Trigger("Count");
}

void TakeRewardUI_Card::ConvertedCounting() {
    ResetTriggers();
    animator->Trigger(isSkipped ? "ConvertOpenIdle" : "ConvertCount");
}

void TakeRewardUI_Card::SkipClose() {
    Play("CloseIdle");
    isSkipped = isEndCounting = false;
    curCount = totalCount = curGoldCount = 0;
    maxCount = 0;
    cardNo.clear();
    cardName->SetText("");
}

// --- Legend cards.

void TakeRewardUI_CardLegend::Describe(Fields& fields) {
    TakeRewardUI_Card::Describe(fields);
    fields.Required("legendBGps", legendBGps);
    fields.Required("legendBGAnim", legendBGAnim);
}

Routine TakeRewardUI_CardLegend::TakeProc() {
    co_await ShowFace();
    bool tapped = false;

    // The take is not shortened: a tap during it is kept for the steps after it.
    animator->Trigger("Take");
    Schedule("SFX_5044", 0);
    Schedule("SFX_5040", 3.5f);
    rewardUI->NoticeLabelClose();
    isSkipped = false;
    legendBGps->GetObject()->SetActive(true);
    legendBGps->Play();
    legendBGAnim->GetObject()->SetActive(true);
    ResetTriggers();
    co_await Seconds(kLegendTakeSeconds);

    Play("TakeIdle");

    if (Amount >= 1 && convertedCard <= 0) {
        co_await RewardCountUp::Run(
            static_cast<float>(Amount), &curCount, totalCount, [this] { return TakeTap(); },
            [this](float value) { DrawHolding(value, totalCount); }, [this] { Counting(); });
        DrawHolding(totalCount, totalCount);
        Counting();
    }
    DrawHolding(static_cast<float>(Whole(totalCount)), totalCount);

    if (convertedCard >= 1) {
        animator->Trigger("ConvertOpen");
        co_await NextFrame();
        Schedule("SFX_5042", 0);
        co_await WaitOrTap(kLegendConvertSeconds, &tapped);
        if (tapped) SkipSounds();
        co_await RewardCountUp::Run(
            static_cast<float>(convertedGold), &curGoldCount, static_cast<float>(convertedGold),
            [this] { return TakeTapAndHush(); }, [this](float value) { DrawGold(value); },
            [this] { ConvertedCounting(); });
        ConvertedCounting();
        convertedGoldText->SetText(Format("{0}", convertedGold));
    }
    co_await WaitForCloseTap();
    SkipClose();
    if (backgroundImg) {
        StopBackdrop();
        CatchTaps(false);
    }
}

void TakeRewardUI_CardLegend::ConvertedCounting() {
    Play("ConvertCount");
}

void TakeRewardUI_CardLegend::StopBackdrop() {
    legendBGps->Stop();
    legendBGps->GetObject()->SetActive(false);
    legendBGAnim->GetObject()->SetActive(false);
}

void TakeRewardUI_CardLegend::Close() {
    TakeRewardUI_Card::Close();
    if (legendBGAnim->IsActiveInHierarchy()) StopBackdrop();
}

// --- Pieces.

void TakeRewardUI_Piece::Describe(Fields& fields) {
    TakeRewardUI_Reveal::Describe(fields);
    fields.Required("pieceInfo", pieceInfo);
    fields.Required("pieceName", pieceName);
    fields.Required("takeCount", takeCount);
    fields.Required("haveCount", haveCount);
    fields.Required("haveCountBar", haveCountBar);
    fields.Required("convertedGoldText", convertedGoldText);
}

const std::vector<std::string>& TakeRewardUI_Piece::ResetList() const {
    return CountingResetList();
}

void TakeRewardUI_Piece::SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int newConvertedCount,
                                 int gold, std::shared_ptr<Inventory> inventory) {
    rewardUI = screen;
    cardNo = std::move(newCardNo);
    pieceCount = amount;
    convertedCount = newConvertedCount;
    convertedGold = gold;
    consumeCount = 0;
    curGoldCount = 0;

    if (const auto record = StorageMaster::Common::TryGetUICardData(cardNo)) {
        takeCount->SetText(Format(kTakeCountFormat, amount + convertedCount));
        pieceName->SetText(Format("{0} {1} ", record->cardName, UIText("00397")));
        pieceInfo->SetData(*record);
    } else {
        pieceName->SetText("");
    }

    if (const Inventory::Record held = inventory ? inventory->TryGetData(cardNo) : nullptr) {
        curCount = static_cast<float>(std::max(held->havePieceCount - amount, 0));
        totalCount = static_cast<float>(held->havePieceCount);
        maxCount = GlobalGameData::GetCardUpgradePiece(held->cardClass, held->level);
        pieceMaxCount = GlobalGameData::GetMaxPieceCount(held->cardClass);
        consumeCount = GlobalGameData::GetCardConsumePiece(held->cardClass, held->level);
        DrawPieces(curCount);
    } else {
        totalCount = static_cast<float>(amount);
        curCount = 0;
        maxCount = GlobalGameData::GetCardUpgradePiece(ECardClass::ECardClass_Normal, 1);
        pieceMaxCount = 0;
        haveCount->SetText(Format("{0}/{1}", 0, maxCount));
        haveCountBar->SetFillAmount(0);
    }
    convertedGoldText->SetText(Format("{0}", Whole(curGoldCount)));
}

void TakeRewardUI_Piece::SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int newConvertedCount,
                                 int gold) {
    Log::Info("ConvertedCount  = {0}", newConvertedCount);
    Log::Info("convertedGold  = {0}", gold);
    SetData(screen, std::move(newCardNo), amount, newConvertedCount, gold, UserInfo::Instance().inventory.Clone());
}

void TakeRewardUI_Piece::DrawPieces(float value) {
    if (static_cast<float>(consumeCount) + totalCount >= static_cast<float>(pieceMaxCount)) {
        haveCount->SetText("MAX");
        haveCountBar->SetFillAmount(1);
    } else {
        haveCount->SetText(Format("{0}/{1}", Whole(value), maxCount));
        haveCountBar->SetFillAmount(maxCount > 0 ? value / static_cast<float>(maxCount) : 0);
    }
}

Routine TakeRewardUI_Piece::OpenProc() {
    BeginSequence();
    animator->Trigger("Open");
    co_await NextFrame();

    Schedule("SFX_5029", 0);
    Schedule("SFX_5035", 0.1f);
    bool tapped = false;
    co_await WaitOrTap(kPieceOpenSeconds, &tapped);
    if (tapped) {
        // The flag that SkipOpen sets again cuts the count that follows short.
        isSkipped = false;
        SkipOpen();
        SkipSounds();
    }

    if (pieceCount > 0 && convertedCount < 1) {
        co_await RewardCountUp::Run(
            static_cast<float>(pieceCount), &curCount, totalCount, [this] { return TakeTap(); },
            [this](float value) { DrawPieces(value); }, [this] { Counting(); });
        DrawPieces(totalCount);
        Counting();
    }
    DrawPieces(totalCount);

    if (convertedCount >= 1) {
        Play("ConvertOpen");
        co_await NextFrame();
        Schedule("SFX_5042", 0);
        co_await WaitOrTap(kPieceConvertSeconds, &tapped);
        if (tapped) SkipSounds();
        co_await RewardCountUp::Run(
            static_cast<float>(convertedGold), &curGoldCount, static_cast<float>(convertedGold),
            [this] { return TakeTapAndHush(); },
            [this](float value) { convertedGoldText->SetText(Format("{0}", Whole(value))); },
            [this] { ConvertedCounting(); });
        ConvertedCounting();
        convertedGoldText->SetText(Format("{0}", convertedGold));
    }
    co_await WaitForCloseTap();
    SkipClose();
}

void TakeRewardUI_Piece::Counting() {
    ResetTriggers();
    if (!isSkipped) animator->Trigger("Count");
}

void TakeRewardUI_Piece::ConvertedCounting() {
    Play("ConvertCount");
}

void TakeRewardUI_Piece::SkipClose() {
    Play("CloseIdle");
    pieceCount = convertedCount = convertedGold = maxCount = pieceMaxCount = consumeCount = 0;
    curGoldCount = curCount = totalCount = 0;
    isSkipped = isEndCounting = false;
    cardNo.clear();
    haveCount->SetText("");
    pieceName->SetText("");
    CatchTaps(false);
}

// --- Emoticons.

void TakeRewardUI_Emoticon::Describe(Fields& fields) {
    TakeRewardUI_Reveal::Describe(fields);
    fields.Required("emoticonUI", emoticonUI);
    fields.Optional("takeCount", takeCount);
    fields.Required("convertedGoldText", convertedGoldText);
}

const std::vector<std::string>& TakeRewardUI_Emoticon::ResetList() const {
    static const std::vector<std::string> list{"Open",        "OpenIdle",    "Close",       "CloseIdle",
                                               "ConvertOpen", "ConvertIdle", "ConvertCount"};
    return list;
}

void TakeRewardUI_Emoticon::SetData(Ref<TakeRewardUI> screen, std::string emoticonId, int gold) {
    rewardUI = screen;
    emoticonNo = std::move(emoticonId);
    emoticonUI->SetData(emoticonNo, true, false, {});
    // An emoticon comes one at a time; a second copy of one already owned turns into the gold below.
    if (takeCount) takeCount->SetText(Format(kTakeCountFormat, 1));
    convertedGold = static_cast<float>(gold);
    curGoldCount = 0;
}

void TakeRewardUI_Emoticon::Open() {
    StopAllRoutines();
    StartRoutine(OpenProc());
}

Routine TakeRewardUI_Emoticon::OpenProc() {
    BeginSequence();
    animator->Trigger("Open");
    emoticonUI->Open();
    co_await NextFrame();

    Schedule("SFX_5028", 0);
    Schedule("SFX_5034", 0.1f);
    while (!animator->IsIn("Open")) {
        if (isSkipped) {
            SkipSounds();
            break;
        }
        co_await NextFrame();
    }
    isSkipped = false;
    if (convertedGold <= 0) co_return;

    Play("ConvertOpen");
    co_await NextFrame();

    Schedule("SFX_5042", 0);
    bool tapped = false;
    co_await WaitOrTap(kEmoticonConvertSeconds, &tapped);
    if (tapped) SkipSounds();
    co_await RewardCountUp::Run(
        convertedGold, &curGoldCount, convertedGold, [this] { return isSkipped; },
        [this](float value) { convertedGoldText->SetText(Format("{0}", Whole(value))); },
        [this] { ConvertedCounting(); });
    ConvertedCounting();
    convertedGoldText->SetText(Format("{0}", Whole(convertedGold)));
    isEndCounting = true;
}

bool TakeRewardUI_Emoticon::ChkEndOpen() const {
    return !animator->IsTagged("Open") && isEndCounting;
}

void TakeRewardUI_Emoticon::ConvertedCounting() {
    Play("ConvertCount");
}

void TakeRewardUI_Emoticon::SkipClose() {
    Play("CloseIdle");
}

}  // namespace duelgate
