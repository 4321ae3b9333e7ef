#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/battle/units/DamageType.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class Animator;
class Canvas;
class EmoticonUI;
class InGameUI_AllocInfo;
class InGameUI_AllocatingSpellStone;
class InGameUI_BossHpBar;
class InGameUI_BottomUI;
class InGameUI_DamageEffect;
class InGameUI_GameMenu;
class InGameUI_NexusHpBar;
class InGameUI_Reconnect;
class InGameUI_ResourceInfo;
class InGameUI_TopUI;
class InGameUI_TurnChangeIntro;
class InGameUI_UserInfo;
class Label;
class UiRect;

/// The match scene's interface manager; ask `UIManagerBase::GetManager` each time, and skip what needs it when the
/// scene has none (the match server). Everything it shows is pushed into it; of the match it keeps only the lock bits
/// and the one card key that the card locks spare.
class UIManager_InGame : public UIManagerBase {
public:
    /// Bits of the controls that are switched off, as masks. Bits are not counted: the first `UnlockUI` that names a
    /// bit clears it, whoever set it. 1, 8, 128 and 256 lock nothing.
    struct ELockUIType {
        static constexpr int32_t None = 0;
        static constexpr int32_t EmoticonUI = 2;
        static constexpr int32_t RerollUI = 4;
        static constexpr int32_t CharacterCardUI = 16;
        static constexpr int32_t SpellCardUI = 32;
        static constexpr int32_t BuildingCardUI = 64;
        static constexpr int32_t CardUI = 112;
        static constexpr int32_t CompleteUI = 512;
        static constexpr int32_t LockUI = 1024;
        static constexpr int32_t SpellStoneUI = 2048;
        static constexpr int32_t RelocateUI = 4096;
        static constexpr int32_t All = 65535;
    };
    /// The standby opening locks these, and its end frees them.
    static constexpr int32_t kStandbyLockMask =
        ELockUIType::CardUI | ELockUIType::LockUI | ELockUIType::SpellStoneUI | ELockUIType::RelocateUI;
    /// The battle and monster openings lock these.
    static constexpr int32_t kSpellStoneLockMask = ELockUIType::SpellStoneUI;

    void Describe(Fields& fields) override;

    // Locks

    void LockUI(int32_t mask);
    void UnlockUI(int32_t mask);
    /// True when every bit of the mask is set.
    bool IsLockedUI(int32_t mask) const;
    /// The empty key clears it.
    void SetForcedUnlockCard(std::string cardKey);
    const std::string& ForcedUnlockedCardKey() const { return forcedUnlockedCardKey; }
    int32_t LockedBits() const { return lockUIType; }

    // Texts and forwards

    void UpdateTurnCount(int nowTurn);
    void SetPlayerNickName(bool isMine, std::string nickname);
    /// In tenths.
    void UpdateCostText(int cost, int preCost, bool onEffect);
    void UpdateIncomeText(int income);
    void UpdateUnitCountText(int characterCount, int maxCount);
    void ShowEmoticonUI(std::string emoticonId, bool isMine);

    /// The standby timer bar; seconds.
    void UpdateTimeText(float remainTime, bool isInit);
    /// Red through yellow to yellow-green as the bar fills.
    static Color TimerColor(float fill);

    // Floating numbers and notices; amounts in tenths unless said otherwise.

    void ShowTakeCostUI(int takeCost, Vec3 worldPos);
    void ShowTakeCostParticle(int takeCost, Vec3 worldPos, float duration);
    void ShowTakeCardParticle(std::string cardKey, int cardCount, Vec3 worldPos, float duration);
    void ShowTakeCardUI();
    void ShowTakeIncomeUI_OnField(int takeIncome, Vec3 worldPos);
    void ShowTakeIncomeParticle(int takeIncome, Vec3 worldPos, float duration, float duration2, float delay);
    void ShowTakeIncomeUI(int takeIncome);
    /// Also for 0.
    void ShowDamageUI(int dmg, DamageType dmgType, Vec3 worldPos, bool isCriticalDmg, bool isMine);
    /// Nothing for 0 or less.
    void ShowHealUI(int healAmount, Vec3 worldPos);
    /// `amount` is the change of the unit limit.
    void ShowLockUIEffect(int amount, float delay);

    /// A hit or heal number that is up, on the match canvas: where it started, where it shows now, and half its width.
    struct ShownNumber {
        Vec2 start;
        Vec2 now;
        float halfWidth = 0;
    };
    /// Where a hit or heal number that would start at `wanted` starts, so that it stays clear of the numbers that are
    /// up while they rise together: past each one that it would land on or rise into, by `line`, and at most three
    /// lines up; where that is not enough, a width to the left or to the right, else three lines up.
    static Vec2 ClearPlace(Vec2 wanted, float halfWidth, float line, std::span<const ShownNumber> shown);
    void ShowNocardUI(int northPortalDmg, int southPortalDmg, float delay, float duration);
    void ShowPortalDamageUI(int northPortalDmg, int southPortalDmg, float delay, float duration);

    // Boss effects

    void ShowSpawnBossFx();
    /// `isWin`: the reward goes to the local side, or nobody wins it.
    void ShowDestroyBossFx(bool isWin);

    Ref<Canvas> MainCanvas() const { return mainCanvas; }
    Ref<UiRect> MainCanvasRtf() const { return mainCanvasRtf; }
    Ref<InGameUI_AllocatingSpellStone> AllocatingSpellStoneUI() const { return allocatingSpellStoneUI; }
    Ref<InGameUI_TurnChangeIntro> TurnChangeIntro() const { return turnChangeIntro; }
    Ref<InGameUI_BottomUI> BottomUI() const { return bottomUI; }
    Ref<InGameUI_TopUI> TopUI() const { return topUI; }
    Ref<InGameUI_NexusHpBar> NexusHpBar() const { return nexusHpBar; }
    Ref<EmoticonUI> MyEmoticonUI() const { return myEmoticonUI; }
    Ref<EmoticonUI> OtherEmoticonUI() const { return otherEmoticonUI; }
    Ref<InGameUI_ResourceInfo> ResourceInfoUI() const { return resourceInfoUI; }
    Ref<InGameUI_Reconnect> ReconnectUI() const { return reconnectUI; }
    Ref<InGameUI_UserInfo> MyUserInfo() const { return myUserInfo; }
    Ref<InGameUI_UserInfo> OtherUserInfo() const { return otherUserInfo; }
    Ref<InGameUI_AllocInfo> AllocObjInfo() const { return allocObjInfo; }
    Ref<InGameUI_GameMenu> SurrenderPopUp() const { return surrenderPopUp; }
    Ref<InGameUI_BossHpBar> BossHpBar() const { return bossHpBar; }
    Ref<Object> Ufx_SpawnBoss() const { return ufx_SpawnBoss; }
    Ref<Object> Ufx_CreateBossHp() const { return ufx_CreateBossHp; }
    Ref<Object> Ufx_DestroyBossHp() const { return ufx_DestroyBossHp; }
    Ref<Object> Ufx_BossWin() const { return ufx_BossWin; }
    Ref<Object> Ufx_BossLose() const { return ufx_BossLose; }

    // The four layers, read directly.
    Ref<Object> HpUiLayer;
    Ref<Object> OffenceButtonLayer;
    Ref<Object> CostEffectLayer;
    Ref<Object> TopPriorityUiFxLayer;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kSuddenDeathStartDelay = 0.8f;

    void TakeMainCamera();
    /// A world point on the match canvas.
    Vec3 WorldToCanvas(Vec3 worldPos) const;
    Routine ShowLockUIEffectLater(int amount, float delay);
    /// Puts a hit or heal number over the world point, clear of the others that are up.
    void PlaceNumber(const Ref<InGameUI_DamageEffect>& text);
    Routine ShowPortalDamageParticles(int northPortalDmg, int southPortalDmg, float delay, float duration);
    Routine SpawnBossSequence();
    Routine DestroyBossSequence(bool isWin);

    Ref<Canvas> mainCanvas;
    Ref<UiRect> mainCanvasRtf;
    int32_t lockUIType = ELockUIType::None;
    std::string forcedUnlockedCardKey;
    Ref<Animator> animator;
    Ref<Label> turnStateText;
    Ref<InGameUI_AllocatingSpellStone> allocatingSpellStoneUI;
    Ref<InGameUI_TurnChangeIntro> turnChangeIntro;
    Ref<InGameUI_BottomUI> bottomUI;
    Ref<InGameUI_TopUI> topUI;
    Ref<InGameUI_NexusHpBar> nexusHpBar;
    Ref<Object> myEmoticonPannel;
    Ref<EmoticonUI> myEmoticonUI;
    Ref<Object> otherEmoticonPannel;
    Ref<EmoticonUI> otherEmoticonUI;
    Ref<InGameUI_ResourceInfo> resourceInfoUI;
    Ref<InGameUI_Reconnect> reconnectUI;
    Ref<InGameUI_UserInfo> myUserInfo;
    Ref<InGameUI_UserInfo> otherUserInfo;
    Ref<InGameUI_AllocInfo> allocObjInfo;
    Ref<InGameUI_GameMenu> surrenderPopUp;
    Ref<InGameUI_BossHpBar> bossHpBar;
    Ref<Object> ufx_SpawnBoss;
    Ref<Object> ufx_CreateBossHp;
    Ref<Object> ufx_DestroyBossHp;
    Ref<Object> ufx_BossWin;
    Ref<Object> ufx_BossLose;

    struct PlacedNumber {
        Ref<InGameUI_DamageEffect> text;
        Vec2 start;
        float halfWidth = 0;
    };
    std::vector<PlacedNumber> placedNumbers;
};

}  // namespace duelgate
