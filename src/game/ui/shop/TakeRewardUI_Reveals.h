#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class CardInfoUI;
class EmoticonUI;
class Image;
class Inventory;
class Label;
class ParticleEmitter;
class PieceInfoUI;
class TakeRewardUI;

/// What the reveals of the reward screen share: the screen, whose tap hint and sounds they use, an animator moved by
/// triggers, and an invisible graphic that catches their taps while they show. They stay in the screen; their
/// animators move them in and out.
class TakeRewardUI_Reveal : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Stops its running sequences and catches taps.
    void Open() override;
    void Close() override;

    /// Shows the opening's end at once and keeps the tap for the steps after it.
    void SkipOpen();

    bool IsSkipped() const { return isSkipped; }

    /// What a tap on it does while it shows and catches taps; the back key comes this way.
    void TapIfCatching();

protected:
    void OnWake() override;

    /// Clears the triggers of its reset list.
    void ResetTriggers();
    virtual const std::vector<std::string>& ResetList() const = 0;
    /// Clears the triggers and pulls `trigger`.
    void Play(const std::string& trigger);
    /// The start of a sequence: no triggers, no tap, no count over.
    void BeginSequence();

    /// Whether a tap came; it is used up.
    bool TakeTap();
    /// The same, and a tap cuts the sounds short.
    bool TakeTapAndHush();
    /// Shows the tap hint until a tap, which it uses up.
    Routine WaitForCloseTap();

    void Schedule(std::string sfxKey, float delay);
    void SkipSounds();
    void CatchTaps(bool catches);

    /// Frame by frame for `seconds`; true if a tap came first (the flag is left as it is).
    Routine WaitOrTap(float seconds, bool* tapped);

    Ref<TakeRewardUI> rewardUI;
    Ref<Animator> animator;
    Ref<Image> backgroundImg;
    bool isSkipped = false;
    bool isEndCounting = false;
};

/// The reveal of gold or gems: the amount got, and a counter from the amount before to the amount after.
class TakeRewardUI_Money : public TakeRewardUI_Reveal, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<TakeRewardUI> screen, int amount, int total, bool isCash);

    /// On the player's amount as it is now.
    void SetData(Ref<TakeRewardUI> screen, int amount, bool isCash);

    Routine OpenProc();
    void Counting();
    void SkipClose();
    void Clear();

    void OnPointerDown(const PointerEvent&) override { isSkipped = true; }

    bool IsCash = false;
    int Amount = 0;
    float CurCount() const { return curCount; }
    int TotalCount() const { return totalCount; }

protected:
    const std::vector<std::string>& ResetList() const override;

private:
    void DrawCount(float value);

    Ref<Image> itemImg;
    Ref<Label> takeCount;
    Ref<Image> moneyIcon;
    Ref<Label> haveCount;
    Ref<Label> moneyLabel;
    float curCount = 0;
    int totalCount = 0;
};

/// The reveal of a card: its face and the copies got; after a tap the copies held count towards the class's limit,
/// and copies that were turned into gold show that gold.
class TakeRewardUI_Card : public TakeRewardUI_Reveal, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    /// `inventory` already holds the new copies.
    void SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int convertedCount, int gold,
                 std::shared_ptr<Inventory> inventory);

    /// On the player's cards as they are now.
    void SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int convertedCount, int gold);

    virtual Routine TakeProc();
    void Counting();
    virtual void ConvertedCounting();
    void SkipClose();

    void OnPointerClick(const PointerEvent&) override { isSkipped = true; }

    int Amount = 0;
    const std::string& CardNo() const { return cardNo; }
    float TotalCount() const { return totalCount; }
    int MaxCount() const { return maxCount; }

protected:
    const std::vector<std::string>& ResetList() const override;

    /// The face and its sounds, shortened by a tap, then the tap hint until the tap that takes it.
    Routine ShowFace();

    /// "MAX" and a full bar at the limit, else the value over the limit.
    void DrawHolding(float value, float shownTotal);
    void DrawGold(float value);

    Ref<CardInfoUI> cardInfoUI;
    Ref<Label> cardName;
    Ref<Label> takeCount;
    Ref<Label> haveCount;
    Ref<Image> haveCountBar;
    Ref<Label> convertedGoldText;
    Ref<Image> moneyIcon;

    std::string cardNo;
    float curCount = 0;
    float totalCount = 0;
    int maxCount = 0;
    float curGoldCount = 0;
    int convertedCard = 0;
    int convertedGold = 0;
};

/// The card reveal of a legend card: a longer take with a backdrop and particles that a tap does not shorten.
class TakeRewardUI_CardLegend : public TakeRewardUI_Card {
public:
    void Describe(Fields& fields) override;

    Routine TakeProc() override;
    void ConvertedCounting() override;
    void Close() override;

private:
    void StopBackdrop();

    Ref<ParticleEmitter> legendBGps;
    Ref<Animator> legendBGAnim;
};

/// The reveal of card pieces: the pieces held count towards the card's next upgrade, and pieces that were turned into
/// gold show that gold.
class TakeRewardUI_Piece : public TakeRewardUI_Reveal, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    /// `inventory` already holds the new pieces.
    void SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int newConvertedCount, int gold,
                 std::shared_ptr<Inventory> inventory);

    /// On the player's cards as they are now.
    void SetData(Ref<TakeRewardUI> screen, std::string newCardNo, int amount, int newConvertedCount, int gold);

    Routine OpenProc();
    void Counting();
    void ConvertedCounting();
    void SkipClose();

    void OnPointerDown(const PointerEvent&) override { isSkipped = true; }

    int MaxCount() const { return maxCount; }
    float TotalCount() const { return totalCount; }

protected:
    const std::vector<std::string>& ResetList() const override;

private:
    /// "MAX" and a full bar once the pieces held, with those used, cover every upgrade of the class.
    void DrawPieces(float value);

    Ref<PieceInfoUI> pieceInfo;
    Ref<Label> pieceName;
    Ref<Label> takeCount;
    Ref<Label> haveCount;
    Ref<Image> haveCountBar;
    Ref<Label> convertedGoldText;

    std::string cardNo;
    int pieceCount = 0;
    int convertedCount = 0;
    int convertedGold = 0;
    float curGoldCount = 0;
    float curCount = 0;
    float totalCount = 0;
    int maxCount = 0;
    int pieceMaxCount = 0;
    int consumeCount = 0;
};

/// The reveal of an emoticon. It runs its sequence on itself; the screen's taps reach it through `SkipOpen`.
class TakeRewardUI_Emoticon : public TakeRewardUI_Reveal {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<TakeRewardUI> screen, std::string emoticonId, int gold);
    void SetData(Ref<TakeRewardUI> screen, std::string emoticonId) { SetData(screen, std::move(emoticonId), 0); }

    /// Starts its sequence on itself.
    void Open() override;

    /// Ends once the gold count is over and the opening has played; an emoticon without gold waits for a tap.
    bool ChkEndOpen() const;
    void SkipClose();
    void ConvertedCounting();

    bool IsEndCounting() const { return isEndCounting; }

protected:
    const std::vector<std::string>& ResetList() const override;

private:
    Routine OpenProc();

    Ref<EmoticonUI> emoticonUI;
    Ref<Label> takeCount;
    Ref<Label> convertedGoldText;
    std::string emoticonNo;
    float curGoldCount = 0;
    float convertedGold = 0;
};

}  // namespace duelgate
