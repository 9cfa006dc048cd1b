#pragma once

namespace Corvel {

/// An idle animation of a widget, which a button on the same node holds while it is pressed.
class IUIAnimation {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;

protected:
    ~IUIAnimation() = default;
};

} // namespace Corvel
