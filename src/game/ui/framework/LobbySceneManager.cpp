/*
 * Keeps a stack of open screen names and switches the screens' objects on and off to match.
 * Opening and returning are refused during a network request or while another change runs. The
 * stack's size is the current depth, which OpenScene compares with the depth of the wanted screen.
 * Each open name also has an event, raised once when the name is popped.
 */
#include "game/ui/framework/LobbySceneManager.h"

#include "game/net/NetworkManager.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

/// Holds a flag up, also against a listener that throws.
class Raised {
public:
    explicit Raised(bool& flag) : flag(flag) { flag = true; }
    // Lowers the flag outright instead of restoring it, so a flag must be down before it is raised
    // here.
    ~Raised() { flag = false; }

private:
    bool& flag;
};

}  // namespace

REGISTER_COMPONENT(LobbySceneManager);

void LobbySceneManager::SceneInfo::Describe(Fields& fields) {
    fields.Required("name", name);
    fields.Required("gobj", gobj);
    fields.Required("depth", depth);
}

void LobbySceneManager::Describe(Fields& fields) {
    fields.Optional("sceneInfos", sceneInfos);
    fields.Action("OpenScene", &LobbySceneManager::OpenScene);
    fields.Action("ReturnScene", &LobbySceneManager::Return);
    fields.Action("SelfDestroy", &LobbySceneManager::SelfDestroy);
}

void LobbySceneManager::OnWake() {
    if (instance) return DestroyComponent();
    instance = this;
}

bool LobbySceneManager::isActivated(std::string_view name) {
    const Ref<Object> screen = instance ? instance->GetSceneInfoByName(name).gobj : nullptr;
    return screen && screen->IsActiveInHierarchy();
}

int LobbySceneManager::currentSceneDepth() {
    return instance ? Lists::Count(instance->openSceneNames) : 0;
}

LobbySceneManager::SceneInfo LobbySceneManager::GetSceneInfoByName(std::string_view name) const {
    return Lists::FindOr(sceneInfos, [&](const SceneInfo& info) { return info.name == name; });
}

// The default argument is evaluated at the call, so the log names the refused method and not this
// one.
bool LobbySceneManager::RefusesForRequest(std::source_location caller) {
    if (NetworkManager::IsRequesting()) Log::Warning("{0}, NetworkManager is requesting..", Here(caller));
    return NetworkManager::IsRequesting();
}

bool LobbySceneManager::RefusesForChange(std::source_location caller) const {
    if (isLoadingScene || isUnloadingScene) Log::Info("{0}, already loading scene..", Here(caller));
    return isLoadingScene || isUnloadingScene;
}

void LobbySceneManager::OpenScene(const std::string& name) {
    if (RefusesForRequest() || RefusesForChange()) return;
    const SceneInfo info = GetSceneInfoByName(name);
    // An open name is tested before its depth could refuse it. With a first-level screen open
    // under a second-level one, asking for the first returns from the second. An unopened screen
    // of depth 2 would replace the second, and one of depth 3 would go over it.
    if (Lists::Contains(openSceneNames, name) || info.depth == Lists::Count(openSceneNames)) {
        ReturnScene();
    } else if (info.depth < Lists::Count(openSceneNames)) {
        return;
    }

    // Raised only now, because ReturnScene above would refuse while it is up.
    const Raised loading(isLoadingScene);
    info.gobj->SetActive(true);
    PushOpenSceneName(name);
}

bool LobbySceneManager::ReturnScene() {
    if (RefusesForRequest()) return false;
    if (openSceneNames.empty()) {
        Log::Info("{0}, can't return scene", Here());
        return false;
    }
    if (RefusesForChange()) return false;

    const Raised unloading(isUnloadingScene);
    // The pop raises the event first, so listeners run while the screen is still active but no
    // longer counted, and cannot open or return from a screen themselves.
    if (const Ref<Object> screen = GetSceneInfoByName(PopOpenSceneName()).gobj) screen->SetActive(false);
    return true;
}

// The loop ends at the first refusal, so screens can stay open if a request is out.
void LobbySceneManager::SelfDestroy() {
    while (!openSceneNames.empty() && ReturnScene()) continue;
    instance = nullptr;
    DestroyComponent();
}

void LobbySceneManager::PushOpenSceneName(const std::string& name) {
    // A name that is already open keeps its listeners.
    if (Lists::AddUnique(openSceneNames, name)) openSceneInfos[name] = {};
}

std::string LobbySceneManager::PopOpenSceneName() {
    // Needs at least one open name, which ReturnScene checks beforehand.
    const std::string name = Lists::RemoveAt(openSceneNames, Lists::Count(openSceneNames) - 1);
    // The event leaves the map before it is raised, so a listener cannot register on it again.
    if (const auto entry = openSceneInfos.extract(name)) entry.mapped().Raise();
    return name;
}

}  // namespace duelgate
