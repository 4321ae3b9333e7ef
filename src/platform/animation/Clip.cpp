/*
 * Turns clip data into checked tracks and calls, and samples a track at a given time. Clip::Read
 * takes a map or the id of a shared clip, and its checks let Track::Sample rely on at least one
 * key and on strictly rising times. VerifyOn is a separate step, since paths and components can be
 * looked up only once the animated object is known.
 */
#include "platform/animation/Clip.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/storage/DataGuard.h"

namespace duelgate {
namespace {

float ReadTime(const std::string& text, const DataNode& place) {
    const float seconds = DataNode::Scalar(text, place.Place()).AsFloat();
    if (!(seconds >= 0)) place.Fail("expected a time from 0 on, found " + text);
    return seconds;
}

// The text of the last item decides, so [1, 2] is a plain pair and [1, 2, step] is a pair with an
// easing.
bool EndsInEasing(const DataNode& node) {
    if (!node.IsList() || node.Items().size() < 2 || !node.Items().back().IsScalar()) return false;
    const std::string& last = node.Items().back().AsText();
    return last.starts_with("ease") || last == "step";
}

/// A key is its value, or a list of the value or its numbers and then an easing.
Track::Key ReadKey(float seconds, const DataNode& node, const AnimatedProperty& property) {
    if (!EndsInEasing(node)) return {seconds, property.parse(node)};

    const std::vector<DataNode>& items = node.Items();
    DataNode numbers = DataNode::List(node.Place());
    for (size_t i = 0; i + 1 < items.size(); ++i) numbers.Append(items[i]);
    // Of two items the first is the whole value, as in [5, step] or [[1, 2], step]; more items are
    // the numbers themselves. For a step, the constant 0 holds the previous key's value until this
    // key's time.
    return {seconds, property.parse(items.size() == 2 ? items.front() : numbers),
            items.back().AsText() == "step" ? Curve::Constant(0) : Curve::FromData(items.back())};
}

Track ReadTrack(const std::string& name, const DataNode& keys) {
    const size_t dot = name.rfind('.');
    // In "panel/icon.opacity" the last dot parts the path from the property. With no dot, npos + 1
    // wraps to 0 and the whole name is the property.
    Track track{.path = dot == std::string::npos ? "" : name.substr(0, dot),
                .property = &AnimatedProperty::Named(name.substr(dot + 1), keys),
                .place = keys.Place()};
    // Deactivating its object resets the animator, so such a clip would end itself.
    if (name == "active") keys.Fail("a clip cannot switch the animator's own object");

    if (!keys.IsMap()) {
        track.keys.push_back(ReadKey(0, keys, *track.property));
        return track;
    }
    for (const auto& [time, key] : keys.Entries()) {
        const float seconds = ReadTime(time, key);
        if (!track.keys.empty() && seconds <= track.keys.back().seconds) key.Fail("expected keys in order of time");
        track.keys.push_back(ReadKey(seconds, key, *track.property));
    }
    if (track.keys.empty()) keys.Expected("at least one key");
    return track;
}

}  // namespace

REGISTER_ASSET(SharedClip);

// The search finds the first key after the time, so at a key's exact time its own value already
// holds. With 0 at 0 seconds and 10 at 2, time 0.5 is a part of 0.25 and gives 2.5 without an
// easing.
KeyValue Track::Sample(float seconds) const {
    const auto next = std::ranges::upper_bound(keys, seconds, {}, &Key::seconds);
    if (next == keys.begin()) return next->value;
    const Key& from = *std::prev(next);
    if (next == keys.end() || property->channel->isStepped) return from.value;

    const float part = (seconds - from.seconds) / (next->seconds - from.seconds);
    const float eased = next->easing ? next->easing->Evaluate(part) : part;
    return {from.value.numbers + (next->value.numbers - from.value.numbers) * eased};
}

Ref<Object> Track::FindTarget(Object& root) const {
    const Ref<Object> target = path.empty() ? Ref(&root) : root.FindChild(path);
    return target && property->channel->isOn(*target) ? target : nullptr;
}

std::shared_ptr<const Clip> Clip::Read(const DataNode& node) {
    if (node.IsScalar()) {
        const auto shared = ReadValue<Ref<SharedClip>>(node)->clip;
        if (!shared) node.Expected("a clip without mistakes");
        return shared;
    }

    Clip clip;
    float end = 0;
    if (const DataNode* tracks = node.Find("tracks")) {
        for (const auto& [name, keys] : tracks->Entries()) {
            Track track = ReadTrack(name, keys);
            const auto isRival = [&](const Track& other) {
                // Channels are compared, not names: position and move on one object write the same
                // value and would override each other.
                return other.path == track.path && other.property->channel == track.property->channel;
            };
            if (std::ranges::any_of(clip.tracks, isRival)) keys.Fail("another track drives the same value as " + name);
            end = std::max(end, track.keys.back().seconds);
            clip.tracks.push_back(std::move(track));
        }
    }
    if (const DataNode* calls = node.Find("calls")) {
        for (const auto& [time, call] : calls->Entries()) {
            clip.calls.push_back({ReadTime(time, call), call});
            end = std::max(end, clip.calls.back().seconds);
        }
    }
    // With no key or call after 0, the default length of 1 stays, since Animator::Rate divides by
    // it.
    if (end > 0) clip.seconds = end;
    if (const DataNode* length = node.Find("length")) {
        clip.seconds = length->AsFloat();
        if (!(clip.seconds > 0 && clip.seconds >= end)) length->Expected("a length above 0 that holds every key");
    }
    if (const DataNode* loop = node.Find("loop")) clip.loops = loop->AsBool();
    return std::make_shared<const Clip>(std::move(clip));
}

void Clip::VerifyOn(Object& root) const {
    for (const Track& track : tracks) {
        if (track.FindTarget(root)) continue;
        Log::Error("{0}: expected an object {1} with {2}", track.place.ToText(),
                   root.Path() + (track.path.empty() ? "" : "/") + track.path, track.property->channel->need);
    }
    for (const Call& each : calls) {
        // The call is bound only to find mistakes; the result is dropped.
        GuardData(each.call, [&] { FieldSite{&root}.BindCall(each.call, typeid(std::nullptr_t)); });
    }
}

void SharedClip::Load(const DataNode& document) {
    document.AllowOnly({"tracks", "calls", "length", "loop"});
    // If the first load fails, clip stays null, and Clip::Read reports that wherever the id is
    // used.
    clip = Clip::Read(document);
}

}  // namespace duelgate
