#pragma once

#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "platform/scene/Template.h"
#include "support/Hand.h"
#include "support/LoadedStage.h"
#include "support/Wait.h"

namespace duelgate::test {

/// A loaded game with its overlay canvas, a screen to build on, and a hand.
class InterfaceStage : public LoadedStage {
public:
    InterfaceStage() { MakeCopy(Assets::Find<Template>("ui/ForwardCanvas")->Root()); }

    /// Puts a copy of a template on the screen.
    template <class T>
    Ref<T> Add(std::string_view templateId) {
        return MakeCopy(Assets::Find<Template>(templateId)->Root(), screen)->FindComponent<T>();
    }

    /// Builds YAML objects on the screen, and answers the first `T` in the first of them.
    template <class T>
    Ref<T> Place(std::string_view yaml) {
        const Ref<Object> top = Build("Part: {active: false, anchor: fill, children: {" + std::string(yaml) + "}}");
        top->SetParent(screen);
        top->SetActive(true);
        return top->FindInChildren<T>(Inactive::Include);
    }

    const Ref<Object> screen = Build("Screen: {components: {Canvas: }}");
    Hand hand{*this};
};

}  // namespace duelgate::test
