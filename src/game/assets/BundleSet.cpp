#include "game/assets/BundleSet.h"

#include <algorithm>

#include "platform/collections/Lists.h"

namespace duelgate {

Routine BundleSet::LoadBundleAsync() {
    co_await NextFrame();
    if (!isLoaded) LoadAsset(path);
}

void BundleSet::LoadAsset(const std::filesystem::path& file) {
    UnloadAsset();
    bundle = Assets::Open(file);
    isLoaded = true;
}

void BundleSet::UnloadAsset() {
    if (bundle) Assets::Close(bundle);
    isLoaded = false;
}

bool BundleSetList::IsLoaded() const {
    return std::ranges::all_of(bundles, &BundleSet::IsLoaded);
}

void BundleSetList::UnloadAsset() {
    for (BundleSet& member : bundles) member.UnloadAsset();
}

const BundleSet* BundleSetList::HolderOf(std::string_view name) const {
    return Lists::Find(bundles, [&](const BundleSet& member) { return member.Contains(name); });
}

}  // namespace duelgate
