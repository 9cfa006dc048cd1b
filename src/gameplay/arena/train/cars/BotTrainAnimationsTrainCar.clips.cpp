#include "gameplay/arena/train/cars/BotTrainAnimationsTrainCar.h"

#include "engine/animation/AnimatorController.h"

namespace Corvel {

namespace {

// A car's body stands on the ground, rises toward -z, and travels toward -y.
enum Layer { GaitLayer, ReactionLayer, TiltLayer, SpeedLayer };

constexpr float BlendSeconds = 0.08f;

/// One moment of a body: how high it is, and how wide and tall.
struct BodyKey {
    float Time;
    float Height;
    float Width;
    float Tallness;
};

AnimationClip Bounce(const std::string& body, std::initializer_list<BodyKey> keys) {
    AnimationCurve height;
    AnimationCurve width;
    AnimationCurve tallness;
    for (const BodyKey& key : keys) {
        height.AddKey({key.Time, -key.Height});
        width.AddKey({key.Time, key.Width});
        tallness.AddKey({key.Time, key.Tallness});
    }
    return {.tracks = {Animate::MoveZ(body, height), Animate::ScaleX(body, width), Animate::ScaleY(body, width),
                       Animate::ScaleZ(body, tallness)}};
}

/// A crouch, a leap and a squashy landing.
AnimationClip Hop(const std::string& body, float height, float seconds) {
    return Bounce(body, {{0.f, 0.f, 1.f, 1.f},
                         {0.12f * seconds, 0.f, 1.2f, 0.75f},
                         {0.45f * seconds, height, 0.9f, 1.2f},
                         {0.78f * seconds, 0.f, 1.22f, 0.75f},
                         {seconds, 0.f, 1.f, 1.f}});
}

/// Out of nothing, and down onto its feet.
AnimationClip Pop(const std::string& body, float height) {
    return Bounce(
        body,
        {{0.f, 0.f, 0.05f, 0.05f}, {0.2f, height, 1.15f, 1.35f}, {0.4f, 0.f, 1.3f, 0.7f}, {0.55f, 0.f, 1.f, 1.f}});
}

AnimationClip Dance(const std::string& body, float firstSquash) {
    return Bounce(body, {{0.f, 0.f, 1.f, 1.f},
                         {0.2f, 0.f, firstSquash, 1.f / firstSquash},
                         {0.55f, 1.6f, 0.88f, 1.25f},
                         {0.8f, 0.f, 1.25f, 0.75f},
                         {1.1f, 1.9f, 0.88f, 1.25f},
                         {1.35f, 0.f, 1.25f, 0.75f},
                         {1.65f, 2.2f, 0.88f, 1.25f},
                         {1.9f, 0.f, 1.25f, 0.75f},
                         {2.05f, 0.f, 1.f, 1.f}});
}

AnimationClip Spun(AnimationClip clip, const std::string& body) {
    const float seconds = clip.Length();
    clip.tracks.push_back(Animate::RotateZ(body, {{0.1f * seconds, 0.f}, {0.78f * seconds, 360.f}}));
    return clip;
}

AnimatorState Gait(const std::string& body) {
    AnimationClip clip =
        Bounce(body, {{0.f, 0.f, 1.06f, 0.92f}, {0.18f, 0.4f, 0.97f, 1.05f}, {0.36f, 0.f, 1.06f, 0.92f}});
    clip.loop = true;
    return {.name = "Gait", .layer = GaitLayer, .offsetParameter = "MoveCycleOffset", .clip = std::move(clip)};
}

/// A pose that follows a parameter from -1 to 1.
AnimatorState Dial(const char* parameter, Layer layer, std::vector<AnimationTrack> tracks) {
    return {.name = parameter,
            .layer = layer,
            .scrub = AnimatorScrub{parameter, -1.f, 1.f},
            .clip = {.tracks = std::move(tracks)}};
}

AnimationCurve Range(float least, float middle, float most) {
    return AnimationCurve::Lines({{0.f, least}, {0.5f, middle}, {1.f, most}});
}

/// A clip that plays once on its conditions, reports which animation has finished, and goes back to moving.
AnimatorState Reaction(std::string name, std::vector<AnimatorCondition> when, ExclusiveAnimation animation,
                       AnimationClip clip) {
    clip.events.push_back({clip.Length(), BotTrainAnimationsTrainCar::FinishedEvent, static_cast<float>(animation)});
    return {.name = std::move(name),
            .when = std::move(when),
            .next = "Move",
            .layer = ReactionLayer,
            .clip = std::move(clip)};
}

} // namespace

AnimatorController BotTrainAnimationsTrainCar::CreateController(const std::string& body) {
    using enum ExclusiveAnimation;
    const AnimationClip shrink =
        Bounce(body, {{0.f, 0.f, 1.f, 1.f}, {0.15f, 0.8f, 1.1f, 1.2f}, {0.55f, 0.6f, 0.2f, 0.2f}});
    const AnimationClip burst =
        Bounce(body, {{0.f, 0.f, 1.f, 1.f}, {0.1f, 0.3f, 1.45f, 1.3f}, {0.2f, 0.3f, 0.01f, 0.01f}});

    // The dials come first: a car turns them in every frame, and a parameter is looked for among those that the
    // states name in the order of the states. Each layer starts in the first of its own.
    return {
        .states =
            {
                Dial("Tilt", TiltLayer, {Animate::RotateY(body, Range(-22.f, 0.f, 22.f))}),
                Dial("Speed", SpeedLayer,
                     {Animate::RotateX(body, Range(12.f, 0.f, -12.f)), Animate::ScaleY(body, Range(0.8f, 1.f, 1.12f))}),
                Gait(body),
                {.name = "Move", .when = {When::Trigger("ResetToMove")}, .layer = ReactionLayer},
                {.name = "Dead",
                 .when = {When::On("IsDead")},
                 .blend = BlendSeconds,
                 .layer = ReactionLayer,
                 .clip = burst},
                Reaction("Consumed", {When::On("IsConsumed"), When::Off("IsDead")}, Consume, Spun(shrink, body)),
                Reaction("Revive", {When::Trigger("Spawn"), When::On("IsReviving")}, Revive,
                         Spun(Pop(body, 2.2f), body)),
                Reaction("Spawn", {When::Trigger("Spawn")}, Spawn, Pop(body, 1.4f)),
                Reaction("Pump", {When::Trigger("TowerActivated")}, Pump, Dance(body, 1.45f)),
                Reaction("PumpNoStop", {When::Trigger("TowerActivated_NoStop")}, Pump, Dance(body, 1.15f)),
                Reaction("ZoneBig", {When::Trigger("ZoneClosing_Big")}, ZoneBig, Spun(Hop(body, 2.6f, 0.8f), body)),
                Reaction("SpawnExisting", {When::Trigger("SpawnExisting")}, SpawnExisting, Hop(body, 1.5f, 0.45f)),
                Reaction("ZoneMedium", {When::Trigger("ZoneClosing_Medium")}, ZoneMedium, Hop(body, 1.2f, 0.5f)),
            },
        .transitions = {{.from = "Dead", .to = "Move", .when = {When::Off("IsDead"), When::Off("IsReviving")}}},
    };
}

} // namespace Corvel
