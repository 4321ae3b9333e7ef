#pragma once

#include <vector>

#include "game/battle/units/FieldType.h"
#include "platform/object/Component.h"

namespace duelgate {

class Animator;
class FieldArea;
class Nexus;
class PlayerField;
class PlayerInfo;
class Renderer;

/// The battle map of the match scene: both halves, both sides' states, both nexuses and the grid, with the gateway, the
/// fog of war and the map shake.
class IngameMapGroup : public Component {
public:
    void Describe(Fields& fields) override;

    /// The match root's map; before the root wakes, and in a scene without one, the map group that woke last.
    static Ref<IngameMapGroup> OfMatch();
    /// The side's half of the field of the match root's map; none without a root or a map.
    static Ref<PlayerField> FieldOfMatchRoot(FieldType ownerField);

    Ref<PlayerField> GetField(FieldType ownerField) const;
    bool TryGetField(FieldType ownerField, Ref<PlayerField>& playerField) const;
    Ref<PlayerInfo> GetPlayerInfo(FieldType ownerField) const;
    bool TryGetPlayerInfo(FieldType ownerField, Ref<PlayerInfo>& playerInfo) const;
    Ref<Nexus> GetPortal(FieldType ownerField) const;
    bool TryGetPortal(FieldType ownerField, Ref<Nexus>& portal) const;

    const std::vector<Ref<PlayerField>>& PlayerFields() const { return playerFields; }
    const std::vector<Ref<PlayerInfo>>& PlayerInfos() const { return playerInfos; }
    const std::vector<Ref<Nexus>>& Portals() const { return portals; }
    Ref<Animator> MapAnimator() const { return mapAnimator; }
    Ref<Animator> GateWayAnimator() const { return gateWayAnimator; }
    const std::vector<Ref<Renderer>>& FogOfWarRenderers() const { return fogOfWarRenderers; }
    Ref<FieldArea> IngameFieldArea() const { return ingameFieldArea; }

    void StartMapShake();
    void GateWayOpen(float duration);
    void GateWayClose(float duration);
    bool isGateWayOpened() const { return gateWayOpened; }
    void FogOfWarOpen(float delay);
    void FogOfWarClose(float delay);

private:
    Ref<Animator> mapAnimator;
    Ref<Animator> gateWayAnimator;
    std::vector<Ref<Renderer>> fogOfWarRenderers;
    std::vector<Ref<PlayerField>> playerFields;
    std::vector<Ref<PlayerInfo>> playerInfos;
    std::vector<Ref<Nexus>> portals;
    Ref<FieldArea> ingameFieldArea;
    bool gateWayOpened = false;
    RoutineHandle FogOfWarOpeningEtor;
    RoutineHandle FogOfWarclosingEtor;

    void OnWake() override;
    Routine FogOfWarFade(float delay, float target, float timeFactor);
    void SetFogAlpha(float alpha);

    static inline Ref<IngameMapGroup> lastWoken;
};

}  // namespace duelgate
