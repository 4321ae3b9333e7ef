/*
 * Keeps the open bundles and loads their assets on demand. Opening a bundle only indexes its
 * entries; a lookup reaches Bundle::Load, which makes the object, tests its class and only then
 * decodes the document. Lookups across bundles follow the order of opening. Closing expires a
 * bundle and its assets first and gives up the memory later, through Lifecycle. OpenPack sets the
 * folder that OpenPackedBundles lists, so it comes first.
 */
#include "platform/assets/Assets.h"

#include <algorithm>
#include <set>

#include "platform/assets/BundleFile.h"
#include "platform/object/Lifecycle.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"

namespace duelgate {
namespace {

std::vector<std::unique_ptr<Bundle>> bundles;
std::filesystem::path packFolder;
Ref<Bundle> builtIn;

/// What `read` gives, or nothing if the bundle is damaged there.
template <class Value>
std::optional<Value> ReadOrReport(const std::function<Value()>& read, std::string_view bundleName) {
    try {
        return read();
    } catch (const std::exception& error) {
        Log::Error("The bundle {0} cannot be read: {1}", bundleName, error.what());
        return std::nullopt;
    }
}

}  // namespace

struct Bundle::Entry {
    // Unusable is final: an entry of an unknown class or with an unreadable document is not tried
    // again, and its error is logged once.
    enum class State { Packed, Loaded, Unusable };

    PackedAsset packed;
    std::unique_ptr<Asset> asset;  // Made before it is loaded, to tell its class.
    State state = State::Packed;
};

Bundle::Bundle(std::string name, std::vector<PackedAsset> assets) : name(std::move(name)) {
    for (PackedAsset& packed : assets) entries.push_back({std::move(packed)});
    // The indexes point into `entries`, so they are filled only once the vector has stopped
    // growing.
    for (Entry& entry : entries) {
        const std::string& id = entry.packed.id;
        byId.emplace(id, &entry);
        // "ui/Dialog" is filed under "Dialog". Without a slash, npos + 1 wraps to 0 and the whole
        // id is the name.
        byName.emplace(id.substr(id.rfind('/') + 1), &entry);
    }
}

Bundle::~Bundle() = default;

bool Bundle::Contains(std::string_view assetName, std::string_view className) const {
    const auto [first, last] = byName.equal_range(assetName);
    // Compares the packed class name, so nothing is loaded, but a derived class does not match its
    // base.
    return std::any_of(first, last, [&](const auto& match) { return match.second->packed.className == className; });
}

Ref<Asset> Bundle::Find(const Index& index, std::string_view key, Filter filter) {
    for (auto [match, end] = index.equal_range(key); match != end; ++match) {
        // Entries can share a key, above all a name. One of another class gives an empty reference
        // and the search goes on; equal keys keep the bundle's order.
        if (const Ref<Asset> asset = Load(*match->second, filter)) return asset;
    }
    return {};
}

std::vector<Ref<Asset>> Bundle::LoadAll(std::string_view idPrefix, Filter filter) {
    std::vector<Ref<Asset>> found;
    for (Entry& entry : entries) {
        if (!entry.packed.id.starts_with(idPrefix)) continue;
        if (const Ref<Asset> asset = Load(entry, filter)) found.push_back(asset);
    }
    return found;
}

Ref<Asset> Bundle::Load(Entry& entry, Filter filter) {
    if (entry.state == Entry::State::Unusable) return {};
    if (!entry.asset) {
        const auto factory = ClassRegistry<Asset>::Find(entry.packed.className);
        if (!factory) {
            Log::Error("The bundle {0} holds {1} of the unknown class {2}.", name, entry.packed.id,
                       entry.packed.className);
            entry.state = Entry::State::Unusable;
            return {};
        }
        entry.asset = factory();
    }
    Asset& asset = *entry.asset;
    // Tested before the document is read, so a lookup for another class costs only the empty
    // object, which is kept for later ones.
    if (!filter(asset)) return {};
    if (entry.state == Entry::State::Loaded) return &asset;

    const auto document = ReadOrReport(entry.packed.readDocument, name);
    // It counts as loaded from here on, so that assets can refer to each other.
    entry.state = document ? Entry::State::Loaded : Entry::State::Unusable;
    if (!document) return {};
    asset.id = entry.packed.id;
    if (entry.packed.readBytes) {
        // The references hold because the entry owns the asset and `entries` does not change after
        // construction.
        asset.readBytes = [this, &entry] { return ReadOrReport(entry.packed.readBytes, name).value_or(""); };
    }
    GuardData(*document, [&] { asset.Load(*document); });
    return &asset;
}

void Bundle::VerifyAll() {
    for (Entry& entry : entries) {
        if (const Ref<Asset> asset = Load(entry, &IsA<Asset>)) {
            // The document is decoded a second time, since Load does not keep it.
            GuardData(entry.packed.readDocument(), [&] { asset->Verify(); });
        }
    }
}

void Bundle::Close() {
    Expire();
    // Assets that were made but not loaded are closed too.
    for (Entry& entry : entries) {
        if (entry.asset) entry.asset->Close();
    }
}

bool Assets::OpenPack(const std::filesystem::path& folder) {
    packFolder = folder;
    builtIn = Open(folder / kBuiltInBundle);
    return static_cast<bool>(builtIn);
}

const std::filesystem::path& Assets::PackFolder() {
    return packFolder;
}

Ref<Bundle> Assets::BuiltIn() {
    return builtIn;
}

void Assets::OpenPackedBundles() {
    std::error_code error;
    const std::filesystem::directory_iterator listing(packFolder / kBundleFolder, error);
    if (error) Log::Error("The bundles in {0} cannot be listed: {1}", packFolder.string(), error.message());
    // The set sorts the paths, because a directory is listed in no particular order and the order
    // of opening decides which bundle is searched first. After an error the listing is empty.
    for (const auto& file : std::set<std::filesystem::path>(begin(listing), end(listing))) {
        if (file.filename() == kDigestListName) continue;
        const auto isThatFile = [&](const auto& bundle) { return bundle->Name() == file.filename(); };
        // A bundle that is already open under that file name is not opened twice.
        if (std::ranges::none_of(bundles, isThatFile)) Open(file);
    }
}

Ref<Bundle> Assets::Open(const std::filesystem::path& file) {
    const auto read = [&] { return ReadBundleFile(file); };
    auto assets = ReadOrReport<std::vector<PackedAsset>>(read, file.string());
    return assets ? Open(file.filename(), std::move(*assets)) : nullptr;
}

Ref<Bundle> Assets::Open(std::string name, std::vector<PackedAsset> assets) {
    return bundles.emplace_back(std::make_unique<Bundle>(std::move(name), std::move(assets))).get();
}

void Assets::Close(Ref<Bundle> bundle) {
    const auto place = std::ranges::find(bundles, bundle.Get(), &std::unique_ptr<Bundle>::get);
    // A bundle that is not in the list, such as one closed before, is ignored.
    if (place == bundles.end()) return;
    bundle->Close();
    // Closing has expired the bundle, so only `place` is used from here. Its memory is handed
    // over, not freed on the spot, as code further up the stack may still be using an asset.
    Lifecycle::Bury(std::move(*place));
    bundles.erase(place);
}

void Assets::CloseAll() {
    // OpenBundles returns a copy, which stays intact while Close erases from the list.
    for (const Ref<Bundle> bundle : OpenBundles()) Close(bundle);
}

std::vector<Ref<Bundle>> Assets::OpenBundles() {
    std::vector<Ref<Bundle>> open;
    open.reserve(bundles.size());
    for (const auto& bundle : bundles) open.emplace_back(bundle.get());
    return open;
}

}  // namespace duelgate
