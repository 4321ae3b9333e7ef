/*
 * Fills a card's face with its sprites, cost, level and numbers, in a plain and a grey form. Both
 * start with ShowCard and then split by style: in the inventory ShowPieces sets the count against
 * the pieces for the next level, elsewhere the count stands alone and the bar is emptied. An empty
 * need means the highest level throughout. A face may lack elements, so each one is tested before
 * it is written to.
 */
#include <algorithm>
#include <optional>

#include "game/assets/ResourceHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr int kLevelFontSize = 28;

/// The grey faces date from when cards had five levels.
constexpr int kMaxLevelOfGrayFaces = 5;

void SetCount(Ref<Label> label, int count) {
    if (label) label->SetText(GlobalGameData::CreateCardCountText(count, label->FontSize()));
}

// Holds the null test, so callers can pass a label of the face unchecked.
void SetText(Ref<Label> label, std::string text) {
    if (label) label->SetText(std::move(text));
}

/// The copies that the player owns beyond those in the current deck, at least 0; nothing for a card that is not in the
/// inventory.
std::optional<int> SpareCopiesOf(std::string_view cardNo) {
    UserInfo& user = UserInfo::Instance();
    const auto owned = user.inventory.TryGetData(cardNo);
    if (!owned) return std::nullopt;
    // With 3 copies owned and 1 in the deck, 2 are spare; with 1 owned and 2 in the deck the
    // difference is -1, which is raised to 0.
    return std::max(0, owned->haveCardCount - user.GetCurrentDeck().GetIncludedCardCount(cardNo));
}

void ShowCard(const CardFace& face, const UICardData& card, int level) {
    const ResourceManager& resources = ResourceManager::Instance();
    if (face.image) face.image->SetSprite(resources.GetCardImageSprite(card.cardNo));
    if (face.cost) face.cost->SetActive(true);
    SetText(face.cost, ToText(card.cost));
    if (face.frame) face.frame->SetSprite(resources.GetCardFrameImageSprite(card.cardClass));
    if (face.typeEmblem)
        face.typeEmblem->SetSprite(resources.GetCardTypeImageSprite(GlobalGameData::GetCardType(card.cardNo)));
    // A fixed font size is used, so the level text does not depend on the label, unlike the count,
    // which reads the label's own size.
    SetText(face.level, GlobalGameData::CreateCardLevelText(level, kLevelFontSize));
}

/// Without a need the card is at its highest level.
void ShowPieces(const CardFace& face, int count, std::optional<int> need) {
    SetText(face.count, need ? Format("{0}/{1}", count, *need) : "Max Level");
    if (!face.countBar) return;
    // 30 pieces of 40 fill 0.75 of the bar. Zero is handled before the division, so a need of 0
    // with no pieces gives 0 and not 0 / 0.
    face.countBar->SetFillAmount(!need ? 1 : count == 0 ? 0 : static_cast<float>(count) / static_cast<float>(*need));
    // The flag is true at the highest level or once the need is met. The test of need must come
    // first, as an empty optional may not be read.
    face.countBar->SetSprite(ResourceManager::Instance().GetCardCountBarSprite(!need || count >= *need));
}

// At or above maxLevel there is no need, which ShowPieces draws as "Max Level" with a full bar.
// The limit is a parameter because the plain and the grey faces pass different ones.
std::optional<int> PiecesNeeded(const UICardData& card, int level, int maxLevel) {
    return level < maxLevel ? std::optional(GlobalGameData::GetCardUpgradePiece(card.cardClass, level)) : std::nullopt;
}

}  // namespace

void CardFace::Describe(Fields& fields) {
    fields.Optional("image", image);
    fields.Optional("frame", frame);
    fields.Optional("typeEmblem", typeEmblem);
    fields.Optional("cost", cost);
    fields.Optional("level", level);
    fields.Optional("count", count);
    fields.Optional("cardCount", cardCount);
    fields.Optional("countBar", countBar);
}

void UIHelper::SetCardUI(const CardFace& face, const UICardData& card, int count, int level, EStyle style) {
    ShowCard(face, card, level);
    DisableGrayEffect({face.image});
    if (style != EStyle::Inventory) {
        // Both labels get the same number here, and a count below 1 empties them instead of
        // showing a zero.
        for (const Ref<Label> label : {face.count, face.cardCount})
            count < 1 ? SetText(label, "") : SetCount(label, count);
        if (face.countBar) face.countBar->SetFillAmount(0);
        return;
    }

    const std::optional<int> need = PiecesNeeded(card, level, GlobalGameData::MaxCardLevel);
    ShowPieces(face, count, need);
    if (!face.cardCount) {
        if (need) Log::Info("카드 이름 : {0}업그레이드 필요 숫자 : {1}", card.cardName, *need);
    } else if (const auto spare = SpareCopiesOf(card.cardNo)) {
        SetCount(face.cardCount, *spare);
    } else {
        Log::Error("카드키가 잘못 입력되었습니다.{0}", card.cardNo);
    }
}

void UIHelper::SetCardUIWithGrayEffect(const CardFace& face, const UICardData& card, int count, int level,
                                       EStyle style) {
    ShowCard(face, card, level);
    SetGrayEffect({face.image, face.frame});
    if (style != EStyle::Inventory) {
        SetCount(face.count, count);
        if (face.countBar) face.countBar->SetFillAmount(0);
        return;
    }

    const std::optional<int> need = PiecesNeeded(card, level, kMaxLevelOfGrayFaces);
    ShowPieces(face, count, need);
    // Done after ShowPieces has set the bar's sprite; a missing bar is skipped inside
    // SetGrayEffect.
    SetGrayEffect({face.countBar});
    if (!need || !face.cardCount) return;
    // Unlike in SetCardUI, a card that is not in the inventory is no error here and counts as 0
    // spare copies.
    const int spare = SpareCopiesOf(card.cardNo).value_or(0);
    // Zero is written as a bare "0", without the format of CreateCardCountText.
    spare > 0 ? SetCount(face.cardCount, spare) : SetText(face.cardCount, "0");
}

void UIHelper::SetGrayEffect(const Images& images) {
    for (const Ref<Image> image : images) {
        if (image) image->SetMaterial(ResourceHelper::GetSpriteGrayScaleMaterial());
    }
}

void UIHelper::DisableGrayEffect(const Images& images) {
    for (const Ref<Image> image : images) {
        // Null removes whatever material the image had, not just the grey one.
        if (image) image->SetMaterial(nullptr);
    }
}

}  // namespace duelgate
