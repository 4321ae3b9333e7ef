/*
 * Places elements on the screen and fills in marks, texts, gauges and films. The methods keep no
 * state: they take values from the caller, look up sprites and words in the shared managers, and
 * write the result into the elements passed in. A null element is accepted only by the methods
 * that test for it.
 */
#include "game/ui/framework/UIHelper.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "platform/device/Screen.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/video/VideoPlayer.h"

namespace duelgate {

// Gives an empty rectangle for a null element or one outside a canvas, so a caller must expect a
// size of zero.
Rect UIHelper::GetRect4NotUIObject(Ref<UiRect> element) {
    if (!element) Log::Error("reference Rect is null ref.");
    const Ref<Canvas> canvas = element ? element->FindInParents<Canvas>() : nullptr;
    if (!canvas) return {};
    // The warnings do not alter the result; the bounds below are computed in the same way for
    // every canvas.
    if (canvas->Space() != CanvasSpace::Screen && !canvas->GetCamera()) {
        Log::Warning("A canvas in camera or world space needs a render or event camera.");
        Log::Warning("Falling back to the overlay mode.");
    }
    const Rect bounds = Canvas::ScreenBounds(element->GetObject());
    // Screen bounds have y up from the bottom, so the top edge is flipped: with a height of 1000
    // and bounds.max.y of 900, the result starts at y = 100.
    const Vec2 topLeft(bounds.min.x, Screen::Size().y - bounds.max.y);
    return {topLeft, topLeft + bounds.Size()};
}

void UIHelper::FirstOrderByLayer(Ref<Object> element) {
    if (element) element->MoveToLast();
}

Vec3 UIHelper::WorldToScreenLocalPoint(Ref<Camera> camera, Ref<UiRect> canvasRect, Vec3 worldPoint) {
    // The camera turns the point into screen pixels, which are then converted into the rectangle's
    // space; the depth is dropped.
    return {Canvas::ScreenToLocal(canvasRect->GetObject(), camera->WorldToScreen(worldPoint)), 0};
}

void UIHelper::UpdateUIPosIntoCanvas(Ref<Canvas> canvas, Ref<UiRect> element) {
    constexpr float kLeftMargin = 80;
    constexpr float kRightMargin = 40;
    const float pixelWidth = Camera::Main()->PixelRect().Width();
    Vec3 position = element->Position();
    const float margin = position.x < pixelWidth / 2 ? kLeftMargin : kRightMargin;
    // The least distance in pixels between the element's position and the edge: half its width
    // plus half the margin, scaled from canvas units. With 1920 pixels, a canvas 1280 wide and an
    // element 160 wide on the left, it is 1920 * 240 / 1280 * 0.5 = 180.
    const float inset = pixelWidth * (margin + element->Width()) / canvas->GetRect()->Width() * 0.5f;
    position.x = Clamp(position.x, inset, pixelWidth - inset);
    element->SetPosition(position);
}

float UIHelper::GetKeyboardHeightRatio(bool includeInput) {
    const float ratio = Saturate(GetKeyboardHeight(includeInput) / Screen::Size().y);
    Log::Info("Height Ratio : {0}", ratio);
    return ratio;
}

void UIHelper::SetRankMark(Ref<Image> image, ERankRating rating) {
    image->SetSprite(ResourceManager::Instance().GetRankMarkSprite(rating));
    // Takes off any material set before, such as the one from SetGrayEffect.
    image->SetMaterial(nullptr);
}

void UIHelper::SetGuildMark(Ref<Image> image, std::string_view markNo) {
    image->SetSprite(ResourceManager::Instance().GetGuildMarkSprite(markNo));
}

// These numbers are not the ladder's, which `GlobalGameData::GetRankRatingTextCode` has.
std::string UIHelper::GetRankMarkText(ERankRating rating) {
    using enum ERankRating;
    constexpr struct {
        ERankRating first, last;
        const char* textNo;
    } kTiers[] = {{BRONZE, BRONZE_3, "00255"},     {SILVER, SILVER_3, "00256"},   {GOLD, GOLD_3, "00257"},
                  {PLATINUM, PLATINUM_3, "00096"}, {DIAMOND, DIAMOND_3, "00258"}, {MASTER, MASTER_3, "00259"}};
    // A tier covers the values from its first to its last enumerator, so the order of ERankRating
    // matters here. A rating outside these ranges gets the text below the loop.
    for (const auto& tier : kTiers) {
        if (rating >= tier.first && rating <= tier.last) return UIText(tier.textNo);
    }
    return UIText("00260");
}

std::string UIHelper::GetCardOpenUFxKey(ECardClass cardClass) {
    switch (cardClass) {
        case ECardClass::ECardClass_Rare: return "UEF_0004";
        case ECardClass::ECardClass_Hero: return "UEF_0006";
        case ECardClass::ECardClass_Legend: return "UEF_0008";
        default: return "UEF_0002";
    }
}

void UIHelper::SetResultText(Ref<Label> label, EGameResult result, bool opposite) {
    if (result == EGameResult::NONE) return label->SetText("");
    // The third colour is for a result that is neither a win nor a loss; NONE has already left
    // with an empty label.
    const char* color = result == EGameResult::WIN ? "11FD7EFF" : result == EGameResult::LOSE ? "FF3333FF" : "6DCFF6FF";
    label->SetText(Format("<color=#{0}>{1}</color>", color, GlobalGameData::GetGameResultText(result, opposite)));
}

void UIHelper::UpdateGaugeSlot(int takeCount, int compCount, const Images& slots) {
    // Counts only the slots that exist, so a null entry does not use up a lit one. With takeCount
    // 2 and compCount 1, four slots become white, white, half transparent and clear.
    int index = 0;
    for (const Ref<Image> slot : slots) {
        if (!slot) continue;
        slot->SetColor(index < takeCount ? kWhite : index < takeCount + compCount ? kWhite.WithAlpha(0.5f) : kClear);
        ++index;
    }
}

void UIHelper::SetBoxFullImage(Ref<Image> image, std::string_view boxId) {
    if (!image || boxId.empty()) return;
    // An id of "BOX_001" looks up "BOX_001_Full". If there is no such sprite, the image keeps the
    // one it had.
    if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(Format("{0}_Full", boxId))) {
        image->SetSprite(sprite);
    } else {
        Log::Error(" TakeRewardUI_Box : UpdateBoxImage / Not found full box image : {0}", boxId);
    }
}

std::string UIHelper::VideoDirectoryPath() {
    return Assets::PackFolder().string() + "/";
}

void UIHelper::SetBGSkinVideoURL(Ref<VideoPlayer> player, std::string_view videoName) {
    if (player) player->SetUrl(VideoDirectoryPath() + std::string(videoName));
}

}  // namespace duelgate
