/*
 * Runs a cast from the warning sign through the wait and the effectors to the spell's destruction.
 * `SetData` builds the invoker and the effectors, `Invoke` starts the wait, and the end of the
 * wait starts one routine per effector. Each callback of an effector checks whether all have
 * finished; then the list is emptied and the spell destroyed, at once or after a delay. A client
 * goes the same way from `RpcInvokeToClient`, which first rebuilds the spell from its key and
 * level.
 */
#include "game/battle/skills/Spell.h"

#include <algorithm>

#include "game/assets/IObjectSpawner.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellEffector.h"
#include "game/battle/skills/SpellInvoker.h"
#include "game/battle/skills/SpellSignEffect.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Json.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Spell);

namespace {

/// The warning sign of a spell's area.
constexpr std::string_view kSpellSignFx = "CFX_0019";

}  // namespace

void Spell::Describe(Fields& /*fields*/) {}

float Spell::ScaledByFastForward(float seconds) {
    // Written as a negation so that NaN, which fails the comparison, gives 0 too.
    if (!(seconds > 0)) return 0;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root) return seconds;
    const float speed = root->FastForwardSpeed();
    // 10 seconds at speed 2 become 5. A speed of 0 or less gives 0 and avoids the division.
    return speed > 0 ? seconds / speed : 0;
}

void Spell::Regist() {
    NetworkSpawner::RegistNetworkObj(NetId(), GetObject());
    CallRpcRegist();
}

void Spell::RpcRegist() {
    NetworkSpawner::RegistNetworkObj(NetId(), GetObject());
}

void Spell::SetData(std::shared_ptr<const SpellData> definition) {
    spellData = std::move(definition);
    // A null definition leaves the key, the cost, the invoker and the effectors as they were.
    if (!spellData) return;
    cost = spellData->cost;
    spellKey = spellData->spellKey;
    destroyDelay = spellData->destroyDelay;
    invoker = std::make_shared<SpellInvoker>(spellData->invoker);
    for (const SpellEffectorData& record : spellData->effectors) {
        // Adds to the list without clearing it. `ActiveModuleCallback` empties it at the end of a
        // cast, which makes a pooled spell ready for its next data.
        effectors.push_back(std::make_shared<SpellEffector>(this, record, spellData->invoker.isFxScaleFromRange));
    }
}

void Spell::JsonToData(const std::string& json) {
    SetData(std::make_shared<const SpellData>(FromJson<SpellData>(json)));
}

std::string Spell::DataToJson() const {
    return spellData ? spellData->GetJson() : std::string();
}

float Spell::mainRange() const {
    float range = 1;
    for (const auto& effector : effectors) range = std::max(range, effector->Range());
    return range;
}

void Spell::Invoke(Vec3 point) {
    // A server that is also a client shows the sign itself, and one that is not tells the clients
    // to. A pure client does neither, because `RpcInvokeToClient` has shown the sign before it
    // calls this.
    if (IsServer() && IsClient()) {
        ShowSign(point);
    } else if (IsServer()) {
        CallRpcInvokeToClient(ownerFieldType, spellKey, level, point);
    }
    useDataRecorder.Initialize(GameTurnBase::NowTurn());
    invokePos = point;
    if (!invoker) {
        Log::Error("{0} : {1}, not set invoker", ClassName(), ThisMethod());
        return;
    }
    StartRoutine(SpellInvoker::WaitForInvoking(invoker, this, [this] { WaitForInvokeCallback(); }));
}

void Spell::ShowSign(Vec3 point) const {
    if (const Ref<SpellSignEffect> sign = SpawnMaster::SpawnEffect<SpellSignEffect>(kSpellSignFx, point)) {
        sign->SetSpellSignEffect(mainRange(), invoker ? invoker->RawWaitSeconds() : 0);
    }
}

void Spell::RpcInvokeToClient(FieldType /*fieldType*/, const std::string& key, int32_t lv, Vec3 pos) {
    isActive = true;
    level = lv;
    // Must come before `ShowSign`, which takes the sign's size from the effectors and its time
    // from the invoker built here.
    SetData(StorageMaster::Instance().spellStorage.GetData(key, lv));
    GetObject()->SetActive(isActive);
    ShowSign(pos);
    Invoke(pos);
}

void Spell::WaitForInvokeCallback() {
    // The loop walks a copy, because `ActiveModuleCallback` clears the member list and would break
    // the iteration if it ran before the loop ends.
    const std::vector<std::shared_ptr<SpellEffector>> running = effectors;
    for (const std::shared_ptr<SpellEffector>& effector : running) {
        StartRoutine(SpellEffector::ActivateModule(effector, invokePos, [this] { ActiveModuleCallback(); }));
    }
}

void Spell::ActiveModuleCallback() {
    const bool allFinished = std::all_of(effectors.begin(), effectors.end(),
                                         [](const std::shared_ptr<SpellEffector>& e) { return e->IsFinished(); });
    // With three effectors, two finished ones are not enough: the spell lives on until a callback
    // finds all three done.
    if (!allFinished) return;
    effectors.clear();
    if (destroyDelay > 0) {
        StartRoutine(DestroyAfter(destroyDelay));
    } else {
        DestroySelf();
    }
}

Routine Spell::DestroyAfter(float seconds) {
    // Counting starts with the next frame, so even a tiny delay lasts at least one frame.
    float count = 0;
    while (count < seconds) {
        co_await NextFrame();
        count += Clock::Delta();
    }
    DestroySelf();
}

void Spell::ChangeIsActive(bool active) {
    GetObject()->SetActive(active);
}

void Spell::DestroySelf() {
    // On a client this changes nothing; the spell ends there when the server destroys it.
    if (!IsServer()) return;
    isActive = false;
    NetworkSpawner::Destroy(GetObject(), spellKey);
}

void Spell::OnDisable() {
    if (!onSpellWarningEnd) return;
    onSpellWarningEnd.Raise();
    // Subscribers are dropped after one raise, so a pooled spell does not call those of an earlier
    // cast when it is disabled again.
    onSpellWarningEnd.RemoveAll();
}

Ref<Object> SpellFactory::Spawn(IObjectSpawner& spawner, FieldType owner, const std::string& key, int level,
                                Vec3 position, Quat rotation) {
    const Ref<Object> object = spawner.Instantiate(key, position, rotation);
    const Ref<Spell> spell = object ? object->FindComponent<Spell>() : nullptr;
    // Covers both a failed `Instantiate` and an object that has no `Spell` component.
    if (!spell) {
        Log::Error("{0}, Spell({1}) has no template: register one under its key.", Here(), key);
        return nullptr;
    }
    spell->ownerFieldType = owner;
    SetData(key, level, *spell);
    return object;
}

void SpellFactory::SetData(const std::string& key, int level, Spell& spell) {
    spell.SetLevel(level);
    spell.SetData(StorageMaster::Instance().spellStorage.GetData(key, level));
}

}  // namespace duelgate
