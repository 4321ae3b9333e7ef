#include "game/assets/ResourceManager.h"
#include "game/fx/EffectSoundController.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

constexpr float kOpeningSeconds = 1;
constexpr float kTrophyClosingSeconds = 1;
constexpr float kBoxTakeSeconds = 1.5f;
constexpr std::string_view kDefaultBox = "BOX_001";
constexpr std::string_view kQuestBox = "BOX_Quest";

/// The lobby's reward screen, or else the one that the widget is part of.
Ref<TakeRewardUI> FindScreen(const Component& widget) {
    if (const auto lobby = UIManagerBase::GetManager<UIManager_MainLobby>(); lobby && lobby->RewardUI())
        return lobby->RewardUI();
    return widget.FindInParents<TakeRewardUI>();
}

/// Frame by frame for `seconds`, or until a tap, which skips the sounds and sets `idleTrigger` at once.
Routine RunOrSkip(Ref<TakeRewardUI> screen, Ref<Animator> animator, bool* isSkip, float seconds,
                  std::string idleTrigger) {
    for (; seconds > 0; co_await NextFrame()) {
        if (*isSkip) {
            screen->EffectSoundCtrl().SkipEffectSound();
            animator->ClearTriggers();
            animator->Trigger(idleTrigger);
            *isSkip = false;
            co_return;
        }
        seconds -= static_cast<float>(Clock::Delta());
    }
}

/// What both openings do up to the tap that closes them: the widget opens for a second, which a tap cuts short, shows
/// the tap hint and waits for a tap.
Routine OpenUntilTap(Ref<Component> widget, Ref<TakeRewardUI> screen, Ref<Animator> animator, bool* isSkip,
                     std::string secondSound, float secondDelay) {
    co_await NextFrame();
    co_await Until([widget] { return widget->IsActiveInHierarchy(); });
    screen->EffectSoundCtrl().Add(EffectSound("SFX_5024", 0));
    animator->Trigger("Open");
    screen->EffectSoundCtrl().Add(EffectSound(std::move(secondSound), secondDelay));
    co_await RunOrSkip(screen, animator, isSkip, kOpeningSeconds, "OpenIdle");
    screen->NoticeLabelOpen();
    co_await Until([isSkip] { return *isSkip; });
}

}  // namespace

REGISTER_COMPONENT(TakeRewardUI_Trophy);
REGISTER_COMPONENT(TakeRewardUI_Box);

// --- The trophy.

void TakeRewardUI_Trophy::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("animator", animator);
    fields.Optional("itemImg", itemImg);
}

Ref<TakeRewardUI> TakeRewardUI_Trophy::Screen() {
    if (!takeRewardUI) takeRewardUI = FindScreen(*this);
    return takeRewardUI;
}

void TakeRewardUI_Trophy::SetTrophyData(std::string trophyId) {
    Log::Info("TrophyID : {0}", trophyId);
    if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(trophyId); sprite && itemImg)
        itemImg->SetSprite(sprite);
    if (const auto screen = Screen()) screen->SetTrophy();
}

Routine TakeRewardUI_Trophy::OpenTrophyReward() {
    const Ref<TakeRewardUI> screen = Screen();
    isSkip = false;
    co_await OpenUntilTap(this, screen, animator, &isSkip, "SFX_5025", 0.05f);
    animator->ClearTriggers();
    animator->Trigger("Close");
    screen->NoticeLabelClose();
    isSkip = false;
    screen->EffectSoundCtrl().Add(EffectSound("SFX_5030", 0));
    co_await RunOrSkip(screen, animator, &isSkip, kTrophyClosingSeconds, "CloseIdle");
    animator->Trigger("CloseIdle");
    Close();
}

// --- The box.

void TakeRewardUI_Box::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("animator", animator);
    fields.Optional("fullBoxImage", fullBoxImage);
    fields.Optional("openBoxTopImage", openBoxTopImage);
    fields.Optional("openBoxBottomImage", openBoxBottomImage);
}

Ref<TakeRewardUI> TakeRewardUI_Box::Screen() {
    if (!takeRewardUI) takeRewardUI = FindScreen(*this);
    return takeRewardUI;
}

void TakeRewardUI_Box::SetBoxData(std::string boxId) {
    if (boxId.empty()) {
        Log::Info("SetBoxData, boxID is null or empty");
        boxId = kDefaultBox;
    }
    UpdateBoxImage(boxId);
    if (const auto screen = Screen()) screen->SetBox();
}

void TakeRewardUI_Box::SetQuestCompData() {
    UpdateBoxImage(std::string(kQuestBox));
    if (const auto screen = Screen()) screen->SetBox();
}

void TakeRewardUI_Box::UpdateBoxImage(const std::string& boxId) {
    const ResourceTable<Sprite>& sprites = ResourceManager::Instance().lobbySprites;
    const auto show = [&](Ref<Image> image, std::string_view suffix, std::string_view missingSprite,
                          std::string_view missingImage) {
        const std::string name = boxId + std::string(suffix);
        const Ref<Sprite> sprite = sprites.ValueOr(name);
        if (!sprite) Log::Error("{0}{1}", missingSprite, name);
        if (!image) {
            Log::Error("{0}", missingImage);
        } else if (sprite) {
            image->SetSprite(sprite);
        }
    };
    show(fullBoxImage, "_Full",
         " TakeRewardUI_Box : UpdateBoxImage / Not found full box image : ", "FullBox Image is null");
    show(openBoxTopImage, "_Top",
         " TakeRewardUI_Box : UpdateBoxImage / Not found top box image  : ", "Top Box Image is null");
    show(openBoxBottomImage, "_Bottom", " TakeRewardUI_Box : UpdateBoxImage / Not found bottom box image",
         "Bottom Box Image is null");
}

Routine TakeRewardUI_Box::OpenBoxReward() {
    const Ref<TakeRewardUI> screen = Screen();
    isSkip = false;
    co_await OpenUntilTap(this, screen, animator, &isSkip, "SFX_5026", 0.1f);
    animator->ClearTriggers();
    screen->NoticeLabelClose();
    animator->Trigger("Take");
    isSkip = false;
    screen->EffectSoundCtrl().Add(EffectSound("SFX_5027", 0));
    screen->EffectSoundCtrl().Add(EffectSound("SFX_5028", 0.5f));
    co_await RunOrSkip(screen, animator, &isSkip, kBoxTakeSeconds, "CloseIdle");
    animator->Trigger("CloseIdle");
    Close();
}

void TakeRewardUI_Box::Close() {
    StopAllRoutines();
    animator->ClearTriggers();
    UIBase::Close();
}

}  // namespace duelgate
