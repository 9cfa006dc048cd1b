/*
 * Builds a small bar in world space that follows a target, and animates its fill. The two setters
 * share one tween and kill it before they write, so the latest call decides the fill. The update
 * ends the bar's life together with the target's.
 */
#include "ui/progress/ProgressCanvas.h"

#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/PlayerHudView.h"

namespace Corvel {

namespace {

constexpr float FillSeconds = 0.3f;
constexpr Vector3 AboveTarget{0.f, 0.f, -7.f};

float ToFraction(int percent) {
    return static_cast<float>(percent) / 100.f;
}

} // namespace

Ref<ProgressCanvas> ProgressCanvas::Build(Node& parent, const Handle<Node>& target) {
    using namespace Kit;
    Draft root(parent, "ProgressCanvas");
    auto& view = root->Add<ProgressCanvas>();
    auto& follower = root->Add<FollowTarget>();
    follower.offset = AboveTarget;
    follower.SetTarget(target);

    const auto canvas = Make<Canvas>(root, "Canvas", CanvasSpace::World).Size(180.f, 32.f);
    // The bar is laid out in the player HUD's canvas units, and this scale brings it down to world
    // size.
    canvas.GetNode().SetLocalScale(1.f / PlayerHudView::CanvasUnitsPerUnit);
    view._levelProgress = Bar(canvas, Tones::Paper, Ground::Color, 32.f).fill;
    return root.Wake(view);
}

void ProgressCanvas::SetFill(int amount, bool passedLevel) {
    _fill.Kill();
    _fill = Tween::Sequence();
    // A passed level splits the 0.3 s in two: from 0.8 with a new amount of 20, the bar rises to 1
    // in 0.15 s and then runs back to 0.2 in another 0.15 s.
    if (passedLevel) {
        _fill.Append(Tween::Fill(*_levelProgress, 1.f, FillSeconds / 2.f));
    }
    _fill.Append(Tween::Fill(*_levelProgress, ToFraction(amount), passedLevel ? FillSeconds / 2.f : FillSeconds));
}

void ProgressCanvas::SetFillInstant(int amount) {
    _fill.Kill();
    _levelProgress->SetFillAmount(ToFraction(amount));
}

void ProgressCanvas::SetLevelBarColor(const Color& color) const {
    _levelProgress->SetColor(color);
}

void ProgressCanvas::OnUpdate() {
    // Destroying the owner takes the canvas under it along. A bar built with an empty target goes
    // at its first update.
    if (!Owner().Get<FollowTarget>()->Target()) {
        Destroy(Owner());
    }
}

} // namespace Corvel
