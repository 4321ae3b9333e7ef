/*
 * Plays music on one source of its own and effects on players drawn from a pool per group. The
 * static play methods first check that the manager exists and that the option is on, then either
 * give a clip to StartMusic or take a player from SpawnSfxPlayer and let it run until it frees
 * itself. Music volume is moved by a single fade routine at a time, so a new fade stops the old
 * one first. A change of the music option arrives through Listen, which starts or stops the
 * current track.
 */
#include "game/fx/SoundManager.h"

#include <cmath>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/match/CameraScroll.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundSource.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr float kMusicVolume = 0.5f;
constexpr float kMusicFadePerSecond = 0.05f;
constexpr float kUnitSfxVolume = 0.3f;
constexpr float kSpellSfxVolume = 0.9f;

/// How far along the field from the camera's focus a sound is still played, in world units.
constexpr float kAudibleDepth = 42;

// Only the distance along z counts. With the camera at z = 100 and an offset of 10, a sound at z =
// 131 is 41 away and is played, while one at z = 132 is 42 away and is not. Without a main camera
// nothing is near.
bool IsNearFocus(Vec3 position) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    const Ref<CameraScroll> scroll = camera->FindComponent<CameraScroll>();
    const float offset = scroll ? scroll->offsetFromInGameFieldArea.z : 0;
    return std::abs(position.z + offset - camera->Position().z) < kAudibleDepth;
}

SoundGroup MixerGroupOf(SoundManager::EMixerGroupType group) {
    switch (group) {
        case SoundManager::EMixerGroupType::BGM: return SoundGroup::Music;
        case SoundManager::EMixerGroupType::UNIT_SFX: return SoundGroup::Units;
        case SoundManager::EMixerGroupType::SPELL_SFX: return SoundGroup::Spells;
        default: return SoundGroup::Interface;
    }
}

}  // namespace

REGISTER_COMPONENT(SoundManager);

void SoundManager::Audios::Describe(Fields& fields) {
    fields.Required("key", key);
    fields.Required("audioClip", audioClip);
}

void SoundManager::Describe(Fields& fields) {
    fields.Optional("bgms", bgms);
}

Ref<SoundManager> SoundManager::CreateInstance() {
    // The spawned object claims the instance in its own OnWake, which is why Instance is asked
    // again below.
    if (!Instance()) SpawnMaster::SpawnEtcObject("SoundManager", Vec3(0));
    return Instance();
}

void SoundManager::OnWake() {
    if (BecomeInstance()) {
        audioSource = FindComponent<SoundSource>();
    } else {
        // Another manager already holds the instance, so this duplicate removes its whole object.
        GetObject()->Destroy();
    }
}

void SoundManager::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::GAME_OPTION_MESSAGE, this);
}

void SoundManager::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::GAME_OPTION_MESSAGE, this);
}

void SoundManager::Initialize() {
    // Acts as if the option had just changed, so start-up and later changes share one path.
    Listen(GameOptionMessage::UpdateBGM);
}

void SoundManager::Listen(const std::string& message) {
    if (message != GameOptionMessage::UpdateBGM) return;
    if (IsMusicOn()) {
        PlayCurrentBgm();
    } else {
        StopBgm(false);
    }
}

// Callers rely on this check before they use the instance and its `audioSource` without testing
// them again.
bool SoundManager::IsMusicOn() {
    return Instance() && Instance()->audioSource && GameOptionManager::Instance()->IsOnBGM();
}

bool SoundManager::AreEffectsOn() {
    return Instance() && GameOptionManager::Instance()->IsOnSoundEffect();
}

void SoundManager::PlayUISfx(std::string_view sfxKey, bool randomPitch, float uisfxVolume) {
    if (const auto player = GetUISfx(sfxKey, randomPitch, uisfxVolume)) player->PlaySfx(sfxKey, randomPitch);
}

// Neither the key nor the pitch choice is used here; they matter when the player is told to play.
// The player is returned active, and so counts as busy until it is freed.
Ref<SfxPlayer> SoundManager::GetUISfx(std::string_view, bool, float uisfxVolume) {
    if (!AreEffectsOn()) return {};
    const Ref<SfxPlayer> player = SpawnSfxPlayer(EMixerGroupType::UI_SFX);
    player->GetObject()->SetParent(Instance()->GetObject());
    player->GetObject()->SetLocalPosition(Vec3(0));
    player->SetVolumn(uisfxVolume);
    return player;
}

Ref<SfxPlayer> SoundManager::PlayUISfx_Loop(std::string_view sfxKey, ConditionDelegate endCondition, bool randomPitch) {
    return PlayUISfx_Loop(sfxKey, kUISfxVolume, std::move(endCondition), randomPitch);
}

Ref<SfxPlayer> SoundManager::PlayUISfx_Loop(std::string_view sfxKey, float uisfxVolume, ConditionDelegate endCondition,
                                            bool randomPitch) {
    const Ref<SfxPlayer> player = GetUISfx(sfxKey, randomPitch, uisfxVolume);
    if (player) player->PlaySfx_Loop(sfxKey, std::move(endCondition), randomPitch);
    // If the sound could not be loaded or the condition is empty, the player returned here has
    // already been freed and is inactive.
    return player;
}

// `position` only decides whether the sound is near enough; the player is not moved there. The
// effects check must stay first, because SpawnSfxPlayer uses the instance without testing it.
Ref<SfxPlayer> SoundManager::TakeFieldPlayer(EMixerGroupType group, Vec3 position, Ref<Object> parent, float volume) {
    // Under an inactive parent the player would never play, and so never be free again.
    if (!AreEffectsOn() || !IsNearFocus(position) || (parent && !parent->IsActiveInHierarchy())) return {};
    const Ref<SfxPlayer> player = SpawnSfxPlayer(group);
    player->GetObject()->SetParent(parent, KeepPose::World);
    player->SetVolumn(volume);
    return player;
}

void SoundManager::PlayUnitSfx(std::string_view sfxKey, Vec3 worldPos, Ref<Object> parent) {
    if (!AreEffectsOn()) return;
    // An option volume of 0.5 gives the player 0.5 * 0.3 = 0.15.
    const float volume = GameOptionManager::Instance()->SfxVolume() * kUnitSfxVolume;
    if (const auto player = TakeFieldPlayer(EMixerGroupType::UNIT_SFX, worldPos, parent, volume))
        player->PlaySfx(sfxKey);
}

void SoundManager::PlayUnitSfx_Loop(std::string_view sfxKey, Vec3 worldPos, Ref<Object> parent,
                                    ConditionDelegate endCondition) {
    if (const auto player = TakeFieldPlayer(EMixerGroupType::UNIT_SFX, worldPos, parent, kUnitSfxVolume)) {
        player->PlaySfx_Loop(sfxKey, std::move(endCondition));
    }
}

void SoundManager::PlaySpellSfx(std::string_view sfxKey, Vec3 localpos, Ref<Object> parent) {
    // `localpos` is held against the camera's position in the same way as the `worldPos` of a
    // unit's sound.
    if (const auto player = TakeFieldPlayer(EMixerGroupType::SPELL_SFX, localpos, parent, kSpellSfxVolume))
        player->PlaySfx(sfxKey);
}

void SoundManager::PlayBgm(std::string_view bgmName) {
    if (!IsMusicOn()) return;
    Ref<Sound> clip;
    for (const Audios& track : Instance()->bgms) {
        // The search does not stop at a match, so of several tracks with the same key the last one
        // wins. An unknown key leaves the music as it is.
        if (track.key == bgmName) clip = track.audioClip;
    }
    if (clip) Instance()->StartMusic(clip);
}

void SoundManager::PlayIngameBgm(EIngameBGM bgm) {
    if (!IsMusicOn()) return;
    const char* key = bgm == EIngameBGM::StandByPhase  ? "BGM_StandbyPhase"
                      : bgm == EIngameBGM::BattlePhase ? "BGM_BattlePhase"
                                                       : "";
    const Ref<Sound> clip = ResourceManager::Instance().GetAudioClip(key);
    if (clip && clip != Instance()->audioSource->GetSound()) Instance()->StartMusic(clip);
}

void SoundManager::PlayCurrentBgm() {
    // The source keeps its clip after a stop, so music that is switched back on begins the same
    // track again.
    if (IsMusicOn() && !Instance()->audioSource->IsPlaying())
        Instance()->StartMusic(Instance()->audioSource->GetSound());
}

void SoundManager::StopBgm(bool useSmooth) {
    const Ref<SoundManager> manager = Instance();
    // IsMusicOn would be the wrong test here: Listen calls this just when the option has been
    // switched off, and the music must still stop.
    if (!manager || !manager->audioSource) return;
    if (!useSmooth) return manager->audioSource->Stop();
    manager->StopAllRoutines();
    manager->StartRoutine(manager->FadeMusicTo(0));
}

void SoundManager::StartMusic(Ref<Sound> clip) {
    audioSource->SetSound(clip);
    audioSource->SetVolume(0);
    // The old fade has to end before the new one starts, or the two could pull the volume in
    // opposite directions. Stopping after StartRoutine would end the new fade as well.
    StopAllRoutines();
    StartRoutine(FadeMusicTo(kMusicVolume));
    audioSource->Play();
}

Routine SoundManager::FadeMusicTo(float volume) {
    // The exact comparison relies on MoveTowards landing on the target instead of stepping past
    // it. At 0.05 a second, the rise from 0 to 0.5 takes 10 seconds.
    while (audioSource->Volume() != volume) {
        audioSource->SetVolume(MoveTowards(audioSource->Volume(), volume, kMusicFadePerSecond * Clock::Delta()));
        co_await NextFrame();
    }
}

SoundManager::SfxPool* SoundManager::PoolOf(EMixerGroupType group, std::source_location caller) {
    switch (group) {
        case EMixerGroupType::UNIT_SFX: return &sfxPool_unit;
        case EMixerGroupType::SPELL_SFX: return &sfxPool_spell;
        case EMixerGroupType::UI_SFX: return &sfxPool_ui;
        default: Log::Error("{0}, EMixerGroupType({1}) is not implemented", Here(caller), group); return nullptr;
    }
}

void SoundManager::InitSfxPool(EMixerGroupType group) {
    SfxPool* pool = PoolOf(group);
    if (!pool) return;
    // The pool is emptied before the first player is destroyed, so nothing that happens during
    // destruction can disturb this loop.
    for (const Ref<SfxPlayer> player : std::exchange(*pool, {})) {
        if (player) player->GetObject()->DestroyNow();
    }
}

void SoundManager::RegistSfxPlayer(EMixerGroupType group, int count) {
    for (int made = 0; made < count; ++made) {
        if (SfxPool* pool = Instance()->PoolOf(group)) pool->push_back(CreateSfxPlayer(group));
    }
}

Ref<SfxPlayer> SoundManager::CreateSfxPlayer(EMixerGroupType group) {
    const Ref<Object> object = Object::Create("sfxPlayer");
    // The source is added before the player, so that the player's OnWake finds this one, with its
    // group, instead of adding another.
    object->AddComponent<SoundSource>()->SetGroup(MixerGroupOf(group));
    const Ref<SfxPlayer> player = object->AddComponent<SfxPlayer>();
    object->SetActive(false);
    return player;
}

// Uses the pool as a ring, with the player taken longest ago in front. From [A, B] a free A is
// moved to give [B, A] and is taken. If A is still busy, a new C is appended to give [B, A, C] and
// C is taken, without a look at B. Players destroyed along with a parent leave empty references,
// which are dropped when they reach the front.
Ref<SfxPlayer> SoundManager::SpawnSfxPlayer(EMixerGroupType group) {
    SfxPool* pool = Instance()->PoolOf(group);
    if (!pool) return {};
    while (!pool->empty() && !pool->front()) pool->pop_front();
    if (pool->empty()) RegistSfxPlayer(group, 1);

    pool->push_back(pool->front());
    pool->pop_front();
    if (pool->back()->IsActiveInHierarchy()) RegistSfxPlayer(group, 1);

    // It may have been cut off by a parent that was switched off, and still lie under that.
    const Ref<SfxPlayer> player = pool->back();
    // Despite its name this only frees the player: it restores the pitch, runs a close callback
    // that is still pending and switches the object off.
    player->Destroy();
    player->GetObject()->SetParent(nullptr);
    player->SetActive(true);
    return player;
}

}  // namespace duelgate
