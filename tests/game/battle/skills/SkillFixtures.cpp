/*
 * Builds a playable match for the skill tests: it loads the bundles and resources, copies the map,
 * builds a game manager and a spawner from text, and registers a template for each character and
 * monster key in storage. Spawn() goes through the static spawner, so a field must be standing
 * before a unit is asked for. Field() looks sides up in the map handed to the manager, and State()
 * switches the phase through the notifier.
 */
#include "SkillFixtures.h"

#include <optional>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/StorageMaster.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Template.h"

namespace duelgate::test {

RealField::RealField(bool lockAi) : MatchWorld(true) {
    stage.Finish(AssetBundlesManager::Instance()->LoadIngameAssetAsync(stage.host));
    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    map = MakeCopy(Assets::Find<Template>("ingame/etc/IngameMap")->Root())->FindComponent<IngameMapGroup>();
    const Ref<Object> root = stage.Build(R"(
Field:
  components: {InGameManager: {}}
  children:
    Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}
)");
    game = root->FindComponent<GameManagerBase>();
    // The manager built from text has no map of its own; Field() reads the sides through this
    // link.
    game->ingameMapGroup = map;
    // The Spawner object carries a NetObject, so it is spawned as a scene object and given a frame
    // before the registrations below.
    Replication::SpawnSceneObjects();
    stage.Frame();
    for (const std::string& key : StorageMaster::Instance().characterStorage.GetKeyList())
        NetworkSpawner::RegistTemplate(key, TemplateType::Ingame_Character);
    for (const std::string& key : StorageMaster::Instance().monsterStorage.GetKeyList())
        NetworkSpawner::RegistTemplate(key, TemplateType::Ingame_Monster_Default);
    Battle(true);
    if (lockAi) game->LockUnitBattleAI();
}

RealField::~RealField() {
    // Both calls are static and act on state that outlasts this object, so the units and templates
    // of one field do not reach the next.
    NetworkSpawner::ReleaseSpawner(true);
    Unit::Release();
}

void RealField::State(EStateType state) {
    notifier->nowTurn = 1;
    notifier->turnType = state;
}

Ref<Character> RealField::Spawn(const std::string& key, FieldType side, Vec3 position, EPositionState state) {
    return Spawn(key, side, position, kNoRotation, state);
}

Ref<Character> RealField::Spawn(const std::string& key, FieldType side, Vec3 position, Quat rotation,
                                EPositionState state) {
    return NetworkSpawner::SpawnCharacter(side, key, 1, position, rotation, state);
}

Ref<PlayerField> RealField::Field(FieldType side) const {
    Ref<PlayerField> field;
    game->ingameMapGroup->TryGetField(side, field);
    return field;
}

SkillData Row(std::initializer_list<const char*> texts) {
    SkillData row;
    // A text's position picks its column, so a list holds at most eight. Row({"10", nullptr, "3"})
    // fills data1 and data3 and leaves data2 without a value, because a null still advances the
    // index.
    std::optional<std::string>* data[] = {&row.data1, &row.data2, &row.data3, &row.data4,
                                          &row.data5, &row.data6, &row.data7, &row.data8};
    int index = 0;
    for (const char* text : texts) {
        if (text) *data[index] = text;
        ++index;
    }
    return row;
}

}  // namespace duelgate::test
