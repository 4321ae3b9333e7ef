#pragma once

#include <deque>
#include <functional>
#include <string_view>

#include "game/core/SequentialActionQueue.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Vector.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Canvas;

/// The flight of one particle of flying money: each frame it covers a share of the way left, and it arrives when less
/// than 4 % of the way it started with is left.
class GameMoneyUIAnimation : public UIBase {
public:
    /// Refused, with a log line, while a flight runs.
    void Play(Vec3 newEndPos, float newVelocity, std::function<void()> newEndEvent);

    /// Ends the flight and runs its end event.
    void Stop();
    void Initialize();
    void EndOfPlay();

    bool isPlaying = false;
    Vec3 endPos{0};
    float totalDis = 0;
    float velocity = 0;
    std::function<void()> endEvent;

private:
    Routine Fly();
};

/// One burst of flying money from a point to the money bar. The particles spring out around the start, then fly one
/// after another into the icon, and each landing moves its share of the pending change into the amount shown; the end
/// shows what is left over.
class GameMoneyUIEffect {
public:
    NAMED_MEMBER_ENUM(EType, Gold, Cash);

    static constexpr float kSpreadSeconds = 0.5f;
    static constexpr float kSendSeconds = 0.03f;

    GameMoneyUIEffect();

    /// Refused, with a log line, while it plays.
    void Play(Ref<Component> routineHost, int moneyAmount, Ref<Canvas> canvas, int particleCount,
              std::function<void()> callbackEvent, Vec3 startPos, float startPosRange, Vec3 endPos, float velocity,
              float delayTime);

    /// Ends early: the particles still waiting go back to the pool, those on their way land.
    void Stop();
    void Initialize();
    void EndOfPlay();

    EType moneyType = EType::Gold;
    bool isPlaying = false;

    int MoneyAmount() const { return moneyAmount; }
    Vec3 StartPos() const { return startPos; }
    float StartPosRange() const { return startPosRange; }
    Vec3 EndPos() const { return endPos; }
    float Velocity() const { return velocity; }
    float DelayTime() const { return delayTime; }
    Ref<Canvas> GetCanvas() const { return canvas; }
    int EndAnimationCount() const { return endAnimationCount; }
    std::string_view goldParticleKey() const;

private:
    void Spread();
    void SendNext();
    void Apply(int part) const;
    void ReturnToPool(Ref<GameMoneyUIAnimation> particle) const;
    void End();

    Ref<Component> routineHost;
    int moneyAmount = 0;
    Vec3 startPos{0};
    float startPosRange = 0;
    Vec3 endPos{0};
    float velocity = 0;
    float delayTime = 0;
    Ref<Canvas> canvas;
    int playAnimationCount = 0;
    std::deque<Ref<GameMoneyUIAnimation>> animationQueue;
    int endAnimationCount = 0;
    std::function<void()> callbackEvent;
    SequentialActionQueue mSaq;
};

}  // namespace duelgate
