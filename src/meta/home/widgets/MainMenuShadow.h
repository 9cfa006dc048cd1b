#pragma once

#include "engine/math/Scalar.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Scales a shadow by how far its caster, a sibling, is from it.
class MainMenuShadow final : public Component {
public:
    Handle<Node> target;
    /// The scale is `min` at the distance `remapMin` and `max` at `remapMax`, and goes on beyond both.
    float remapMin = 0.f;
    float remapMax = 5.f;
    float min = 1.f;
    float max = 1.f;

private:
    void OnUpdate() override {
        const float distance = glm::distance(target->LocalPosition(), Owner().LocalPosition());
        Owner().SetLocalScale(Math::LerpUnclamped(min, max, (distance - remapMin) / (remapMax - remapMin)));
    }
};

} // namespace Corvel
