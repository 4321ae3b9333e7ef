// The driven client hosting a skirmish on the battlefield: a few units of each side meet in the middle and fight, so
// that their look can be seen.
#include "HostedField.h"

namespace duelgate::test {
namespace {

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
    SpawnFighters(kFighters);
    Mark("Ready");
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    return duelgate::test::RunOnScene(argc, argv, "Skirmish", &duelgate::test::Skirmish);
}
