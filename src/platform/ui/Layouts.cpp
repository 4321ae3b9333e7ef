#include "platform/ui/Layouts.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/log/Guard.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/ChildLayout.h"
#include "platform/ui/LayoutSize.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {
namespace {

/// A layout can resize others that are not its direct children, which then need a round of their own. Layouts that keep
/// upsetting each other go on in the next frame.
constexpr int kMaxRounds = 8;

struct State {
    std::vector<Ref<Object>> dueInOrder;
    std::unordered_set<Ref<Object>> due;
    Ref<Object> runningRoot;
    int64_t runCount = 0;
};

State state;

/// The top of the unbroken line of layouts above an object: all of them depend on what it wants.
Ref<Object> RootOf(Ref<Object> object) {
    while (object->Parent() && FindEnabled<ChildLayout>(*object->Parent())) object = object->Parent();
    return object;
}

void RunFrom(Object& object) {
    if (!object.GetRect()) return;
    if (const auto fitter = FindEnabled<SizeFitter>(object)) {
        ++state.runCount;
        fitter->Fit();
    }
    if (const auto layout = FindEnabled<ChildLayout>(object)) {
        ++state.runCount;
        layout->Arrange();
        for (const Ref<Object> child : object.Children()) {
            if (child && child->IsActive()) RunFrom(*child);
        }
    }
}

void RunRoot(Object& root) {
    state.due.erase(&root);
    const Ref<Object> outerRoot = std::exchange(state.runningRoot, &root);
    Guard([&] { RunFrom(root); }, [&] { return "the layout of " + root.Path(); });
    state.runningRoot = outerRoot;
}

/// Runs the roots that are below an object, from the top down.
void RunRootsBelow(const Object& object) {
    const bool arrangesChildren = static_cast<bool>(FindEnabled<ChildLayout>(object));
    for (const Ref<Object> child : object.Children()) {
        if (!child || !child->IsActive()) continue;
        if (!arrangesChildren) RunRoot(*child);
        if (child) RunRootsBelow(*child);
    }
}

/// A layout speaks for its object; otherwise the largest wish counts.
template <class Ask>
float Wish(const Object& object, Ask ask) {
    if (const auto layout = FindEnabled<ChildLayout>(object)) return ask(*layout);
    float largest = 0;
    for (const Ref<LayoutHints> element : object.FindComponents<LayoutHints>()) {
        if (element.As<Component>()->IsEnabled()) largest = std::max(largest, ask(*element));
    }
    return largest;
}

const FrameHook runDue(FramePhase::Layout, Layouts::RunDue);
const FrameHook reset(FramePhase::Shutdown, [] { state = {}; });

}  // namespace

void MarkLayoutDirty(Ref<Object> object) {
    // What is inactive becomes due when it is enabled.
    if (!object || !object->IsActiveInHierarchy()) return;
    const Ref<Object> root = RootOf(object);
    if (root == state.runningRoot || !(FindEnabled<ChildLayout>(*root) || FindEnabled<SizeFitter>(*root))) return;
    if (state.due.insert(root).second) state.dueInOrder.push_back(root);
}

void Layouts::RunNow(Ref<Object> object) {
    const Object& top = *object;
    RunRoot(*RootOf(object));
    if (object) RunRootsBelow(top);
}

void Layouts::RunDue() {
    for (int round = 0; round < kMaxRounds && !state.dueInOrder.empty(); ++round) {
        for (const Ref<Object> object : std::exchange(state.dueInOrder, {})) {
            if (state.due.erase(object) > 0 && object && object->IsActiveInHierarchy()) RunRoot(*RootOf(object));
        }
    }
}

int64_t Layouts::RunCount() {
    return state.runCount;
}

float Layouts::MinWidth(const Object& object) {
    const LayoutSize::Limits limits = LayoutSize::Of(object, 0);
    return limits.Apply([&] { return Wish(object, [](const LayoutHints& each) { return each.MinWidth(); }); });
}

float Layouts::PreferredWidth(const Object& object) {
    const LayoutSize::Limits limits = LayoutSize::Of(object, 0);
    return limits.Apply([&] { return Wish(object, [](const LayoutHints& each) { return each.PreferredWidth(); }); });
}

float Layouts::MinHeight(const Object& object, float width) {
    const auto ask = [width](const LayoutHints& each) { return each.MinHeight(width); };
    return LayoutSize::Of(object, 1).Apply([&] { return Wish(object, ask); });
}

float Layouts::PreferredHeight(const Object& object, float width) {
    const auto ask = [width](const LayoutHints& each) { return each.PreferredHeight(width); };
    return LayoutSize::Of(object, 1).Apply([&] { return Wish(object, ask); });
}

}  // namespace duelgate
