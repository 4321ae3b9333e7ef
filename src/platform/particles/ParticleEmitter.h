#pragma once

#include <span>
#include <vector>

#include "platform/object/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleSettings.h"

namespace duelgate {

class FrameHook;

/// Whether stopping an emitter lets its particles live out their time.
NAMED_ENUM(ParticleStop, Clear, LetFinish);

/// Makes and moves particles, with or without a display; one that is not alive costs nothing. They are drawn by a
/// `ParticleGraphic` if the object has a rectangle, else by a `ParticleRenderer`; it adds the one that is missing.
///
/// Playing, stopping and clearing include the emitters below it. Deactivation stops and clears.
class ParticleEmitter final : public Component {
public:
    void Describe(Fields& fields) override;

    /// May be changed at any time. Particles keep what they were born with.
    ParticleSettings& Settings() { return settings; }
    const ParticleSettings& Settings() const { return settings; }

    /// Begins a run, unless one is under way or the emitter is inactive.
    void Play();
    void Stop(ParticleStop how = ParticleStop::LetFinish);
    void Clear();

    /// Whether this emitter's run, with its delay, is under way.
    bool IsEmitting() const { return isEmitting; }

    /// From `Play` until `Stop`, or until the run is over and its last particle gone.
    bool IsPlaying() const { return isEmitting || (!isStopped && !particles.empty()); }

    /// Whether it or an emitter below it is emitting or has particles.
    bool IsAlive() const;

    /// The live particles, oldest first, to read and change. Do not keep the span beyond the frame, or over a call that
    /// may stop the emitter.
    std::span<Particle> Particles() { return particles; }

protected:
    void OnLoaded() override;
    void Verify() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void UpdateAll();
    static const FrameHook hook;

    void StopEmitting() { Stop(); }
    void Begin();
    void Update();
    void Emit(double from, double to, Vec3 pull);
    void Move(Particle& particle, float seconds, Vec3 pull) const;

    ParticleSettings settings;
    std::vector<Particle> particles;
    double runSeconds = 0;  // Negative during the delay.
    std::optional<Vec3> lastPosition;
    bool isEmitting = false;
    bool isStopped = true;
};

}  // namespace duelgate
