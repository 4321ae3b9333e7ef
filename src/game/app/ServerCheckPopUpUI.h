#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class CustomButton;
class Label;

/// Tells of maintenance, or that the server cannot be reached, and ends the game: its button, the back key and any
/// other way of closing it quit. Callers open it first and then fill it in.
class ServerCheckPopUpUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// The message, and right after it the block's dates.
    void SetData(std::string msg, std::string dateMsg);
    /// That the server cannot be reached.
    void SetFailedMessage();

    void Open() override;
    /// Quits.
    void Close() override;

    const std::string& Message() const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<CustomButton> btn;
    Ref<Label> msg;
};

}  // namespace duelgate
