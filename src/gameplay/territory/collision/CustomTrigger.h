#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/territory/collision/CollisionTypes.h"

namespace Corvel {

class CustomTrigger;
class Player;

/// What a trigger met.
struct TriggerContact {
    /// A `CollisionCategory`, or the other trigger's category bits.
    int Kind = CollisionCategory::None;
    /// Of the head or trail.
    int OwnerId = 0;
    /// Only for a head.
    Handle<Corvel::Player> Player;
    /// Zero on exit.
    Vector2 Point{};
    Handle<CustomTrigger> Other;
};

/// A capsule in the world; a circle when its ends meet.
struct TriggerShape {
    Vector2 A{};
    Vector2 B{};
    float Radius = 0.f;
};

/// Senses heads, trails, the border and other triggers while the custom collision world runs.
class CustomTrigger : public Component {
public:
    Event<TriggerContact> Entered;
    Event<TriggerContact> Exited;

    // Changes count from the next fixed step.
    float Radius = 0.5f;
    /// What it senses.
    int MaskBits = CollisionCategory::Head;
    /// What other triggers sense it as.
    int CategoryBits = CollisionCategory::None;

    float GetWorldRadius() const;
    virtual TriggerShape GetWorldShape() const = 0;

protected:
    Vector2 ToWorld(Vector2 local) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int _handle = 0;
};

class CustomCircleTrigger final : public CustomTrigger {
public:
    Vector2 Offset{};

    TriggerShape GetWorldShape() const override { return {ToWorld(Offset), ToWorld(Offset), GetWorldRadius()}; }
};

class CustomCapsuleTrigger final : public CustomTrigger {
public:
    Vector2 PointA{};
    Vector2 PointB{};

    TriggerShape GetWorldShape() const override { return {ToWorld(PointA), ToWorld(PointB), GetWorldRadius()}; }
};

} // namespace Corvel
