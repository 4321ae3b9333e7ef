#include "support/LossyRelay.h"

#include <array>
#include <map>
#include <random>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "support/FreePort.h"

namespace duelgate::test {
namespace {

constexpr int kPollMilliseconds = 10;

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

Descriptor OpenSocket(int port) {
    Descriptor opened(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(port);
    if (bind(opened.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    return opened;
}

struct Datagram {
    bool ReceiveFrom(const Descriptor& from) {
        sockaddr_in sender{};
        socklen_t senderSize = sizeof(sender);
        size =
            recvfrom(from.Number(), bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
        senderPort = ntohs(sender.sin_port);
        return size >= 0;
    }

    void SendThrough(const Descriptor& through, int port) const {
        const sockaddr_in address = Loopback(port);
        sendto(through.Number(), bytes.data(), size, 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }

    std::array<char, 65536> bytes;
    ssize_t size = 0;
    int senderPort = 0;
};

}  // namespace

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
    std::map<int, Descriptor> backs;  // By the client's port.
    std::mt19937 random(1);
    Datagram datagram;
    const auto forward = [&](const Descriptor& through, int toPort) {
        const bool isLost = std::bernoulli_distribution(lossShare)(random);
        ++(isLost ? lostCount : passedCount);
        if (!isLost) datagram.SendThrough(through, toPort);
        return !isLost;
    };

    while (!isEnding) {
        std::vector<pollfd> watched{{front.Number(), POLLIN}};
        for (const auto& [clientPort, back] : backs) watched.push_back({back.Number(), POLLIN});
        poll(watched.data(), watched.size(), kPollMilliseconds);

        while (datagram.ReceiveFrom(front)) {
            if (!backs.contains(datagram.senderPort)) backs[datagram.senderPort] = OpenSocket(0);
            forward(backs[datagram.senderPort], serverPort);
        }
        for (const auto& [clientPort, back] : backs) {
            while (datagram.ReceiveFrom(back)) {
                if (forward(front, clientPort)) bytesToClients += datagram.size;
            }
        }
    }
}

}  // namespace duelgate::test
