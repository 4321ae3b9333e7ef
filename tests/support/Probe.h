#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/routine/Event.h"

namespace duelgate::test {

/// A component for tests of the object model. It notes its callbacks, can act in them, and has a field of each kind.
class Probe : public Component {
public:
    struct Link {
        void Describe(Fields& fields);
        Ref<Object> target;
    };

    /// The callbacks since the last call, as "Object.wake".
    static std::vector<std::string> TakeCalls();

    void Describe(Fields& fields) override;
    void Add(int amount) { number += amount; }

    /// Run in the callback of that name.
    std::map<std::string, std::function<void()>> actions;

    int number = 0;
    Ref<Object> object;
    Ref<Probe> other;
    std::vector<Link> links;
    Event<void(int)> onPoke;

protected:
    void OnWake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedStep() override { Act("fixed"); }
    void OnFrame() override { Act("frame"); }
    void OnLateFrame() override { Act("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& callback);
    void Act(const std::string& callback);
};

}  // namespace duelgate::test
