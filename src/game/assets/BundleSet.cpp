/*
 * Opens a bundle file, after checking its bytes against the expected digest if there is one. A
 * mismatch leads to a fresh download that replaces the file only once it has the right digest. If
 * that fails too, the set ends up loaded but without a bundle, so code waiting on `IsLoaded` goes
 * on and lookups find nothing.
 */
#include "game/assets/BundleSet.h"

#include <algorithm>
#include <system_error>

#include "game/assets/WebClient2.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/collections/Lists.h"
#include "platform/crypto/Digest.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

constexpr float kDamagedNoticeSeconds = 5;

/// The digest of the file's bytes, or nothing if it cannot be read.
std::string DigestOfFile(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFile(file);
    // The empty text for an unreadable file never equals an expected digest, so a missing file is
    // fetched just like a damaged one.
    return bytes ? Sha256Hex(*bytes) : std::string();
}

/// Downloads the file from the file server again, and puts it in place only if it has that digest.
Routine FetchAgain(std::filesystem::path file, std::string digest, std::shared_ptr<bool> isFetched) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // `isFetched` stays false, which the caller treats like a failed download.
    if (!hub) co_return;
    const std::string name = file.filename().string();
    // `common_ui` is downloaded to `.common_ui.download` in the same folder. The old file stays
    // untouched until the rename, which need not cross file systems.
    const std::filesystem::path download = file.parent_path() / ("." + name + ".download");
    WebClient2 client;
    client.DownloadFileAsync(Format("{0}/{1}", hub->FileServerURL(), name), download);
    co_await Until([&client] { return client.IsCompleted(); });
    std::error_code error;
    if (client.Error() || client.Cancelled()) {
        Log::Warning("BundleSet : {0} cannot be downloaded again, {1}", name, client.Error().value_or("Cancelled"));
    } else if (DigestOfFile(download) != digest) {
        Log::Error("BundleSet : the server's own copy of {0} is damaged", name);
    } else if (std::filesystem::rename(download, file, error); error) {
        Log::Warning("BundleSet : {0} cannot be put in place, {1}", name, error.message());
    } else {
        *isFetched = true;
    }
    // Clears away a rejected or partial download. After a successful rename nothing is left under
    // that name, and the `error` overload does not throw over it.
    std::filesystem::remove(download, error);
}

}  // namespace

Routine BundleSet::LoadBundleAsync() {
    co_await NextFrame();
    if (isLoaded) co_return;
    if (!expectedDigest.empty() && DigestOfFile(path) != expectedDigest) {
        const std::string name = path.filename().string();
        Log::Warning("BundleSet : {0} on the device is damaged and is downloaded again", name);
        const auto isFetched = std::make_shared<bool>(false);
        co_await FetchAgain(path, expectedDigest, isFetched);
        // Another load may have finished during the download. Opening again would close its bundle
        // and empty the references already handed out.
        if (isLoaded) co_return;
        if (!*isFetched) {
            // Opened as empty: a damaged file is never read. The next start-up fetches it again.
            UnloadAsset();
            isLoaded = true;
            ForwardCanvasHelper::ShowMessageByString(Text::Replace(UIText("00763"), "[data1]", name),
                                                     kDamagedNoticeSeconds);
            co_return;
        }
    }
    LoadAsset(path);
}

void BundleSet::LoadAsset(const std::filesystem::path& file) {
    // A bundle opened earlier has to be closed before its reference is overwritten.
    UnloadAsset();
    bundle = Assets::Open(file);
    isLoaded = true;
}

void BundleSet::UnloadAsset() {
    if (bundle) Assets::Close(bundle);
    isLoaded = false;
}

bool BundleSetList::IsLoaded() const {
    // A list without files counts as loaded.
    return std::ranges::all_of(bundles, &BundleSet::IsLoaded);
}

void BundleSetList::UnloadAsset() {
    for (BundleSet& member : bundles) member.UnloadAsset();
}

const BundleSet* BundleSetList::HolderOf(std::string_view name) const {
    // Only open bundles can match, since `Contains` is false without one.
    return Lists::Find(bundles, [&](const BundleSet& member) { return member.Contains(name); });
}

}  // namespace duelgate
