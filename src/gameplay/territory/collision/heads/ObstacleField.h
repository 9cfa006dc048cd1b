#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

struct Head;

/// What heads bump into: the tails of characters, as chains of thick segments, and shields, as rings.
class ObstacleField {
public:
    struct ChainEdge {
        int OwnerId;
        /// A head that passes through.
        int IgnoreOwnerId;
        Vector2 A;
        Vector2 B;
        float Radius;
    };

    struct Shell {
        int Handle;
        int IgnoreOwnerId;
        Vector2 Center;
        /// Of the ring's centre line.
        float Radius;
        /// Half the ring's width.
        float Thickness;
    };

    void ClearChain(int ownerId);
    void AddChainSegment(int ownerId, Vector2 a, Vector2 b, float radius, int ignoreOwnerId);
    /// Replaces the shell of that handle. Without a radius, removes it.
    void AddShell(int handle, Vector2 center, float radius, float thickness, int ignoreOwnerId);
    void RemoveShell(int handle);
    void Clear();

    /// Pushes a head out of the obstacles, to the side that it came from, and answers whether it moved.
    bool Resolve(Head& head) const;

private:
    std::vector<ChainEdge> _edges;
    std::vector<Shell> _shells;
};

} // namespace Corvel
