#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/fx/EffectSoundController.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "game/ui/shop/RewardContents.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Image;
class Label;
struct OpenTrophyOrBoxResponse;
class TakeRewardUI_Card;
class TakeRewardUI_CardLegend;
class TakeRewardUI_Emoticon;
class TakeRewardUI_ItemResult;
class TakeRewardUI_Money;
class TakeRewardUI_Piece;
class TakeRewardUI;

/// The opening of a trophy before the reveals: the trophy shows, opens, waits for a tap and closes.
class TakeRewardUI_Trophy : public UIBase, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    /// Sets the trophy's picture, if the lobby has one of that name, and marks the screen for a trophy opening.
    void SetTrophyData(std::string trophyId);

    /// Run by the screen in its own sequence.
    Routine OpenTrophyReward();

    void Close() override { UIBase::Close(); }
    void OnPointerDown(const PointerEvent&) override { isSkip = true; }

private:
    Ref<TakeRewardUI> Screen();

    Ref<TakeRewardUI> takeRewardUI;
    Ref<Animator> animator;
    Ref<Image> itemImg;
    bool isSkip = false;
};

/// The opening of a box before the reveals: the box shows, opens, waits for a tap and gives out its contents.
class TakeRewardUI_Box : public UIBase, public PointerDownHandler {
public:
    void Describe(Fields& fields) override;

    /// An empty id stands for "BOX_001". Sets the box's pictures and marks the screen for a box opening.
    void SetBoxData(std::string boxId);
    /// The daily quests' box, for an opening of it.
    void SetQuestCompData();

    /// Run by the screen in its own sequence.
    Routine OpenBoxReward();

    void Close() override;
    void OnPointerDown(const PointerEvent&) override { isSkip = true; }

private:
    Ref<TakeRewardUI> Screen();
    void UpdateBoxImage(const std::string& boxId);

    Ref<TakeRewardUI> takeRewardUI;
    Ref<Animator> animator;
    Ref<Image> fullBoxImage;
    Ref<Image> openBoxTopImage;
    Ref<Image> openBoxBottomImage;
    bool isSkip = false;
};

/// The screen in which every reward of the lobby ends. A caller notes the player's money and cards, applies the reply,
/// hands the reward over with `SetData`, prepares an opening if there is one, and calls `Open`. The screen reveals
/// the entries one by one, counting from what the player had to what it has, and after an opening shows them all in a
/// grid. Each step ends with a tap.
///
/// The running totals and the copy of the cards carry over from one reward to the next while rewards are chained, so
/// that each reveal counts on from where the last one ended.
class TakeRewardUI : public UIBase, public PointerClickHandler {
public:
    /// One thing that a reward gave.
    struct BaseInfo {
        explicit BaseInfo(ERewardType type) : rewardType(type) {}
        virtual ~BaseInfo() = default;
        ERewardType rewardType;
    };
    struct GoldInfo : BaseInfo {
        explicit GoldInfo(int got) : BaseInfo(ERewardType::GAMEMONEY), count(got) {}
        int count;
    };
    struct CashInfo : BaseInfo {
        explicit CashInfo(int got) : BaseInfo(ERewardType::CASH), count(got) {}
        int count;
    };
    struct CardInfo : BaseInfo {
        explicit CardInfo(GetCardData got) : BaseInfo(ERewardType::GET_CARD), card(std::move(got)) {}
        GetCardData card;
    };
    struct PieceInfo : BaseInfo {
        explicit PieceInfo(GetPieceData got) : BaseInfo(ERewardType::GET_PIECE), piece(std::move(got)) {}
        GetPieceData piece;
    };
    struct EmoticonInfo : BaseInfo {
        EmoticonInfo(std::string id, int gold)
            : BaseInfo(ERewardType::EMOTICON), emoticonID(std::move(id)), convertedGold(gold) {}
        std::string emoticonID;
        int convertedGold;
    };
    using Entry = std::shared_ptr<BaseInfo>;

    void Describe(Fields& fields) override;

    /// From a reward record: the usual form.
    void SetData(const TakeRewardData& data);

    /// From the reply to a trophy or box opening.
    void SetData(const TakeRewardData& data, const OpenTrophyOrBoxResponse& opening);

    /// One card, as the inbox's buff gives it.
    void SetData(const TakeRewardData& data, const GetCardData& card);

    /// Gems and cards, on the totals as they are.
    void SetData(const std::vector<GetCardData>& cards, int getCash);

    /// Answers whether another reward waits, so that the screen opens again for it.
    using EndCheck = std::function<bool()>;

    /// Keeps the end check for this and every later opening: while it holds, closing takes the next reward of the
    /// inbox's queue in place of closing.
    void Open(EndCheck endCheck);

    /// Ignored while it is open. The sequence waits for data if it has none yet.
    void Open() override;

    /// Ends the sequence; closes the screen, or goes on with the next waiting reward.
    void Close() override;

    /// The lobby's banners wait while it shows.
    bool isOpen() const { return bOpen; }

    Ref<TakeRewardUI_Trophy> TrophyUI() const { return trophyUI; }
    Ref<TakeRewardUI_Box> BoxUI() const { return boxUI; }
    Ref<Object> BackgroundUI() const { return backgroundUI; }
    Ref<Object> ResultUI() const { return resultUI; }
    Ref<TakeRewardUI_Money> MoneyUI() const { return moneyUI; }
    Ref<TakeRewardUI_Card> CardUI() const { return cardUI; }
    Ref<TakeRewardUI_CardLegend> LegendCardUI() const { return legendCardUI; }
    Ref<TakeRewardUI_Piece> PieceUI() const { return pieceUI; }
    Ref<TakeRewardUI_Emoticon> EmoticonUI() const { return emoticonUI; }

    /// The tap hint: shown after 1.5 s, then it pulses.
    void NoticeLabelOpen();
    void NoticeLabelClose();

    EffectSoundController& EffectSoundCtrl() { return *effectSoundCtrl; }

    // The result grid.
    void UpdateResultItemUI(int index, Ref<TakeRewardUI_ItemResult> item);
    void SkipOpenResultItem(int index, Ref<TakeRewardUI_ItemResult> item);

    /// Whether every cell of the grid in use has opened. Cells left from a larger grid before are closed and would
    /// never answer, so they are not asked.
    bool ChkEndOpenAllItems() const;
    void SkipOpenAllResultItems();

    /// Marks the screen for the opening that is prepared on it.
    void SetTrophy() { isTrophy = true; }
    void SetBox() { isBox = true; }

    /// A tap on the screen's own area.
    void OnPointerClick(const PointerEvent& event) override;

    /// The back key moves the screen on as a tap would: it reaches the opening or reveal that shows, and the screen.
    void TapByBackKey();

    // Read by tests and by the reveals.
    int PrevUserGameMoneyAmount() const { return prevUserGameMoneyAmount; }
    int PrevUserCashAmount() const { return prevUserCashAmount; }
    const std::shared_ptr<Inventory>& PrevUserInventory() const { return prevUserInventory; }
    const std::vector<Entry>& RewardDatas() const { return rewardDatas; }
    const std::vector<Entry>& ResultDatas() const { return resultDatas; }
    bool IsSetData() const { return isSetData; }
    bool IsTrophy() const { return isTrophy; }
    bool IsBox() const { return isBox; }

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClearEntries();
    void AddEntry(Entry entry);
    /// Adds what was got to the copy of the player's cards; false for a card that the copy lacks.
    bool AddToCopy(const std::string& cardNo, int cards, int pieces);
    void TakeOpening(const OpenTrophyOrBoxResponse& opening, bool addsEmoticons);
    void ResetForClose();
    void RestartSounds();

    Routine OpenProc();
    Routine RevealEmoticon();

    // Waits, polled once a frame. Each clears the tap first; a tap during the delay counts once the delay is over.
    Routine WaitForTouch(float delay);
    Routine WaitForEndOrTouch(float delay, std::function<bool()> endCheck, std::function<void()> skip);
    Routine WaitForSecondsOrTouch(float delay, float seconds, std::function<void()> skip);

    Ref<Object> backgroundUI;
    Ref<Object> resultUI;
    Ref<UiRect> resultRtf;
    Ref<TakeRewardUI_ItemResult> resultItemTemplate;
    Ref<TakeRewardUI_Trophy> trophyUI;
    Ref<TakeRewardUI_Box> boxUI;
    Ref<TakeRewardUI_Money> moneyUI;
    Ref<TakeRewardUI_Card> cardUI;
    Ref<TakeRewardUI_CardLegend> legendCardUI;
    Ref<TakeRewardUI_Piece> pieceUI;
    Ref<TakeRewardUI_Emoticon> emoticonUI;
    Ref<Label> noticeLabel;

    UIItemCreator<TakeRewardUI_ItemResult> resultItemCreator;

    int prevUserGameMoneyAmount = 0;  // 0 is unset.
    int prevUserCashAmount = 0;       // 0 is unset.
    std::shared_ptr<Inventory> prevUserInventory;

    bool bOpen = false;
    bool isSetData = false;
    bool isClicked = false;
    bool isTrophy = false;
    bool isBox = false;
    float timer = 0;

    std::vector<Entry> rewardDatas;
    std::vector<Entry> resultDatas;
    EndCheck endCheckEvent;
    RoutineHandle soundCycle;
    std::unique_ptr<EffectSoundController> effectSoundCtrl = std::make_unique<EffectSoundController>();
};

}  // namespace duelgate
