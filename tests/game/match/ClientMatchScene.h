// The real match scene as a client sees it, for the tests of what the player does in a standby.
#pragma once

#include <string>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {

/// Loads the match's resources and the overlay canvas for the toasts.
inline void LoadMatchResources(LoadedStage& stage) {
    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    MakeCopy(Assets::Find<Template>("ui/ForwardCanvas")->Root());
}

/// Loads the match scene as the client of the user who plays `side`, in turn 1's standby, with each side's id, and
/// answers the placement, ready on the side's half. The match root is `GameManagerBase::Instance()` then.
inline Ref<AllocateHelper> EnterMatchScene(LoadedStage& stage, TestTurn& turn, const std::string& scene, FieldType side,
                                           const std::string& northId, const std::string& southId) {
    Scenes::Load(scene);
    stage.Frames(2);
    turn = false;
    UserInfo::Instance().Id = side == FieldType::NORTH ? northId : southId;
    PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->id = southId;
    PlayerInfo::GetPlayerInfo(FieldType::NORTH)->id = northId;
    const Ref<AllocateHelper> placement = GameManagerBase::Instance()->allcateHelper;
    placement->Init();
    const Ref<PlayerField> field = IngameMapGroup::OfMatch()->GetField(side);
    FieldArea::SetFieldAreaTransform(field->GetObject(), field->GridPos);
    return placement;
}

/// A living character of `side` at a world point in its standby place, as the placement leaves one; the first call
/// adds its template, with an animator of one idle state, to the stage.
inline Ref<Character> PlaceStandbyCharacter(Stage& stage, FieldType side, Vec3 at) {
    if (!Assets::Find<Template>("PlacedCharacter")) {
        stage.AddAsset("AnimationController", "PlacedMotion", "states: {Idle: {}}");
        stage.AddAsset("Template", "PlacedCharacter", R"(
layer: Unit
components:
  NetObject: {}
  Character: {unitStateCon: ., unAnimator: ., animator: .}
  UnitStateController: {refUnit: .}
  UnitNetworkAnimator: {refUnit: ., animator: .}
  Animator: {controller: PlacedMotion}
  CapsuleCollider: {radius: 0.5, rise: 1}
)");
    }
    const Ref<Character> character =
        MakeCopy(Assets::Find<Template>("PlacedCharacter")->Root(), at, kNoRotation)->FindComponent<Character>();
    character->SetNetworkActive(true);
    character->isDie = false;
    character->ownerFieldType = side;
    character->positionState = EPositionState::Standby;
    return character;
}

}  // namespace duelgate::test
