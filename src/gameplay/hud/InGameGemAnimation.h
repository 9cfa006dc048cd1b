#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Keeps a gem in the arena turning about the up axis once every six seconds and sinking 0.3 and rising again, for as
/// long as it is there; taken off, it leaves the gem as it found it.
class InGameGemAnimation final : public Component {
public:
    static constexpr float TurnSeconds = 6.f;
    static constexpr float BobDepth = 0.3f;

private:
    void OnStart() override;
    void OnDestroy() override;

    Vector3 _startAngles{0.f};
    float _startDepth = 0.f;
    bool _isStarted = false;
};

} // namespace Corvel
