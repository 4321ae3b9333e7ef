#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/match/net/LatencyInfo.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/object/UiRect.h"

namespace duelgate {

class Canvas;
class Label;

/// The canvas that lies over every scene for the whole run. Its overlays are made from the templates of their names
/// when they are first asked for; `ForwardCanvasHelper` hands out the common ones. It also measures the way to each
/// region.
class UIManager_ForwardCanvas : public UIManagerBase {
public:
    void Describe(Fields& fields) override;

    /// Always empty: an overlay is asked for with its class.
    Ref<UIBase> AccessUIObject(std::string_view) override { return {}; }

    /// Brings the overlay in front of the others, and does not open it. Empty, and logged, without its template.
    template <class T>
    Ref<T> AccessUIObject(std::string_view uiName) {
        const Ref<UIBase> overlay =
            Access(uiName, [](Object& object) -> Ref<UIBase> { return object.FindComponent<T>(); });
        return overlay.As<T>();
    }

    template <class T>
    bool TryAccessUIObject(std::string_view uiName, Ref<T>& ui) {
        ui = AccessUIObject<T>(uiName);
        return static_cast<bool>(ui);
    }

    // Some overlays have a slot: the lower its number, the further in front the overlay is first put.
    void SetFixedChildUI(int idx, std::string key, Ref<UIBase> ui);
    std::string GetFixedChildUI(int idx) const { return fixedChildUIs.ValueOr(idx); }
    bool ContainFixedChildUI(std::string_view name) const;
    int fixedChildUICount() const { return fixedChildUIs.Count(); }

    void CloseAllUI();

    /// Destroys every overlay; each is made anew when it is next asked for.
    void Release();

    Ref<Canvas> forwardCanvas() const;
    Ref<UiRect> SafeArea() const { return m_SafeArea; }

    /// In the order in which matchmaking sends them. Empty without a network hub.
    const std::vector<LatencyInfo>& LatencyInfos() const { return latencyInfos; }
    void StartCheckingLatencyByRegion();
    void UpdatePingUITxt();
    std::string GetLatencyInfosLog() const;
    Ref<UiRect> PingUIRtf() const { return pingUIRtf; }
    Ref<Label> PingUITxt() const { return pingUITxt; }

    /// Shown under the latencies.
    std::string pingDebugMsg;

protected:
    void OnWake() override;
    void OnStart() override;

private:
    Ref<UIBase> Access(std::string_view uiName, Ref<UIBase> (*findScreen)(Object&));
    void OnSceneLoaded(const std::string& scene, SceneMode mode);
    /// The latencies keep to the top corner where the lobby and the sign-in leave it free, and move below a match's
    /// full-width top bar, so that they cover no text.
    void PlacePingUI(const std::string& scene);
    Routine CheckLatencyByRegion(size_t region);

    Ref<UiRect> m_SafeArea;
    Ref<UiRect> pingUIRtf;
    Ref<Label> pingUITxt;
    std::optional<Vec2> pingOffsetInCorner;  // As the template places it.
    std::vector<LatencyInfo> latencyInfos;
    std::map<std::string, RoutineHandle> latencyInfoEtors;
    OrderedMap<std::string, Ref<UIBase>> forwardCanvasUIs;
    OrderedMap<int, std::string> fixedChildUIs;
};

}  // namespace duelgate
