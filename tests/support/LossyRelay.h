#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "support/Descriptor.h"

namespace duelgate::test {

/// Passes UDP datagrams between its own port and a server on loopback, and loses a share of them in each direction.
/// Any number of clients can use it; the server sees each under a port of its own. With a delay, each datagram that
/// passes is held for a random time up to it, so that some overtake others.
class LossyRelay {
public:
    LossyRelay(int serverPort, double lossShare);
    ~LossyRelay();

    int Port() const { return port; }

    /// 1 cuts the line.
    void SetLossShare(double share) { lossShare = share; }
    void SetMostDelay(std::chrono::milliseconds delay) { mostDelayMilliseconds = static_cast<int>(delay.count()); }

    int PassedCount() const { return passedCount; }
    int LostCount() const { return lostCount; }
    /// Those that arrived after one that had been sent later.
    int OvertakenCount() const { return overtakenCount; }

    /// The bytes of the datagrams that it has passed from the server to its clients.
    long long BytesToClients() const { return bytesToClients; }

private:
    void Run();

    int serverPort;
    int port;
    Descriptor front;
    std::atomic<double> lossShare;
    std::atomic<int> mostDelayMilliseconds = 0;
    std::atomic<int> passedCount = 0;
    std::atomic<int> lostCount = 0;
    std::atomic<int> overtakenCount = 0;
    std::atomic<long long> bytesToClients = 0;
    std::atomic<bool> isEnding = false;
    std::thread thread;
};

}  // namespace duelgate::test
