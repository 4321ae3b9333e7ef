/*
 * Loads asset collections for the targets Common, Lobby and Ingame into tables by key, and answers
 * lookups from those tables. A load lists its requests, starts them as routines of the caller,
 * waits until their receivers are done, and only then copies the assets into the target's tables.
 * Once a target's loaded flag is set, a repeated load starts no requests. The getters turn their
 * argument into a key and search the tables in a fixed order, so they find only what has been
 * loaded by then. A sprite that is not found gives defaultSprite, while a missing template, sound
 * or animation controller gives an empty reference.
 */
#include "game/assets/ResourceManager.h"

#include "game/core/GlobalGameData.h"
#include "platform/animation/StateGraph.h"
#include "platform/audio/Sound.h"
#include "platform/math/Scalar.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/time/Clock.h"
#include "platform/ui/text/Font.h"

namespace duelgate {
namespace {

/// The step of the loading bar under which the Ingame resources report.
constexpr int kIngameProgressStep = 1;

int MillisecondsSince(double realTime) {
    return Truncate((Clock::RealNow() - realTime) * 1000);
}

// The order of the tables decides which value wins when a key is in more than one. An entry that
// holds an empty reference still counts as a hit and is returned without a log line. The default
// for caller is evaluated where FirstHit is called, so the log names that place and not this
// template.
template <class T>
Ref<T> FirstHit(std::string_view key, std::initializer_list<const ResourceTable<T>*> tables, std::string_view what,
                const FormatArgument& argument, std::source_location caller = std::source_location::current()) {
    for (const ResourceTable<T>* table : tables) {
        if (const Ref<T>* value = table->Find(key)) return *value;
    }
    Log::Info("{0}, {1}({2}) not found", Here(caller), what, argument);
    return {};
}

// An asset that is not a Collection is logged and leaves the table as it was, so one bad
// collection does not stop the others from being added.
template <class Collection, class Value>
void CopyInto(Ref<Asset> asset, ResourceTable<Value>& table) {
    if (const auto collection = asset.As<Collection>()) {
        collection->AddToDictionary(table);
    } else {
        Log::Error("ResourceManager : AddToDictionary, a {0} is missing.", TypeName(typeid(Collection)));
    }
}

}  // namespace

// Fonts come straight from Assets and not from a bundle request, so GetFont can be used before any
// of the loads has run.
ResourceManager::ResourceManager() {
    CopyInto<GenericAssetCollection>(Assets::Find<Asset>("FontCollection"), noneFonts);
}

// Each row pairs a path with the template type to request it under and the collection type that
// later picks the table. Several paths may share a template type, as the four Ingame_Fx rows do.
ResourceManager::Requests ResourceManager::RequestsOf(ETarget target) {
    using enum TemplateType;
    constexpr auto kAudio = ECollectionType::AudioCollection;
    constexpr auto kSprites = ECollectionType::SpriteCollection;
    constexpr auto kTemplates = ECollectionType::SceneObjectCollection;
    // The name of the type doubles as the path, so renaming such an enum value changes what is
    // requested.
    const auto templatesOf = [](TemplateType type) {
        return RecverInfo{GetTemplateCollectionName(type), type, kTemplates};
    };

    if (target == ETarget::Common) {
        return {{"CommonAudioCollection", Common_Sfx, kAudio},
                {"CommonEmoticonAnimationCollection", Common_Emoticon, ECollectionType::AnimatorCollection},
                {"EmoticonSpriteCollection", Common_Emoticon, kSprites},
                {"CardSpriteCollection", Common_UI, kSprites},
                {"CommonIconSpriteCollection", Common_UI, kSprites},
                {"CommonMarkSpriteCollection", Common_UI, kSprites},
                templatesOf(Common_UI),
                templatesOf(Common_Fx),
                templatesOf(Common_Sfx),
                templatesOf(Common_Etc)};
    }
    if (target == ETarget::Lobby) {
        return {{"LobbyAudioCollection", Lobby_Sfx, kAudio},
                {"LobbySpriteCollection", Lobby_UI, kSprites},
                {"LobbyItemSpriteCollection", Lobby_UI, kSprites},
                {"LobbyMarkSpriteCollection", Lobby_UI, kSprites},
                templatesOf(Lobby_Etc),
                templatesOf(Lobby_Fx),
                templatesOf(Lobby_Sfx),
                templatesOf(Lobby_UI)};
    }
    // Whatever is neither Common nor Lobby gets the Ingame list.
    return {{"IngameAudioCollection", Ingame_Sfx, kAudio},
            templatesOf(Ingame_Character),
            templatesOf(Ingame_Etc),
            {"Ingame_Fx_CFX", Ingame_Fx, kTemplates},
            {"Ingame_Fx_KFX", Ingame_Fx, kTemplates},
            {"Ingame_Fx_PFX", Ingame_Fx, kTemplates},
            {"Ingame_Fx_UEF", Ingame_Fx, kTemplates},
            templatesOf(Ingame_Monster_Default),
            templatesOf(Ingame_Projectile),
            templatesOf(Ingame_Sfx),
            templatesOf(Ingame_UI)};
}

// Starts all loads at once and returns without waiting. The returned list is the only way to
// follow them, since each result arrives in the recver of its request.
ResourceManager::Requests ResourceManager::StartRequests(ETarget target, Ref<Component> caller) {
    Requests requests = RequestsOf(target);
    for (const RecverInfo& request : requests) {
        caller->StartRoutine(
            AssetBundlesManager::LoadResourceAsync(request.templateType, request.path, request.recver));
    }
    return requests;
}

// Counts requests that are finished, whether or not they brought a usable asset; that is checked
// later, in CopyInto.
int ResourceManager::CountDone(const Requests& requests) {
    return Lists::CountIf(requests, [](const RecverInfo& request) { return request.recver->isDone; });
}

Routine ResourceManager::LoadTarget(ETarget target, Ref<Component> caller) {
    // Any target but Common uses the lobby flag, so Ingame has to go through
    // LoadIngameResourcesAsync.
    bool& isLoaded = target == ETarget::Common ? isLoadedCommonResources : isLoadedLobbyResources;
    if (isLoaded) {
        Log::Info("ResourceManager : already Load{0}ResourcesAsync", target);
    } else {
        const double startTime = Clock::RealNow();
        Log::Info("ResourceManager : Load{0}ResourcesAsync start", target);
        const Requests requests = StartRequests(target, caller);
        co_await Until([&] { return CountDone(requests) == Lists::Count(requests); });
        co_await NextFrame();

        // The shared materials are not among the requests of RequestsOf, so they are fetched here,
        // before the flag says that Common is loaded.
        if (target == ETarget::Common)
            CopyInto<MaterialCollection>(Assets::Find<Asset>("CommonMaterialCollection"), commonMaterials);
        AddAll(target, requests);
        Log::Info("ResourceManager : Load{0}ResourcesAsync end {1}", target, MillisecondsSince(startTime));
        // Set after the tables are filled, so a load that is cut off while waiting can be started
        // again.
        isLoaded = true;
    }
    // Both branches give up at least this one frame, so the routine never finishes within the
    // frame in which it starts.
    co_await NextFrame();
}

Routine ResourceManager::LoadIngameResourcesAsync(Ref<Component> caller,
                                                  AssetBundlesManager::ProgressCallback onUpdateProgress) {
    // The callback may be empty; progress is then dropped.
    const auto report = [&](float value) {
        if (onUpdateProgress) onUpdateProgress(value, kIngameProgressStep);
    };
    const double startTime = Clock::RealNow();
    Log::Info("ResourceManager : LoadIngameResourcesAsync start");
    if (isLoadedIngameResources) {
        Log::Info("ResourceManager : already LoadIngameResourcesAsync");
    } else {
        const Requests requests = StartRequests(ETarget::Ingame, caller);
        // Waits a frame before the first count, and reports at least once. The cast keeps the
        // fraction: 4 of the 11 requests give about 0.36, where integer division would give 0.
        do {
            co_await NextFrame();
            report(static_cast<float>(CountDone(requests)) / Lists::Count(requests));
        } while (CountDone(requests) < Lists::Count(requests));
        // A load that was cut off in its last two frames has filled the tables already.
        if (ingameTemplates.IsEmpty() && ingameAudioClips.IsEmpty()) AddAll(ETarget::Ingame, requests);
        co_await NextFrame();
    }
    // When the resources were loaded before, this is the only report, and it is what fills the
    // bar.
    report(1);
    co_await NextFrame();
    Log::Info("ResourceManager : LoadIngameResourcesAsync end {0}", MillisecondsSince(startTime));
    isLoadedIngameResources = true;
}

// Adds in the order of the list and not in that of arrival, so the tables do not depend on which
// load finished first.
void ResourceManager::AddAll(ETarget target, const Requests& requests) {
    for (const RecverInfo& request : requests) AddToDictionary(target, request.collectionType, request.recver->asset);
}

void ResourceManager::AddToDictionary(ETarget target, ECollectionType collectionType, Ref<Asset> asset) {
    // An enum can hold a value that has no name. Such a value would match no case below and be
    // dropped silently, so it is logged here.
    if (!Lists::Contains(EnumValues<ECollectionType>(), collectionType)) {
        return Log::Error("{0}, ECollectionType({1}) is not implemented.", Here(), collectionType);
    }
    if (!Lists::Contains(EnumValues<ETarget>(), target))
        return Log::Error("{0}, ETarget({1}) is not implemented.", Here(), target);

    // Returns a reference to the member table itself; a copy would be filled and thrown away. The
    // three tables passed must have the same type.
    const auto tableOf = [target](auto& common, auto& lobby, auto& ingame) -> auto& {
        return target == ETarget::Common ? common : target == ETarget::Lobby ? lobby : ingame;
    };
    switch (collectionType) {
        case ECollectionType::AudioCollection:
            return CopyInto<AudioCollection>(asset, tableOf(commonAudios, lobbyAudioClips, ingameAudioClips));
        case ECollectionType::SpriteCollection:
            return CopyInto<SpriteCollection>(asset, tableOf(commonSprites, lobbySprites, ingameSprites));
        case ECollectionType::SceneObjectCollection:
            return CopyInto<SceneObjectCollection>(asset, tableOf(commonTemplates, lobbyTemplates, ingameTemplates));
        // Controllers have no collection class of their own here and arrive in a
        // GenericAssetCollection, as the fonts do.
        case ECollectionType::AnimatorCollection:
            return CopyInto<GenericAssetCollection>(
                asset, tableOf(commonAnimationCtrlers, lobbyAnimationCtrlers, ingameAnimationCtrlers));
    }
}

// Searches in the reverse order of the sprites and sounds: a key in both the ingame and the common
// table gives the ingame template. ObjectPool::Fill leaves a key unregistered when this comes back
// empty.
Ref<Object> ResourceManager::GetTemplate(std::string_view key) const {
    return FirstHit(key, {&ingameTemplates, &lobbyTemplates, &commonTemplates}, "Template", key);
}

// Common sprites win over lobby ones, and those over ingame ones. The what and argument parameters
// serve only the log line, and caller is handed on so that the log does not name this helper.
Ref<Sprite> ResourceManager::FindSprite(std::string_view key, std::string_view what, const FormatArgument& argument,
                                        std::source_location caller) const {
    const Ref<Sprite> sprite = FirstHit(key, {&commonSprites, &lobbySprites, &ingameSprites}, what, argument, caller);
    return sprite ? sprite : defaultSprite;
}

Ref<Sprite> ResourceManager::GetRankMarkSprite(ERankRating rating) const {
    return FindSprite(GlobalGameData::GetRankMarkName(rating), "ERankRating", rating);
}

Ref<Sprite> ResourceManager::GetRankMarkBackPanelSprite(ERankRating rating) const {
    return FindSprite(GlobalGameData::GetRankMarkBackPanelName(rating), "ERankRating", rating);
}

Ref<Sprite> ResourceManager::GetCardImageSprite(std::string_view cardNo) const {
    return FindSprite(GlobalGameData::GetCardImageName(cardNo), "CardNo", cardNo);
}

Ref<Sprite> ResourceManager::GetAreaMarkSprite(std::string_view name) const {
    return FindSprite(name, "AreaMarkName", name);
}

// The table key carries a suffix, so "north" is looked up as "north_bg", while the log shows the
// plain name.
Ref<Sprite> ResourceManager::GetAreaMarkBGSprite(std::string_view name) const {
    return FindSprite(Format("{0}_bg", name), "AreaMarkBGName", name);
}

// Area "12" is looked up as "12_map".
Ref<Sprite> ResourceManager::GetIngameMapSkinSprite(std::string_view areaNo) const {
    return FindSprite(Format("{0}_map", areaNo), "Map AreaNo", areaNo);
}

Ref<Sprite> ResourceManager::GetCharacterSkillIconSprite(std::string_view skillNo) const {
    return FindSprite(skillNo, "SkillNo", skillNo);
}

Ref<Sprite> ResourceManager::GetCardCountBarSprite(bool isEnough) const {
    return FindSprite(isEnough ? "card_count_bar_enough" : "card_count_bar_notEnough", "CardCountBar", isEnough);
}

Ref<Sprite> ResourceManager::GetCardFrameImageSprite(ECardClass cardClass) const {
    return FindSprite(GlobalGameData::GetCardFrameName(cardClass), "ECardClass", cardClass);
}

Ref<Sprite> ResourceManager::GetFxCardFrameImageSprite(ECardClass cardClass) const {
    return FindSprite(GlobalGameData::GetFxCardFrameName(cardClass), "ECardClass", cardClass);
}

Ref<Sprite> ResourceManager::GetMonsterFrameImageSprite(ECardClass cardClass) const {
    return FindSprite(GlobalGameData::GetMonsterFrameName(cardClass), "ECardClass", cardClass);
}

Ref<Sprite> ResourceManager::GetGuildMarkSprite(std::string_view markNo) const {
    return FindSprite(markNo, "MarkNo", markNo);
}

Ref<Sprite> ResourceManager::GetRewardIconSprite(ERewardType type) const {
    return FindSprite(GlobalGameData::GetRewardIconName(type), "RewardType", type);
}

Ref<Sprite> ResourceManager::GetRewardIconSprite(std::string_view iconName) const {
    return FindSprite(iconName, "RewardIcon", iconName);
}

Ref<Sprite> ResourceManager::GetAdventureTitleSprite(std::string_view adventureNo) const {
    return FindSprite(adventureNo, "AdvNo", adventureNo);
}

Ref<Sprite> ResourceManager::GetLobbyShopItemSprite(std::string_view spriteName) const {
    return FindSprite(spriteName, "LobbyShopItem", spriteName);
}

Ref<Sprite> ResourceManager::GetEmoticonSprite(std::string_view emoticonId) const {
    return FindSprite(emoticonId, "Emoticon", emoticonId);
}

// Reads the common table alone and logs nothing on a miss. Before Common is loaded, or for a type
// not listed, the result is defaultSprite.
Ref<Sprite> ResourceManager::GetCardTypeImageSprite(ECardType type) const {
    switch (type) {
        case ECardType::BuildingCharacter: return commonSprites.ValueOr("Building_Emblem", defaultSprite);
        case ECardType::Character: return commonSprites.ValueOr("Unit_Emblem", defaultSprite);
        case ECardType::Spell: return commonSprites.ValueOr("Spell_Emblem", defaultSprite);
        default: return defaultSprite;
    }
}

// There is no default controller, so a caller must expect an empty reference.
Ref<AnimationController> ResourceManager::GetEmoticonAnimatorController(std::string_view emoticonId) const {
    return FirstHit(emoticonId, {&commonAnimationCtrlers, &lobbyAnimationCtrlers, &ingameAnimationCtrlers},
                    "EmoticonAnimatorController", emoticonId);
}

Ref<Sound> ResourceManager::GetAudioClip(std::string_view key) const {
    return FirstHit(key, {&commonAudios, &lobbyAudioClips, &ingameAudioClips}, "AudioClip", key);
}

// Tries the style's own name, then "Default", and returns an empty reference if neither is there.
// An unknown style is logged but still goes through the same fallback.
Ref<Font> ResourceManager::GetFont(ETextStyle style) const {
    if (!Lists::Contains(EnumValues<ETextStyle>(), style))
        Log::Info("{0}, ETextStyle({1}) is not implemented.", Here(), style);
    const Ref<Font> font = noneFonts.ValueOr(NameOf(style), noneFonts.ValueOr("Default"));
    if (!font) Log::Info("{0}, Default Font can't found.", Here());
    return font;
}

// Relies on the order of the enum: only types from Ingame_Character to Lobby_Etc have a
// collection. A type passed to templatesOf has to lie in that range, or its request gets an empty
// path.
std::string ResourceManager::GetTemplateCollectionName(TemplateType type) {
    if (type >= TemplateType::Ingame_Character && type <= TemplateType::Lobby_Etc) return NameOf(type);
    Log::Error("{0}, TemplateType({1}) has no collection name.", Here(), type);
    return "";
}

}  // namespace duelgate
