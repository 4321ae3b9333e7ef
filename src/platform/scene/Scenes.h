#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/object/Component.h"
#include "platform/routine/Event.h"
#include "platform/storage/DataNode.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Whether a scene replaces those that are loaded, or joins them.
NAMED_ENUM(SceneMode, Single, Additive);

/// The content of a scene.
class SceneAsset : public Asset {
public:
    void BuildUnder(Object& holder) const;
    void Verify() override;

protected:
    void Load(const DataNode& document) override;

private:
    DataNode objects;
};

/// A scene that was asked for.
class SceneLoad {
public:
    /// 0.9 when only the activation is left, 1 when done.
    float Progress() const { return progress; }
    bool IsDone() const { return progress == 1; }

    /// A load that is held back stops at 0.9. A later single load drops it.
    void SetHeldBack(bool held) { isHeldBack = held; }

private:
    friend class Scenes;

    std::string name;
    SceneMode mode = SceneMode::Single;
    float progress = 0;
    bool isHeldBack = false;
};

/// The loaded scenes, and searches through them. A scene is found by its name in the open bundles.
class Scenes {
public:
    /// Loads at the beginning of the next frame. All of the scene's wakes come before its starts.
    static void Load(std::string name, SceneMode mode = SceneMode::Single);

    /// Takes a frame longer, and can be watched and held back.
    static std::shared_ptr<SceneLoad> LoadAsync(std::string name, SceneMode mode = SceneMode::Single);

    /// Destroys a loaded scene's objects at once.
    static void Unload(std::string_view name);

    static bool IsLoaded(std::string_view name);
    static std::vector<std::string> LoadedNames();

    /// The scene that new objects go to: that of the last single load.
    static std::string ActiveName();

    /// Takes an object out of its scene, so that it outlives every load.
    static void Keep(Ref<Object> object);

    /// Raised with the scene's name: after its wakes, and after its objects are gone.
    static inline Event<void(const std::string&, SceneMode)> onLoaded;
    static inline Event<void(const std::string&)> onUnloaded;

    /// The top objects of all scenes in order of loading, then the kept ones.
    static std::vector<Ref<Object>> TopObjects();

    /// The first active object with that name.
    static Ref<Object> FindObject(std::string_view name);

    /// Among the active objects, whether the component is enabled or not.
    template <class T>
    static Ref<T> FindActive() {
        for (const Ref<Object> top : TopObjects()) {
            if (!top->IsActiveInHierarchy()) continue;
            if (const Ref<T> found = top->FindInChildren<T>()) return found;
        }
        return {};
    }

    template <class T>
    static std::vector<Ref<T>> FindAllActive() {
        return FindAllBelow<T>(TopObjects(), Inactive::Skip);
    }

    /// Among everything, active or not: loaded templates first, then the scenes.
    template <class T>
    static std::vector<Ref<T>> FindAllLoaded() {
        return FindAllBelow<T>(AllTops(), Inactive::Include);
    }

    /// What the top objects of the active scene hang under. Only the platform needs it.
    static Object& ActiveHolder();

private:
    friend class FrameLoop;

    template <class T>
    static std::vector<Ref<T>> FindAllBelow(const std::vector<Ref<Object>>& tops, Inactive inactive) {
        std::vector<Ref<T>> found;
        for (const Ref<Object> top : tops) {
            if (inactive == Inactive::Skip && !top->IsActiveInHierarchy()) continue;
            for (const Ref<T> each : top->FindAllInChildren<T>(inactive)) found.push_back(each);
        }
        return found;
    }

    static std::vector<Ref<Object>> AllTops();
    static void RunLoads();
    static void Activate(const SceneLoad& load);
    static void UnloadEverything();
};

}  // namespace duelgate
