// The settings that the game's programs read: the client, the backend it talks to, the ciphers, the pages, the regions
// and the developers' tools. Most are read only when a player reaches what they serve, so they are checked here at the
// start.

#include "game/net/EConnectTargetServer.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

/// Wider or taller than any screen.
constexpr int kLargestWindow = 16'384;
/// A match server that waits longer for its players keeps a lost connection's seat for no one.
constexpr float kLongestAdmissionSeconds = 3'600;

// The setting may be absent. If present it must be a list of exactly two whole numbers in range:
// [1280, 720] passes, while [1280], [0, 720] and [1280, 20000] fail.
void CheckWindowSize() {
    const DataNode* size = Settings::Find("client.windowSize");
    if (!size) return;
    const auto isSide = [](const DataNode& side) {
        // A nested list or map has no text to parse, so it is turned away as a side before AsText
        // is called.
        const auto pixels = side.IsScalar() ? TryParse<int64_t>(side.AsText()) : std::nullopt;
        return pixels && *pixels >= 1 && *pixels <= kLargestWindow;
    };
    // The order matters: the count is tested before the two items are indexed, so a shorter list
    // ends in the message below and not in a read past its end.
    if (!size->IsList() || size->Items().size() != 2 || !isSide(size->Items()[0]) || !isSide(size->Items()[1])) {
        size->Fail(
            Format("expected the setting \"client.windowSize\" to be [width, height], each from 1 to {0} "
                   "pixels, found {1}",
                   kLargestWindow, size->ToText()));
    }
}

// The values read here are dropped, since the reads are made for their checks alone. The fallbacks
// given here therefore set nothing for the code that uses the settings later.
void CheckClientSettings() {
    Settings::GetInt("backend.port", 1, 1, 65'535);
    Settings::GetFloat("backend.matchAdmissionSeconds", 1, 0.1f, kLongestAdmissionSeconds);
    // An empty target counts as unset, as it does in NetworkManager::OnWake, which then keeps the
    // target it has. For an unknown name the hub would only log a warning and stay with its own
    // target, so the mistake is reported here.
    if (const std::string target = Settings::GetText("client.target", ""); !target.empty()) {
        if (!EnumFromName<EConnectTargetServer>(target)) {
            std::vector<std::string> names;
            // The names come from the enum itself, so a target added there appears in the message
            // without a change here.
            for (const EConnectTargetServer each : EnumValues<EConnectTargetServer>()) names.push_back(NameOf(each));
            Settings::At("client.target")
                .Fail(Format("expected the setting \"client.target\" to be empty or one of {0}, found {1}",
                             Text::Join(names, ", "), target));
        }
    }
    Settings::GetBool("client.developerLogin", false);
    Settings::GetBool("client.developerMatch", false);
    CheckWindowSize();
}

// Nothing uses this object by name; constructing it at the program's start is its whole purpose.
// The first list holds the top-level sections and the second the full names of the settings.
// "regions" stands in both because no keys are listed beneath it. A new setting of these sections
// belongs in the second list, and a check of its value in CheckClientSettings.
const SettingKeys kKeys({"client", "backend", "ciphers", "pages", "regions", "devtools"},
                        {"client.firstScene",
                         "client.profileInUseScene",
                         "client.windowSize",
                         "client.version",
                         "client.target",
                         "client.inviteLinkPrefix",
                         "client.supportMail",
                         "client.storePageAddress",
                         "client.feedPlaceholderAddress",
                         "client.playGamesStoreAddress",
                         "client.developerLogin",
                         "client.quickLogins",
                         "client.developerMatch",
                         "backend.host",
                         "backend.port",
                         "backend.servers",
                         "backend.matchServerGuid",
                         "backend.defaultGameSessionId",
                         "backend.matchAdmissionSeconds",
                         "ciphers.dataFileKey",
                         "ciphers.payloadKey",
                         "ciphers.payloadIv",
                         "ciphers.desktopStoreKey",
                         "ciphers.couponFirst",
                         "ciphers.couponSecond",
                         "pages.policyHost",
                         "pages.privacyPolicy",
                         "pages.termsOfService",
                         "pages.appStore",
                         "pages.coupon",
                         "regions",
                         "devtools.sourceTables"},
                        CheckClientSettings);

}  // namespace
}  // namespace duelgate
