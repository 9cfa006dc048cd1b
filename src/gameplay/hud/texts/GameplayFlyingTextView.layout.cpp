/*
 * Builds the nodes of one flying text under `parent`, hidden at first. With `isFancy` it also gets
 * a halo, one burst of drops per tier, sparkles and a per-letter effect. `PlayZoneToast` and its
 * helpers use those extras without checking for them, so zone toasts need a view built as fancy.
 */
#include "gameplay/hud/texts/GameplayFlyingTextView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<GameplayFlyingTextView> GameplayFlyingTextView::Build(Node& parent, FlyingTextController& controller,
                                                          bool isFancy) {
    const auto root = FadeGroup(parent, isFancy ? "ZoneToast" : "FlyingText").Hidden().Size(0.f).On(Anchor::Center);
    auto& view = root.Add<GameplayFlyingTextView>();
    view._controller = controller;
    view._canvasGroup = root;
    if (isFancy) {
        view._halo = Icon(root, "particles/glow").Size(1000.f, 420.f);
        view._halo->SetPreserveAspect(false);
        view._tierFx = {HudEffects::Drops(root, 200.f, 8), HudEffects::Drops(root, 340.f, 16),
                        HudEffects::Drops(root, 480.f, 28)};
    }
    view._text = Title(root, {}, isFancy ? 136.f : 84.f).Size(940.f, 170.f).On(Anchor::Center);
    if (isFancy) {
        view._sparkles = HudEffects::Sparks(root, Theme::Gold, 420.f, 14);
        // The callback holds the view by reference, which works because the label and the view
        // hang on the same root.
        view._text->SetGlyphEffect([&view](int index, const PlacedGlyph& glyph, std::span<CanvasVertex> quad) {
            view.AnimateLetter(index, glyph, quad);
        });
    }
    return view;
}

} // namespace Corvel
