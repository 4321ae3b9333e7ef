#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Canvas;
class CustomButton;
class Label;
class UiRect;

/// A guide's message box of the tutorial match: a bubble with a text of the tutorial table, and an arrow that the
/// guides show or hide. Every box starts hidden.
class InGameTutorialUI_Message : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// The text of that five-digit number of the tutorial table.
    void SetData(const std::string& textNo);

    /// Keeps the bubble inside the screen's left and right edges, with a wider margin on the left half. Only the
    /// bubble moves, not the box.
    void UpdateMsgPos(Ref<Canvas> canvas);

    Ref<UiRect> Rtf() const { return rtf; }
    Ref<UiRect> MsgRtf() const { return msgRtf; }
    Ref<Object> Arrow() const { return arrow; }

protected:
    void OnWake() override { Close(); }

private:
    Ref<Animator> animator;
    Ref<UiRect> rtf;
    Ref<UiRect> msgRtf;
    Ref<Label> msg;
    Ref<Object> arrow;
    float widthRatio = 1;
};

/// The pointing hand of the tutorial match. The guides place its rectangle, then open it.
class InGameTutorialUI_Pointer : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Pressing instead of idling: the animator's flag "isPush".
    void SetIsPushPointer(bool isPush);

    Ref<UiRect> Rtf() const { return rtf; }

    bool IsPush = false;

private:
    Ref<Animator> animator;
    Ref<UiRect> rtf;
};

/// The panel behind a message series: a tap anywhere runs its action, and a notice pulses after the first second.
class InGameTutorialUI_BackPannel : public UIBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    /// The action of a tap; none for nothing.
    void SetData(std::function<void()> action) { onClick = std::move(action); }
    void Open() override;
    void Close() override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnFrame() override;

private:
    std::function<void()> onClick;
    Ref<Object> noticeRtf;
    Ref<Label> noticeLabel;
    float timer = 0;
};

/// The guide overlay of the tutorial match, over the match display: a darkening mask with one window and a frame line
/// around it, message boxes, the pointing hand, the panel that catches taps behind a message series, two invisible
/// catchers and the highlighted placement cell. It holds no script: the tutorial's root, guides and turn decide what
/// shows when, through the sequences below and the widgets themselves. It exists only in the tutorial match, so code
/// that also runs in other matches reaches it through `TryGetManager`.
class UIManager_InGame_Tutorial : public UIManagerBase {
public:
    /// The centre notices of the match's controls: the complete button while it is locked, and the lock button below
    /// the unlock floor. Both are texts of the tutorial table.
    static constexpr std::string_view kCompleteLockedTextNo = "00048";
    static constexpr std::string_view kUnlockFloorTextNo = "00056";
    /// How long a centre notice stays.
    static constexpr float kCenterNoticeSeconds = 2;

    void Describe(Fields& fields) override;

    /// Moves the match canvas's catcher into the match canvas, beneath every match widget and stretched over it, and
    /// the placement cell onto the field.
    void Initialize();

    /// Darkens the screen but for a window of `size` canvas units around the screen point of `worldPos`; a size of
    /// (0, 0) darkens all of it, with no window and no frame line.
    void ShowUnmask(Vec3 worldPos, Vec2 size);
    void HideUnmask();

    /// Shows the texts one after the other on the darkened screen, each until the player taps. Counts no game time, so
    /// it also runs while the match is stopped.
    Routine ShowMessageUI(std::vector<std::string> textNos);
    /// The same with a window around a world point, each text at `msgOffset` in the overlay.
    Routine ShowUnMaskMessageUI(Vec3 worldPos, Vec2 size, Vec2 msgOffset, std::vector<std::string> textNos);
    /// One box until a tap on the overlay or until `duration` seconds of game time have passed. A tap closes it at
    /// once, but the taps of its first second are swallowed all the same.
    Routine ShowMessageUI(Ref<InGameTutorialUI_Message> msgUI, float duration);
    /// The same with the box moved to a screen point first, and kept on screen when `useUpdatePos` is set.
    Routine ShowMessageUI(Ref<InGameTutorialUI_Message> msgUI, Vec3 rectTransformPos, bool useUpdatePos,
                          float duration);
    /// The centre box with that tutorial text for `kCenterNoticeSeconds`, run by the overlay itself.
    void ShowCenterMessage(std::string_view textNo);
    /// The complete-button prompt: taps on the match's controls reach them, and a tap on an empty part of the match
    /// display closes it.
    Routine ShowCompleteBtnUI(float duration);

    Ref<Canvas> MainCanvas() const { return mainCanvas; }
    Ref<InGameTutorialUI_BackPannel> BackPannel() const { return backPannel; }
    Ref<CustomButton> NoGraphicPannel_TutorialCanvas() const { return noGraphicPannel_TutorialCanvas; }
    Ref<CustomButton> NoGraphicPannel_InGameCanvas() const { return noGraphicPannel_InGameCanvas; }
    Ref<InGameTutorialUI_Pointer> Pointer() const { return pointer; }
    Ref<Object> TutorialGuideGridObj() const { return tutorialGuideGridObj; }
    Ref<UiRect> UnmaskGuideLineRtf() const { return unmaskGuideLineRtf; }
    Ref<UiRect> MaskRtf() const { return maskRtf; }
    Ref<UiRect> UnmaskRtf() const { return unmaskRtf; }
    Ref<InGameTutorialUI_Message> Msg_Center() const { return msg_Center; }
    Ref<InGameTutorialUI_Message> Msg_Start_1() const { return msg_Start_1; }
    Ref<InGameTutorialUI_Message> Msg0() const { return msg0; }
    Ref<InGameTutorialUI_Message> Msg1() const { return msg1; }
    Ref<InGameTutorialUI_Message> Msg2() const { return msg2; }
    Ref<InGameTutorialUI_Message> Msg3() const { return msg3; }
    Ref<InGameTutorialUI_Message> Msg3_2() const { return msg3_2; }
    Ref<InGameTutorialUI_Message> Msg3_3() const { return msg3_3; }
    Ref<InGameTutorialUI_Message> Msg4() const { return msg4; }
    Ref<InGameTutorialUI_Message> Msg5() const { return msg5; }
    Ref<InGameTutorialUI_Message> Msg6() const { return msg6; }
    Ref<InGameTutorialUI_Message> Msg7() const { return msg7; }
    Ref<InGameTutorialUI_Message> Msg8() const { return msg8; }
    Ref<InGameTutorialUI_Message> Msg9() const { return msg9; }
    Ref<InGameTutorialUI_Message> Msg10() const { return msg10; }
    Ref<InGameTutorialUI_Message> Msg11_L() const { return msg11_L; }
    Ref<InGameTutorialUI_Message> Msg11_R() const { return msg11_R; }
    Ref<InGameTutorialUI_Message> Msg12() const { return msg12; }
    Ref<InGameTutorialUI_Message> Msg13() const { return msg13; }
    Ref<InGameTutorialUI_Message> Msg13_2() const { return msg13_2; }
    Ref<InGameTutorialUI_Message> Msg14() const { return msg14; }
    Ref<InGameTutorialUI_Message> Msg15() const { return msg15; }
    Ref<InGameTutorialUI_Message> Msg16() const { return msg16; }
    Ref<InGameTutorialUI_Message> Msg17() const { return msg17; }

    /// The unlock floor of the lock button: while `showNoticeLockBtn` is on and no more than this many of the player's
    /// characters are kept, unlocking one shows a notice instead. Only the guides set them.
    int noticeUnlockedCount = 0;
    bool showNoticeLockBtn = false;

private:
    /// The message series on the back panel, with or without a window.
    Routine RunMessageSeries(Vec3 worldPos, Vec2 size, bool placeAtOffset, Vec2 msgOffset,
                             std::vector<std::string> textNos);
    /// One timed box with the given catcher.
    Routine RunTimedBox(Ref<InGameTutorialUI_Message> msgUI, Ref<CustomButton> catcher, float duration);

    Ref<Canvas> mainCanvas;
    Ref<InGameTutorialUI_BackPannel> backPannel;
    Ref<CustomButton> noGraphicPannel_TutorialCanvas;
    Ref<CustomButton> noGraphicPannel_InGameCanvas;
    Ref<InGameTutorialUI_Pointer> pointer;
    Ref<Object> tutorialGuideGridObj;
    Ref<UiRect> unmaskGuideLineRtf;
    Ref<UiRect> maskRtf;
    Ref<UiRect> unmaskRtf;
    Ref<InGameTutorialUI_Message> msg_Center;
    Ref<InGameTutorialUI_Message> msg_Start_1;
    Ref<InGameTutorialUI_Message> msg0;
    Ref<InGameTutorialUI_Message> msg1;
    Ref<InGameTutorialUI_Message> msg2;
    Ref<InGameTutorialUI_Message> msg3;
    Ref<InGameTutorialUI_Message> msg3_2;
    Ref<InGameTutorialUI_Message> msg3_3;
    Ref<InGameTutorialUI_Message> msg4;
    Ref<InGameTutorialUI_Message> msg5;
    Ref<InGameTutorialUI_Message> msg6;
    Ref<InGameTutorialUI_Message> msg7;
    Ref<InGameTutorialUI_Message> msg8;
    Ref<InGameTutorialUI_Message> msg9;
    Ref<InGameTutorialUI_Message> msg10;
    Ref<InGameTutorialUI_Message> msg11_L;
    Ref<InGameTutorialUI_Message> msg11_R;
    Ref<InGameTutorialUI_Message> msg12;
    Ref<InGameTutorialUI_Message> msg13;
    Ref<InGameTutorialUI_Message> msg13_2;
    Ref<InGameTutorialUI_Message> msg14;
    Ref<InGameTutorialUI_Message> msg15;
    Ref<InGameTutorialUI_Message> msg16;
    Ref<InGameTutorialUI_Message> msg17;
};

}  // namespace duelgate
