#include "platform/device/DeepLinks.h"

#include <mutex>
#include <thread>

#include "platform/loop/FrameLoop.h"
#include "platform/storage/Settings.h"

namespace duelgate {
namespace {

std::mutex mutex;
DeepLinks::LinkHandler handler;

const FrameHook reset(FramePhase::Shutdown, [] {
    const std::scoped_lock lock(mutex);
    handler = {};
});

void Deliver(std::string address) {
    DeepLinks::LinkHandler target;
    {
        const std::scoped_lock lock(mutex);
        target = handler;
    }
    if (!target) return;
    // The service answers from a thread of its own, as a phone's does.
    std::thread([address = std::move(address), target = std::move(target)] { target(address); }).detach();
}

}  // namespace

void DeepLinks::Subscribe(LinkHandler onLink) {
    {
        const std::scoped_lock lock(mutex);
        handler = std::move(onLink);
    }
    if (std::string address = Settings::GetText("device.link", ""); !address.empty()) Deliver(std::move(address));
}

void DeepLinks::Open(std::string address) {
    Deliver(std::move(address));
}

}  // namespace duelgate
