#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/skills/EShieldType.h"
#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/units/EUnitState.h"
#include "platform/collections/OrderedMap.h"
#include "platform/math/Scalar.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class CrowdControl;
class Fx_MirrorShield_Loop;
class Fx_Switch;
class Material;
class Renderer;
class Shield;
class Shield_Mirror;
class StatusEffect;
class Unit;

/// A renderer with materials of its own for the invisible look.
struct RenderMatInfo {
    void Describe(Fields& fields);

    Ref<Renderer> renderer;
    Ref<Material> normalMat;
    Ref<Material> invisibleMat;
};

/// Holds and ticks what skills and spells put on a unit: at most one crowd control, status effects by key, normal
/// shields and one mirror shield, and extra maximum hit points. Three bit sets and three numbers go to the clients,
/// which show them.
///
/// Everything here may be re-entered: a broken shield's splash, or a hook, can kill the unit inside `DamegeToShield`
/// and so call `ClearUnitState`. The holder keeps its objects shared, takes a broken or ended object out of its list
/// before it calls that object's `EndProcess`, and walks its lists over a copy.
class UnitStateController : public Replicated {
public:
    using OnApplyCrowdControl = Event<float(float duration)>;

    // The effects of the states.
    static const char* const HasteFxKey;
    static const char* const SlowFxKey;
    static const char* const WeaknessFxKey;
    static const char* const StrenghtenFxKey;
    static const char* const NoEnemyHasteFxKey;
    static const char* const PainfulFxKey;
    static const char* const FrostbiteFxKey;
    static const char* const ImmotalFxKey;
    static const char* const SighOfDeachFxKey;
    static const char* const ProvokeFxKey;
    static const char* const CCImmuneFxKey;

    /// The damaged squash of the model.
    static constexpr float kDamagedScale = 1.08f;

    void Describe(Fields& fields) override;

    // Server

    /// Replaces the current crowd control, and breaks a channelled skill.
    void ApplyCrowdControl(EUnitState type, float duration, const std::string& args);

    /// Adds an effect, or sets the one held under the key again.
    void ApplyStatusEffect(const std::string& key, EUnitStatusEffectState type, EUnitStatusEffectApplyType applyType,
                           float duration, float power, bool isBuildingEffectable, const std::string& args,
                           const std::string& fxKey);

    void AddShield(EShieldType type, int amount, float duration, EApplyRange applyRange, float power);

    /// The damage left after the shields: the mirror shield first, then the normal ones in order.
    int DamegeToShield(int dmg);

    /// The per-fixed-step tick, in every state of the unit.
    void UpdateState();

    void ClearUnitState();
    int IncreaseHp() const { return increaseHp; }
    void SetIncreaseHp(int hp) { increaseHp = hp; }

    // Anywhere

    EUnitState UnitState() const { return unitState; }
    bool IncludedUnitStatusEffectState(EUnitStatusEffectState combinedUnitStatus) const {
        return HasAll(unitStatusEffectState.Get(), combinedUnitStatus);
    }
    float GetStatusEffectValue(EUnitStatusEffectApplyPartType type, EUnitStatusEffectApplyType applyType) const;
    /// The effect held under the key, or none.
    const StatusEffect* HeldStatusEffect(const std::string& key) const;
    /// The same sum, exact, for the shares of damage and hit points.
    FractionSum GetStatusEffectFraction(EUnitStatusEffectApplyPartType type,
                                        EUnitStatusEffectApplyType applyType) const;
    Vec3 GetOriginScale() const { return originScale; }
    Vec3 GetDamagedScale() const { return damagedScale; }
    std::vector<Ref<Renderer>> GetOriginModelRenderers() const;
    Ref<Fx_Switch> CCImmuneFx() const { return ccImmuneFx; }
    const std::vector<Ref<Object>>& OriginUnitObjs() const { return originUnitObjs; }
    const std::vector<RenderMatInfo>& RenderMatInfos() const { return renderMatInfos; }
    Ref<Material> NormalShader() const { return normalShader; }
    Ref<Material> InvisibleShader() const { return invisibleShader; }

    // Client

    void SetUnitModelActive(bool isActive);

    /// Releases every visual.
    void OffAllStateFx();

    // Synchronised, in this order.

    Synced<EUnitState> unitState{this, &UnitStateController::ChangeUnitState};
    Synced<EUnitStatusEffectState> unitStatusEffectState{this, &UnitStateController::ChangeStatusEffecState};
    Synced<EShieldType> shieldState{this, &UnitStateController::ChangeShield};
    Synced<int32_t> normalShieldAmount{this, &UnitStateController::ChangeNormalShieldAmount};
    Synced<int32_t> mirrorShieldAmount{this, &UnitStateController::ChangeMirrorShieldAmount};
    Synced<int32_t> increaseHp{this, &UnitStateController::ChangeIncreaseHp};

    Ref<Unit> refUnit;
    OnApplyCrowdControl onApplyCrowdControl;  ///< May change the duration of a crowd control being applied.

protected:
    void OnWake() override;

    void ChangeUnitState(EUnitState state);
    void ChangeStatusEffecState(EUnitStatusEffectState state);
    void ChangeShield(EShieldType state);
    void ChangeNormalShieldAmount(int32_t amount);
    void ChangeMirrorShieldAmount(int32_t amount);
    void ChangeIncreaseHp(int32_t hp);

private:
    void SumNormalShields();
    void DropShieldCount(EShieldType type);
    void SetAnimatorSpeed(float speed);
    void ReleaseStateFx();
    void ReleaseStatusFx();
    void ReleaseShieldFx();
    static void PlayOneShot(const char* key, Vec3 position);

    /// The ice block grows in a tenth of a second and stops the animation, or shrinks and goes back to the pool.
    Routine IceProcess(bool growing);

    bool isSet = false;
    std::vector<std::shared_ptr<CrowdControl>> crowdControlList;
    Ref<Fx_Switch> stunFx, fascinatedFx, fearFx;
    Ref<Object> transformaionObj;
    std::vector<Ref<Object>> originUnitObjs;
    std::vector<RenderMatInfo> renderMatInfos;
    Ref<Object> shadowObj;  ///< Not used.
    Vec3 originScale{1};
    Vec3 damagedScale{kDamagedScale};
    Ref<Object> iceObj;
    Ref<Material> normalShader;
    Ref<Material> invisibleShader;
    OrderedMap<std::string, std::shared_ptr<StatusEffect>> statusEffectList;
    std::map<EUnitStatusEffectState, int> statusEffectCount;
    Ref<Fx_Switch> hasteFx, slowFx, weaknessFx, strenghtenFx, noEnemyHasteFx, painfulFx, frostbiteFx, immotalFx,
        sighOfDeachFx, provokeFx, ccImmuneFx;
    std::map<EShieldType, int> shieldCount;
    Ref<Fx_Switch> normalShieldFx;
    Ref<Fx_MirrorShield_Loop> mirrorShieldFx;
    bool isMirrorShieldShown = false;  ///< Whether the loop was last switched on.
    std::vector<std::shared_ptr<Shield>> shieldList;
    std::shared_ptr<Shield_Mirror> mirrorShield;
};

}  // namespace duelgate
