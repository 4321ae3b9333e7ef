#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace duelgate::test {

/// Strangers that ask a UDP server on loopback for connections and never confirm one, as a script that holds a server's
/// places would. From each of `addressCount` addresses from 127.0.0.2 on, every `interval`: an ask for a cookie, a
/// connect without one, and once the address has heard its cookie, a connect with a forged one (a bit of it turned)
/// and a connect with the cookie itself, each under a connect id of its own. They read what the server sends and never
/// answer it.
class UnconfirmedConnects {
public:
    UnconfirmedConnects(int serverPort, int addressCount, std::chrono::milliseconds interval);
    ~UnconfirmedConnects();

    /// The rounds of asks and connects sent so far, one each `interval`.
    int RoundCount() const { return roundCount; }
    int SentCount() const { return sentCount; }
    int CookieCount() const { return cookieCount; }

    /// The server's answers that take up a connect, by what the connect brought.
    int TakenWithoutCookie() const { return taken[0]; }
    int TakenWithForgedCookie() const { return taken[1]; }
    int TakenWithCookie() const { return taken[2]; }

private:
    void Run(int serverPort, int addressCount, std::chrono::milliseconds interval);

    std::atomic<int> roundCount = 0;
    std::atomic<int> sentCount = 0;
    std::atomic<int> cookieCount = 0;
    std::atomic<int> taken[3] = {0, 0, 0};
    std::atomic<bool> isEnding = false;
    std::thread thread;
};

}  // namespace duelgate::test
