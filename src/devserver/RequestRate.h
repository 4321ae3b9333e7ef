#pragma once

#include <algorithm>

namespace duelgate::devserver {

/// The requests of one sender at a rate: `burst` of them at once, and then `perSecond`, on a clock of seconds that the
/// caller gives.
class RequestRate {
public:
    RequestRate(int burst, int perSecond, double now) : burst(burst), perSecond(perSecond), room(burst), at(now) {}

    /// Takes the room of one request, if there is some: answers 0, or else the seconds until there is room.
    double Take(double now) {
        Refill(now);
        if (room >= 1) {
            room -= 1;
            return 0;
        }
        return (1 - room) / perSecond;
    }

    /// Whether it has all of its room again, as a sender that has sent nothing for a while does.
    bool IsFull(double now) {
        Refill(now);
        return room >= burst;
    }

    /// Whether the sender has been told that it went past the rate, since it last had all of its room.
    bool isTold = false;

private:
    void Refill(double now) {
        // A clock that went back gives nothing.
        if (now > at) room = std::min<double>(burst, room + (now - at) * perSecond);
        at = std::max(at, now);
        if (room >= burst) isTold = false;
    }

    double burst;
    double perSecond;
    double room;
    double at;
};

}  // namespace duelgate::devserver
