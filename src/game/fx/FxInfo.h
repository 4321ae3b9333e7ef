#pragma once

#include <string>

#include "platform/object/Object.h"

namespace duelgate {

class Fields;

/// An effect to show at a place of a unit's model.
///
///     {fxKey: CFX_0031, fxSpawnTf: Model/Hand, fxOffset: [0, 0.2, 0], isFollowingSpawnTf: true}
struct FxInfo {
    void Describe(Fields& fields);

    Vec3 fxSpawnPos() const { return fxSpawnTf ? fxSpawnTf->Position() : Vec3{0}; }

    std::string fxKey;
    Ref<Object> fxSpawnTf;
    Vec3 fxOffset{0};
    bool isFollowingSpawnTf = false;
};

/// Settings that can be kept as one text and read back.
class ICombineData {
public:
    virtual ~ICombineData() = default;
    virtual std::string CombineAllDataToString() const = 0;

    /// False if the text does not hold the settings.
    virtual bool SetAllDataFromString(const std::string& text) = 0;
};

/// The base of a skill effect's settings, with the unit whose they are.
struct BaseSkillFxData : ICombineData {
    enum class Owner : int32_t { Mine, Other };

    BaseSkillFxData() = default;
    BaseSkillFxData(Owner owner, std::string ownerUnitName) : owner(owner), ownerUnitName(std::move(ownerUnitName)) {}

    Owner owner = Owner::Mine;
    std::string ownerUnitName;
};

}  // namespace duelgate
