#pragma once

#include <atomic>
#include <thread>

#include "support/Descriptor.h"

namespace duelgate::test {

/// Passes UDP datagrams between its own port and a server on loopback, and loses a share of them in each direction.
/// Any number of clients can use it; the server sees each under a port of its own.
class LossyRelay {
public:
    LossyRelay(int serverPort, double lossShare);
    ~LossyRelay();

    int Port() const { return port; }

    /// 1 cuts the line.
    void SetLossShare(double share) { lossShare = share; }

    int PassedCount() const { return passedCount; }
    int LostCount() const { return lostCount; }

    /// The bytes of the datagrams that it has passed from the server to its clients.
    long long BytesToClients() const { return bytesToClients; }

private:
    void Run();

    int serverPort;
    int port;
    Descriptor front;
    std::atomic<double> lossShare;
    std::atomic<int> passedCount = 0;
    std::atomic<int> lostCount = 0;
    std::atomic<long long> bytesToClients = 0;
    std::atomic<bool> isEnding = false;
    std::thread thread;
};

}  // namespace duelgate::test
