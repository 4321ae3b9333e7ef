#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// A pooled marker of a skill's area on the field: shown for a time at a range, then back to the pool.
class SkillArea final : public Component {
public:
    static constexpr const char* kPoolKey = "SkillArea";

    void Describe(Fields& fields) override;

    /// Shows the marker for `seconds` at `range`; it hides and returns to the pool when the time is up.
    void Show(float seconds, float range);
    void Hide();

    /// Back to the object pool.
    void Destroy();

    bool IsHide() const { return isHide; }
    float Timer() const { return timer; }
    float Range() const { return range; }

protected:
    void OnFrame() override;

private:
    Ref<Object> areaObj;
    bool isHide = true;
    float duration = 0;
    float timer = 0;
    float range = 0;
};

}  // namespace duelgate
