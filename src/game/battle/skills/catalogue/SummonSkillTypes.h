#pragma once

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/FieldType.h"

namespace duelgate {

class Animator;
class Fx_Switch;

/// When the unit dies, `summonCount` sub-characters of `summonUnitKey` appear in a row beside where it fell.
class SkillType_Summon_OnEvent final : public SkillComponent {
public:
    NAMED_MEMBER_ENUM(EEventType, OnDie);

    static constexpr float kSummonDelaySeconds = 0.2f;
    static constexpr float kSpawnWaitSeconds = 1.0f;

    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& data) override;
    bool CheckUseableSkill() override { return true; }

    /// On the die hook: takes the place, turn, side and position state of the fallen unit, which its death then
    /// parks out of the field.
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcActiveSkill);

    EEventType eventType = EEventType::OnDie;
    int summonCount = 1;
    std::string summonUnitKey;
    std::string summonFxKey = "KFX_0018";

private:
    /// Holds the sub-character spawns (and so a monster phase's end) for `kSpawnWaitSeconds` from now.
    static void HoldForSummons();

    Vec3 diePos{0};
    Vec3 dieRight{1, 0, 0};
    Quat dieRot = kNoRotation;
    FieldType dieSide = FieldType::NONE;
    EPositionState dieState = EPositionState::Battle;
};

/// The test form of the death summon: channels 0.9 s, completes the death, then spawns characters one by one that
/// start fighting 1.4 s after they appear. Its count and key come from the unit template.
class SkillType_Test_Summon_OnEvent final : public SkillComponent {
public:
    static constexpr float kChannelSeconds = 0.9f;
    static constexpr float kSpawnDelaySeconds = 0.1f;
    static constexpr float kStartFightSeconds = 1.4f;

    void Describe(Fields& fields) override;
    void RegistEvent() override;
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    CLIENT_CALL(RpcActiveSkill);

    SkillType_Summon_OnEvent::EEventType eventType = SkillType_Summon_OnEvent::EEventType::OnDie;
    int summonCount = 0;
    std::string summonUnitKey;
    std::string summonFxKey = "KFX_0018";
};

/// A test cast: channels for `castingTime` without any effect; no hook uses it.
class SkillType_Test_OnlyCasting final : public SkillComponent {
public:
    void Describe(Fields& fields) override;
    void RegistEvent() override { BeginRegistEvent(); }
    void Initialize() override { ClearSkill(); }
    void DataSetting(const DataTexts& /*data*/) override {}
    bool CheckUseableSkill() override { return true; }
    void UseSkill() override;
    Routine ActiveSkill(std::string targetName) override;

    float castingTime = 1.0f;
};

/// The base of the card-taking skills: it hooks the start of every standby phase and does nothing itself.
class SkillType_TakeCard : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& data) override;
    void UseSkill() override {}
    Routine ActiveSkill(std::string targetName) override;

    int32_t cardState = 1;
    std::string cardKey;
};

/// The rocket launcher: the rocket is readied on the clients at every standby start, and flies off with a fire
/// effect when the skill's cast call comes.
class SkillType_TakeCard_0039 final : public SkillType_TakeCard {
public:
    static constexpr float kIgniteSeconds = 1.15f;
    static constexpr float kFlightSeconds = 5.0f;

    void Describe(Fields& fields) override;
    void UseSkill() override;
    void ClientCastingSkill() override;

    CLIENT_CALL(RpcReadyFire);

    /// The flight's direction for a viewer of the side: up and away from the viewer, not normalised.
    static Vec3 FlightDirection(FieldType viewer);

    std::string fireFxKey = "KFX_0045";
    Ref<Object> rocket;
    Ref<Animator> rocketAnimator;
    Ref<Object> rocketFxPos;
    Ref<Fx_Switch> fireFx;
    float rocketSpeed = 2.0f;
    float rocketAcc = 6.0f;

private:
    /// Steps 1 and 2 of the readying; false when the effect cannot be spawned.
    bool AttachFireFx();
    Routine Fire();
};

/// From each battle start the unit goes for buildings first, and it walks as a heavy unit.
class SkillType_AI02 final : public SkillComponent {
public:
    void RegistEvent() override;
    void Initialize() override {}
    void DataSetting(const DataTexts& /*data*/) override {}
    Routine ActiveSkill(std::string targetName) override;
};

}  // namespace duelgate
