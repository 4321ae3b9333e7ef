#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/WebClient2.h"
#include "platform/collections/OrderedMap.h"
#include "platform/object/Component.h"

namespace duelgate {

class Image;
class Label;
class ServerCheckPopUpUI;
class UIManager_Login;
class UpdatePopUpUI;

/// Carries the login scene from a connected channel to a device that holds and has loaded all that the lobby needs:
/// it starts the automatic login, waits for the account checks, holds the player at maintenance and at a newer live
/// version, brings the bundle files in line with the file server, and loads what is Common. The start-up object waits
/// for `IsAssetBundleDownloadSucceed` and `IsUpdateSucceed`.
///
/// The bundle pass: the server publishes its list of bundles at BASE + "/BundleList_new.xml". The device keeps the list
/// of what it holds as DATA + "/BundleList_new.xml" (without sizes), and this pass's copy of the server's list as
/// "BundleList_server.xml". A bundle is fetched when the local list does not name it or its file is missing, when the
/// file's length differs from the server's `FileSize`, when `LastModified` differs as text, or when the server gives a
/// `Digest` (SHA-256 of the bytes) that the file on the device does not match. A download that does not match it is
/// not used and is fetched again; one that still does not after every retry is damaged on the server, and the player
/// is told. A list that names no bundle is refused, so that it never deletes the bundles that the device holds.
class NewGameUpdater : public Component {
public:
    /// One entry of a bundle list.
    struct BundleInfo {
        std::string name;
        std::string lastModified;
        /// The server's `FileSize`, or the length of the file on the device once it has been seen there.
        int64_t size = 0;
        /// Named in the local list, and its file exists.
        bool isExist = false;
        /// The server's digest of the bytes, or the digest of the file on the device once it has been seen there.
        std::string digest;
    };

    static constexpr std::string_view kLocalListName = "BundleList_new.xml";
    static constexpr std::string_view kServerCopyName = "BundleList_server.xml";

    void Describe(Fields& fields) override;

    /// The folder of the bundles and their lists.
    static std::filesystem::path Path();

    /// The start-up sequence.
    Routine Initialize();

    /// For the Common loading: a step is done from 0 to 1.
    void OnUpdateProgress(float value, int step);

    /// Gives the update up: the object goes, and with it every sequence it hosts.
    void Release(std::optional<std::string> e = {});
    /// Gives the update up as `Release` does, then raises `e` again if there is one. Nothing calls it.
    void ReleaseWithCustomException(std::exception_ptr e = nullptr);

    // Each loads one target's bundles, resources and data. Nothing starts them.
    Routine ReadyCommonAsset();
    Routine ReadyLobbyAsset();
    Routine ReadyIngameAsset();

    // The bundle pass and its steps.
    Routine GameUpdate();
    Routine FindBundleList();
    void MakeNowBundleList();
    void AddServerOwnBundleInfo(std::string fileName, std::string lastModified, int64_t fileSize);
    bool CheckUpdateNeeds();
    Routine UpdateBundles();
    void UpdateLocalBundleInfoList();

    /// The digest that the local list keeps for each bundle that has one. A bundle is opened only if its file matches.
    static std::map<std::string, std::string, std::less<>> ListedDigests();

    /// A well-formed bundle list: its root is `BundleList`, and each entry's `BundleName` is a plain file name.
    static bool XmlValidateCheck(const std::filesystem::path& path);

    /// A name that stays inside the bundle folder and is not the server copy: not empty, "." or "..", without a
    /// separator or a control character.
    static bool IsPlainBundleName(std::string_view name);

    /// Deletes the bundle files of the game's fixed list, and both lists. Nothing calls it.
    static void ClearAssetBundleFiles();

    /// "(File Size : {0}MB)", "KB" or "B", the remainder dropped.
    static std::string FileSizeText(int64_t bytes);

    bool IsAssetBundleDownloadSucceed() const { return isAssetBundleDownloadSucceed; }
    bool IsUpdateSucceed() const { return isUpdateSucceed; }

    /// The bundles that still failed when the pass ended.
    int FailedCount() const { return m_failedCount; }

    // Set in the scene.
    Ref<UpdatePopUpUI> updatePopUpObj;
    Ref<ServerCheckPopUpUI> serverCheckPopUpObj;
    Ref<Label> updateProgressTxt;
    Ref<Image> updateProgressBar;
    bool isUpdate = true;

    // The answers of the pass's pop-ups, and the list's failed attempts. Reset each time an updater starts.
    static inline bool isAcceptUpdate = false;
    static inline bool isRetry = false;
    static inline bool isRetryCallbackReceived = false;
    static inline int retryFailedCount = 0;

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    static constexpr int kMaxListAttempts = 3;
    static constexpr int kMaxRetrySweeps = 5;
    static constexpr float kRetrySweepSeconds = 2.5f;
    static constexpr int kChannelWaits = 10;
    static constexpr int kMaintenanceWaits = 60;

    /// Fetches the server's list into a file until it is good; false once the updater is released.
    Routine FetchList(std::filesystem::path file, int startedLabel, int retryLabel, std::shared_ptr<bool> isFetched);
    /// Downloads each bundle of the list in turn, and answers the failures.
    Routine Sweep(std::vector<BundleInfo> bundles, std::shared_ptr<std::vector<BundleInfo>> failed,
                  const char* failureLine, bool updatesOnlyKnown);
    void ShowStepLabel(int step) const;
    void ShowProgressText(std::string text) const;
    void ShowDownloadProgress();
    /// Tells the player which of the bundles that failed are damaged on the server itself.
    void TellOfDamagedServerCopies(const std::vector<BundleInfo>& failed);
    Ref<UIManager_Login> LoginScreen() const;
    static std::string ServerListAddress();

    WebClient2 webClient;
    OrderedMap<std::string, BundleInfo> bundleInfoDic;
    OrderedMap<std::string, BundleInfo> serverOwnBundleInfo;
    std::vector<BundleInfo> updateNeedBundleList;
    int m_failedCount = 0;
    /// The bundles whose downloads never matched the server's own digest.
    std::vector<std::string> damagedOnServer;
    /// What the local list keeps as each bundle's digest: that of the bytes that its file was last found to hold.
    std::map<std::string, std::string, std::less<>> keptDigests;
    int64_t updateSize = 0;
    int64_t updatedSize = 0;
    std::string progressLabel;

    bool isAssetBundleDownloadSucceed = false;
    bool isUpdateSucceed = false;
    bool isReleased = false;

    std::array<std::string, 4> msgs;
    bool hasMsgs = false;
    int maxStep = 1;
    int curStep = 0;
};

}  // namespace duelgate
