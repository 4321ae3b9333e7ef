#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/object/UiRect.h"
#include "support/Hand.h"

namespace duelgate::test {

/// A canvas on the 540 × 960 screen, where a pixel is two units, and a hand to use it with.
class WidgetTest : public testing::Test {
protected:
    using Lines = std::vector<std::string>;

    /// Takes the YAML of the canvas's children, indented by at least four spaces.
    void Build(const std::string& children) {
        canvas = stage.Build("Canvas:\n  components: {Canvas: {}}\n  children:" + children);
        stage.Frame();
    }

    Ref<Object> At(std::string_view path) const { return canvas->FindChild(path); }
    Ref<UiRect> RectAt(std::string_view path) const { return At(path)->GetRect(); }

    template <class T>
    Ref<T> Get(std::string_view path) const {
        return At(path)->FindComponent<T>();
    }

    Lines TakeHeard() { return std::exchange(heard, {}); }

    Lines heard;
    Stage stage;
    Hand hand{stage};
    Ref<Object> canvas;
};

}  // namespace duelgate::test
