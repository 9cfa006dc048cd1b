/*
 * Turns tables of timed moves into tweens on a car's container. A row names a channel, a start
 * time, a target, a duration and an ease; Insert places each row at its own time, so channels
 * overlap freely while the rows within one channel follow each other. The caller passes a sequence
 * whose container is at rest, and adds any delay after the build, since the start times count from
 * the sequence's beginning.
 */
#include "gameplay/arena/train/cars/TrainCarCheerAnimationBuilder.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

// The two turns are the channels that Create handles in its default case.
enum CheerChannel { MoveY, MoveZ, ScaleX, ScaleY, ScaleZ, TurnX, TurnZ };

// One move of one channel. Where a channel has a pause between rows, it holds the last target.
struct CheerMove {
    CheerChannel Channel;
    // Seconds from the start of the sequence, not from the end of the row before.
    float Start;
    // An absolute local value, not an offset: a scale of 1 or a position of 0 is the rest pose.
    float Target;
    float Seconds;
    Ease Easing;
    /// Only a turn needs one, since an angle cannot be read back beyond a whole turn.
    float From = 0.f;
};

using enum Ease;

// Lasts 0.867 s. Rows join up within a channel: the second MoveZ row starts at 0.167 and runs
// 0.433, so the third starts at 0.6. Position and scale end at rest, and the full turn of 360
// degrees ends where it began. When changing a time or a target in TurnX, change the next row's
// start or From as well, or the angle jumps.
constexpr CheerMove KillCheer[] = {
    {MoveZ, 0.f, 0.63f, 0.167f, InOutQuad},
    {MoveZ, 0.167f, -1.363f, 0.433f, InOutQuad},
    {MoveZ, 0.6f, 0.f, 0.267f, InOutQuad},
    {ScaleX, 0.f, 1.321f, 0.117f, InOutQuad},
    {ScaleX, 0.117f, 1.f, 0.15f, InOutQuad},
    {ScaleX, 0.6f, 1.54f, 0.117f, InOutQuad},
    {ScaleX, 0.717f, 1.f, 0.15f, InOutQuad},
    {ScaleY, 0.f, 1.307f, 0.117f, InOutQuad},
    {ScaleY, 0.117f, 1.f, 0.15f, InOutQuad},
    {ScaleY, 0.6f, 1.526f, 0.117f, InOutQuad},
    {ScaleY, 0.717f, 1.f, 0.15f, InOutQuad},
    {ScaleZ, 0.f, 0.723f, 0.117f, InOutQuad},
    {ScaleZ, 0.117f, 1.191f, 0.15f, InOutQuad},
    {ScaleZ, 0.267f, 1.335f, 0.167f, OutQuad},
    {ScaleZ, 0.433f, 1.134f, 0.167f, InSine},
    {ScaleZ, 0.6f, 0.723f, 0.117f, InOutQuad},
    {ScaleZ, 0.717f, 1.f, 0.15f, InOutQuad},
    {TurnX, 0.f, -6.652f, 0.1f, OutSine, 0.f},
    {TurnX, 0.1f, 6.329f, 0.183f, InSine, -6.652f},
    {TurnX, 0.283f, 7.132f, 0.4f, InOutQuad, 6.329f},
    {TurnX, 0.683f, -3.062f, 0.167f, OutSine, 7.132f},
    {TurnX, 0.85f, 0.f, 0.017f, InOutQuad, -3.062f},
    {TurnZ, 0.167f, 360.f, 0.667f, InOutQuad, 0.f},
};

// Lasts 2.05 s and is the one table that moves Y. MoveZ ends at 0.45 rather than 0, so the
// container is not back at rest by itself; the car's reset after the sequence puts it there. TurnX
// begins and ends at the same -0.004, and each From repeats the target before it.
constexpr CheerMove PumpPulse[] = {
    {MoveY, 0.f, -1.101f, 0.167f, OutSine},
    {MoveY, 0.167f, -0.11f, 0.317f, InOutSine},
    {MoveY, 0.483f, 0.f, 0.15f, OutCubic},
    {MoveZ, 0.f, 0.52f, 0.3f, OutSine},
    {MoveZ, 0.3f, 0.45f, 0.333f, InCubic},
    {MoveZ, 0.633f, -1.33f, 0.15f, InOutQuad},
    {MoveZ, 0.783f, -1.931f, 0.133f, OutQuad},
    {MoveZ, 0.917f, -1.339f, 0.183f, InCubic},
    {MoveZ, 1.1f, 0.45f, 0.117f, InOutSine},
    {MoveZ, 1.317f, -1.549f, 0.15f, InOutQuad},
    {MoveZ, 1.467f, -2.197f, 0.167f, OutCubic},
    {MoveZ, 1.633f, -1.557f, 0.15f, InQuad},
    {MoveZ, 1.783f, 0.45f, 0.133f, InOutSine},
    {ScaleX, 0.633f, 1.308f, 0.133f, InOutSine},
    {ScaleX, 0.767f, 0.847f, 0.183f, InOutSine},
    {ScaleX, 0.95f, 1.2f, 0.233f, InOutSine},
    {ScaleX, 1.183f, 1.611f, 0.1f, InOutSine},
    {ScaleX, 1.283f, 1.014f, 0.1f, InOutSine},
    {ScaleX, 1.383f, 0.847f, 0.217f, OutCubic},
    {ScaleX, 1.6f, 1.2f, 0.25f, InOutSine},
    {ScaleX, 1.85f, 1.592f, 0.067f, InOutSine},
    {ScaleX, 1.917f, 1.f, 0.133f, InOutSine},
    {ScaleY, 0.f, 1.298f, 0.183f, InOutSine},
    {ScaleY, 0.183f, 1.f, 0.15f, InOutSine},
    {ScaleY, 0.633f, 1.307f, 0.133f, InOutSine},
    {ScaleY, 0.767f, 0.847f, 0.183f, InOutSine},
    {ScaleY, 0.95f, 1.2f, 0.233f, InOutSine},
    {ScaleY, 1.183f, 1.609f, 0.1f, InOutSine},
    {ScaleY, 1.283f, 1.014f, 0.1f, InOutSine},
    {ScaleY, 1.383f, 0.847f, 0.217f, OutCubic},
    {ScaleY, 1.6f, 1.2f, 0.25f, InOutSine},
    {ScaleY, 1.85f, 1.591f, 0.067f, InOutSine},
    {ScaleY, 1.917f, 1.f, 0.133f, InOutSine},
    {ScaleZ, 0.633f, 0.723f, 0.117f, InOutSine},
    {ScaleZ, 0.75f, 1.59f, 0.367f, InOutSine},
    {ScaleZ, 1.117f, 1.01f, 0.317f, InOutSine},
    {ScaleZ, 1.433f, 1.59f, 0.35f, InOutSine},
    {ScaleZ, 1.783f, 0.852f, 0.133f, InOutSine},
    {ScaleZ, 1.917f, 1.f, 0.133f, InOutSine},
    {TurnX, 0.f, -6.469f, 0.217f, InOutSine, -0.004f},
    {TurnX, 0.217f, 10.27f, 0.15f, InOutSine, -6.469f},
    {TurnX, 0.367f, 6.088f, 0.233f, InOutQuad, 10.27f},
    {TurnX, 0.6f, 25.024f, 0.267f, InOutSine, 6.088f},
    {TurnX, 0.867f, -11.812f, 0.25f, InOutSine, 25.024f},
    {TurnX, 1.117f, -16.414f, 0.2f, OutQuad, -11.812f},
    {TurnX, 1.317f, 24.823f, 0.283f, InOutSine, -16.414f},
    {TurnX, 1.6f, -13.031f, 0.25f, InOutSine, 24.823f},
    {TurnX, 1.85f, -0.004f, 0.2f, InOutSine, -13.031f},
};

// Has the scale and turn targets of KillCheer in shorter times, 0.717 s in all instead of 0.867 s.
// Its MoveZ path differs and ends at 0.45, which again leaves the last step to the car's reset.
constexpr CheerMove PumpFinish[] = {
    {MoveZ, 0.f, 0.705f, 0.017f, InOutSine},
    {MoveZ, 0.017f, -0.756f, 0.05f, InOutSine},
    {MoveZ, 0.067f, -1.931f, 0.183f, OutCubic},
    {MoveZ, 0.25f, -1.403f, 0.167f, InQuad},
    {MoveZ, 0.417f, 0.45f, 0.167f, InOutSine},
    {ScaleX, 0.f, 1.321f, 0.1f, InOutSine},
    {ScaleX, 0.1f, 1.f, 0.117f, InOutSine},
    {ScaleX, 0.5f, 1.54f, 0.1f, InOutSine},
    {ScaleX, 0.6f, 1.f, 0.117f, InOutSine},
    {ScaleY, 0.f, 1.307f, 0.1f, InOutSine},
    {ScaleY, 0.1f, 1.f, 0.117f, InOutSine},
    {ScaleY, 0.5f, 1.526f, 0.1f, InOutSine},
    {ScaleY, 0.6f, 1.f, 0.117f, InOutSine},
    {ScaleZ, 0.f, 0.723f, 0.1f, InOutSine},
    {ScaleZ, 0.1f, 1.191f, 0.117f, InOutSine},
    {ScaleZ, 0.217f, 1.335f, 0.15f, OutQuad},
    {ScaleZ, 0.367f, 1.134f, 0.133f, InSine},
    {ScaleZ, 0.5f, 0.723f, 0.1f, InOutSine},
    {ScaleZ, 0.6f, 1.f, 0.117f, InOutSine},
    {TurnX, 0.f, -6.652f, 0.083f, OutSine, 0.f},
    {TurnX, 0.083f, 6.329f, 0.15f, InSine, -6.652f},
    {TurnX, 0.233f, 7.132f, 0.333f, InOutQuad, 6.329f},
    {TurnX, 0.567f, -3.062f, 0.133f, OutSine, 7.132f},
    {TurnX, 0.7f, 0.f, 0.017f, InOutSine, -3.062f},
    {TurnZ, 0.133f, 360.f, 0.55f, InOutSine, 0.f},
};

// Tweens a plain number from From to Target and writes it as one angle, so a turn to 360 runs the
// whole way round instead of counting as no turn.
Tween Turn(Node& container, int axis, const CheerMove& move) {
    return Tween::Value(&container, move.From, move.Target, move.Seconds, [&container, axis](float degrees) {
        // The other angles are read and kept, because TurnX and TurnZ run at the same time, as in
        // KillCheer between 0.167 s and 0.834 s.
        Vector3 angles = container.LocalEulerAngles();
        angles[axis] = degrees;
        container.SetLocalEulerAngles(angles);
    });
}

// Moves and scales are given no start value and go on from where the container is, so they rely on
// the earlier rows of their channel.
Tween Create(Node& container, const CheerMove& move) {
    switch (move.Channel) {
    case MoveY:
        return Tween::LocalMoveY(container, move.Target, move.Seconds);
    case MoveZ:
        return Tween::LocalMoveZ(container, move.Target, move.Seconds);
    case ScaleX:
        return Tween::ScaleX(container, move.Target, move.Seconds);
    case ScaleY:
        return Tween::ScaleY(container, move.Target, move.Seconds);
    case ScaleZ:
        return Tween::ScaleZ(container, move.Target, move.Seconds);
    default:
        // Axis 0 is X and 2 is Z. A channel added to the enum without its own case would end up
        // here as a turn about Z.
        return Turn(container, move.Channel == TurnX ? 0 : 2, move);
    }
}

void Insert(std::span<const CheerMove> moves, const Tween& sequence, Node& container) {
    for (const CheerMove& move : moves) {
        // Inserting at an absolute time, rather than appending, is what lets the rows of different
        // channels run side by side.
        sequence.Insert(move.Start, Create(container, move).Ease(move.Easing));
    }
}

} // namespace

// Fills the sequence only; starting, delaying and resetting stay with the caller.
void TrainCarCheerAnimationBuilder::BuildKillCheer(const Tween& sequence, Node& container) {
    Insert(KillCheer, sequence, container);
}

void TrainCarCheerAnimationBuilder::BuildPumpPulse(const Tween& sequence, Node& container) {
    Insert(PumpPulse, sequence, container);
}

void TrainCarCheerAnimationBuilder::BuildPumpFinish(const Tween& sequence, Node& container) {
    Insert(PumpFinish, sequence, container);
}

} // namespace Corvel
