/*
 * Shifts the texture offsets of a renderer's material a little each frame, in proportion to the
 * frame's time. Waking records the start offsets, enabling starts the routine, and disabling puts
 * the offset fields back, so that each run scrolls from the same place.
 */
#include "game/fx/fx_scrolling_uv.h"

#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(fx_scrolling_uv);

void fx_scrolling_uv::Describe(Fields& fields) {
    fields.Optional("m_mainTiling", m_mainTiling);
    fields.Optional("m_mainOffset", m_mainOffset);
    fields.Optional("m_mainScrollSpeed", m_mainScrollSpeed);
    fields.Optional("m_maskTiling", m_maskTiling);
    fields.Optional("m_maskOffset", m_maskOffset);
    fields.Optional("m_maskScrollSpeed", m_maskScrollSpeed);
}

void fx_scrolling_uv::OnWake() {
    // Kept apart, because scrolling overwrites the offset fields themselves.
    m_mainStartOffsetX = m_mainOffset.x;
    m_mainStartOffsetY = m_mainOffset.y;
    m_maskStartOffsetX = m_maskOffset.x;
    m_maskStartOffsetY = m_maskOffset.y;
    const Ref<ParticleEmitter> particles = FindComponent<ParticleEmitter>();
    if (particles) m_delayTime = particles->Settings().delay;
    m_Renderer = FindComponent<Renderer>();
    if (m_Renderer && m_Renderer->SharedMaterial() && m_Renderer->SharedMaterial()->texture.sprite) {
        m_ParticleSystem = particles;
    }
}

void fx_scrolling_uv::OnEnable() {
    StartRoutine(Scroll());
}

void fx_scrolling_uv::OnDisable() {
    // The drawn offset goes to zero, not to the start offset; the next run writes its own in its
    // first pass.
    if (m_Renderer) m_Renderer->OwnMaterial().texture.offset = Vec2(0);
    m_mainOffset = {m_mainStartOffsetX, m_mainStartOffsetY};
    m_maskOffset = {m_maskStartOffsetX, m_maskStartOffsetY};
}

Routine fx_scrolling_uv::Scroll() {
    if (m_Renderer) {
        // Off and on again, so that it starts drawing afresh.
        m_Renderer->SetEnabled(false);
        m_Renderer->SetEnabled(true);
    }
    while (true) {
        // Tested again each frame, since the material or its picture may change meanwhile. Once it
        // fails, scrolling stays off until the object is next enabled.
        if (!m_Renderer || !m_Renderer->SharedMaterial() || !m_Renderer->SharedMaterial()->texture.sprite) co_return;
        const float delta = Clock::Delta();
        MaterialValues& own = m_Renderer->OwnMaterial();
        own.texture.tiling = m_mainTiling;
        // The axes run in opposite directions: a speed of (2, 2) and a delta of 0.5 take the
        // offset from (0, 0) to (-1, 1).
        m_mainOffset.x -= delta * m_mainScrollSpeed.x;
        m_mainOffset.y += delta * m_mainScrollSpeed.y;
        own.texture.offset = m_mainOffset;
        // Only a material that has a mask scrolls one.
        if (m_Renderer->SharedMaterial()->mask.sprite) {
            // While there is no mask its offset stands still, so a mask that appears later starts
            // from there.
            own.mask.tiling = m_maskTiling;
            m_maskOffset.x -= delta * m_maskScrollSpeed.x;
            m_maskOffset.y += delta * m_maskScrollSpeed.y;
            own.mask.offset = m_maskOffset;
        }
        co_await NextFrame();
    }
}

}  // namespace duelgate
