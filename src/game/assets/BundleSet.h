#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/AssetRequest.h"
#include "platform/assets/Assets.h"
#include "platform/routine/Routine.h"

namespace duelgate {

/// One downloaded bundle file.
class BundleSet : public Tracked {
public:
    explicit BundleSet(std::filesystem::path path) : path(std::move(path)) {}

    std::string Name() const { return path.filename().string(); }

    /// Whether opening has ended. A file that is missing or damaged counts too, and then holds nothing.
    bool IsLoaded() const { return isLoaded; }

    /// Opens the file in the next frame, unless it is open by then. A file that does not match the digest that the
    /// bundle list keeps for it is downloaded again first; if the server's copy does not match either, nothing is
    /// opened and the player is told.
    Routine LoadBundleAsync();

    /// The SHA-256 of the bytes, in hex, that the file must have to be opened; empty to open it unchecked.
    void Expect(std::string digest) { expectedDigest = std::move(digest); }

    /// Opens that file at once.
    void LoadAsset(const std::filesystem::path& file);

    /// Closes the bundle. Every reference to its assets becomes empty.
    void UnloadAsset();

    bool Contains(std::string_view name) const { return bundle && bundle->Contains(name); }

    template <class T>
    Ref<T> LoadAsset(std::string_view name) const {
        return bundle ? bundle->FindByName<T>(name) : nullptr;
    }

    template <class T = Asset>
    AssetRequest<T> LoadAssetAsync(std::string name) const {
        return AssetRequest<T>([self = Ref(this), name] { return self ? self->LoadAsset<T>(name) : nullptr; });
    }

private:
    std::filesystem::path path;
    std::string expectedDigest;
    bool isLoaded = false;
    Ref<Bundle> bundle;
};

/// Bundle files that count as one. An asset comes from the first that has its name.
class BundleSetList {
public:
    explicit BundleSetList(const std::vector<std::filesystem::path>& paths) : bundles(paths.begin(), paths.end()) {}

    bool IsLoaded() const;
    void UnloadAsset();

    template <class T>
    Ref<T> LoadAsset(std::string_view name) const {
        const BundleSet* holder = HolderOf(name);
        return holder ? holder->LoadAsset<T>(name) : nullptr;
    }

    template <class T = Asset>
    std::optional<AssetRequest<T>> LoadAssetAsync(const std::string& name) const {
        const BundleSet* holder = HolderOf(name);
        return holder ? std::optional(holder->LoadAssetAsync<T>(name)) : std::nullopt;
    }

    std::vector<BundleSet> bundles;

private:
    const BundleSet* HolderOf(std::string_view name) const;
};

}  // namespace duelgate
