/*
 * Lists the fields of the AI's scripted behaviour twice, in Describe for the asset and in Map for
 * JSON. The two lists are separate, so a field added to one does not appear in the other. A turn
 * holds a standby and a battle phase, and the behaviours in them build on a shared base with a
 * condition and a card. GetJson exports the script held by the asset.
 */
#include "game/match/devmodes/AiDataAsset.h"

#include "platform/object/Fields.h"
#include "platform/text/Json.h"

namespace duelgate {

REGISTER_ASSET(AiDataAsset);

void AiCard::Describe(Fields& fields) {
    fields.Optional("key", key);
    fields.Optional("level", level);
}

void AiCard::Map(JsonFields& fields) {
    fields("key", key);
    fields("level", level);
}

void AiCondition::Describe(Fields& fields) {
    fields.Optional("conditionType", conditionType);
    fields.Optional("compareType", compareType);
    fields.Optional("conditionValue", conditionValue);
}

void AiCondition::Map(JsonFields& fields) {
    fields("conditionType", conditionType);
    fields("compareType", compareType);
    fields("conditionValue", conditionValue);
}

void AiBehaviourSequence::Describe(Fields& fields) {
    fields.Optional("condition", condition);
    fields.Optional("card", card);
}

void AiBehaviourSequence::Map(JsonFields& fields) {
    fields("condition", condition);
    fields("card", card);
    // Listed only here and not in Describe, so this flag is part of the JSON form but not of the
    // asset's described fields.
    fields("IsSuccessedSequence", IsSuccessedSequence);
}

void AiStandbyBehaviourSequence::Describe(Fields& fields) {
    // The base call adds the condition and the card; without it the asset form of a standby
    // behaviour would lose both.
    AiBehaviourSequence::Describe(fields);
    fields.Optional("behaviourType", behaviourType);
    fields.Optional("pos", pos);
    fields.Optional("count", count);
}

void AiStandbyBehaviourSequence::Map(JsonFields& fields) {
    fields("behaviourType", behaviourType);
    fields("pos", pos);
    fields("count", count);
    // The base comes last here, unlike in Describe, so the fields are visited as behaviourType,
    // pos, count, condition, card and IsSuccessedSequence.
    AiBehaviourSequence::Map(fields);
}

void AiBattleBehaviourSequence::Describe(Fields& fields) {
    AiBehaviourSequence::Describe(fields);
    fields.Optional("behaviourType", behaviourType);
    fields.Optional("time", time);
    fields.Optional("count", count);
}

void AiBattleBehaviourSequence::Map(JsonFields& fields) {
    fields("behaviourType", behaviourType);
    fields("time", time);
    fields("count", count);
    // Same order as for the standby behaviour, with the base fields last; a battle behaviour has a
    // time where the other has a position.
    AiBehaviourSequence::Map(fields);
}

void AiStandByPhaseSequences::Describe(Fields& fields) {
    fields.Optional("behaviourSequence", behaviourSequence);
}

void AiStandByPhaseSequences::Map(JsonFields& fields) {
    fields("behaviourSequence", behaviourSequence);
}

void AiBattlePhaseSequences::Describe(Fields& fields) {
    fields.Optional("behaviourSequence", behaviourSequence);
}

void AiBattlePhaseSequences::Map(JsonFields& fields) {
    fields("behaviourSequence", behaviourSequence);
}

void AiTurnSequence::Describe(Fields& fields) {
    fields.Optional("standbyPhaseSequence", standbyPhaseSequence);
    fields.Optional("battlePhaseSequence", battlePhaseSequence);
}

void AiTurnSequence::Map(JsonFields& fields) {
    fields("standbyPhaseSequence", standbyPhaseSequence);
    fields("battlePhaseSequence", battlePhaseSequence);
}

void PlayerAiData::Describe(Fields& fields) {
    fields.Optional("monsterLevel", monsterLevel);
    fields.Optional("Sequences", Sequences);
}

void PlayerAiData::Map(JsonFields& fields) {
    fields("monsterLevel", monsterLevel);
    // The key is spelled with a capital S in both forms, and a change of spelling would no longer
    // match documents written with this one.
    fields("Sequences", Sequences);
}

void AiDataAsset::Describe(Fields& fields) {
    fields.Optional("id", id);
    fields.Optional("description", description);
    fields.Optional("gamesettingName", gamesettingName);
    fields.Optional("mapSkinIdx", mapSkinIdx);
    fields.Optional("isUpdate", isUpdate);
    fields.Optional("data", data);
}

std::string AiDataAsset::GetJson() const {
    // Only data is exported. The id, description, gamesettingName, mapSkinIdx and isUpdate belong
    // to the asset and stay out of the JSON.
    return ToJson(Json(data));
}

}  // namespace duelgate
