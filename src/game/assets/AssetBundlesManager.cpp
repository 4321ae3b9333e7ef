/*
 * Keeps the downloaded bundles in groups by load target and template type, and opens or closes a
 * target's files together. `CreateAsync` makes the one instance, then awaits the common bundles,
 * data tables and resources in that order. `LoadTarget` chooses between the program's own pack and
 * the downloads, and leaves the downloads to `OpenFiles`, which polls them once a frame. Whether a
 * target is loaded is not stored here: it is counted afresh from the state of its files.
 */
#include "game/assets/AssetBundlesManager.h"

#include "game/assets/NewGameUpdater.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/StorageMaster.h"
#include "platform/collections/Lists.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr int kBundleStep = 0;
constexpr int kDataStep = 1;
constexpr int kResourceStep = 2;

PerRun<std::optional<AssetBundlesManager>> instance;
PerRun<bool> arePackedBundlesOpen;

void Report(const AssetBundlesManager::ProgressCallback& onUpdateProgress, float value, int step = kBundleStep) {
    if (onUpdateProgress) onUpdateProgress(value, step);
}

// `has_value` comes first because `value()` throws on an empty optional. One unfinished part of
// the three is enough to send `CreateAsync` through its full path again.
bool IsAllCommonLoaded() {
    return instance->has_value() && instance->value().IsLoadedCommonAssets() &&
           StorageMaster::Instance().IsLoadedCommonData() && ResourceManager::Instance().IsLoadedCommonResources();
}

}  // namespace

AssetBundlesManager::AssetBundlesManager() {
    // The paths are fixed here: `Path()` is asked when the manager is built, and a profile opened
    // later does not move them. A group added with `{}` has no type, so `FilesOf` cannot find it.
    const auto add = [this](ETarget target, std::optional<TemplateType> type, const std::vector<const char*>& names) {
        const auto paths = Lists::Map(names, [](const char* name) { return Path() / name; });
        groups.push_back({target, type, BundleSetList(paths)});
    };
    using enum ETarget;
    using enum TemplateType;

    // In the order in which they are opened.
    add(Common, Common_Xml, {"common_xml"});
    add(Common, Common_Emoticon, {"common_emoticon"});
    add(Common, Common_Fx, {"common_fx"});
    add(Common, Common_Etc, {"common_etc"});
    add(Common, Common_Sfx, {"common_sfx"});
    add(Common, {}, {"gamescene"});
    // Two files in one group: it counts as loaded once both are, and a name that is in both comes
    // from `common_ui`, the first.
    add(Common, Common_UI, {"common_ui", "common_ui_skillIcon"});

    add(Lobby, Lobby_UI, {"lobby_ui"});
    add(Lobby, Lobby_Fx, {"lobby_fx"});
    add(Lobby, Lobby_Etc, {"lobby_etc"});
    add(Lobby, Lobby_Sfx, {"lobby_sfx"});

    add(Ingame, {}, {"ingame_basic_resource"});
    add(Ingame, Ingame_Monster_Default, {"ingame_monster_default"});
    add(Ingame, Ingame_Projectile, {"ingame_projectile"});
    add(Ingame, Ingame_UI, {"ingame_ui"});
    add(Ingame, Ingame_Fx, {"ingame_fx"});
    add(Ingame, Ingame_Etc, {"ingame_etc"});
    add(Ingame, Ingame_Sfx, {"ingame_sfx"});
    add(Ingame, {}, {"ingame_map_basic", "ingame_map_basic_portal", "ingame_map_basic_spellstone"});
    add(Ingame, Ingame_Character,
        {"ingame_character", "ingame_character_00_09", "ingame_character_10_19", "ingame_character_20_39",
         "ingame_character_40_49", "ingame_character_50_59", "ingame_character_1000_1019", "ingame_character_2000_2019",
         "ingame_character_3000_3019"});
}

Ref<AssetBundlesManager> AssetBundlesManager::Instance() {
    return instance->has_value() ? &instance->value() : nullptr;
}

std::filesystem::path AssetBundlesManager::Path() {
    return Profile::IsOpen() ? Profile::DataFolder() : Assets::PackFolder() / Assets::kBundleFolder;
}

Routine AssetBundlesManager::CreateAsync(Ref<Component> caller, ProgressCallback onUpdateProgress) {
    Log::Info("CreateAsync() enter");
    // On this path only step 0 is reported, so a listener must not wait for steps 1 and 2.
    if (IsAllCommonLoaded()) {
        co_await NextFrame();
        Report(onUpdateProgress, 1, kBundleStep);
        Log::Info("AssetManager : Already Created!!");
    } else {
        // Emplacing over an existing instance would destroy its groups, and with them the record
        // of which files are open.
        if (!Instance()) instance->emplace();
        co_await Instance()->LoadCommonAssetAsync(caller);
        Report(onUpdateProgress, 1, kBundleStep);
        co_await StorageMaster::Instance().LoadCommonDataAsync();
        Report(onUpdateProgress, 1, kDataStep);
        co_await ResourceManager::Instance().LoadCommonResourcesAsync(caller);
        Report(onUpdateProgress, 1, kResourceStep);
    }
    Log::Info("CreateAsync() exit");
}

int AssetBundlesManager::GetTotalAllAssetCount() const {
    return Lists::Count(groups);
}

int AssetBundlesManager::GetLoadedAllAssetCount() const {
    return Lists::CountIf(groups, [](const Group& group) { return group.files.IsLoaded(); });
}

void AssetBundlesManager::UnloadAssets(ETarget target) const {
    Log::Info("UnloadAssets Asset {0}", target);
}

bool AssetBundlesManager::UsesDownloads() {
    return GameOptionManager::IsBundleLoad();
}

void AssetBundlesManager::OpenPackedBundles() {
    // `BuiltIn()` is tested first, so while it fails the flag stays unset and a later call tries
    // again. The exchange then lets only the first successful test of a run open the bundles.
    if (Assets::BuiltIn() && !std::exchange(*arePackedBundlesOpen, true)) Assets::OpenPackedBundles();
}

Routine AssetBundlesManager::LoadTarget(ETarget target, Ref<Component> caller, ProgressCallback onUpdateProgress) {
    const DateTime start = Clock::UtcNow();
    const std::string operation = Format("{0} : Load{1}AssetAsync", ClassName(), target);
    Log::Info("{0} start", operation);

    // Scenes are found by name in whatever is open, and never asked for here.
    if (!UsesDownloads()) OpenPackedBundles();

    // With downloads off this is the branch taken, since `IsLoaded` then answers true for any
    // target. The routine still reports 1 and takes a frame.
    if (IsLoaded(target)) {
        Report(onUpdateProgress, 1);
        co_await NextFrame();
    } else {
        co_await OpenFiles(target, caller, onUpdateProgress);
        if (target == ETarget::Common) Log::Info("{0} success", operation);
        if (target == ETarget::Ingame) co_await NextFrame();
        Report(onUpdateProgress, 1);
    }
    Log::Info("{0} end {1}", operation, (Clock::UtcNow() - start).TotalMilliseconds());
}

Routine AssetBundlesManager::OpenFiles(ETarget target, Ref<Component> caller, ProgressCallback onUpdateProgress) {
    // Pointers into `groups` stay valid across the frames below, because only the constructor adds
    // to it.
    std::vector<BundleSet*> files;
    const auto digests = NewGameUpdater::ListedDigests();
    for (Group& group : groups) {
        if (group.target != target) continue;
        for (BundleSet& file : group.files.bundles) files.push_back(&file);
    }
    for (BundleSet* file : files) {
        const auto digest = digests.find(file->Name());
        // The digest must be set before the loads start, as they compare against it. A file that
        // is not in the list gets an empty digest, which also clears an earlier one, and is opened
        // unchecked.
        file->Expect(digest == digests.end() ? std::string() : digest->second);
    }

    Report(onUpdateProgress, 0);
    // The files load side by side on `caller`; this routine only watches their flags.
    for (BundleSet* file : files) caller->StartRoutine(file->LoadBundleAsync());
    while (true) {
        const int loadedCount = Lists::CountIf(files, &BundleSet::IsLoaded);
        // Progress counts files, not groups: Common has 8 files in 7 groups, so 4 open files give
        // 4 / 8 = 0.5. The loop ends even when a file is damaged, because a failed load also sets
        // its flag.
        Report(onUpdateProgress, static_cast<float>(loadedCount) / static_cast<float>(files.size()));
        if (loadedCount == Lists::Count(files)) break;
        co_await NextFrame();
    }
}

void AssetBundlesManager::Unload(ETarget target) {
    Log::Info("Unload{0}Assets", target);
    for (Group& group : groups) {
        if (group.target == target) group.files.UnloadAsset();
    }
}

bool AssetBundlesManager::IsLoaded(ETarget target) const {
    // With downloads off `LoadTarget` opens none of the group files, so the counts would not
    // match; hence the option is tested first.
    return !UsesDownloads() || LoadedCount(target) == TotalCount(target);
}

int AssetBundlesManager::TotalCount(ETarget target) const {
    return Lists::CountIf(groups, [&](const Group& group) { return group.target == target; });
}

int AssetBundlesManager::LoadedCount(ETarget target) const {
    // A group with one file still closed does not count: with `common_ui` open and
    // `common_ui_skillIcon` not, Common has at most 6 of its 7.
    return Lists::CountIf(groups, [&](const Group& group) { return group.target == target && group.files.IsLoaded(); });
}

const BundleSetList* AssetBundlesManager::FilesOf(TemplateType type, std::string_view operation) const {
    // An empty `type` equals no `TemplateType`, so untyped groups are passed over. The result
    // points into `groups` and lives as long as the manager.
    if (const Group* group = Lists::Find(groups, [&](const Group& each) { return each.type == type; })) {
        return &group->files;
    }
    Log::Error("{0} : {1}, TemplateType({2}) is not implemented.", ClassName(), operation, type);
    return nullptr;
}

}  // namespace duelgate
