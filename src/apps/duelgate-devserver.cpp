#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "devserver/Accounts.h"
#include "devserver/Backend.h"
#include "devserver/BundleFiles.h"
#include "devserver/Secrets.h"
#include "devserver/ServerOutput.h"
#include "platform/log/Log.h"
#include "platform/loop/Program.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

using namespace duelgate;
using namespace duelgate::devserver;

namespace {

/// The first sign-up on the profile's device makes an account past the tutorial.
int MarkVeteran(const std::string& profile) {
    Profile::Open(profile);
    const BackendSettings settings = BackendSettings::FromSettings();
    Database database(settings.database, Secrets::KeyFileOf(settings.database));
    const Rules rules = Rules::ReadFolder(settings.tables);
    Accounts accounts(database, rules);
    Database::Transaction transaction(database);
    accounts.MarkVeteranDevice(Profile::DeviceId());
    transaction.Commit();
    Profile::Close();
    std::cout << "The next account of the profile " << profile << " will be a veteran's.\n";
    return 0;
}

/// Opens the store and runs its own checks on it, and on its key, writing nothing to either; fails if it is missing,
/// cannot be opened, is another program's, was emptied or is damaged, or if its key is not its own.
int CheckStore() {
    const BackendSettings settings = BackendSettings::FromSettings();
    std::vector<std::string> problems;
    try {
        if (std::error_code ignored; !std::filesystem::exists(settings.database, ignored)) {
            throw DatabaseError("there is no store, so nothing was checked");
        }
        Database database(settings.database, Secrets::KeyFileOf(settings.database), true);
        problems = database.Problems();
        Secrets::StoreKey(database, true);
    } catch (const std::exception& error) {
        problems.push_back(error.what());
    }
    for (const std::string& problem : problems) std::cout << settings.database.string() << ": " << problem << "\n";
    if (!problems.empty()) return 1;
    std::cout << "The store " << settings.database.string() << " is sound.\n";
    return 0;
}

/// Wakes the thread that waits for a signal, once the server has stopped by itself.
constexpr int kWakeSignal = SIGUSR1;

/// Stops the server at SIGINT or SIGTERM, which only this thread receives.
std::jthread StopOnSignal(Server& server, sigset_t signals) {
    return std::jthread([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal != kWakeSignal) server.Stop();
    });
}

/// The settings that the command line gave, as arguments for the match servers that the fleet starts.
std::vector<std::string> SettingArguments(const CommandLine& commandLine) {
    std::vector<std::string> arguments;
    for (const char* name : {"settings", "set"}) {
        for (const std::string& value : commandLine.Options(name)) {
            arguments.push_back(std::string("--") + name);
            arguments.push_back(value);
        }
    }
    return arguments;
}

/// This program's arguments, as it started, for a start again.
std::vector<std::string> startArguments;

/// Names the descriptor of the store's hold that the start before this one in the process kept open for it. Read and
/// removed as the program starts, before anything else runs, so that no program that it starts sees it.
constexpr const char* kKeptHoldVariable = "DUELGATE_DEVSERVER_KEPT_HOLD";
std::optional<int> keptStoreHold;
/// The serving backend's hold of its store.
const FileHold* storeHold = nullptr;

/// Takes the descriptor that the start before this one named, and removes its name from the environment.
void TakeKeptHold() {
    if (const char* kept = std::getenv(kKeptHoldVariable)) {
        int descriptor = -1;
        const std::string_view text = kept;
        if (std::from_chars(text.data(), text.data() + text.size(), descriptor).ptr == text.data() + text.size()) {
            keptStoreHold = descriptor;
        }
        unsetenv(kKeptHoldVariable);
    }
}

/// After a commit that the store could not tell whether it kept: the program runs again in this process, with the
/// same arguments, on what the store kept. The sockets and the store's files close, and the players' games, which
/// dial again, meet the new start; the match servers that the fleet started go on as children of this process. The
/// store's hold stays open for the new start, which goes on with it: a second backend started meanwhile finds the
/// store held, and is refused.
[[noreturn]] void StartAgain() {
    std::cerr << "duelgate-devserver starts again on what its store kept." << std::endl;
    // Nothing of this start stays open in the next, apart from the standard streams and the store's hold.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int descriptor = 3; descriptor < 65536; ++descriptor) {
            if (const int flags = fcntl(descriptor, F_GETFD); flags >= 0) {
                fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
            }
        }
    }
    // A match server that the fleet starts meanwhile on another thread inherits no descriptor of the backend's,
    // whatever their flags are.
    const std::optional<int> kept = storeHold ? storeHold->KeepThroughExec() : std::nullopt;
    std::vector<char*> arguments;
    for (std::string& argument : startArguments) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    // Given in the new start's environment rather than set in this one's, which other threads may be reading.
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) variables.push_back(*variable);
    std::string keptVariable;
    if (kept) {
        keptVariable = Format("{0}={1}", kKeptHoldVariable, *kept);
        variables.push_back(keptVariable.data());
    }
    variables.push_back(nullptr);
    execve("/proc/self/exe", arguments.data(), variables.data());
    std::cerr << "duelgate-devserver cannot start again: " << std::strerror(errno) << std::endl;
    std::_Exit(Database::kStoppedStatus);
}

/// The connections that the descriptors leave room for, beside the store, the log and a lock file for each match
/// server. Each connection may hold two: its socket, and the file of a bundle that it is being sent.
size_t ConnectionRoom(const BackendSettings& settings) {
    constexpr int kOwnDescriptors = 64;
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY) {
        return static_cast<size_t>(settings.connections.most);
    }
    const auto reserved = static_cast<rlim_t>(kOwnDescriptors + settings.matchServers);
    if (descriptors.rlim_cur <= reserved) {
        throw std::runtime_error(
            Format("The local backend has {0} descriptors, and needs more than {1} of them for itself and "
                   "its match servers.",
                   descriptors.rlim_cur, reserved));
    }
    const auto room = static_cast<size_t>(descriptors.rlim_cur - reserved) / 2;
    if (room >= static_cast<size_t>(settings.connections.most)) return static_cast<size_t>(settings.connections.most);
    Log::Info(
        "Backend : {0} descriptors leave room for {1} connections at once, fewer than "
        "devserver.connections.most says",
        descriptors.rlim_cur, room);
    return room;
}

Server::Options ServerOptions(const BackendSettings& settings) {
    using std::chrono::seconds;
    return {
        .host = Settings::GetText("backend.host"),
        .port = static_cast<uint16_t>(Settings::GetInt("backend.port")),
        .maxBodyBytes = static_cast<size_t>(settings.connections.requestBytes),
        .maxMessageBytes = static_cast<size_t>(settings.connections.requestBytes),
        .maxArrivingBytes = static_cast<size_t>(settings.connections.arrivingBytes),
        .maxConnections = ConnectionRoom(settings),
        .requestTimeout = seconds(settings.connections.requestSeconds),
        .answerTimeout = seconds(settings.connections.answerSeconds),
        .maxUnsentBytes = static_cast<size_t>(settings.connections.unsentBytes),
        .requestRate = {.burst = settings.connectionRequests.burst, .perSecond = settings.connectionRequests.perSecond},
        .maxAnswerBytes = static_cast<size_t>(settings.connections.answersBytes),
        .slowestReadBytesPerSecond = static_cast<size_t>(settings.connections.slowestReadBytesPerSecond),
        .log = {.lineBytes = static_cast<size_t>(settings.log.lineBytes),
                .peerLines = settings.log.peerLines,
                .peerSeconds = seconds(settings.log.peerSeconds),
                .peersBytes = static_cast<size_t>(settings.log.peersBytes),
                .peersBytesADay = static_cast<size_t>(settings.log.peersBytesADay)}};
}

int Serve(const CommandLine& commandLine) {
    // Requests of a megabyte and large answers come from their own pages, which go back to the system as soon as they
    // are let go: otherwise the allocator raises this bound past the first that it lets go, and keeps the next ones
    // in its heap, where a flood's leave the backend holding hundreds of megabytes that it no longer uses.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    ApplyClockSettings();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, kWakeSignal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    BackendSettings settings = BackendSettings::FromSettings();
    // Served without its bundles, the game would delete those that it has.
    BundleFiles::CheckFolder(settings.bundles);
    const Server::Options options = ServerOptions(settings);

    std::unique_ptr<Backend> backend;
    struct Forward : ServerHandler {
        Backend* target = nullptr;
        HttpAnswer OnRequest(const HttpExchange& request) override { return target->OnRequest(request); }
        void OnChannelOpen(ChannelId channel, const std::string& peer) override {
            target->OnChannelOpen(channel, peer);
        }
        void OnChannelEvent(ChannelId channel, std::string_view name, std::optional<std::string> argument) override {
            target->OnChannelEvent(channel, name, std::move(argument));
        }
        void OnChannelClose(ChannelId channel) override { target->OnChannelClose(channel); }
    } forward;

    Server server(options, forward);
    ServerOutput output(server);
    backend = std::make_unique<Backend>(std::move(settings), output, keptStoreHold);
    forward.target = backend.get();
    storeHold = &backend->StoreHold();

    server.Listen();
    std::cout << "duelgate-devserver listens on " << options.host << ":" << server.Port() << std::endl;
    // A start again listens where the games dial: on this port, also where the setting let the system choose one.
    if (options.port == 0) {
        startArguments.insert(startArguments.end(), {"--set", Format("backend.port={0}", server.Port())});
    }
    Database::SetStopAction(StartAgain);

    // The fleet starts a match server for each match that it places, and forgets a server that has ended, and with it
    // what its players kept of that match.
    backend->MatchFleet().SetLauncher(Fleet::MatchServers(
        InstallFolder() / "bin/duelgate-match", Format("http://{0}:{1}/cluster/", options.host, server.Port()),
        SettingArguments(commandLine)));
    std::function<void()> reap = [&] {
        backend->MatchFleet().Reap();
        backend->Matches().ForgetEndedMatches(backend->MatchFleet());
        server.Later(std::chrono::seconds(1), reap);
    };
    server.Later(std::chrono::seconds(1), reap);
    {
        std::jthread stopper = StopOnSignal(server, signals);
        // However the server ends, also by an error, the waiting thread is woken: its join would otherwise wait for
        // ever.
        struct Wake {
            std::jthread& thread;
            ~Wake() { pthread_kill(thread.native_handle(), kWakeSignal); }
        } wake{stopper};
        server.Run();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TakeKeptHold();
    startArguments.assign(argv, argv + argc);
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        commandLine.AllowOnly({"set", "settings"});
        const auto& words = commandLine.Positionals();
        if (words.size() == 3 && words[1] == "veteran") return MarkVeteran(words[2]);
        if (words.size() == 2 && words[1] == "check") return CheckStore();
        if (words.size() != 1) throw UsageError("expected no arguments, veteran PROFILE, or check");
        return Serve(commandLine);
    });
}
