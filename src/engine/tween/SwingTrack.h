#pragma once

#include "engine/tween/TweenTrack.h"
#include "engine/tween/TweenValue.h"

#include <memory>
#include <vector>

namespace Corvel {

/// Throws a value about its start and brings it back: a punch or a shake. The ease shapes each swing.
class SwingTrack final : public TweenTrack {
public:
    static std::shared_ptr<SwingTrack> Punch(TweenProperty property, Vector3 punch, float seconds, int vibrato,
                                             float elasticity);
    static std::shared_ptr<SwingTrack> Shake(TweenProperty property, Vector3 strength, float seconds,
                                             const ShakeOptions& options);

    /// Passes through `offsets` and back to the start. When `slowing`, each swing takes longer than the one before.
    SwingTrack(TweenProperty property, std::vector<Vector3> offsets, float seconds, bool slowing);

private:
    void Begin() override;
    void Show(double time, bool innerCalls) override;
    float TurningPoint(std::size_t index) const;

    TweenProperty _property;
    /// The turning points, with the start at both ends.
    std::vector<Vector3> _offsets;
    Vector3 _start{};
    bool _slowing;
};

} // namespace Corvel
