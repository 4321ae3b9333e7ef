#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The phone's Facebook client. Its completions may run on a thread of their own.
///
/// On the desktop it is make-believe: "device.facebook.logIn" says how a log-in ends. "Ask" shows the social dialog,
/// which offers the identities of "device.facebook.identities" (each the same account on every profile) and can be
/// cancelled; "SignedIn" takes "device.facebook.id" (or one made from the profile) at once; "Cancelled" and "Failed"
/// end so. Nothing leaves the machine.
class FacebookClient {
public:
    /// Which of the service's share dialogs `ShareLink` opens; `Automatic` lets the service choose.
    NAMED_MEMBER_ENUM(ShareDialogMode, Automatic, Native, Web, FeedBrowser, FeedWeb);

    struct Result {
        std::string error;
        bool cancelled = false;
    };
    struct GraphResult {
        std::string error;
        bool cancelled = false;
        std::map<std::string, std::string, std::less<>> values;
    };

    static void Init(std::function<void()> onInitComplete = {});
    static bool IsInitialized();
    /// Tells the service that the app came to the front.
    static void ActivateApp();
    static int ActivationCount();

    static bool IsLoggedIn();
    static void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const Result&)> done);
    /// A call of the social graph: "/me?fields=id,email" answers the signed-in identity's "id" and "email".
    static void API(std::string query, std::string method, std::function<void(const GraphResult&)> done,
                    std::map<std::string, std::string> form = {});
    static void LogOut();

    static void SetShareDialogMode(ShareDialogMode mode);
    /// Asks the player whether to share a link, in the service's own dialog. The desktop has one dialog for every mode.
    static void ShareLink(std::string address, std::string title, std::string description, std::string photo,
                          std::function<void(const Result&)> done);
};

}  // namespace duelgate
