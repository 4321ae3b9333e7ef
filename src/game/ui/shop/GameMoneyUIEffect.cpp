#include "game/ui/shop/GameMoneyUIEffect.h"

#include "platform/object/Component.h"
#include "platform/ui/Canvas.h"

namespace duelgate {

// PENDING: the flight of the particles; until then nothing plays.

GameMoneyUIEffect::GameMoneyUIEffect() = default;

void GameMoneyUIEffect::Play(Ref<Component> /*routineHost*/, int /*moneyAmount*/, Ref<Canvas> /*canvas*/,
                             int /*particleCount*/, std::function<void()> /*callbackEvent*/, Vec3 /*startPos*/,
                             float /*startPosRange*/, Vec3 /*endPos*/, float /*velocity*/, float /*delayTime*/) {}
void GameMoneyUIEffect::Stop() {}
void GameMoneyUIEffect::Initialize() {}

}  // namespace duelgate
