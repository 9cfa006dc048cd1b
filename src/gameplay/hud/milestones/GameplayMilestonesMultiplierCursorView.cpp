/*
 * Pops in a multiplier label with sparks in the caller's colour, and later takes the whole node
 * away. A view serves until its first Hide, after which a new one has to be built.
 */
#include "gameplay/hud/milestones/GameplayMilestonesMultiplierCursorView.h"

#include "engine/canvas/Anchor.h"
#include "engine/data/FormatText.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/HudMotion.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<GameplayMilestonesMultiplierCursorView> GameplayMilestonesMultiplierCursorView::Build(Node& parent) {
    Draft root(parent, "MultiplierCursor");
    auto& view =
        Kit::Place(root).Size(180.f, 110.f).On(Anchor::Top, 0.f, 50.f).Add<GameplayMilestonesMultiplierCursorView>();
    view._particleImage = HudEffects::Sparks(root, Colors::White, 120.f);
    view._text = Kit::Title(root, {}, 92.f).Tint(Kit::Theme::Gold);
    return root.Wake(view);
}

void GameplayMilestonesMultiplierCursorView::Show(float multiplier, const Color& color) const {
    _text->SetText(FormatText("x{0}", multiplier));
    HudMotion::PopIn(_text->Owner());
    _particleImage->Effect().color = color;
    _particleImage->Play();
}

void GameplayMilestonesMultiplierCursorView::Hide(bool instantly) {
    if (instantly) {
        Destroy(Owner());
        return;
    }
    // A pop-in that is still running would fight the shrink below over the label's scale.
    Tween::KillAll(_text->Owner());
    Tween::Scale(_text->Owner(), 0.f, 0.15f);
    _particleImage->Stop();
    // Outlasts the 0.15 s shrink, since destroying the node takes the label and its sparks along
    // at once.
    DelayCall(1.f, [this] { Destroy(Owner()); });
}

} // namespace Corvel
