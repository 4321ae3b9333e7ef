#pragma once

#include <optional>
#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"

namespace duelgate {

class Label;
class SizeFitter;

/// A toast: a short message that stays in front of its siblings for a while, as high as its text needs.
class LobbyMessageUI : public UIBase, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    void SetMessageText(std::string msg);
    void Open() override { Open(1); }
    void Open(float seconds);

protected:
    void OnEnable() override { MoveToFront(); }
    void OnFrame() override;
    void OnDisable() override { SetMessageText(""); }

private:
    void MoveToFront();
    /// High on the screen as the template places it, or below the matchmaking banner while that shows.
    void PlaceClearOfBanner();

    Ref<SizeFitter> msgSizeFitter;
    float duration = 1;
    float timer = 0;
    Ref<Label> message;
    std::optional<Vec2> placeInTemplate;
};

}  // namespace duelgate
