// The driven client hosting a skirmish on the battlefield: a few units of each side meet in the middle and fight, so
// that their look can be seen.
#include "HostedField.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/loop/Program.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

struct Fighter {
    FieldType side;
    const char* key;
    Vec3 position;
};

// Face to face across the middle: swordsmen in front, archers and a tower behind them.
constexpr Fighter kFighters[] = {
    {FieldType::SOUTH, "C0001", {-2, 0, 3}},  {FieldType::SOUTH, "C0003", {2, 0, 3}},
    {FieldType::SOUTH, "C0005", {0, 0, 8}},   {FieldType::SOUTH, "C2002", {6, 0, 9}},
    {FieldType::NORTH, "C0012", {-2, 0, -3}}, {FieldType::NORTH, "C0016", {2, 0, -3}},
    {FieldType::NORTH, "C0002", {0, 0, -8}},  {FieldType::NORTH, "C0007", {-5, 0, -8}},
};

Routine Skirmish(Ref<Component> host) {
    co_await HostField(host);
    GameManagerBase::Instance()->ingameMapGroup->GateWayOpen(0.6f);  // As in a battle.
    for (const Fighter& fighter : kFighters) {
        NetworkSpawner::RegistTemplate(fighter.key, TemplateType::Ingame_Character);
        const Quat facing = FromEuler({0, fighter.side == FieldType::NORTH ? 0.0f : 180.0f, 0});
        NetworkSpawner::SpawnCharacter(fighter.side, fighter.key, 1, fighter.position, facing, EPositionState::Battle);
    }
    Build("Ready: {}");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    Scenes::onLoaded.Add([](const std::string& scene, SceneMode) {
        if (scene != "Skirmish") return;
        const Ref<Component> host = Scenes::FindObject("Start")->FindComponent<Component>();
        host->StartRoutine(test::Skirmish(host));
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}
