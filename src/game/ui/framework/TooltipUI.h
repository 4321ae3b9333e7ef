#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class Label;

/// One bubble of the `TooltipUI`. Sizes are in canvas units, places in screen pixels.
class SubTooltipUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetTooltipContents(float x, float y, float width, float height, std::string text, float tooltipFloatTime);
    void Open() override { Open(nullptr, Vec3(0)); }

    void SetTargetTooltipContents(Ref<Object> target, Vec3 dist, float width, float height, std::string text,
                                  float tooltipFloatTime);
    void Open(Ref<Object> target, Vec3 dist);

    void Close() override;
    void ForcedStop();
    bool IsOpened() const { return isOpened; }

protected:
    void OnDisable() override { isOpened = false; }
    void Verify() const override;

private:
    void Fill(float width, float height, std::string text, float tooltipFloatTime);
    void Follow(Ref<Object> target, Vec3 dist);
    Routine Float(Ref<Object> target, Vec3 dist);

    Ref<Label> contents;
    Ref<Animator> animator;
    float floatingTime = 0;
    bool isOpened = false;
};

/// Short texts in bubbles, which go by themselves.
class TooltipUI : public UIBase, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    /// Follows an object of the world, `dist` away from it.
    void OpenTargetTooltip(Ref<Object> target, Vec3 dist, float width, float height, std::string contents,
                           float tooltipFloatTime);

    /// Stands at a place of the screen, moved inside its left and right edges.
    void OpenTooltipContents(float x, float y, float width, float height, std::string contents, float tooltipFloatTime);

    /// The same, in place of all other bubbles.
    void OpenNoneOverlapTooltipContents(float x, float y, float width, float height, std::string contents,
                                        float tooltipFloatTime);

private:
    Ref<SubTooltipUI> TakeBubble();

    Ref<SubTooltipUI> tooltipTemplate;
    std::vector<Ref<SubTooltipUI>> tooltipList;
};

}  // namespace duelgate
