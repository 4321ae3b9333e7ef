#pragma once

#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/routine/Event.h"

namespace duelgate {

/// Knows the top-level screens of an interface scene, which it calls scenes, and which of them were opened over which.
class LobbySceneManager : public Component {
public:
    struct SceneInfo {
        void Describe(Fields& fields);

        std::string name;
        Ref<Object> gobj;

        /// How many screens are open when this one is: 1 for a first-level screen.
        int depth = -1;
    };

    /// Empty while no scene holds one.
    static Ref<LobbySceneManager> Instance() { return instance; }

    // Without a tracker these answer false and 0.
    static bool isActivated(std::string_view name);
    static int currentSceneDepth();

    void Describe(Fields& fields) override;

    int GetSceneDepth(std::string_view name) const { return GetSceneInfoByName(name).depth; }
    SceneInfo GetSceneInfoByName(std::string_view name) const;

    /// A deeper screen opens over the top one, one of the same depth replaces it, and a shallower one is refused.
    void OpenScene(const std::string& name);
    bool ReturnScene();

    /// Returns from every screen, and ceases to be the tracker.
    void SelfDestroy();

    /// The listener (as for `Event::Add`) is called once, when that screen is returned from. False if it is not open.
    bool RegistOnFocusEvent(const std::string& name, auto... listener) {
        const auto open = openSceneInfos.find(name);
        if (open != openSceneInfos.end()) open->second.Add(std::move(listener)...);
        return open != openSceneInfos.end();
    }

    void UnregistOnFocusEvent(const std::string& name, auto... listener) {
        if (openSceneInfos.contains(name)) openSceneInfos[name].Remove(listener...);
    }

    void PushOpenSceneName(const std::string& name);
    std::string PopOpenSceneName();

    bool IsLoadingScene() const { return isLoadingScene; }
    bool IsUnloadingScene() const { return isUnloadingScene; }

protected:
    void OnWake() override;

private:
    static bool RefusesForRequest(std::source_location caller = std::source_location::current());
    bool RefusesForChange(std::source_location caller = std::source_location::current()) const;
    void Return() { ReturnScene(); }

    static inline Ref<LobbySceneManager> instance;
    bool isLoadingScene = false;
    bool isUnloadingScene = false;
    std::vector<SceneInfo> sceneInfos;
    std::vector<std::string> openSceneNames;
    std::map<std::string, Event<>> openSceneInfos;
};

}  // namespace duelgate
