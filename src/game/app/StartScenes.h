#pragma once

#include "game/app/DisableSystemUI.h"
#include "game/ui/framework/UIBase.h"
#include "platform/loop/PerRun.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Animator;
class Canvas;
class Label;
class VideoPlayer;

/// The screen's set-up on the first start of a process: the frame rate, no system bars, at most 1080 pixels wide and
/// no sleeping.
class ScreenSetUp {
public:
    /// Whether a set-up is still to be done in this run.
    struct Pending {
        bool value = true;
    };

    static constexpr int kFrameRate = 30;
    static constexpr int kMaxWidth = 1080;

    /// The resolution to draw at: as it is up to 1080 wide, else 1080 wide with the height in proportion.
    static Vec2i CappedResolution(Vec2i screen);
};

/// The first scene's logo. It sets the screen up, and then brings the login scene in over its own scene.
class LogoObject : public Component {
public:
    static inline PerRun<ScreenSetUp::Pending> needScreenResolutionChanged;

    bool IsPlaying() const { return isPlaying; }
    /// The logo animation's end event calls it.
    void OnAnimationEnd() { isPlaying = false; }
    void ChangeResolution();

    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    Routine AppReady();

    Ref<Animator> animator;
    bool isPlaying = true;
};

/// The first scene's intro video, the other splash that a build may choose. The video plays by its own settings.
class VideoPlayerManager : public Component {
public:
    static inline PerRun<ScreenSetUp::Pending> needScreenResolutionChanged;

    void Describe(Fields& fields) override;

    Ref<VideoPlayer> player() const { return videoPlayer; }
    /// A scene's event may call it.
    void DestroySelf(float seconds);

    Event<> endPlaybackCallbackEvent;

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    Routine StartLoginScene();

    Ref<VideoPlayer> videoPlayer;
};

/// Fits a canvas's content into the part of the screen that no notch covers, and fills the strips above and below.
class CanvasSafeArea : public Component {
public:
    /// The screen size that the game was laid out for, recorded at start-up.
    static inline PerRun<int> defaultWidth;
    static inline PerRun<int> defaultHeight;

    void Describe(Fields& fields) override;
    void ApplySafeArea();

    Ref<Canvas> canvas() const { return m_Canvas; }
    Ref<UiRect> talmoAreaTopRtf() const { return m_TalmoAreaTopRtf; }
    Ref<UiRect> talmoAreaBottomRtf() const { return m_TalmoAreaBottonRtf; }
    Ref<UiRect> safeAreaRtf() const { return m_SafeAreaRtf; }

    /// For a screen of `screen` pixels whose safe part is `safeArea`, in a canvas of `canvasPixels` and `canvasHeight`
    /// units: the container's anchors, and the heights of the two fillers.
    struct Fit {
        Vec2 anchorMin{0};
        Vec2 anchorMax{1};
        float topHeight = 0;
        float bottomHeight = 0;
    };
    static Fit Compute(Rect safeArea, Vec2 screen, Vec2 reference, Vec2 canvasPixels, float canvasHeight);

protected:
    void OnWake() override;

private:
    Ref<Canvas> m_Canvas;
    Ref<UiRect> canvasRtf;
    Ref<UiRect> m_TalmoAreaTopRtf;
    Ref<UiRect> m_TalmoAreaBottonRtf;
    Ref<UiRect> m_SafeAreaRtf;
};

/// The time of a frame, smoothed, over the top left corner.
class FrameViewer : public Component {
public:
    void Describe(Fields& fields) override;

    float delta_time = 0;

protected:
    void OnFrame() override;

private:
    void PlaceLabel();

    Ref<Label> label;
};

}  // namespace duelgate
