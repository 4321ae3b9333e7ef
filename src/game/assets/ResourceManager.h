#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/Collections.h"
#include "game/core/BaseSingleton.h"
#include "game/core/ECardClass.h"
#include "game/core/ECardType.h"
#include "game/core/ERankRating.h"
#include "game/lobby/data/ERewardType.h"

namespace duelgate {

class AnimationController;
class Font;

NAMED_ENUM(ETextStyle, Style1, Style2, Style3, Style4);

/// Sprites, templates, sounds, controllers, materials and fonts by key. A load target's collections are copied into its
/// tables once, and stay for the run. A look-up that misses logs it and answers the default sprite, or nothing.
class ResourceManager : public BaseSingleton<ResourceManager> {
public:
    using ETarget = AssetBundlesManager::ETarget;
    NAMED_MEMBER_ENUM(ECollectionType, AudioCollection, SpriteCollection, SceneObjectCollection, AnimatorCollection);

    ResourceManager();

    // `caller` hosts the requests. Run one load at a time.
    Routine LoadCommonResourcesAsync(Ref<Component> caller) { return LoadTarget(ETarget::Common, caller); }
    Routine LoadLobbyResourcesAsync(Ref<Component> caller) { return LoadTarget(ETarget::Lobby, caller); }
    Routine LoadIngameResourcesAsync(Ref<Component> caller,
                                     AssetBundlesManager::ProgressCallback onUpdateProgress = {});

    void AddToDictionary(ETarget target, ECollectionType collectionType, Ref<Asset> asset);

    /// Frees nothing: the pools and the next match go on using the tables.
    void Release(ETarget) {}

    bool IsLoadedCommonResources() const { return isLoadedCommonResources; }
    bool IsLoadedLobbyResources() const { return isLoadedLobbyResources; }
    bool IsLoadedIngameResources() const { return isLoadedIngameResources; }
    bool isLoadedAllResources() const { return GetLoadedResourceCount() == GetTotalResourceCount(); }
    int GetLoadedResourceCount() const {
        return isLoadedCommonResources + isLoadedLobbyResources + isLoadedIngameResources;
    }
    int GetTotalResourceCount() const { return 3; }

    /// Searches Ingame, Lobby and Common. All other look-ups search the other way round.
    Ref<Object> GetTemplate(std::string_view key) const;

    Ref<Sprite> GetRankMarkSprite(ERankRating rating) const;
    Ref<Sprite> GetRankMarkBackPanelSprite(ERankRating rating) const;
    Ref<Sprite> GetCardImageSprite(std::string_view cardNo) const;
    Ref<Sprite> GetAreaMarkSprite(std::string_view name) const;
    Ref<Sprite> GetAreaMarkBGSprite(std::string_view name) const;
    Ref<Sprite> GetIngameMapSkinSprite(std::string_view areaNo) const;
    Ref<Sprite> GetCharacterSkillIconSprite(std::string_view skillNo) const;
    Ref<Sprite> GetCardCountBarSprite(bool isEnough) const;
    Ref<Sprite> GetCardFrameImageSprite(ECardClass cardClass) const;
    Ref<Sprite> GetFxCardFrameImageSprite(ECardClass cardClass) const;
    Ref<Sprite> GetMonsterFrameImageSprite(ECardClass cardClass) const;
    Ref<Sprite> GetCardTypeImageSprite(ECardType type) const;
    Ref<Sprite> GetGuildMarkSprite(std::string_view markNo) const;
    Ref<Sprite> GetRewardIconSprite(ERewardType type) const;
    Ref<Sprite> GetRewardIconSprite(std::string_view iconName) const;
    Ref<Sprite> GetAdventureTitleSprite(std::string_view adventureNo) const;
    Ref<Sprite> GetLobbyShopItemSprite(std::string_view spriteName) const;
    Ref<Sprite> GetEmoticonSprite(std::string_view emoticonId) const;
    Ref<AnimationController> GetEmoticonAnimatorController(std::string_view emoticonId) const;
    Ref<Sound> GetAudioClip(std::string_view key) const;
    Ref<Font> GetFont(ETextStyle style) const;

    /// Every `T` in a folder of the built-in assets, by name.
    template <class T>
    static ResourceTable<T> LoadResources(const std::string& folderName) {
        ResourceTable<T> table;
        for (const Ref<T> asset : Assets::BuiltIn()->LoadAll<T>(folderName + "/")) table.TryAdd(asset->Name(), asset);
        return table;
    }

    template <class T>
    static AssetRequest<T> LoadResourcesAsync(std::string path) {
        return AssetRequest<T>([path = std::move(path)] { return Assets::BuiltIn()->FindById<T>(path); });
    }

    /// The name of the collection that holds an asset group's templates.
    static std::string GetTemplateCollectionName(TemplateType type);

    Ref<Sprite> defaultSprite;

    // Screens read the tables directly where a miss is no mistake.
    ResourceTable<Font> noneFonts;
    ResourceTable<Object> commonTemplates, lobbyTemplates, ingameTemplates;
    ResourceTable<Sprite> commonSprites, lobbySprites, ingameSprites;
    ResourceTable<Sound> commonAudios, lobbyAudioClips, ingameAudioClips;
    ResourceTable<AnimationController> commonAnimationCtrlers, lobbyAnimationCtrlers, ingameAnimationCtrlers;
    ResourceTable<Material> commonMaterials, ingameMaterials;

private:
    /// One collection that is being fetched.
    struct RecverInfo {
        std::string path;
        TemplateType templateType;
        ECollectionType collectionType;
        std::shared_ptr<AssetBundlesManager::AsyncRecver> recver = std::make_shared<AssetBundlesManager::AsyncRecver>();
    };
    using Requests = std::vector<RecverInfo>;

    static Requests RequestsOf(ETarget target);
    static Requests StartRequests(ETarget target, Ref<Component> caller);
    static int CountDone(const Requests& requests);
    Routine LoadTarget(ETarget target, Ref<Component> caller);
    void AddAll(ETarget target, const Requests& requests);

    /// A miss is logged as "<what>(<argument>) not found", in the name of the caller.
    Ref<Sprite> FindSprite(std::string_view key, std::string_view what, const FormatArgument& argument,
                           std::source_location caller = std::source_location::current()) const;

    bool isLoadedCommonResources = false;
    bool isLoadedIngameResources = false;
    bool isLoadedLobbyResources = false;
};

}  // namespace duelgate
