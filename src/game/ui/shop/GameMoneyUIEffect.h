#pragma once

#include <functional>

#include "platform/math/Vector.h"
#include "platform/object/Ref.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Canvas;
class Component;

// PENDING: the flight of the particles and their landing.

/// One burst of flying money from a point to the money bar. Each landing applies its share of the pending change.
class GameMoneyUIEffect {
public:
    NAMED_MEMBER_ENUM(EType, Gold, Cash);

    GameMoneyUIEffect();

    void Play(Ref<Component> routineHost, int moneyAmount, Ref<Canvas> canvas, int particleCount,
              std::function<void()> callbackEvent, Vec3 startPos, float startPosRange, Vec3 endPos, float velocity,
              float delayTime);
    void Stop();
    void Initialize();

    EType moneyType = EType::Gold;
    bool isPlaying = false;
};

}  // namespace duelgate
