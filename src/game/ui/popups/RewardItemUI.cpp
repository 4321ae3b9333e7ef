/*
 * Shows one reward as a cell in a row, with a picture and text that depend on the kind of reward,
 * and animates the row's arrow. Create picks a template by reward type, spawns the cell, places it
 * under the row and hands it the data; UpdateUI then tints it and lets the kind's UpdateContent
 * parse the reward and fill in the picture. Two flags, one in the arrow and one in the cell,
 * remember that an animation is wanted, so that enabling the object can start it. Presses and
 * clicks are passed on to the row.
 */
#include "game/ui/popups/RewardItemUI.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/GlobalGameData.h"
#include "game/ui/shop/RewardContents.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kFadePerSecond = 3;
constexpr std::string_view kDefaultBox = "BOX_001";

}  // namespace

REGISTER_COMPONENT(AQItemUI_Arrow);
REGISTER_COMPONENT(RewardItemUIBase);
REGISTER_COMPONENT(RewardItemUI_Money);
REGISTER_COMPONENT(RewardItemUI_Card);
REGISTER_COMPONENT(RewardItemUI_Piece);
REGISTER_COMPONENT(RewardItemUI_Box);

// --- The arrow.

void AQItemUI_Arrow::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animationCurveX", animationCurveX);
    fields.Optional("animationCurveY", animationCurveY);
    fields.Optional("targetTime", targetTime);
    fields.Optional("arrowImage", arrowImage);
    fields.Optional("arrowSprites", arrowSprites);
    fields.Optional("arrowRtf", arrowRtf);
}

void AQItemUI_Arrow::ShowSprite(int index) {
    // Index 0 is the resting picture and 1 the playing one; with fewer than two sprites the image
    // keeps what it has.
    if (arrowImage && arrowSprites.size() >= 2) arrowImage->SetSprite(arrowSprites[index]);
}

void AQItemUI_Arrow::Play() {
    isPlay = true;
    ShowSprite(1);
    // Starts from full size, whatever scale an earlier pulse left behind.
    if (arrowRtf) arrowRtf->GetObject()->SetLocalScale(1);
}

void AQItemUI_Arrow::Stop() {
    // Pulse tests this flag after each frame's wait, so it ends without writing another scale over
    // the one set below.
    isPlay = false;
    ShowSprite(0);
    if (arrowRtf) arrowRtf->GetObject()->SetLocalScale(1);
}

void AQItemUI_Arrow::OnEnable() {
    // Play may be called while the arrow is disabled; the flag it sets makes the pulse start here.
    if (isPlay) StartRoutine(Pulse());
}

Routine AQItemUI_Arrow::Pulse() {
    co_await NextFrame();
    // The clock starts only once the arrow and its parents are active, so the cycle begins at the
    // start of the curves.
    co_await Until([this] { return IsActiveInHierarchy(); });
    elapsedTime = 0;
    while (isPlay) {
        // The time may pass the target for one frame before it returns to 0, so the curves are
        // also read slightly beyond targetTime.
        if (elapsedTime > targetTime) {
            elapsedTime = 0;
        } else {
            elapsedTime += static_cast<float>(Clock::Delta());
        }
        if (arrowRtf)
            arrowRtf->GetObject()->SetLocalScale(
                Vec3(animationCurveX.Evaluate(elapsedTime), animationCurveY.Evaluate(elapsedTime), 0));
        co_await NextFrame();
    }
}

// --- The cell.

void RewardItemUIBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("effectFrame", effectFrame);
    fields.Optional("checkIcon", checkIcon);
    fields.Optional("contentImages", contentImages);
    fields.Optional("contentText", contentText);
    fields.Optional("effectAc", effectAc);
    fields.Optional("baseRtf", baseRtf);
}

void RewardItemUIBase::OnWake() {
    // The resting scale is read once, before any press can change it; pressing and releasing both
    // work from this value, so repeated presses do not add up.
    if (baseRtf) originScale = baseRtf->GetObject()->LocalScale();
    // A cell at scale 1 grows to 1.04 in x and y while pressed; z stays as it is.
    additiveScale = Vec3(0.04f, 0.04f, 0);
}

std::optional<std::string_view> RewardItemUIBase::TemplateOf(ERewardType type) {
    // Both currencies share one template, and the money cell picks its icon by type. A type
    // without a template gives nullopt, which Create logs and turns into a null cell.
    switch (type) {
        case ERewardType::GAMEMONEY:
        case ERewardType::CASH: return "RewardItem_Money";
        case ERewardType::CARD: return "RewardItem_Card";
        case ERewardType::PIECE: return "RewardItem_Piece";
        case ERewardType::BOX: return "RewardItem_Box";
        case ERewardType::EMOTICON: return "RewardItem_Emoticon";
        default: return std::nullopt;
    }
}

Ref<RewardItemUIBase> RewardItemUIBase::Create(Ref<UIBase> row, Ref<AQItemUI_Arrow> arrow,
                                               const CS_Reward::RewardData& reward) {
    const std::optional<std::string_view> key = TemplateOf(reward.type);
    if (!key) {
        Log::Error("target Item Type = {0}", reward.type);
        return nullptr;
    }
    const Ref<RewardItemUIBase> cell = SpawnMaster::SpawnUi<RewardItemUIBase>(*key, Vec3(0));
    if (!cell) {
        Log::Error("{0} : {1}, the reward cell {2} could not be made", "RewardItemUIBase", "Create", *key);
        return nullptr;
    }
    cell->GetObject()->SetParent(row->GetObject());
    // Position and scale are relative to the parent, so they are set after the cell has been put
    // under the row.
    if (const Ref<UiRect> rect = cell->GetRect()) rect->SetAnchoredPosition(Vec2(0));
    cell->GetObject()->SetLocalScale(1);
    // This only stores the row, the arrow and the reward; the cell's content is drawn by a later
    // UpdateUI.
    cell->SetData(row, arrow, reward);
    return cell;
}

void RewardItemUIBase::SetData(Ref<UIBase> row, Ref<AQItemUI_Arrow> arrow, CS_Reward::RewardData reward) {
    parentItemUI = row;
    arrowItemUI = arrow;
    rewardData = std::move(reward);
}

void RewardItemUIBase::UpdateUI(bool isConfirmed) {
    // The tint comes before the content, so a reward that fails to parse still shows whether it
    // has been taken.
    ChangeUIColor(contentImages, isConfirmed ? kTakenColor : kWhite);
    if (checkIcon) checkIcon->GetObject()->SetActive(isConfirmed);
    UpdateContent();
}

void RewardItemUIBase::ChangeUIColor(const std::vector<Ref<Image>>& images, Color color) {
    // With no images the text keeps its colour too, since the return comes before it.
    if (images.empty()) return;
    for (const Ref<Image>& image : images) {
        if (image) image->SetColor(color);
    }
    if (contentText) contentText->SetColor(color);
}

void RewardItemUIBase::LogParseFail(std::string_view operation) const {
    Log::Error("{0} {1} Try parse Fail", ClassName(), operation);
}

void RewardItemUIBase::ActiveEffectFrame(bool on) {
    isPlay = on;
    if (!on) {
        if (effectFrame) effectFrame->GetObject()->SetActive(false);
        // Stops every routine of this cell, not just the pulse, so a routine added to the cell
        // would end here as well.
        StopAllRoutines();
        return;
    }
    if (effectFrame) effectFrame->GetObject()->SetActive(true);
    // An inactive cell only keeps the flag, and OnEnable starts the pulse later.
    if (IsActiveInHierarchy()) RestartPulse();
}

void RewardItemUIBase::RestartPulse() {
    // The former pulse is stopped first; two at once would both scale the frame and fade it twice
    // as fast.
    cor_effectFrameAnim.Stop();
    cor_effectFrameAnim = StartRoutine(EffectFramePulse());
}

void RewardItemUIBase::OnEnable() {
    if (isPlay) RestartPulse();
}

void RewardItemUIBase::OnDisable() {
    // The flag stays set, so the pulse begins again when the cell is next enabled.
    cor_effectFrameAnim.Stop();
}

Routine RewardItemUIBase::EffectFramePulse() {
    if (effectFrame) effectFrame->GetObject()->SetLocalScale(1);
    float elapsed = 0;
    for (;;) {
        // Tested on each pass, because the loop has no other end of its own and the frame may be
        // gone after a wait.
        if (!effectFrame) {
            Log::Error("Effect Rtf is null");
            co_return;
        }
        const Ref<Object> frame = effectFrame->GetObject();
        const float z = frame->LocalScale().z;
        if (elapsed > kEffectCycleSeconds) {
            elapsed = 0;
            // White brings back the alpha that the fade below has worn down, so each cycle starts
            // bright.
            effectFrame->SetColor(kWhite);
        } else {
            elapsed += static_cast<float>(Clock::Delta());
        }
        const float scale = effectAc.Evaluate(elapsed);
        frame->SetLocalScale(Vec3(scale, scale, z));
        // Each frame takes off a share of the alpha that is left: at 60 frames a second the factor
        // is 3/60 = 0.05, so 1 becomes 0.95, then about 0.90. It nears 0 without a sudden end.
        effectFrame->SetAlpha(Lerp(effectFrame->GetColor().a, 0, static_cast<float>(Clock::Delta()) * kFadePerSecond));
        co_await NextFrame();
    }
}

void RewardItemUIBase::ActiveArrowItem(bool on) {
    if (!arrowItemUI) return;
    if (on) {
        arrowItemUI->Play();
    } else {
        arrowItemUI->Stop();
    }
}

void RewardItemUIBase::OnPointerDown(const PointerEvent& event) {
    if (baseRtf) baseRtf->GetObject()->SetLocalScale(originScale + additiveScale);
    // The cell takes the pointer in place of the row beneath it, so the row is told, provided it
    // handles presses. The release is not passed on.
    if (const auto row = parentItemUI.As<PointerDownHandler>()) row->OnPointerDown(event);
}

void RewardItemUIBase::OnPointerUp(const PointerEvent&) {
    if (baseRtf) baseRtf->GetObject()->SetLocalScale(originScale);
}

void RewardItemUIBase::OnPointerClick(const PointerEvent& event) {
    if (const auto row = parentItemUI.As<PointerClickHandler>()) row->OnPointerClick(event);
}

// --- The kinds.

void RewardItemUI_Money::Describe(Fields& fields) {
    RewardItemUIBase::Describe(fields);
    fields.Optional("itemImage", itemImage);
}

void RewardItemUI_Money::UpdateContent() {
    // The icon depends on the type alone, so it is set even when the amount below cannot be
    // parsed.
    if (itemImage)
        itemImage->SetSprite(
            ResourceManager::Instance().GetRewardIconSprite(GlobalGameData::GetLobbyRewardIconName(rewardData.type)));
    const std::optional<int> amount = rewardData.TryParseRewardContents<int>();
    if (!amount) {
        LogParseFail("UpdateUI");
        return;
    }
    if (contentText) contentText->SetText(Format("{0}", *amount));
}

void RewardItemUI_Card::Describe(Fields& fields) {
    RewardItemUIBase::Describe(fields);
    fields.Optional("cardFrameImage", cardFrameImage);
}

void RewardItemUI_Card::UpdateContent() {
    const std::optional<RewardCardInfo> card = rewardData.TryParseRewardContents<RewardCardInfo>();
    // On a failed parse the frame keeps its former picture.
    if (!card) {
        LogParseFail("UpdateUI");
        return;
    }
    if (cardFrameImage) cardFrameImage->SetSprite(ResourceManager::Instance().GetCardFrameImageSprite(card->CardClass));
}

void RewardItemUI_Piece::Describe(Fields& fields) {
    RewardItemUIBase::Describe(fields);
    fields.Optional("pieceFrameImage", pieceFrameImage);
}

void RewardItemUI_Piece::UpdateContent() {
    const std::optional<RewardPieceInfo> piece = rewardData.TryParseRewardContents<RewardPieceInfo>();
    if (!piece) {
        LogParseFail("UpdateUI");
        return;
    }
    const Ref<Sprite> frame =
        ResourceManager::Instance().lobbySprites.ValueOr(GlobalGameData::GetPieceFrameName(piece->CardClass));
    // Without a matching sprite the frame keeps its picture, but the piece count is still written.
    if (pieceFrameImage && frame) pieceFrameImage->SetSprite(frame);
    if (contentText) contentText->SetText(Format("{0}", piece->PieceCount));
}

void RewardItemUI_Box::Describe(Fields& fields) {
    RewardItemUIBase::Describe(fields);
    fields.Optional("boxImage", boxImage);
}

void RewardItemUI_Box::UpdateContent() {
    const std::optional<std::string> contents = rewardData.TryParseRewardContents<std::string>();
    if (!contents) {
        LogParseFail("UpdateUI");
        return;
    }
    // Empty contents are not a failure: they stand for the default box, whose sprite key becomes
    // "BOX_001_Full".
    const std::string boxId = contents->empty() ? std::string(kDefaultBox) : *contents;
    const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(boxId + "_Full");
    if (boxImage && sprite) boxImage->SetSprite(sprite);
}

}  // namespace duelgate
