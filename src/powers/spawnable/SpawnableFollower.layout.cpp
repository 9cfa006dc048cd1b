/*
 * Builds the marker's nodes in code and hands them to the follower's private handles, which its
 * placing and fading work on.
 */
#include "powers/spawnable/SpawnableFollower.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float MarkerSize = 150.f;
constexpr float DiscSize = 118.f;
constexpr float IconSize = 78.f;
constexpr float PointerSize = 64.f;

} // namespace

Ref<SpawnableFollower> SpawnableFollower::Build(Node& parent) {
    Draft root(parent, "SpawnableFollower");
    // OnLateUpdate scales viewport positions by this node's size, so it has to cover the parent.
    Place(*root).Fill();
    auto& follower = root->Add<SpawnableFollower>();
    follower._unmaskedRoot = *root;
    const auto marker = Group(root, "Marker").Size(MarkerSize).On(Anchor::Center);
    follower._container = marker;
    // As large as the marker and centred on it, so turning it carries the chevron around the rim
    // while the disc and icon stay upright.
    const auto turning = Group(marker, "Pointer").Size(MarkerSize).On(Anchor::Center);
    follower._rotationContainer = turning;
    Symbol(turning, "chevron-up", PointerSize).Tint(Tones::Night.shade).On(Anchor::Top, 0.f, 8.f);
    // 130 across, which leaves a rim of 6 around the colored disc.
    Disc(marker, Tones::Night.shade, DiscSize + 12.f).On(Anchor::Center);
    follower._spawnableFillImage = Disc(marker, Tones::Neutral.face, DiscSize).On(Anchor::Center);
    follower._spawnableIcon = Icon(marker, {}, IconSize).On(Anchor::Center);
    return root.Wake(follower);
}

} // namespace Corvel
