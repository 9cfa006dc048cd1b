#pragma once

#include "engine/math/Vector.h"

#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class ArenaBorder;
class HeadRegistry;
class ObstacleField;
struct Head;

struct HeadPose {
    int OwnerId = 0;
    Vector2 Position{};
    /// The head touched the border at some point of the step.
    bool AtBorder = false;
};

/// Moves the heads, and keeps them out of each other, out of obstacles and inside the border.
class HeadSimulation {
public:
    HeadSimulation(HeadRegistry& heads, ArenaBorder& border, const ObstacleField& obstacles)
        : _heads(heads), _border(border), _obstacles(obstacles) {}

    bool Enabled = false;

    void Integrate(float seconds);
    void Resolve();
    /// Where the last `Resolve` left the moving heads, by owner id.
    std::span<const HeadPose> Poses() const { return _poseBuffer; }
    void Reset() { _poseBuffer.clear(); }

private:
    struct Participant {
        Head* Body;
        std::optional<Vector2> LastBorderClampPos;
    };

    void CollectParticipants();
    void SeparatePairs();
    void ClampToBorder();

    HeadRegistry& _heads;
    ArenaBorder& _border;
    const ObstacleField& _obstacles;
    std::vector<Participant> _participants;
    std::vector<HeadPose> _poseBuffer;
};

} // namespace Corvel
