#pragma once

#include <deque>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/PersistentComponent.h"
#include "game/fx/SfxPlayer.h"
#include "game/lobby/data/Listener.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Sound;

/// How a world effect plays its sound.
NAMED_ENUM(ESfxPlayType, None, Looping_Until_Destroy);

/// The one place where the game makes sound: the music on its own source, and each effect on a pooled player. It obeys
/// the player's options. A program without a sound manager, such as the match server, plays nothing.
class SoundManager : public PersistentComponent<SoundManager>, public IListener<std::string> {
public:
    NAMED_MEMBER_ENUM(EMixerGroupType, BGM, UNIT_SFX, SPELL_SFX, UI_SFX);
    NAMED_MEMBER_ENUM(EIngameBGM, StandByPhase, BattlePhase);
    using SfxPool = std::deque<Ref<SfxPlayer>>;

    static constexpr float kUISfxVolume = 0.6f;

    struct Audios {
        void Describe(Fields& fields);

        std::string key;
        Ref<Sound> audioClip;
    };

    /// For a scene that is started by itself, without the start-up's manager.
    static Ref<SoundManager> CreateInstance();

    void Describe(Fields& fields) override;

    /// Makes the music follow the option at once.
    void Initialize();
    void Listen(const std::string& message) override;

    static void PlayUISfx(std::string_view sfxKey, bool randomPitch = false, float uisfxVolume = kUISfxVolume);

    /// A player that is taken and set up, but not playing; empty while sound effects are off.
    static Ref<SfxPlayer> GetUISfx(std::string_view sfxKey, bool randomPitch = false, float uisfxVolume = kUISfxVolume);

    static Ref<SfxPlayer> PlayUISfx_Loop(std::string_view sfxKey, ConditionDelegate endCondition,
                                         bool randomPitch = false);
    static Ref<SfxPlayer> PlayUISfx_Loop(std::string_view sfxKey, float uisfxVolume, ConditionDelegate endCondition,
                                         bool randomPitch = false);

    // These play only near the part of the field that the camera looks at, and end with `parent`.
    static void PlayUnitSfx(std::string_view sfxKey, Vec3 worldPos, Ref<Object> parent = {});
    static void PlayUnitSfx_Loop(std::string_view sfxKey, Vec3 worldPos, Ref<Object> parent,
                                 ConditionDelegate endCondition);
    static void PlaySpellSfx(std::string_view sfxKey, Vec3 localpos, Ref<Object> parent = {});

    /// A track of the manager's list, from its start, even if it is playing.
    static void PlayBgm(std::string_view bgmName);

    /// The music goes on if it is this one already.
    static void PlayIngameBgm(EIngameBGM bgm);
    static void PlayCurrentBgm();

    /// After a fade the music goes on in silence.
    static void StopBgm(bool useSmooth);

    /// Destroys the group's players.
    void InitSfxPool(EMixerGroupType group);
    static void RegistSfxPlayer(EMixerGroupType group, int count);
    static Ref<SfxPlayer> CreateSfxPlayer(EMixerGroupType group);
    static Ref<SfxPlayer> SpawnSfxPlayer(EMixerGroupType group);

    const SfxPool& SfxPool_ui() const { return sfxPool_ui; }
    const SfxPool& SfxPool_unit() const { return sfxPool_unit; }
    const SfxPool& SfxPool_spell() const { return sfxPool_spell; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool IsMusicOn();
    static bool AreEffectsOn();
    static Ref<SfxPlayer> TakeFieldPlayer(EMixerGroupType group, Vec3 position, Ref<Object> parent, float volume);

    /// Null, and logged, for a group without a pool.
    SfxPool* PoolOf(EMixerGroupType group, std::source_location caller = std::source_location::current());
    void StartMusic(Ref<Sound> clip);
    Routine FadeMusicTo(float volume);

    std::vector<Audios> bgms;
    SfxPool sfxPool_ui;
    SfxPool sfxPool_unit;
    SfxPool sfxPool_spell;
    Ref<SoundSource> audioSource;
};

}  // namespace duelgate
