/*
 * Keeps a car at most one spacing from what it follows and turns its up axis outward;
 * UpdatePosition leaves a nearer car untouched, so the train drags behind like a rope.
 */
#include "gameplay/arena/train/Follower.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/parts/Steering.h"

namespace Corvel {

Quaternion Follower::PointingAlong(Vector2 away) {
    return Steering::ToRotation(Steering::HeadingOf(away));
}

void Follower::Place(Node& follower, Vector2 front, Vector2 offset) {
    follower.SetPosition(ToVector3(front + offset, TrainZOffset));
    follower.SetRotation(PointingAlong(offset));
}

void Follower::UpdatePosition(Node& follower, const Node& target) {
    const Vector3 away = follower.Position() - target.Position();
    const float distance = Magnitude(away);
    // Below the limit nothing moves, and a zero distance never reaches the division.
    if (distance > Spacing) {
        Place(follower, target.Position2D(), ToVector2(away) * (Spacing / distance));
    }
}

void Follower::InitPosition(Node& follower, const Node& target) {
    Place(follower, target.Position2D(), ToVector2(target.Up()) * Spacing);
}

} // namespace Corvel
