#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Corvel {

/// A player, as the collision world sees it.
struct Head {
    int OwnerId = 0;
    /// Where the previous step ended.
    Vector2 Prev{};
    Vector2 Cur{};
    bool HasPosition = false;
    Vector2 Velocity{};
    /// Kept clear of other heads and of shields.
    float KillRadius = 0.f;
    /// Senses trails and triggers, and is kept clear of other heads.
    float ContactRadius = 0.f;
    /// Kept clear of the border and of tails.
    float BorderRadius = 0.f;
    bool MovementEnabled = false;
    bool AtBorder = false;
    bool IgnoreShieldShells = false;

    bool HasContact() const { return ContactRadius > 0.f; }
};

/// The heads by owner. An unknown owner is ignored.
class HeadRegistry {
public:
    /// A head that is already there only takes the radius.
    void Register(int ownerId, float contactRadius);
    void Teleport(int ownerId, Vector2 position);
    void SetVelocity(int ownerId, Vector2 velocity);
    void SetRadii(int ownerId, float killRadius, float contactRadius, float borderRadius);
    void SetIgnoreShieldShells(int ownerId, bool ignore);
    bool Remove(int ownerId);
    void Clear() { _heads.clear(); }

    std::span<Head> Heads() { return _heads; }

private:
    Head* Find(int ownerId);

    std::vector<Head> _heads;
};

} // namespace Corvel
