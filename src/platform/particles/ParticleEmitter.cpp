/*
 * Simulates particles on the frame loop. Play reaches Begin on every active emitter it finds,
 * which puts it on the `alive` list; UpdateAll then updates the listed ones once per Animate
 * phase. An update moves the old particles, drops the dead, emits the newborn for the time that
 * passed and only then advances the run's clock. An emitter leaves the list when it neither emits
 * nor has particles, or when it is disabled.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/loop/FrameLoop.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"
#include "platform/object/LiveList.h"
#include "platform/particles/ParticleViews.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// Verify refuses shorter runs, and Emit clamps to this again because the settings may change
// later; it divides by the duration and steps through the runs in a frame.
constexpr float kShortestRunSeconds = 0.01f;
constexpr uint64_t kSeed = 1;

// After the animators, which may move or play an emitter.
constexpr int kHookOrder = 10;

LiveList<ParticleEmitter> alive;

// Apart from the shared generator, so that what is shown never changes what the game draws from that.
Random dice(kSeed);

// Back to the first seed, so that another start in the same process draws the same sequence.
const FrameHook reset(FramePhase::Shutdown, [] { dice.Seed(kSeed); });

float WidthScale(const Object& object) {
    return std::abs(object.WorldScale().x);
}

/// A direction at most `spread` degrees from the given one. In a canvas it stays in the plane of the screen.
Vec3 Scatter(Vec3 direction, const ParticleSettings& settings, bool isFlat) {
    if (settings.spread <= 0) return direction;
    if (isFlat) return RotationAbout(kForward, dice.Float(-settings.spread, settings.spread)) * direction;
    // The cross product gives an axis at right angles to the direction. The square root keeps
    // directions from crowding the middle of the cone: with a spread of 30, a draw of 0.25 turns
    // by 15 degrees, so about a quarter of them fall within half the angle.
    const Vec3 axis = glm::cross(direction, dice.InUnitSphere());
    return RotationAbout(axis, settings.spread * std::sqrt(dice.Float())) * direction;
}

/// A newborn in the emitter's space. `turn`, from 0 to 1, is its place in an even burst.
Particle MakeParticle(const ParticleSettings& settings, std::optional<float> turn, bool isFlat) {
    // Angle 0 points up on a circle and along z on a ring. An even burst of 4 passes turns of 0,
    // 0.25, 0.5 and 0.75, so the last does not land on the first.
    const float angle = glm::radians(360 * (turn ? *turn : dice.Float()));
    const bool isRound = settings.shape == EmitterShape::Sphere && !isFlat;
    const Vec3 outward = isRound                                ? Normalized(dice.InUnitSphere())
                         : settings.shape == EmitterShape::Ring ? Vec3(std::sin(angle), 0, std::cos(angle))
                                                                : Vec3(std::sin(angle), std::cos(angle), 0);
    Particle particle;
    Vec3 heading = outward;
    if (settings.shape == EmitterShape::Box) {
        particle.position = settings.box * (Vec3{dice.Float(), dice.Float(), dice.Float()} - 0.5f);
        heading = kUp;
    } else {
        // The roots fill the shape evenly. On a disc a draw of 0.25 reaches half the radius, which
        // encloses a quarter of the area; a sphere needs the cube root for its volume.
        const float reach = settings.isOnEdge ? 1 : std::pow(dice.Float(), isRound ? 1.0f / 3 : 0.5f);
        particle.position = outward * settings.radius * reach;
    }
    // The heading comes from the outward direction and not from the position, so particles also
    // fan out from a radius of 0.
    heading = Scatter(Normalized(settings.direction.value_or(heading)), settings, isFlat);
    particle.velocity = heading * settings.speed.At(dice.Float());
    particle.remaining = particle.lifetime = settings.lifetime.At(dice.Float());
    particle.rotation = settings.rotation.At(turn ? *turn : dice.Float());
    particle.spin = settings.spin.At(dice.Float());
    particle.size = settings.size.At(dice.Float());
    particle.color = settings.color.At(dice.Float());
    return particle;
}

}  // namespace

REGISTER_COMPONENT(ParticleEmitter);

const FrameHook ParticleEmitter::hook(FramePhase::Animate, &ParticleEmitter::UpdateAll, kHookOrder);

void ParticleEmitter::Describe(Fields& fields) {
    settings.Describe(fields);
    fields.Action("Play", &ParticleEmitter::Play);
    // Stop takes an argument, which a plain action cannot pass, so the action is bound to a
    // wrapper without one.
    fields.Action("Stop", &ParticleEmitter::StopEmitting);
}

void ParticleEmitter::OnLoaded() {
    // A display of either kind that is already there is kept, even if it is not the one that would
    // be chosen below.
    if (FindComponent<ParticleGraphic>() || FindComponent<ParticleRenderer>()) return;
    if (GetRect()) {
        GetObject()->AddComponent<ParticleGraphic>();
    } else {
        GetObject()->AddComponent<ParticleRenderer>();
    }
}

void ParticleEmitter::Verify() const {
    if (settings.duration < kShortestRunSeconds) throw std::invalid_argument("expected a duration of at least 0.01");
    for (const auto& [seconds, count] : settings.bursts) {
        // A burst at exactly the duration would fall on the start of the next run, and a run that
        // does not loop would never reach it.
        if (seconds < 0 || seconds >= settings.duration)
            throw std::invalid_argument("expected bursts within the duration");
    }
}

void ParticleEmitter::Play() {
    for (const Ref<ParticleEmitter> emitter : GetObject()->FindAllInChildren<ParticleEmitter>()) emitter->Begin();
}

void ParticleEmitter::Stop(ParticleStop how) {
    for (const Ref<ParticleEmitter> emitter : GetObject()->FindAllInChildren<ParticleEmitter>()) {
        // The emitter stays on the `alive` list, so its remaining particles go on moving until
        // they die.
        emitter->isEmitting = false;
        emitter->isStopped = true;
    }
    if (how == ParticleStop::Clear) Clear();
}

void ParticleEmitter::Clear() {
    for (const Ref<ParticleEmitter> emitter : GetObject()->FindAllInChildren<ParticleEmitter>())
        emitter->particles.clear();
}

bool ParticleEmitter::IsAlive() const {
    return std::ranges::any_of(GetObject()->FindAllInChildren<ParticleEmitter>(), [](Ref<ParticleEmitter> emitter) {
        return emitter->isEmitting || !emitter->particles.empty();
    });
}

void ParticleEmitter::OnEnable() {
    if (settings.playsOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    isEmitting = false;
    isStopped = true;
    particles.clear();
    alive.Remove(this);
}

void ParticleEmitter::Begin() {
    if (isEmitting || !IsActiveAndEnabled()) return;
    isEmitting = true;
    isStopped = false;
    runSeconds = -std::max(0.0f, settings.delay);
    // Otherwise the first births of a world-space run would be strewn along the way from where the
    // last run ended.
    lastPosition.reset();
    alive.Add(this);
}

void ParticleEmitter::UpdateAll() {
    alive.ForEach([](ParticleEmitter& emitter) { emitter.Update(); });
}

void ParticleEmitter::Update() {
    const float seconds =
        (settings.usesRealTime ? Clock::RealDelta() : Clock::Delta()) * std::max(0.0f, settings.timeScale);
    // In world space, gravity grows with the emitter's scale, like the particles' size. In the
    // emitter's space, the world's down is turned into it, so that a tilted emitter's particles
    // still fall down.
    const Vec3 down = settings.isInWorldSpace ? -kUp * WidthScale(*GetObject()) : glm::inverse(Rotation()) * -kUp;
    const Vec3 pull = down * settings.gravity;

    for (Particle& particle : particles) Move(particle, seconds, pull);
    // Runs before Emit, so that the dead make room under the maximum. Newborns must come after the
    // loop above as well, since Emit already moves them for their part of the frame.
    std::erase_if(particles, [](const Particle& particle) { return !(particle.remaining > 0); });
    if (isEmitting) Emit(runSeconds, runSeconds + seconds, pull);
    runSeconds += seconds;
    lastPosition = Position();
    if (!isEmitting && particles.empty()) alive.Remove(this);
}

void ParticleEmitter::Emit(double from, double to, Vec3 pull) {
    const Object& object = *GetObject();
    const double duration = std::max(kShortestRunSeconds, settings.duration);
    const double end = settings.loops ? to : std::min(to, duration);
    const auto hasRoom = [&] { return std::ssize(particles) < settings.maxParticles; };

    // Each is born at its own moment of the frame, where the emitter was then, so that a stream is even at any rate.
    const auto bear = [&](double moment, std::optional<float> turn) {
        Particle particle = MakeParticle(settings, turn, static_cast<bool>(object.GetRect()));
        if (settings.isInWorldSpace) {
            // An emitter that went from x = 0 to 10 bears a particle halfway through the frame at
            // 10 - 5 = 5. If no time passes, `from` equals `to`, no moment lies between them, and
            // this division is not reached.
            const Vec3 lag =
                (lastPosition.value_or(Position()) - Position()) * static_cast<float>((to - moment) / (to - from));
            particle.position = object.ToWorld(particle.position) + lag;
            particle.velocity = object.LocalToWorld() * Vec4(particle.velocity, 0);
            particle.size *= WidthScale(object);
        }
        Move(particle, static_cast<float>(to - moment), pull);
        if (particle.remaining > 0) particles.push_back(particle);
    };
    const auto burst = [&](double moment, int count) {
        // The interval includes `from` but not `end`, so a burst on the border of two frames fires
        // once. Particles that find no room are lost, not postponed.
        for (int i = 0; moment >= from && moment < end && i < count && hasRoom(); ++i) {
            bear(moment, settings.isEven ? std::optional(static_cast<float>(i) / count) : std::nullopt);
        }
    };

    // Starts with the run that `from` lies in, as its later bursts may still be due. With a
    // looping duration of 2, a frame from 1.9 to 2.1 covers the end of run 0 and the start of run
    // 1.
    for (double run = std::max(0.0, std::floor(from / duration)); run * duration < end; ++run) {
        burst(run * duration, settings.burst);
        for (const auto& [seconds, count] : settings.bursts) burst(run * duration + seconds, count);
    }
    // Particle number i is due at i / rate, so no remainder is carried between frames. At a rate
    // of 10, a frame from 0.25 to 0.4 bears only number 3, at 0.3.
    for (double i = std::max(0.0, std::ceil(from * settings.rate));
         settings.rate > 0 && i < end * settings.rate && hasRoom(); ++i) {
        bear(i / settings.rate, std::nullopt);
    }
    if (!settings.loops && to >= duration) isEmitting = false;
}

void ParticleEmitter::Move(Particle& particle, float seconds, Vec3 pull) const {
    const Vec3 before = particle.velocity;
    // Dividing by the drag term slows a particle without ever reversing it, however long the
    // frame: a drag of 10 over 0.2 seconds leaves a third of the speed.
    particle.velocity = before / (1 + settings.drag * seconds) + pull * seconds;
    // The mean of the old and new velocity makes a fall without drag independent of the frame
    // rate.
    particle.position += (before + particle.velocity) * (seconds / 2);
    particle.rotation += particle.spin * seconds;
    particle.remaining -= seconds;
}

}  // namespace duelgate
