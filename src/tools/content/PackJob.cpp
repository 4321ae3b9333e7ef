/*
 * Gathers the packed assets and a digest of each, from which a bundle's digest is built. Add takes
 * bytes that are ready, while AddMade names a cache file after the recipe and leaves a task if
 * that file is missing. MakeBytes runs the tasks, so it must come before anything reads the bytes
 * of such an asset.
 */
#include "tools/content/PackJob.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/crypto/Digest.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"

namespace duelgate::tools {

PackJob::PackJob(const ContentSource& source, std::filesystem::path cacheFolder)
    : source(source), cacheFolder(std::move(cacheFolder)) {}

void PackJob::Add(const SourceEntry& entry, std::string className, DataNode document, std::string bytes) {
    const std::string bytesDigest = Sha256Hex(bytes);
    AddItem(entry, PackedAsset::Of(std::move(className), entry.id, std::move(document), std::move(bytes)), bytesDigest);
}

void PackJob::AddMade(const SourceEntry& entry, std::string className, DataNode document, std::string_view recipe,
                      std::function<std::string()> make) {
    // The class is part of the digest, so that equal recipes of two classes do not share a file.
    const std::string recipeDigest = Sha256Hex(className + "\n" + std::string(recipe));
    const std::filesystem::path file = cacheFolder / recipeDigest;
    // Assets with the same recipe share one file, and the first one's task makes it for all.
    if (!std::filesystem::exists(file)) tasks.TryAdd(file, {entry.node, std::move(make)});

    PackedAsset asset = PackedAsset::Of(std::move(className), entry.id, std::move(document));
    asset.readBytes = [file] {
        if (auto bytes = ReadFile(file)) return std::move(*bytes);
        throw std::runtime_error(file.string() + " was not made");
    };
    // The recipe's digest stands in for that of the bytes, which may not exist yet.
    AddItem(entry, std::move(asset), recipeDigest);
}

void PackJob::AddItem(const SourceEntry& entry, PackedAsset asset, std::string_view bytesDigest) {
    if (!source.HasBundle(entry.bundle)) entry.node.Fail(Format("expected a listed bundle, found {0}", entry.bundle));
    const std::string key = asset.className + " " + asset.id;
    // Worked out before the asset is moved into the table.
    std::string digest = Sha256(key + asset.readDocument().Encode() + std::string(bytesDigest));
    if (!items.TryAdd(key, {entry.bundle, std::move(asset), std::move(digest)})) {
        entry.node.Fail("expected a new id, but there already is a " + key);
    }
}

void PackJob::MakeBytes() {
    const std::vector<std::string> files = tasks.Keys();
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // The atomic counter gives out each index once, so no two threads make the same file.
        for (size_t i = next++; i < files.size(); i = next++) {
            const Task& task = tasks.At(files[i]);
            GuardData(task.node, [&] { std::ignore = SaveFile(files[i], task.make()); });
        }
    };
    // Three files on eight cores take three threads, and no files take none. The inner max is
    // there because hardware_concurrency may return 0.
    std::vector<std::jthread> workers(
        std::min<size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency())));
    // The threads join when the vector is destroyed, before the locals they use, so all the work
    // is done on return.
    for (std::jthread& worker : workers) worker = std::jthread(work);
}

std::vector<PackedAsset> PackJob::AssetsOf(std::string_view bundle) const {
    std::vector<PackedAsset> assets;
    for (const auto& [key, item] : items) {
        if (item.bundle == bundle) assets.push_back(item.asset);
    }
    return assets;
}

std::string PackJob::DigestOf(std::string_view bundle) const {
    std::string digests;
    for (const auto& [key, item] : items) {
        if (item.bundle == bundle) digests += item.digest;
    }
    return Sha256Hex(digests);
}

}  // namespace duelgate::tools
