/*
 * Measures the latency to each region in the background and shows the results as text. The start
 * fills one entry per region with a placeholder, then one routine per region looks up the host,
 * pings its first address and writes the result into its entry. The routines share the entry list,
 * and each rebuilds the whole text after its round.
 */
#include "game/net/NetworkManager.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "platform/http/HostLookup.h"
#include "platform/http/PingProbe.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr const char* kRegions[] = {"eu-central-1", "eu-west-2", "ca-central-1", "us-west-2"};
constexpr int kBestLatencyMs = 1;
constexpr int kWorstLatencyMs = 1000;
constexpr int kUnmeasuredLatencyMs = 100;  ///< What a region reads before its first answer.
constexpr float kFirstProbeDelaySeconds = 1;
// The pauses grow by this step, 30, 60, 90, 120 and 150 seconds, so a region is probed five times
// and then rests until the check is started again.
constexpr int kPauseStepSeconds = 30;
constexpr int kLastPauseSeconds = 150;

}  // namespace

void UIManager_ForwardCanvas::OnStart() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;

    // Relies on the order of the enum: the text shows only for targets that come before this one.
    pingUITxt->SetActive(hub->connectTargetServer < EConnectTargetServer::QUIBRENNA_QAServer);
    pingUITxt->SetText("");
    latencyInfos.clear();
    for (const std::string region : kRegions)
        latencyInfos.push_back({region, Settings::GetText("regions." + region), kUnmeasuredLatencyMs});
    StartCheckingLatencyByRegion();
}

void UIManager_ForwardCanvas::StartCheckingLatencyByRegion() {
    for (size_t region = 0; region < latencyInfos.size(); ++region) {
        RoutineHandle& probe = latencyInfoEtors[latencyInfos[region].regionName];
        // Stops the region's earlier probe, so that two routines never write to the same entry.
        probe.Stop();
        probe = StartRoutine(CheckLatencyByRegion(region));
    }
}

Routine UIManager_ForwardCanvas::CheckLatencyByRegion(size_t region) {
    // Held across the waits below, so the list must not grow or be cleared while a probe runs.
    LatencyInfo& info = latencyInfos[region];
    co_await Seconds(kFirstProbeDelaySeconds);
    for (int pause = kPauseStepSeconds; pause <= kLastPauseSeconds; pause += kPauseStepSeconds) {
        const HostLookup lookup(info.regionDnsName);
        co_await Until([&] { return lookup.IsDone(); });
        if (!lookup.Error().empty()) Log::Info(lookup.Error());

        if (lookup.Addresses().empty()) {
            info.latencyMs = kWorstLatencyMs;
        } else {
            const PingProbe ping(lookup.Addresses().front());
            co_await Until([&] { return ping.IsDone(); });
            // Without an answer the last value stands, whereas a lookup without addresses sets the
            // worst one. A ping of 0 is stored as 1, and one of 1500 as 1000.
            if (ping.TimeMs() != PingProbe::kNoAnswer)
                info.latencyMs = Clamp(ping.TimeMs(), kBestLatencyMs, kWorstLatencyMs);
        }
        UpdatePingUITxt();
        co_await RealSeconds(pause);
    }
}

void UIManager_ForwardCanvas::UpdatePingUITxt() {
    if (pingUITxt->IsActiveInHierarchy()) pingUITxt->SetText(Format("{0}\n\r{1}", GetLatencyInfosLog(), pingDebugMsg));
}

std::string UIManager_ForwardCanvas::GetLatencyInfosLog() const {
    std::string lines;
    for (const LatencyInfo& info : latencyInfos) lines += Format("# {0} >> {1}/ms\n", info.regionName, info.latencyMs);
    return lines;
}

}  // namespace duelgate
