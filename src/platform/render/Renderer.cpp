/*
 * Puts an enabled renderer into the compositor's frames. `OrderIn` tells whether and where it
 * comes in a camera's pass, and `Draw` sets material and depth use before it hands over to
 * `Render`.
 */
#include "platform/render/Renderer.h"

#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/DrawList.h"

namespace duelgate {

void Renderer::Describe(Fields& fields) {
    fields.Optional("material", material);
    fields.Optional("color", color);
    fields.Optional("sortingOrder", sortingOrder);
    fields.Optional("sortingBias", sortingBias);
    fields.Optional("onTop", isOnTop);
}

void Renderer::SetMaterial(Ref<Material> shared) {
    material = shared;
    ownMaterial.reset();
}

MaterialValues& Renderer::OwnMaterial() {
    // Copied on the first call alone; later changes to the shared material no longer reach this
    // renderer. `SetMaterial` ends the life of the returned reference.
    if (!ownMaterial) ownMaterial = CurrentMaterial();
    return *ownMaterial;
}

const MaterialValues& Renderer::CurrentMaterial() const {
    static const MaterialValues plain;
    if (ownMaterial) return *ownMaterial;
    return material ? *material : plain;
}

std::optional<DrawOrder> Renderer::OrderIn(const Camera* camera) const {
    if (!camera || !camera->Layers().Contains(GetObject()->GetLayer())) return std::nullopt;
    const float distance = glm::dot(Position() - camera->Position(), camera->GetObject()->Forward());
    // Distance is measured along the camera's view direction. With a bias of 2, something 10 ahead
    // sorts as if at 8.
    return DrawOrder{IsSolid() && !isOnTop, sortingOrder, IsOnGround(), distance - sortingBias};
}

void Renderer::Draw(DrawList& list, const Camera* camera) {
    if (!camera) return;
    list.SetMaterial(&CurrentMaterial());
    if (!isOnTop) list.SetDepthUse(IsSolid() ? DepthUse::Solid : DepthUse::Test);
    Render(list, *camera);
}

void Renderer::OnEnable() {
    Compositor::Add(this);
}

void Renderer::OnDisable() {
    Compositor::Remove(this);
}

}  // namespace duelgate
