#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class CustomButton;
class Label;

/// What a game shows in place of its start when another game has its profile open: which profile, in the language of
/// the profile's preferences or else the one that a first start would choose, and a button that ends the game. Of the
/// profile it reads only the preferences, and writes nothing.
///
/// Fields: `message`, `close`.
class ProfileInUseNotice : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnWake() override;

private:
    Ref<Label> message;
    Ref<CustomButton> close;
};

}  // namespace duelgate
