/*
 * Fills the icon and label of a single cell in the shop, in packages and in rewards. The methods
 * pick a sprite by type, size the icon where the cell calls for it, and write the amount in that
 * cell's format, with the shared steps in the helpers at the top. A card reward packs the card and
 * its count into one number, data.contents, which the two SetRewardUIByCard overloads take apart,
 * one for a whole card widget and one for an icon with a frame. The only thing created here is
 * that frame, which stays under its icon for later calls.
 */
#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/text/Parse.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr const char* kGoldTextColor = "FFDC81FF";
constexpr const char* kGemTextColor = "EA00F9FF";

void Resize(Ref<Image> icon, float width, float height) {
    icon->GetRect()->SetExtraSize({width, height});
}

// Takes a reward type or the name of an icon, and passes either on to GetRewardIconSprite.
void SetIcon(Ref<Image> icon, const auto& typeOrName) {
    icon->SetSprite(ResourceManager::Instance().GetRewardIconSprite(typeOrName));
}

void SetCount(Ref<Label> label, int count) {
    label->SetText(GlobalGameData::CreateCardCountText(count, label->FontSize()));
}

void SetCountInFront(Ref<Label> label, int count) {
    SetCount(label, count);
    // Moved behind its siblings in the order, the label is drawn over the icon.
    label->GetObject()->MoveToLast();
}

/// Without a colour the amount is plain.
void SetAmountCell(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconSize, const char* color) {
    Resize(icon, iconSize, iconSize);
    SetIcon(icon, data.type);
    label->SetText(color ? Format("<color=#{0}>{1}</color>", color, data.contents) : ToText(data.contents));
}

// The letter in front of a card's number in its key. The empty result also serves as the test for
// a type that is not a card.
std::string CardKeyPrefix(ERewardType type) {
    return type == ERewardType::SPELL_CARD ? "S" : type == ERewardType::CHARACTER_CARD ? "C" : "";
}

// Finds the frame under the icon or creates it. The search goes child by child because the icon is
// an Image too, and a search from it could return the icon itself. Inactive objects are included,
// or a hidden frame would be missed and a second one added.
Ref<Image> FrameIn(Ref<Image> icon, float iconAvgSize) {
    for (const Ref<Object> child : icon->GetObject()->Children()) {
        if (const auto frame = child->FindInChildren<Image>(Inactive::Include)) return frame;
    }
    const Ref<Image> frame = Object::Create("cardFrame", icon->GetObject())->AddComponent<Image>();
    // For an iconAvgSize of 100 the frame is 90 by 120, a little larger than the card's picture.
    // The size is set only on creation; a frame that was found keeps its own.
    Resize(frame, iconAvgSize * 0.8f + 10, iconAvgSize + 20);
    return frame;
}

}  // namespace

void UIHelper::SetShopUIByEmoticon(Ref<Image> icon, std::string_view emoticonKey, Ref<Label> label, ETodayProductType,
                                   int count) {
    // The icon may be null here, but the label is needed in any case.
    if (icon) {
        Resize(icon, 160, 200);
        icon->SetSprite(ResourceManager::Instance().GetEmoticonSprite(emoticonKey));
    }
    SetCount(label, count);
}

void UIHelper::SetShopUIByGameMoney(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count, float width,
                                    float height) {
    Resize(icon, width, height);
    // Another type is logged, and the cell keeps its sprite and text.
    if (type != ETodayProductType::CASH && type != ETodayProductType::GOLD) return Log::Error("Wrong Type : {0}", type);
    SetIcon(icon, type == ETodayProductType::CASH ? ERewardType::CASH : ERewardType::GAMEMONEY);
    // Only the plus sign is coloured; the number keeps the label's own colour.
    label->SetText(Format("<color=#{0}>+ </color>{1}", kGoldTextColor, count));
}

void UIHelper::SetShopUIByBox(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count, float width,
                              float height) {
    using enum ETodayProductType;
    Resize(icon, width, height);
    label->GetObject()->MoveToLast();
    if (type != SMALL_BOX && type != MIDDLE_BOX && type != LARGE_BOX) return Log::Error("Wrong Type : {0}", type);

    // The test above leaves three types, so the last name stands for LARGE_BOX alone.
    const char* name = type == SMALL_BOX ? "BOX_001_Full" : type == MIDDLE_BOX ? "BOX_002_Full" : "BOX_003_Full";
    if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(name)) {
        icon->SetSprite(sprite);
        SetCount(label, count);
    }
}

void UIHelper::SetShopUIByPaymentType(Ref<Image> icon, Ref<Label> label, EMoneyType type, int count, float width,
                                      float height) {
    Resize(icon, width, height);
    // A type other than CASH gets the game money icon.
    SetIcon(icon, type == EMoneyType::CASH ? ERewardType::CASH : ERewardType::GAMEMONEY);
    // A price of 0 or less hides the icon, and a text from the table takes the place of the
    // number.
    icon->SetActive(count > 0);
    label->SetText(count > 0 ? ToText(count) : UIText("00241"));
}

void UIHelper::SetPackageItemUIByCard(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count) {
    Resize(icon, 150, 195);
    // For a type that is neither of these two the icon keeps its sprite, and only the count is
    // written.
    if (type == ETodayProductType::HERO_CARD) SetIcon(icon, "IconHeroCard");
    if (type == ETodayProductType::LEGEND_CARD) SetIcon(icon, "IconLegendCard");
    SetCountInFront(label, count);
}

void UIHelper::SetPackageItemUIByPiece(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count) {
    if (type == ETodayProductType::HERO_PIECE) SetIcon(icon, "IconHeroPiece");
    if (type == ETodayProductType::LEGEND_PIECE) SetIcon(icon, "IconLegendPiece");
    SetCountInFront(label, count);
}

void UIHelper::SetPackageItemUIByGameMoney(Ref<Image> icon, Ref<Label> label, ERewardType type, int count) {
    constexpr const char* kGemHeaps[] = {"ShopCashSmall", "ShopCashLarge", "ShopCashXLarge"};
    constexpr const char* kGoldHeaps[] = {"ShopGoldMiddle", "ShopGoldLarge", "ShopGoldXLarge"};
    const bool isGems = type == ERewardType::CASH;
    // 999 takes the first name, 1000 the second and 3000 the third. Both arrays need three
    // entries, as they share this index.
    SetIcon(icon, (isGems ? kGemHeaps : kGoldHeaps)[count < 1000 ? 0 : count < 3000 ? 1 : 2]);
    Resize(icon, 205, 205);
    label->SetText(Format("<color=#{0}>+</color>{1}", isGems ? kGemTextColor : kGoldTextColor, count));
    label->GetObject()->MoveToLast();
}

void UIHelper::SetRewardUIByGameMoney(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize,
                                      bool onTextColor) {
    // A null colour makes SetAmountCell write the bare number.
    SetAmountCell(icon, label, data, iconAvgSize, onTextColor ? GlobalGameData::Color_GameMoney : nullptr);
}

void UIHelper::SetRewardUIByCash(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize,
                                 bool onTextColor) {
    SetAmountCell(icon, label, data, iconAvgSize, onTextColor ? GlobalGameData::Color_Cash : nullptr);
}

void UIHelper::SetRewardUIByScore(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize) {
    SetAmountCell(icon, label, data, iconAvgSize, nullptr);
}

void UIHelper::SetRewardUIByRating(Ref<Image> icon, Ref<Label> label, const RewardData& data, ERankRating curRating,
                                   float iconAvgSize) {
    // The icon is switched on in case it was hidden, while the label, which may be null here, is
    // hidden because a mark has no amount.
    icon->SetActive(true);
    if (label) label->SetActive(false);
    Resize(icon, iconAvgSize, iconAvgSize);
    // Only the sign of contents counts: 25 and 1 both lead to the next rating, -3 to the one
    // before, and 0 keeps the current one. This relies on neighbouring ratings having neighbouring
    // numbers.
    const auto rating =
        static_cast<ERankRating>(static_cast<int>(curRating) + (data.contents > 0) - (data.contents < 0));
    icon->SetSprite(ResourceManager::Instance().GetRankMarkSprite(rating));
}

void UIHelper::SetRewardUIByCard(Ref<CardInfoUI> widget, const RewardData& data) {
    // A leading 1, four digits of the card's number, and two of the count.
    const std::string digits = ToText(data.contents);
    // Five digits are the least that hold the leading one and the card's number; the check also
    // keeps substr within the string.
    if (digits.size() < 5)
        return Log::Error("{0}, RewardData({1}) contents({2}) is strange.", Here(), data.type, digits);
    // For a SPELL_CARD with contents 1002503, the key is "S0025" and the count is 3.
    const std::string key = CardKeyPrefix(data.type) + digits.substr(1, 4);
    // With five or six digits there is no complete count, so it is 0, as it also is when the two
    // characters do not parse.
    const int count = digits.size() < 7 ? 0 : TryParse<int>(digits.substr(5, 2)).value_or(0);
    const auto card = StorageMaster::Common::TryGetUICardData(key);
    if (!card) return Log::Error("{0}, UICardData({1}) not found.", Here(), key);
    widget->SetData(*card, count, false, 1, CardInfoUI::EStyle::Deck);
}

void UIHelper::SetRewardUIByCard(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize) {
    const ResourceManager& resources = ResourceManager::Instance();
    const Ref<Image> frame = FrameIn(icon, iconAvgSize);
    // FrameIn may return a frame that is inactive.
    frame->SetActive(true);
    // The default sprite and the empty text replace whatever an earlier reward left in the cell.
    if (CardKeyPrefix(data.type).empty()) {
        Resize(icon, iconAvgSize, iconAvgSize);
        icon->SetSprite(resources.defaultSprite);
        label->SetText("");
        return Log::Error("{0}, The type is not card type", Here());
    }
    // A character's picture is 10 higher than a spell's: for an iconAvgSize of 100, 80 by 110
    // against 80 by 100.
    Resize(icon, iconAvgSize * 0.8f, data.type == ERewardType::CHARACTER_CARD ? iconAvgSize + 10 : iconAvgSize);
    icon->SetSprite(resources.GetCardImageSprite(CardKeyPrefix(data.type) + ToText(data.contents / 100)));
    frame->SetSprite(resources.GetCardFrameImageSprite(ECardClass::ECardClass_Normal));
    // The last two digits are the count, so 1002503 shows "x3", without a leading zero.
    label->SetText(Format("x{0}", data.contents % 100));
}

}  // namespace duelgate
