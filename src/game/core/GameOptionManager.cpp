/*
 * Holds the player's options in memory and keeps a copy in the preferences. Waking loads them, and
 * the setters here change one member and then write the whole set back. Those for guild chat,
 * music and sound effects also broadcast a message, while a language change reloads the texts and,
 * once the common resources are loaded, the game data.
 */
#include "game/core/GameOptionManager.h"

#include "game/assets/ResourceManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "platform/object/Fields.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"

namespace duelgate {
namespace {

constexpr const char* kLanguageKey = "Language";
constexpr const char* kLobbyGuildChatKey = "OnLobbyGuildChat";
constexpr const char* kBgmKey = "OnBGM";
constexpr const char* kSoundEffectKey = "OnSoundEffect";
constexpr const char* kSfxVolumeKey = "SfxVolume";

// Flags are stored as text. One that does not parse as a bool counts as on.
bool ReadFlag(const char* key) {
    return TryParse<bool>(Preferences::GetText(key)).value_or(true);
}

}  // namespace

REGISTER_COMPONENT(GameOptionManager);

void GameOptionManager::Describe(Fields& fields) {
    fields.Optional("isBundleLoads", isBundleLoads);
    fields.Optional("useDeveloperLogin", useDeveloperLogin);
}

void GameOptionManager::OnWake() {
    // An object that does not become the instance destroys itself and returns before it loads
    // anything.
    if (!BecomeInstance()) {
        GetObject()->Destroy();
        return;
    }
    // The scene sets the build's switch; a developer's desktop may turn the developer login on without a build.
    if (Settings::GetBool("client.developerLogin", false)) useDeveloperLogin = true;
    LoadData();
}

void GameOptionManager::LoadData() {
    languageType = static_cast<ELanguageType>(Preferences::GetInt(kLanguageKey));
    isOnLobbyGuildChat = ReadFlag(kLobbyGuildChatKey);
    isOnBGM = ReadFlag(kBgmKey);
    isOnSoundEffect = ReadFlag(kSoundEffectKey);
    sfxVolume = Preferences::GetFloat(kSfxVolumeKey, 1);
}

// Writes the flags in the text form that `ReadFlag` parses, so the two have to change together.
void GameOptionManager::SaveData() const {
    Preferences::SetInt(kLanguageKey, static_cast<int>(languageType));
    Preferences::SetText(kLobbyGuildChatKey, ToText(isOnLobbyGuildChat));
    Preferences::SetText(kBgmKey, ToText(isOnBGM));
    Preferences::SetText(kSoundEffectKey, ToText(isOnSoundEffect));
    Preferences::SetFloat(kSfxVolumeKey, sfxVolume);
    Preferences::Save();
}

std::string GameOptionManager::GetLanguageName() const {
    // Whatever is not `ENGLISH` gives "Korean", even a stored number that is neither language.
    return languageType == ELanguageType::ENGLISH ? "English" : "Korean";
}

std::string GameOptionManager::GetLanguageUIText() const {
    return UIText("00000");
}

std::optional<ELanguageType> GameOptionManager::LanguageKeptIn(const std::filesystem::path& preferences) {
    // Only a choice saves it: the login's at a first start, or the player's in the options.
    const std::optional<int> kept = TryParse<int>(Preferences::Peek(preferences, kLanguageKey).value_or(""));
    // Compares with the known numbers instead of casting, so a stray number counts as no choice,
    // just as a missing one does.
    if (kept == static_cast<int>(ELanguageType::KOREAN)) return ELanguageType::KOREAN;
    if (kept == static_cast<int>(ELanguageType::ENGLISH)) return ELanguageType::ENGLISH;
    return std::nullopt;
}

void GameOptionManager::SetLanguageName(ELanguageType language) {
    // Set before the reloads below, which are to use the new language.
    languageType = language;
    SaveData();
    if (const auto texts = UITextManager::Instance()) texts->Reload();
    // Until the common resources are loaded, only the choice and the texts are dealt with.
    if (!ResourceManager::Instance().IsLoadedCommonResources()) return;

    using enum StorageMaster::ETarget;
    // The three stores are released before the first is initialised, and in the opposite order, so
    // `Common` goes last and comes back first.
    for (const auto target : {Ingame, Lobby, Common}) StorageMaster::Instance().Release(target);
    for (const auto target : {Common, Lobby, Ingame}) StorageMaster::Instance().Initialize(target);
}

void GameOptionManager::SetOnLobbyGuildChat(bool isOn) {
    isOnLobbyGuildChat = isOn;
    SaveAndAnnounce(GameOptionMessage::UpdateLobbyGuildChat);
}

void GameOptionManager::SetOnBGM(bool isOn) {
    isOnBGM = isOn;
    SaveAndAnnounce(GameOptionMessage::UpdateBGM);
}

void GameOptionManager::SetOnSoundEffect(bool isOn) {
    isOnSoundEffect = isOn;
    SaveAndAnnounce(GameOptionMessage::UpdateSE);
}

// Saves without a broadcast, so a listener to the option messages does not hear of a new volume.
void GameOptionManager::SetSfxVolume(float volume) {
    sfxVolume = volume;
    SaveData();
}

// Saves first, so a listener finds the new value both in memory and in the preferences. The
// message tells which option changed, not its value.
void GameOptionManager::SaveAndAnnounce(const char* message) const {
    SaveData();
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::GAME_OPTION_MESSAGE, {message});
}

}  // namespace duelgate
