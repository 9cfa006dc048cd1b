/*
 * Draws a soft blob as a shadow and resizes it in two independent ways. Show tweens or sets the
 * scale of the "Size" node, while the jump triggers play clips on its child "Blob". Because the
 * scales sit on different nodes they multiply instead of overwriting each other: a dimension of 2
 * with a dip to 0.5 gives 1.
 */
#include "gameplay/vfx/shadows/GameplayShadowView.h"

#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {
namespace {

constexpr float ShadowAnimationDuration = 0.25f;
constexpr Color BlobColor = Color::Hex(0x232A4D, 0.24f);
constexpr const char* BlobPath = "Size/Blob";
constexpr const char* MidJump = "MidJump";
constexpr const char* BigJump = "BigJump";

/// The shadow shrinks while its player is in the air.
AnimationClip Dip(float smallest, float seconds) {
    // The key times are fractions of the length given. A jump of 0.5 seconds has its keys at 0.05,
    // 0.21 and 0.375 seconds, so full size is back before the time is up.
    const AnimationCurve size{{0.1f * seconds, 1.f}, {0.42f * seconds, smallest}, {0.75f * seconds, 1.f}};
    return {.tracks = {Animate::ScaleX(BlobPath, size), Animate::ScaleY(BlobPath, size)}};
}

// One set of these serves all blob shadows, so a change to the material here shows on each of
// them.
struct BlobAssets {
    BlobAssets() {
        Flat->SetQueue(GroundQueue::Shadows);
        Flat->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Material> Flat = Material::Create("sprite");
    std::shared_ptr<const AnimatorController> Jumps = std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Idle"},
                   {.name = MidJump, .when = {When::Trigger(MidJump)}, .next = "Idle", .clip = Dip(0.75f, 0.5f)},
                   {.name = BigJump, .when = {When::Trigger(BigJump)}, .next = "Idle", .clip = Dip(0.5f, 0.8f)}}});
};

} // namespace

Ref<GameplayShadowView> GameplayShadowView::Build(Node& parent) {
    const auto& assets = Engine::UntilShutdown<BlobAssets>();
    Draft root(parent, "Shadow");
    auto& view = root->Add<GameplayShadowView>();
    view._playgroundShadow = root->CreateChild("Size");
    // Starts at nothing to agree with _isVisible being false; the first Show(true) then grows it
    // from zero.
    view._playgroundShadow->SetLocalScale(0.f);
    auto& blob = view._playgroundShadow->CreateChild("Blob").Add<SpriteRenderer>();
    blob.SetSprite(Art::Get("particles/dot"));
    blob.SetSize(Vector2(1.f));
    blob.SetColor(BlobColor);
    blob.SetMaterial(assets.Flat);
    view._animator = root->Add<Animator>(assets.Jumps);
    return root.Wake(view);
}

void GameplayShadowView::Setup(float shadowDimension) {
    Owner().SetActive(true);
    _shadowDimension = shadowDimension;
}

void GameplayShadowView::Show(bool state, bool animate) {
    // A call that repeats the current state ends here, which leaves a running tween undisturbed.
    if (std::exchange(_isVisible, state) == state) {
        return;
    }
    // The old tween must stop first, or it would go on writing the scale against the new tween or
    // the size set directly.
    _scaling.Kill();
    const float size = state ? _shadowDimension : 0.f;
    if (animate) {
        _scaling = Tween::Scale(*_playgroundShadow, size, ShadowAnimationDuration);
    } else {
        _playgroundShadow->SetLocalScale(size);
    }
}

void GameplayShadowView::PlayMidJumpAnimation() {
    if (_isVisible) {
        _animator->SetTrigger(MidJump);
    }
}

void GameplayShadowView::PlayBigJumpAnimation() {
    if (_isVisible) {
        _animator->SetTrigger(BigJump);
    }
}

} // namespace Corvel
