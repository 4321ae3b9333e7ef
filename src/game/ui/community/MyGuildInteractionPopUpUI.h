#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/PopUpUI.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Label;

/// Asks the player to confirm a guild action on some players. Guilds reach no backend: confirming only tells the lobby.
/// Nothing opens it.
class MyGuildInteractionPopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    NAMED_MEMBER_ENUM(EInteractionType, NONE, DESTROY, JOIN, LEAVE, ACCEPT_ALL, REFUSE_ALL);

    void Describe(Fields& fields) override;

    std::string TargetID() const { return targetID.empty() ? std::string() : targetID.front(); }
    void SetTargetID(std::string id) { targetID = {std::move(id)}; }
    const std::vector<std::string>& TargetIDs() const { return targetID; }
    void SetTargetIDs(std::vector<std::string> ids) { targetID = std::move(ids); }
    EInteractionType InteractionType() const { return interactionType; }
    void SetInteractionType(EInteractionType type);

    void UpdateText();
    void Initialize();
    void Open() override;
    void Close() override;
    void CloseAfterInteraction();

    void RequestDestroyGuild();
    void RequestJoinTheGuild();
    void RequestLeaveTheGuild();
    void RequestAcceptAll();
    void RequestRefuseAll();

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    /// The wait overlay flashes, the pop-up closes, then `after`.
    void Confirm(std::string_view method, std::function<void()> after);

    std::vector<std::string> targetID;
    EInteractionType interactionType = EInteractionType::NONE;
    Ref<Label> message;
};

}  // namespace duelgate
