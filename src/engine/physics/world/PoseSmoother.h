#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Corvel {

class Node;

/// Shows a node between the poses that two fixed steps gave it. Whatever else moves or turns the node has its way.
class PoseSmoother {
public:
    /// Puts the true pose back, for the step to work on.
    void BeginStep(Node& node);
    void EndStep(const Node& node);
    /// `fraction` is how far the frame has come toward the next step.
    void Show(Node& node, float fraction);

private:
    template <class Value>
    struct Track {
        Value Previous{};
        Value Current{};
        Value Shown{};

        /// Starts afresh from a value that somebody else has set.
        void Follow(const Value& actual) {
            if (actual != Shown) {
                *this = {actual, actual, actual};
            }
        }
    };

    void Follow(const Node& node);
    void Place(Node& node, Vector2 position, const Quaternion& rotation);

    Track<Vector2> _position;
    Track<Quaternion> _rotation;
    /// False for a body that joined in the middle of a step, and so has no earlier pose.
    bool _inStep = false;
};

} // namespace Corvel
