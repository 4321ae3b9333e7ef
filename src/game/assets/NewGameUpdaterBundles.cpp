// The bundle pass of the start-up updater.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>

#include "game/app/EventTrackingHelper.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/NewGameUpdater.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/collections/Lists.h"
#include "platform/crypto/Digest.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/storage/Files.h"
#include "platform/text/FormatError.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"
#include "platform/text/Xml.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// Used for reading and for writing, so that the list which `UpdateLocalBundleInfoList` saves
// passes `XmlValidateCheck` at the next start.
constexpr std::string_view kRootName = "BundleList";
constexpr std::string_view kEntryName = "Bundle";

// An entry as it stands in the file, still as text. A child that is absent leaves its field empty;
// the local list, for one, has no `FileSize`.
struct ListEntry {
    std::string name;
    std::string lastModified;
    std::string fileSize;
    std::string digest;
};

// An absent child and an empty one give the same result, so callers need no separate case for
// optional children.
std::string TextOf(const XmlElement& entry, std::string_view childName) {
    const XmlElement* child = entry.Child(childName);
    return child ? child->text : std::string();
}

/// The entries of a list that has passed the check; none if it has gone since.
std::vector<ListEntry> ReadEntries(const std::filesystem::path& path) {
    std::vector<ListEntry> entries;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return entries;
    try {
        // Parsing is complete before the first entry is added, so a malformed file gives no
        // entries and not a part of them.
        const XmlDocument document = XmlDocument::Parse(*text);
        if (!document.root) return entries;
        for (const XmlElement& entry : document.root->children) {
            if (entry.name != kEntryName) continue;
            // The digest is put in lower case because it is later compared as text with the one
            // computed from the file.
            entries.push_back({TextOf(entry, "BundleName"), TextOf(entry, "LastModified"), TextOf(entry, "FileSize"),
                               Text::ToLower(TextOf(entry, "Digest"))});
        }
    } catch (const FormatError& error) {
        Log::Warning("{0} : {1}", path.filename().string(), error.what());
    }
    return entries;
}

bool Exists(const std::filesystem::path& file) {
    // The overload with an error code does not throw: a path that cannot be examined counts as
    // missing, as does a folder.
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

/// The digest of the file's bytes, or nothing if it cannot be read.
std::string DigestOf(const std::filesystem::path& file) {
    // Reads the whole file into memory. The empty result for an unreadable file differs from any
    // digest that the server gives, so such a file counts as damaged.
    const std::optional<std::string> bytes = ReadFile(file);
    return bytes ? Sha256Hex(*bytes) : std::string();
}

/// Where a bundle is downloaded to, until it has been found whole.
std::filesystem::path DownloadPathOf(const std::filesystem::path& file) {
    // For "lobby_ui" this is ".lobby_ui.download" in the same folder. An interrupted download thus
    // leaves the bundle in use untouched, and the later rename stays within one folder.
    return file.parent_path() / ("." + file.filename().string() + ".download");
}

int64_t SizeOf(const std::vector<NewGameUpdater::BundleInfo>& bundles) {
    // The start value sets the type of the sum: with a plain 0 it would be an `int`, too small for
    // totals of 2 GB and more.
    return std::accumulate(bundles.begin(), bundles.end(), int64_t{0},
                           [](int64_t sum, const NewGameUpdater::BundleInfo& bundle) { return sum + bundle.size; });
}

}  // namespace

bool NewGameUpdater::IsPlainBundleName(std::string_view name) {
    // A bundle with the server copy's name would be downloaded over that list. The local list's
    // name does pass, since the server's list may contain itself; `AddServerOwnBundleInfo` keeps
    // it from being downloaded as a bundle.
    if (name.empty() || name == "." || name == ".." || name == kServerCopyName) return false;
    for (const char character : name) {
        // Where `char` is signed, a byte of a UTF-8 letter such as 0xC3 would be negative and so
        // below 0x20, and the name would be refused.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '/' || character == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// One bad name refuses the whole list. Sizes, dates and digests are not examined, and a list
// without entries passes; `FetchList` is the one that refuses an empty list.
bool NewGameUpdater::XmlValidateCheck(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Warning("XmlValidateCheck : {0} cannot be read", path.filename().string());
        return false;
    }
    try {
        const XmlDocument document = XmlDocument::Parse(*text);
        if (!document.root || document.root->name != kRootName) {
            Log::Warning("XmlValidateCheck : {0} is no bundle list", path.filename().string());
            return false;
        }
        // A name becomes a path in the bundle folder, and an address on the server.
        for (const XmlElement& entry : document.root->children) {
            if (entry.name != kEntryName) continue;
            if (const std::string name = TextOf(entry, "BundleName"); !IsPlainBundleName(name)) {
                Log::Warning("XmlValidateCheck : {0} names the bundle \"{1}\", which is no plain file name",
                             path.filename().string(), name);
                return false;
            }
        }
    } catch (const FormatError& error) {
        Log::Warning("XmlValidateCheck : {0}, {1}", path.filename().string(), error.what());
        return false;
    }
    return true;
}

// Entries without a digest are left out, so a bundle that is not in the result is one for which
// the list keeps none. If a name occurs twice, the later digest counts.
std::map<std::string, std::string, std::less<>> NewGameUpdater::ListedDigests() {
    std::map<std::string, std::string, std::less<>> digests;
    for (ListEntry& entry : ReadEntries(Path() / kLocalListName)) {
        if (!entry.digest.empty()) digests[entry.name] = std::move(entry.digest);
    }
    return digests;
}

// The server's list has the same file name as the local one. Both fetches in `FindBundleList` use
// this address and differ only in the file they write.
std::string NewGameUpdater::ServerListAddress() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    return hub ? Format("{0}/{1}", hub->FileServerURL(), kLocalListName) : std::string();
}

// The number tells how far the pass has come: 1 at its start, 2 and 3 for the local list, 4 to 6
// for the server's copy, 7 for `MakeNowBundleList` and 8 for `CheckUpdateNeeds`.
void NewGameUpdater::ShowStepLabel(int step) const {
    ShowProgressText(Format("{0}_{1}", UIText("00203"), step));
}

// The steps hand their results on through the members: the lists on disk fill the two
// dictionaries, their comparison fills `updateNeedBundleList`, and the downloads write back into
// `bundleInfoDic`.
Routine NewGameUpdater::GameUpdate() {
    Log::Info("GameUpdate Enter");
    if (updateProgressTxt) updateProgressTxt->GetObject()->SetActive(true);

    co_await FindBundleList();
    if (isReleased) co_return;

    MakeNowBundleList();
    const bool needUpdate = CheckUpdateNeeds();
    co_await UpdateBundles();

    // Must run before the dictionaries are cleared, since it writes from `bundleInfoDic`. It also
    // runs after failed downloads, so that the bundles which did arrive are not fetched again at
    // the next start.
    UpdateLocalBundleInfoList();
    bundleInfoDic.Clear();
    updateNeedBundleList.clear();
    serverOwnBundleInfo.Clear();

    if (m_failedCount < 1) {
        ShowProgressText(UIText("00206"));
        // A start that found nothing to download is not tracked as an update.
        if (needUpdate) EventTrackingHelper::UpdateAppTracking();
        isAssetBundleDownloadSucceed = true;
        Log::Info("GameUpdate Succed");
    } else {
        ShowProgressText(UIText("00205"));
        isAssetBundleDownloadSucceed = false;
        Log::Info("GameUpdate Failed");
    }
}

Routine NewGameUpdater::FindBundleList() {
    Log::Info("FindBundleList Enter");
    ShowStepLabel(1);
    co_await Seconds(0.5f);

    // A routine returns no value, so `FetchList` answers through this flag. It is shared, so it
    // lives as long as either routine holds it.
    const auto isFetched = std::make_shared<bool>(false);
    const std::filesystem::path localList = Path() / kLocalListName;
    // A device without a usable local list takes the server's list in its place. Bundles that are
    // not on the device are then found missing by `MakeNowBundleList`. Those that are there get
    // the server's `LastModified` with the list, so their length and digest decide.
    if (!(Exists(localList) && XmlValidateCheck(localList))) {
        retryFailedCount = 0;
        co_await FetchList(localList, 2, 3, isFetched);
        if (!*isFetched) co_return;
    }

    ShowStepLabel(4);
    // Each list has its own count of attempts: failures while fetching the local list do not use
    // up those of the server's copy.
    retryFailedCount = 0;
    *isFetched = false;
    co_await FetchList(Path() / kServerCopyName, 5, 6, isFetched);
    if (!*isFetched) co_return;
    Log::Info("FindBundleList Exit");
}

// Returns with `isFetched` true once a valid list that names a bundle is in `file`. Every other
// way out has called `Release` first, so a caller that finds the flag false only has to return.
Routine NewGameUpdater::FetchList(std::filesystem::path file, int startedLabel, int retryLabel,
                                  std::shared_ptr<bool> isFetched) {
    while (true) {
        // Both answers belong to one attempt. Without the reset, the press that started this round
        // would also answer the next pop-up.
        isRetry = false;
        isRetryCallbackReceived = false;
        webClient.DownloadFileAsync(ServerListAddress(), file);
        ShowStepLabel(startedLabel);
        co_await Until([this] { return webClient.IsCompleted(); });

        const bool isDownloaded = !webClient.Error() && !webClient.Cancelled();
        const bool isValid = isDownloaded && XmlValidateCheck(file);
        // The server's files are gone or not yet packed: the device keeps the bundles that it has.
        const bool isEmpty = isValid && std::ranges::all_of(ReadEntries(file), [](const ListEntry& entry) {
                                 return entry.name == kLocalListName;
                             });
        if (isValid && !isEmpty) {
            *isFetched = true;
            co_return;
        }
        if (isEmpty) {
            Log::Warning("FindBundleList : {0} from the server names no bundle; the bundles on the device are kept",
                         file.filename().string());
        } else {
            Log::Warning("FindBundleList : {0}, Error({1}), Cancelled({2})", file.filename().string(),
                         webClient.Error().value_or(""), webClient.Cancelled());
        }
        // Counted before the comparison: with a limit of 3, the first and second failure ask the
        // player, and the third releases the updater without asking.
        if (++retryFailedCount >= kMaxListAttempts) {
            Release();
            co_return;
        }

        const Ref<UIManager_Login> login = LoginScreen();
        const Ref<MessagePopUpUI> popUp = login ? login->MsgPopUpUp() : nullptr;
        if (!popUp) {
            Release("NewGameUpdater : the login screen has no message pop-up");
            co_return;
        }
        // Only its two buttons close it: the pass waits for exactly one of their answers.
        popUp->SetOptions(false, false);
        popUp->SetLabels(UIText("00338"), UIText(isEmpty ? "00764" : "00339"));
        // The first button sets both flags, the second only the one that ends the wait. `isRetry`
        // is then still false from the start of the round, which means giving up.
        popUp->SetActions(
            [] {
                isRetry = true;
                isRetryCallbackReceived = true;
            },
            [] { isRetryCallbackReceived = true; });
        popUp->Open();
        ShowStepLabel(retryLabel);
        co_await Until([] { return isRetryCallbackReceived; });
        if (!isRetry) {
            Release();
            co_return;
        }
    }
}

// Builds two views of the same bundles. `serverOwnBundleInfo` keeps what the server states;
// `bundleInfoDic` starts with the same values and is then overwritten with what the device holds,
// so that `CheckUpdateNeeds` can compare them. Both lists have passed `XmlValidateCheck` by now,
// so their names can be joined to the folder. The server's list goes first, because the second
// loop recognises a dropped bundle by its absence from `bundleInfoDic`.
void NewGameUpdater::MakeNowBundleList() {
    ShowStepLabel(7);
    Log::Info("MakeNowBundleList Enter");
    bundleInfoDic.Clear();
    serverOwnBundleInfo.Clear();
    keptDigests.clear();

    for (ListEntry& entry : ReadEntries(Path() / kServerCopyName)) {
        // A size that is missing or does not parse counts as 0, which differs from the length of
        // any file with content.
        const int64_t size = TryParse<int64_t>(entry.fileSize).value_or(0);
        AddServerOwnBundleInfo(entry.name, entry.lastModified, size);
        if (BundleInfo* own = serverOwnBundleInfo.Find(entry.name)) own->digest = entry.digest;
        bundleInfoDic.Set(entry.name, {entry.name, std::move(entry.lastModified), size, false, entry.digest});
    }

    for (ListEntry& entry : ReadEntries(Path() / kLocalListName)) {
        const std::filesystem::path file = Path() / entry.name;
        BundleInfo* known = bundleInfoDic.Find(entry.name);
        if (!known) {
            // The server no longer has it.
            std::error_code error;
            if (Exists(file) && !std::filesystem::remove(file, error)) {
                Log::Warning("MakeNowBundleList : {0} cannot be deleted, {1}", entry.name, error.message());
            }
            // The bundle is not in `bundleInfoDic`, so it drops out of the local list when that is
            // saved.
            continue;
        }
        known->isExist = Exists(file);
        // `isExist` alone sends a missing file to the download; the server's values may stay in
        // the entry.
        if (!known->isExist) continue;
        std::error_code error;
        const auto length = std::filesystem::file_size(file, error);
        // The length comes from the file itself, not from a list, so a file that was cut short is
        // noticed even if the server gives no digest.
        known->size = error ? 0 : static_cast<int64_t>(length);
        known->lastModified = std::move(entry.lastModified);
        // A cached bundle is opened only once it has been found whole. The local list keeps the digest of the bytes
        // that the file was found to hold: the server's if it matches, else the one that the list had.
        if (!known->digest.empty()) {
            const std::string serverDigest = known->digest;
            known->digest = DigestOf(file);
            // Say the list has "aa". If the file and the server both give "bb", "bb" is kept. If
            // the file gives "aa" and the server "bb", "aa" is kept and the bundle is due for
            // download. If the file gives "cc", "aa" is kept too, so damaged bytes do not get a
            // digest that matches them.
            keptDigests[entry.name] = known->digest == serverDigest ? serverDigest : entry.digest;
        } else {
            // The entry's digest stays empty like the server's, so `CheckUpdateNeeds` sees no
            // difference there, and the digest from the local list is carried over.
            keptDigests[entry.name] = entry.digest;
        }
    }
    Log::Info("MakeNowBundleList Exit");
}

void NewGameUpdater::AddServerOwnBundleInfo(std::string fileName, std::string lastModified, int64_t fileSize) {
    Log::Info("{0}_{1}_{2}", fileName, lastModified, fileSize);
    // The list may name itself, but it is no bundle: it is fetched by `FetchList`, and
    // `UpdateLocalBundleInfoList` writes the local one.
    if (fileName == kLocalListName) return;
    // Copied beforehand because the arguments of one call have no fixed order: `fileName` could
    // already be moved from when the key is taken.
    std::string key = fileName;
    serverOwnBundleInfo.Set(std::move(key), {std::move(fileName), std::move(lastModified), fileSize, false});
}

// Compares the two views bundle by bundle; the first difference decides and is logged.
// `updateNeedBundleList` is only appended to here, and `GameUpdate` clears it after the downloads.
bool NewGameUpdater::CheckUpdateNeeds() {
    ShowStepLabel(8);
    Log::Info("CheckUpdateNeedBundle Enter");
    for (const auto& [name, server] : serverOwnBundleInfo) {
        const BundleInfo* working = bundleInfoDic.Find(name);
        bool isNeeded = true;
        if (!working || !working->isExist) {
            Log::Info("IsExist {0}", name);
        } else if (working->size != server.size) {
            Log::Info("size {0}", name);
        } else if (working->lastModified != server.lastModified) {
            Log::Info("lastModified {0}", name);
        } else if (working->digest != server.digest) {
            Log::Warning("CheckUpdateNeedBundle : {0} on the device is damaged and is downloaded again", name);
        } else {
            isNeeded = false;
        }
        if (isNeeded) {
            // Takes the server's values and not the device's, because `Sweep` checks the download
            // against this digest and records this date.
            updateNeedBundleList.push_back({server.name, server.lastModified, server.size, false, server.digest});
        }
    }
    Log::Info("CheckUpdateNeedBundle({0}) Exit", std::ssize(updateNeedBundleList));
    return !updateNeedBundleList.empty();
}

// Whole division drops the remainder: 1572864 bytes are 1.5 MB and show as 1MB, 2047 bytes show as
// 1KB, and 1023 bytes stay 1023B.
std::string NewGameUpdater::FileSizeText(int64_t bytes) {
    constexpr int64_t kKilo = 1024;
    constexpr int64_t kMega = kKilo * kKilo;
    if (bytes >= kMega) return Format("(File Size : {0}MB)", bytes / kMega);
    if (bytes >= kKilo) return Format("(File Size : {0}KB)", bytes / kKilo);
    return Format("(File Size : {0}B)", bytes);
}

// Asks the player, sweeps once over all bundles that are needed, then sweeps again over those that
// failed. Only what is left after the last sweep adds to `m_failedCount`.
Routine NewGameUpdater::UpdateBundles() {
    Log::Info("UpdateBundles Enter");
    progressLabel = UIText("00199");
    const auto failedBundleList = std::make_shared<std::vector<BundleInfo>>();
    if (updateNeedBundleList.empty()) {
        Log::Info("UpdateBundles Exit");
        co_return;
    }

    // The total that `ShowDownloadProgress` divides by. It and `updatedSize` belong to one sweep,
    // so both are set anew before each retry.
    updateSize = SizeOf(updateNeedBundleList);
    updatedSize = 0;
    const Ref<UIManager_Login> login = LoginScreen();
    if (login) login->OpenMsgPopUp(FileSizeText(updateSize), [] { isAcceptUpdate = true; });
    co_await Until([] { return isAcceptUpdate; });

    EventTrackingHelper::UpdateAppStartTracking();
    if (login && login->UpdateProgressGobj()) login->UpdateProgressGobj()->SetActive(true);

    co_await Sweep(updateNeedBundleList, failedBundleList,
                   "failedBundleList res({0}) Added, lastModified({1}), Exception({2})", false);

    // Stays empty if the first sweep has no failures, which leads straight to the success branch
    // below.
    auto stillFailed = std::make_shared<std::vector<BundleInfo>>();
    if (!failedBundleList->empty()) {
        // With the first sweep, a bundle gets at most 1 + 5 = 6 tries, the later ones 2.5 seconds
        // apart from the sweep before. Each round takes only what failed in the last one.
        for (int sweep = 1; sweep <= kMaxRetrySweeps; ++sweep) {
            co_await Seconds(kRetrySweepSeconds);
            updateSize = SizeOf(*failedBundleList);
            updatedSize = 0;
            stillFailed = std::make_shared<std::vector<BundleInfo>>();
            co_await Sweep(*failedBundleList, stillFailed,
                           "failedVideoList res({0}) Added, lastModified({1}), Exception({2})", true);
            if (stillFailed->empty()) break;
            *failedBundleList = *stillFailed;
        }
    }

    if (!stillFailed->empty()) {
        m_failedCount += static_cast<int>(stillFailed->size());
        TellOfDamagedServerCopies(*stillFailed);
    } else {
        // Set outright, because the last progress shown during a download may lie below the full
        // amount.
        ShowProgressText(Format("{0}(100%)", progressLabel));
        if (updateProgressBar) updateProgressBar->SetFillAmount(1);
        EventTrackingHelper::UpdateAppCompleteTracking();
    }
    Log::Info("UpdateBundles Exit");
}

// `bundles` is taken by value, so the routine has its own copy while it is suspended and does not
// depend on the caller's list. The downloads share one `webClient` and therefore run one after the
// other. A failure goes to `failed` and does not stop the rest.
Routine NewGameUpdater::Sweep(std::vector<BundleInfo> bundles, std::shared_ptr<std::vector<BundleInfo>> failed,
                              const char* failureLine, bool updatesOnlyKnown) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    const std::string base = hub ? hub->FileServerURL() : std::string();
    for (const BundleInfo& bundle : bundles) {
        const std::string url = Format("{0}/{1}", base, bundle.name);
        Log::Info("{0}", url);
        const std::filesystem::path file = Path() / bundle.name;
        const std::filesystem::path download = DownloadPathOf(file);
        webClient.DownloadFileAsync(url, download);
        while (!webClient.IsCompleted()) {
            // Polled frame by frame instead of awaited as a whole, so that the text and the bar
            // move during the download.
            ShowDownloadProgress();
            co_await NextFrame();
        }
        if (webClient.Error() || webClient.Cancelled()) {
            Log::Info(failureLine, bundle.name, bundle.lastModified,
                      webClient.Error().value_or(webClient.Cancelled() ? "Cancelled" : ""));
            failed->push_back(bundle);
            continue;
        }
        std::error_code error;
        // Checked before the file is put in place, so a damaged download does not replace the
        // bundle that is there. A bundle without a server digest goes on unchecked.
        if (!bundle.digest.empty() && DigestOf(download) != bundle.digest) {
            Log::Warning("UpdateBundles : {0} as downloaded does not match the server's digest", bundle.name);
            std::filesystem::remove(download, error);
            // A bundle can fail this way in several sweeps, but its name should appear once in the
            // message to the player.
            if (!Lists::Contains(damagedOnServer, bundle.name)) damagedOnServer.push_back(bundle.name);
            failed->push_back(bundle);
            continue;
        }
        // A later try that passes shows that the server's copy is good, so an earlier mismatch no
        // longer counts against it.
        std::erase(damagedOnServer, bundle.name);
        std::filesystem::rename(download, file, error);
        if (error) {
            Log::Warning("UpdateBundles : {0} cannot be put in place, {1}", bundle.name, error.message());
            failed->push_back(bundle);
            continue;
        }
        // Only a bundle that is in place counts towards the progress; the received bytes of a
        // failed one drop out again.
        updatedSize += bundle.size;
        BundleInfo* known = bundleInfoDic.Find(bundle.name);
        // The first sweep may add an entry that is missing from `bundleInfoDic`; the retries only
        // bring existing ones up to date.
        if (known || !updatesOnlyKnown) {
            BundleInfo& entry = known ? *known : bundleInfoDic.Set(bundle.name, bundle);
            entry.lastModified = bundle.lastModified;
            entry.size = bundle.size;
            entry.digest = bundle.digest;
            // The file now holds the server's bytes. If the server gives no digest this is empty,
            // and the saved list leaves `Digest` out.
            keptDigests[bundle.name] = bundle.digest;
        }
        Log::Info("UpdateBundles res({0}) Success2, lastModified({1})", bundle.name, bundle.lastModified);
    }
}

// Of the bundles that still failed, names those with a mismatch on record. Failures of the
// connection alone are not reported here, and if there are no others no pop-up opens.
void NewGameUpdater::TellOfDamagedServerCopies(const std::vector<BundleInfo>& failed) {
    std::vector<std::string> names;
    for (const BundleInfo& bundle : failed) {
        if (Lists::Contains(damagedOnServer, bundle.name)) names.push_back(bundle.name);
    }
    if (names.empty()) return;
    const std::string list = Text::Join(names, ", ");
    Log::Error("UpdateBundles : the server's own copy of {0} is damaged", list);
    const Ref<UIManager_Login> login = LoginScreen();
    const Ref<MessagePopUpUI> popUp = login ? login->MsgPopUpUp() : nullptr;
    if (!popUp) return;
    popUp->SetOptions(false, false);
    popUp->SetLabels(UIText("00338"), Text::Replace(UIText("00763"), "[data1]", list), UIText("00050"),
                     UIText("00283"));
    // The first action is empty, so the player can go on from the message; the second ends the
    // game.
    popUp->SetActions({}, [] { FrameLoop::Quit(); });
    popUp->Open();
}

// Adds the finished bundles of this sweep to the bytes of the running download. The sum is capped
// at 1, since the server may send more than its list states, and a total of 0 shows 0% instead of
// dividing by it. A progress of 0.123456 becomes 1235 steps, shown as 12.35% with the bar at
// 0.1235.
void NewGameUpdater::ShowDownloadProgress() {
    double progress = 0;
    if (updateSize > 0) {
        progress = std::min(
            1.0, static_cast<double>(updatedSize + webClient.BytesReceived()) / static_cast<double>(updateSize));
    }
    // Four decimals, halves to even; the text shows the percentage, such as 12.35.
    const double steps = std::nearbyint(progress * 10000);
    ShowProgressText(Format("{0}({1}%)", progressLabel, steps / 100));
    if (updateProgressBar) updateProgressBar->SetFillAmount(static_cast<float>(steps / 10000));
}

// Writes every entry of `bundleInfoDic`, including bundles whose download failed. Those that were
// on the device keep their old `LastModified`, so the next start finds the difference again; for a
// missing file the next start looks at the folder itself. Sizes are left out because
// `MakeNowBundleList` measures the files.
void NewGameUpdater::UpdateLocalBundleInfoList() {
    Log::Info("UpdateLocalBundleInfoList Enter");
    XmlElement root{std::string(kRootName)};
    for (const auto& [name, bundle] : bundleInfoDic) {
        XmlElement entry{
            std::string(kEntryName),
            {},
            {XmlElement{"BundleName", {}, {}, bundle.name}, XmlElement{"LastModified", {}, {}, bundle.lastModified}}};
        // An absent `Digest` means that none is known; an empty one is not written.
        if (const auto kept = keptDigests.find(name); kept != keptDigests.end() && !kept->second.empty()) {
            entry.children.push_back(XmlElement{"Digest", {}, {}, kept->second});
        }
        root.children.push_back(std::move(entry));
    }
    const XmlDocument document{std::move(root)};
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "\n" +
                             document.Write();
    // A failed save is only logged and does not count as a failed bundle, so the pass can still
    // end in success.
    if (!SaveFile(Path() / kLocalListName, text)) Log::Warning("UpdateLocalBundleInfoList : not saved");
    Log::Info("UpdateLocalBundleInfoList Exit");
}

// Works from fixed names and not from the lists, so a bundle that is not named here stays on the
// device. With both lists gone, the next `FindBundleList` fetches the local list anew.
void NewGameUpdater::ClearAssetBundleFiles() {
    static constexpr std::array<std::string_view, 36> kPaired = {
        "AssetBundles",
        "gamescene",
        "common_ui",
        "common_ui_skillicon",
        "common_fx",
        "common_sfx",
        "common_etc",
        "common_xml",
        "common_emoticon",
        "lobby_ui",
        "lobby_fx",
        "lobby_sfx",
        "lobby_etc",
        "ingame_character",
        "ingame_character_00_09",
        "ingame_character_00_19",
        "ingame_character_10_19",
        "ingame_character_20_39",
        "ingame_character_40_49",
        "ingame_character_40_59",
        "ingame_character_50_59",
        "ingame_character_1000_1019",
        "ingame_character_2000_2019",
        "ingame_character_3000_3019",
        "ingame_map",
        "ingame_map_basic",
        "ingame_map_basic_portal",
        "ingame_map_basic_spellstone",
        "ingame_etc",
        "ingame_projectile",
        "ingame_fx",
        "ingame_sfx",
        "ingame_ui",
        "ingame_monster_default",
        "common_ui_skillIcon",
        "ingame_basic_resource",
    };
    static constexpr std::array<std::string_view, 4> kSingle = {"Video_Golem.mp4", "Video_IceKingdom_new.mp4",
                                                                kLocalListName, kServerCopyName};
    // An error stops the walk and goes to the caller.
    for (const std::string_view name : kPaired) {
        std::filesystem::remove(Path() / name);
        // A file that does not exist is no error for `remove`, so it does not matter which of the
        // pair are on the device.
        std::filesystem::remove(Path() / (std::string(name) + ".manifest"));
    }
    for (const std::string_view name : kSingle) std::filesystem::remove(Path() / name);
}

}  // namespace duelgate
