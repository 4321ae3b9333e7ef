/*
 * Poses objects from a clip's tracks and puts their own values back afterwards. Start binds tracks
 * to targets, Show writes a sample through each binding and then makes the calls passed since the
 * last shown progress, and Stop releases the bindings. Channel writes and calls can start or stop
 * a clip, so loops compare `run` with the count they began with.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/object/Fields.h"

namespace duelgate {

void ClipPlayer::Start(Object& newRoot, std::shared_ptr<const Clip> newClip) {
    // Keeps the old tracks alive, as the old bindings point into them until Restore is done.
    const auto oldClip = std::exchange(clip, std::move(newClip));
    std::vector<Binding> old = std::exchange(bindings, {});
    root = &newRoot;
    shownProgress.reset();
    ++run;

    for (const Track& track : clip->tracks) {
        const Ref<Object> target = track.FindTarget(newRoot);
        if (!target) continue;
        Binding& binding = bindings.emplace_back(target, &track);
        // Without this handover, the first Write would take the old clip's pose for the own value.
        const auto same = std::ranges::find_if(old, [&](const Binding& each) {
            return each.target == target && each.track->property->channel == track.property->channel;
        });
        if (same == old.end()) continue;
        binding.own = same->own;
        binding.written = same->written;
        old.erase(same);
    }
    Restore(old);
}

void ClipPlayer::Stop() {
    const auto oldClip = std::exchange(clip, nullptr);
    ++run;
    Restore(std::exchange(bindings, {}));
}

void ClipPlayer::Restore(const std::vector<Binding>& released) {
    for (const auto& [target, track, own, written] : released) {
        const Channel& channel = *track->property->channel;
        // A value that changed since the last write is left alone.
        if (target && channel.isOn(*target) && written == channel.read(*target)) channel.write(*target, own);
    }
}

void ClipPlayer::Show(double progress) {
    const auto shown = clip;
    if (!shown) return;
    if (!shown->loops) progress = std::min(progress, 1.0);
    const std::optional<double> before = std::exchange(shownProgress, progress);
    if (before == progress) return;

    const unsigned thisRun = run;
    const double lap = shown->loops ? std::floor(progress) : 0;
    const auto seconds = static_cast<float>((progress - lap) * shown->seconds);
    for (size_t i = 0; run == thisRun && i < bindings.size(); ++i) Write(i, seconds);

    for (const Clip::Call& each : shown->calls) {
        const double place = each.seconds / shown->seconds;
        // A call at place 0.25 and progress 2.1 was last due at 0.25 + floor(1.85) = 1.25. At
        // progress 0.1 this gives -0.75, which the maximum lifts to 0.25, not yet reached.
        const double lastDue = place + std::floor(progress - place);
        const double due = shown->loops ? std::max(place, lastDue) : place;
        if (run == thisRun && due <= progress && (!before || due > *before)) MakeCall(each.call);
    }
}

void ClipPlayer::Write(size_t index, float seconds) {
    Binding& binding = bindings[index];
    const AnimatedProperty& property = *binding.track->property;
    const Channel& channel = *property.channel;
    const Ref<Object> target = binding.target;
    if (!target || !channel.isOn(*target)) return;

    if (const KeyValue present = channel.read(*target); binding.written != present) binding.own = present;
    const KeyValue value = property.Combine(binding.own, binding.track->Sample(seconds));
    binding.written = value;
    const unsigned thisRun = run;
    channel.write(*target, value);

    // What reads back may differ from what was written, as angles do.
    if (run == thisRun && target) binding.written = channel.read(*target);
}

void ClipPlayer::MakeCall(const DataNode& call) const {
    const BoundCall bound = FieldSite{root}.BindCall(call, typeid(std::nullptr_t));
    bound.call(*bound.target, nullptr);
}

}  // namespace duelgate
