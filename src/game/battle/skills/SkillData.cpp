/*
 * Dumps a skill row as log text and binds its members to JSON field names. Both walk the eight
 * data texts in order and number them from 1, so `data1` is number 1 in the log too.
 */
#include "game/battle/skills/SkillData.h"

#include "platform/text/Json.h"

namespace duelgate {

std::array<std::string, SkillData::kDataCount> SkillData::Texts() const {
    return {data1.value_or(""), data2.value_or(""), data3.value_or(""), data4.value_or(""),
            data5.value_or(""), data6.value_or(""), data7.value_or(""), data8.value_or("")};
}

std::string SkillData::GetLog() const {
    std::string log = Format("#### Skill {0}({1}, Lv.{2}) Log ####\n", skillKey, skillNo, skillLevel);
    int number = 0;
    for (const std::string& text : Texts()) log += Format("# Data {0} : {1}\n", ++number, text);
    return log + "############\n";
}

void SkillData::Map(JsonFields& fields) {
    fields("skillKey", skillKey);
    fields("unitKey", unitKey);
    fields("skillNo", skillNo);
    fields("skillType", skillType);
    fields("skillLevel", skillLevel);
    int number = 0;
    // The list holds pointers, so each field binds to the member itself and not to a copy.
    for (Datum* datum : {&data1, &data2, &data3, &data4, &data5, &data6, &data7, &data8}) {
        fields(Format("data{0}", ++number), *datum);
    }
}

}  // namespace duelgate
