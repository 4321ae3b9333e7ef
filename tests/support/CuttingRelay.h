#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/Descriptor.h"

namespace duelgate::test {

/// Passes TCP connections from its own port on loopback to a server there, byte for byte, and can break one answer off
/// halfway: the first answer to a request that holds a given text ends, with its connection, after so many bytes. It
/// can also hold answers back, each for a time of its own, so that answers on different connections arrive in another
/// order than their requests.
class CuttingRelay {
public:
    explicit CuttingRelay(int serverPort);
    ~CuttingRelay();

    int Port() const { return port; }

    /// Arms the cut for the next request that holds the text.
    void CutAnswerTo(std::string requestText, size_t passedBytes);

    /// From now on, holds back the answer to each request for a time drawn up to the limit.
    void DelayAnswers(std::chrono::milliseconds limit);

    /// Whether an armed cut has happened.
    bool HasCut() const { return hasCut; }

private:
    void Accept();
    void Pass(Descriptor client);

    int serverPort;
    int port = 0;
    Descriptor listener;

    std::mutex mutex;
    std::string cutText;
    size_t cutBytes = 0;
    std::chrono::milliseconds delayLimit{0};
    std::mt19937 delays{7};
    std::atomic<bool> hasCut = false;
    std::atomic<bool> isEnding = false;
    std::vector<std::jthread> passers;
    std::jthread acceptor;
};

}  // namespace duelgate::test
