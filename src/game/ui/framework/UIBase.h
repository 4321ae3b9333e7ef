#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// Base of every screen, panel and widget. Showing and hiding one is the activation of its object.
class UIBase : public Component {
public:
    /// Offers `Open` and `Close` to the events of templates.
    void Describe(Fields& fields) override;

    virtual void Open() { SetActive(true); }
    virtual void Close() { SetActive(false); }
};

/// Marks the screens that live on the overlay canvas.
class IForwardCanvasKey {};

}  // namespace duelgate
