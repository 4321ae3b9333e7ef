/*
 * Takes components from Asleep through Waking, Awake and Started to Destroyed, and runs their
 * callbacks on the way. A change of activity is first written down the tree, then the affected
 * components wake, and then they are enabled and queued for `RunStarts`, which moves them to the
 * list that `RunOnStarted` walks. Destruction disables, calls `OnDestroy`, empties the handles and
 * holds the memory in the graveyard until `FreeRemains`. Since a callback may re-enter these
 * functions, state is set before the callback it belongs to.
 */
#include "platform/object/Lifecycle.h"

#include <algorithm>
#include <utility>

#include "platform/log/Guard.h"
#include "platform/object/LiveList.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

struct Sentence {
    Ref<Tracked> target;
    double dueTime;
};

LiveList<Component> started;
std::vector<Ref<Component>> awaitingStart;
std::vector<Sentence> sentences;
std::vector<std::unique_ptr<Tracked>> graveyard;

}  // namespace

std::unique_ptr<Object> Lifecycle::MakeHolder() {
    std::unique_ptr<Object> holder(new Object(""));
    holder->isActive = false;
    return holder;
}

void Lifecycle::Open(Object& holder) {
    holder.SetActive(true);
}

void Lifecycle::Close(Object& holder) {
    Destroy(holder);
}

void Lifecycle::Bury(std::unique_ptr<Tracked> remains) {
    graveyard.push_back(std::move(remains));
}

void Lifecycle::RefreshActivity(Object& object) {
    // A holder has no parent to ask, so `Open` can switch on the whole tree by the holder's own
    // flag. A dying object counts as inactive whatever its flag says.
    const bool active = object.isActive && !object.isDying && (!object.parent || object.parent->isActiveInHierarchy);
    if (active == object.isActiveInHierarchy) return;

    std::vector<Ref<Component>> affected;
    SpreadActivity(object, active, affected);
    if (active) return Activate(affected);

    for (const Ref<Component> component : affected) {
        if (component) component->StopAllRoutines();
    }
    for (const Ref<Component> component : affected) {
        if (component) RefreshRunning(*component);
        if (component && !component->IsActiveInHierarchy())
            Call(*component, &Component::OnDeactivated, "OnDeactivated");
    }
}

void Lifecycle::SpreadActivity(Object& object, bool active, std::vector<Ref<Component>>& affected) {
    object.isActiveInHierarchy = active;
    for (const auto& component : object.components) affected.emplace_back(component.get());
    for (const auto& child : object.children) {
        // A child that is switched off stays inactive whichever way its parent changes, so its
        // subtree is left alone.
        if (child->isActive && !child->isDying) SpreadActivity(*child, active, affected);
    }
}

void Lifecycle::Activate(const std::vector<Ref<Component>>& components) {
    using enum Component::Stage;
    for (const Ref<Component> handle : components) {
        Component* component = handle.Get();
        if (!component || component->stage != Asleep || !component->IsActiveInHierarchy()) continue;
        component->stage = Waking;
        Call(*component, &Component::OnWake, "OnWake");
        // `OnWake` may have destroyed the component, and then its stage must stay Destroyed.
        if (component->stage == Waking) component->stage = Awake;
    }
    // A second pass, so that the whole batch has had its turn to wake before this pass enables the
    // first.
    for (const Ref<Component> component : components) {
        if (component) RefreshRunning(*component);
    }
}

void Lifecycle::RefreshRunning(Component& component) {
    using enum Component::Stage;
    // Waking does not count, so a component switched on or off within its own `OnWake` is settled
    // only by the later pass.
    const bool shouldRun = (component.stage == Awake || component.stage == Started) && component.IsActiveAndEnabled();
    if (shouldRun == component.isRunning) return;

    if (!shouldRun) {
        component.isRunning = false;
        started.Remove(&component);
        return Call(component, &Component::OnDisable, "OnDisable");
    }

    // A second copy of a singleton destroys itself as it wakes, and must not go on to act.
    if (IsDoomed(*component.object)) return;
    component.isRunning = true;
    if (component.stage == Started) {
        started.Add(&component);
    } else {
        // Disabling does not take an entry out, so off and on again before the next start queues
        // it twice. `RunStarts` starts the first entry and skips the second, whose stage is
        // Started by then.
        awaitingStart.emplace_back(&component);
    }
    Call(component, &Component::OnEnable, "OnEnable");
}

bool Lifecycle::IsDoomed(const Object& object) {
    for (const Object* above = &object; above; above = above->parent) {
        if (above->isDoomed) return true;
    }
    return false;
}

void Lifecycle::RunStarts() {
    while (!awaitingStart.empty()) {
        // `OnStart` may enable more components. They land in the emptied queue and start in the
        // next round of the outer loop.
        for (const Ref<Component> component : std::exchange(awaitingStart, {})) {
            if (!component || !component->isRunning || component->stage != Component::Stage::Awake) continue;
            component->stage = Component::Stage::Started;
            // Listed before the callback, so that an `OnStart` that disables its component can
            // take it off again.
            started.Add(component);
            Call(*component, &Component::OnStart, "OnStart");
        }
    }
}

void Lifecycle::RunOnStarted(Callback callback, const char* callbackName) {
    RunStarts();
    started.ForEach([&](Component& component) { Call(component, callback, callbackName); });
}

void Lifecycle::DestroyLater(Ref<Tracked> target, float seconds) {
    sentences.push_back({target, seconds > 0 ? Clock::Now() + seconds : 0});
}

void Lifecycle::DestroyDue() {
    // Callbacks append to the list as it is walked.
    for (size_t i = 0; i < sentences.size(); ++i) {
        if (!Clock::HasReached(sentences[i].dueTime)) continue;
        // A copy, because a callback that adds a sentence may move the vector's storage.
        const Ref<Tracked> target = sentences[i].target;
        if (const auto object = target.As<Object>()) Destroy(*object);
        if (const auto component = target.As<Component>()) Destroy(*component);
    }
    // Entries go when their target is gone, not when their time has come, which also clears
    // targets destroyed earlier in another way.
    std::erase_if(sentences, [](const Sentence& sentence) { return !sentence.target; });
}

void Lifecycle::Destroy(Object& object) {
    if (std::exchange(object.isDying, true)) return;
    // With `isDying` set this computes inactive, so the subtree is disabled before `FinishWithin`
    // ends its components.
    RefreshActivity(object);
    while (FinishWithin(object)) continue;
    // Handles empty only after the last `OnDestroy`, so those callbacks can still reach the rest
    // of the subtree.
    Expire(object);

    if (Object* parent = object.parent) {
        Bury(object.Detach());
        parent->NotifyChildrenChanged();
    }
}

void Lifecycle::Destroy(Component& component) {
    Object& object = *component.object;
    component.SetEnabled(false);
    Finish(component);
    component.Expire();

    // Looked up after the callbacks, which may have shifted the list.
    const auto place = std::ranges::find(object.components, &component, &std::unique_ptr<Component>::get);
    Bury(std::move(*place));
    object.components.erase(place);
}

// A callback may take a child out, which then lives on, or bring one in, which needs another round.
bool Lifecycle::FinishWithin(Object& top) {
    bool hasFinishedAny = false;
    for (const Ref<Component> component : top.FindAllInChildren<Component>(Inactive::Include)) {
        if (!component || component->stage == Component::Stage::Destroyed || !component->object->IsWithin(&top))
            continue;
        // Once one of its components has ended, neither the object nor what holds it can leave.
        for (Object* above = component->object.Get(); above != &top; above = above->parent) above->isDying = true;
        Finish(*component);
        hasFinishedAny = true;
    }
    return hasFinishedAny;
}

void Lifecycle::Finish(Component& component) {
    using enum Component::Stage;
    // Destroyed is set first, so that `RefreshRunning` disables the component and a second
    // `Finish` runs no second `OnDestroy`. One that was still Asleep had no `OnWake` and gets no
    // `OnDestroy` either.
    const Component::Stage stage = std::exchange(component.stage, Destroyed);
    component.StopAllRoutines();
    RefreshRunning(component);
    if (stage != Asleep && stage != Destroyed) Call(component, &Component::OnDestroy, "OnDestroy");
}

void Lifecycle::Expire(Object& object) {
    object.isDying = true;
    object.Expire();
    for (const auto& component : object.components) component->Expire();
    for (const auto& child : object.children) Expire(*child);
}

void Lifecycle::FreeRemains() {
    // A destructor may bury more.
    while (!graveyard.empty()) std::exchange(graveyard, {}).clear();
}

void Lifecycle::Notify(const std::vector<Ref<Component>>& components, Callback callback, const char* callbackName) {
    for (const Ref<Component> component : components) {
        if (component) Call(*component, callback, callbackName);
    }
}

void Lifecycle::Call(Component& component, Callback callback, const char* callbackName) {
    // The label's strings are built only if `Guard` asks for them.
    Guard([&] { (component.*callback)(); }, [&] { return callbackName + (" of " + Label(component)); });
}

std::string Lifecycle::Label(const Component& component) {
    return component.ClassName() + " on " + (component.object ? component.object->Path() : "a destroyed object");
}

}  // namespace duelgate
