/*
 * Builds the jump animations and the crumb particles for a player's skin. Hop turns a height, a
 * duration and a number of spins into one clip, and SkinAnimations puts three such clips behind
 * triggers in a single controller. Animations hands out that controller by reference, while
 * ZoneCrumbs builds a fresh effect on each call.
 */
#include "gameplay/match/player/parts/PlayerSkinParts.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel {
namespace {

using PlayerSkinParts::SkinNode;

/// A crouch, a leap with whole spins, and a squashy landing.
AnimationClip Hop(float height, float seconds, int spins) {
    // Key times are shares of the whole, so one shape serves every duration. At 0.5 s the skin
    // leaves the ground at 0.05 s, peaks at 0.21 s, lands at 0.375 s and is flattest at 0.41 s.
    const auto at = [seconds](float share) { return share * seconds; };
    const AnimationCurve width{{0.f, 1.f},      {at(0.1f), 1.2f},   {at(0.3f), 0.88f},
                               {at(0.7f), 1.f}, {at(0.82f), 1.22f}, {seconds, 1.f}};
    // Runs opposite to the width at the same key times: 0.75 tall while 1.2 wide in the crouch,
    // 1.25 tall while 0.88 wide in the leap.
    const AnimationCurve tallness{{0.f, 1.f},      {at(0.1f), 0.75f},  {at(0.3f), 1.25f},
                                  {at(0.7f), 1.f}, {at(0.82f), 0.72f}, {seconds, 1.f}};
    // The height is negated because the leap goes towards negative z. The turn ends on a multiple
    // of 360 degrees, so the skin lands facing as it took off, and zero spins leave it unturned.
    return {.tracks = {Animate::MoveZ(SkinNode, {{at(0.1f), 0.f}, {at(0.42f), -height}, {at(0.75f), 0.f}}),
                       Animate::RotateZ(SkinNode, {{at(0.1f), 0.f}, {at(0.75f), 360.f * static_cast<float>(spins)}}),
                       Animate::ScaleX(SkinNode, width), Animate::ScaleY(SkinNode, width),
                       Animate::ScaleZ(SkinNode, tallness)}};
}

struct SkinAnimations {
    // Every hop names Idle as its next state, and Idle has no clip of its own.
    std::shared_ptr<const AnimatorController> Controller = std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Idle"},
                   {.name = "ZoneMed", .when = {When::Trigger("ZoneMed")}, .next = "Idle", .clip = Hop(1.4f, 0.5f, 0)},
                   {.name = "ZoneBig", .when = {When::Trigger("ZoneBig")}, .next = "Idle", .clip = Hop(3.f, 0.8f, 1)},
                   {.name = "Win", .when = {When::Trigger("Win")}, .next = "Idle", .clip = Hop(4.f, 1.1f, 2)}}});
};

ParticleEffect ZoneCrumbsEffect() {
    // World space leaves the crumbs behind as the player moves on. From distance alone, the cap of
    // 24 can bind only above about 17.8 units per second: 24 / (3 * 0.45).
    return {.sprite = "particles/drop",
            .loop = true,
            .playOnEnable = false,
            .space = ParticleSpace::World,
            .maxParticles = 24,
            .rateOverDistance = 3.f,
            .shape = ParticleShape::Ring(0.5f),
            .lifetime = {0.25f, 0.45f},
            .speed = {1.f, 3.f},
            .size = {0.3f, 0.55f},
            .sizeOverLife = OverLife::Shrink()};
}

} // namespace

const std::shared_ptr<const AnimatorController>& PlayerSkinParts::Animations() {
    return Engine::UntilShutdown<SkinAnimations>().Controller;
}

ParticleEffect PlayerSkinParts::ZoneCrumbs() {
    return ZoneCrumbsEffect();
}

} // namespace Corvel
