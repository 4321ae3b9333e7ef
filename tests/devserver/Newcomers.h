#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devserver/Envelope.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "support/CommandConnection.h"

namespace duelgate::test {

/// The 99th percentile of the times; of none, for ever.
inline double NinetyNinth(std::vector<double> times) {
    if (times.empty()) return std::numeric_limits<double>::infinity();
    std::ranges::sort(times);
    return times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

/// Players who come to the backend anew, one after another until the object goes: each `every`, a request for a
/// player's cash on a connection of its own, and a guest's sign-up on a channel of its own. Each is timed from before
/// its connection opens to its answer; one that gets no answer counts as waiting for ever.
class Newcomers {
public:
    Newcomers(int port, std::string id, std::string token, std::chrono::milliseconds every) : port(port), every(every) {
        cash = devserver::Envelope::SealRequest(Json{{"ID", std::move(id)}, {"token", std::move(token)}});
        requests = std::jthread([this](const std::stop_token& stop) { Request(stop); });
        signUps = std::jthread([this](const std::stop_token& stop) { SignUp(stop); });
    }
    ~Newcomers() { Stop(); }

    /// Ends the arrivals, and waits for those under way.
    void Stop() {
        requests.request_stop();
        signUps.request_stop();
        if (requests.joinable()) requests.join();
        if (signUps.joinable()) signUps.join();
    }

    std::vector<double> RequestSeconds() const { return Times(requestSeconds); }
    std::vector<double> SignUpSeconds() const { return Times(signUpSeconds); }

private:
    static double Since(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::vector<double> Times(const std::vector<double>& times) const {
        const std::scoped_lock lock(timesLock);
        return times;
    }

    void Add(std::vector<double>& times, double seconds) {
        const std::scoped_lock lock(timesLock);
        times.push_back(seconds);
    }

    void Request(const std::stop_token& stop) {
        for (auto due = std::chrono::steady_clock::now(); !stop.stop_requested(); due += every) {
            std::this_thread::sleep_until(due);
            const auto start = std::chrono::steady_clock::now();
            std::optional<std::string> answer;
            try {
                CommandConnection connection(port);
                answer = connection.Post("RequestUserCash", cash);
            } catch (const std::exception&) {
            }
            const bool isAnswered = answer && devserver::Envelope::Open(*answer);
            Add(requestSeconds, isAnswered ? Since(start) : std::numeric_limits<double>::infinity());
        }
    }

    void SignUp(const std::stop_token& stop) {
        const std::string url = Format("http://127.0.0.1:{0}/", port);
        for (int made = 0; !stop.stop_requested(); ++made) {
            const auto start = std::chrono::steady_clock::now();
            std::atomic<bool> isAnswered = false;
            {
                SocketIoClient client(url, {.connectTimeout = std::chrono::seconds(30)});
                client.On("SignInToGuestResult", [&](const std::optional<std::string>&) { isAnswered = true; });
                client.OnConnect([&] {
                    client.Emit("RequestSignInToGuest",
                                devserver::Envelope::SealJson(Json{{"DeviceID", Format("newcomer{0}x{1}", port, made)},
                                                                   {"Region", "US"},
                                                                   {"StoreType", "GOOGLEPLAY"}}));
                });
                client.Connect();
                const auto patience = start + std::chrono::seconds(30);
                while (!isAnswered && !stop.stop_requested() && std::chrono::steady_clock::now() < patience) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            if (!isAnswered && stop.stop_requested()) return;
            Add(signUpSeconds, isAnswered ? Since(start) : std::numeric_limits<double>::infinity());
            std::this_thread::sleep_until(start + every);
        }
    }

    const int port;
    const std::chrono::milliseconds every;
    std::string cash;
    mutable std::mutex timesLock;
    std::vector<double> requestSeconds;
    std::vector<double> signUpSeconds;
    // Last, so that they stop first.
    std::jthread requests;
    std::jthread signUps;
};

}  // namespace duelgate::test
