// The start-up and sign-in of the client, the login scene as it is loaded, against the local backend with one of its
// answers spoilt: what the player is shown, and what becomes of the stored account.
#include <mutex>
#include <set>
#include <thread>

#include <gmock/gmock.h>

#include "devserver/Backend.h"
#include "devserver/Server.h"
#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/TermsAndConditionsPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/assets/NewGameUpdater.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Label.h"
#include "support/Folders.h"
#include "support/FreePort.h"
#include "support/GameStage.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

/// How the backend answers the step under test.
struct Spoilt {
    enum Mode { Answer, Silent, Late };
    Mode mode = Answer;
    std::string body;
    int status = 200;
    /// The body is enciphered as the backend does a document.
    bool sealed = false;

    std::string Body() const { return sealed ? Crypto::Encrypt(body) : body; }
};

Spoilt Word(std::string body) {
    return {Spoilt::Answer, std::move(body)};
}
Spoilt Sealed(std::string plain) {
    return {Spoilt::Answer, std::move(plain), 200, true};
}
const Spoilt kEmpty = Word("");
const Spoilt kNotBase64 = Word("%%<html>%%");
/// Base64 of "ABCD", which no cipher text is.
const Spoilt kNoCipher = Word("QUJDRA==");
const Spoilt kSilent{Spoilt::Silent};
/// Beyond the client's time-out.
const Spoilt kLate{Spoilt::Late};

/// The check whether the backend can be reached, which the channel makes before it connects again.
const std::string kReachability = "/cluster/";

/// The channel's answer to each of its requests that a case may spoil.
std::string_view ResultOf(std::string_view request) {
    if (request == "RequestSignInToGuest") return "SignInToGuestResult";
    if (request == "RequestLogInToGUID") return "LogInToGUIDResult";
    return "";
}

/// The local backend on a port of its own and a thread of its own, which answers one step, an HTTP path or a channel
/// request, as it is told. Without `listening` nothing answers on its port.
class MeddlingBackend : public devserver::ServerHandler, public devserver::ChannelOutput {
public:
    MeddlingBackend(std::string step, Spoilt spoilt, bool listening)
        : step(std::move(step)), spoilt(std::move(spoilt)) {
        devserver::BackendSettings choices;
        choices.database = folder.Path() / "backend.sqlite";
        choices.tables = SourceFolder() / "content/tables";
        choices.bundles = InstallFolder() / "pack/bundles";
        choices.liveVersion = "1.0";
        backend = std::make_unique<devserver::Backend>(choices, *this);
        if (!listening) {
            settings.emplace("backend: {host: 127.0.0.1, port: " + std::to_string(FreePort()) + "}");
            return;
        }
        server.Listen();
        settings.emplace("backend: {host: 127.0.0.1, port: " + std::to_string(server.Port()) + "}");
        thread = std::jthread([this] { server.Run(); });
    }
    ~MeddlingBackend() override {
        server.Stop();
        if (thread.joinable()) thread.join();
    }

    /// Signs a guest up for this device, as a first start would have, and stores the account as the client does.
    void StoreGuest() {
        constexpr devserver::ChannelId kSeed = ~devserver::ChannelId(0);
        backend->OnChannelOpen(kSeed, "127.0.0.1");
        backend->OnChannelEvent(
            kSeed, "RequestSignInToGuest",
            Crypto::Encrypt(
                Json{{"DeviceID", Profile::DeviceId()}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}}.Write()));
        backend->OnChannelClose(kSeed);
        ASSERT_FALSE(seeded.empty());
        Preferences::SetText("UserID", seeded);
        Preferences::SetText("AccountType", "Guest");
    }

    /// Whether anything was asked of the path.
    bool Heard(std::string_view path) const {
        const std::scoped_lock lock(mutex);
        return heard.contains(std::string(path));
    }

    /// How often the step was asked for.
    int Asked() const {
        const std::scoped_lock lock(mutex);
        return asked;
    }

    devserver::HttpAnswer OnRequest(const devserver::HttpExchange& request) override {
        {
            const std::scoped_lock lock(mutex);
            heard.insert(request.path);
        }
        if (request.path != step) return backend->OnRequest(request);
        Count();
        if (spoilt.mode == Spoilt::Late) std::this_thread::sleep_for(step.starts_with("/main/") ? 16s : 11s);
        if (spoilt.mode != Spoilt::Answer) return backend->OnRequest(request);
        return {.status = spoilt.status, .body = spoilt.Body()};
    }
    void OnChannelOpen(devserver::ChannelId channel, const std::string& peer) override {
        backend->OnChannelOpen(channel, peer);
    }
    void OnChannelEvent(devserver::ChannelId channel, std::string_view name,
                        std::optional<std::string> argument) override {
        if (step == kReachability && name == "RegistUser" && !dropped) {
            // Cut the player off once signed in, so that the channel asks whether the backend is back.
            dropped = true;
            backend->OnChannelEvent(channel, name, std::move(argument));
            return server.Close(channel);
        }
        if (name != step) return backend->OnChannelEvent(channel, name, std::move(argument));
        Count();
        if (spoilt.mode == Spoilt::Answer) server.Emit(channel, ResultOf(name), spoilt.Body());
    }
    void OnChannelClose(devserver::ChannelId channel) override { backend->OnChannelClose(channel); }

    void Emit(devserver::ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
        if (channel == ~devserver::ChannelId(0)) {
            seeded = argument.value_or("");
            return;
        }
        server.Emit(channel, name, std::move(argument));
    }
    void Close(devserver::ChannelId channel) override { server.Close(channel); }
    void Later(std::chrono::milliseconds delay, std::function<void()> action) override {
        server.Later(delay, std::move(action));
    }

private:
    void Count() {
        const std::scoped_lock lock(mutex);
        ++asked;
    }

    const std::string step;
    const Spoilt spoilt;
    std::string seeded;
    mutable std::mutex mutex;
    int asked = 0;
    std::set<std::string> heard;
    bool dropped = false;

    TempFolder folder;
    devserver::Server server{{}, *this};
    std::unique_ptr<devserver::Backend> backend;
    std::optional<ScopedSettings> settings;
    std::jthread thread;
};

enum class Account {
    None,     ///< A first start that made no account.
    Kept,     ///< The one stored before the start, or the guest that the start made.
    Removed,  ///< Forgotten, as the backend asked.
};

struct Case {
    const char* name;
    /// A path of the backend, or a request on the channel.
    std::string step;
    Spoilt spoilt;
    /// The text numbers that the player is shown, at some time.
    std::vector<std::string> shows;
    Account account = Account::Kept;
    /// A second start, with a stored account.
    bool stored = false;
    /// The step is asked so often at least.
    int asked = 1;
    /// The device's. In Korea the player is asked to agree to the terms.
    const char* country = "US";
};

const std::string kVersion = "/main/RequestApplicationVersion";
const std::string kValidity = "/cluster/RequestGetValidUser";
const std::string kTerms = "/cluster/RequestGetTermsAndConditionsState";
const std::string kAgreement = "/cluster/RequestSetTermsAndConditionsState";
const std::string kList = "/fileserver/DEV/Android/BundleList_new.xml";
const std::string kBundle = "/fileserver/DEV/Android/common_ui";
const std::string kLobby = "/cluster/RequestLobbyPackedData";
const std::string kGuest = "RequestSignInToGuest";
const std::string kLogIn = "RequestLogInToGUID";

// "Updated" the bundles are in, "Notice" the backend's maintenance notice, "Connected" the channel is up after the
// step; 00276 the connection failure, 00252 the restart notice, 00390 a failed login, 00019 and 00018 a sign-in and a
// log-in without an answer, 00375 a ban, 00409 a login elsewhere, 00338 the list retry, 00204 the updater given up,
// 00205 bundles that failed.
const Case kCases[] = {
    {"Good", "none", {}, {"Updated"}, Account::Kept, false, 0},
    {"Down", "", {}, {"00276"}, Account::None, false, 0},

    // A version answer that cannot be read keeps the block that the hub starts with, which has no notice of its own.
    {"VersionBlock",
     kVersion,
     Sealed(R"({"Verison":"1.0","IsBlock":true,"StartDate":"2026-03-01T20:00:00.000Z",)"
            R"("EndDate":"2026-03-01T22:30:00.000Z","Title":"","Body":"Back soon"})"),
     {"Notice"}},
    {"VersionEmpty", kVersion, kEmpty, {"00276"}},
    {"VersionWord", kVersion, Word("ERR_DB"), {"00276"}},
    {"VersionNotBase64", kVersion, kNotBase64, {"00276"}},
    {"VersionNoCipher", kVersion, kNoCipher, {"00276"}},
    {"VersionNotJson", kVersion, Sealed("<html>"), {"00276"}},
    {"VersionWrongShape", kVersion, Sealed(R"({"Verison":[1],"IsBlock":"no"})"), {"00276"}},
    // The channel is not waited for as long as the version check waits.
    {"VersionLate", kVersion, kLate, {"00276"}, Account::None},

    // A refused sign-up asks to restart, and the restart signs up again.
    {"GuestWord", kGuest, Word("ERR_DB"), {"00390"}, Account::None, false, 2},
    {"GuestOtherWord", kGuest, Word("ERR_OVERLOADED"), {"00390"}, Account::None, false, 2},
    {"GuestEmpty", kGuest, kEmpty, {"00390"}, Account::None, false, 2},
    {"GuestNotBase64", kGuest, kNotBase64, {"00390"}, Account::None, false, 2},
    {"GuestNoCipher", kGuest, kNoCipher, {"00390"}, Account::None, false, 2},
    {"GuestSilent", kGuest, kSilent, {"00019", "00276"}, Account::None},

    {"LogInWord", kLogIn, Word("ERR_DB"), {"00390"}},
    {"LogInMismatch", kLogIn, Word("ERR_MISMATCH_KEY"), {"00390"}, Account::Removed},
    {"LogInBanned", kLogIn, Word("ERR_BANNED_ACCOUNT"), {"00375"}, Account::Removed},
    {"LogInElsewhere", kLogIn, Word("ERR_ALREADY_LOGIN"), {"00409"}},
    {"LogInOtherWord", kLogIn, Word("ERR_OVERLOADED"), {"00390"}},
    {"LogInEmpty", kLogIn, kEmpty, {"00390"}},
    {"LogInNotBase64", kLogIn, kNotBase64, {"00390"}},
    {"LogInNoCipher", kLogIn, kNoCipher, {"00390"}},
    {"LogInNotJson", kLogIn, Sealed("<html>"), {"00390"}},
    {"LogInWrongShape", kLogIn, Sealed(R"({"guid":"g1"})"), {"00390"}},
    {"LogInSilent", kLogIn, kSilent, {"00018", "00276"}, Account::Kept, false, 3},
    {"LogInStoredSilent", kLogIn, kSilent, {"00018", "00276"}, Account::Kept, true, 3},

    // The validity check is asked again each second, and gives up at the tenth failure. Before the overlays are loaded
    // the restart notice of an empty answer does not show.
    {"ValidityWord", kValidity, Word("ERR_DB"), {"00276"}, Account::Kept, true, 10},
    {"ValidityEmpty", kValidity, kEmpty, {"00276"}, Account::Kept, true, 10},
    {"ValidityNotJson", kValidity, Word("<html>"), {"00276"}, Account::Kept, true, 10},
    {"ValidityWrongShape",
     kValidity,
     Word(R"({"hasAccount":"MAYBE","Terms":"VALID"})"),
     {"00276"},
     Account::Kept,
     true,
     10},
    {"ValidityStatus", kValidity, {Spoilt::Answer, "ERR_DB", 500}, {"00276"}, Account::Kept, true, 10},
    {"ValidityLate", kValidity, kLate, {}, Account::Kept, true, 2},

    // A terms query that fails is asked again each second, without a word to the player.
    {"TermsWord", kTerms, Word("ERR_DB"), {}, Account::Kept, false, 3},
    {"TermsOtherWord", kTerms, Word("ERR_OVERLOADED"), {}, Account::Kept, false, 3},
    {"TermsNotBase64", kTerms, kNotBase64, {}, Account::Kept, false, 3},
    {"TermsNoCipher", kTerms, kNoCipher, {}, Account::Kept, false, 3},
    {"TermsNotJson", kTerms, Sealed("<html>"), {}, Account::Kept, false, 3},
    {"TermsWrongShape", kTerms, Sealed("[1]"), {}, Account::Kept, false, 3},
    {"TermsEmpty", kTerms, kEmpty, {}, Account::Kept, false, 3},
    {"TermsStoredWord", kTerms, Word("ERR_DB"), {}, Account::Kept, true, 3},
    {"TermsLate", kTerms, kLate, {}, Account::Kept, false, 2},

    // A backend that cannot be reached is asked again each second; any text at all counts as reached.
    {"ReachEmpty", kReachability, kEmpty, {}, Account::Kept, false, 3},
    {"ReachStatus", kReachability, {Spoilt::Answer, "OK", 503}, {}, Account::Kept, false, 3},
    {"ReachRubbish", kReachability, kNotBase64, {"Connected"}, Account::Kept, false, 1},

    // Storing the agreement is tried again each second, and given up at the tenth failure.
    {"KoreaGood", "none", {}, {"Updated"}, Account::Kept, false, 0, "KR"},
    {"AgreementWord", kAgreement, Word("ERR_DB"), {"00276"}, Account::Kept, false, 10, "KR"},
    {"AgreementOtherWord", kAgreement, Word("SUCCEED_EXIST"), {"00276"}, Account::Kept, false, 10, "KR"},
    {"AgreementEmpty", kAgreement, kEmpty, {"00276"}, Account::Kept, false, 10, "KR"},
    {"AgreementNotBase64", kAgreement, kNotBase64, {"00276"}, Account::Kept, false, 10, "KR"},

    // The bundle list is offered again twice, then the updater gives up.
    {"ListEmpty", kList, kEmpty, {"00338", "00204"}, Account::Kept, false, 3},
    {"ListMissing", kList, {Spoilt::Answer, "", 404}, {"00338", "00204"}, Account::Kept, false, 3},
    {"ListNotXml", kList, Word("ERR_DB"), {"00338", "00204"}, Account::Kept, false, 3},
    {"ListWrongRoot", kList, Word("<html><body>Not here</body></html>"), {"00338", "00204"}, Account::Kept, false, 3},
    // The list has no time-out of its own: a late one is waited for.
    {"ListLate", kList, kLate, {"Updated"}},
    // A bundle is judged by the length the server announced, so an empty one passes until the next start.
    {"BundleEmpty", kBundle, kEmpty, {}, Account::Kept, false, 1},
    {"BundleMissing", kBundle, {Spoilt::Answer, "", 404}, {"00205"}, Account::Kept, false, 6},

    // The first lobby data must be read, or the loader would take the player for a new one.
    {"LobbyWord", kLobby, Word("ERR_DB"), {"00252"}},
    {"LobbyMismatch", kLobby, Word("ERR_MISMATCH_KEY"), {"00252"}},
    {"LobbyEmpty", kLobby, kEmpty, {"00252"}},
    {"LobbyNotBase64", kLobby, kNotBase64, {"00252"}},
    {"LobbyNoCipher", kLobby, kNoCipher, {"00252"}},
    {"LobbyNotJson", kLobby, Sealed("<html>"), {"00252"}},
    {"LobbyWrongShape", kLobby, Sealed("[1]"), {"00252"}},
    {"LobbyStoredWord", kLobby, Word("ERR_DB"), {"00252"}, Account::Kept, true},
    {"LobbyLate", kLobby, kLate, {"00252"}},
};

constexpr const char* kNumbers[] = {"00276", "00252", "00390", "00019", "00018",
                                    "00375", "00409", "00338", "00204", "00205"};

class BadBackend : public testing::TestWithParam<Case> {
protected:
    BadBackend() { GameOptionManager::Instance()->useDeveloperLogin = false; }

    /// Runs frames, in real time too, until the condition holds, and notes what the player is shown.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition) {
        return WaitFor(
            [&] {
                stage.Frame();
                Look();
                return condition();
            },
            30s);
    }

    /// Notes the texts that show, and takes the download as the player would.
    void Look() {
        std::set<std::string> texts;
        for (const Ref<Label> label : Scenes::FindAllActive<Label>()) texts.insert(label->Text());
        // In the language of the moment: a first start in Korea chooses Korean.
        for (const char* number : kNumbers) {
            if (texts.contains(UIText(number))) seen.insert(number);
        }
        if (const auto updater = Scenes::FindActive<NewGameUpdater>();
            updater && updater->IsUpdateSucceed() && updater->IsAssetBundleDownloadSucceed())
            seen.insert("Updated");
        if (backend.Asked() > 0 && NetworkManager::Instance() &&
            NetworkManager::Instance()->LoginRequester()->IsConnected())
            seen.insert("Connected");
        const auto login = Scenes::FindActive<UIManager_Login>();
        if (!login) return;
        if (login->serverCheckPopUpObj && login->serverCheckPopUpObj->IsActiveInHierarchy() &&
            login->serverCheckPopUpObj->Message().starts_with("Back soon\n("))
            seen.insert("Notice");
        if (login->MsgPopUpUp() && login->MsgPopUpUp()->IsOpen()) login->MsgPopUpUp()->DoYes();
        const auto terms = login->AccessUIObject("TermsAndConditionsPopUp").As<TermsAndConditionsPopUpUI>();
        if (terms && terms->IsOpen() && !terms->isAgreed) {
            terms->ToggleAgreement();
            terms->Close();
        }
    }

    bool SawAll(const std::vector<std::string>& shows) const {
        return std::ranges::all_of(shows, [&](const std::string& each) { return seen.contains(each); });
    }

    const Case& each = GetParam();
    ScopedSettings country{"device.country: " + std::string(each.country)};
    GameStage stage;
    MeddlingBackend backend{each.step, each.spoilt, !each.step.empty()};
    std::set<std::string> seen;
};

TEST_P(BadBackend, ThePlayerIsToldAndTheAccountStays) {
    if (each.stored) backend.StoreGuest();
    const std::string before = Preferences::GetText("UserID");

    Scenes::Load("LoginScene");
    // What the player must see, and the step asked often enough.
    EXPECT_TRUE(RunUntil([&] { return SawAll(each.shows) && backend.Asked() >= each.asked; }))
        << testing::PrintToString(seen) << " asked " << backend.Asked();
    // Then a while longer, for anything that would still go wrong.
    stage.Run(3);

    const std::string after = Preferences::GetText("UserID");
    switch (each.account) {
        case Account::None: EXPECT_EQ(after, ""); break;
        case Account::Kept:
            EXPECT_NE(after, "");
            if (each.stored) EXPECT_EQ(after, before);
            break;
        case Account::Removed: EXPECT_FALSE(Preferences::Has("UserID")); break;
    }
    // Only lobby data that was read may move a new player on to the tutorial.
    if (each.step == kLobby) EXPECT_FALSE(backend.Heard("/cluster/RequestSetTutorialFlag"));
    if (each.step == "none") EXPECT_TRUE(RunUntil([&] { return backend.Heard("/cluster/RequestSetTutorialFlag"); }));
}

INSTANTIATE_TEST_SUITE_P(Steps, BadBackend, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace duelgate::test
