#pragma once

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace duelgate {

class ParticleEmitter;
class Renderer;

/// Scrolls the main picture of its renderer's material, and the mask of a material that has one, while its object is
/// enabled. Its changes go to the renderer's own values, never to the shared material.
class fx_scrolling_uv : public Component {
public:
    void Describe(Fields& fields) override;

    Vec2 MainOffset() const { return m_mainOffset; }
    Vec2 MaskOffset() const { return m_maskOffset; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Scroll();

    Vec2 m_mainTiling{1};
    Vec2 m_mainOffset{0};
    Vec2 m_mainScrollSpeed{0};
    Vec2 m_maskTiling{1};
    Vec2 m_maskOffset{0};
    Vec2 m_maskScrollSpeed{0};

    Ref<Renderer> m_Renderer;
    Ref<ParticleEmitter> m_ParticleSystem;
    float m_delayTime = 0;
    float m_mainStartOffsetX = 0;
    float m_mainStartOffsetY = 0;
    float m_maskStartOffsetX = 0;
    float m_maskStartOffsetY = 0;
};

}  // namespace duelgate
