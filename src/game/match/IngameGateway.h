#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class Animator;

/// A gateway of the match scene that opens and closes by its animator's triggers. Nothing of the match drives it: the
/// battle map opens and closes its own.
class IngameGateway : public Component {
public:
    void Describe(Fields& fields) override;

    /// The durations take part in nothing.
    void Open(float duration);
    void Close(float duration);

    bool isOpened = false;
    float duration = 0;
    float timer = 0;

private:
    Ref<Animator> animator;
};

}  // namespace duelgate
