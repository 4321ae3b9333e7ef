#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/ECardClass.h"
#include "game/core/ERankRating.h"
#include "game/lobby/data/RewardData.h"
#include "game/match/EGameResult.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/shop/ETodayProductType.h"
#include "platform/math/Color.h"
#include "platform/object/UiRect.h"

namespace duelgate {

class Camera;
class Canvas;
class Image;
class Label;
class VideoPlayer;
struct UICardData;

/// The elements of a card's face. Those that a face lacks stay empty.
struct CardFace {
    void Describe(Fields& fields);

    Ref<Image> image;
    Ref<Image> frame;
    Ref<Image> typeEmblem;
    Ref<Label> cost;
    Ref<Label> level;

    /// In the collection, the pieces against those that an upgrade needs; elsewhere the copies.
    Ref<Label> count;

    /// In the collection, the copies that are not in the deck.
    Ref<Label> cardCount;
    Ref<Image> countBar;
};

/// The colour of a price that the player's money does not reach: a light red that keeps its contrast, with the label's
/// dark outline, on the gold, blue and purple faces of the buttons that show prices.
inline constexpr Color kShortOfMoneyColor = Color::FromBytes(0xFF, 0x66, 0x66);

/// Fills in elements the same way on every screen.
class UIHelper {
public:
    using Images = std::vector<Ref<Image>>;
    using EStyle = CardInfoUI::EStyle;

    // Places

    /// In pixels with y down from the top of the screen, as a native view is placed.
    static Rect GetRect4NotUIObject(Ref<UiRect> element);
    static void FirstOrderByLayer(Ref<Object> element);

    /// A point of the world in the canvas rectangle's own space.
    static Vec3 WorldToScreenLocalPoint(Ref<Camera> camera, Ref<UiRect> canvasRect, Vec3 worldPoint);

    /// Moves the element inside the screen's left and right edges.
    static void UpdateUIPosIntoCanvas(Ref<Canvas> canvas, Ref<UiRect> element);

    /// A desktop has no soft keyboard.
    static int GetKeyboardHeight(bool /*includeInput*/) { return 0; }
    static float GetKeyboardHeightRatio(bool includeInput);

    // Marks, texts and gauges

    static void SetRankMark(Ref<Image> image, ERankRating rating);
    static void SetGuildMark(Ref<Image> image, std::string_view markNo);
    static std::string GetRankMarkText(ERankRating rating);
    static std::string GetCardOpenUFxKey(ECardClass cardClass);

    /// The colour is that of the result, also when the words are the opposite's.
    static void SetResultText(Ref<Label> label, EGameResult result, bool opposite);

    /// So many slots are lit, so many more half lit, and the rest are clear.
    static void UpdateGaugeSlot(int takeCount, int compCount, const Images& slots);
    static void SetBoxFullImage(Ref<Image> image, std::string_view boxId);

    /// The folder of the films, with a "/" at the end.
    static std::string VideoDirectoryPath();
    /// Points the player at the film of that name in the folder.
    static void SetBGSkinVideoURL(Ref<VideoPlayer> player, std::string_view videoName);

    // Cells of the shop and of packages

    static void SetShopUIByEmoticon(Ref<Image> icon, std::string_view emoticonKey, Ref<Label> label,
                                    ETodayProductType type, int count);
    static void SetShopUIByGameMoney(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count, float width,
                                     float height);
    static void SetShopUIByBox(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count, float width,
                               float height);
    static void SetShopUIByPaymentType(Ref<Image> icon, Ref<Label> label, EMoneyType type, int count, float width,
                                       float height);
    static void SetPackageItemUIByCard(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count);
    static void SetPackageItemUIByPiece(Ref<Image> icon, Ref<Label> label, ETodayProductType type, int count);
    static void SetPackageItemUIByGameMoney(Ref<Image> icon, Ref<Label> label, ERewardType type, int count);

    // Cells of rewards

    static void SetRewardUIByGameMoney(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize,
                                       bool onTextColor = true);
    static void SetRewardUIByCash(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize,
                                  bool onTextColor = true);
    static void SetRewardUIByScore(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize);
    static void SetRewardUIByRating(Ref<Image> icon, Ref<Label> label, const RewardData& data, ERankRating curRating,
                                    float iconAvgSize);
    static void SetRewardUIByCard(Ref<CardInfoUI> widget, const RewardData& data);
    static void SetRewardUIByCard(Ref<Image> icon, Ref<Label> label, const RewardData& data, float iconAvgSize);

    // Faces of cards

    static void SetCardUI(const CardFace& face, const UICardData& card, int count, int level, EStyle style);
    static void SetCardUIWithGrayEffect(const CardFace& face, const UICardData& card, int count, int level,
                                        EStyle style);
    static void SetCardUIWithGrayEffect(Ref<Image> image, Ref<Image> frame) { SetGrayEffect({image, frame}); }
    static void SetGrayEffect(const Images& images);
    static void DisableGrayEffect(const Images& images);
};

}  // namespace duelgate
