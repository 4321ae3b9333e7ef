#pragma once

#include <functional>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"

namespace duelgate {

class Image;
class ParticleEmitter;
class Sprite;

/// One flying reward icon of the home screen. A tile that collects an income takes it from the pool, gives it a
/// picture, an amount, timings, a start and a target, and opens it: it bursts out of the start in a random direction,
/// fades in, pauses, flies to the target, pops, hands the amount back and hides.
class LobbyGameRewardEffect : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// `startPos` plays no part in the movement. Restarts the animation if it runs.
    void SetData(Ref<Sprite> sprite, int changedAmount, float createDuration, float arriveDuration, float waitDuration,
                 float delay, float startPos, Vec3 startWorldPos, Ref<Object> newTargetRtf,
                 std::function<void(int)> newArrivalCallBack);

    /// One from the pool, put on the lobby's front canvas with scale 1 and no rotation; empty without a template.
    static Ref<LobbyGameRewardEffect> SpawnOnLobby();

    /// The start value that the home tiles hand over: the main camera's view height against the lobby canvas's.
    static float LobbyStartValue();

    /// Hides and takes back its scale.
    void Close() override;

    /// The offset of a burst in the direction of k × 30 degrees (k from 1 to 12, 12 straight up), with the two
    /// reaches as fractions of `distance`.
    static Vec2 BurstOffset(int k, float r1, float r2, float distance);

    Ref<Object> targetRtf;
    float Delay = 0;
    int ChangedAmount = 0;
    float CreateDuration = 0;
    float ArriveDuration = 0;
    float WaitDuration = 0;
    Vec3 StartRtfLocalPos{0};
    Vec3 TargetRtfLocalPos{0};

    Ref<UiRect> MyRtf() const { return m_MyRtf; }

private:
    Routine Animate();

    Ref<UiRect> m_MyRtf;
    Ref<Image> m_RewardImage;
    Ref<ParticleEmitter> m_bubbleEffect;
    std::function<void(int)> arrivalCallBack;
    float distance = 300;
};

}  // namespace duelgate
