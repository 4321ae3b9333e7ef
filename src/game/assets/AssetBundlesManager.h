#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/assets/BundleSet.h"
#include "game/assets/TemplateType.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Component.h"

namespace duelgate {

/// The downloaded bundles: opens those of a load target together, and finds an asset by its group and name. While
/// `GameOptionManager::IsBundleLoad` is off, every target counts as open and every asset comes from the program's own
/// pack folder.
class AssetBundlesManager : public Tracked {
public:
    NAMED_MEMBER_ENUM(ETarget, Common, Ingame, Lobby);

    /// How far a step is, from 0 to 1. May be empty.
    using ProgressCallback = std::function<void(float value, int step)>;

    /// Takes the result of an asynchronous request. Every request ends with `isDone`, whether or not it found anything.
    template <class T>
    struct Recver {
        bool isDone = false;
        Ref<T> asset;
    };
    using AsyncRecver = Recver<Asset>;

    /// Empty before the first `CreateAsync`.
    static Ref<AssetBundlesManager> Instance();

    /// Where the bundles and their lists are downloaded to. A program without a profile downloads nothing, and has
    /// the bundles of its pack folder.
    static std::filesystem::path Path();

    /// Loads what is Common: the bundles (step 0), the data tables (1) and the resources (2). Run again, it loads
    /// only what an interrupted run left out. `caller` hosts the loads.
    static Routine CreateAsync(Ref<Component> caller, ProgressCallback onUpdateProgress = {});

    /// Empty if the group has no `T` of that name.
    template <class T>
    static Ref<T> LoadResource(TemplateType type, const std::string& name) {
        if (!UsesDownloads()) return LoadPacked<T>(name);
        return Instance() ? Instance()->LoadResourceFromAssetBundle<T>(type, name) : nullptr;
    }

    template <class T>
    static Routine LoadResourceAsync(TemplateType type, std::string name, std::shared_ptr<Recver<T>> recver,
                                     std::function<void(float)> onUpdateProgress = {});

    AssetBundlesManager();

    Routine LoadCommonAssetAsync(Ref<Component> caller) { return LoadTarget(ETarget::Common, caller, {}); }
    Routine LoadLobbyAssetAsync(Ref<Component> caller) { return LoadTarget(ETarget::Lobby, caller, {}); }
    Routine LoadIngameAssetAsync(Ref<Component> caller, ProgressCallback onUpdateProgress = {}) {
        return LoadTarget(ETarget::Ingame, caller, std::move(onUpdateProgress));
    }

    bool IsLoadedCommonAssets() const { return IsLoaded(ETarget::Common); }
    bool IsLoadedLobbyAssets() const { return IsLoaded(ETarget::Lobby); }
    bool IsLoadedInGameAssets() const { return IsLoaded(ETarget::Ingame); }
    bool IsLoadedAllAssets() const { return IsLoadedCommonAssets() && IsLoadedLobbyAssets() && IsLoadedInGameAssets(); }

    // These count groups, some of which have several files.
    int GetTotalCommonAssetCount() const { return TotalCount(ETarget::Common); }
    int GetTotalLobbyAssetCount() const { return TotalCount(ETarget::Lobby); }
    int GetTotalIngameAssetCount() const { return TotalCount(ETarget::Ingame); }
    int GetTotalAllAssetCount() const;
    int GetLoadedCommonAssetCount() const { return LoadedCount(ETarget::Common); }
    int GetLoadedLobbyAssetCount() const { return LoadedCount(ETarget::Lobby); }
    int GetLoadedIngameAssetCount() const { return LoadedCount(ETarget::Ingame); }
    int GetLoadedAllAssetCount() const;

    /// Closes nothing: the resource registry and the pools hold on to a target's assets for the next match.
    void UnloadAssets(ETarget target) const;

    void UnloadCommonAssets() { Unload(ETarget::Common); }
    void UnloadLobbyAssets() { Unload(ETarget::Lobby); }
    void UnloadIngameAssets() { Unload(ETarget::Ingame); }

    template <class T>
    Ref<T> LoadResourceFromAssetBundle(TemplateType type, const std::string& name) const {
        Log::Info("{0}, TemplateType({1}) Name({2})", Here(), type, name);
        const BundleSetList* files = FilesOf(type, ThisMethod());
        return files ? files->LoadAsset<T>(name) : nullptr;
    }

    /// Nothing if no bundle of the group has that name.
    template <class T = Asset>
    std::optional<AssetRequest<T>> LoadResourceFromAssetBundleAsync(TemplateType type, const std::string& name) const {
        const BundleSetList* files = FilesOf(type, ThisMethod());
        return files ? files->LoadAssetAsync<T>(name) : std::nullopt;
    }

private:
    struct Group {
        ETarget target;
        std::optional<TemplateType> type;  // None for scenes and what only they use: nobody asks for those by name.
        BundleSetList files;
    };

    static bool UsesDownloads();
    static void OpenPackedBundles();

    template <class T>
    static Ref<T> LoadPacked(const std::string& name) {
        OpenPackedBundles();
        return Assets::FindByName<T>(name);
    }

    Routine LoadTarget(ETarget target, Ref<Component> caller, ProgressCallback onUpdateProgress);
    Routine OpenFiles(ETarget target, Ref<Component> caller, ProgressCallback onUpdateProgress);
    void Unload(ETarget target);
    bool IsLoaded(ETarget target) const;
    int TotalCount(ETarget target) const;
    int LoadedCount(ETarget target) const;
    const BundleSetList* FilesOf(TemplateType type, std::string_view operation) const;

    std::vector<Group> groups;
};

template <class T>
Routine AssetBundlesManager::LoadResourceAsync(TemplateType type, std::string name, std::shared_ptr<Recver<T>> recver,
                                               std::function<void(float)> onUpdateProgress) {
    std::optional<AssetRequest<T>> request;
    if (!UsesDownloads()) {
        request.emplace([name] { return LoadPacked<T>(name); });
    } else if (Instance()) {
        request = Instance()->LoadResourceFromAssetBundleAsync<T>(type, name);
    }
    while (request && !request->IsDone()) {
        co_await NextFrame();
        if (onUpdateProgress) onUpdateProgress(request->Progress());
    }
    recver->asset = request ? request->GetAsset() : nullptr;
    recver->isDone = true;
}

}  // namespace duelgate
