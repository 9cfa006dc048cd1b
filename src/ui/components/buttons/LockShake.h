#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// Rattles a lock icon, and always leaves it where it was.
class LockShake {
public:
    void SetIcon(Node& icon) { _icon = icon; }
    bool HasIcon() const { return static_cast<bool>(_icon); }

    /// For whoever moves the icon during a shake.
    void RememberPosition() {
        if (_icon) {
            _restingPosition = _icon->LocalPosition();
        }
    }

    void Play() {
        if (_shake) {
            _icon->SetLocalPosition(_restingPosition);
        }
        Tween::KillAll(*_icon);
        RememberPosition();
        _shake = Tween::PunchPosition(*_icon, {Distance, 0.f, 0.f}, Seconds).Ease(Ease::InOutSine).Unscaled();
    }

private:
    static constexpr float Distance = 10.f;
    static constexpr float Seconds = 0.5f;

    Handle<Node> _icon;
    Vector3 _restingPosition{0.f};
    Tween _shake;
};

} // namespace Corvel
