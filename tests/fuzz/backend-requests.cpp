// What a client may send the local backend: the envelopes of its commands and the arguments inside them, its channel's
// events, and the addresses of the file server. No input may crash it, let an exception out, answer a status that HTTP
// has not, or hand out a file from outside the folder of the bundles.
//
// Each line of the input is one request: "NAME BODY" posts the command NAME, "~NAME BODY" sends the channel event NAME,
// "!NAME BODY" posts the body as it stands, and "GET PATH" asks for an address. Otherwise a body that is a JSON object
// goes sealed, as the game seals it, with the token of the signed-in player and its "ID" unless it names its own; any
// other body goes as it stands. In a body, "@me" and "@friend" stand for the two players' ids, and "@server" for the
// token of a match server that plays their match.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "fuzz/Target.h"
#include "platform/log/Log.h"
#include "platform/text/Json.h"
#include "support/Folders.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

/// The channel as a recording; what the backend asks to do later runs after each input.
class Output : public devserver::ChannelOutput {
public:
    void Emit(devserver::ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
        last[channel] = {std::string(name), std::move(argument)};
    }
    void Close(devserver::ChannelId) override {}
    void Later(std::chrono::milliseconds, std::function<void()> action) override { later.push_back(std::move(action)); }

    void RunLater() {
        // What runs may ask for more; a few rounds is as far as a real clock would get in an input's time.
        for (int round = 0; round < 3 && !later.empty(); ++round) {
            for (const auto& action : std::exchange(later, {})) action();
        }
        later.clear();
    }

    std::map<devserver::ChannelId, std::pair<std::string, std::optional<std::string>>> last;
    std::vector<std::function<void()>> later;
};

void Replace(std::string& text, std::string_view word, std::string_view by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size())) {
        text.replace(at, word.size(), by);
    }
}

/// The fleet starts nothing, and tells the backend of a process that is not there.
constexpr int kNoSuchProcess = 4'000'000;

class Target {
public:
    Target() {
        Log::SetPrinting(false);
        devserver::BackendSettings choices;
        choices.database = folder / "backend.sqlite";
        choices.tables = SourceFolder() / "content/tables";
        choices.bundles = folder / "bundles";
        choices.developerCommands = true;
        folder.Write("bundles/common_ui", "bundle");
        folder.Write("outside", "not a bundle");
        backend = std::make_unique<devserver::Backend>(choices, output);
        // Each input commits; the file need not outlive a crash.
        backend->Data().Script("PRAGMA synchronous = OFF");
        backend->MatchFleet().SetLauncher([this](int, const std::string& secret) -> std::optional<int> {
            processSecret = secret;
            return kNoSuchProcess;
        });

        for (auto* player : {&me, &other}) {
            const std::string device =
                player == &me ? "3f2504e0-4f89-41d3-9a0c-0305e82c3301" : "9b1d2c3a-0000-4000-8000-0c0ffee00001";
            backend->Store().MarkVeteranDevice(device);
            const devserver::ChannelId channel = Open();
            player->id = Sealed(Event(channel, "RequestSignInToGuest",
                                      Json{{"DeviceID", device}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}}));
            player->device = device;
            LogIn(channel, *player);
            Require(!player->id.empty() && !player->token.empty(), "The players could not sign in.");
        }
        const auto placed =
            Post("Dev/PlaceMatch", Json{{"PlayerIds", Json::Array({me.id, other.id})}, {"token", me.token}});
        const auto session = devserver::Envelope::Open(placed.body);
        const std::string gameSessionId =
            session ? Json::TryParse(*session).value_or(Json()).GetOr("GameSessionId", "") : "";
        serverToken = Sealed(Event(Open(), "RequestGameliftServerConnect",
                                   Json{{"GameSessionId", gameSessionId}, {"Process", processSecret}}));
        Require(!serverToken.empty(), "The match server could not sign in.");
    }

    void Run(std::string_view input) {
        // A channel of its own for each input, signed in as the first player.
        const devserver::ChannelId channel = Open();
        LogIn(channel, me);
        while (!input.empty()) {
            const size_t end = std::min(input.find('\n'), input.size());
            Send(channel, input.substr(0, end));
            input.remove_prefix(std::min(end + 1, input.size()));
        }
        output.RunLater();
        backend->OnChannelClose(channel);
        output.last.clear();
    }

private:
    struct Player {
        std::string id;
        std::string device;
        std::string token;
    };

    /// A log-in begins a new session, with a new token.
    void LogIn(devserver::ChannelId channel, Player& player) {
        const auto answer = Event(channel, "RequestLogInToGUID",
                                  Json{{"ID", player.id}, {"utcOffset", 0}, {"DeviceID", player.device}});
        player.token = Json::TryParse(Sealed(answer)).value_or(Json()).GetOr("token", "");
    }

    devserver::ChannelId Open() {
        backend->OnChannelOpen(++lastChannel, "127.0.0.1");
        return lastChannel;
    }

    void Send(devserver::ChannelId channel, std::string_view line) {
        const size_t space = std::min(line.find(' '), line.size());
        const std::string name(line.substr(0, space));
        std::string body(line.substr(std::min(space + 1, line.size())));
        Replace(body, "@me", me.id);
        Replace(body, "@friend", other.id);
        Replace(body, "@server", serverToken);

        if (name == "GET") {
            const auto answer = backend->OnRequest({"GET", body, "", "", "127.0.0.1"});
            Check(answer);
            return;
        }
        const bool isRaw = name.starts_with('!');
        std::optional<Json> document = isRaw ? std::nullopt : Json::TryParse(body);
        if (document && !document->IsObject()) document.reset();
        if (document) {
            if (!document->Find("ID")) document->Set("ID", me.id);
            if (!document->Find("token")) document->Set("token", me.token);
        }
        if (name.starts_with('~')) {
            backend->OnChannelEvent(channel, std::string_view(name).substr(1),
                                    document       ? std::optional(devserver::Envelope::SealJson(*document))
                                    : body.empty() ? std::nullopt
                                                   : std::optional(body));
            return;
        }
        Check(backend->OnRequest({"POST", "/cluster/" + name.substr(isRaw ? 1 : 0), "",
                                  document ? devserver::Envelope::SealRequest(*document) : body, "127.0.0.1"}));
    }

    void Check(const devserver::HttpAnswer& answer) const {
        Require(answer.status >= 100 && answer.status <= 599, "An answer has a status that HTTP has not.");
        if (!answer.file) return;
        std::error_code error;
        const auto file = std::filesystem::weakly_canonical(*answer.file, error);
        Require(!error && file.parent_path() == std::filesystem::canonical(folder / "bundles"),
                "The file server gave a file from outside the folder of the bundles.");
    }

    devserver::HttpAnswer Post(std::string_view command, const Json& request) {
        return backend->OnRequest(
            {"POST", "/cluster/" + std::string(command), "", devserver::Envelope::SealRequest(request), "127.0.0.1"});
    }

    /// The channel's answer to the event.
    std::optional<std::string> Event(devserver::ChannelId channel, std::string_view name, const Json& payload) {
        output.last.erase(channel);
        backend->OnChannelEvent(channel, name, devserver::Envelope::SealJson(payload));
        const auto answer = output.last.find(channel);
        return answer == output.last.end() ? std::nullopt : answer->second.second;
    }

    static std::string Sealed(const std::optional<std::string>& answer) {
        return answer ? devserver::Envelope::Open(*answer).value_or("") : "";
    }

    TempFolder folder;
    ScopedSettings settings;
    Output output;
    std::unique_ptr<devserver::Backend> backend;
    devserver::ChannelId lastChannel = 0;
    std::string processSecret;
    Player me, other;
    std::string serverToken;
    LogSubscription noExceptions = FailOnLoggedExceptions();
};

}  // namespace
}  // namespace duelgate::test

FUZZ_ENTRY(duelgate::test::Target)
