#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/backend/SpellData2Response.h"
#include "game/battle/skills/SkillDataStorage.h"
#include "game/battle/skills/SpellDataStorage.h"
#include "game/battle/skills/UICharacterSkillData.h"
#include "game/battle/units/UnitDataStorage.h"
#include "game/core/BaseSingleton.h"
#include "game/core/GenericCollection.h"
#include "game/core/GenericStorage.h"
#include "game/core/UICardData.h"
#include "game/ui/popups/UIQuestData.h"
#include "platform/routine/Routine.h"

namespace duelgate {

/// The game's fixed data, once it is read from the tables: cards, units, spells and skills are Common, and the quest
/// texts belong to the Lobby. Names and explanations are in the language of the options at the time of the load.
///
/// Records are shared with whoever looks them up, and stay valid for them after a release. Every `TryGet` answers null
/// on a miss.
class StorageMaster : public BaseSingleton<StorageMaster> {
public:
    NAMED_MEMBER_ENUM(ETarget, Common, Ingame, Lobby);

    struct Common {
        /// A `UIUnitCardData` or a `UISpellCardData`.
        static std::shared_ptr<UICardData> TryGetUICardData(std::string_view cardNo);
        static std::shared_ptr<UISpellCardData> TryGetUISpellCardData(std::string_view spellKey);
        static std::shared_ptr<UICharacterSkillData> TryGetUICharacterSkillData(std::string_view skillKey);
        static std::shared_ptr<const CharacterData> TryGetCharacterData(std::string_view unitKey, int level);
        static std::shared_ptr<const MonsterData> TryGetMonsterData(std::string_view unitKey, int level);
    };

    struct Lobby {
        static std::optional<UIQuestData> TryGetUIQuestData(std::string_view questNo);
    };

    static std::shared_ptr<CardData> TryGetCardData(std::string_view cardNo);
    static std::shared_ptr<const CharacterData> TryGetCharacterData(std::string_view unitKey, int level);
    static std::shared_ptr<const MonsterData> TryGetMonsterData(std::string_view unitKey, int level);
    static std::shared_ptr<const SpellData> TryGetSpellData(std::string_view spellKey, int level);
    static std::shared_ptr<const SkillData> TryGetSkillData(std::string_view skillKey, int unitLevel);

    /// In whole points; 1 for what has no cost.
    static int GetCardCost(std::string_view cardNo);

    // Each ends at once if its target is loaded. Run them one after another: nothing marks a load in progress.
    Routine LoadCommonDataAsync();
    Routine LoadLobbyDataAsync();
    Routine LoadIngameDataAsync();

    /// Loads a target within the call.
    void Initialize(ETarget target);
    void Release(ETarget target);

    bool IsLoadedCommonData() const { return isLoadedCommonData; }
    bool IsLoadedLobbyData() const { return isLoadedLobbyData; }
    bool IsLoadedIngameData() const { return isLoadedIngameData; }
    bool isLoadedAllDatas() const { return GetLoadedDataCount() == GetTotalDataCount(); }
    int GetLoadedDataCount() const { return isLoadedCommonData + isLoadedLobbyData + isLoadedIngameData; }
    static int GetTotalDataCount() { return 3; }

    // The backend client and the match server put records straight into these.
    GenericCollection<UICardData> uiCardStorage;
    GenericCollection<UICharacterSkillData> uiCharacterSkillStorage;
    GenericCollection<UISpellCardData> uiSpellCardStorage;
    GenericStorage<CardData> cardDataStorage;
    CharacterDataStorage characterStorage;
    MonsterDataStorage monsterStorage;
    SpellDataStorage spellStorage;
    SkillDataStorage skillStorage;
    GenericStorage<SpellData2Response> spellJsonStorage;  ///< By spell key, "_" and level. No table fills it.
    GenericStructCollection<UIQuestData> uiQuestStorage;

private:
    void LoadCommonData();
    void ClearCommonData();

    /// Null for an unknown target, which is logged.
    bool* FlagOf(ETarget target, std::string_view caller);

    bool isLoadedCommonData = false;
    bool isLoadedLobbyData = false;
    bool isLoadedIngameData = false;
};

}  // namespace duelgate
