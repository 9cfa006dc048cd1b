#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace Corvel {

class LineRenderer;

/// The ribbon behind a model in the air. It keeps the newest stretch of the path, and shrinks away after the landing.
class JumpArcTrail final : public Component {
public:
    static constexpr std::size_t MaxPoints = 128;
    static constexpr float MinPointDistance = 0.08f;

    static Ref<JumpArcTrail> Build(Node& parent);

    bool IsVisible() const { return !_points.empty(); }
    float Length() const;

    void Begin(Color color, Vector3 position);
    /// A position close to the last one only moves the head.
    void Sample(Vector3 position);
    void Tick(float airLength, float landFadeSeconds);
    void BeginLanding();

private:
    struct Landing {
        float Time;
        float Length;
    };

    void TrimTo(float length);

    Handle<LineRenderer> _line;
    /// The oldest first.
    std::vector<Vector3> _points;
    std::optional<Landing> _landing;
};

} // namespace Corvel
