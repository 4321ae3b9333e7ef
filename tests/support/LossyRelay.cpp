/*
 * Relays datagrams on a single thread that polls one front socket for the clients and one back
 * socket per client for the server. Each datagram read is drawn for loss, then sent at once or
 * held with a random due time. Each pass of the loop drains the sockets first and then sends what
 * has fallen due. The owner's thread changes the settings and reads the counters through atomics;
 * the rest of the state is local to the loop.
 */
#include "support/LossyRelay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "support/FreePort.h"

namespace duelgate::test {
namespace {

// Also bounds how long an idle relay takes to notice that it is to end.
constexpr int kPollMilliseconds = 10;

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

// Port 0 lets the system choose one. The socket must not block, because the loops that drain it
// stop at the first failed receive.
Descriptor OpenSocket(int port) {
    Descriptor opened(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(port);
    if (bind(opened.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    return opened;
}

// One buffer is reused for each receive, so the bytes must be copied before the next. An empty
// datagram has size 0 and still counts as received; -1 means that nothing was waiting.
struct Datagram {
    bool ReceiveFrom(const Descriptor& from) {
        sockaddr_in sender{};
        socklen_t senderSize = sizeof(sender);
        size =
            recvfrom(from.Number(), bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
        senderPort = ntohs(sender.sin_port);
        return size >= 0;
    }

    std::array<char, 65536> bytes;
    ssize_t size = 0;
    int senderPort = 0;
};

}  // namespace

// `thread` is declared last, so what `Run` uses is initialised before it starts.
LossyRelay::LossyRelay(int serverPort, double lossShare)
    : serverPort(serverPort),
      port(FreePort()),
      front(OpenSocket(port)),
      lossShare(lossShare),
      thread(&LossyRelay::Run, this) {}

LossyRelay::~LossyRelay() {
    isEnding = true;
    thread.join();
}

void LossyRelay::Run() {
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        long long order;
        // Points at `front` or at a value in `backs`; a std::map does not move its elements when
        // others are added.
        const Descriptor* through;
        int toPort;
        std::string bytes;
    };

    std::map<int, Descriptor> backs;  // By the client's port.
    // A fixed seed gives the same series of draws in each run, though timing still decides which
    // datagram meets which draw.
    std::mt19937 random(1);
    Datagram datagram;
    std::vector<Held> held;
    long long nextOrder = 0;
    std::map<int, long long> lastOrderTo;  // By the port that it went to.
    const auto send = [&](const Held& each) {
        const sockaddr_in address = Loopback(each.toPort);
        sendto(each.through->Number(), each.bytes.data(), each.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        // If datagrams 1 and 2 go to one port and 2 is sent first, `last` is 2 when 1 follows, and
        // 1 counts as overtaken. Datagrams from all clients to the server share one entry.
        long long& last = lastOrderTo[each.toPort];
        if (each.order < last) ++overtakenCount;
        last = std::max(last, each.order);
    };
    const auto forward = [&](const Descriptor& through, int toPort) {
        const bool isLost = std::bernoulli_distribution(lossShare)(random);
        ++(isLost ? lostCount : passedCount);
        if (isLost) return false;
        const int mostDelay = mostDelayMilliseconds;
        // The order is given on arrival, before any delay, and one series serves both directions.
        // A held datagram already counts as passed.
        Held each{Clock::now(), ++nextOrder, &through, toPort, std::string(datagram.bytes.data(), datagram.size)};
        if (mostDelay <= 0) {
            send(each);
        } else {
            each.due += std::chrono::milliseconds(std::uniform_int_distribution(0, mostDelay)(random));
            held.push_back(std::move(each));
        }
        return true;
    };

    while (!isEnding) {
        std::vector<pollfd> watched{{front.Number(), POLLIN}};
        for (const auto& [clientPort, back] : backs) watched.push_back({back.Number(), POLLIN});
        // While datagrams are held the wait is 1 ms, so that they leave close to their due time.
        // The result is not needed, since every socket is drained anyway.
        poll(watched.data(), watched.size(), held.empty() ? kPollMilliseconds : 1);

        while (datagram.ReceiveFrom(front)) {
            if (!backs.contains(datagram.senderPort)) backs[datagram.senderPort] = OpenSocket(0);
            forward(backs[datagram.senderPort], serverPort);
        }
        for (const auto& [clientPort, back] : backs) {
            while (datagram.ReceiveFrom(back)) {
                if (forward(front, clientPort)) bytesToClients += datagram.size;
            }
        }

        const Clock::time_point now = Clock::now();
        // Puts those that are due at the front, with arrival order deciding between equal times.
        // Whatever is still held when the loop ends is dropped.
        std::ranges::sort(held, {}, [](const Held& each) { return std::pair(each.due, each.order); });
        const auto due = std::ranges::find_if(held, [&](const Held& each) { return each.due > now; });
        std::for_each(held.begin(), due, send);
        held.erase(held.begin(), due);
    }
}

}  // namespace duelgate::test
