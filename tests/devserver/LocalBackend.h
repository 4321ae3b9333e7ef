#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "support/Folders.h"
#include "support/ScopedSettings.h"
#include "support/TempFolder.h"

namespace duelgate::test {

/// What the backend sent on the channel, and what it asked to do later.
class RecordingOutput : public devserver::ChannelOutput {
public:
    struct Message {
        devserver::ChannelId channel;
        std::string name;
        std::optional<std::string> argument;
    };

    void Emit(devserver::ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
        messages.push_back({channel, std::string(name), std::move(argument)});
    }
    void Close(devserver::ChannelId channel) override { closed.push_back(channel); }
    void Later(std::chrono::milliseconds, std::function<void()> action) override { later.push_back(std::move(action)); }
    /// At once, or once `RunBackground` is called while `holdsBackground`.
    void Background(std::function<void()> work, std::function<void()> then) override {
        if (!holdsBackground) {
            work();
            return then();
        }
        background.push_back([work = std::move(work), then = std::move(then)] {
            work();
            then();
        });
    }

    void RunLater() {
        auto actions = std::move(later);
        later.clear();
        for (const auto& action : actions) action();
    }

    std::vector<Message> messages;
    void RunBackground() {
        auto actions = std::move(background);
        background.clear();
        for (const auto& action : actions) action();
    }

    std::vector<devserver::ChannelId> closed;
    std::vector<std::function<void()>> later;
    bool holdsBackground = false;
    std::vector<std::function<void()>> background;
};

/// A backend on a database of its own, with the game's tables, driven as the server would drive it.
class LocalBackend : public testing::Test {
protected:
    LocalBackend() { Start(); }

    devserver::BackendSettings Choices() const {
        devserver::BackendSettings choices;
        choices.database = folder / "backend.sqlite";
        choices.tables = SourceFolder() / "content/tables";
        choices.bundles = folder / "bundles";
        choices.liveVersion = "1.0";
        return choices;
    }

    /// Stops the backend and starts it again on the same database.
    void Start(std::optional<devserver::BackendSettings> choices = std::nullopt) {
        backend.reset();
        backend = std::make_unique<devserver::Backend>(choices ? *choices : Choices(), output);
    }

    devserver::HttpAnswer Post(std::string_view command, const Json& request) {
        return backend->OnRequest(
            {"POST", "/cluster/" + std::string(command), "", devserver::Envelope::SealRequest(request), "127.0.0.1"});
    }

    devserver::HttpAnswer Get(std::string path) {
        return backend->OnRequest({"GET", std::move(path), "", "", "127.0.0.1"});
    }

    /// The reply's document; fails the test for a status word.
    static Json Opened(const devserver::HttpAnswer& answer) {
        const auto plain = devserver::Envelope::Open(answer.body);
        EXPECT_TRUE(plain) << "a status word: " << answer.body;
        return plain ? Json::Parse(*plain) : Json();
    }

    devserver::ChannelId Connect(std::string peer = "127.0.0.1") {
        const devserver::ChannelId channel = ++lastChannel;
        backend->OnChannelOpen(channel, peer);
        return channel;
    }

    /// The last message that the channel received.
    RecordingOutput::Message Send(devserver::ChannelId channel, std::string_view event,
                                  std::optional<Json> payload = std::nullopt) {
        output.messages.clear();
        backend->OnChannelEvent(channel, event,
                                payload ? std::optional(devserver::Envelope::SealJson(*payload)) : std::nullopt);
        for (auto message = output.messages.rbegin(); message != output.messages.rend(); ++message) {
            if (message->channel == channel) return *message;
        }
        ADD_FAILURE() << event << " got no answer";
        return {};
    }

    /// For an event that names its sender, on a connection without a log-in: the answer once it has waited for one.
    RecordingOutput::Message SendWithoutLogIn(devserver::ChannelId channel, std::string_view event,
                                              const Json& payload) {
        output.messages.clear();
        backend->OnChannelEvent(channel, event, devserver::Envelope::SealJson(payload));
        EXPECT_TRUE(output.messages.empty()) << event << " did not wait for a log-in";
        output.RunLater();
        if (output.messages.empty() || output.messages.back().channel != channel) {
            ADD_FAILURE() << event << " got no answer";
            return {};
        }
        return output.messages.back();
    }

    static std::string Opened(const RecordingOutput::Message& message) {
        return message.argument ? devserver::Envelope::Open(*message.argument).value_or("") : "";
    }

    std::string SignUpGuest(devserver::ChannelId channel, const std::string& deviceId) {
        const auto answer = Send(channel, "RequestSignInToGuest",
                                 Json{{"DeviceID", deviceId}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}});
        EXPECT_EQ(answer.name, "SignInToGuestResult");
        return Opened(answer);
    }

    /// The session token.
    std::string LogIn(devserver::ChannelId channel, const std::string& id, const std::string& deviceId) {
        const auto answer =
            Send(channel, "RequestLogInToGUID", Json{{"ID", id}, {"utcOffset", 0}, {"DeviceID", deviceId}});
        EXPECT_EQ(answer.name, "LogInToGUIDResult");
        return Json::Parse(Opened(answer)).GetOr("token", "");
    }

    struct Player {
        std::string id;
        std::string token;
        devserver::ChannelId channel;
    };

    Player NewPlayer(const std::string& deviceId, std::string peer = "127.0.0.1") {
        const devserver::ChannelId channel = Connect(std::move(peer));
        const std::string id = SignUpGuest(channel, deviceId);
        return {id, LogIn(channel, id, deviceId), channel};
    }

    /// A new player on a veteran's device, whose account begins with a veteran's deck, cards and money.
    Player NewVeteran(const std::string& deviceId) {
        {
            devserver::Database database(Choices().database);
            devserver::Accounts(database, backend->GameRules()).MarkVeteranDevice(deviceId);
        }
        return NewPlayer(deviceId);
    }

    /// The player has played no game yet, so that the game sends it to the computer for its first few.
    void MakeNewcomer(const Player& player) {
        devserver::Account account = *backend->Store().Find(player.id);
        account.totalGameCount = 0;
        backend->Store().Save(account);
    }

    /// A command of the player's, under its id and token.
    devserver::HttpAnswer AskAs(const Player& player, std::string_view command, Json keys = Json::Object()) {
        keys.Set("ID", player.id);
        keys.Set("token", player.token);
        return Post(command, keys);
    }

    /// Starts again on the same database, with the developer commands.
    void StartWithDeveloperCommands() {
        devserver::BackendSettings choices = Choices();
        choices.developerCommands = true;
        Start(choices);
    }

    /// The fleet starts no match server, but each process's secret is kept by the port of its game session.
    void LaunchNoServers(int processId = 4'000'000) {
        backend->MatchFleet().SetLauncher([this, processId](int port, const std::string& secret) -> std::optional<int> {
            processSecrets[port] = secret;
            return processId;
        });
    }

    /// The secret of the process that the fleet started for that game session.
    std::string ProcessSecretOf(const std::string& gameSessionId) const {
        const devserver::Fleet::GameSession* session = backend->MatchFleet().FindGameSession(gameSessionId);
        EXPECT_TRUE(session) << "the fleet has no game session " << gameSessionId;
        const auto secret = session ? processSecrets.find(session->port) : processSecrets.end();
        return secret == processSecrets.end() ? "" : secret->second;
    }

    /// The token of the match server of that game session, signed in with its process's secret.
    std::string ServerToken(const std::string& gameSessionId) {
        return Opened(Send(Connect(), "RequestGameliftServerConnect",
                           Json{{"GameSessionId", gameSessionId}, {"Process", ProcessSecretOf(gameSessionId)}}));
    }

    TempFolder folder;
    ScopedSettings settings;
    RecordingOutput output;
    std::unique_ptr<devserver::Backend> backend;
    devserver::ChannelId lastChannel = 0;
    std::map<int, std::string> processSecrets;
};

}  // namespace duelgate::test
