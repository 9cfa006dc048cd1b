#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

/// How a spring chain follows its animated pose. Each share runs from 0 to 1.
struct SpringSettings {
    /// The share of its speed that a joint loses in a step.
    float damping = 0.1f;
    /// The share of the way back to its pose that it is pulled in a step.
    float elasticity = 0.1f;
    /// How little it may ever stray from its pose.
    float stiffness = 0.1f;
    /// The share of its owner's travel that it does not feel.
    float inert = 0.f;
    /// Steps a second.
    float updateRate = 60.f;
    /// Where the last bone of each branch ends, in its own space. Without it that bone only follows its parent.
    Vector3 tip{};
};

/// Makes the nodes below a root bone trail, sway and settle as their owner moves: ears, tails, a wobbling hat.
/// It bends them last in the frame, on top of any animation, and straightens them again before the next.
class SpringChain final : public Component {
public:
    /// An empty root is the component's own node.
    explicit SpringChain(Handle<Node> root = {}, const SpringSettings& settings = {});

    SpringSettings& Settings() { return _settings; }
    /// Takes up the bones anew, at rest: after they were changed, or after a jump that should not be felt.
    void Rebuild();

private:
    static constexpr int LateUpdateOrder = 1000;

    struct Joint {
        /// Empty for a tip.
        Handle<Node> bone;
        int parent = -1;
        Vector3 position{};
        Vector3 previous{};
        /// Where the animation has it in this frame.
        Vector3 posed{};
        Quaternion posedRotation{};
        int children = 0;
    };

    int UpdateOrder() const override { return LateUpdateOrder; }
    void OnDisable() override { Rebuild(); }
    void OnUpdate() override { Straighten(); }
    void OnLateUpdate() override;

    void AddJoints(Node& bone, int parent);
    Vector3 PresentPosition(const Joint& joint) const;
    bool ReadPose();
    void Step();
    void Constrain(Joint& joint) const;
    void Bend();
    void Straighten();

    Handle<Node> _root;
    SpringSettings _settings;
    /// Parents come before their children.
    std::vector<Joint> _joints;
    float _unsteppedSeconds = 0.f;
    bool _isBent = false;
};

} // namespace Corvel
