/*
 * Ties the fields of the module data to the keys of the stored JSON. Each derived `Map` calls the
 * base version first, so the common keys come before its own. The key texts are the stored format:
 * renaming one cuts the link to existing documents.
 */
#include "game/battle/skills/SpellEffectModuleData.h"

#include "platform/text/Json.h"

namespace duelgate {

void SpellEffectModuleData::Map(JsonFields& fields) {
    fields("isActive", isActive);
    fields("fxKey", fxKey);
    fields("targetCount", targetCount);
    fields("targetType", targetType);
    // The virtual call gives the type of the actual module. It is not read back, since the C++
    // type of the struct already decides it.
    fields.WriteOnly("moduleType", ModuleType());
}

void DamageSEModuleData::Map(JsonFields& fields) {
    SpellEffectModuleData::Map(fields);
    fields("damageGiveType", damageGiveType);
    fields("power", power);
}

void ShieldSEModuleData::Map(JsonFields& fields) {
    SpellEffectModuleData::Map(fields);
    fields("type", type);
    fields("amount", amount);
    fields("duration", duration);
    fields("power", power);
    fields("applyRange", applyRange);
}

void CrowdControllSEModuleData::Map(JsonFields& fields) {
    SpellEffectModuleData::Map(fields);
    fields("type", type);
    fields("duration", duration);
}

void StatusEffectSEModuleData::Map(JsonFields& fields) {
    SpellEffectModuleData::Map(fields);
    fields("effectType", effectType);
    fields("applyType", applyType);
    fields("power", power);
    fields("duration", duration);
}

void HealSEModuleData::Map(JsonFields& fields) {
    SpellEffectModuleData::Map(fields);
    fields("type", type);
    fields("amount", amount);
}

}  // namespace duelgate
