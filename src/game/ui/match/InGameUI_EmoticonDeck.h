#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class InGameUI_EmoticonItem;
class SpriteButton;

/// The emoticon picker that the bottom panel's emoticon tab opens: a button for each emoticon that the local side
/// equipped. A tap on one sends it to the match server and closes the picker; a tap beside the buttons closes it. Seven
/// may go out in one burst: each send adds 2.5 s to a window that runs down, and only once it has run out does the
/// count start again.
class InGameUI_EmoticonDeck : public UIBase, public PointerClickHandler {
public:
    static constexpr float kWindowSecondsPerSend = 2.5f;
    /// More than this many in one window are refused.
    static constexpr int kSendsInABurst = 7;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void OnPointerClick(const PointerEvent& event) override;

    /// Empty outside the list.
    std::string GetEmoticonId(int index) const;
    void ShowEmoticon(int index);

    Ref<SpriteButton> EmoticonTabBtn() const { return emoticonTabBtn; }
    const std::vector<Ref<InGameUI_EmoticonItem>>& EmoticonItems() const { return emoticonItems; }

protected:
    void OnWake() override;

private:
    void RunDownWindow();

    std::vector<std::string> emoticonIds;
    std::vector<Ref<InGameUI_EmoticonItem>> emoticonItems;
    Ref<SpriteButton> emoticonTabBtn;
    float timer = 0;
    float count = 0;
    double windowCheckedAt = 0;
};

}  // namespace duelgate
