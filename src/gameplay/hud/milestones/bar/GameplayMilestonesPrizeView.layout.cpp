/*
 * Builds the node tree of one prize icon and fills the handles that the view's animations work on.
 * Later siblings draw over earlier ones, so the order of the calls sets the layers, from the line
 * at the back to the particles in front.
 */
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/effects/VandorImage.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"

namespace Corvel {

using namespace Kit;

Ref<GameplayMilestonesPrizeView> GameplayMilestonesPrizeView::Build(Node& parent, const MilestoneIconStyle& style) {
    Draft root(parent, "Prize");
    auto& view = Place(root).Size(0.f).On(Anchor::Left, 0.f, -IdleY).Add<GameplayMilestonesPrizeView>();
    view._style = style;
    if (style.HasLine) {
        // The line and the glow stay null when the style leaves them out, which is why the view
        // tests both before use.
        view._line =
            Box(root, Colors::White, RoundedBox::Round).Size(8.f, style.Size + 28.f).On(Anchor::Center, 0.f, IdleY);
    }
    const auto container = Group(root, "Container").Size(style.Size).On(Anchor::Center, 0.f, IdleY);
    view._container = container;
    if (style.HasGlow) {
        view._glow = Glow(container, Theme::Gold, style.Size * 1.5f).Hidden();
    }
    // A size of 84 gives an ink disc of 90 under a white one of 80, so a rim 5 wide shows.
    const auto badge = Disc(container, Theme::Ink, style.Size + 6.f);
    Disc(badge, Colors::White, style.Size - 4.f);
    view._defaultBg = badge;
    // The prize on the bar (the trophy at its end) stays readable under the tags of players near the top edge.
    badge.GetNode().Add<NameTagClearance>();
    // Badge and backing are both built; SetData shows one of them and gives the backing the same
    // sprite as the icon.
    const auto backing = Make<VandorImage>(container, "Outline", Theme::Ink, 5.f).Size(style.Size);
    view._bgImage = backing;
    view._image = Icon(container, "", style.Size);
    view._image->Owner().Add<NameTagClearance>();
    HudEffects::AddShine(view._image->Owner());
    view._particleImage = HudEffects::Sparks(container, Theme::Gold, 130.f);
    view._blinkParticle = HudEffects::Shockwave(container, Colors::White, 90.f);
    return root.Wake(view);
}

} // namespace Corvel
