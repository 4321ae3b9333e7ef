#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/core/PersistentComponent.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(ELanguageType, KOREAN, ENGLISH);

/// What the options post on the channel `GAME_OPTION_MESSAGE`.
struct GameOptionMessage {
    static constexpr const char* UpdateBGM = "GOM_UpdateBGM";
    static constexpr const char* UpdateSE = "GOM_UpdateSE";
    static constexpr const char* UpdateLobbyGuildChat = "GOM_UpdateLobbyGuildChat";
};

/// The player's options, which are saved as soon as they change, and the switches of this build.
class GameOptionManager : public PersistentComponent<GameOptionManager> {
public:
    static Ref<GameOptionManager> CreateInstance() { return FindOrCreate(); }

    void Describe(Fields& fields) override;

    void LoadData();
    void SaveData() const;

    /// "Korean" or "English", which is also the name of the language's column in the text tables.
    std::string GetLanguageName() const;

    /// The language's name as the player reads it.
    std::string GetLanguageUIText() const;

    /// Saves the language and reloads the texts and game data in it.
    void SetLanguageName(ELanguageType language);

    /// The language that a file of preferences keeps, which another program may have open and which is only read;
    /// empty where none is chosen in it yet.
    static std::optional<ELanguageType> LanguageKeptIn(const std::filesystem::path& preferences);

    bool IsOnLobbyGuildChat() const { return isOnLobbyGuildChat; }
    void SetOnLobbyGuildChat(bool isOn);
    bool IsOnBGM() const { return isOnBGM; }
    void SetOnBGM(bool isOn);
    bool IsOnSoundEffect() const { return isOnSoundEffect; }
    void SetOnSoundEffect(bool isOn);
    float SfxVolume() const { return sfxVolume; }
    void SetSfxVolume(float volume);

    // The backend keeps these two, and reports them as numbers.
    bool IsActiveNoticePush() const { return isActiveNoticePush; }
    void SetNoticePush(int flag) { isActiveNoticePush = flag > 0; }
    bool IsActiveNightPush() const { return isActiveNightPush; }
    void SetNightPush(int flag) { isActiveNightPush = flag > 0; }
    bool isActiveAllNoticePush() const { return isActiveNoticePush && isActiveNightPush; }

    /// Whether assets come from downloaded bundles. False while there is no instance.
    static bool IsBundleLoad() { return Instance() && Instance()->isBundleLoads; }

    static std::string StoreTypeStr() { return "GOOGLEPLAY"; }

    /// Setting it neither saves nor reloads; `SetLanguageName` does.
    ELanguageType languageType = ELanguageType::KOREAN;

    // The switches of the build, which its first scene sets.
    bool isBundleLoads = false;
    bool useDeveloperLogin = true;

protected:
    void OnWake() override;

private:
    void SaveAndAnnounce(const char* message) const;

    bool isActiveNoticePush = false;
    bool isActiveNightPush = false;
    bool isOnLobbyGuildChat = true;
    bool isOnBGM = true;
    bool isOnSoundEffect = true;
    float sfxVolume = 1;
};

}  // namespace duelgate
