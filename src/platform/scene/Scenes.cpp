/*
 * Keeps the loaded scenes, each as a holder object with the scene's top objects below it, and one
 * more holder for objects that outlive scenes. Load and LoadAsync only queue a request; RunLoads
 * later passes the ready ones to Activate, which finds the asset, clears the old scenes for a
 * single load, builds, opens the holder and raises onLoaded. Closing a holder or raising an event
 * can run code that changes these lists, so loops and lookups here don't rely on them staying the
 * same.
 */
#include "platform/scene/Scenes.h"

#include <algorithm>
#include <iterator>

#include "platform/assets/Assets.h"
#include "platform/log/Guard.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Template.h"

namespace duelgate {
namespace {

// A load with less progress than this has not yet been through RunLoads.
constexpr float kReadyProgress = 0.9f;

struct Scene {
    std::string name;
    std::unique_ptr<Object> holder;
};

std::vector<Scene> scenes;  // The first is the active one.
std::unique_ptr<Object> keptHolder;
std::vector<std::shared_ptr<SceneLoad>> loads;

std::unique_ptr<Object> MakeOpenHolder() {
    auto holder = Lifecycle::MakeHolder();
    Lifecycle::Open(*holder);
    return holder;
}

void UnloadScene(Ref<Object> holder) {
    const Object* const address = holder.Get();
    if (!address) return;
    Lifecycle::Close(*holder);

    // Searched only after Close, and by address, because closing may have added or removed scenes,
    // even this one.
    const auto scene = std::ranges::find_if(scenes, [&](const Scene& each) { return each.holder.get() == address; });
    if (scene == scenes.end()) return;
    const std::string name = scene->name;
    Lifecycle::Bury(std::move(scene->holder));
    // The entry goes before the event is raised, so listeners no longer find this scene loaded.
    // The name was copied because it would go with the entry.
    scenes.erase(scene);
    if (!name.empty()) Guard([&] { Scenes::onUnloaded.Raise(name); }, [&] { return "unloading " + name; });
}

// Listeners may make objects, which begin a nameless scene.
void UnloadScenes() {
    while (!scenes.empty()) UnloadScene(scenes.front().holder.get());
}

// Goes depth first: an object, then everything below it, then its next sibling. An inactive object
// hides its whole subtree.
template <class Test>
Ref<Object> FindActiveObject(const std::vector<Ref<Object>>& objects, const Test& test) {
    for (const Ref<Object> object : objects) {
        if (!object->IsActiveInHierarchy()) continue;
        if (test(*object)) return object;
        if (const Ref<Object> found = FindActiveObject(object->Children(), test)) return found;
    }
    return {};
}

}  // namespace

REGISTER_ASSET(SceneAsset);

void SceneAsset::Load(const DataNode& document) {
    document.AllowOnly({"children"});
    if (const DataNode* children = document.Find("children")) {
        if (!children->Entries().empty()) objects = *children;
    }
}

void SceneAsset::BuildUnder(Object& holder) const {
    ObjectBuilder::Build(objects.Entries(), holder);
}

void SceneAsset::Verify() {
    // The holder is never opened and goes at the end of the statement; the build is done for the
    // errors that it logs.
    BuildUnder(*Lifecycle::MakeHolder());
}

void Scenes::Load(std::string name, SceneMode mode) {
    // Starting at 0.9 makes the load ready for the next RunLoads, whereas an async load starts at
    // 0 and spends one run getting there.
    LoadAsync(std::move(name), mode)->progress = kReadyProgress;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string name, SceneMode mode) {
    if (mode == SceneMode::Single) std::erase_if(loads, [](const auto& load) { return load->isHeldBack; });
    const auto load = loads.emplace_back(std::make_shared<SceneLoad>());
    load->name = std::move(name);
    load->mode = mode;
    return load;
}

// Loads take effect in the order in which they were asked for; only a held one lets others pass.
void Scenes::RunLoads() {
    bool isEarlierUnready = false;
    // Runs over a copy, since Activate can queue or drop loads; whatever it queues waits for the
    // next run.
    for (const auto& load : std::vector(loads)) {
        // Compares the old progress while raising it to 0.9. With an async load at 0 queued before
        // a plain one at 0.9, this run activates neither and the next run both, in order. A held
        // load also blocks those behind it in its first run, but not later.
        isEarlierUnready |= std::exchange(load->progress, kReadyProgress) < kReadyProgress;
        if (isEarlierUnready || load->isHeldBack) continue;
        std::erase(loads, load);
        Activate(*load);
        load->progress = 1;
    }
}

void Scenes::Activate(const SceneLoad& load) {
    const auto asset = Assets::FindByName<SceneAsset>(load.name);
    // Returns before anything is unloaded, so a wrong name leaves the present scenes in place.
    if (!asset) return Log::Error("No open bundle has the scene {0}.", load.name);

    if (load.mode == SceneMode::Single) UnloadScenes();
    // After a single load's unloading the list is empty, so the new scene becomes the first and
    // thus the active one. An additive scene goes to the end.
    Object& holder = *scenes.emplace_back(load.name, Lifecycle::MakeHolder()).holder;
    Guard(
        [&] {
            asset->BuildUnder(holder);
            // Opened only when the tree is complete, so that objects wake with all of the scene
            // around them.
            Lifecycle::Open(holder);
            onLoaded.Raise(load.name, load.mode);
        },
        [&] { return "loading " + load.name; });
}

void Scenes::Unload(std::string_view name) {
    // If a scene is loaded twice under one name, only the earlier one is unloaded.
    const auto scene = std::ranges::find(scenes, name, &Scene::name);
    if (scene != scenes.end()) UnloadScene(scene->holder.get());
}

void Scenes::UnloadEverything() {
    // Whatever is destroyed may keep or make more objects.
    while (!scenes.empty() || keptHolder) {
        UnloadScenes();
        if (!keptHolder) continue;
        Lifecycle::Close(*keptHolder);
        Lifecycle::Bury(std::move(keptHolder));
    }
    loads.clear();
    // Listeners are removed last, because the unloading above still raises onUnloaded.
    onLoaded.RemoveAll();
    onUnloaded.RemoveAll();
}

bool Scenes::IsLoaded(std::string_view name) {
    return std::ranges::find(scenes, name, &Scene::name) != scenes.end();
}

std::vector<std::string> Scenes::LoadedNames() {
    std::vector<std::string> names;
    for (const Scene& scene : scenes) {
        if (!scene.name.empty()) names.push_back(scene.name);
    }
    return names;
}

std::string Scenes::ActiveName() {
    return scenes.empty() ? "" : scenes.front().name;
}

Object& Scenes::ActiveHolder() {
    // Objects made while no scene is loaded need a place too. The nameless scene is left out of
    // LoadedNames and raises no onUnloaded.
    if (scenes.empty()) scenes.emplace_back("", MakeOpenHolder());
    return *scenes.front().holder;
}

void Scenes::Keep(Ref<Object> object) {
    if (!keptHolder) keptHolder = MakeOpenHolder();
    // Under a parent the local pose is relative to that parent, so the world pose is what must
    // survive the move.
    object->SetParent(keptHolder.get(), object->Parent() ? KeepPose::World : KeepPose::Local);
}

std::vector<Ref<Object>> Scenes::TopObjects() {
    std::vector<Ref<Object>> tops;
    for (const Scene& scene : scenes) std::ranges::copy(scene.holder->Children(), std::back_inserter(tops));
    if (keptHolder) std::ranges::copy(keptHolder->Children(), std::back_inserter(tops));
    return tops;
}

std::vector<Ref<Object>> Scenes::AllTops() {
    std::vector<Ref<Object>> tops = Template::LoadedRoots();
    std::ranges::copy(TopObjects(), std::back_inserter(tops));
    return tops;
}

Ref<Object> Scenes::FindObject(std::string_view name) {
    return FindActiveObject(TopObjects(), [&](const Object& object) { return object.Name() == name; });
}

}  // namespace duelgate
