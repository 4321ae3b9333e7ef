#pragma once

#include "platform/ui/Graphic.h"

namespace duelgate {

class Camera;
class Sprite;
class Texture;

/// Shows a whole texture: one that code gives it, else what a camera draws into its target, else a sprite, which
/// repeats where the uv rectangle reaches beyond 0..1. With none of them it draws nothing. Each costs a draw call.
///
/// Fields: those of `Graphic`, `camera`, `sprite`, `uv`.
class TextureImage : public Graphic {
public:
    void Describe(Fields& fields) override;

    /// The caller keeps the texture alive.
    Ref<Texture> GetTexture() const { return texture; }
    void SetTexture(Ref<Texture> newTexture) { texture = newTexture; }
    void SetCamera(Ref<Camera> newCamera) { camera = newCamera; }
    void SetSprite(Ref<Sprite> newSprite) { sprite = newSprite; }

    /// The part that is shown, in fractions of the texture with y up.
    const Rect& Uv() const { return uv; }
    void SetUv(const Rect& part) { uv = part; }

    void Draw(Painter& painter) override;

private:
    Ref<Texture> texture;
    Ref<Camera> camera;
    Ref<Sprite> sprite;
    Rect uv{Vec2(0), Vec2(1)};
};

}  // namespace duelgate
