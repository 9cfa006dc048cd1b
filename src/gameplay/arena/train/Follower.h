#pragma once

#include "engine/math/Quaternion.h"

namespace Corvel {

class Node;

/// Puts a car next to what it follows. A car's up axis points away from that.
namespace Follower {

constexpr float Spacing = 1.5f;
/// The z of a train on the ground.
constexpr float TrainZOffset = -0.5f;

Quaternion PointingAlong(Vector2 away);
/// On the ground, that far from `front`.
void Place(Node& follower, Vector2 front, Vector2 offset);
/// Pulls a follower in, if it is further away than the spacing.
void UpdatePosition(Node& follower, const Node& target);
/// One spacing behind another car.
void InitPosition(Node& follower, const Node& target);

} // namespace Follower

} // namespace Corvel
