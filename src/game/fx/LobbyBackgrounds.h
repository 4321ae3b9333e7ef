#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/PersistentComponent.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Curve.h"
#include "platform/math/Insets.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace duelgate {

class Animator;
class Camera;
class Image;
class TextureImage;
class UiRect;

/// One floating island of the lobby's backdrop: its height follows a curve over a cycle.
struct MainLobby_BackgroundIsland {
    void Describe(Fields& fields);

    Ref<UiRect> myRtf;
    Curve animationCurve;
    float targetTime = 1;
    float elapsedTime = 0;
    float moveTime = 1;
};

/// A cloud that drifts from beyond the right edge to beyond the left one.
struct MainLobby_BackgroundCloud {
    void Describe(Fields& fields);
    /// Back to where it starts; a cloud whose start was not worked out only logs.
    void ResetPosition();

    Ref<UiRect> cloudRtf;
    Vec2 cloudTargetPos{0};
    Vec2 cloudOriginPos{0};
    float moveTime = 100;  ///< Canvas units a second.
    float cloudMargin = 0;
};

/// Bobs the islands and drifts the clouds of the lobby's backdrop.
class BackgroundDirector : public Component {
public:
    void Describe(Fields& fields) override;

    /// One frame of the animation.
    void Step(float frameSeconds);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Animate();

    Ref<UiRect> canvas;
    std::optional<MainLobby_BackgroundIsland> mineIsland;
    std::optional<MainLobby_BackgroundIsland> snowIsland;
    std::vector<MainLobby_BackgroundCloud> mainClouds;
    RoutineHandle cor_backgroundDirector;
};

/// A picture that covers the canvas at 9:16, overflowing on one axis.
class BackgroundUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// The smallest 9:16 size that covers a canvas of that size.
    static Vec2 CoverSize(Vec2 canvasSize);

    Ref<UiRect> CanvasRtf() const { return canvasRtf; }
    Ref<TextureImage> BgImg() const { return bgImg; }

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    Routine Resize();

    Ref<UiRect> canvasRtf;
    Ref<UiRect> rtf;
    Ref<TextureImage> bgImg;
};

/// The background of a lobby page; its steps do nothing.
class LobbyPageBackgroundUI : public UIBase {
public:
    void Describe(Fields& fields) override;
    void Open() override {}
    void Close() override {}
    bool onAnimation() const { return m_OnAnimation; }

protected:
    void OnWake() override;

private:
    Ref<Animator> animator;
    Ref<Image> background;
    Ref<UiRect> rt;
    float posYOffPage = -877;
    float posYOnPage = 1650;
    bool m_OnAnimation = false;
    bool isOpenPage = false;
};

/// Scales an object to the canvas inside insets, from where it stands, each time it is enabled.
class ObjectScaleResizer : public Component {
public:
    void Describe(Fields& fields) override;

    /// The factors for x and y.
    static Vec2 Factors(Vec2 reference, Vec2 canvas, const Insets& padding);

protected:
    void OnEnable() override;

private:
    Insets padding;
    /// The canvas's reference size, which it scales to fit.
    Vec2 referenceResolution{1080, 1920};
    Ref<UiRect> canvasRtf;
};

/// A lobby background that could be chosen.
struct LobbyBackgroundInfo {
    void Describe(Fields& fields);

    std::string templateKey;
    int id = 0;
    std::string bgmName;
    std::string videoName;
};

/// One lobby background; it only keeps its record.
class LobbyBackground : public Component {
public:
    void Describe(Fields& fields) override;
    void Play(const LobbyBackgroundInfo& info) { m_BgInfo = info; }
    void PlayAfterPrepare(const LobbyBackgroundInfo& info) { m_BgInfo = info; }
    void Stop() { m_BgInfo.reset(); }
    const std::optional<LobbyBackgroundInfo>& bgInfo() const { return m_BgInfo; }

private:
    std::optional<LobbyBackgroundInfo> m_BgInfo;
    Ref<Object> legacyGobj;
};

/// The registry of the lobby backgrounds that could be chosen. Playing, previewing and saving one do nothing: the
/// lobby shows the backdrop of its scene.
class LobbyBackgroundManager : public PersistentComponent<LobbyBackgroundManager> {
public:
    void Describe(Fields& fields) override;

    /// The first record with the id; none if there is none.
    const LobbyBackgroundInfo* GetLobbyBGInfo(int id) const;
    const std::vector<LobbyBackgroundInfo>& Infos() const { return infos; }

    void Initialize() {}
    void Release() {}
    void PlayCurLobbyBG(int /*id*/) {}
    void StopCurLobbyBG() {}
    void PlayPreviewLobbyBG(int /*id*/) {}
    void StopPreviewLobbyBG() {}
    void SaveData() {}

    Ref<LobbyBackground> currentLobbyBG() const { return m_CurrentLobbyBackground; }
    Ref<LobbyBackground> previewLobbyBG() const { return m_PreviewLobbyBackground; }
    Ref<Camera> BackgroundCamera() const { return backgroundCamera; }

protected:
    void OnWake() override;

private:
    int defaultLobbyBGId = 0;
    std::vector<LobbyBackgroundInfo> infos;
    Ref<LobbyBackground> m_CurrentLobbyBackground;
    Ref<LobbyBackground> m_PreviewLobbyBackground;
    Ref<Camera> backgroundCamera;
};

}  // namespace duelgate
