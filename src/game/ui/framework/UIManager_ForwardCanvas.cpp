/*
 * Keeps one canvas alive across scene changes and hands out overlays from a cache keyed by name.
 * The first request for a name copies its template under the safe area, and later requests return
 * the same copy, moved to the front. Scene loads that are not additive come back through one
 * handler, which removes other canvases, restarts the latency probes in the main lobby and places
 * the latency text.
 */
#include "game/ui/framework/UIManager_ForwardCanvas.h"

#include "game/assets/ResourceManager.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr int kSortingOrder = 1000;
/// Where the latencies sit in a scene with a full-width top bar: below it, over the field's dark margin.
constexpr Vec2 kPingOffsetBelowTopBar{6, -190};

bool HasFreeTopCorner(const std::string& scene) {
    return scene == "LobbyMain" || scene == "LoginScene";
}

}  // namespace

REGISTER_COMPONENT(UIManager_ForwardCanvas);

void UIManager_ForwardCanvas::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Required("m_SafeArea", m_SafeArea);
    fields.Required("pingUIRtf", pingUIRtf);
    fields.Required("pingUITxt", pingUITxt);
}

void UIManager_ForwardCanvas::OnWake() {
    // The count includes the waking canvas itself, so more than one means that another is already
    // there. The newcomer goes before it is kept across scenes or subscribed to their loading.
    if (Scenes::FindAllActive<UIManager_ForwardCanvas>().size() > 1) return GetObject()->DestroyNow();
    forwardCanvas()->SetSortingOrder(kSortingOrder);
    Scenes::Keep(GetObject());
    Scenes::onLoaded.Add(this, &UIManager_ForwardCanvas::OnSceneLoaded);
}

void UIManager_ForwardCanvas::OnSceneLoaded(const std::string& scene, SceneMode mode) {
    if (mode == SceneMode::Additive) return;
    for (const auto canvas : Scenes::FindAllActive<UIManager_ForwardCanvas>()) {
        if (canvas != this && IsActiveInHierarchy()) canvas->GetObject()->Destroy();
    }
    if (scene == "LobbyMain") StartCheckingLatencyByRegion();
    PlacePingUI(scene);
}

void UIManager_ForwardCanvas::PlacePingUI(const std::string& scene) {
    if (!pingUIRtf) return;
    // Taken once, before the first move, because afterwards the rect may hold the position below
    // the top bar.
    if (!pingOffsetInCorner) pingOffsetInCorner = pingUIRtf->AnchoredPosition();
    pingUIRtf->SetAnchoredPosition(HasFreeTopCorner(scene) ? *pingOffsetInCorner : kPingOffsetBelowTopBar);
}

Ref<Canvas> UIManager_ForwardCanvas::forwardCanvas() const {
    return FindComponent<Canvas>();
}

Ref<UIBase> UIManager_ForwardCanvas::Access(std::string_view uiName, Ref<UIBase> (*findScreen)(Object&)) {
    if (const Ref<UIBase> overlay = forwardCanvasUIs.ValueOr(uiName)) {
        overlay->GetObject()->MoveToLast();
        return overlay;
    }

    const Ref<Object> original = ResourceManager::Instance().GetTemplate(uiName);
    // The class is looked for on the template before anything is copied, so a failed request
    // leaves nothing behind in the scene or in the cache.
    if (!original || !findScreen(*original)) {
        Log::Error("UIManager_ForwardCanvas : 찾을 수 없는 UI 입니다.");
        return {};
    }
    const Ref<Object> object = MakeCopy(original, m_SafeArea->GetObject());
    object->SetName(std::string(uiName));
    object->SetActive(false);
    return forwardCanvasUIs[uiName] = findScreen(*object);
}

void UIManager_ForwardCanvas::SetFixedChildUI(int idx, std::string key, Ref<UIBase> ui) {
    fixedChildUIs.Set(idx, std::move(key));
    // With five overlays in the cache, slot 1 gives sibling place 4 and slot 3 gives place 2. The
    // place is set once, so a later request that moves an overlay to the front overrides it.
    if (ui) ui->GetObject()->SetSiblingPlace(forwardCanvasUIs.Count() - idx);
}

bool UIManager_ForwardCanvas::ContainFixedChildUI(std::string_view name) const {
    return Lists::Contains(fixedChildUIs.Values(), name);
}

void UIManager_ForwardCanvas::CloseAllUI() {
    for (const Ref<UIBase> overlay : forwardCanvasUIs.Values()) {
        if (overlay) overlay->Close();
    }
}

void UIManager_ForwardCanvas::Release() {
    for (const Ref<UIBase> overlay : forwardCanvasUIs.Values()) {
        if (overlay) overlay->GetObject()->DestroyNow();
    }
    forwardCanvasUIs.Clear();
    fixedChildUIs.Clear();
}

}  // namespace duelgate
