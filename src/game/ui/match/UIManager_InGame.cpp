/*
 * Drives the display during a match. Simple calls are passed on to panels, which are optional
 * fields and are tested before use. Short-lived numbers, particles and notices are spawned, placed
 * under a layer or an icon, given their data and then opened. Damage and heal numbers also share a
 * list of placed numbers, through which a new one finds a spot clear of the others. Delayed
 * effects and the boss scenes run as routines, which end when the display is disabled.
 */
#include "game/ui/match/UIManager_InGame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/UITextManager.h"
#include "game/fx/CameraShake.h"
#include "game/fx/UIFx_OneTime.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/SliceSliderUI.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/InGameUI_AllocInfo.h"
#include "game/ui/match/InGameUI_AllocatingSpellStone.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardEffect.h"
#include "game/ui/match/InGameUI_CardParticle.h"
#include "game/ui/match/InGameUI_CostEffect.h"
#include "game/ui/match/InGameUI_CostEffect2.h"
#include "game/ui/match/InGameUI_DamageEffect.h"
#include "game/ui/match/InGameUI_GameMenu.h"
#include "game/ui/match/InGameUI_IncomeEffect.h"
#include "game/ui/match/InGameUI_IncomeParticle.h"
#include "game/ui/match/InGameUI_LockEffect.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/InGameUI_PortalDamageEffect.h"
#include "game/ui/match/InGameUI_Reconnect.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/InGameUI_UserInfo.h"
#include "platform/animation/Animator.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_InGame);

void UIManager_InGame::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    // Only the canvas and its rectangle are required; a scene may lack any of the other fields, so
    // code that uses them has to test for null.
    fields.Required("mainCanvas", mainCanvas);
    fields.Required("mainCanvasRtf", mainCanvasRtf);
    fields.Optional("animator", animator);
    fields.Optional("turnStateText", turnStateText);
    fields.Optional("HpUiLayer", HpUiLayer);
    fields.Optional("OffenceButtonLayer", OffenceButtonLayer);
    fields.Optional("CostEffectLayer", CostEffectLayer);
    fields.Optional("TopPriorityUiFxLayer", TopPriorityUiFxLayer);
    fields.Optional("allocatingSpellStoneUI", allocatingSpellStoneUI);
    fields.Optional("turnChangeIntro", turnChangeIntro);
    fields.Optional("bottomUI", bottomUI);
    fields.Optional("topUI", topUI);
    fields.Optional("nexusHpBar", nexusHpBar);
    fields.Optional("myEmoticonPannel", myEmoticonPannel);
    fields.Optional("myEmoticonUI", myEmoticonUI);
    fields.Optional("otherEmoticonPannel", otherEmoticonPannel);
    fields.Optional("otherEmoticonUI", otherEmoticonUI);
    fields.Optional("resourceInfoUI", resourceInfoUI);
    fields.Optional("reconnectUI", reconnectUI);
    fields.Optional("myUserInfo", myUserInfo);
    fields.Optional("otherUserInfo", otherUserInfo);
    fields.Optional("allocObjInfo", allocObjInfo);
    fields.Optional("surrenderPopUp", surrenderPopUp);
    fields.Optional("bossHpBar", bossHpBar);
    fields.Optional("ufx_SpawnBoss", ufx_SpawnBoss);
    fields.Optional("ufx_CreateBossHp", ufx_CreateBossHp);
    fields.Optional("ufx_DestroyBossHp", ufx_DestroyBossHp);
    fields.Optional("ufx_BossWin", ufx_BossWin);
    fields.Optional("ufx_BossLose", ufx_BossLose);
}

void UIManager_InGame::OnStart() {
    TakeMainCamera();
}

// The camera is taken at each enabling as well as at the start, since the main camera may have
// changed while the display was off.
void UIManager_InGame::OnEnable() {
    TakeMainCamera();
}

void UIManager_InGame::OnDisable() {
    // A stopped boss sequence never reaches its last step, so the two effects that it would have
    // switched off are switched off here.
    StopAllRoutines();
    if (ufx_SpawnBoss) ufx_SpawnBoss->SetActive(false);
    if (ufx_CreateBossHp) ufx_CreateBossHp->SetActive(false);
}

void UIManager_InGame::TakeMainCamera() {
    if (mainCanvas) mainCanvas->SetCamera(Camera::Main());
}

// Locks are bits, not counts: locking the same bit twice is undone by a single unlock. With bits 1
// and 4 locked the field holds 5, and unlocking 4 leaves 1.
void UIManager_InGame::LockUI(int32_t mask) {
    lockUIType |= mask;
}

void UIManager_InGame::UnlockUI(int32_t mask) {
    lockUIType &= ~mask;
}

// True only if every bit of the mask is locked. With 5 held, mask 4 is locked but mask 6 is not,
// as bit 2 is missing; an empty mask counts as locked.
bool UIManager_InGame::IsLockedUI(int32_t mask) const {
    return (lockUIType & mask) == mask;
}

void UIManager_InGame::SetForcedUnlockCard(std::string cardKey) {
    forcedUnlockedCardKey = std::move(cardKey);
}

void UIManager_InGame::UpdateTurnCount(int nowTurn) {
    if (turnStateText) turnStateText->SetText(std::to_string(nowTurn));
}

void UIManager_InGame::SetPlayerNickName(bool isMine, std::string nickname) {
    if (const Ref<InGameUI_UserInfo> label = isMine ? myUserInfo : otherUserInfo)
        label->SetNickname(std::move(nickname));
}

void UIManager_InGame::UpdateCostText(int cost, int preCost, bool onEffect) {
    if (resourceInfoUI) resourceInfoUI->UpdateCost(cost, preCost, onEffect);
}

void UIManager_InGame::UpdateIncomeText(int income) {
    if (resourceInfoUI) resourceInfoUI->UpdateNextIncome(income);
}

void UIManager_InGame::UpdateUnitCountText(int characterCount, int maxCount) {
    if (resourceInfoUI) resourceInfoUI->UpdateUnitCount(characterCount, maxCount);
}

// Does nothing unless the side has both a panel and a view. The panel is switched on before the
// view opens inside it, and the view receives a callback that hides the panel again, guarded by
// the panel's lifetime.
void UIManager_InGame::ShowEmoticonUI(std::string emoticonId, bool isMine) {
    const Ref<Object> pannel = isMine ? myEmoticonPannel : otherEmoticonPannel;
    const Ref<EmoticonUI> view = isMine ? myEmoticonUI : otherEmoticonUI;
    if (!pannel || !view) return;
    pannel->SetActive(true);
    view->SetData(std::move(emoticonId), false, false,
                  WhileAlive(pannel.Get(), [pannel] { pannel->SetActive(false); }));
    view->Open();
}

// Goes from red when empty through yellow to green when full. Below one half the green part rises
// from 0 to 1, so a fill of 0.25 gives 0.5. Above it red falls, but the line starts at 2 and is
// capped at 1: red stays full up to a fill of about 0.65 and ends at 0.463.
Color UIManager_InGame::TimerColor(float fill) {
    if (fill < 0.5f) return {1, Lerp(0, 2, fill), 0, 1};
    return {std::min(Lerp(2, 0.463f, fill), 1.0f), 1, 0, 1};
}

// Skipped while the bar is hidden. Outside the standby turn the bar is emptied, the icon runs at
// normal speed, and the early return leaves the colour as it was. In the standby turn an initial
// call fills the bar at once, and later ones follow the remaining time.
void UIManager_InGame::UpdateTimeText(float remainTime, bool isInit) {
    const Ref<SliceSliderUI> bar = bottomUI ? bottomUI->TimerUI() : nullptr;
    if (!bar || !bar->IsActiveInHierarchy()) return;
    const Ref<Animator> icon = bottomUI->TimerBarIconAnimator();
    const auto setSpeed = [&](float speed) {
        if (icon) icon->SetNumber("speed", speed);
    };
    if (!GameTurnBase::IsStandbyTurn()) {
        bar->SetFillAmount(0);
        setSpeed(1);
        return;
    }
    if (isInit) {
        bar->SetFillAmount(1);
        setSpeed(1);
    } else if (remainTime > 0) {
        const Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier();
        const float total = notifier ? notifier->totalTurnTime : 0;
        // A missing notifier or a total of zero gives a ratio of zero instead of a division by
        // zero.
        const float ratio = total > 0 ? remainTime / total : 0;
        // Each call covers a tenth of the way to the true ratio, so the bar glides and its pace
        // depends on how often this is called. From a full bar with 15 of 30 seconds left, the
        // next fill is 0.95.
        bar->SetFillAmount(Lerp(bar->FillAmount(), ratio, 0.1f));
        // The icon speeds up as the bar drains: 1 when full, 3 at half, 5 when empty. It uses the
        // smoothed fill, not the true ratio.
        setSpeed(Lerp(5, 1, bar->FillAmount()));
    } else {
        bar->SetFillAmount(0);
        setSpeed(5);
    }
    bar->SetColor(TimerColor(bar->FillAmount()));
}

// Answers a point local to the canvas rectangle, or zero without a camera or rectangle.
Vec3 UIManager_InGame::WorldToCanvas(Vec3 worldPos) const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !mainCanvasRtf) return Vec3(0);
    return UIHelper::WorldToScreenLocalPoint(camera, mainCanvasRtf, worldPos);
}

namespace {

/// Parents a spawned object, with scale 1 and no rotation.
void Adopt(Ref<Object> object, Ref<Object> parent, Vec3 localPosition) {
    // The parent comes first, because the scale, rotation and position that follow are relative to
    // it. With no parent given, the object stays where the spawner put it in the hierarchy.
    if (parent) object->SetParent(parent);
    object->SetLocalScale(1);
    object->SetLocalRotation(kNoRotation);
    object->SetLocalPosition(localPosition);
}

// Answers null when the spawn fails, so callers can spawn and test in one condition and skip the
// effect.
template <class T>
Ref<T> SpawnInterface(std::string_view key) {
    Ref<T> spawned;
    return SpawnMaster::TrySpawnUI(key, Vec3(0), spawned) ? spawned : nullptr;
}

template <class T>
Ref<T> SpawnFx(std::string_view key) {
    Ref<T> spawned;
    return SpawnMaster::TrySpawnEffect(key, Vec3(0), kNoRotation, spawned) ? spawned : nullptr;
}

Ref<Object> ObjectOf(const Ref<Image>& image) {
    return image ? image->GetObject() : nullptr;
}

}  // namespace

void UIManager_InGame::ShowTakeCostUI(int takeCost, Vec3 worldPos) {
    if (takeCost == 0) return;
    if (const auto text = SpawnInterface<InGameUI_CostEffect>("IngameCostEffect")) {
        // The position is computed for the canvas rectangle but applied under the effect layer, so
        // the two must share origin and scale.
        Adopt(text->GetObject(), TopPriorityUiFxLayer, WorldToCanvas(worldPos));
        text->SetData(takeCost);
        text->Open();
    }
}

void UIManager_InGame::ShowTakeCostParticle(int takeCost, Vec3 worldPos, float duration) {
    if (const auto particle = SpawnFx<InGameUI_CostEffect2>("UEF_GetCost_Start")) {
        Adopt(particle->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        // The particle itself gets the world position and the icon's rectangle as its target,
        // which is why it is parented at zero; the target is null without a resource panel.
        particle->SetData(takeCost, duration, worldPos,
                          resourceInfoUI ? resourceInfoUI->CostIcon()->GetRect() : nullptr);
        particle->Open();
    }
}

void UIManager_InGame::ShowTakeCardParticle(std::string cardKey, int cardCount, Vec3 worldPos, float duration) {
    if (const auto particle = SpawnFx<InGameUI_CardParticle>("UEF_GetCardParticle")) {
        Adopt(particle->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        particle->SetData(std::move(cardKey), cardCount, duration, worldPos,
                          resourceInfoUI ? resourceInfoUI->RemainCardIconRtf() : nullptr);
        particle->Open();
    }
}

// Both effects sit on the card icon itself, at its origin. The text shows one card per call, so
// several cards need several calls.
void UIManager_InGame::ShowTakeCardUI() {
    const Ref<Object> icon = resourceInfoUI ? resourceInfoUI->RemainCardIconRtf()->GetObject() : nullptr;
    if (const auto arrival = SpawnFx<UIFx_OneTime>("UEF_GetCardParticle_End")) {
        Adopt(arrival->GetObject(), icon, Vec3(0));
        arrival->On();
    }
    if (const auto text = SpawnInterface<InGameUI_CardEffect>("IngameTakeCardUI")) {
        Adopt(text->GetObject(), icon, Vec3(0));
        text->SetData(1);
        text->Open();
    }
}

void UIManager_InGame::ShowTakeIncomeUI_OnField(int takeIncome, Vec3 worldPos) {
    if (takeIncome == 0) return;
    if (const auto text = SpawnInterface<InGameUI_IncomeEffect>("IngameIncomeEffect")) {
        Adopt(text->GetObject(), TopPriorityUiFxLayer, WorldToCanvas(worldPos));
        // The text receives a tenth of the income as a fraction: an income of 25 becomes 2.5.
        // ShowTakeIncomeUI uses the same scale, so the two must change together.
        text->SetData(takeIncome * 0.1f);
        text->Open();
    }
}

void UIManager_InGame::ShowTakeIncomeParticle(int takeIncome, Vec3 worldPos, float duration, float duration2,
                                              float delay) {
    if (takeIncome == 0) return;
    if (const auto particle = SpawnFx<InGameUI_IncomeParticle>("UEF_GetIncomeParticle")) {
        Adopt(particle->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        particle->SetData(takeIncome, duration, duration2, delay, worldPos,
                          resourceInfoUI ? resourceInfoUI->CostIcon()->GetRect() : nullptr,
                          WhileAlive(this, &UIManager_InGame::ShowTakeIncomeUI));
        particle->Open();
    }
}

void UIManager_InGame::ShowTakeIncomeUI(int takeIncome) {
    if (takeIncome == 0) return;
    const Ref<Object> icon = resourceInfoUI ? ObjectOf(resourceInfoUI->CostIcon()) : nullptr;
    if (const auto arrival = SpawnFx<UIFx_OneTime>("UEF_GetCost_End")) {
        Adopt(arrival->GetObject(), icon, Vec3(0));
        arrival->On();
    }
    if (const auto text = SpawnInterface<InGameUI_IncomeEffect>("IngameIncomeEffect")) {
        Adopt(text->GetObject(), icon, Vec3(0));
        text->SetData(takeIncome * 0.1f);
        text->Open();
    }
}

void UIManager_InGame::ShowDamageUI(int dmg, DamageType dmgType, Vec3 worldPos, bool isCriticalDmg, bool isMine) {
    if (const auto text = SpawnInterface<InGameUI_DamageEffect>("IngameUI_DamageEffect")) {
        Adopt(text->GetObject(), TopPriorityUiFxLayer, WorldToCanvas(worldPos));
        // The order matters. Adopting sets the wanted place, the data sets the text whose width
        // PlaceNumber measures, and opening comes last so that the number starts from its final
        // place. Unlike a heal, damage of zero is shown too.
        text->SetData_Damage(dmg, dmgType, isCriticalDmg, isMine);
        PlaceNumber(text);
        text->Open();
    }
}

void UIManager_InGame::ShowHealUI(int healAmount, Vec3 worldPos) {
    if (healAmount <= 0) return;
    if (const auto text = SpawnInterface<InGameUI_DamageEffect>("IngameUI_DamageEffect")) {
        Adopt(text->GetObject(), TopPriorityUiFxLayer, WorldToCanvas(worldPos));
        text->SetData_Heal(healAmount);
        PlaceNumber(text);
        text->Open();
    }
}

Vec2 UIManager_InGame::ClearPlace(Vec2 wanted, float halfWidth, float line, std::span<const ShownNumber> shown) {
    constexpr int kMostLines = 3;
    // Every number rises along the same curve, ever slower. One that starts a line above another, where that one shows
    // now, stays above it; one that starts a line below where that one started stays below it, since it cannot gain
    // more on it than that one has risen so far. Between the two it would run into it.
    const auto raised = [&](float x) -> std::optional<float> {
        float y = wanted.y;
        // A lift can bring the number into one that was already passed, so the list is gone
        // through again until nothing moves. This ends because the height only grows, and a number
        // once cleared cannot block again.
        for (bool moved = true; moved;) {
            moved = false;
            for (const ShownNumber& other : shown) {
                // Numbers whose centres are at least the sum of their half widths apart cannot
                // touch, whatever their heights.
                if (std::abs(x - other.now.x) >= halfWidth + other.halfWidth) continue;
                if (y <= other.start.y - line || y >= other.now.y + line) continue;
                y = other.now.y + line;
                moved = true;
            }
        }
        // The small margin keeps rounding from rejecting a lift of exactly three lines.
        if (y - wanted.y > kMostLines * line + 0.001f) return std::nullopt;
        return y;
    };
    const float step = 2 * halfWidth;
    // A step is the full width of the new number. The wanted column is tried first, then left,
    // then right.
    for (const float x : {wanted.x, wanted.x - step, wanted.x + step}) {
        if (const std::optional<float> y = raised(x)) return {x, *y};
    }
    // With all three columns too crowded, an overlap is accepted at the highest place allowed
    // above the wanted one.
    return {wanted.x, wanted.y + kMostLines * line};
}

void UIManager_InGame::PlaceNumber(const Ref<InGameUI_DamageEffect>& text) {
    // Entries that are gone or hidden no longer take up space, and must be dropped before the loop
    // below uses their objects. An entry for this same text is dropped as well; if the object is
    // shown again, it would otherwise dodge its own former place.
    std::erase_if(placedNumbers, [&](const PlacedNumber& placed) {
        return !placed.text || !placed.text->GetObject()->IsActiveInHierarchy() || placed.text == text;
    });
    const Ref<Object> object = text->GetObject();
    const Ref<Label> label = text->CostTxt();
    if (!label) return;
    std::vector<ShownNumber> shown;
    shown.reserve(placedNumbers.size());
    for (const PlacedNumber& placed : placedNumbers) {
        // The start is the stored one, while the present place is read from the object, which has
        // moved since. ClearPlace needs both ends of that path.
        shown.push_back({placed.start, Vec2(placed.text->GetObject()->LocalPosition()), placed.halfWidth});
    }
    const Vec3 wanted = object->LocalPosition();
    // The height of a line is taken to be the font size, and the width is that of the text just
    // set.
    const float halfWidth = label->PreferredWidth() / 2;
    const Vec2 start = ClearPlace(Vec2(wanted), halfWidth, static_cast<float>(label->FontSize()), shown);
    object->SetLocalPosition(Vec3(start, wanted.z));
    placedNumbers.push_back({text, start, halfWidth});
}

// The routine belongs to this manager, so disabling the display during the delay cancels the
// effect.
void UIManager_InGame::ShowLockUIEffect(int amount, float delay) {
    if (amount == 0) return;
    StartRoutine(ShowLockUIEffectLater(amount, delay));
}

Routine UIManager_InGame::ShowLockUIEffectLater(int amount, float delay) {
    co_await Seconds(delay);
    if (const auto text = SpawnInterface<InGameUI_LockEffect>("IngameLockEffect")) {
        const Ref<Object> icon = resourceInfoUI ? ObjectOf(resourceInfoUI->UnitCountIcon()) : nullptr;
        Vec3 place(0);
        if (icon && mainCanvasRtf)
            place = Vec3(Canvas::ScreenToLocal(mainCanvasRtf->GetObject(), Canvas::LocalToScreen(icon, Vec2(0))), 0);
        Adopt(text->GetObject(), TopPriorityUiFxLayer, place);
        text->SetData(amount);
        text->Open();
    }
}

void UIManager_InGame::ShowNocardUI(int northPortalDmg, int southPortalDmg, float delay, float duration) {
    if (const auto notice = SpawnFx<UIFx_OneTime_Nocard>("UEF_Nocard")) {
        Adopt(notice->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        notice->SetLabel(UIText("00086"));
        notice->On();
    }
    // The notice appears at once, while the portal damage waits for the delay in a routine of its
    // own. It runs even if the notice could not be spawned.
    StartRoutine(ShowPortalDamageParticles(northPortalDmg, southPortalDmg, delay, duration));
}

void UIManager_InGame::ShowPortalDamageUI(int northPortalDmg, int southPortalDmg, float delay, float duration) {
    if (const auto notice = SpawnFx<UIFx_OneTime>("UEF_SuddenDeath")) {
        Adopt(notice->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        // Set before the notice is switched on, so that the delay is in place when it starts.
        notice->startDelay = kSuddenDeathStartDelay;
        notice->On();
    }
    StartRoutine(ShowPortalDamageParticles(northPortalDmg, southPortalDmg, delay, duration));
}

// Spawns one particle for each side that takes damage. The target depends on whose side it is, not
// on north or south: for a local player in the south, damages of 0 and 3 give a single particle
// that heads for the player's own health text.
Routine UIManager_InGame::ShowPortalDamageParticles(int northPortalDmg, int southPortalDmg, float delay,
                                                    float duration) {
    co_await Seconds(delay);
    const FieldType mine = PlayerInfo::GetMyFieldType();
    for (const auto& [side, damage] :
         {std::pair{FieldType::NORTH, northPortalDmg}, {FieldType::SOUTH, southPortalDmg}}) {
        if (damage <= 0) continue;
        const auto particle = SpawnFx<InGameUI_PortalDamageEffect>("IngameUI_PortalDamageEffect");
        if (!particle) continue;
        Adopt(particle->GetObject(), TopPriorityUiFxLayer, Vec3(0));
        const Ref<UiRect> target = !nexusHpBar    ? nullptr
                                   : side == mine ? nexusHpBar->MyHpTextFrame()
                                                  : nexusHpBar->OtherHpTextFrame();
        particle->SetData(damage, duration, TopPriorityUiFxLayer ? TopPriorityUiFxLayer->Position() : Vec3(0), target,
                          side);
        particle->Open();
    }
}

void UIManager_InGame::ShowSpawnBossFx() {
    StartRoutine(SpawnBossSequence());
}

void UIManager_InGame::ShowDestroyBossFx(bool isWin) {
    StartRoutine(DestroyBossSequence(isWin));
}

// Counted from the start, the effects appear at 2.5 seconds, the camera and map shake at 3, the
// health bar opens at 4.5 and the effects go off at 6.5. Each wait adds to those before it, so
// changing one shifts everything after it.
Routine UIManager_InGame::SpawnBossSequence() {
    co_await Seconds(2.5f);
    if (ufx_SpawnBoss) ufx_SpawnBoss->SetActive(true);
    if (ufx_CreateBossHp) ufx_CreateBossHp->SetActive(true);
    co_await Seconds(0.5f);
    CameraShake::StartShake(0.5f, 0.1f, 1, 0);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (root->ingameMapGroup) root->ingameMapGroup->StartMapShake();
    }
    co_await Seconds(1.5f);
    if (bossHpBar) {
        // The value is set before opening, so the bar first appears half full.
        bossHpBar->SetPerc(0.5f);
        bossHpBar->Open();
        bossHpBar->GetObject()->SetLocalScale(1);
    }
    if (animator) animator->Trigger("BossHpUI_Refresh");
    co_await Seconds(2);
    if (ufx_SpawnBoss) ufx_SpawnBoss->SetActive(false);
    if (ufx_CreateBossHp) ufx_CreateBossHp->SetActive(false);
}

Routine UIManager_InGame::DestroyBossSequence(bool isWin) {
    if (animator) animator->Trigger("BossHpUI_Destroy");
    co_await Seconds(0.4f);
    // Chosen once and kept, so the object switched off five seconds later is the one that was
    // switched on.
    const Ref<Object> outcome = isWin ? ufx_BossWin : ufx_BossLose;
    if (ufx_DestroyBossHp) ufx_DestroyBossHp->SetActive(true);
    if (outcome) outcome->SetActive(true);
    co_await Seconds(5);
    if (ufx_DestroyBossHp) ufx_DestroyBossHp->SetActive(false);
    if (outcome) outcome->SetActive(false);
    // The bar's scale is set back to 1 at the end, ready for another boss.
    if (bossHpBar) bossHpBar->GetObject()->SetLocalScale(1);
}

}  // namespace duelgate
