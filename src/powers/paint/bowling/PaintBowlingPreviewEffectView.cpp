/*
 * Builds and sizes the preview of a roll: a lane from the owner forward, and a target with disc,
 * rim and mark at the end of it. Build makes the lane, disc and rim at unit size, so that later
 * sizing is only a matter of node scales. SetupSizes stores the lane's width and scales the disc;
 * it has to come before DoActivate, which reads that width as it stretches the lane and starts the
 * growth.
 */
#include "powers/paint/bowling/PaintBowlingPreviewEffectView.h"

#include "engine/art/Art.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {

namespace {

struct FlatMaterial {
    FlatMaterial() {
        // With the depth test always passing and nothing written, the render queue settles what
        // covers these sprites, not their height.
        Material->SetQueue(GroundQueue::Splashes);
        Material->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    // Initialised before the constructor's body, which relies on it. The type is qualified because
    // the member has the same name.
    Ref<Corvel::Material> Material = Material::Create("sprite");
};

constexpr int LineAlpha = 150;
constexpr int DiscAlpha = 70;
constexpr int MarkAlpha = 235;

Handle<SpriteRenderer> FlatSprite(Node& parent, std::string name, std::string_view art, Vector2 size) {
    auto& sprite = parent.CreateChild(std::move(name)).Add<SpriteRenderer>();
    sprite.SetSprite(Art::Get(art));
    sprite.SetSize(size);
    sprite.SetMaterial(Engine::UntilShutdown<FlatMaterial>().Material);
    return sprite;
}

} // namespace

Ref<PaintBowlingPreviewEffectView> PaintBowlingPreviewEffectView::Build(Node& parent) {
    Draft root(parent, "PaintBowlingPreview");
    auto& view = root->Add<PaintBowlingPreviewEffectView>();
    Node& graphics = root->CreateChild("Graphics", /*active=*/false);
    // A unit long, from the owner forward, so that its y scale is the length.
    Node& line = graphics.CreateChild("Line");
    const auto lane = FlatSprite(line, "Lane", "particles/square", {1.f, 1.f});
    // Moved up by half its length, the square runs from 0 to 1 in y, so scaling its parent
    // stretches it away from the owner and not behind it.
    lane->Owner().SetLocalPosition({0.f, 0.5f, 0.f});
    Node& target = graphics.CreateChild("Target");
    Node& explosion = target.CreateChild("Explosion");
    // A unit across, so that a scale of twice the radius covers the disc.
    const auto disc = FlatSprite(explosion, "Disc", "particles/dot", {1.f, 1.f});
    const auto rim = FlatSprite(explosion, "Rim", "particles/ring", {1.f, 1.f});
    // Sits under the target and not under the explosion node, so it stays 1.6 across whatever the
    // paint radius.
    const auto mark = FlatSprite(target, "Mark", "particles/ring", {1.6f, 1.6f});
    view._graphics = graphics;
    view._lineTransform = line;
    view._targetTransform = target;
    view._targetExplosion = explosion;
    view._primary = {.alpha = MarkAlpha, .renderers = {rim, mark}};
    view._secondary = {.alpha = DiscAlpha, .renderers = {disc}};
    // The constants count to 255 and the colour to 1: 150 becomes about 0.59.
    lane->SetColor(Colors::White.WithAlpha(static_cast<float>(LineAlpha) / 255.f));
    view._secondary.renderers.push_back(lane);
    return root.Wake(view);
}

void PaintBowlingPreviewEffectView::SetupSizes(float trailWidth, float explosionRadius) {
    _trailWidth = trailWidth;
    _explosionRadius = explosionRadius;
    _targetExplosion->SetLocalScale(2.f * explosionRadius);
}

void PaintBowlingPreviewEffectView::DoActivate(float scaleFactor) {
    // The lane runs past the target's middle by its own width: a roll of 5 with a width of 1 gives
    // a length of 6, with the target at 5.
    _lineTransform->SetLocalScale({_trailWidth, _trailWidth + scaleFactor, 1.f});
    _targetTransform->SetLocalPosition({0.f, scaleFactor, 0.f});
    // A growth still running from an earlier activation would fight the new one over the same
    // scale, so it is ended before the reset to zero. OutBack then overshoots full size a little
    // and settles.
    Tween::KillAll(TweenKey(*_graphics));
    _graphics->SetLocalScale(0.f);
    Tween::Scale(*_graphics, 1.f, GrowSeconds).Ease(Ease::OutBack);
}

} // namespace Corvel
